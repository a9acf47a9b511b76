#pragma once
// An App on the SDL backend with SDL's offscreen video driver: real drawing, no display.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/backend/sdl/sdl_backend.h"
#include "engine/testing/picture.h"

namespace test {

class SdlTest : public engine::testing::PictureTest {
protected:
    static constexpr int kWidth = 320, kHeight = 240;
    using Picture = engine::testing::Picture;

    void SetUp() override { open(kWidth, kHeight); }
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
