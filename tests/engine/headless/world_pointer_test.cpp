/*
 * Checks that a click with no interface under it reaches a collider in the world: the tree's
 * position is projected to the screen through the main camera, clicked there and then beside it,
 * while downs counts the hits.
 */
#include <gtest/gtest.h>

#include "engine/physics/collider_2d.h"
#include "engine/render/camera.h"
#include "engine/testing/world.h"

using namespace engine;

namespace {

struct Clickable : Component {
    int downs = 0;
    bool handlesPointerEvents() const override { return true; }
    void onPointerDown(PointerEvent&) override { ++downs; }
};

TEST(WorldPointer, PointerEventsMissingTheInterfaceReachWorldColliders) {
    engine::testing::World world;
    Object& cam = world.app().createObject("Main Camera");
    cam.setTag("MainCamera");
    cam.addComponent<Camera>();
    Object& tree = world.app().createObject("tree");
    tree.transform().setPosition({2, 1, 0});
    tree.addComponent<CircleCollider2D>().radius = 0.5f;
    Clickable& c = tree.addComponent<Clickable>();
    world.step();

    Vec3 screen = cam.getComponent<Camera>()->worldToScreenPoint({2, 1, 0});
    world.click(screen.xy());
    EXPECT_EQ(c.downs, 1);
    // The shifted click lands outside the circle of radius 0.5, so downs stays at 1.
    world.click(screen.xy() + Vec2{300, 0});
    EXPECT_EQ(c.downs, 1) << "a miss reaches nothing";
}

}  // namespace
