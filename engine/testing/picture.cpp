/*
 * Draws a test's App through the SDL backend and hands back what was drawn as Picture values whose
 * pixels can be probed. A test calls open() before it draws, steps its world, then takes pictures.
 * shot() and shotAt() go through a PNG file on disk, while readBack() asks the device for its
 * pixels. Trouble on the way shows as failed gtest expectations.
 */
#include "engine/testing/picture.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/backend/sdl/sdl_backend.h"

// Read by the sanitizer runtime at start-up, in every program that links this file: see picture.h.
// Without a sanitizer nothing calls it.
extern "C" const char* __asan_default_options();
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

namespace engine::testing {

// Rows are stored top first, so yUp is flipped: with height 100, yUp 0 reads row 99 and yUp 99
// reads row 0.
Color Picture::at(int x, int yUp) const {
    if (width <= 0 || height <= 0) return {0, 0, 0, 0};
    const int col = std::clamp(x, 0, width - 1);
    const int row = std::clamp(height - 1 - yUp, 0, height - 1);
    const std::uint8_t* p = &rgba[(static_cast<std::size_t>(row) * width + col) * 4];
    return Color::rgb8(p[0], p[1], p[2], p[3]);
}

Picture loadPng(const std::filesystem::path& file) {
    Picture pic;
    SDL_Surface* raw = IMG_Load(file.string().c_str());
    EXPECT_NE(raw, nullptr) << file << ": " << IMG_GetError();
    if (!raw) return pic;
    // RGBA32 means the bytes lie as R, G, B, A in memory on either endianness, which is the order
    // at() reads.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    EXPECT_NE(s, nullptr) << file << ": " << SDL_GetError();
    if (!s) return pic;
    pic.width = s->w;
    pic.height = s->h;
    pic.rgba.resize(static_cast<std::size_t>(s->w) * s->h * 4);
    // Copied row by row because a surface's pitch may be larger than w * 4.
    for (int y = 0; y < s->h; ++y)
        std::memcpy(&pic.rgba[static_cast<std::size_t>(y) * s->w * 4],
                    static_cast<std::uint8_t*>(s->pixels) + y * s->pitch, static_cast<std::size_t>(s->w) * 4);
    SDL_FreeSurface(s);
    return pic;
}

bool nearColour(Color a, Color b, float tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

PictureTest::PictureTest() : backend_(std::make_unique<SdlBackend>()) {
    // Never a real display, whatever the environment says.
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
}

PictureTest::~PictureTest() { backend_.reset(); }

void PictureTest::open(int width, int height) {
    BackendConfig cfg;
    cfg.width = width;
    cfg.height = height;
    cfg.hidden = true;
    cfg.vsync = false;
    cfg.restoreScreenMode = false;  // the size the test asks for, whatever the driver's desktop
    // A failed ASSERT returns from open() only, so the calling test still runs on.
    ASSERT_TRUE(backend_->init(world.app(), cfg)) << SDL_GetError();
}

void PictureTest::render() { backend_->render(world.app()); }

bool PictureTest::save(const std::filesystem::path& file) {
    return backend_->saveScreenshot(world.app(), file.string());
}

Picture PictureTest::shotAt(const std::filesystem::path& file) {
    EXPECT_TRUE(save(file)) << file;
    return loadPng(file);
}

Picture PictureTest::shot(const std::string& name) {
    const std::filesystem::path file = world.dataDir() / name;
    Picture pic = shotAt(file);
    // This form of copy_file() throws on failure, for example when the folder does not exist.
    if (const char* dir = std::getenv("TF_SCREENSHOT_DIR"))
        std::filesystem::copy_file(file, std::filesystem::path(dir) / name,
                                   std::filesystem::copy_options::overwrite_existing);
    return pic;
}

// Writes no file and renders nothing itself; the device fills in the pixels and the size.
Picture PictureTest::readBack() {
    Picture pic;
    EXPECT_TRUE(backend_->device()->readPixels(pic.rgba, pic.width, pic.height));
    return pic;
}

}  // namespace engine::testing
