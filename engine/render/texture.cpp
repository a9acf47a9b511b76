#include "engine/render/texture.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/core/log.h"
#include "engine/render/image_size.h"

namespace engine {

namespace {
std::uint8_t toByte(float v) { return static_cast<std::uint8_t>(std::lround(math::clamp01(v) * 255.f)); }
}  // namespace

// ---- Texture ----

Texture::~Texture() { releaseUpload(); }

bool Texture::uploadedTo(const RenderDevice& device) const {
    return id_ != 0 && device_ == &device && !owner_.expired();
}

void Texture::setUpload(RenderDevice& device, TextureId id) {
    releaseUpload();
    owner_ = device.lifetimeToken();
    device_ = &device;
    id_ = id;
}

void Texture::releaseUpload() {
    if (id_ != 0 && device_ && !owner_.expired()) device_->destroyTexture(id_);
    owner_.reset();
    device_ = nullptr;
    id_ = 0;
}

// ---- Texture2D ----

Texture2D::Texture2D(int width, int height, TextureFilter filter, TextureWrap wrap)
    : Texture(std::max(1, width), std::max(1, height), filter, wrap) {
    if (width < 1 || height < 1) logWarning("Texture2D of size ", width, "x", height, " made 1x1 instead");
    pixels_.assign(static_cast<std::size_t>(width_) * height_ * 4, 0);
    applied_ = pixels_;
}

std::shared_ptr<Texture2D> Texture2D::create(int width, int height, TextureFilter filter, TextureWrap wrap) {
    return std::make_shared<Texture2D>(width, height, filter, wrap);
}

void Texture2D::setPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    std::uint8_t* p = &pixels_[(static_cast<std::size_t>(height_ - 1 - y) * width_ + x) * 4];
    p[0] = toByte(c.r);
    p[1] = toByte(c.g);
    p[2] = toByte(c.b);
    p[3] = toByte(c.a);
}

Color Texture2D::getPixel(int x, int y) const {
    x = math::clamp(x, 0, width_ - 1);
    y = math::clamp(y, 0, height_ - 1);
    const std::uint8_t* p = &pixels_[(static_cast<std::size_t>(height_ - 1 - y) * width_ + x) * 4];
    return Color::rgb8(p[0], p[1], p[2], p[3]);
}

void Texture2D::setPixels(const std::vector<Color>& pixels) {
    if (pixels.size() != static_cast<std::size_t>(width_) * height_) {
        logWarning("Texture2D::setPixels: ", pixels.size(), " colours for a ", width_, "x", height_,
                   " texture; ignored");
        return;
    }
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) setPixel(x, y, pixels[static_cast<std::size_t>(y) * width_ + x]);
}

void Texture2D::setPixels32(const std::uint8_t* rgba, std::size_t byteCount) {
    const std::size_t row = static_cast<std::size_t>(width_) * 4;
    if (!rgba || byteCount != row * height_) {
        logWarning("Texture2D::setPixels32: ", byteCount, " bytes for a ", width_, "x", height_, " texture; ignored");
        return;
    }
    for (int y = 0; y < height_; ++y)
        std::copy_n(rgba + y * row, row, pixels_.begin() + static_cast<long>((height_ - 1 - y) * row));
}

void Texture2D::apply() {
    applied_ = pixels_;
    dirty_ = true;
}

void Texture2D::setFilter(TextureFilter f) {
    if (f == filter_) return;
    filter_ = f;
    recreate_ = true;
}

void Texture2D::setWrap(TextureWrap w) {
    if (w == wrap_) return;
    wrap_ = w;
    recreate_ = true;
}

TextureId Texture2D::deviceTexture(RenderDevice& device, float) {
    if (uploadedTo(device) && !recreate_) {
        if (dirty_) device.updateTexture(uploadId(), applied_.data());
        dirty_ = false;
        return uploadId();
    }
    TextureId id = device.createTexture(width_, height_, applied_.data(), filter_, wrap_);
    setUpload(device, id);
    dirty_ = recreate_ = false;
    return id;
}

// ---- FileTexture ----

FileTexture::FileTexture(std::filesystem::path path, int w, int h, bool vector)
    : Texture(w, h, TextureFilter::Bilinear, TextureWrap::Clamp), path_(std::move(path)), vector_(vector) {}

std::shared_ptr<FileTexture> FileTexture::open(const std::filesystem::path& file) {
    int w = 0, h = 0;
    if (!readImageSize(file, w, h)) return nullptr;
    std::string ext = file.extension().string();
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return std::shared_ptr<FileTexture>(new FileTexture(file, w, h, ext == ".svg"));
}

TextureId FileTexture::deviceTexture(RenderDevice& device, float pixelScale) {
    if (failed_) return 0;
    drawnFrame_ = device.frame();
    // Vector art is rasterised at the size it is drawn at, its longer side rounded up to a
    // sixteenth of the picture or 16 pixels, whichever is finer: a full-screen layer in a
    // 1280x720 window is 1280x720, not a size with a quarter to spare. A raster is only redone
    // when the art is drawn more than a quarter larger than it was made for (then with that
    // quarter to spare, so a growing tween makes a few rasters, not one a frame), never for
    // art drawn smaller, and never beyond 4096 pixels a side; down to a quarter of its size.
    constexpr float kHeadroom = 1.25f;
    constexpr float kMaxSide = 4096.f;
    constexpr float kMinScale = 0.25f;
    const float side = static_cast<float>(std::max(width_, height_));
    const float maxScale = std::max(1.f, kMaxSide / side);
    const float step = std::min(16.f, side / 16.f);
    auto roundUp = [&](float scale) { return std::ceil(scale * side / step - 1e-3f) * step / side; };
    if (uploadedTo(device)) {
        if (!vector_ || pixelScale <= rasterScale_ * kHeadroom || rasterScale_ >= maxScale) {
            if (sentWrap_ != wrap_) {
                device.setTextureWrap(uploadId(), wrap_);
                sentWrap_ = wrap_;
            }
            return uploadId();
        }
        rasterScale_ = std::min(maxScale, roundUp(pixelScale * kHeadroom));
    } else {
        rasterScale_ = vector_ ? std::clamp(roundUp(pixelScale), kMinScale, maxScale) : 1.f;
    }
    // A hair under a whole pixel is that pixel: 1080 x (1280 / 1920) is 720, not 721.
    auto pixels = [&](int own) { return std::max(1, static_cast<int>(std::ceil(own * rasterScale_ - 1e-2f))); };
    TextureId id = vector_ ? device.loadTexture(path_.string(), pixels(width_), pixels(height_))
                           : device.loadTexture(path_.string());
    if (id == 0) {
        failed_ = true;
        releaseUpload();
        return 0;
    }
    setUpload(device, id);
    device.setTextureWrap(id, wrap_);
    sentWrap_ = wrap_;
    opaque_ = device.textureOpaque(id);
    return id;
}

}  // namespace engine
