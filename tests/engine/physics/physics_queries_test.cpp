// Queries over many colliders: layer masks, the switches that hide a collider, moving colliders,
// result order, pointer targets, and the grid against a plain scan while things move.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/physics/collider_2d.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics_2d.h"
#include "engine/testing/world.h"

using namespace engine;

namespace {

// pos is a world position even when a parent is given. The radius is set after the component has
// been added, so a query has to use the value as it stands later.
CircleCollider2D& circleAt(App& app, const std::string& name, Vec3 pos, float radius = 0.5f, Object* parent = nullptr) {
    Object& o = app.createObject(name, parent);
    o.transform().setPosition(pos);
    auto& c = o.addComponent<CircleCollider2D>();
    c.radius = radius;
    return c;
}

// Pointers differ from one world to the next and names do not, so results turned into names can be
// compared across worlds, order included.
std::vector<std::string> names(const std::vector<Collider2D*>& cs) {
    std::vector<std::string> out;
    for (Collider2D* c : cs) out.push_back(c->object().name());
    return out;
}

}  // namespace

TEST(PhysicsQueriesTest, LayerMasksSelectByTheObjectsLayer) {
    engine::testing::World world;
    App& app = world.app();
    auto& physics = app.service<Physics2D>();
    ASSERT_TRUE(physics.layers().setName(6, "Tree"));
    // The name given through this world's service is visible to LayerMask's static calls; a name
    // nobody set gives -1.
    EXPECT_EQ(LayerMask::nameToLayer("Tree"), 6);
    EXPECT_EQ(LayerMask::nameToLayer("Default"), 0);
    EXPECT_EQ(LayerMask::nameToLayer("Rock"), -1);
    EXPECT_FALSE(physics.layers().setName(7, "Tree"));  // a name belongs to one layer

    circleAt(app, "ground", {0, 0}).object().setLayer(0);
    circleAt(app, "tree", {0.2f, 0}).object().setLayer(6);
    auto& drop = circleAt(app, "drop", {-0.2f, 0});
    drop.object().setLayer(7);

    using Names = std::vector<std::string>;
    // The three circles have radius 0.5 and centres within 0.2 of the origin, so each one overlaps
    // the query and the mask alone decides the result.
    EXPECT_EQ(names(physics.overlapCircleAll({0, 0}, 0.1f, LayerMask::getMask({"Tree"}))), Names{"tree"});
    EXPECT_EQ(names(physics.overlapCircleAll({0, 0}, 0.1f, LayerMask::ofLayer(6) | LayerMask::ofLayer(7))),
              (Names{"tree", "drop"}));
    EXPECT_EQ(names(physics.overlapCircleAll({0, 0}, 0.1f)), (Names{"ground", "tree", "drop"}));
    EXPECT_TRUE(physics.overlapCircleAll({0, 0}, 0.1f, LayerMask{}).empty());  // an unset mask finds nothing

    // The unknown name adds no layer to the mask and is logged, while the known name beside it
    // still counts.
    EXPECT_EQ(LayerMask::getMask({"Tree", "Rock"}), LayerMask::ofLayer(6));
    EXPECT_TRUE(world.log().contains(LogLevel::Warning, "no layer is named 'Rock'"));

    drop.object().setLayer(6);  // the layer is read at query time
    EXPECT_EQ(names(physics.overlapCircleAll({0, 0}, 0.1f, LayerMask::getMask({"Tree"}))), (Names{"tree", "drop"}));
}

