// Rectangle layout: anchors, pivots and the canvas scale at two window sizes, point conversions.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/null_render_device.h"
#include "engine/testing/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_service.h"
#include "tests/engine/ui/ui_test_support.h"

using namespace engine;
using uitest::makeCanvas;
using uitest::makeRect;

namespace {

// The tests place rectangles under a canvas and compare where they land, in screen pixels with y
// upwards, with positions worked out separately. Canvas units become pixels through scaleFactor(),
// which is 1 for a 1920x1080 window. Tests that change the window step the world before reading
// rectangles, while changes to a rectangle itself are often read back with no step between. The
// last test also watches nodesWalked() to tell when layout work is done.
void expectRect(const Rect& got, const Rect& want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 0.01f) << what;
    EXPECT_NEAR(got.y, want.y, 0.01f) << what;
    EXPECT_NEAR(got.width, want.width, 0.01f) << what;
    EXPECT_NEAR(got.height, want.height, 0.01f) << what;
}

// All lengths are in canvas units. pos runs from the anchor reference point to the pivot, and size
// is added to the anchor box, so it is the full size only where the two anchors meet.
struct LayoutCase {
    const char* name;
    Vec2 anchorMin, anchorMax, pivot, pos, size;
};

// Where a rectangle must land on a canvas of `canvasSize` units shown at `scale` pixels per unit:
// the anchor box inside the canvas, grown by the size delta, placed by the pivot.
Rect expectedScreenRect(const LayoutCase& c, Vec2 canvasSize, float scale) {
    // For "stretched with margins" on 1920x1080 the anchor box is the whole canvas, the size
    // 1880x1020, the pivot point (960, 540) and the lower corner (20, 30).
    Vec2 a0{c.anchorMin.x * canvasSize.x, c.anchorMin.y * canvasSize.y};
    Vec2 a1{c.anchorMax.x * canvasSize.x, c.anchorMax.y * canvasSize.y};
    Vec2 size = a1 - a0 + c.size;
    // The pivot also picks the reference point inside the anchor box, so a pivot off centre shifts
    // a stretched rectangle's origin.
    Vec2 ref = a0 + Vec2{(a1.x - a0.x) * c.pivot.x, (a1.y - a0.y) * c.pivot.y};
    Vec2 pivotPoint = ref + c.pos;
    Vec2 min{pivotPoint.x - c.pivot.x * size.x, pivotPoint.y - c.pivot.y * size.y};
    return {min.x * scale, min.y * scale, size.x * scale, size.y * scale};
}

// The last case tells the pivot's two uses apart: at 1920x1080 its box runs from y 216 to 864, the
// reference is at 702, the pivot at 707 and the lower corner at (27.5, 221).
const LayoutCase kCases[] = {
    {"centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}},
    {"top right corner", {1, 1}, {1, 1}, {1, 1}, {-20, -30}, {300, 80}},
    {"bottom left, pivot at centre", {0, 0}, {0, 0}, {0.5f, 0.5f}, {150, 60}, {100, 40}},
    {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -60}},
    {"top bar", {0, 1}, {1, 1}, {0.5f, 1}, {0, -10}, {-100, 120}},
    {"left column, pivot off centre", {0, 0.2f}, {0, 0.8f}, {0.25f, 0.75f}, {50, 5}, {90, 0}},
};

}  // namespace

TEST(RectLayout, CanvasScaleBlendsWidthAndHeight) {
    engine::testing::World w;
    Canvas& canvas = makeCanvas(w.app());
    struct {
        int width, height;
    } sizes[] = {{1920, 1080}, {1280, 720}, {3840, 1080}, {1080, 1920}};
    for (auto s : sizes) {
        w.app().screen().width = s.width;
        w.app().screen().height = s.height;
        // The scale is the geometric mean of the two ratios: 1280x720 gives 2/3, 3840x1080 about
        // 1.414, and 1080x1920 gives 1 because its ratios cancel out.
        float want = std::sqrt((s.width / 1920.f) * (s.height / 1080.f));
        EXPECT_NEAR(canvas.scaleFactor(), want, 1e-4f) << s.width << "x" << s.height;
        EXPECT_NEAR(canvas.canvasSize().x * want, s.width, 0.01f);
        EXPECT_NEAR(canvas.canvasSize().y * want, s.height, 0.01f);
    }
}

