/*
 * Keeps the game's view of the display and passes resolution changes to it. Screen does the range
 * checks, tidies the offered list and forwards to the one Display it owns, which is headless until
 * setDisplay replaces it. A change takes two steps: setResolution applies it and reports it at
 * once, and beforeUpdate later copies the size into the app for displays that do not track a
 * window. Refresh rates are compared as exact ratios, which sorting and removing repeats both rely
 * on.
 */
#include "engine/platform/screen.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/core/log.h"

namespace engine {

namespace {
constexpr int kMaxSide = Screen::kMaxSide;

// Unknown rates (denominator 0) become 0/1 so the cross products below stay exact and consistent.
RefreshRate normal(RefreshRate r) { return r.denominator ? r : RefreshRate{0, 1}; }
}  // namespace

bool RefreshRate::operator==(const RefreshRate& o) const {
    // Without normal(), 0/0 would make both products 0 and so equal every rate. Products of two
    // 32-bit values fit in 64 bits.
    RefreshRate a = normal(*this), b = normal(o);
    return static_cast<std::uint64_t>(a.numerator) * b.denominator ==
           static_cast<std::uint64_t>(b.numerator) * a.denominator;
}

bool RefreshRate::operator<(const RefreshRate& o) const {
    // 60000/1001 against 60/1 compares 60000 with 60060, so it sorts as the lower rate.
    RefreshRate a = normal(*this), b = normal(o);
    return static_cast<std::uint64_t>(a.numerator) * b.denominator <
           static_cast<std::uint64_t>(b.numerator) * a.denominator;
}

// ---- HeadlessDisplay ----

HeadlessDisplay::HeadlessDisplay()
    : HeadlessDisplay({{1280, 720, {60, 1}}, {1920, 1080, {60, 1}}, {2560, 1440, {60, 1}}}, {1920, 1080, {60, 1}}) {}

HeadlessDisplay::HeadlessDisplay(std::vector<Resolution> modes, Resolution current, FullScreenMode mode)
    : modes_(std::move(modes)), current_(current), mode_(mode) {}

// Takes any size, listed or not; the limits are enforced in Screen::setResolution.
bool HeadlessDisplay::apply(const Resolution& resolution, FullScreenMode mode) {
    current_ = resolution;
    mode_ = mode;
    return true;
}

Resolution HeadlessDisplay::desktop() {
    // Starting from the current resolution gives an answer even with an empty list, or when
    // something larger than the listed modes was applied.
    Resolution best = current_;
    for (const Resolution& r : modes_)
        if (static_cast<long long>(r.width) * r.height > static_cast<long long>(best.width) * best.height) best = r;
    return best;
}

Resolution fitToDesktop(Resolution window, Resolution desktop) {
    // An unknown side of 0 would also end up as a divisor below.
    if (desktop.width <= 0 || desktop.height <= 0 || window.width <= 0 || window.height <= 0) return window;
    if (window.width <= desktop.width && window.height <= desktop.height) return window;
    // Shrunk at its own shape, so the default 16:9 window stays 16:9 on a small screen.
    const double k = std::min(static_cast<double>(desktop.width) / window.width,
                              static_cast<double>(desktop.height) / window.height);
    // A 2560x1440 window on a 1280x1024 desktop has k = min(0.5, 0.71) = 0.5 and becomes 1280x720.
    // The floor of 1 keeps a very thin window from rounding down to nothing.
    window.width = std::max(1, static_cast<int>(window.width * k));
    window.height = std::max(1, static_cast<int>(window.height * k));
    return window;
}

// ---- Screen ----

std::vector<Resolution> tidyResolutions(std::vector<Resolution> modes) {
    std::stable_sort(modes.begin(), modes.end(), [](const Resolution& a, const Resolution& b) {
        if (a.width != b.width) return a.width < b.width;
        if (a.height != b.height) return a.height < b.height;
        return a.refreshRateRatio < b.refreshRateRatio;
    });
    // unique() drops only neighbouring repeats, so the sort has to come first. 60/1 and 120/2
    // count as repeats, and the stable sort keeps the one listed first.
    modes.erase(std::unique(modes.begin(), modes.end()), modes.end());
    return modes;
}

// display_ is never null from here on, since setDisplay turns null away; the other methods use it
// unchecked.
Screen::Screen() : display_(std::make_unique<HeadlessDisplay>()) {}

void Screen::setDisplay(std::unique_ptr<Display> display) {
    if (!display) {
        logWarning("Screen: no display given; keeping the current one");
        return;
    }
    // The old display is destroyed here, so references obtained from display() end with it.
    display_ = std::move(display);
}

std::vector<Resolution> Screen::resolutions() {
    auto list = tidyResolutions(display_->modes());
    // Unusable sizes go before the empty test, so a list made up of them alone also falls back to
    // the current resolution.
    std::erase_if(list, [](const Resolution& r) { return r.width <= 0 || r.height <= 0; });
    if (list.empty()) {
        Resolution cur = display_->current();
        bool usable = cur.width > 0 && cur.height > 0;
        if (!warnedEmpty_) {
            if (usable)
                logWarning("Screen: the display lists no resolutions; offering the current one, ", cur.width, " x ",
                           cur.height);
            else
                logWarning("Screen: the display lists no resolutions and reports no current one");
            warnedEmpty_ = true;
        }
        if (usable) list.push_back(cur);
    }
    return list;
}

int Screen::currentResolutionIndex() {
    Resolution cur = display_->current();
    auto list = resolutions();
    int sameSize = -1;
    for (int i = 0; i < static_cast<int>(list.size()); ++i) {
        if (list[i] == cur) return i;
        // Remembers the first entry of the same size while the search for an exact match goes on.
        // With 60 and 144 Hz listed and an unknown current rate, this is the 60 Hz one, as rates
        // ascend.
        if (sameSize < 0 && list[i].width == cur.width && list[i].height == cur.height) sameSize = i;
    }
    return sameSize;
}

bool Screen::setResolution(int width, int height, FullScreenMode mode, RefreshRate rate) {
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) {
        logWarning("Screen: resolution ", width, " x ", height, " refused; each side must be 1 to ", kMaxSide,
                   " pixels");
        return false;
    }
    // A refusal returns before the flag is set or the callback told, so nothing else changes.
    if (!display_->apply({width, height, rate}, mode)) return false;
    sizeChanged_ = true;
    if (applied) applied({{width, height, rate}, mode});
    return true;
}

void Screen::beforeUpdate(App& app) {
    if (!sizeChanged_) return;
    // Cleared before the tracking test, so a change made on a tracking display is not copied
    // later. Several changes between two updates lead to one copy of the last size.
    sizeChanged_ = false;
    if (display_->tracksWindowSize()) return;
    Resolution cur = display_->current();
    app.screen().width = cur.width;
    app.screen().height = cur.height;
}

}  // namespace engine
