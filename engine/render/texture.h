#pragma once
// Textures as the engine sees them: a size, a filter and a wrap mode, and a device texture made
// on demand. A texture keeps what it needs to upload itself again, so it works with whichever
// device draws it and outlives any device.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/render_device.h"

namespace engine {

class Texture {
public:
    virtual ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // Size in texture pixels (for a picture file: its own size, whatever it is rasterised at).
    int width() const { return width_; }
    int height() const { return height_; }
    TextureFilter filter() const { return filter_; }
    TextureWrap wrap() const { return wrap_; }

    // The device texture to draw with this frame, made or refreshed as needed; 0 when there is
    // none. `pixelScale` is how many screen pixels one texture pixel covers where it is drawn:
    // vector pictures are rasterised finely enough for it. Ids may change between frames, so
    // callers ask again each frame rather than keeping one.
    virtual TextureId deviceTexture(RenderDevice& device, float pixelScale = 1.f) = 0;
    // True when the device texture last asked for is known to be fully opaque.
    virtual bool opaque() const { return false; }

protected:
    Texture(int width, int height, TextureFilter filter, TextureWrap wrap)
        : width_(width), height_(height), filter_(filter), wrap_(wrap) {}
    bool uploadedTo(const RenderDevice& device) const;
    void setUpload(RenderDevice& device, TextureId id);
    // Destroys the device texture when its device is still alive.
    void releaseUpload();
    TextureId uploadId() const { return id_; }

    int width_, height_;
    TextureFilter filter_;
    TextureWrap wrap_;

private:
    std::weak_ptr<const void> owner_;
    RenderDevice* device_ = nullptr;
    TextureId id_ = 0;
};

// A texture filled pixel by pixel at run time. Pixel (0, 0) is the bottom-left one as drawn;
// changes show after apply().
class Texture2D : public Texture {
public:
    Texture2D(int width, int height, TextureFilter filter = TextureFilter::Bilinear,
              TextureWrap wrap = TextureWrap::Clamp);
    static std::shared_ptr<Texture2D> create(int width, int height, TextureFilter filter = TextureFilter::Bilinear,
                                             TextureWrap wrap = TextureWrap::Clamp);

    void setPixel(int x, int y, Color c);
    Color getPixel(int x, int y) const;
    // Row by row from the bottom row, width*height entries; a wrong count is logged and ignored.
    void setPixels(const std::vector<Color>& pixels);
    // The same with RGBA8 bytes, width*height*4 of them.
    void setPixels32(const std::uint8_t* rgba, std::size_t byteCount);
    void apply();
    void setFilter(TextureFilter f);
    void setWrap(TextureWrap w);
    // RGBA8, row 0 at the top (the device's order), as last written (applied or not).
    const std::vector<std::uint8_t>& pixelData() const { return pixels_; }

    TextureId deviceTexture(RenderDevice& device, float pixelScale = 1.f) override;

private:
    std::vector<std::uint8_t> pixels_;
    std::vector<std::uint8_t> applied_;  // what the device should show
    bool dirty_ = false;                 // applied_ changed since the upload
    bool recreate_ = false;              // filter or wrap changed
};

// A picture file (PNG, or SVG rasterised at the size it is drawn at).
class FileTexture : public Texture {
public:
    // Reads the size from the file; null (with a warning) when it cannot.
    static std::shared_ptr<FileTexture> open(const std::filesystem::path& file);

    const std::filesystem::path& path() const { return path_; }
    // A repeating picture tiles where its coordinates leave 0..1 (a scrolling pattern); shared
    // by every sprite cut from the file.
    void setWrap(TextureWrap w) { wrap_ = w; }

    TextureId deviceTexture(RenderDevice& device, float pixelScale = 1.f) override;
    bool opaque() const override { return opaque_ && uploadId() != 0; }

    // Whether the picture has a device texture, the device frame it was last asked for in, and
    // giving the raster back (it is made again when next drawn).
    bool hasRaster() const { return uploadId() != 0; }
    std::uint64_t lastDrawnFrame() const { return drawnFrame_; }
    void releaseRaster() { releaseUpload(); }

private:
    FileTexture(std::filesystem::path path, int w, int h, bool vector);
    std::filesystem::path path_;
    bool vector_;
    float rasterScale_ = 1.f;                    // the raster's size over the picture's own
    TextureWrap sentWrap_ = TextureWrap::Clamp;  // what the device texture was told
    bool failed_ = false;                        // the device could not load it: do not retry every frame
    bool opaque_ = false;                        // the raster has no see-through pixel
    std::uint64_t drawnFrame_ = 0;
};

}  // namespace engine
