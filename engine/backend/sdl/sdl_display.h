#pragma once
// The screen's platform side over SDL: the display's modes and the game window's size and mode.
#include <SDL.h>

#include "engine/platform/screen.h"

namespace engine {

class SdlDisplay : public Display {
public:
    explicit SdlDisplay(SDL_Window* window = nullptr) : window_(window) {}
    // The window to resize; null before it exists and once it is destroyed (changes are then
    // refused with a warning, and the modes of the first display are listed).
    void attachWindow(SDL_Window* window);

    std::vector<Resolution> modes() override;
    Resolution current() override;
    FullScreenMode mode() override;
    bool apply(const Resolution& resolution, FullScreenMode mode) override;
    bool tracksWindowSize() const override { return window_ != nullptr; }
    Resolution desktop() override;

private:
    int displayIndex() const;
    RefreshRate desktopRate() const;

    SDL_Window* window_;
    // A full-screen window covers the desktop, so the size the game chose is kept here.
    Resolution chosen_;
    bool hasChosen_ = false;
};

}  // namespace engine
