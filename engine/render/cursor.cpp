/*
 * Turns a sprite or texture into a cursor picture and hands it to the running app's cursor
 * service. The texture overload wraps its texture in a full-size sprite, and the sprite overload
 * either notes a picture file's path or copies pixels; both finish in install(), which settles the
 * hot spot. With no current app, setting a picture returns false and the cursor reports itself
 * visible.
 */
#include "engine/render/cursor.h"

#include <algorithm>
#include <cmath>

#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/platform/cursor.h"

namespace engine {

namespace {

CursorService* service() {
    App* app = App::current();
    return app ? &app->service<CursorService>() : nullptr;
}

bool install(std::shared_ptr<const CursorImage> image, Vec2 hotspot) {
    CursorService* s = service();
    if (!s) return false;
    int hx = static_cast<int>(std::lround(hotspot.x)), hy = static_cast<int>(std::lround(hotspot.y));
    // Keeps the hot spot on the picture: for a width of 32, x is held to 0..31. A null image has
    // no size to clamp against.
    if (image) {
        hx = std::clamp(hx, 0, std::max(0, image->width - 1));
        hy = std::clamp(hy, 0, std::max(0, image->height - 1));
    }
    // The image pointer is given away here, so the clamp that reads its size has to come first.
    if (!s->setImage(std::move(image), hx, hy)) {
        logWarning("The cursor picture could not be installed; the previous cursor stays");
        return false;
    }
    return true;
}

}  // namespace

void Cursor::setVisible(bool visible) {
    if (CursorService* s = service()) s->setVisible(visible);
}

bool Cursor::visible() {
    CursorService* s = service();
    return s ? s->visible() : true;
}

bool Cursor::set(const SpritePtr& sprite, Vec2 hotspot) {
    if (!sprite) return install(nullptr, hotspot);
    auto img = std::make_shared<CursorImage>();
    const Rect r = sprite->rect();
    img->width = std::max(1, static_cast<int>(std::lround(r.width)));
    img->height = std::max(1, static_cast<int>(std::lround(r.height)));
    if (auto* file = dynamic_cast<FileTexture*>(sprite->texture().get())) {
        if (r.width != file->width() || r.height != file->height())
            logWarning("Cursor from sprite '", sprite->name(),
                       "': a part of a picture file is not supported; the whole picture is used");
        // Just the path is stored on this branch; rgba stays empty.
        img->file = file->path().string();
    } else if (auto* tex = dynamic_cast<Texture2D*>(sprite->texture().get())) {
        // Copy the sprite's rectangle, top row first.
        const auto& px = tex->pixelData();
        // The rectangle's y counts from the bottom, pixel rows from the top. In a 64-high texture,
        // a rectangle at y 16 with height 32 starts at row 64 - 16 - 32 = 16.
        const int x0 = static_cast<int>(r.x), top = tex->height() - static_cast<int>(r.y) - img->height;
        img->rgba.resize(static_cast<std::size_t>(img->width) * img->height * 4);
        for (int y = 0; y < img->height; ++y)
            std::copy_n(&px[(static_cast<std::size_t>(top + y) * tex->width() + x0) * 4],
                        static_cast<std::size_t>(img->width) * 4,
                        &img->rgba[static_cast<std::size_t>(y) * img->width * 4]);
    } else {
        logWarning("Cursor from sprite '", sprite->name(), "': its texture has no readable pixels");
        return false;
    }
    return install(std::move(img), hotspot);
}

bool Cursor::set(const std::shared_ptr<Texture2D>& texture, Vec2 hotspot) {
    if (!texture) return install(nullptr, hotspot);
    return set(
        Sprite::create(texture, {0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())}),
        hotspot);
}

}  // namespace engine
