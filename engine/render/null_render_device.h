/*
 * A render device with no output, whose texture sizes, wrap modes and call counts can be read
 * back. Sizes and wrap modes sit in separate maps under the same ids, and the size map decides
 * which textures are alive. The target size is a plain value that changes only through setSize().
 */
#pragma once
// The device used without a window: it keeps texture sizes so layout works the same, and counts
// what would have been drawn.
#include <unordered_map>

#include "engine/render/render_device.h"

namespace engine {

class NullRenderDevice : public RenderDevice {
public:
    // Totals since construction or the last resetCounts().
    struct Counts {
        int texturesLoaded = 0;
        int texturesCreated = 0;
        int textureUpdates = 0;
        int texturesDestroyed = 0;
        int drawCalls = 0;
        int triangles = 0;
        int clears = 0;
    };

    explicit NullRenderDevice(int width = 1920, int height = 1080) : width_(width), height_(height) {}

    // Sizes come from the file (or the requested raster size); 0 and a warning when unreadable.
    TextureId loadTexture(const std::string& path, int width = 0, int height = 0) override;
    TextureId createTexture(int width, int height, const std::uint8_t* rgba, TextureFilter filter,
                            TextureWrap wrap) override;
    void updateTexture(TextureId id, const std::uint8_t* rgba) override;
    void updateTextureRows(TextureId id, int firstRow, int rowCount, const std::uint8_t* rgba) override;
    // Records the mode without checking that the id belongs to a live texture.
    void setTextureWrap(TextureId id, TextureWrap wrap) override { wraps_[id] = wrap; }
    TextureWrap textureWrap(TextureId id) const {
        auto it = wraps_.find(id);
        // An id with no recorded mode reads as clamped, the state loaded pictures start in.
        return it == wraps_.end() ? TextureWrap::Clamp : it->second;
    }
    void destroyTexture(TextureId id) override;
    bool textureSize(TextureId id, int& width, int& height) const override;
    void drawTriangles(TextureId texture, const Vertex* vertices, int vertexCount, const int* indices,
                       int indexCount) override;
    void setClip(const Rect*) override {}
    // Replaces the base version, which would paint a quad, so clearing does not add to drawCalls
    // or triangles.
    void clear(Color) override { ++counts_.clears; }
    int width() const override { return width_; }
    int height() const override { return height_; }
    void setSize(int width, int height) {
        width_ = width;
        height_ = height;
    }

    const Counts& counts() const { return counts_; }
    // Textures and their ids are untouched, so liveTextures() stays as it was.
    void resetCounts() { counts_ = {}; }
    int liveTextures() const { return static_cast<int>(sizes_.size()); }

private:
    TextureId add(int w, int h);
    int width_, height_;
    Counts counts_;
    // Starts at 1 because 0 means "no texture"; destroying a texture does not give its id back.
    TextureId next_ = 1;
    std::unordered_map<TextureId, std::pair<int, int>> sizes_;
    std::unordered_map<TextureId, TextureWrap> wraps_;
};

}  // namespace engine
