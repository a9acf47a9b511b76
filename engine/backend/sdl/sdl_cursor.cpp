/*
 * Turns a picture, from a file or from raw RGBA bytes, into an SDL colour cursor and keeps the one
 * installed last. setImage() brings both sources to an SDL surface, makes the cursor from it, and
 * replaces the old cursor only once the new one exists, so a failed call leaves the pointer as it
 * was. release() goes back to SDL's default cursor and may be called repeatedly.
 */
#include "engine/backend/sdl/sdl_cursor.h"

#include <SDL_image.h>

#include <cstring>
#include <filesystem>

#include "engine/core/log.h"

namespace engine {

// The default cursor is set first, so the one being freed is no longer the current one.
void SdlCursor::release() {
    if (!cursor_) return;
    SDL_SetCursor(SDL_GetDefaultCursor());
    SDL_FreeCursor(cursor_);
    cursor_ = nullptr;
}

void SdlCursor::setVisible(bool visible) { SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE); }

bool SdlCursor::setImage(const CursorImage* image, int hotX, int hotY) {
    // The offscreen and dummy drivers draw no pointer at all: nothing to install, nothing wrong.
    if (const char* driver = SDL_GetCurrentVideoDriver();
        driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
        return true;
    }
    if (!image) {
        SDL_SetCursor(SDL_GetDefaultCursor());
        if (cursor_) SDL_FreeCursor(cursor_);
        cursor_ = nullptr;
        return true;
    }
    SDL_Surface* surface = nullptr;
    if (!image->file.empty()) {
        std::string ext = std::filesystem::path(image->file).extension().string();
        // Only an SVG with both sizes given is rasterised to order; other pictures keep the size
        // IMG_Load gives them, whatever width and height say.
        if ((ext == ".svg" || ext == ".SVG") && image->width > 0 && image->height > 0) {
            if (SDL_RWops* rw = SDL_RWFromFile(image->file.c_str(), "rb")) {
                surface = IMG_LoadSizedSVG_RW(rw, image->width, image->height);
                SDL_RWclose(rw);
            }
        } else {
            surface = IMG_Load(image->file.c_str());
        }
        if (!surface) {
            logWarning("Cursor picture '", image->file, "' could not be read: ", IMG_GetError());
            return false;
        }
    } else {
        // Four bytes per pixel with no row padding: 32x32 needs exactly 4096 bytes. A wrong count
        // would make SDL read past the buffer.
        if (image->width <= 0 || image->height <= 0 ||
            image->rgba.size() != static_cast<std::size_t>(image->width) * image->height * 4) {
            logWarning("Cursor picture of ", image->width, "x", image->height, " has ", image->rgba.size(),
                       " bytes; not installed");
            return false;
        }
        // The surface only borrows the pixels; SDL copies them into the cursor.
        surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(image->rgba.data()), image->width,
                                                     image->height, 32, image->width * 4, SDL_PIXELFORMAT_RGBA32);
        if (!surface) {
            logWarning("Cursor picture could not be prepared: ", SDL_GetError());
            return false;
        }
    }
    SDL_Cursor* made = SDL_CreateColorCursor(surface, hotX, hotY);
    SDL_FreeSurface(surface);
    if (!made) {
        logWarning("SDL could not make the cursor: ", SDL_GetError());
        return false;
    }
    SDL_SetCursor(made);
    if (cursor_) SDL_FreeCursor(cursor_);
    cursor_ = made;
    return true;
}

}  // namespace engine
