/*
 * Carries a screen mode through the settings store and back as five integers. Applied modes reach
 * rememberScreenMode through the callback that rememberAppliedScreenModes installs, and it changes
 * only the store's values in memory: nothing here calls save(). At launch startScreenMode reads
 * them back through rememberedScreenMode, which keeps bad sizes recognisable, and does the range
 * and desktop checks itself.
 */
#include "engine/store/screen_memory.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/store/settings_store.h"

namespace engine {

namespace {
constexpr int kMaxSide = Screen::kMaxSide;
constexpr int kMinStartSide = 320;

constexpr const char* kWidthKey = "Screen.Width";
constexpr const char* kHeightKey = "Screen.Height";
constexpr const char* kNumeratorKey = "Screen.RateNumerator";
constexpr const char* kDenominatorKey = "Screen.RateDenominator";
constexpr const char* kFullScreenKey = "Screen.FullScreen";
}  // namespace

void rememberScreenMode(SettingsStore& store, const ScreenMode& m) {
    store.setInt(kWidthKey, m.resolution.width);
    store.setInt(kHeightKey, m.resolution.height);
    store.setInt(kNumeratorKey, m.resolution.refreshRateRatio.numerator);
    store.setInt(kDenominatorKey, m.resolution.refreshRateRatio.denominator);
    store.setInt(kFullScreenKey, m.mode == FullScreenMode::FullScreenWindow ? 1 : 0);
}

std::optional<ScreenMode> rememberedScreenMode(const SettingsStore& store) {
    // A key holding another type still passes here; getInt then gives 0, which startScreenMode
    // rejects as too small.
    if (!store.hasKey(kWidthKey) || !store.hasKey(kHeightKey)) return std::nullopt;
    ScreenMode m;
    auto side = [&](const char* key) {
        const std::int64_t v = store.getInt(key, 0);
        // Clamped before narrowing, to one step past the valid range, so a huge value cannot wrap
        // into a plausible size: 4294968096 would narrow to 800, but becomes kMaxSide + 1 and
        // fails the range check.
        return static_cast<int>(std::clamp<std::int64_t>(v, -1, kMaxSide + 1));
    };
    m.resolution.width = side(kWidthKey);
    m.resolution.height = side(kHeightKey);
    auto term = [&](const char* key, std::int64_t fallback) {
        return static_cast<std::uint32_t>(
            std::clamp<std::int64_t>(store.getInt(key, fallback), 0, std::numeric_limits<std::uint32_t>::max()));
    };
    // A missing rate reads as 0/1, so the fallback never gives a zero denominator; a stored 0 is
    // passed on.
    m.resolution.refreshRateRatio = {term(kNumeratorKey, 0), term(kDenominatorKey, 1)};
    m.mode = store.getInt(kFullScreenKey, 0) == 1 ? FullScreenMode::FullScreenWindow : FullScreenMode::Windowed;
    return m;
}

std::optional<ScreenMode> startScreenMode(const SettingsStore* store, Resolution desktop) {
    if (!store) return std::nullopt;
    std::optional<ScreenMode> m = rememberedScreenMode(*store);
    if (!m) return std::nullopt;
    const int w = m->resolution.width, h = m->resolution.height;
    const bool inRange = w >= kMinStartSide && h >= kMinStartSide && w <= kMaxSide && h <= kMaxSide;
    if (!inRange) {
        logWarning("Screen: the remembered size ", w, " x ", h, " is outside ", kMinStartSide, "..", kMaxSide,
                   "; starting with the default window");
        return std::nullopt;
    }
    // A desktop side of zero or less counts as unknown, and the remembered size is then kept.
    const bool fits = desktop.width <= 0 || desktop.height <= 0 || (w <= desktop.width && h <= desktop.height);
    if (!fits) {
        // A smaller monitor than last time: the player's choice of full screen or a window stays,
        // at the size this desktop has.
        logWarning("Screen: the remembered size ", w, " x ", h, " is larger than the desktop (", desktop.width, " x ",
                   desktop.height, "); starting at the desktop's size");
        // Replaces the refresh rate too, since it is part of the resolution: 2560 x 1440 on a 1920
        // x 1080 desktop starts with all of the desktop's values.
        m->resolution = desktop;
    }
    return m;
}

void rememberAppliedScreenModes(App& app) {
    // The callback holds a reference to app, so app must outlive any call to it.
    app.service<Screen>().applied = [&app](const ScreenMode& m) {
        if (SettingsStore* store = app.store()) rememberScreenMode(*store, m);
    };
}

}  // namespace engine
