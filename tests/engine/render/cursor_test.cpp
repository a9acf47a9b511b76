/*
 * Sets the cursor through the static Cursor calls and checks what reaches a fake device behind
 * CursorService. State set while no device is attached is handed over on attach, and later calls
 * go straight to the attached device. The fake lives on the test's stack, so each test detaches it
 * before returning.
 */
#include "engine/platform/cursor.h"

#include <gtest/gtest.h>

#include "engine/render/cursor.h"
#include "engine/testing/world.h"

namespace {

using namespace engine;

class FakeCursorDevice : public CursorDevice {
public:
    void setVisible(bool v) override { visible = v; }
    bool setImage(const CursorImage* image, int hx, int hy) override {
        // Refusing leaves the recorded fields alone, so they still describe the last accepted
        // picture.
        if (refuse) return false;
        // A null image means no custom cursor: the recorded picture becomes empty and hasImage
        // turns false.
        last = image ? *image : CursorImage{};
        hasImage = image != nullptr;
        hotX = hx;
        hotY = hy;
        return true;
    }
    bool visible = true, hasImage = false, refuse = false;
    CursorImage last;
    int hotX = -1, hotY = -1;
};

TEST(Cursor, StateReachesTheDeviceWhenItAttaches) {
    engine::testing::World world;
    EXPECT_TRUE(Cursor::visible());
    Cursor::setVisible(false);
    EXPECT_FALSE(Cursor::visible());

    auto tex = Texture2D::create(2, 3, TextureFilter::Point);
    tex->setPixel(0, 2, Color::red());    // top-left as drawn
    tex->setPixel(1, 0, Color::green());  // bottom-right
    ASSERT_TRUE(Cursor::set(tex, {0, 0}));

    FakeCursorDevice dev;
    world.app().service<CursorService>().attach(&dev);
    EXPECT_FALSE(dev.visible);
    ASSERT_TRUE(dev.hasImage);
    EXPECT_EQ(dev.last.width, 2);
    EXPECT_EQ(dev.last.height, 3);
    // 2 x 3 pixels of 4 bytes each.
    ASSERT_EQ(dev.last.rgba.size(), 24u);
    // Cursor pixels run from the top row: red first, green last.
    EXPECT_EQ(std::vector<std::uint8_t>(dev.last.rgba.begin(), dev.last.rgba.begin() + 4),
              (std::vector<std::uint8_t>{255, 0, 0, 255}));
    EXPECT_EQ(std::vector<std::uint8_t>(dev.last.rgba.end() - 4, dev.last.rgba.end()),
              (std::vector<std::uint8_t>{0, 255, 0, 255}));
    world.app().service<CursorService>().attach(nullptr);
}

TEST(Cursor, SpritePartsHotSpotsAndRefusals) {
    engine::testing::World world;
    FakeCursorDevice dev;
    world.app().service<CursorService>().attach(&dev);
    auto tex = Texture2D::create(4, 4);
    tex->setPixel(2, 1, Color::red());
    // The lower-right quarter; its top-left pixel is texture pixel (2, 1).
    ASSERT_TRUE(Cursor::set(Sprite::create(tex, {2, 0, 2, 2}), {5, -3}));
    EXPECT_EQ(dev.last.width, 2);
    EXPECT_EQ(dev.last.rgba[0], 255);
    // In a picture 2 pixels wide and high the valid range is 0 to 1, so 5 becomes 1 and -3 becomes
    // 0.
    EXPECT_EQ(dev.hotX, 1);  // clamped into the picture
    EXPECT_EQ(dev.hotY, 0);

    dev.refuse = true;
    EXPECT_FALSE(Cursor::set(tex, {0, 0}));
    EXPECT_TRUE(world.log().contains(LogLevel::Warning, "cursor"));
    EXPECT_EQ(world.app().service<CursorService>().image()->width, 2);  // the old one stays
    dev.refuse = false;
    // An empty sprite is a valid request that takes the custom picture away, so it succeeds.
    ASSERT_TRUE(Cursor::set(SpritePtr{}, {0, 0}));
    EXPECT_FALSE(dev.hasImage);
    world.app().service<CursorService>().attach(nullptr);
}

}  // namespace
