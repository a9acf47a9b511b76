/*
 * Translates each SDL event into calls on the App: keys, buttons, wheel, text and pointer position
 * go to its Input, while focus, minimising and quitting go to the App itself. apply() is the
 * single entry; it also remembers which keys and buttons are down, so that losing focus can
 * release them, and whether the window is minimised, so that pause notices come in pairs. Its
 * result tells the caller when to look at the drawable size again.
 */
#include "engine/backend/sdl/sdl_input.h"

#include <algorithm>
#include <iterator>

#include "engine/core/app.h"

namespace engine {

// Works on keycodes, which follow the keyboard layout, not the key's place. The three ranges are
// mapped by offset, so Key must keep A to Z, Num0 to Num9 and F1 to F12 consecutive and in order:
// SDLK_c is SDLK_a + 2 and gives Key::A + 2. Keys without a counterpart give Unknown, which
// apply() drops.
Key keyFromSdl(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Num0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<Key>(static_cast<int>(Key::F1) + (k - SDLK_F1));
    switch (k) {
        case SDLK_ESCAPE:
            return Key::Escape;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Return;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_DELETE:
            return Key::Delete;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_HOME:
            return Key::Home;
        case SDLK_END:
            return Key::End;
        case SDLK_LSHIFT:
            return Key::LeftShift;
        case SDLK_RSHIFT:
            return Key::RightShift;
        case SDLK_LCTRL:
            return Key::LeftControl;
        case SDLK_RCTRL:
            return Key::RightControl;
        case SDLK_LALT:
            return Key::LeftAlt;
        case SDLK_RALT:
            return Key::RightAlt;
        default:
            return Key::Unknown;
    }
}

namespace {
// SDL's left, middle, right to the engine's 0 (left), 1 (right), 2 (middle).
int buttonIndex(Uint8 b) {
    switch (b) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            // Marks side buttons and the like; apply() must test for it before indexing
            // buttonsHeld_.
            return -1;
    }
}
}  // namespace

Vec2 SdlEventMapper::toScreen(App& app, SDL_Window* window, int x, int y) const {
    // Window points to drawable pixels, then flipped so y runs up from the bottom.
    float sx = 1.f, sy = 1.f;
    if (window) {
        // Events count in window points, while the App's screen counts in pixels. With an 800x600
        // window and a 1600x1200 screen the ratio is 2, so the point (100, 50) becomes (200, 1200
        // - 100) = (200, 1100). Without a window, or with a zero size, the ratio stays 1.
        int ww = 0, wh = 0;
        SDL_GetWindowSize(window, &ww, &wh);
        if (ww > 0 && wh > 0) {
            sx = static_cast<float>(app.screen().width) / static_cast<float>(ww);
            sy = static_cast<float>(app.screen().height) / static_cast<float>(wh);
        }
    }
    return {static_cast<float>(x) * sx, static_cast<float>(app.screen().height) - static_cast<float>(y) * sy};
}

void SdlEventMapper::releaseAll(App& app) {
    // Keys and buttons let go while the window had no focus never send their release.
    for (Key k : keysHeld_) app.input().releaseKey(k);
    // Forgotten once released, so a second loss of focus does not release them again.
    keysHeld_.clear();
    for (int b = 0; b < 3; ++b)
        if (buttonsHeld_[b]) app.input().releaseMouse(b);
    std::fill(std::begin(buttonsHeld_), std::end(buttonsHeld_), false);
}

// Size changes and the window coming back return true; every other event ends in false, whether it
// was used or not.
bool SdlEventMapper::apply(App& app, const SDL_Event& e, SDL_Window* window) {
    Input& in = app.input();
    switch (e.type) {
        case SDL_QUIT:
            app.quit();
            break;
        case SDL_MOUSEMOTION:
            in.setMousePosition(toScreen(app, window, e.motion.x, e.motion.y));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // The position goes in before the button, so a click is registered where it happened
            // and not at the last motion event. An unknown button still moves the pointer.
            in.setMousePosition(toScreen(app, window, e.button.x, e.button.y));
            int b = buttonIndex(e.button.button);
            if (b < 0) break;
            if (e.type == SDL_MOUSEBUTTONDOWN)
                in.pressMouse(b);
            else
                in.releaseMouse(b);
            buttonsHeld_[b] = e.type == SDL_MOUSEBUTTONDOWN;
            break;
        }
        case SDL_MOUSEWHEEL: {
            // With a flipped wheel SDL reports the opposite sign; turning it back gives the same
            // direction on every setup.
            float dir = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.f : 1.f;
            in.addScroll({e.wheel.preciseX * dir, e.wheel.preciseY * dir});
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Auto-repeat sends further key-downs while a key is held; dropping them leaves one
            // press per hold. Repeated characters still arrive through SDL_TEXTINPUT.
            if (e.key.repeat) break;
            Key k = keyFromSdl(e.key.keysym.sym);
            if (k == Key::Unknown) break;
            if (e.type == SDL_KEYDOWN) {
                in.pressKey(k);
                keysHeld_.insert(k);
            } else {
                in.releaseKey(k);
                keysHeld_.erase(k);
            }
            break;
        }
        case SDL_TEXTINPUT:
            in.addText(e.text.text);
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    app.notifyFocus(true);
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    // Input is let go before the App hears of the lost focus, so whatever reacts
                    // to the notice finds these keys and buttons already released.
                    releaseAll(app);
                    app.notifyFocus(false);
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    // The flag keeps a repeated minimise event from pausing twice.
                    if (!minimized_) app.notifyPause(true);
                    minimized_ = true;
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                case SDL_WINDOWEVENT_SHOWN:
                    // These events also come to a window that was never minimised, for instance
                    // when it is first shown, so only a real return ends the pause.
                    if (minimized_) app.notifyPause(false);
                    minimized_ = false;
                    return true;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                // One resize can send both events, so the caller may get true twice for it.
                case SDL_WINDOWEVENT_RESIZED:
                    return true;
                default:
                    break;
            }
            break;
        default:
            break;
    }
    return false;
}

}  // namespace engine