TEST(RectLayout, AnchorsAndPivotsPlaceRectanglesAtTwoWindowSizes) {
    engine::testing::World w;
    Canvas& canvas = makeCanvas(w.app());
    std::vector<RectTransform*> rects;
    for (const auto& c : kCases)
        rects.push_back(&makeRect(w.app(), canvas.object(), c.name, c.anchorMin, c.anchorMax, c.pivot, c.pos, c.size));
    // Both windows are 16:9, so the canvas stays 1920x1080 units and the scale alone changes, from
    // 1 to 2/3.
    for (auto [width, height] : {std::pair{1920, 1080}, std::pair{1280, 720}}) {
        w.app().screen().width = width;
        w.app().screen().height = height;
        w.step();
        float scale = canvas.scaleFactor();
        for (std::size_t i = 0; i < rects.size(); ++i) {
            // rects was filled in the order of kCases, so i picks the rectangle and its case.
            expectRect(rects[i]->screenRect(), expectedScreenRect(kCases[i], canvas.canvasSize(), scale),
                       kCases[i].name);
            // The anchored position is what was set, whatever the window did.
            EXPECT_NEAR(rects[i]->anchoredPosition().x, kCases[i].pos.x, 1e-3f) << kCases[i].name;
            EXPECT_NEAR(rects[i]->anchoredPosition().y, kCases[i].pos.y, 1e-3f) << kCases[i].name;
        }
    }
}

TEST(RectLayout, ChildFollowsItsParentsResize) {
    engine::testing::World w;
    Canvas& canvas = makeCanvas(w.app());
    RectTransform& panel =
        makeRect(w.app(), canvas.object(), "Panel", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 300});
    RectTransform& corner = makeRect(w.app(), panel.object(), "Corner", {1, 0}, {1, 0}, {1, 0}, {-10, 10}, {50, 50});
    RectTransform& fill = makeRect(w.app(), panel.object(), "Fill", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20});
    w.step();
    Rect before = corner.screenRect();
    // The panel is centred at 960 and 400 wide, so its right edge is at 1160 and the corner's at
    // 1150.
    EXPECT_NEAR(before.xMax(), 960 + 200 - 10, 0.01f);
    EXPECT_NEAR(before.yMin(), 540 - 150 + 10, 0.01f);

    // The new size is read back without a step, so the children's rectangles must already follow
    // it.
    panel.setSizeDelta({600, 300});
    Rect after = corner.screenRect();
    EXPECT_NEAR(after.xMax(), 960 + 300 - 10, 0.01f) << "the corner keeps its offset from the new edge";
    // Stretched anchors take the parent's width plus the delta: 600 - 20.
    EXPECT_NEAR(fill.size().x, 580, 0.01f);
    EXPECT_NEAR(corner.anchoredPosition().x, -10, 1e-3f);
}

TEST(RectLayout, MovingTheTransformMovesTheAnchoredPosition) {
    engine::testing::World w;
    Canvas& canvas = makeCanvas(w.app());
    RectTransform& r = makeRect(w.app(), canvas.object(), "R", {1, 1}, {1, 1}, {0.5f, 0.5f}, {-100, -100}, {50, 50});
    w.step();
    // Screen canvases have screen pixels as world space.
    r.transform().setPosition({100, 200, 0});
    Vec2 ap = r.anchoredPosition();
    // The anchor is the window's top right corner, so the position (100, 200) reads back as
    // (-1820, -880).
    EXPECT_NEAR(ap.x, 100 - 1920, 1e-2f);
    EXPECT_NEAR(ap.y, 200 - 1080, 1e-2f);
    // Half the window: the canvas scale halves, the rectangle keeps its anchored position.
    w.app().screen().width = 960;
    w.app().screen().height = 540;
    w.step();
    EXPECT_NEAR(r.anchoredPosition().x, ap.x, 1e-2f);
    // At scale 0.5 the pivot lands at 960 - 910 = 50.
    EXPECT_NEAR(r.transform().position().x, 960 + ap.x * 0.5f, 1e-2f);
}

TEST(RectLayout, ScreenAndLocalPointsConvertBothWays) {
    engine::testing::World w;
    w.app().screen().width = 1280;
    w.app().screen().height = 720;
    Canvas& canvas = makeCanvas(w.app());
    RectTransform& parent =
        makeRect(w.app(), canvas.object(), "Parent", {0, 0}, {0, 0}, {0, 0}, {300, 200}, {400, 400});
    parent.transform().setLocalRotationZ(30.f);
    parent.transform().setLocalScale({1.5f, 0.5f, 1});
    RectTransform& child =
        makeRect(w.app(), parent.object(), "Child", {0, 0}, {0, 0}, {0.2f, 0.7f}, {120, 80}, {100, 60});
    w.step();

    // Local points are measured from the pivot. The child spans x from -20 to 80 and y from -42 to
    // 18, so (-20, 42) lies outside it and must convert all the same.
    for (Vec2 local : {Vec2{0, 0}, Vec2{-20, 42}, Vec2{80, -18}}) {
        Vec2 screen = child.localPointToScreenPoint(local);
        Vec2 back;
        ASSERT_TRUE(screenPointToLocalPointInRectangle(child, screen, back));
        EXPECT_NEAR(back.x, local.x, 1e-2f);
        EXPECT_NEAR(back.y, local.y, 1e-2f);
    }
    // The child's pivot sits on the parent's bottom-left corner plus the anchored position,
    // through the parent's rotation and scale and the canvas scale.
    float s = canvas.scaleFactor(), rad = 30.f * kDeg2Rad;
    // The order matters, as the parent's scale is uneven: scale first, giving (180, 40), then
    // rotate, then apply the canvas scale. The parent's pivot is its bottom-left corner, so the
    // turn leaves that corner at (300, 200) units.
    Vec2 inParent{120 * 1.5f, 80 * 0.5f};
    Vec2 rotated{inParent.x * std::cos(rad) - inParent.y * std::sin(rad),
                 inParent.x * std::sin(rad) + inParent.y * std::cos(rad)};
    Vec2 want = Vec2{300 * s, 200 * s} + rotated * s;
    Vec2 got = child.localPointToScreenPoint({0, 0});
    EXPECT_NEAR(got.x, want.x, 1e-2f);
    EXPECT_NEAR(got.y, want.y, 1e-2f);
    EXPECT_TRUE(child.containsScreenPoint(child.localPointToScreenPoint({10, 10})));
    // x = 200 is past the child's right edge at 80.
    EXPECT_FALSE(child.containsScreenPoint(child.localPointToScreenPoint({200, 10})));
}

