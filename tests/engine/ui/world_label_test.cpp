// World labels: placed through the main camera and sorted with the sprites by layer and order.
#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "engine/render/render_service.h"
#include "engine/render/sprite_renderer.h"
#include "engine/testing/world.h"
#include "engine/ui/label.h"
#include "tests/engine/ui/ui_test_support.h"

using namespace engine;

TEST(WorldLabel, DrawsAtItsWorldPointBetweenSpritesOfItsLayer) {
    engine::testing::World w;
    App& app = w.app();
    auto device = std::make_shared<uitest::RecordingDevice>(1920, 1080);
    app.service<RenderService>().setDevice(device);
    Object& cam = app.createObject("Main Camera");
    cam.setTag("MainCamera");
    cam.addComponent<Camera>().orthographicSize = 5.4f;  // 100 pixels per unit on 1080 rows

    // Each sprite gets a texture of a different size, which later serves as its identity in the
    // recorded triangles. All of them sit on the label's point, so only layer and order decide
    // what is drawn first.
    auto sprite = [&](const char* layer, int order, int size) {
        Object& o = app.createObject("Sprite");
        o.transform().setPosition({2, 1, 0});
        auto& sr = o.addComponent<SpriteRenderer>();
        sr.sprite = Sprite::create(Texture2D::create(size, size), {0, 0, float(size), float(size)});
        sr.sortingLayerName = layer;
        sr.sortingOrder = order;
        return sr.sprite->texture().get();
    };
    Texture* behindOnUi = sprite("UI", 50, 8);
    Texture* aboveOnUi = sprite("UI", 200, 9);
    // The highest order of all, yet it is expected first: the layer is compared before the order
    // within it.
    Texture* onDefault = sprite("Default", 1000, 10);

    Object& o = app.createObject("Damage");
    o.transform().setPosition({2, 1, 0});
    WorldLabel& label = o.addComponent<WorldLabel>();
    label.setText("+25");
    label.setFontSize(0.5f);
    label.sortingLayerName = "UI";
    label.sortingOrder = 100;
    w.step();
    app.service<RenderService>().render(app);

    // Texture sizes tell the sprites apart; the atlas pages are the other textures.
    auto sizeOf = [&](TextureId id) {
        int tw = 0, th = 0;
        device->textureSize(id, tw, th);
        return tw;
    };
    std::vector<int> order;
    double sx = 0, sy = 0;
    int glyphVertices = 0;
    for (const auto& t : device->triangles) {
        int s = sizeOf(t.texture);
        // Neighbouring triangles with the same texture size collapse into one entry, so the
        // expected list is 10, 8, the atlas page, 9. A label drawn in two separate runs would make
        // it longer than four.
        if (order.empty() || order.back() != s) order.push_back(s);
        // Averages every corner of the label's triangles. The two triangles of a quad share
        // opposite corners, so counting those twice does not move the average off the quad's
        // centre.
        if (s != 8 && s != 9 && s != 10)
            for (const auto& v : t.v) sx += v.position.x, sy += v.position.y, ++glyphVertices;
    }
    ASSERT_EQ(order.size(), 4u);
    EXPECT_EQ(order[0], onDefault->width());
    EXPECT_EQ(order[1], behindOnUi->width());
    EXPECT_EQ(order[3], aboveOnUi->width());
    ASSERT_GT(glyphVertices, 0);
    // Centred on its point: (2, 1) world is (1160, 640) on screen.
    EXPECT_NEAR(sx / glyphVertices, 1160, 10);
    // At 100 pixels per unit the point lies 200 right of and 100 above the screen centre (960,
    // 540).
    EXPECT_NEAR(sy / glyphVertices, 640, 15);
}
