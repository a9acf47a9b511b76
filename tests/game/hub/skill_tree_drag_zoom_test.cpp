// Panning and zooming the skill tree: bounds, wheel steps at the limits, the drag factor, the
// glide in real time, the point under the pointer, and a hidden tree.
#include <cmath>

#include "game/hub/skill_tree_drag_zoom_debug.h"
#include "tests/game/hub/hub_test_support.h"

using namespace engine;

namespace {

class DragZoomTest : public hubtest::HubTest {
protected:
    // Plain pointers into the running app, valid until the test destroys the surface or ends.
    struct Tree {
        Object* canvas;
        RectTransform* content;
        SkillTreeDragZoom_Debug* pan;
    };
    // A full-screen surface with the content inside; the bounds as given.
    Tree tree(Vec2 min = {}, Vec2 max = {}) {
        Tree t{};
        t.canvas = &canvas().object();
        RectTransform& surface = rect("Surface", {}, {0, 0});
        // Anchored to opposite corners with a size of zero, the surface stretches over the whole
        // parent.
        surface.setAnchors({0, 0}, {1, 1});
        // Gives the surface a graphic that pointer events can hit.
        surface.object().addComponent<Image>();
        t.content = &rect("Content", {}, {3000, 1400}, &surface.object());
        // On the surface itself, as in the hub: presses and drags on it and on what it holds.
        auto& p = surface.object().addComponent<SkillTreeDragZoom_Debug>();
        p.skillCanvas = t.canvas;
        p.canvasRect = t.content;
        p.minPosition = min;
        p.maxPosition = max;
        t.pan = &p;
        // The component was enabled as soon as it was added, before its fields were set. Switching
        // the object off and on runs the enabling again with the canvas, content and bounds in
        // place.
        p.object().setActive(false);
        p.object().setActive(true);
        return t;
    }
    // Feeds one wheel amount and runs the frame that consumes it, so consecutive calls count as
    // separate steps.
    void scroll(float d) {
        w().input().addScroll({0, d});
        w().step();
    }
    float scale(const Tree& t) const { return t.content->transform().localScale().x; }
};

TEST_F(DragZoomTest, EveryEnablingOpensAtTheCentreAndSixTenths) {
    Tree t = tree({-500, -500}, {500, 500});
    t.content->setAnchoredPosition({200, 100});
    t.pan->object().setActive(false);
    t.pan->object().setActive(true);
    EXPECT_EQ(t.content->anchoredPosition(), (Vec2{0, 0}));
    EXPECT_FLOAT_EQ(scale(t), 0.6f);
}

TEST_F(DragZoomTest, DefaultBoundsHoldTheContentButZoomStillScales) {
    Tree t = tree();
    // Off the centre on purpose: zooming towards this point would shift the content if the bounds
    // allowed it. With both bounds at zero the position is held while the scale goes from 0.6 to
    // 0.7, 0.1 for a full wheel step.
    w().pointerMove({1400, 800});
    w().step();
    scroll(1);
    EXPECT_FLOAT_EQ(scale(t), 0.7f);
    EXPECT_EQ(t.content->anchoredPosition(), (Vec2{0, 0}));
    t.pan->velocity = {300, 300};
    w().step(10);
    EXPECT_EQ(t.content->anchoredPosition(), (Vec2{0, 0}));
}

TEST_F(DragZoomTest, AWheelStepAtALimitChangesNothing) {
    struct Case {
        float start, step;
    };
    // Scale 2 is the upper limit and 0.5 the lower, and each step pushes further outward.
    for (const Case c : {Case{2.f, 1.f}, Case{0.5f, -1.f}}) {
        Tree t = tree({-900, -900}, {900, 900});
        w().step();
        t.content->transform().setLocalScale({c.start, c.start, 1});
        t.content->setAnchoredPosition({100, -50});
        w().pointerMove({1500, 300});
        scroll(c.step);
        EXPECT_FLOAT_EQ(scale(t), c.start);
        // The offset and the distant pointer would reveal a position correction made for a scale
        // change that did not take place.
        EXPECT_EQ(t.content->anchoredPosition(), (Vec2{100, -50}));
        // The old surface is removed, and a frame is run, so that it cannot receive the next
        // case's wheel input.
        app().destroy(t.pan->object());
        w().step();
    }
}

TEST_F(DragZoomTest, TheContentPointUnderThePointerStaysThereAlsoWhenPanned) {
    // Bounds this wide keep the clamp out of play. At a bound the content could not follow the
    // pointer and the point would drift.
    Tree t = tree({-2000, -2000}, {2000, 2000});
    w().step();
    t.content->setAnchoredPosition({150, -80});  // panned first
    const Vec2 pointer{1300, 700};
    w().pointerMove(pointer);
    w().step();
    Vec2 before;
    ASSERT_TRUE(screenPointToLocalPointInRectangle(*t.content, pointer, before));
    // The scale goes 0.6, 0.7, 0.8, 0.7 and 1.0. All positions are compared with the one taken
    // before the first step, so small errors may not add up either.
    for (float d : {1.f, 1.f, -1.f, 3.f}) {
        scroll(d);
        Vec2 now;
        ASSERT_TRUE(screenPointToLocalPointInRectangle(*t.content, pointer, now));
        EXPECT_NEAR(now.x, before.x, 0.05f);
        EXPECT_NEAR(now.y, before.y, 0.05f);
    }
    EXPECT_FLOAT_EQ(scale(t), 1.f);
}

TEST_F(DragZoomTest, ScrollsBelowAHundredthAreIgnored) {
    Tree t = tree({-900, -900}, {900, 900});
    w().pointerMove({1300, 700});
    w().step();
    // Either scroll would move the scale by 0.0009, which the exact comparison would notice. The
    // limit itself counts: 0.01 takes the scale to 0.601.
    scroll(0.009f);
    scroll(-0.009f);
    EXPECT_FLOAT_EQ(scale(t), 0.6f);
    scroll(0.01f);
    EXPECT_FLOAT_EQ(scale(t), 0.601f);
}

TEST_F(DragZoomTest, TheDragFactorFollowsTheScaleWithinItsLimits) {
    struct Case {
        float scale, factor;
    };
    Tree t = tree();
    // The expected values agree with 0.4 divided by the scale and capped at 0.6: scale 1 gives 0.4
    // and scale 2 gives 0.2, while 0.6 and 0.5 would give about 0.67 and 0.8 and are held at 0.6.
    for (const Case c : {Case{0.6f, 0.6f}, Case{1.f, 0.4f}, Case{2.f, 0.2f}, Case{0.5f, 0.6f}})
        EXPECT_FLOAT_EQ(t.pan->DragFactor(c.scale), c.factor) << c.scale;

    // Through the pointer, at scale 1 and 1920x1080: the drag counts from where it began (the
    // first move past the threshold), so the second 50 pixels move the content 20 units.
    Tree big = tree({-900, -900}, {900, 900});
    w().step();
    big.content->transform().setLocalScale({1, 1, 1});
    w().pointerMove({600, 500});
    w().pointerDown();
    w().step();
    w().pointerMove({650, 500});
    w().step();
    w().pointerMove({700, 500});
    w().step();
    EXPECT_NEAR(big.content->anchoredPosition().x, 50.f * 0.4f, 0.01f);
    // The velocity is content units per second: 20 units in a sixtieth of a second make 1200.
    EXPECT_NEAR(big.pan->velocity.x, 50.f * 0.4f * 60.f, 0.1f);
    w().pointerUp();
    w().step();
}

TEST_F(DragZoomTest, TheGlideRunsInRealTimeAndAPressStopsIt) {
    Tree t = tree({-900, -900}, {900, 900});
    w().step();
    // Stops game time while real time runs on, so movement from here on must come from the real
    // clock.
    app().time().timeScale = 0.f;
    t.pan->velocity = {600, 0};
    w().step(30);
    const float glided = t.content->anchoredPosition().x;
    EXPECT_GT(glided, 100.f) << "paused game, gliding tree";
    // Each frame takes away 5/60 of the speed. The limit allows for 29 of the 30 frames, in case
    // one of them does not damp, and comes to about 48.
    EXPECT_LT(std::fabs(t.pan->velocity.x), 600.f * std::pow(1.f - 5.f / 60.f, 29.f));
    w().pointerMove({960, 540});
    w().pointerDown();
    w().step();
    EXPECT_EQ(t.pan->velocity, (Vec2{0, 0}));
    w().pointerUp();
    // The press must have ended the glide for good, so the content is still in place five frames
    // after the release.
    w().step(5);
    EXPECT_FLOAT_EQ(t.content->anchoredPosition().x, glided);
    app().time().timeScale = 1.f;
}

TEST_F(DragZoomTest, AFrameWithoutRealTimeKeepsTheVelocity) {
    Tree t = tree({-900, -900}, {900, 900});
    w().step();
    w().pointerMove({600, 500});
    w().pointerDown();
    w().step();
    w().pointerMove({640, 500});
    w().step();
    // The first move starts the drag. The second one gives it a distance, and with it a velocity
    // to keep.
    w().pointerMove({680, 500});
    w().step();
    const Vec2 v = t.pan->velocity;
    // With a velocity of zero the comparison below would prove nothing.
    ASSERT_GT(v.x, 0.f);
    w().pointerMove({720, 500});
    // The first argument is game time, the second real time. Dividing the 40 pixel move by zero
    // seconds would make the velocity infinite and could carry over into the position.
    app().step(1.f / 60.f, 0.f);  // a frame whose real clock stood still
    EXPECT_EQ(t.pan->velocity, v);
    EXPECT_TRUE(std::isfinite(t.content->anchoredPosition().x));
    w().pointerUp();
    w().step();
}

TEST_F(DragZoomTest, AHiddenTreeNeitherZoomsNorDragsNorGlides) {
    Tree t = tree({-900, -900}, {900, 900});
    w().step();
    // The surface stays live; only the tree's canvas flag is off.
    Object& other = app().createObject("OtherCanvas");
    // Pointing the flag at another object lets the component go on receiving input while its tree
    // counts as hidden. Switching off the surface itself would stop the input and test nothing.
    t.pan->skillCanvas = &other;
    other.setActive(false);
    t.pan->velocity = {500, 0};
    w().pointerMove({1300, 700});
    scroll(2);
    w().pointerDown();
    w().step();
    w().pointerMove({1500, 700});
    w().step();
    w().pointerUp();
    w().step(10);
    EXPECT_FLOAT_EQ(scale(t), 0.6f);
    EXPECT_EQ(t.content->anchoredPosition(), (Vec2{0, 0}));
    EXPECT_EQ(t.pan->velocity, (Vec2{500, 0})) << "a press on a hidden tree does not touch its glide";
    // Opening shows the flagged object and clears the leftover velocity, so the tree does not
    // start off gliding.
    t.pan->OpenCanvas();
    EXPECT_TRUE(other.activeSelf());
    EXPECT_EQ(t.pan->velocity, (Vec2{0, 0}));
    t.pan->CloseCanvas();
    EXPECT_FALSE(other.activeSelf());
}

}  // namespace
