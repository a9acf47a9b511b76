/*
 * Draws through the real SDL device and compares pixels read back with worked-out colours. The
 * first test goes the whole way from scene objects through the render service to a saved picture,
 * the second from a vector file through the cache, and the third hands vertices straight to the
 * device. Positions are pixels from the bottom-left of a 320 x 240 target. The camera shows 100
 * pixels to a world unit, so a point (x, y) in the world lands on (160 + 100x, 120 + 100y).
 * Samples are taken well inside areas of one colour, where edges and filtering cannot reach.
 */
#include <fstream>

#include "engine/render/camera.h"
#include "engine/render/render_service.h"
#include "engine/render/sprite_cache.h"
#include "engine/render/sprite_renderer.h"
#include "sdl_fixture.h"

namespace {

using namespace engine;
using test::sameColour;

class SdlDrawing : public test::SdlTest {
protected:
    SpriteRenderer& square(Color fill, Vec3 pos, const std::string& layer, int order, Color tint = Color::white()) {
        auto tex = Texture2D::create(4, 4);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) tex->setPixel(x, y, fill);
        // Without apply() the device would get the blank texture and not the fill.
        tex->apply();
        Object& o = world.app().createObject("Square");
        o.transform().setPosition(pos);
        auto& sr = o.addComponent<SpriteRenderer>();
        sr.sprite = Sprite::create(tex, {0, 0, 4, 4}, {0.5f, 0.5f}, 4.f);  // one world unit
        sr.sortingLayerName = layer;
        sr.sortingOrder = order;
        sr.color = tint;
        return sr;
    }
    void camera(Color background) {
        Object& o = world.app().createObject("Main Camera");
        o.setTag("MainCamera");
        // Set back along z, so that the squares at z 0 lie in front of the camera.
        o.transform().setPosition({0, 0, -10});
        auto& cam = o.addComponent<Camera>();
        cam.orthographicSize = 1.2f;  // 240 px high: 100 px per unit
        cam.backgroundColor = background;
    }
};

TEST_F(SdlDrawing, ScreenshotShowsTheSceneInLayerAndOrder) {
    const Color sky = Color::rgb8(51, 102, 153);
    camera(sky);
    // The list runs from back to front, so "UI" covers "Default" whatever the orders within them.
    world.app().service<RenderService>().setSortingLayers({"Default", "UI"});
    // On screen (pixels from the bottom-left), with the view's centre at (160, 120):
    square(Color::red(), {-0.5f, 0, 0}, "Default", 0);                                   // x 60..160, y 70..170
    square(Color::green(), {0, 0.3f, 0}, "Default", 5);                                  // x 110..210, y 100..200
    // The order of -10 is below green's 5 on purpose: if layers were ignored, green would win
    // where the two overlap.
    square(Color::rgb8(0, 0, 255), {0.5f, 0.6f, 0}, "UI", -10);                          // x 160..260, y 130..230
    // White times the tint gives the tint itself. The square's centre is at y 120 - 75 = 45, so
    // its lowest 5 pixels fall off the screen.
    square(Color::white(), {-1.1f, -0.75f, 0}, "Default", 9, Color::rgb8(255, 255, 0));  // tinted, x 0..100, y 0..95
    world.step();

    auto path = (world.dataDir() / "shot.png").string();
    ASSERT_TRUE(save(path));
    Picture pic = engine::testing::loadPng(path);
    ASSERT_EQ(pic.width, kWidth);
    ASSERT_EQ(pic.height, kHeight);
    EXPECT_TRUE(sameColour(pic.at(300, 10), sky));
    EXPECT_TRUE(sameColour(pic.at(300, 230), sky));
    EXPECT_TRUE(sameColour(pic.at(80, 150), Color::red()));
    EXPECT_TRUE(sameColour(pic.at(130, 120), Color::green()));          // higher order over red
    EXPECT_TRUE(sameColour(pic.at(180, 150), Color::rgb8(0, 0, 255)));  // "UI" over "Default" whatever the order
    EXPECT_TRUE(sameColour(pic.at(240, 220), Color::rgb8(0, 0, 255)));  // high on screen is high in the picture
    EXPECT_TRUE(sameColour(pic.at(190, 110), Color::green()));
    EXPECT_TRUE(sameColour(pic.at(40, 40), Color::rgb8(255, 255, 0)));
    EXPECT_TRUE(sameColour(pic.at(150, 60), sky));  // below the red square
}