TEST(PhysicsQueriesTest, DisabledCollidersAndInactiveObjectsAreIgnored) {
    // Each row turns the same collider off and on by a different route, so one loop body can
    // demand the same behaviour of all of them.
    struct Switch {
        std::string name;
        std::function<void(Collider2D&, bool on)> set;
    };
    const std::vector<Switch> switches = {
        {"component enabled", [](Collider2D& c, bool on) { c.setEnabled(on); }},
        {"object active", [](Collider2D& c, bool on) { c.object().setActive(on); }},
        {"parent active", [](Collider2D& c, bool on) { c.transform().parent()->object().setActive(on); }},
        {"object's collider switch", [](Collider2D& c, bool on) { c.object().colliderEnabled = on; }},
    };
    for (const Switch& s : switches) {
        engine::testing::World world;
        App& app = world.app();
        Object& parent = app.createObject("parent");
        auto& c = circleAt(app, "tree", {1, 1}, 0.5f, &parent);
        auto& physics = app.service<Physics2D>();
        // Without this first hit the empty results below would prove nothing.
        ASSERT_EQ(physics.overlapCircleAll({1, 1}, 0.1f).size(), 1u) << s.name;
        s.set(c, false);
        // The three kinds of query are asked before any step, so switching off has to take effect
        // at once and in each of them.
        EXPECT_TRUE(physics.overlapCircleAll({1, 1}, 0.1f).empty()) << s.name;
        EXPECT_EQ(physics.overlapPoint({1, 1}), nullptr) << s.name;
        EXPECT_EQ(physics.pointerTarget({1, 1}), nullptr) << s.name;
        // A frame passes while the collider is hidden, and it must then come back without a
        // further step.
        world.step();
        s.set(c, true);
        EXPECT_EQ(physics.overlapCircleAll({1, 1}, 0.1f).size(), 1u) << s.name;
    }
}

TEST(PhysicsQueriesTest, DestroyedAndNotYetActiveObjectsAreIgnored) {
    engine::testing::World world;
    App& app = world.app();
    auto& physics = app.service<Physics2D>();
    auto& doomed = circleAt(app, "doomed", {0, 0});
    app.destroy(doomed.object());
    EXPECT_TRUE(physics.overlapCircleAll({0, 0}, 0.1f).empty());  // at once, not only at the frame's end
    world.step();
    // Queries skip the doomed collider right away; the count is read only after the frame has
    // ended.
    EXPECT_EQ(physics.colliderCount(), 0);

    // A collider made under an inactive parent joins the queries when the parent wakes.
    Object& hidden = app.createObject("pool");
    hidden.setActive(false);
    circleAt(app, "pooled", {2, 0}, 0.5f, &hidden);
    EXPECT_TRUE(physics.overlapCircleAll({2, 0}, 0.1f).empty());
    hidden.setActive(true);
    EXPECT_EQ(names(physics.overlapCircleAll({2, 0}, 0.1f)), std::vector<std::string>{"pooled"});
}

TEST(PhysicsQueriesTest, MovingCollidersAreFoundAtTheirNewPlace) {
    engine::testing::World world;
    App& app = world.app();
    auto& physics = app.service<Physics2D>();
    Object& flock = app.createObject("flock");
    auto& bird = circleAt(app, "bird", {1, 0}, 0.25f, &flock);
    // This query finds the bird at its old place first, so the later checks also show that nothing
    // is left behind there.
    ASSERT_EQ(physics.overlapCircleAll({1, 0}, 0.1f).size(), 1u);

    bird.transform().setPosition({12, -7, 0});  // far across the grid
    world.step();
    EXPECT_TRUE(physics.overlapCircleAll({1, 0}, 0.1f).empty());
    EXPECT_EQ(physics.overlapCircleAll({12, -7}, 0.1f).size(), 1u);

    // The flock moves from the origin by (-20, 3), which takes the bird from (12, -7) to (-8, -4)
    // though its own transform is not touched.
    flock.transform().setPosition({-20, 3, 0});  // the parent carries the child
    world.step();
    EXPECT_EQ(physics.overlapCircleAll({-8, -4}, 0.1f).size(), 1u);
    EXPECT_TRUE(physics.overlapCircleAll({12, -7}, 0.1f).empty());

    // A move after this frame's first query shows once the transforms are synced.
    bird.transform().setPosition({5, 5, 0});
    physics.syncTransforms();
    EXPECT_EQ(physics.overlapCircleAll({5, 5}, 0.1f).size(), 1u);
    // The collider's own calls always read the transform as it is.
    bird.transform().setPosition({6, 6, 0});
    EXPECT_TRUE(bird.overlapPoint({6, 6}));
    // The service finds the new place as well, with no sync or step in between.
    EXPECT_EQ(physics.overlapCircleAll({6, 6}, 0.1f).size(), 1u);
}

