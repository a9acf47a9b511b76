#pragma once
// The mouse cursor through SDL: a colour cursor made from the picture's pixels.
#include <SDL.h>

#include "engine/platform/cursor.h"

namespace engine {

class SdlCursor : public CursorDevice {
public:
    void setVisible(bool visible) override;
    bool setImage(const CursorImage* image, int hotX, int hotY) override;
    // Frees the cursor; the backend calls it while SDL's video is still up.
    void release();

private:
    SDL_Cursor* cursor_ = nullptr;
};

}  // namespace engine
