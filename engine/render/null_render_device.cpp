/*
 * Stands in for a drawing backend by bookkeeping alone: texture ids map to sizes, calls bump
 * counters, and pixel and vertex data are never read. Loading and creating both register through
 * add(); destroying removes the size entry, after which updates to that id are no longer counted
 * and textureSize() returns false.
 */
#include "engine/render/null_render_device.h"

#include "engine/core/log.h"
#include "engine/render/image_size.h"

namespace engine {

TextureId NullRenderDevice::add(int w, int h) {
    TextureId id = next_++;
    sizes_[id] = {w, h};
    return id;
}

TextureId NullRenderDevice::loadTexture(const std::string& path, int width, int height) {
    int w = width, h = height;
    // The file is opened only when a requested side is missing, and its own size then replaces
    // both values.
    if (w <= 0 || h <= 0) {
        if (!readImageSize(path, w, h)) return 0;
    }
    ++counts_.texturesLoaded;
    return add(w, h);
}

TextureId NullRenderDevice::createTexture(int width, int height, const std::uint8_t*, TextureFilter, TextureWrap) {
    if (width <= 0 || height <= 0) {
        logWarning("createTexture: bad size ", width, "x", height);
        return 0;
    }
    ++counts_.texturesCreated;
    return add(width, height);
}

void NullRenderDevice::updateTexture(TextureId id, const std::uint8_t*) {
    if (sizes_.count(id)) ++counts_.textureUpdates;
}

void NullRenderDevice::updateTextureRows(TextureId id, int, int rowCount, const std::uint8_t*) {
    // A partial update counts once, however many rows it covers.
    if (sizes_.count(id) && rowCount > 0) ++counts_.textureUpdates;
}

void NullRenderDevice::destroyTexture(TextureId id) {
    if (sizes_.erase(id)) ++counts_.texturesDestroyed;
}

bool NullRenderDevice::textureSize(TextureId id, int& width, int& height) const {
    auto it = sizes_.find(id);
    if (it == sizes_.end()) return false;
    width = it->second.first;
    height = it->second.second;
    return true;
}

void NullRenderDevice::drawTriangles(TextureId, const Vertex*, int, const int*, int indexCount) {
    ++counts_.drawCalls;
    // Three indices make one triangle, so a quad's six add 2.
    counts_.triangles += indexCount / 3;
}

}  // namespace engine
