/*
 * Draws the engine's triangles with an SDL_Renderer and owns that renderer and every texture made
 * on it. Textures live in a table under numeric ids; loading and creating add entries, and drawing
 * looks them up. drawTriangles() cuts repeating textures into tiles where needed, then submit()
 * flips y, converts colours to bytes and hands the batch to SDL. The flip in submit() and
 * setClip() uses the stored height, so refreshSize() must run after the output changes size. After
 * release() the renderer is null and the table empty, which turns later calls into no-ops.
 */
#include "engine/backend/sdl/sdl_render_device.h"

#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "engine/core/log.h"
#include "engine/core/log_text.h"
#include "engine/render/repeat_tiling.h"

namespace engine {

namespace {

// Clamps before scaling, so colours beyond 0 to 1 do not wrap round; 0.5 gives 127.5, rounded to
// 128.
Uint8 toByte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); }

bool isSvg(const std::string& path) {
    std::string ext = std::filesystem::path(path).extension().string();
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext == ".svg";
}

// Every pixel at full alpha. Looked at once, when the picture is read: a full-screen picture that
// passes lets the frame skip what lies under it.
bool surfaceOpaque(SDL_Surface* s) {
    // Without an alpha channel a picture can still be see-through by a colour key or by palette
    // entries, so either one counts as not opaque.
    if (!s->format->Amask) return s->format->palette == nullptr && !SDL_HasColorKey(s);
    // Layouts the loop below cannot read directly are reported as not opaque. That answer is the
    // cautious one: it only loses the shortcut, while a wrong true would hide what lies beneath.
    if (s->format->BytesPerPixel != 4 || SDL_MUSTLOCK(s)) return false;
    const Uint32 mask = s->format->Amask;
    for (int y = 0; y < s->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x)
            if ((row[x] & mask) != mask) return false;
    }
    return true;
}

}  // namespace

SdlRenderDevice::SdlRenderDevice(SDL_Renderer* renderer) : renderer_(renderer) {
    if (renderer_) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    refreshSize();
}

SdlRenderDevice::~SdlRenderDevice() { release(); }

// Textures go before the renderer, because SDL_DestroyRenderer frees its own textures and would
// leave the table's pointers dangling. Clearing both makes a second call, such as the
// destructor's, do nothing.
void SdlRenderDevice::release() {
    for (auto& [id, t] : textures_) SDL_DestroyTexture(t.texture);
    textures_.clear();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
}

void SdlRenderDevice::refreshSize() {
    if (renderer_ && SDL_GetRendererOutputSize(renderer_, &width_, &height_) != 0)
        logWarning("SDL: the renderer's output size is unknown: ", SDL_GetError());
}

// Ids count up from 1 and are not handed out again after destroyTexture(), so a stale id finds
// nothing instead of someone else's picture. 0 stays free to mean failure or no texture.
TextureId SdlRenderDevice::add(SDL_Texture* t, int w, int h, TextureWrap wrap) {
    TextureId id = next_++;
    textures_[id] = {t, w, h, wrap};
    return id;
}

TextureId SdlRenderDevice::loadTexture(const std::string& path, int width, int height) {
    if (!renderer_) return 0;
    std::error_code ec;
    // SDL takes a C string and would stop at an embedded zero byte, opening a different path from
    // the one given.
    if (path.find('\0') != std::string::npos || !std::filesystem::is_regular_file(path, ec)) {
        logError("Picture '", logText(path), "' cannot be read",
                 ec ? ": " + ec.message() : std::string(" (no such file)"));
        return 0;
    }
    SDL_Surface* surface = nullptr;
    if (isSvg(path) && width > 0 && height > 0) {
        // Rasterised at the size it is drawn at, so vector art stays sharp.
        if (SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb")) {
            surface = IMG_LoadSizedSVG_RW(rw, width, height);
            SDL_RWclose(rw);
        }
    } else {
        surface = IMG_Load(path.c_str());
    }
    if (!surface) {
        logError("Picture '", path, "' could not be read: ", IMG_GetError());
        return 0;
    }
    SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer_, surface);
    // Size and opacity are taken here because the surface is freed next; the pixel scan is skipped
    // when there is no texture to use it.
    const int w = surface->w, h = surface->h;
    const bool opaque = tex && surfaceOpaque(surface);
    SDL_FreeSurface(surface);
    if (!tex) {
        logError("Picture '", path, "' could not become a texture: ", SDL_GetError());
        return 0;
    }
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    // Loaded pictures start clamped; setTextureWrap() can change that later.
    const TextureId id = add(tex, w, h, TextureWrap::Clamp);
    textures_[id].opaque = opaque;
    return id;
}

TextureId SdlRenderDevice::createTexture(int width, int height, const std::uint8_t* rgba, TextureFilter filter,
                                         TextureWrap wrap) {
    if (!renderer_) return 0;
    if (width <= 0 || height <= 0) {
        logError("createTexture: bad size ", width, "x", height);
        return 0;
    }
    SDL_Texture* tex = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, width, height);
    if (!tex) {
        logError("SDL: a ", width, "x", height, " texture could not be made: ", SDL_GetError());
        return 0;
    }
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex, filter == TextureFilter::Point ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    // With null rgba the texture exists but its pixels are not set; updateTexture() or
    // updateTextureRows() can supply them.
    if (rgba) SDL_UpdateTexture(tex, nullptr, rgba, width * 4);
    return add(tex, width, height, wrap);
}

// rgba must hold the whole picture, width x height x 4 bytes, tightly packed.
void SdlRenderDevice::updateTexture(TextureId id, const std::uint8_t* rgba) {
    auto it = textures_.find(id);
    if (it == textures_.end() || !rgba) return;
    SDL_UpdateTexture(it->second.texture, nullptr, rgba, it->second.width * 4);
}