TEST(PhysicsQueriesTest, ResultsComeInEnableOrderAndFitTheCallersBuffer) {
    engine::testing::World world;
    App& app = world.app();
    auto& physics = app.service<Physics2D>();
    auto& a = circleAt(app, "a", {0, 0});
    circleAt(app, "b", {0.1f, 0});
    auto& c = circleAt(app, "c", {0, 0.1f});
    c.object().addComponent<BoxCollider2D>();  // a second collider on one object counts again
    using Names = std::vector<std::string>;
    EXPECT_EQ(names(physics.overlapCircleAll({0, 0}, 0.2f)), (Names{"a", "b", "c", "c"}));
    // Switching off and on puts "a" at the end, so the order is that of the latest enabling and
    // not of creation.
    a.setEnabled(false);
    a.setEnabled(true);
    EXPECT_EQ(names(physics.overlapCircleAll({0, 0}, 0.2f)), (Names{"b", "c", "c", "a"}));

    std::array<Collider2D*, 2> buffer{};
    // Four colliders match but the buffer holds two: the first two are written in the usual order
    // and the return value is the number written, not the number of matches. An empty buffer gives
    // 0.
    EXPECT_EQ(physics.overlapCircleNonAlloc({0, 0}, 0.2f, buffer), 2);
    EXPECT_EQ(buffer[0]->object().name(), "b");
    EXPECT_EQ(buffer[1]->object().name(), "c");
    EXPECT_EQ(physics.overlapCircleNonAlloc({0, 0}, 0.2f, std::span<Collider2D*>{}), 0);
}

TEST(PhysicsQueriesTest, PointerTargetIsTheNearestColliderUnderThePoint) {
    engine::testing::World world;
    App& app = world.app();
    auto& physics = app.service<Physics2D>();
    Object& far = circleAt(app, "far", {0, 0, 5}, 1.f).object();
    Object& near = circleAt(app, "near", {0.5f, 0, -1}, 1.f).object();
    Object& later = circleAt(app, "later", {-0.5f, 0, 5}, 1.f).object();
    // All three circles cover (0.1, 0), and the lower z counts as nearer, so -1 wins over 5.
    EXPECT_EQ(physics.pointerTarget({0.1f, 0}), &near);
    EXPECT_EQ(physics.pointerTarget({-0.8f, 0}), &later);  // same depth as "far": the later one is on top
    EXPECT_EQ(physics.pointerTarget({0.1f, 0}, LayerMask::ofLayer(3)), nullptr);
    EXPECT_EQ(physics.pointerTarget({9, 9}), nullptr);
    // (-0.2, 0) lies under all three circles, so switching off the winner each time uncovers the
    // next one in order.
    near.setActive(false);
    EXPECT_EQ(physics.pointerTarget({-0.2f, 0}), &later);
    later.setActive(false);
    EXPECT_EQ(physics.pointerTarget({-0.2f, 0}), &far);
}

TEST(PhysicsQueriesTest, BadQueriesFindNothingAndWarnOnce) {
    engine::testing::World world;
    App& app = world.app();
    auto& physics = app.service<Physics2D>();
    circleAt(app, "tree", {0, 0});
    EXPECT_TRUE(physics.overlapCircleAll({0, 0}, -1.f).empty());
    EXPECT_TRUE(physics.overlapCircleAll({std::nanf(""), 0}, 1.f).empty());
    EXPECT_EQ(physics.overlapPoint({0, std::nanf("")}), nullptr);
    // Three bad queries leave a single warning, and it is the one about the first of them, the
    // negative radius.
    EXPECT_EQ(world.log().count(LogLevel::Warning), 1);
    EXPECT_TRUE(world.log().contains(LogLevel::Warning, "radius -1"));
}

