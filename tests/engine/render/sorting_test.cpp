/*
 * Checks the order in which sprites reach the render device, which of them are left out, how they
 * share draw calls, and how extra passes run around the world pass. Each sprite carries its id in
 * the red channel of its colour, so the order can be read back from the recorded vertices. The
 * last test sets no device and looks at the one the service supplies itself.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/render/camera.h"
#include "engine/render/render_service.h"
#include "engine/render/sprite_renderer.h"
#include "engine/testing/world.h"
#include "recording_device.h"

namespace {

using namespace engine;

// Each test gets a fresh world with a recording device, three layers listed from back to front,
// and a camera to draw through.
class SortingTest : public ::testing::Test {
protected:
    SortingTest() {
        auto dev = std::make_shared<test::RecordingDevice>(1920, 1080);
        // A plain pointer for looking at the recorded calls; the service holds the device from
        // here on, as the local shared pointer ends with the constructor.
        device = dev.get();
        render().setDevice(dev);
        render().setSortingLayers({"Background", "Default", "UI"});
        world.app().createObject("Camera").addComponent<Camera>();
        texA = Texture2D::create(4, 4);
        texB = Texture2D::create(4, 4);
    }
    RenderService& render() { return world.app().service<RenderService>(); }

    // A sprite renderer whose vertex colour's red channel names it: id / 100.
    SpriteRenderer& add(int id, const std::string& layer, int order, std::shared_ptr<Texture2D> tex = nullptr,
                        Vec3 pos = {}) {
        Object& o = world.app().createObject("R" + std::to_string(id));
        o.transform().setPosition(pos);
        auto& sr = o.addComponent<SpriteRenderer>();
        sr.sprite = Sprite::create(tex ? tex : texA, {0, 0, 4, 4});
        sr.color = {id / 100.f, 0, 0, 1};
        sr.sortingLayerName = layer;
        sr.sortingOrder = order;
        return sr;
    }
    // The ids in the order they reached the device.
    std::vector<int> drawn() {
        // Calls pile up in the device, so the previous frame's must go first.
        device->calls.clear();
        render().render(world.app());
        std::vector<int> ids;
        // Every sprite here is one quad of four vertices, so each fourth vertex starts a new one.
        // Rounding undoes the float error of id / 100.
        for (auto& c : device->calls)
            for (std::size_t i = 0; i < c.vertices.size(); i += 4)
                ids.push_back(static_cast<int>(std::lround(c.vertices[i].color.r * 100.f)));
        return ids;
    }

    engine::testing::World world;
    test::RecordingDevice* device = nullptr;
    std::shared_ptr<Texture2D> texA, texB;
};

TEST_F(SortingTest, LayerThenOrderThenCreation) {
    add(1, "UI", -5);
    add(2, "Default", 10);
    add(3, "Background", 99);
    add(4, "Default", -1);
    add(5, "Default", 10);  // ties with 2: created later, drawn later
    add(6, "UI", -5);       // ties with 1
    add(7, "Background", 0);
    // Background comes first with 0 before 99, then Default with -1 before the two 10s, then UI,
    // where the tie goes by creation.
    EXPECT_EQ(drawn(), (std::vector<int>{7, 3, 4, 2, 5, 1, 6}));
}

TEST_F(SortingTest, ChangesToLayersAndOrdersShowNextFrame) {
    SpriteRenderer& a = add(1, "Default", 0);
    add(2, "Default", 1);
    SpriteRenderer& c = add(3, "UI", 0);
    EXPECT_EQ(drawn(), (std::vector<int>{1, 2, 3}));
    a.sortingOrder = 2;
    c.sortingLayerName = "Background";
    // Sprite 3 is now in the rearmost layer, and sprite 1 has order 2 against sprite 2's order 1.
    EXPECT_EQ(drawn(), (std::vector<int>{3, 2, 1}));
    render().setSortingLayers({"UI", "Default", "Background"});
    // With the list reversed, Background is in front, so 3 moves from first to last while the
    // order within Default stays.
    EXPECT_EQ(drawn(), (std::vector<int>{2, 1, 3}));
}

TEST_F(SortingTest, UnknownLayersDrawAfterTheListWithOneWarning) {
    add(1, "Effects", 0);
    add(2, "UI", 5);
    add(3, "Clouds", -100);
    add(4, "Effects", -1);
    // Effects is met before Clouds, so the -100 of sprite 3 doesn't bring it forward: the layer
    // decides before the order does. Within Effects, -1 comes before 0.
    EXPECT_EQ(drawn(), (std::vector<int>{2, 4, 1, 3}));  // unlisted layers in the order first met
    // A second frame shows that the warnings aren't repeated: the count stays at one for each
    // unlisted layer.
    drawn();
    EXPECT_EQ(world.log().count(LogLevel::Warning), 2);
    EXPECT_TRUE(world.log().contains(LogLevel::Warning, "'Effects'"));
    EXPECT_TRUE(world.log().contains(LogLevel::Warning, "'Clouds'"));
}

TEST_F(SortingTest, OnlyEnabledVisibleSpritesDraw) {
    add(1, "Default", 0);
    SpriteRenderer& off = add(2, "Default", 1);
    SpriteRenderer& inactive = add(3, "Default", 2);
    add(4, "Default", 3, nullptr, {50, 0, 0});  // far off screen
    SpriteRenderer& clear = add(5, "Default", 4);
    SpriteRenderer& noSprite = add(6, "Default", 5);
    SpriteRenderer& destroyed = add(7, "Default", 6);
    off.setEnabled(false);
    inactive.object().setActive(false);
    // A fully transparent sprite is skipped altogether, not drawn with no visible effect.
    clear.color.a = 0.f;
    noSprite.sprite.reset();
    world.app().destroy(destroyed.object());
    world.step();
    EXPECT_EQ(drawn(), (std::vector<int>{1}));
    off.setEnabled(true);
    inactive.object().setActive(true);
    // Switched back on, 2 and 3 return to their old places, while 4 to 7 stay out.
    EXPECT_EQ(drawn(), (std::vector<int>{1, 2, 3}));
}

TEST_F(SortingTest, NeighboursSharingATextureShareADrawCall) {
    add(1, "Default", 0, texA);
    add(2, "Default", 1, texA);
    add(3, "Default", 2, texB);
    add(4, "Default", 3, texB);
    add(5, "Default", 4, texA);
    EXPECT_EQ(drawn(), (std::vector<int>{1, 2, 3, 4, 5}));
    // Two quads make 12 indices and one makes 6. All five sprites lie at the origin, so sprite 5
    // can't join the first call without ending up under 3 and 4.
    ASSERT_EQ(device->calls.size(), 3u);
    EXPECT_EQ(device->calls[0].indices.size(), 12u);
    EXPECT_EQ(device->calls[1].indices.size(), 12u);
    EXPECT_EQ(device->calls[2].indices.size(), 6u);
    EXPECT_EQ(render().lastFrame().worldDrawCalls, 3);
    EXPECT_NE(device->calls[0].texture, device->calls[1].texture);
    EXPECT_EQ(device->calls[0].texture, device->calls[2].texture);
}

// Passes run by ascending number, whatever order they are set in: Late is set first and runs last.
TEST_F(SortingTest, WorldPassClearsToTheCameraAndOtherPassesFollowInOrder) {
    std::vector<std::string> seen;
    render().setPass("Late", 100, [&](App&, RenderDevice&) { seen.push_back("Late"); });
    render().setPass("Early", -1, [&](App&, RenderDevice&) { seen.push_back("Early"); });
    render().setPass("World2", 0, [&](App&, RenderDevice& d) { seen.push_back(d.width() == 1920 ? "World2" : "?"); });
    // Drops what was counted so far, so the single clear expected below belongs to this frame.
    device->resetCounts();
    render().render(world.app());
    EXPECT_EQ(seen, (std::vector<std::string>{"Early", "World2", "Late"}));  // "World" runs before World2
    EXPECT_EQ(device->counts().clears, 1);
    render().removePass("Late");
    seen.clear();
    render().render(world.app());
    EXPECT_EQ(seen, (std::vector<std::string>{"Early", "World2"}));
}

}  // namespace

namespace {

// With no device set, passes still get one to draw on, and its size follows the screen's.
TEST(RenderService, TheStandInDeviceHasTheScreenSize) {
    engine::testing::World world;
    auto& render = world.app().service<RenderService>();
    world.app().screen().width = 800;
    world.app().screen().height = 600;
    int w = 0, h = 0;
    // The probe copies the size out during the frame; w and h stay 0 if the pass never runs.
    render.setPass("Probe", 1, [&](App&, RenderDevice& d) {
        w = d.width();
        h = d.height();
    });
    render.render(world.app());
    EXPECT_EQ(w, 800);
    EXPECT_EQ(h, 600);
}

}  // namespace
