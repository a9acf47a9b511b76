#pragma once
// Tests that draw for real: the World's App on the SDL backend with SDL's offscreen video driver
// (never a real display) and the dummy audio driver, and the pictures it writes read back.
//
// The fixture lives in a library of its own (engine_testing_picture), linked only by the test
// programs that draw; this header sees no SDL. A program that uses the fixture also runs its
// sanitizer build without leak detection: the graphics driver keeps a few kilobytes it never
// frees (a ten-line SDL program does the same). Address and undefined-behaviour checks stay on.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/testing/world.h"

namespace engine {
class SdlBackend;
}

namespace engine::testing {

// An RGBA8 picture, top row first, addressed from the bottom-left like the screen.
struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;

    // A point past an edge reads the edge; an empty picture reads transparent black.
    Color at(int x, int yUp) const;
    Color at(Vec2 p) const { return at(static_cast<int>(p.x), static_cast<int>(p.y)); }
};

// A PNG file as a picture; an empty one (and a failed expectation) when it cannot be read.
Picture loadPng(const std::filesystem::path& file);

// Red, green and blue each within `tolerance` (alpha is not compared).
bool nearColour(Color a, Color b, float tolerance);

class PictureTest : public ::testing::Test {
protected:
    PictureTest();
    ~PictureTest() override;  // the backend shuts down before the world goes

    // Opens a hidden window of that size on the world's App, without vsync.
    void open(int width, int height);
    SdlBackend& backend() const { return *backend_; }
    void render();
    // Draws the frame again and writes it as PNG.
    bool save(const std::filesystem::path& file);
    // save(), then the written file read back.
    Picture shotAt(const std::filesystem::path& file);
    // shotAt() in the world's data folder; with TF_SCREENSHOT_DIR set, a copy goes there too.
    Picture shot(const std::string& name);
    // What the window shows now.
    Picture readBack();

    World world;

private:
    std::unique_ptr<SdlBackend> backend_;
};

}  // namespace engine::testing