TEST(RectLayout, OffsetsAreTheEdgesFromTheAnchors) {
    engine::testing::World w;
    Canvas& canvas = makeCanvas(w.app());
    RectTransform& r = makeRect(w.app(), canvas.object(), "R", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    r.setOffsetMin({10, 20});
    r.setOffsetMax({-30, -40});
    Rect want{10 - 960.f, 20 - 540.f, 1920 - 40.f, 1080 - 60.f};
    // rect() is relative to the pivot, here the centre, so its corner is at (-940, -510). It is
    // read before any step.
    expectRect(r.rect(), {-want.width * 0.5f, -want.height * 0.5f, want.width, want.height}, "size");
    w.step();
    expectRect(r.screenRect(), {10, 20, 1920 - 40.f, 1080 - 60.f}, "screen");
}

TEST(DirtyLayoutTest, AnUnchangedTreeIsNotWalkedAndAChangeIsLaidOutBeforeDrawing) {
    engine::testing::World world;
    App& app = world.app();
    auto& ui = app.service<UiService>();
    Object& canvas = app.createObject("Canvas");
    canvas.addComponent<Canvas>();
    Object& panel = app.createObject("Panel", &canvas);
    RectTransform& pr = panel.addComponent<RectTransform>();
    pr.setSizeDelta({200, 100});
    panel.addComponent<Image>();
    Object& corner = app.createObject("Corner", &panel);
    RectTransform& cr = corner.addComponent<RectTransform>();
    cr.setAnchors({1, 1}, {1, 1});
    cr.setSizeDelta({20, 20});
    cr.setAnchoredPosition({-10, -10});
    corner.addComponent<Image>();
    // These images add nodes that a needless walk would count.
    for (int i = 0; i < 20; ++i) app.createObject("Still" + std::to_string(i), &canvas).addComponent<Image>();
    world.step();
    // Measured from the panel's centre: half of 200, less 10.
    EXPECT_EQ(corner.transform().localPosition().x, 90.f);

    // Frames, raycasts and draws of a steady interface walk nothing.
    NullRenderDevice device;
    // The count only has to stay equal, whatever the first layout cost.
    const long settled = ui.nodesWalked();
    world.pointerMove({960, 540});
    world.step(3);
    ui.drawInterface(device);
    EXPECT_NE(ui.raycast({960, 540}), nullptr);
    EXPECT_EQ(ui.nodesWalked(), settled);

    // A rectangle changed after the frame's layout is laid out by the draw that follows.
    pr.setSizeDelta({400, 100});
    ui.drawInterface(device);
    EXPECT_EQ(corner.transform().localPosition().x, 190.f) << "the corner follows its parent's new size";
    EXPECT_GT(ui.nodesWalked(), settled);
    // Taken after the draw, so the step that follows shows that the draw left nothing to lay out
    // again.
    const long relaid = ui.nodesWalked();
    world.step();
    EXPECT_EQ(ui.nodesWalked(), relaid) << "laid out once";
    // Moving one image is found by the next raycast; hiding it by the one after.
    const Vec2 at = cr.localPointToScreenPoint({0, 0});
    EXPECT_EQ(ui.raycast(at), corner.getComponent<Image>());
    // Moved through its transform, the 20-unit corner leaves the point, which is still inside the
    // panel: (190, 40) against half sizes of 200 and 50.
    corner.transform().setLocalPosition(corner.transform().localPosition() + Vec3{0, 300, 0});
    EXPECT_EQ(ui.raycast(at), panel.getComponent<Image>());
    panel.setActive(false);
    // Hiding the panel hides its child too, and none of the still images reaches this point.
    EXPECT_EQ(ui.raycast(at), nullptr);
}
