#pragma once
// The screen as the game sees it: the resolutions the display offers, the current one, and
// switching resolution and mode. The platform side is a Display; the SDL backend installs its
// own, and until then (and in tests) a headless one with a fixed list answers.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/app.h"

namespace engine {

// Hertz as a ratio, since displays run at rates such as 60000/1001. A denominator of 0 reads as
// an unknown rate of 0.
struct RefreshRate {
    std::uint32_t numerator = 0;
    std::uint32_t denominator = 1;
    double value() const { return denominator ? static_cast<double>(numerator) / denominator : 0.0; }
    // Compares the rates, not the terms: 60/1 equals 120/2.
    bool operator==(const RefreshRate& o) const;
    bool operator<(const RefreshRate& o) const;
};

struct Resolution {
    int width = 0;
    int height = 0;
    RefreshRate refreshRateRatio;
    bool operator==(const Resolution&) const = default;
};

// Full screen is always a borderless window over the desktop; an exclusive video mode is never used.
enum class FullScreenMode { FullScreenWindow, Windowed };

class Display {
public:
    virtual ~Display() = default;
    // The modes the platform offers, in its own order; entries may repeat.
    virtual std::vector<Resolution> modes() = 0;
    // The resolution the game runs at now (in full-screen-window mode, the chosen one).
    virtual Resolution current() = 0;
    virtual FullScreenMode mode() = 0;
    // False, with a log line saying why, when the platform refused.
    virtual bool apply(const Resolution& resolution, FullScreenMode mode) = 0;
    // True when window events keep App::screen() in step (a real window); otherwise the Screen
    // sets it to each resolution it applies.
    virtual bool tracksWindowSize() const { return false; }
    // The desktop the window lives on: no window may start larger.
    virtual Resolution desktop() { return current(); }
};

// Offers 1280x720, 1920x1080 and 2560x1440 at 60 Hz (or a list of the caller's) and remembers
// what was applied.
class HeadlessDisplay : public Display {
public:
    HeadlessDisplay();
    HeadlessDisplay(std::vector<Resolution> modes, Resolution current, FullScreenMode mode = FullScreenMode::Windowed);
    std::vector<Resolution> modes() override { return modes_; }
    Resolution current() override { return current_; }
    FullScreenMode mode() override { return mode_; }
    bool apply(const Resolution& resolution, FullScreenMode mode) override;
    // The largest offered mode.
    Resolution desktop() override;

private:
    std::vector<Resolution> modes_;
    Resolution current_;
    FullScreenMode mode_;
};

// The offered list as the game reads it: exact repeats removed (platforms list a mode once per
// pixel format), sorted by width, then height, then refresh rate, all ascending.
std::vector<Resolution> tidyResolutions(std::vector<Resolution> modes);

// A mode as setResolution applied it; the settings store remembers the last one
// (engine/store/screen_memory.h).
struct ScreenMode {
    Resolution resolution;
    FullScreenMode mode = FullScreenMode::Windowed;
};
// A window no larger than the desktop, shrunk at its own shape when it would be (an unknown
// desktop, a side of 0 or less, leaves it as it is).
Resolution fitToDesktop(Resolution window, Resolution desktop);

class Screen : public Service {
public:
    static constexpr int kMaxSide = 16384;

    Screen();
    void setDisplay(std::unique_ptr<Display> display);
    Display& display() { return *display_; }

    // A display that lists nothing (SDL's offscreen driver) offers its current resolution alone;
    // empty only when it reports none either. The gap is logged once.
    std::vector<Resolution> resolutions();
    Resolution currentResolution() { return display_->current(); }
    // Where the current resolution sits in resolutions(): the entry of the same size and rate,
    // else the first of the same size; -1 when its size is not offered.
    int currentResolutionIndex();
    FullScreenMode fullScreenMode() { return display_->mode(); }
    bool fullScreen() { return fullScreenMode() == FullScreenMode::FullScreenWindow; }
    // Any size from 1 to 16384 pixels a side may be asked for; a windowed size need not be in
    // the list. The rate matters only where the platform can honour it. What is applied goes
    // to `applied`.
    bool setResolution(int width, int height, FullScreenMode mode, RefreshRate rate = {});
    // Told each mode setResolution applied; the backends hand it to the settings store's screen
    // memory, which sits a layer above the screen.
    std::function<void(const ScreenMode&)> applied;

    void beforeUpdate(App& app) override;

private:
    std::unique_ptr<Display> display_;
    bool sizeChanged_ = false;
    bool warnedEmpty_ = false;
};

}  // namespace engine
