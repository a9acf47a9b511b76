// Shapes of the three collider kinds under rotation, non-uniform scale, offsets, mirroring and
// parents: each case places one collider and asks a circle (or a point when the radius is 0).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/physics/collider_2d.h"
#include "engine/physics/physics_2d.h"
#include "engine/testing/world.h"

using namespace engine;

namespace {

// An empty {} means the origin, no turn and scale 1, so a case spells out only what it changes.
struct Placement {
    Vec3 position;
    float rotation = 0.f;
    Vec3 scale{1.f, 1.f, 1.f};
    bool underRotatedParent = false;  // parent at the origin turned 90 degrees
};

// Sets local values, so a parent's turn applies on top. Under the parent turned 90 degrees, a
// child at local (1, 0) lands at world (0, 1), and its local x axis runs along world y.
Object& place(App& app, const Placement& p) {
    Object* parent = nullptr;
    if (p.underRotatedParent) {
        parent = &app.createObject("parent");
        parent->transform().setLocalRotationZ(90.f);
    }
    Object& o = app.createObject("shape", parent);
    o.transform().setLocalPosition(p.position);
    o.transform().setLocalRotationZ(p.rotation);
    o.transform().setLocalScale(p.scale);
    return o;
}

using Maker = std::function<Collider2D&(Object&)>;

// The values are captured by copy because the returned maker runs after this function has ended.
// The offset is in the object's own units, so it is turned and scaled together with the object.
Maker circle(float radius, Vec2 offset = {}) {
    return [=](Object& o) -> Collider2D& {
        auto& c = o.addComponent<CircleCollider2D>();
        c.radius = radius;
        c.offset = offset;
        return c;
    };
}

Maker box(Vec2 size, Vec2 offset = {}) {
    return [=](Object& o) -> Collider2D& {
        auto& c = o.addComponent<BoxCollider2D>();
        c.size = size;
        c.offset = offset;
        return c;
    };
}

// The points are copied into the maker and again into each collider, so one maker can serve
// several objects.
Maker polygon(std::vector<Vec2> points) {
    return [=](Object& o) -> Collider2D& {
        auto& c = o.addComponent<PolygonCollider2D>();
        c.points = points;
        return c;
    };
}

const std::vector<Vec2> kL = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};  // concave: notch at (1..2, 1..2)

// The point and radius are in world space, whereas the maker's sizes and offsets are local to the
// object.
struct Case {
    std::string name;
    Maker make;
    Placement at;
    Vec2 point;
    float radius;
    bool hit;
};

std::vector<Case> cases() {
    // The scaled box under the turned parent covers x -0.5 to 0.5 and y 0 to 2, so (0, 1.9) is
    // inside. In the L, (1.5, 1.5) is 0.5 from both notch edges: radius 0.1 misses and 0.55
    // reaches. The triangle turned 180 at (5, 5) has corners (5, 5), (4, 5) and (5, 4), which
    // takes in (4.6, 4.6).
    return {
        // Circles: the larger axis scale wins, so a stretched circle stays a circle.
        {"circle scaled 2x1 reaches 1 along x", circle(0.5f), {{3, 0}, 0, {2, 1, 1}}, {3.9f, 0}, 0.05f, true},
        {"circle scaled 2x1 stops short of 1.2", circle(0.5f), {{3, 0}, 0, {2, 1, 1}}, {4.2f, 0}, 0.1f, false},
        {"circle scaled 2x1 also reaches 1 along y", circle(0.5f), {{3, 0}, 0, {2, 1, 1}}, {3, 0.95f}, 0.f, true},
        {"circle offset turns with the object", circle(0.25f, {1, 0}), {{0, 0}, 90}, {0, 1}, 0.f, true},
        {"circle offset not left unturned", circle(0.25f, {1, 0}), {{0, 0}, 90}, {1, 0}, 0.2f, false},
        {"circles that just touch overlap", circle(1.f), {}, {2, 0}, 1.f, true},
        // Boxes.
        {"box 2x1 turned 90 is tall", box({2, 1}), {{0, 0}, 90}, {0, 0.9f}, 0.f, true},
        {"box 2x1 turned 90 is narrow", box({2, 1}), {{0, 0}, 90}, {0.9f, 0}, 0.1f, false},
        {"box turned 45 reaches its corner", box({2, 2}), {{0, 0}, 45}, {1.3f, 0}, 0.f, true},
        {"box turned 45 misses its old corner", box({2, 2}), {{0, 0}, 45}, {0.9f, 0.9f}, 0.f, false},
        {"box stretched 3x along x", box({1, 1}), {{10, 0}, 0, {3, 1, 1}}, {11.4f, 0}, 0.f, true},
        {"box stretched keeps its height", box({1, 1}), {{10, 0}, 0, {3, 1, 1}}, {10, 0.7f}, 0.1f, false},
        {"circle reaches a box edge", box({1, 1}), {{10, 0}, 0, {3, 1, 1}}, {10, 0.7f}, 0.25f, true},
        {"box offset is scaled", box({1, 1}, {1, 0}), {{0, 0}, 0, {2, 2, 1}}, {2.9f, 0}, 0.f, true},
        {"box under a turned parent, scaled child", box({1, 1}), {{1, 0}, 0, {2, 1, 1}, true}, {0, 1.9f}, 0.f, true},
        {"box under a turned parent is narrow", box({1, 1}), {{1, 0}, 0, {2, 1, 1}, true}, {0.9f, 1}, 0.1f, false},
        // Polygons, concave and mirrored.
        {"polygon arm", polygon(kL), {}, {0.5f, 1.5f}, 0.f, true},
        {"polygon notch stays empty", polygon(kL), {}, {1.5f, 1.5f}, 0.1f, false},
        {"polygon notch edge reached", polygon(kL), {}, {1.5f, 1.5f}, 0.55f, true},
        {"polygon mirrored by negative scale", polygon(kL), {{0, 0}, 0, {-1, 1, 1}}, {-1.5f, 0.5f}, 0.f, true},
        {"polygon mirrored leaves +x", polygon(kL), {{0, 0}, 0, {-1, 1, 1}}, {1.5f, 0.5f}, 0.f, false},
        {"triangle turned 180", polygon({{0, 0}, {1, 0}, {0, 1}}), {{5, 5}, 180}, {4.6f, 4.6f}, 0.f, true},
        {"triangle turned 180 leaves its old side",
         polygon({{0, 0}, {1, 0}, {0, 1}}),
         {{5, 5}, 180},
         {5.3f, 5.3f},
         0.f,
         false},
    };
}

}  // namespace

