#pragma once
// An App on the SDL backend with SDL's offscreen video driver: real drawing, no display.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/backend/sdl/sdl_backend.h"
#include "engine/testing/world.h"

namespace test {

class SdlTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 320, kHeight = 240;

    SdlTest() {
        // Never a real display, whatever the environment says.
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    void SetUp() override {
        engine::BackendConfig cfg;
        cfg.width = kWidth;
        cfg.height = kHeight;
        cfg.hidden = true;
        cfg.vsync = false;
        ASSERT_TRUE(backend.init(world.app(), cfg)) << SDL_GetError();
    }

    // A pixel of an RGBA8 picture (top row first), addressed from the bottom-left like the screen.
    struct Picture {
        int width = 0, height = 0;
        std::vector<std::uint8_t> rgba;
        engine::Color at(int x, int yUp) const {
            const std::uint8_t* p = &rgba[(static_cast<std::size_t>(height - 1 - yUp) * width + x) * 4];
            return engine::Color::rgb8(p[0], p[1], p[2], p[3]);
        }
    };
    Picture readBack() {
        Picture pic;
        EXPECT_TRUE(backend.device()->readPixels(pic.rgba, pic.width, pic.height));
        return pic;
    }
    static Picture loadPng(const std::string& path) {
        Picture pic;
        SDL_Surface* raw = IMG_Load(path.c_str());
        EXPECT_NE(raw, nullptr) << IMG_GetError();
        if (!raw) return pic;
        SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(raw);
        pic.width = s->w;
        pic.height = s->h;
        pic.rgba.resize(static_cast<std::size_t>(s->w) * s->h * 4);
        for (int y = 0; y < s->h; ++y)
            std::memcpy(&pic.rgba[static_cast<std::size_t>(y) * s->w * 4],
                        static_cast<std::uint8_t*>(s->pixels) + y * s->pitch, static_cast<std::size_t>(s->w) * 4);
        SDL_FreeSurface(s);
        return pic;
    }

    engine::testing::World world;  // outlives the backend, which shuts down first
    engine::SdlBackend backend;
};

// Colours match to within one step of 8-bit rounding.
inline ::testing::AssertionResult sameColour(engine::Color got, engine::Color want) {
    auto close = [](float a, float b) { return std::abs(a - b) <= 1.5f / 255.f; };
    if (close(got.r, want.r) && close(got.g, want.g) && close(got.b, want.b) && close(got.a, want.a))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << got.r * 255 << ", " << got.g * 255 << ", " << got.b * 255 << ", "
                                         << got.a * 255 << "), want (" << want.r * 255 << ", " << want.g * 255 << ", "
                                         << want.b * 255 << ", " << want.a * 255 << ")";
}

}  // namespace test
