// Full-screen art drawn for real (SDL's offscreen driver) in windows of every common shape: a
// covering image keeps its picture's proportions, so a round picture stays round.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/testing/picture.h"
#include "engine/ui/image.h"
#include "tests/engine/ui/ui_test_support.h"

using namespace engine;

namespace {

class CoverPicture : public engine::testing::PictureTest, public ::testing::WithParamInterface<std::pair<int, int>> {};

// A 1920x1080 picture: a black disc of radius 400 in the middle of white.
SpritePtr discPicture() {
    constexpr int w = 192, h = 108, r = 40;
    auto tex = Texture2D::create(w, h);
    std::vector<Color> px(w * h, Color::white());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if ((x - w / 2 + 0.5f) * (x - w / 2 + 0.5f) + (y - h / 2 + 0.5f) * (y - h / 2 + 0.5f) < r * r)
                px[y * w + x] = Color::black();
    tex->setPixels(px);
    tex->apply();
    return Sprite::create(tex, {0, 0, w, h}, {0.5f, 0.5f}, 10.f);
}

// How far the dark disc reaches from the screen's middle, along a row or a column.
int darkRun(const engine::testing::Picture& pic, bool across) {
    const int cx = pic.width / 2, cy = pic.height / 2;
    int n = 0;
    for (int i = 0; i < (across ? pic.width : pic.height); ++i) {
        const Color c = across ? pic.at(i, cy) : pic.at(cx, i);
        if (c.r < 0.5f) ++n;
    }
    return n;
}

TEST_P(CoverPicture, ARoundPictureStaysRoundAtEveryWindowShape) {
    const auto [width, height] = GetParam();
    open(width, height);
    Canvas& canvas = uitest::makeCanvas(world.app());
    auto& r = uitest::makeRect(world.app(), canvas.object(), "Backdrop", {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
    Image& img = r.object().addComponent<Image>();
    img.sprite = discPicture();
    img.cover = true;
    world.step();
    render();
    const engine::testing::Picture pic = readBack();
    ASSERT_EQ(pic.width, width);
    const int across = darkRun(pic, true), up = darkRun(pic, false);
    EXPECT_GT(up, height / 3) << "the disc is on screen";
    EXPECT_NEAR(across, up, 3) << width << "x" << height;
    // Covered: the picture's white reaches every edge of the screen.
    for (Vec2 p : {Vec2{1, 1}, Vec2{float(width - 2), float(height - 2)}}) EXPECT_GT(pic.at(p).r, 0.9f);
}

INSTANTIATE_TEST_SUITE_P(Shapes, CoverPicture,
                         ::testing::Values(std::pair{1024, 768}, std::pair{1280, 800}, std::pair{1920, 1080},
                                           std::pair{2560, 1080}),
                         [](const auto& info) {
                             return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

}  // namespace