TEST_F(SdlDrawing, VectorPicturesAreRasterisedAtTheSizeAsked) {
    auto dir = world.dataDir() / "sprites";
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "half.svg")
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"20\" viewBox=\"0 0 40 20\">"
           "<rect x=\"0\" y=\"0\" width=\"20\" height=\"20\" fill=\"#ff0000\"/>"
           "<rect x=\"20\" y=\"0\" width=\"20\" height=\"20\" fill=\"#0000ff\"/></svg>";
    SpriteCache& cache = world.app().service<SpriteCache>();
    cache.setFolder(dir);
    auto tex = cache.texture("half");
    ASSERT_TRUE(tex);
    // Scale 3 turns the 40 x 20 picture into 120 x 60.
    TextureId id = tex->deviceTexture(*backend().device(), 3.f);
    int w = 0, h = 0;
    ASSERT_TRUE(backend().device()->textureSize(id, w, h));
    EXPECT_EQ(w, 120);
    EXPECT_EQ(h, 60);

    // Drawn across the whole target: red on the left half, blue on the right.
    camera(Color::black());
    auto& sr = world.app().createObject("Half").addComponent<SpriteRenderer>();
    // 40 / 3.2 is 12.5 pixels a unit, so the picture measures 3.2 x 1.6 units, or 320 x 160
    // pixels. It fills y 40..200, which leaves the background at y 10.
    sr.sprite = cache.get("half", {0.5f, 0.5f}, 40.f / 3.2f);  // 3.2 units wide: the full width
    world.step();
    world.app().service<RenderService>().render(world.app());
    Picture pic = readBack();
    EXPECT_TRUE(sameColour(pic.at(40, 120), Color::red()));
    EXPECT_TRUE(sameColour(pic.at(280, 120), Color::rgb8(0, 0, 255)));
    EXPECT_TRUE(sameColour(pic.at(160, 10), Color::black()));  // the picture is 1.6 units high
}

TEST_F(SdlDrawing, RepeatWrapTilesAndClipsAreInScreenPixelsFromTheBottom) {
    SdlRenderDevice& dev = *backend().device();
    // Left half red, right half green.
    auto tex = Texture2D::create(8, 8, TextureFilter::Point, TextureWrap::Repeat);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) tex->setPixel(x, y, x < 4 ? Color::red() : Color::green());
    tex->apply();
    TextureId id = tex->deviceTexture(dev);
    dev.clear(Color::black());
    // u from 0 to 4 over the width: eight 40-pixel stripes, red first.
    const Color white = Color::white();
    // The corners run counter-clockwise from the bottom-left. v is 1 at the bottom, as texture
    // rows start at the top.
    const Vertex quad[4] = {
        {{0, 0}, white, {0, 1}}, {{320, 0}, white, {4, 1}}, {{320, 240}, white, {4, 0}}, {{0, 240}, white, {0, 0}}};
    Rect clip{0, 0, 320, 120};  // the lower half only
    dev.setClip(&clip);
    dev.drawQuad(id, quad);
    // The clip holds for later draws until it is lifted.
    dev.setClip(nullptr);
    Picture pic = readBack();
    for (int stripe = 0; stripe < 8; ++stripe) {
        int x = stripe * 40 + 20;
        // Clamped, everything past u = 1 (x 80) would repeat the last green column; red at x 100,
        // stripe 2, shows the wrap at work.
        EXPECT_TRUE(sameColour(pic.at(x, 60), stripe % 2 ? Color::green() : Color::red())) << "stripe " << stripe;
        // The upper half was never drawn. A clip measured from the top would have swapped the two
        // halves.
        EXPECT_TRUE(sameColour(pic.at(x, 180), Color::black())) << "clipped stripe " << stripe;
    }
}

}  // namespace
