#pragma once
// The drawing contract between the engine's renderers (world sprites, interface) and a backend.
// Coordinates are screen pixels with the origin at the bottom-left, y up; the backend flips.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace engine {

using TextureId = std::uint32_t;  // 0 is "no texture": geometry is drawn in its vertex colours

enum class TextureFilter { Point, Bilinear };
enum class TextureWrap { Clamp, Repeat };

struct Vertex {
    Vec2 position;  // screen pixels, bottom-left origin
    Color color;
    Vec2 uv;  // 0..1 over the texture
};

class RenderDevice {
public:
    virtual ~RenderDevice() = default;

    // Expires when the device goes, so a texture that outlives it knows its upload is gone and
    // never hands a stale id to a later device that happens to reuse the address.
    std::weak_ptr<const void> lifetimeToken() const { return lifetime_; }

    // Loads a PNG or SVG; SVGs are rasterised at `width`x`height` when given (0 keeps their size).
    // Returns 0 and logs when the file cannot be read.
    virtual TextureId loadTexture(const std::string& path, int width = 0, int height = 0) = 0;
    // A texture filled from RGBA8 pixels (row 0 at the top).
    virtual TextureId createTexture(int width, int height, const std::uint8_t* rgba, TextureFilter filter,
                                    TextureWrap wrap) = 0;
    virtual void updateTexture(TextureId id, const std::uint8_t* rgba) = 0;
    // Replaces `rowCount` whole rows from `firstRow` (counted from the top), `rgba` holding just
    // those rows; rows outside the texture are left out.
    virtual void updateTextureRows(TextureId id, int firstRow, int rowCount, const std::uint8_t* rgba) = 0;
    // How a loaded picture's coordinates beyond 0..1 are read (loaded pictures start clamped).
    virtual void setTextureWrap(TextureId /*id*/, TextureWrap /*wrap*/) {}
    virtual void destroyTexture(TextureId id) = 0;
    virtual bool textureSize(TextureId id, int& width, int& height) const = 0;
    // True when every pixel of a loaded picture is fully opaque, so what it covers need not be
    // drawn; false when the device does not know.
    virtual bool textureOpaque(TextureId /*id*/) const { return false; }

    // Triangles, three indices each.
    virtual void drawTriangles(TextureId texture, const Vertex* vertices, int vertexCount, const int* indices,
                               int indexCount) = 0;
    void drawQuad(TextureId texture, const Vertex quad[4]) {
        static const int idx[6] = {0, 1, 2, 0, 2, 3};
        drawTriangles(texture, quad, 4, idx, 6);
    }
    // Clip rectangle in screen pixels; an empty optional clears it.
    virtual void setClip(const Rect* clip) = 0;

    virtual int width() const = 0;
    virtual int height() const = 0;

    // Frames drawn on this device so far; textures note the frame they were last drawn in.
    std::uint64_t frame() const { return frame_; }
    void beginFrame() { ++frame_; }

    // Fills the whole target with one colour (the camera's background). Devices override this with
    // their own clear; the fallback paints a quad, which is the same for an opaque colour.
    virtual void clear(Color color) {
        const float w = static_cast<float>(width()), h = static_cast<float>(height());
        const Vertex quad[4] = {
            {{0, 0}, color, {0, 0}}, {{w, 0}, color, {0, 0}}, {{w, h}, color, {0, 0}}, {{0, h}, color, {0, 0}}};
        setClip(nullptr);
        drawQuad(0, quad);
    }

private:
    std::uint64_t frame_ = 0;
    std::shared_ptr<const char> lifetime_ = std::make_shared<const char>('\0');
};

}  // namespace engine