// The same scene in worlds with different grid cells must answer every query alike while
// colliders move, turn, grow, switch off and on; a cell as large as the field is a plain scan.
TEST(PhysicsQueriesTest, GridAgreesWithAPlainScanWhileThingsMove) {
    // Colliders are kept by creation index, so a change or a failure can name the same one in each
    // world.
    struct Run {
        std::unique_ptr<engine::testing::World> world;
        std::vector<Collider2D*> colliders;
    };
    // The huge cell has to stay last: the comparison takes runs.back() as its reference and checks
    // the others against it.
    const std::array<float, 3> cellSizes = {3.f, 0.5f, 1e6f};
    std::array<Run, 3> runs;  // an array ends its worlds in reverse order, as Apps must end
    for (std::size_t w = 0; w < runs.size(); ++w) {
        const float cell = cellSizes[w];
        Run& r = runs[w];
        r.world = std::make_unique<engine::testing::World>();
        App& app = r.world->app();
        app.service<Physics2D>().setCellSize(cell);
        // The generator and the distributions are made anew for each world, so all of them draw
        // the same numbers. The draws inside one braced list keep their order because such lists
        // are evaluated left to right.
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> x(-15.f, 15.f), y(-10.f, 10.f), unit(0.f, 1.f);
        for (int i = 0; i < 300; ++i) {
            Object& o = app.createObject(std::to_string(i));
            o.transform().setPosition({x(rng), y(rng), 0});
            o.transform().setLocalRotationZ(360.f * unit(rng));
            o.transform().setLocalScale({0.5f + unit(rng), 0.5f + unit(rng), 1});
            // Layers 0, 1 and 2 take turns, which are the ones the masked queries below pick from.
            o.setLayer(i % 3);
            Collider2D* c = nullptr;
            switch (i % 4) {
                case 0:
                    c = &o.addComponent<CircleCollider2D>();
                    break;
                case 1:
                    c = &o.addComponent<BoxCollider2D>();
                    break;
                case 2: {
                    auto& p = o.addComponent<PolygonCollider2D>();
                    p.points = {{-0.5f, -0.5f}, {0.6f, -0.2f}, {0.1f, 0.1f}, {0.3f, 0.7f}, {-0.4f, 0.4f}};
                    c = &p;
                    break;
                }
                default: {
                    auto& b = o.addComponent<BoxCollider2D>();
                    // Each index with i % 40 == 3 also has i % 4 == 3, so this branch sees all
                    // eight of them: 3, 43, up to 283. At scale 1 a width of 40 spans about 80
                    // cells of size 0.5.
                    b.size = i % 40 == 3 ? Vec2{40, 3} : Vec2{2, 0.5f};  // some wider than a cell run
                    c = &b;
                }
            }
            r.colliders.push_back(c);
        }
    }

    // The changes have a generator of their own, so they do not depend on how many numbers
    // building the worlds used up.
    std::mt19937 moves(11);
    std::uniform_real_distribution<float> unit(0.f, 1.f);
    for (int frame = 0; frame < 40; ++frame) {
        // One set of changes, applied alike to every world.
        struct Change {
            int index;
            int kind;
            // Both lie between 0 and 1 and are stretched by each kind to its own range: for a
            // jump, a = 0.5 gives x = 0.
            float a, b;
        };
        std::vector<Change> changes;
        // The cast drops the fraction, so 299.99 gives indices 0 to 299 and 4.99 gives kinds 0 to
        // 4. The list is drawn before the loop over the worlds; drawing inside it would give each
        // world different changes.
        for (int k = 0; k < 60; ++k)
            changes.push_back({static_cast<int>(unit(moves) * 299.99f), static_cast<int>(unit(moves) * 4.99f),
                               unit(moves), unit(moves)});
        for (Run& r : runs) {
            for (const Change& ch : changes) {
                Collider2D& c = *r.colliders[ch.index];
                Transform& t = c.transform();
                switch (ch.kind) {
                    case 0:
                        t.setPosition(t.position() + Vec3{ch.a - 0.5f, ch.b - 0.5f, 0});
                        break;  // drift
                    case 1:
                        // Maps the two numbers to x from -15 to 15 and y from -10 to 10, the field
                        // the colliders started in.
                        t.setPosition({ch.a * 30.f - 15.f, ch.b * 20.f - 10.f, 0});
                        break;  // jump
                    case 2:
                        t.setLocalRotationZ(ch.a * 360.f);
                        break;
                    case 3:
                        // The factors run from 0.2 to 2.2, so no collider shrinks to nothing.
                        t.setLocalScale({0.2f + 2.f * ch.a, 0.2f + 2.f * ch.b, 1});
                        break;
                    default:
                        // Switching back on moves a collider to the end of the result order. The
                        // worlds apply the list in the same sequence, so their orders stay
                        // comparable.
                        c.object().setActive(!c.object().activeSelf());
                }
            }
            r.world->step();
        }
        // Seeding with the frame number gives each frame other queries and lets a failing one be
        // repeated exactly.
        std::mt19937 queries(frame);
        std::uniform_real_distribution<float> qx(-16.f, 16.f), qy(-11.f, 11.f), qr(0.f, 2.f);
        for (int q = 0; q < 30; ++q) {
            Vec2 center{qx(queries), qy(queries)};
            // The first query of a frame takes in a large part of the 30 by 20 field at once; the
            // others stay within a radius of 2.
            float radius = q == 0 ? 25.f : qr(queries);
            // Odd queries ask for all layers, even ones for a single layer: q = 0, 2, 4 give
            // layers 0, 2, 1.
            LayerMask mask = q % 2 ? LayerMask::everything() : LayerMask::ofLayer(q % 3);
            auto expected = names(runs.back().world->app().service<Physics2D>().overlapCircleAll(center, radius, mask));
            // Stops before the last run, which supplied the expected names. The lists are compared
            // in order, so a grid that finds the right colliders in another sequence fails too.
            for (std::size_t i = 0; i + 1 < runs.size(); ++i)
                ASSERT_EQ(names(runs[i].world->app().service<Physics2D>().overlapCircleAll(center, radius, mask)),
                          expected)
                    << "cell " << cellSizes[i] << ", frame " << frame << ", query " << q;
        }
    }
}

