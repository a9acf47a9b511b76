#pragma once
// The drawing contract over SDL_Renderer: textured, vertex-coloured triangles through
// SDL_RenderGeometry, with y flipped from the engine's bottom-left origin.
#include <SDL.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/render_device.h"

namespace engine {

class SdlRenderDevice : public RenderDevice {
public:
    // Takes over the renderer: it is destroyed with the device (or by release()).
    explicit SdlRenderDevice(SDL_Renderer* renderer);
    ~SdlRenderDevice() override;

    TextureId loadTexture(const std::string& path, int width = 0, int height = 0) override;
    void setTextureWrap(TextureId id, TextureWrap wrap) override {
        if (auto it = textures_.find(id); it != textures_.end()) it->second.wrap = wrap;
    }
    TextureId createTexture(int width, int height, const std::uint8_t* rgba, TextureFilter filter,
                            TextureWrap wrap) override;
    void updateTexture(TextureId id, const std::uint8_t* rgba) override;
    void updateTextureRows(TextureId id, int firstRow, int rowCount, const std::uint8_t* rgba) override;
    void destroyTexture(TextureId id) override;
    bool textureSize(TextureId id, int& width, int& height) const override;
    bool textureOpaque(TextureId id) const override {
        auto it = textures_.find(id);
        return it != textures_.end() && it->second.opaque;
    }
    void drawTriangles(TextureId texture, const Vertex* vertices, int vertexCount, const int* indices,
                       int indexCount) override;
    void setClip(const Rect* clip) override;
    void clear(Color color) override;
    int width() const override { return width_; }
    int height() const override { return height_; }

    // Re-reads the output size (after the window changed).
    void refreshSize();
    // Frees every texture and the renderer; the device ignores calls afterwards. For shutting
    // the window down while something may still hold the device.
    void release();
    SDL_Renderer* renderer() const { return renderer_; }
    // The current target's pixels as RGBA8, top row first; false when they cannot be read.
    bool readPixels(std::vector<std::uint8_t>& rgba, int& width, int& height);

private:
    struct Tex {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        TextureWrap wrap = TextureWrap::Clamp;
        bool opaque = false;  // a loaded picture without a see-through pixel
    };
    TextureId add(SDL_Texture* t, int w, int h, TextureWrap wrap);
    void submit(SDL_Texture* texture, const Vertex* vertices, int vertexCount, const int* indices, int indexCount);

    SDL_Renderer* renderer_;
    int width_ = 0, height_ = 0;
    bool clipEmpty_ = false;
    bool geometryFailed_ = false;
    TextureId next_ = 1;
    std::unordered_map<TextureId, Tex> textures_;
    std::vector<SDL_Vertex> scratch_;
    std::vector<Vertex> tiledVertices_;
    std::vector<int> tiledIndices_;
};

}  // namespace engine
