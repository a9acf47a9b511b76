// The hub camera: placement from the island in view, slides, limits and the arrows.
#include "engine/render/camera.h"
#include "engine/tween/tweens.h"
#include "game/hub/zq_camera_manager.h"
#include "tests/game/hub/upgrade_test_support.h"

using namespace engine;

namespace {

// Builds a hub camera by hand, lets ZQ_CameraManager place it, and checks where it stands, how it
// slides and which arrows stay on. The camera's x is baseX + island index * moveAmount, held
// between minX and maxX. rig() makes the parts and the first step() after it places the camera, so
// a test sets IslandIndex before that step. After that the tests call MoveLeft() and MoveRight()
// directly and run game time past the half-second slide before they read the result.
class CameraTest : public hubtest::UpgradeTest {
protected:
    struct Rig {
        ZQ_CameraManager* manager;
        Camera* camera;
        Button* left;
        Button* right;
    };
    // The camera manager with the limits of the hub's default case: baseX -10, five apart, -10..10.
    Rig rig(float baseX = -10.f, float moveAmount = 5.f, float minX = -10.f, float maxX = 10.f) {
        Rig r{};
        Object& cam = app().createObject("Main Camera");
        cam.setTag("MainCamera");
        cam.transform().setPosition({0.f, 1.f, -10.f});
        r.camera = &cam.addComponent<Camera>();
        r.left = &button("Left");
        r.right = &button("Right");
        made("CameraManager", [&](Object& o) {
            // The manager's cam is left unset on purpose: it has to find the tagged main camera
            // itself.
            auto& m = o.addComponent<ZQ_CameraManager>();
            m.leftButton = r.left;
            m.rightButton = r.right;
            m.baseX = baseX;
            m.moveAmount = moveAmount;
            m.minX = minX;
            m.maxX = maxX;
            r.manager = &m;
        });
        return r;
    }
    float x(const Rig& r) { return r.camera->transform().position().x; }
};

TEST_F(CameraTest, IslandFourStandsAtTheRightLimitWithTheRightArrowOff) {
    // With the default rig this gives -10 + 4 * 5 = 10, exactly maxX.
    PlayerData::Set(PlayerStat::IslandIndex, 4);
    Rig r = rig();
    w().step();
    EXPECT_EQ(x(r), 10.f);
    EXPECT_EQ(r.camera->transform().position().y, 1.f);  // y and z kept
    EXPECT_EQ(r.camera->transform().position().z, -10.f);
    // The arrows fade to their new alpha, so some time has to pass before it is compared.
    w().run(0.3f);
    CanvasGroup* left = r.manager->leftGroup();
    CanvasGroup* right = r.manager->rightGroup();
    ASSERT_TRUE(left && right);
    EXPECT_FLOAT_EQ(right->alpha, 0.35f);
    EXPECT_FALSE(right->interactable);
    EXPECT_FALSE(r.right->isInteractable());
    EXPECT_FLOAT_EQ(left->alpha, 1.f);
    EXPECT_TRUE(left->interactable);
}

TEST_F(CameraTest, ASlideNearTheLimitStopsAtTheLimit) {
    Rig r = rig();
    w().step();
    // A whole slide from here would end at 8 + 5 = 13; the target is cut to maxX, 10.
    r.camera->transform().setPosition({8.f, 1.f, -10.f});
    r.manager->MoveRight();
    EXPECT_TRUE(r.manager->isMoving());
    w().run(0.6f);
    EXPECT_EQ(x(r), 10.f);
    EXPECT_FALSE(r.manager->isMoving());
}

TEST_F(CameraTest, ASecondPressDuringASlideDoesNothingAndTheArrowsRefreshAtItsEnd) {
    PlayerData::Set(PlayerStat::IslandIndex, 3);
    Rig r = rig();
    w().step();
    ASSERT_EQ(x(r), 5.f);
    r.manager->MoveRight();
    EXPECT_FALSE(r.manager->leftGroup()->blocksRaycasts);  // neither arrow takes a press now
    EXPECT_FALSE(r.manager->rightGroup()->blocksRaycasts);
    w().run(0.25f);
    // Half-way through the slide. Had either press been queued or had it restarted the slide, the
    // camera would not rest at 10 after 0.55 s in all.
    r.manager->MoveRight();
    r.manager->MoveLeft();
    w().run(0.3f);
    EXPECT_EQ(x(r), 10.f);
    EXPECT_FALSE(r.manager->isMoving());
    // The arrows are refreshed when the slide ends, and this leaves time for their fade.
    w().run(0.2f);
    EXPECT_FALSE(r.manager->rightGroup()->interactable);
    EXPECT_FLOAT_EQ(r.manager->rightGroup()->alpha, 0.35f);
    EXPECT_TRUE(r.manager->leftGroup()->blocksRaycasts);
}

TEST_F(CameraTest, WithinOneHundredthOfALimitCountsAsTheEnd) {
    struct Case {
        float x;
        bool leftOn;
    };
    // The distances from minX are 0.005, 0.02, 0 and 10, so the first and third cases count as
    // being at the limit. The right arrow stays on in all four, as maxX is far away.
    for (const Case c : {Case{-9.995f, false}, {-9.98f, true}, {-10.f, false}, {0.f, true}}) {
        SCOPED_TRACE(c.x);
        Rig r = rig(c.x, 5.f, -10.f, 10.f);  // island 0 at x
        w().step();
        EXPECT_EQ(x(r), c.x);
        EXPECT_EQ(r.manager->leftGroup()->interactable, c.leftOn);
        EXPECT_TRUE(r.manager->rightGroup()->interactable);
        // The next case makes another camera with the same tag and another manager, so this pair
        // is removed and a frame stepped before it.
        app().destroy(r.camera->object());
        app().destroy(r.manager->object());
        w().step();
    }
}

TEST_F(CameraTest, APressWithNowhereToGoOnlyPlaysThePressAnimation) {
    Rig r = rig(0.f, 20.f, 0.f, 80.f);
    w().step();
    r.manager->MoveLeft();
    EXPECT_FALSE(r.manager->isMoving());
    EXPECT_EQ(x(r), 0.f);
    // The press shrinks the arrow to 0.92, overshoots to 1.05 by 0.2 s and is back at exactly 1 by
    // 0.3 s.
    w().run(0.08f);
    EXPECT_NEAR(r.left->transform().localScale().x, 0.92f, 0.01f);
    w().run(0.12f);
    EXPECT_NEAR(r.left->transform().localScale().x, 1.05f, 0.01f);
    w().run(0.1f);
    EXPECT_EQ(r.left->transform().localScale().x, 1.f);
}

TEST_F(CameraTest, TheHubsIslandsSlideTwentyUnitsInHalfASecond) {
    PlayerData::Set(PlayerStat::IslandIndex, 2);
    Rig r = rig(0.f, 20.f, 0.f, 80.f);
    w().step();
    EXPECT_EQ(x(r), 40.f);
    r.manager->MoveRight();
    w().run(0.25f);
    // At half the time OutQuad has covered 1 - 0.5 * 0.5 = 0.75 of the way: 40 + 0.75 * 20 = 55.
    EXPECT_GT(x(r), 50.f);  // OutQuad: more than half the way at half the time
    EXPECT_LT(x(r), 60.f);
    w().run(0.25f);
    EXPECT_EQ(x(r), 60.f);
}

TEST_F(CameraTest, AnIndexOutsideTheLimitsStandsAtTheNearerLimit) {
    // Unclamped, the camera would stand at 0 - 3 * 20 = -60.
    PlayerData::Set(PlayerStat::IslandIndex, -3);
    Rig r = rig(0.f, 20.f, 0.f, 80.f);
    w().step();
    EXPECT_EQ(x(r), 0.f);
    EXPECT_FALSE(r.manager->leftGroup()->interactable);
}

TEST_F(CameraTest, WithoutACameraSetTheMainCameraMoves) {
    Rig r = rig(0.f, 20.f, 0.f, 80.f);
    w().step();
    EXPECT_EQ(r.manager->cam.get(), r.camera);
    r.manager->MoveRight();
    w().run(0.6f);
    EXPECT_EQ(x(r), 20.f);
}

}  // namespace