TEST(PhysicsQueriesTest, QueriesRefreshOnlyTheCollidersThatMoved) {
    engine::testing::World world;
    App& app = world.app();
    auto& physics = app.service<Physics2D>();
    std::vector<CircleCollider2D*> field;
    // The trees stand in rows of ten, tree i at (i % 10, i / 10): number 15 is at (5, 1) and
    // number 32 at (3, 2), the two places asked about below.
    for (int i = 0; i < 50; ++i)
        field.push_back(
            &circleAt(app, "tree" + std::to_string(i), {static_cast<float>(i % 10), static_cast<float>(i / 10)}, 0.3f));
    Object& flock = app.createObject("flock");
    CircleCollider2D& bird = circleAt(app, "bird", {0, 0}, 0.3f, &flock);
    flock.transform().setPosition({20, 20, 0});
    world.step();
    // This query brings the colliders up to date before the refresh count is taken as the base for
    // the later comparisons.
    EXPECT_EQ(physics.overlapCircleAll({20, 20}, 0.1f).size(), 1u);

    // A standing field: frames of queries rebuild nothing.
    const long settled = physics.refreshCount();
    for (int f = 0; f < 5; ++f) {
        world.step();
        EXPECT_EQ(physics.overlapCircleAll({3, 2}, 0.1f).size(), 1u);
        EXPECT_EQ(physics.overlapPoint({5, 1}), field[15]);
    }
    EXPECT_EQ(physics.refreshCount(), settled);

    // One tree moved between two queries of the same frame is found by the second, and only it
    // is rebuilt; a parent's move carries its child's collider along.
    EXPECT_EQ(physics.overlapCircleAll({-7, -7}, 0.1f).size(), 0u);
    field[3]->transform().setPosition({-7, -7, 0});
    // No step comes between the move and this query, so the query itself has to notice the one
    // changed transform.
    EXPECT_EQ(names(physics.overlapCircleAll({-7, -7}, 0.1f)), std::vector<std::string>{"tree3"});
    EXPECT_EQ(physics.refreshCount(), settled + 1);
    // Two changes to the parent come before the next query, yet the child's collider is rebuilt
    // once: the count goes from settled + 1 to settled + 2.
    flock.transform().setLocalScale({2, 2, 1});
    flock.transform().setPosition({30, 30, 0});
    EXPECT_EQ(physics.overlapPoint({30.5f, 30}), &bird);  // radius 0.3 scaled to 0.6
    EXPECT_TRUE(physics.overlapCircleAll({20, 20}, 0.1f).empty());
    EXPECT_EQ(physics.refreshCount(), settled + 2);

    // Setting a value it already has is no change.
    field[4]->transform().setPosition(field[4]->transform().position());
    // The step and the query are the points where a rebuild could happen, so an unchanged count
    // afterwards shows that none was due.
    world.step();
    physics.overlapPoint({0, 0});
    EXPECT_EQ(physics.refreshCount(), settled + 2);
}
