#include "engine/render/camera.h"

#include <gtest/gtest.h>

#include "engine/testing/world.h"

namespace {

using engine::Camera;
using engine::Vec3;

// The expected world points are given to four decimals: a hundredth of a pixel on screen.
void expectNear(Vec3 a, Vec3 b, const std::string& what, float tolerance = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tolerance) << what;
    EXPECT_NEAR(a.y, b.y, tolerance) << what;
    EXPECT_NEAR(a.z, b.z, tolerance) << what;
}

// Screen point -> expected world point for a camera at (3, -2, -10), half height 5.
struct Conversion {
    int width, height;
    Vec3 screen, world;
};

class CameraConversions : public ::testing::TestWithParam<Conversion> {};

TEST_P(CameraConversions, MapScreenToWorldAndBack) {
    const Conversion& c = GetParam();
    engine::testing::World world;
    world.app().screen().width = c.width;
    world.app().screen().height = c.height;
    engine::Object& o = world.app().createObject("Camera");
    o.transform().setPosition({3, -2, -10});
    Camera& cam = o.addComponent<Camera>();

    std::string what = std::to_string(c.width) + "x" + std::to_string(c.height);
    expectNear(cam.screenToWorldPoint(c.screen), c.world, what + " screen to world");
    expectNear(cam.worldToScreenPoint(c.world), c.screen, what + " world to screen", 0.01f);
    Vec3 vp{c.screen.x / c.width, c.screen.y / c.height, c.screen.z};
    expectNear(cam.viewportToWorldPoint(vp), c.world, what + " viewport to world");
    expectNear(cam.worldToViewportPoint(c.world), vp, what + " world to viewport");
}

// 1920x1080: the view is 10 units high and 17.78 wide, so x spans 3 -/+ 8.889.
// 1280x1024: 10 high and 12.5 wide, so x spans 3 -/+ 6.25. y spans -2 -/+ 5 in both.
// Screen z is the distance in front of the camera: z 10 is the world plane z = 0.
INSTANTIATE_TEST_SUITE_P(TwoWindowSizes, CameraConversions,
                         ::testing::Values(Conversion{1920, 1080, {0, 0, 10}, {-5.8889f, -7, 0}},
                                           Conversion{1920, 1080, {1920, 1080, 10}, {11.8889f, 3, 0}},
                                           Conversion{1920, 1080, {960, 540, 0}, {3, -2, -10}},
                                           Conversion{1920, 1080, {480, 810, 4}, {-1.4444f, 0.5f, -6}},
                                           Conversion{1280, 1024, {0, 0, 10}, {-3.25f, -7, 0}},
                                           Conversion{1280, 1024, {1280, 1024, 10}, {9.25f, 3, 0}},
                                           Conversion{1280, 1024, {320, 256, 10}, {-0.125f, -4.5f, 0}}));

TEST(CameraMain, PrefersTheTaggedEnabledCamera) {
    engine::testing::World world;
    EXPECT_EQ(Camera::main(), nullptr);

    Camera& plain = world.app().createObject("Plain").addComponent<Camera>();
    EXPECT_EQ(Camera::main(), &plain);  // no tagged camera: the first one

    engine::Object& taggedObj = world.app().createObject("Tagged");
    taggedObj.setTag("MainCamera");
    Camera& tagged = taggedObj.addComponent<Camera>();
    EXPECT_EQ(Camera::main(), &tagged);

    tagged.setEnabled(false);
    EXPECT_EQ(Camera::main(), &plain);
    tagged.setEnabled(true);
    taggedObj.setActive(false);
    EXPECT_EQ(Camera::main(), &plain);
    taggedObj.setActive(true);
    EXPECT_EQ(Camera::main(), &tagged);

    world.app().destroy(taggedObj);
    world.step();
    EXPECT_EQ(Camera::main(), &plain);
}

TEST(CameraMain, FollowsTheScreenSize) {
    engine::testing::World world;
    Camera& cam = world.app().createObject("Camera").addComponent<Camera>();
    cam.orthographicSize = 2.f;
    world.app().screen().width = 800;
    world.app().screen().height = 400;
    expectNear(cam.viewportToWorldPoint({1, 1, 0}), {4, 2, 0}, "2:1");
    world.app().screen().width = 400;
    expectNear(cam.viewportToWorldPoint({1, 1, 0}), {2, 2, 0}, "1:1 after a resize");
    engine::WorldView v = cam.view(400, 400);
    EXPECT_FLOAT_EQ(v.pixelsPerUnit, 100.f);
    EXPECT_EQ(v.worldRect(), engine::Rect(-2, -2, 4, 4));
}

}  // namespace