void SdlRenderDevice::updateTextureRows(TextureId id, int firstRow, int rowCount, const std::uint8_t* rgba) {
    auto it = textures_.find(id);
    if (it == textures_.end() || !rgba) return;
    // Rows outside the texture are cut off, and the source pointer moves along with the cut. With
    // firstRow -2 and rowCount 5, rows 0 to 2 are written and the first 2 source rows are skipped;
    // at width 16 that is 2 x 64 = 128 bytes.
    const int from = std::max(0, firstRow), to = std::min(it->second.height, firstRow + rowCount);
    if (to <= from) return;
    const SDL_Rect rows{0, from, it->second.width, to - from};
    const int pitch = it->second.width * 4;
    SDL_UpdateTexture(it->second.texture, &rows, rgba + static_cast<std::size_t>(from - firstRow) * pitch, pitch);
}

void SdlRenderDevice::destroyTexture(TextureId id) {
    auto it = textures_.find(id);
    if (it == textures_.end()) return;
    SDL_DestroyTexture(it->second.texture);
    textures_.erase(it);
}

// On an unknown id width and height are left untouched.
bool SdlRenderDevice::textureSize(TextureId id, int& width, int& height) const {
    auto it = textures_.find(id);
    if (it == textures_.end()) return false;
    width = it->second.width;
    height = it->second.height;
    return true;
}

void SdlRenderDevice::drawTriangles(TextureId texture, const Vertex* vertices, int vertexCount, const int* indices,
                                    int indexCount) {
    if (!renderer_ || clipEmpty_ || vertexCount <= 0 || indexCount <= 0) return;
    SDL_Texture* tex = nullptr;
    // Texture 0 leaves tex null, and SDL then fills the triangles with the vertex colours alone.
    if (texture != 0) {
        auto it = textures_.find(texture);
        if (it == textures_.end()) return;  // destroyed: nothing to draw with
        tex = it->second.texture;
        // SDL's renderer only clamps; repeat is done by cutting the geometry at the tile edges.
        if (it->second.wrap == TextureWrap::Repeat && needsRepeatTiling(vertices, vertexCount)) {
            // The tiled buffers are members so that their memory is reused from one draw to the
            // next.
            tileForRepeat(vertices, vertexCount, indices, indexCount, tiledVertices_, tiledIndices_);
            submit(tex, tiledVertices_.data(), static_cast<int>(tiledVertices_.size()), tiledIndices_.data(),
                   static_cast<int>(tiledIndices_.size()));
            return;
        }
    }
    submit(tex, vertices, vertexCount, indices, indexCount);
}

void SdlRenderDevice::submit(SDL_Texture* tex, const Vertex* vertices, int vertexCount, const int* indices,
                             int indexCount) {
    // Checked again here because tiling can change the counts drawTriangles() tested.
    if (vertexCount <= 0 || indexCount <= 0) return;
    scratch_.resize(static_cast<std::size_t>(vertexCount));
    const float h = static_cast<float>(height_);
    for (int i = 0; i < vertexCount; ++i) {
        const Vertex& v = vertices[i];
        // The engine's y runs up and SDL's runs down: at height 720, y = 100 becomes 620. The uv
        // passes through unflipped.
        scratch_[i] = {{v.position.x, h - v.position.y},
                       {toByte(v.color.r), toByte(v.color.g), toByte(v.color.b), toByte(v.color.a)},
                       {v.uv.x, v.uv.y}};
    }
    // Drawing goes on after a failure; the flag keeps one lasting fault from filling the log on
    // every batch.
    if (SDL_RenderGeometry(renderer_, tex, scratch_.data(), vertexCount, indices, indexCount) != 0 &&
        !geometryFailed_) {
        logError("SDL_RenderGeometry failed: ", SDL_GetError(), " (reported once)");
        geometryFailed_ = true;
    }
}

void SdlRenderDevice::setClip(const Rect* clip) {
    if (!renderer_) return;
    clipEmpty_ = false;
    if (!clip) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    // Edges are rounded outwards so partly covered pixels stay visible: 10.2 to 20.5 becomes 10 to
    // 21.
    int x0 = static_cast<int>(std::floor(clip->xMin())), x1 = static_cast<int>(std::ceil(clip->xMax()));
    int y0 = static_cast<int>(std::floor(clip->yMin())), y1 = static_cast<int>(std::ceil(clip->yMax()));
    // SDL reads an empty rectangle as "no clipping"; an empty clip draws nothing instead.
    clipEmpty_ = x1 <= x0 || y1 <= y0;
    // SDL wants the top edge, measured downwards: at height 720 a clip from y 100 to 300 starts at
    // 720 - 300 = 420 and is 200 high. The minimum of 1 keeps the rectangle from being empty;
    // clipEmpty_ is what stops the drawing then.
    SDL_Rect r{x0, height_ - y1, std::max(1, x1 - x0), std::max(1, y1 - y0)};
    SDL_RenderSetClipRect(renderer_, &r);
}

// SDL_RenderClear ignores the clip rectangle, so the whole target is filled.
void SdlRenderDevice::clear(Color c) {
    if (!renderer_) return;
    SDL_SetRenderDrawColor(renderer_, toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a));
    SDL_RenderClear(renderer_);
}

bool SdlRenderDevice::readPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) {
    if (!renderer_) return false;
    // The size is read afresh, so that the buffer and the row pitch match the target as it is now.
    refreshSize();
    width = width_;
    height = height_;
    rgba.resize(static_cast<std::size_t>(width) * height * 4);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), width * 4) != 0) {
        logError("SDL: the frame's pixels could not be read: ", SDL_GetError());
        return false;
    }
    return true;
}

}  // namespace engine
