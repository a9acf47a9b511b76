#pragma once
// SDL events into the App: input (screen pixels from the bottom-left), window focus and
// minimising, quitting and size changes.
#include <SDL.h>

#include <unordered_set>

#include "engine/platform/input.h"

namespace engine {

class App;

Key keyFromSdl(SDL_Keycode key);

class SdlEventMapper {
public:
    // `window` gives the point-to-pixel ratio on high-density screens; may be null.
    // Returns true when the drawable size may have changed.
    bool apply(App& app, const SDL_Event& e, SDL_Window* window);
    bool minimized() const { return minimized_; }

private:
    Vec2 toScreen(App& app, SDL_Window* window, int x, int y) const;
    void releaseAll(App& app);

    bool minimized_ = false;
    std::unordered_set<Key> keysHeld_;
    bool buttonsHeld_[3] = {false, false, false};
};

}  // namespace engine
