/*
 * Follows pictures from pixels to the device: textures built in code, sprites cut from them, the
 * renderer's bounds and vertices, and picture files loaded through the cache. Textures reach a
 * device lazily: deviceTexture() creates or refreshes the device's copy when asked, so the tests
 * change something, call it, and compare the id, the bytes or the device's counters. Rows run
 * bottom to top in textures and sprites but top to bottom on the device and in texture
 * coordinates, which is why many expected values look flipped. Vector pictures add a scale to that
 * call, which decides the size of the raster.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "engine/render/camera.h"
#include "engine/render/render_service.h"
#include "engine/render/sprite_cache.h"
#include "engine/render/sprite_renderer.h"
#include "engine/testing/world.h"
#include "recording_device.h"

namespace {

using namespace engine;

// Uploads the device saw, per texture.
class UploadDevice : public NullRenderDevice {
public:
    TextureId createTexture(int w, int h, const std::uint8_t* rgba, TextureFilter f, TextureWrap wr) override {
        TextureId id = NullRenderDevice::createTexture(w, h, rgba, f, wr);
        // The bytes are copied, so the tests can look at them after the caller's buffer has
        // changed or gone. Widening w first keeps the product out of int arithmetic.
        pixels[id].assign(rgba, rgba + static_cast<std::size_t>(w) * h * 4);
        filters[id] = f;
        return id;
    }
    void updateTexture(TextureId id, const std::uint8_t* rgba) override {
        NullRenderDevice::updateTexture(id, rgba);
        int w = 0, h = 0;
        // An update carries no size, so the device is asked how many bytes rgba holds.
        textureSize(id, w, h);
        pixels[id].assign(rgba, rgba + static_cast<std::size_t>(w) * h * 4);
    }
    std::map<TextureId, std::vector<std::uint8_t>> pixels;
    std::map<TextureId, TextureFilter> filters;
};

TEST(Texture2D, PixelZeroIsBottomLeftAndChangesShowAfterApply) {
    UploadDevice dev;
    Texture2D tex(3, 2, TextureFilter::Point);
    tex.setPixel(0, 0, Color::red());    // bottom-left
    tex.setPixel(2, 1, Color::green());  // top-right
    EXPECT_EQ(tex.getPixel(0, 0), Color::red());
    EXPECT_EQ(tex.getPixel(2, 1), Color::green());

    // The first request creates the device texture. setPixel() alone does not reach it: the 24
    // bytes compared below (3 x 2 pixels of 4 bytes) are still zero.
    TextureId id = tex.deviceTexture(dev);
    ASSERT_NE(id, 0u);
    EXPECT_EQ(dev.filters[id], TextureFilter::Point);
    // Nothing applied yet: the device got the blank texture.
    EXPECT_EQ(dev.pixels[id], std::vector<std::uint8_t>(24, 0));

    // The upload itself happens at the next deviceTexture(), into the same texture, so the id
    // stays valid.
    tex.apply();
    EXPECT_EQ(tex.deviceTexture(dev), id);
    // A pixel starts at byte (row * 3 + column) * 4: the top-right one at (0 * 3 + 2) * 4 = 8, the
    // bottom-left one at (1 * 3 + 0) * 4 = 12.
    const auto& px = dev.pixels[id];
    // Device rows run from the top: the top-right pixel is the third of row 0, the bottom-left
    // one starts row 1.
    EXPECT_EQ(std::vector<std::uint8_t>(px.begin() + 8, px.begin() + 12), (std::vector<std::uint8_t>{0, 255, 0, 255}));
    EXPECT_EQ(std::vector<std::uint8_t>(px.begin() + 12, px.begin() + 16), (std::vector<std::uint8_t>{255, 0, 0, 255}));
    EXPECT_EQ(dev.counts().textureUpdates, 1);
    tex.deviceTexture(dev);
    EXPECT_EQ(dev.counts().textureUpdates, 1);  // no re-upload without a new apply()

    // Unlike new pixels, a new filter needs a new device texture. The old one is released, so one
    // stays live and the earlier id must not be used again.
    tex.setFilter(TextureFilter::Bilinear);
    TextureId again = tex.deviceTexture(dev);
    EXPECT_NE(again, id);
    EXPECT_EQ(dev.filters[again], TextureFilter::Bilinear);
    EXPECT_EQ(dev.liveTextures(), 1);
}

TEST(Texture2D, BulkSettersCheckTheirCount) {
    engine::testing::World world;
    Texture2D tex(2, 2);
    std::vector<Color> colours = {Color::red(), Color::green(), Color::black(), Color::white()};
    // Colours are listed from the bottom row up, at index y * 2 + x: green, index 1, lands on (1,
    // 0) and black, index 2, on (0, 1).
    tex.setPixels(colours);
    EXPECT_EQ(tex.getPixel(1, 0), Color::green());
    EXPECT_EQ(tex.getPixel(0, 1), Color::black());
    std::vector<std::uint8_t> bytes(16, 0);
    bytes[12] = 7;  // row 1 (the top), column 1, red
    tex.setPixels32(bytes.data(), bytes.size());
    EXPECT_EQ(tex.getPixel(1, 1), Color::rgb8(7, 0, 0, 0));
    // One colour for four pixels, then 3 bytes for 16: each call is refused whole with a warning,
    // and the pixels stay as they were.
    tex.setPixels({Color::red()});
    tex.setPixels32(bytes.data(), 3);
    EXPECT_EQ(world.log().count(LogLevel::Warning), 2);
    EXPECT_EQ(tex.getPixel(1, 1), Color::rgb8(7, 0, 0, 0));
}

TEST(Texture2D, OutlivesItsDeviceAndMovesToANewOne) {
    auto tex = Texture2D::create(2, 2);
    auto first = std::make_unique<NullRenderDevice>();
    ASSERT_NE(tex->deviceTexture(*first), 0u);
    // The device goes first, while the texture still holds an id from it. The texture must notice
    // and upload afresh to the second device instead of reusing that id.
    first.reset();
    NullRenderDevice second;
    EXPECT_NE(tex->deviceTexture(second), 0u);
    EXPECT_EQ(second.counts().texturesCreated, 1);
    // The texture frees its copy on the device it is on now.
    tex.reset();
    EXPECT_EQ(second.liveTextures(), 0);
}

TEST(Sprite, RectPivotAndTextureCoordinates) {
    engine::testing::World world;
    auto tex = Texture2D::create(200, 100);
    // At 50 pixels a unit, 100 x 60 pixels make 2 x 1.2 units; a pivot a quarter of the way along
    // puts the left edge at -0.25 * 2 = -0.5.
    SpritePtr s = Sprite::create(tex, {50, 20, 100, 60}, {0.25f, 0}, 50.f);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->size(), Vec2(2.f, 1.2f));
    EXPECT_EQ(s->localBounds(), Rect(-0.5f, 0.f, 2.f, 1.2f));
    // Bottom-left of the rectangle: u 50/200, and 20 px above the bottom is v 1 - 20/100 from the top.
    EXPECT_FLOAT_EQ(s->uvAt({0, 0}).x, 0.25f);
    EXPECT_FLOAT_EQ(s->uvAt({0, 0}).y, 0.8f);
    EXPECT_FLOAT_EQ(s->uvAt({1, 1}).x, 0.75f);
    EXPECT_FLOAT_EQ(s->uvAt({1, 1}).y, 0.2f);

    // Two faults, two warnings: the rectangle runs to 250 x 150 on a 200 x 100 texture and is cut
    // to 50 x 50, and the negative scale becomes the default 100.
    SpritePtr clamped = Sprite::create(tex, {150, 50, 100, 100}, {0.5f, 0.5f}, -1.f);
    ASSERT_TRUE(clamped);
    EXPECT_EQ(clamped->rect(), Rect(150, 50, 50, 50));
    EXPECT_FLOAT_EQ(clamped->pixelsPerUnit(), 100.f);
    EXPECT_EQ(world.log().count(LogLevel::Warning), 2);
    EXPECT_FALSE(Sprite::create(nullptr, {0, 0, 1, 1}));
}

TEST(SpriteRenderer, BoundsFollowTransformPivotAndFlips) {
    engine::testing::World world;
    Object& o = world.app().createObject("S");
    o.transform().setPosition({1, 2, 0});
    o.transform().setLocalScale({2, 3, 1});
    auto& sr = o.addComponent<SpriteRenderer>();
    // One unit square with its pivot at the bottom-left corner. Scaled by 2 and 3 and placed at
    // (1, 2) it spans x 1..3 and y 2..5; a flip swings it about the pivot, to x -1..1 and then y
    // -1..2.
    sr.sprite = Sprite::create(Texture2D::create(100, 100), {0, 0, 100, 100}, {0, 0});
    EXPECT_EQ(sr.bounds(), Rect(1, 2, 2, 3));
    sr.flipX = true;  // mirrored about the pivot: now to its left
    EXPECT_EQ(sr.bounds(), Rect(-1, 2, 2, 3));
    sr.flipY = true;
    EXPECT_EQ(sr.bounds(), Rect(-1, -1, 2, 3));
}

TEST(SpriteRenderer, FlipSwapsTheTextureCoordinatesOnScreen) {
    engine::testing::World world;
    auto dev = std::make_shared<test::RecordingDevice>(200, 200);
    world.app().service<RenderService>().setDevice(dev);
    world.app().screen() = {200, 200};
    world.app().createObject("Camera").addComponent<Camera>().orthographicSize = 1.f;
    auto& sr = world.app().createObject("S").addComponent<SpriteRenderer>();
    sr.sprite = Sprite::create(Texture2D::create(100, 100), {0, 0, 100, 100});
    sr.flipX = true;
    world.app().service<RenderService>().render(world.app());
    // Stops the test here if nothing was drawn, since calls[0] is read next.
    ASSERT_EQ(dev->calls.size(), 1u);
    // One unit is 100 px: the sprite covers the middle of the screen, the picture's left edge
    // (u = 0) now on the right.
    for (const Vertex& v : dev->calls[0].vertices) {
        EXPECT_TRUE(v.position.x == 50.f || v.position.x == 150.f);
        EXPECT_EQ(v.uv.x, v.position.x == 150.f ? 0.f : 1.f);
        EXPECT_EQ(v.uv.y, v.position.y == 150.f ? 0.f : 1.f);  // the top row is v = 0
    }
}

class SpriteCacheTest : public ::testing::Test {
protected:
    SpriteCacheTest() {
        dir = world.dataDir() / "sprites";
        std::filesystem::create_directories(dir);
        std::ofstream(dir / "leaf.svg") << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"80\">"
                                           "<rect width=\"40\" height=\"80\" fill=\"#0a0\"/></svg>";
        // The tests rely on this picture failing to load although the file is there.
        std::ofstream(dir / "broken.svg") << "<svg><rect/></svg>";
        cache().setFolder(dir);
    }
    SpriteCache& cache() { return world.app().service<SpriteCache>(); }
    engine::testing::World world;
    std::filesystem::path dir;
};

TEST_F(SpriteCacheTest, SpritesHaveTheirSizeWithoutARenderer) {
    SpritePtr leaf = cache().get("leaf");
    ASSERT_TRUE(leaf);
    EXPECT_EQ(leaf->name(), "leaf");
    EXPECT_EQ(leaf->rect(), Rect(0, 0, 40, 80));
    EXPECT_EQ(leaf->size(), Vec2(0.4f, 0.8f));
    // The same name, pivot and scale give back the same sprite; other values, as below, make a new
    // sprite on the shared texture.
    EXPECT_EQ(cache().get("leaf"), leaf);
    EXPECT_EQ(cache().get("leaf.svg")->texture()->width(), 40);
    SpritePtr low = cache().get("leaf", {0.5f, 0.f}, 40.f);
    ASSERT_TRUE(low);
    EXPECT_NE(low, leaf);
    EXPECT_EQ(low->texture(), leaf->texture());  // one texture per picture file
    EXPECT_EQ(low->size(), Vec2(1.f, 2.f));
}

TEST_F(SpriteCacheTest, MissingAndBrokenPicturesAreReportedOnce) {
    EXPECT_FALSE(cache().get("nothing"));
    EXPECT_FALSE(cache().get("nothing"));
    EXPECT_FALSE(cache().get("broken"));
    // Another pivot is another sprite but the same file, so the failure is not reported again.
    EXPECT_FALSE(cache().get("broken", {0, 0}));
    EXPECT_EQ(world.log().count(LogLevel::Warning), 2);
    EXPECT_TRUE(world.log().contains(LogLevel::Warning, "'nothing' not found"));
    EXPECT_TRUE(world.log().contains(LogLevel::Warning, "broken.svg"));
}

TEST_F(SpriteCacheTest, VectorArtIsRasterisedForTheSizeItIsDrawnAt) {
    NullRenderDevice dev;
    auto tex = cache().texture("leaf");
    ASSERT_TRUE(tex);
    auto rasterHeight = [&](TextureId id) {
        int w = 0, h = 0;
        EXPECT_TRUE(dev.textureSize(id, w, h));
        return h;
    };
    // At its first upload a picture gets the size asked for, with nothing to spare. Scale 1.2
    // would want 96 pixels and still makes do with the 80.
    TextureId id = tex->deviceTexture(dev, 1.f);
    EXPECT_EQ(rasterHeight(id), 80);
    EXPECT_EQ(tex->deviceTexture(dev, 1.2f), id);  // a little larger reuses the raster
    TextureId big = tex->deviceTexture(dev, 2.f);
    EXPECT_EQ(rasterHeight(big), 200);              // 2 x 80 with a quarter to spare
    EXPECT_EQ(tex->deviceTexture(dev, 0.5f), big);  // smaller never re-rasterises
    // 2.4 x 80 is 192 pixels, which the 200 already there cover.
    EXPECT_EQ(tex->deviceTexture(dev, 2.4f), big);
    EXPECT_EQ(dev.counts().texturesLoaded, 2);
    EXPECT_EQ(dev.liveTextures(), 1);
    EXPECT_EQ(rasterHeight(tex->deviceTexture(dev, 1000.f)), 4096);  // capped
}

TEST_F(SpriteCacheTest, VectorArtDrawnSmallerIsRasterisedSmaller) {
    auto tex = cache().texture("leaf");
    ASSERT_TRUE(tex);
    struct Case {
        // Steps are 80 / 16 = 5 pixels: 0.6 asks for 48 and gets 50, 0.667 asks for 53.4 and gets
        // 55, while 0.1 asks for 8 and is held at 20.
        float pixelScale;
        int height;
    };
    // The longer side (80) rounded up to a sixteenth of it, never below a quarter; each device
    // sees the picture for the first time.
    for (const Case& c : {Case{0.6f, 50}, Case{0.667f, 55}, Case{0.5f, 40}, Case{0.1f, 20}, Case{1.f, 80}}) {
        // A fresh device for each case, because one that already held a larger raster would keep
        // it.
        NullRenderDevice dev;
        int w = 0, h = 0;
        ASSERT_TRUE(dev.textureSize(tex->deviceTexture(dev, c.pixelScale), w, h));
        EXPECT_EQ(h, c.height) << "drawn at " << c.pixelScale;
    }
    // Drawn larger later, it is made again at the larger size.
    NullRenderDevice dev;
    TextureId small = tex->deviceTexture(dev, 0.5f);
    // The spare quarter comes with growth: scale 1 gives 80 on a new device, but 100 here, where a
    // raster of 40 is replaced.
    TextureId full = tex->deviceTexture(dev, 1.f);
    EXPECT_NE(full, small);
    int w = 0, h = 0;
    ASSERT_TRUE(dev.textureSize(full, w, h));
    EXPECT_EQ(h, 100);  // 1 x 80 with a quarter to spare
    EXPECT_EQ(dev.liveTextures(), 1);
}

}  // namespace

namespace {

// A picture file is clamped until it is set to repeat; the device hears of the setting at the
// upload and of any later change at the next draw.
TEST(FileTexture, WrapSettingReachesTheDevice) {
    const auto dir = std::filesystem::temp_directory_path() / "tf_wrap_test";
    std::filesystem::create_directories(dir);
    const auto file = dir / "tile.svg";
    std::ofstream(file)
        << "<svg xmlns='http://www.w3.org/2000/svg' width='16' height='8'><rect width='16' height='8'/></svg>";
    // Declared outside the loop, so it outlives the textures that are opened and dropped in each
    // round.
    NullRenderDevice device;
    struct Case {
        engine::TextureWrap before, after;
    };
    for (const Case k :
         {Case{TextureWrap::Clamp, TextureWrap::Repeat}, Case{TextureWrap::Repeat, TextureWrap::Clamp}}) {
        // Opened anew for each case, so the second starts from Clamp again and not from what the
        // first left behind.
        auto tex = FileTexture::open(file);
        ASSERT_TRUE(tex);
        EXPECT_EQ(tex->wrap(), TextureWrap::Clamp);
        tex->setWrap(k.before);
        const TextureId id = tex->deviceTexture(device);
        ASSERT_NE(id, 0u);
        EXPECT_EQ(device.textureWrap(id), k.before);
        tex->setWrap(k.after);
        EXPECT_EQ(tex->deviceTexture(device), id) << "no new upload for a wrap change";
        EXPECT_EQ(device.textureWrap(id), k.after);
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
