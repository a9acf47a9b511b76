#pragma once
// Whether presents wait for the display. Some drivers (offscreen ones, some compositors) accept
// vsync yet present at once; the frame loop must then pace the frames itself. The check times
// the presents on its clock and judges a window of intervals by their median, so a few slow
// frames tell nothing. It skips the presents around a scene build and the first rasterising,
// and it keeps watching while presents seem to wait: a start on a busy machine, whose frames
// are all slow, looks like vsync until the machine frees up.
#include <functional>
#include <vector>

namespace engine {

class PresentPacing {
public:
    using Clock = std::function<double()>;  // seconds on a monotonic clock

    // Intervals judged at a time.
    static constexpr int kWindow = 30;
    // Presents skipped after the start and after recheck(): the frame that built a scene and
    // the ones that first rasterise its pictures are slow whatever the display does.
    static constexpr int kSettlePresents = 5;
    // A median interval under this share of the refresh period means presents do not wait.
    static constexpr double kWaitShare = 0.75;

    explicit PresentPacing(Clock clock, double refreshHz = 60.0);

    // The display's refresh rate; 0 or less (unknown) counts as 60 Hz.
    void setRefreshRate(double hz);
    double refreshRate() const { return hz_; }
    // Call after each present. True when this present settled that presents do not wait.
    bool presented();
    // Judges afresh after a few presents: a scene was built, the window changed size or mode.
    void recheck();

    // True unless presents were found not to wait; the frame loop need not sleep while so
    // (and must not while judging, or it would time its own sleep).
    bool presentsWait() const { return !foundNotWaiting_; }
    // The median interval of the last judged window, in seconds (0 before the first).
    double lastMedian() const { return lastMedian_; }

private:
    Clock clock_;
    double hz_ = 60.0;
    bool foundNotWaiting_ = false;
    int skip_ = kSettlePresents;
    bool haveLast_ = false;
    double last_ = 0.0;
    double lastMedian_ = 0.0;
    std::vector<double> intervals_;
};

}  // namespace engine
