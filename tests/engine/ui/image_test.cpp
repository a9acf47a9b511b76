// Image geometry: filled images cover their fill amount of the rectangle, sliced ones keep
// their corners, preserveAspect keeps the sprite's shape; raw images scroll their texture.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "engine/testing/world.h"
#include "engine/ui/ui_service.h"
#include "tests/engine/ui/ui_test_support.h"

using namespace engine;
using uitest::makeCanvas;
using uitest::makeImage;

namespace {
struct ImageFixture : ::testing::Test {
    engine::testing::World w;
    Canvas& canvas = makeCanvas(w.app());
    uitest::RecordingDevice device;
    SpritePtr sprite = Sprite::create(Texture2D::create(64, 32), {0, 0, 64, 32}, {0.5f, 0.5f}, 100.f, {8, 4, 8, 4});
    void draw() {
        device.triangles.clear();
        w.step();
        w.app().service<UiService>().drawInterface(device);
    }
};
}  // namespace

TEST_F(ImageFixture, FilledImagesCoverTheirFillAmount) {
    Image& img = makeImage(w.app(), canvas.object(), "Fill", {0, 0}, {300, 200});
    img.sprite = sprite;
    img.type = Image::Type::Filled;
    struct Case {
        Image::FillMethod method;
        int origin;
        bool clockwise;
    } cases[] = {{Image::FillMethod::Horizontal, Image::Left, true},
                 {Image::FillMethod::Horizontal, Image::Right, true},
                 {Image::FillMethod::Vertical, Image::Bottom, true},
                 {Image::FillMethod::Radial360, Image::Origin360Top, true},
                 {Image::FillMethod::Radial360, Image::Origin360Bottom, false},
                 {Image::FillMethod::Radial360, Image::Origin360Left, true}};
    for (const auto& c : cases)
        for (float amount : {0.f, 0.125f, 0.3f, 0.5f, 0.9f, 1.f}) {
            img.fillMethod = c.method;
            img.fillOrigin = c.origin;
            img.fillClockwise = c.clockwise;
            img.fillAmount = amount;
            draw();
            // A radial fill sweeps an angle of the square; its area is in proportion to the
            // angle at multiples of an eighth of a turn, so those are the ones checked.
            bool radial = c.method == Image::FillMethod::Radial360;
            bool exact = !radial || amount == 0.f || amount == 0.125f || amount == 0.5f || amount == 1.f;
            if (exact) {
                EXPECT_NEAR(device.area(), amount * 300 * 200, 1.0) << int(c.method) << " " << amount;
            }
        }
    // Horizontal from the right: the covered part touches the right edge.
    img.fillMethod = Image::FillMethod::Horizontal;
    img.fillOrigin = Image::Right;
    img.fillAmount = 0.25f;
    draw();
    float minX = 1e9f;
    for (const auto& t : device.triangles)
        for (const auto& v : t.v) minX = std::min(minX, v.position.x);
    EXPECT_NEAR(minX, 960 + 150 - 75, 1e-2f);
}

TEST_F(ImageFixture, RadialFillGrowsInItsDirection) {
    Image& img = makeImage(w.app(), canvas.object(), "Clock", {0, 0}, {200, 200});
    img.type = Image::Type::Filled;
    img.fillMethod = Image::FillMethod::Radial360;
    img.fillOrigin = Image::Origin360Top;
    img.fillAmount = 0.25f;
    for (bool clockwise : {true, false}) {
        img.fillClockwise = clockwise;
        draw();
        double sumX = 0;
        int n = 0;
        for (const auto& t : device.triangles)
            for (const auto& v : t.v) sumX += v.position.x, ++n;
        // A quarter from the top clockwise is the top-right quarter.
        EXPECT_EQ(sumX / n > 960, clockwise);
    }
}

