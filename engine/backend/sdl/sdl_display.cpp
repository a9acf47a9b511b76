/*
 * Answers what size, rate and mode the game's window has, lists what its display offers, and
 * switches between a normal window and a borderless one over the desktop. The queries follow the
 * display the window is on, or the first display without a window. apply() changes the window and
 * records the size asked for in full screen, which current() then reports in place of the window's
 * real size.
 */
#include "engine/backend/sdl/sdl_display.h"

#include <algorithm>

#include "engine/core/log.h"

namespace engine {

// A remembered full-screen size belongs to the window it was applied to, so it is forgotten here.
void SdlDisplay::attachWindow(SDL_Window* window) {
    window_ = window;
    hasChosen_ = false;
}

// SDL gives a negative index on failure; that too becomes display 0, so callers can pass the
// result straight on.
int SdlDisplay::displayIndex() const {
    int i = window_ ? SDL_GetWindowDisplayIndex(window_) : 0;
    return i < 0 ? 0 : i;
}

// The rate is a fraction over 1, so 60 Hz becomes 60/1. A failed query gives a default
// RefreshRate.
RefreshRate SdlDisplay::desktopRate() const {
    SDL_DisplayMode m;
    if (SDL_GetDesktopDisplayMode(displayIndex(), &m) != 0) return {};
    return {static_cast<std::uint32_t>(std::max(m.refresh_rate, 0)), 1};
}

Resolution SdlDisplay::desktop() {
    SDL_DisplayMode m;
    if (SDL_GetDesktopDisplayMode(displayIndex(), &m) != 0) return {};
    return {m.w, m.h, {static_cast<std::uint32_t>(std::max(m.refresh_rate, 0)), 1}};
}

// An empty list means the query failed or the display has no modes; a single unreadable mode is
// skipped and the rest kept.
std::vector<Resolution> SdlDisplay::modes() {
    std::vector<Resolution> out;
    int index = displayIndex();
    int n = SDL_GetNumDisplayModes(index);
    if (n < 0) {
        logWarning("Screen: cannot list the modes of display ", index, ": ", SDL_GetError());
        return out;
    }
    for (int i = 0; i < n; ++i) {
        SDL_DisplayMode m;
        if (SDL_GetDisplayMode(index, i, &m) != 0) continue;
        // SDL 2 reports whole hertz only; 0 means the driver does not know.
        out.push_back({m.w, m.h, {static_cast<std::uint32_t>(std::max(m.refresh_rate, 0)), 1}});
    }
    return out;
}

Resolution SdlDisplay::current() {
    if (!window_) {
        SDL_DisplayMode m;
        if (SDL_GetDesktopDisplayMode(0, &m) != 0) {
            logWarning("Screen: cannot read the desktop mode: ", SDL_GetError());
            return {};
        }
        return {m.w, m.h, {static_cast<std::uint32_t>(std::max(m.refresh_rate, 0)), 1}};
    }
    // mode() is asked as well, because the window can leave full screen without apply(); the
    // remembered size then no longer counts.
    if (hasChosen_ && mode() == FullScreenMode::FullScreenWindow) return {chosen_.width, chosen_.height, desktopRate()};
    int w = 0, h = 0;
    SDL_GetWindowSizeInPixels(window_, &w, &h);
    return {w, h, desktopRate()};
}

FullScreenMode SdlDisplay::mode() {
    // SDL_WINDOW_FULLSCREEN_DESKTOP contains the SDL_WINDOW_FULLSCREEN bit, so this test catches
    // both kinds.
    if (window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN)) return FullScreenMode::FullScreenWindow;
    return FullScreenMode::Windowed;
}

bool SdlDisplay::apply(const Resolution& r, FullScreenMode mode) {
    if (!window_) {
        logWarning("Screen: no window yet; ", r.width, " x ", r.height, " not applied");
        return false;
    }
    if (mode == FullScreenMode::Windowed) {
        // Full screen is left first, so that the size and the centring below act on the ordinary
        // window.
        if (SDL_SetWindowFullscreen(window_, 0) != 0) {
            logWarning("Screen: cannot leave full screen: ", SDL_GetError());
            return false;
        }
        SDL_SetWindowSize(window_, r.width, r.height);
        int index = displayIndex();
        SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED_DISPLAY(index), SDL_WINDOWPOS_CENTERED_DISPLAY(index));
        hasChosen_ = false;
        return true;
    }
    // A borderless window over the desktop runs at the desktop's rate; the asked-for rate would
    // only matter to an exclusive video mode, which the game never uses.
    SDL_SetWindowSize(window_, r.width, r.height);
    if (SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        logWarning("Screen: cannot switch to a full-screen window: ", SDL_GetError());
        return false;
    }
    // Stored only after the switch worked. With 1280x720 chosen on a 1920x1080 desktop, the window
    // covers 1920x1080 but current() says 1280x720.
    chosen_ = r;
    hasChosen_ = true;
    return true;
}

}  // namespace engine