TEST(ColliderShapesTest, OverlapFollowsTheWorldTransform) {
    for (const Case& c : cases()) {
        // A new world for each case keeps earlier shapes out of the result, so the expected count
        // is exactly 1 or 0.
        engine::testing::World world;
        Object& o = place(world.app(), c.at);
        Collider2D& col = c.make(o);
        auto& physics = world.app().service<Physics2D>();
        // No step comes before the query, so it must already see the transform and the shape
        // values set just above.
        auto found = physics.overlapCircleAll(c.point, c.radius);
        EXPECT_EQ(found.size(), c.hit ? 1u : 0u) << c.name;
        if (c.hit && found.size() == 1) {
            EXPECT_EQ(found[0], &col) << c.name;
        }
        // With radius 0 the same question can be put as a point, and the collider and the service
        // must both agree with the circle query.
        if (c.radius == 0.f) {
            EXPECT_EQ(col.overlapPoint(c.point), c.hit) << c.name;
            EXPECT_EQ(physics.overlapPoint(c.point), c.hit ? &col : nullptr) << c.name;
        }
    }
}

// Extents are half sizes, so the 2x1 box turned 90 gives 0.5 by 1. For the circle scaled 1x3, the
// larger scale makes the radius 0.5 * 3 = 1.5 on both axes, and the offset of 1 becomes 3, which
// puts the centre at y = 1 + 3 = 4. The mirrored L spans x -2 to 0, hence its centre at x = -1.
TEST(ColliderShapesTest, BoundsEncloseTheTurnedAndScaledShape) {
    struct BoundsCase {
        std::string name;
        Maker make;
        Placement at;
        Vec2 center, extents;
    };
    const std::vector<BoundsCase> table = {
        {"box 2x1 turned 90", box({2, 1}), {{3, 4}, 90}, {3, 4}, {0.5f, 1.f}},
        {"box turned 45", box({2, 2}), {{0, 0}, 45}, {0, 0}, {1.41421f, 1.41421f}},
        {"circle scaled 1x3 with offset", circle(0.5f, {0, 1}), {{1, 1}, 0, {1, 3, 1}}, {1, 4}, {1.5f, 1.5f}},
        {"L mirrored", polygon(kL), {{0, 0}, 0, {-1, 1, 1}}, {-1, 1}, {1, 1}},
    };
    for (const BoundsCase& c : table) {
        engine::testing::World world;
        Collider2D& col = c.make(place(world.app(), c.at));
        Bounds2D b = col.bounds();
        // The tolerance takes up float rounding in the rotation and the shortened 1.41421.
        EXPECT_NEAR(b.center().x, c.center.x, 1e-4f) << c.name;
        EXPECT_NEAR(b.center().y, c.center.y, 1e-4f) << c.name;
        EXPECT_NEAR(b.extents().x, c.extents.x, 1e-4f) << c.name;
        EXPECT_NEAR(b.extents().y, c.extents.y, 1e-4f) << c.name;
    }
}

TEST(ColliderShapesTest, BadShapeSettingsAreLoggedAndMatchNothing) {
    engine::testing::World world;
    Object& o = world.app().createObject("fence");
    auto& poly = o.addComponent<PolygonCollider2D>();  // no points: a shape left unset in scene data
    Object& o2 = world.app().createObject("odd");
    o2.setLayer(40);
    o2.addComponent<CircleCollider2D>();
    world.step();
    EXPECT_TRUE(world.log().contains(LogLevel::Warning, "'fence' has 0 points"));
    EXPECT_TRUE(world.log().contains(LogLevel::Warning, "'odd' is on layer 40"));
    auto& physics = world.app().service<Physics2D>();
    // A radius of 5 around the origin covers both objects, so an empty result shows that neither
    // the polygon without points nor the circle on layer 40 takes part.
    EXPECT_TRUE(physics.overlapCircleAll({0, 0}, 5.f).empty());
    EXPECT_FALSE(poly.overlapPoint({0, 0}));
}