TEST_F(ImageFixture, SlicedImagesKeepTheirCorners) {
    Image& img = makeImage(w.app(), canvas.object(), "Panel", {0, 0}, {400, 100});
    img.sprite = sprite;
    img.type = Image::Type::Sliced;
    draw();
    ASSERT_EQ(device.triangles.size(), 18u) << "nine pieces";
    EXPECT_NEAR(device.area(), 400 * 100, 0.5);
    // The bottom-left piece is the border size, and shows the sprite's corner only.
    const auto& corner = device.triangles[0];
    float w0 = 0, h0 = 0;
    for (const auto& v : corner.v) {
        w0 = std::max(w0, v.position.x - (960 - 200));
        h0 = std::max(h0, v.position.y - (540 - 50));
    }
    EXPECT_NEAR(w0, 8, 1e-3f);
    EXPECT_NEAR(h0, 4, 1e-3f);
    Vec2 cornerUv = sprite->uvAt({8.f / 64, 4.f / 32});
    bool found = false;
    for (const auto& v : corner.v)
        found |= std::abs(v.uv.x - cornerUv.x) < 1e-5f && std::abs(v.uv.y - cornerUv.y) < 1e-5f;
    EXPECT_TRUE(found);
    img.fillCenter = false;
    draw();
    EXPECT_EQ(device.triangles.size(), 16u);
}

TEST_F(ImageFixture, PreserveAspectFitsTheSpriteInside) {
    Image& img = makeImage(w.app(), canvas.object(), "Icon", {0, 0}, {300, 300});
    img.sprite = sprite;  // 2:1
    img.preserveAspect = true;
    draw();
    EXPECT_NEAR(device.area(), 300 * 150, 0.5);
}

TEST_F(ImageFixture, RawImageScrollsItsTextureRectangle) {
    RectTransform& r = uitest::makeRect(w.app(), canvas.object(), "Pattern", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f},
                                        {0, 0}, {100, 100});
    RawImage& raw = r.object().addComponent<RawImage>();
    raw.texture = Texture2D::create(16, 16, TextureFilter::Bilinear, TextureWrap::Repeat);
    raw.uvRect = {0.25f, 0.f, 2.f, 1.f};
    draw();
    ASSERT_EQ(device.triangles.size(), 2u);
    float minU = 1e9f, maxU = -1e9f;
    for (const auto& t : device.triangles)
        for (const auto& v : t.v) minU = std::min(minU, v.uv.x), maxU = std::max(maxU, v.uv.x);
    EXPECT_FLOAT_EQ(minU, 0.25f);
    EXPECT_FLOAT_EQ(maxU, 2.25f);
    EXPECT_NE(device.triangles[0].texture, 0u);
}

// A sliced vector picture is rasterised for its corners and for its less stretched side: a box
// many times its picture's width does not get a raster that wide.
TEST_F(ImageFixture, SlicedVectorArtIsRasterisedForItsCornersNotItsStretch) {
    const auto file = w.dataDir() / "box.svg";
    std::ofstream(file) << "<svg xmlns='http://www.w3.org/2000/svg' width='400' height='240'>"
                           "<rect width='400' height='240' rx='40' fill='#a60'/></svg>";
    auto texture = FileTexture::open(file);
    ASSERT_TRUE(texture);
    Image& img = makeImage(w.app(), canvas.object(), "Box", {0, 0}, {400, 240});
    img.sprite = Sprite::create(texture, {0, 0, 400, 240}, {0.5f, 0.5f}, 100.f, {48, 48, 48, 48});
    struct Case {
        Vec2 size;
        Image::Type type;
        int rasterHeight;
    };
    // The longer side is rounded up to 16 pixels.
    for (const Case& c : {Case{{1692, 324}, Image::Type::Sliced, 327},      // 1.35 across: 544 x 326.4
                          Case{{400, 960}, Image::Type::Sliced, 240},       // 1 across
                          Case{{200, 120}, Image::Type::Sliced, 240},       // smaller: the corners' own scale
                          Case{{1692, 324}, Image::Type::Simple, 1018}}) {  // a plain picture is drawn that wide
        img.rectTransform().setSizeDelta(c.size);
        img.type = c.type;
        uitest::RecordingDevice dev;  // a device of its own sees the picture for the first time
        w.step();
        w.app().service<UiService>().drawInterface(dev);
        ASSERT_FALSE(dev.triangles.empty());
        int rw = 0, rh = 0;
        ASSERT_TRUE(dev.textureSize(dev.triangles[0].texture, rw, rh));
        EXPECT_EQ(rh, c.rasterHeight) << c.size.x << "x" << c.size.y;
        EXPECT_NEAR(rw * 240, rh * 400, 400) << "the picture's proportions, to the pixel";
    }
}
