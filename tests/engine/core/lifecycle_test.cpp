/*
 * Pins down the order in which the engine calls component hooks, and what becomes of objects,
 * handles and transforms as things are woken, disabled, moved and destroyed. Probe components
 * append each hook call to one shared list, and the tests compare that list with the exact
 * sequence expected. Creating, enabling and disabling take effect inside the call that causes
 * them, start and the updates need a world step, and destruction is carried out at the end of a
 * step.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/app.h"
#include "engine/testing/world.h"

using namespace engine;

namespace {

// Shared by all the components here, so calls from different objects land in one sequence. SetUp
// empties it, since it outlives each test's world.
std::vector<std::string> g_calls;

// Logs each hook as "id:hook". The id tells apart probes on different objects.
struct Probe : Component {
    std::string id;
    explicit Probe(std::string i) : id(std::move(i)) {}
    void onCreate() override { g_calls.push_back(id + ":create"); }
    void onEnable() override { g_calls.push_back(id + ":enable"); }
    void start() override { g_calls.push_back(id + ":start"); }
    void update(float) override { g_calls.push_back(id + ":update"); }
    void onDisable() override { g_calls.push_back(id + ":disable"); }
    void onDestroy() override { g_calls.push_back(id + ":destroy"); }
};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { g_calls.clear(); }
    engine::testing::World world;
};

TEST_F(LifecycleTest, RunsHooksInOrderAcrossFrames) {
    Object& o = world.app().createObject("a");
    o.addComponent<Probe>("a");
    // Create and enable have already run when addComponent returns; start waits for the first step
    // and comes just before the first update.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a:create", "a:enable"}));
    world.step();
    world.step();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a:create", "a:enable", "a:start", "a:update", "a:update"}));
    g_calls.clear();
    o.setActive(false);
    world.step();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a:disable"}));
    g_calls.clear();
    world.app().destroy(o);
    EXPECT_TRUE(g_calls.empty()) << "destruction waits for the end of the frame";
    world.step();
    // No second "a:disable": the object was already inactive when it was destroyed.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a:destroy"}));
}

TEST_F(LifecycleTest, CreationUnderInactiveParentWaitsForActivation) {
    Object& parent = world.app().createObject("p");
    parent.setActive(false);
    // The child's own active flag is untouched; it is the inactive parent that holds back its
    // hooks.
    Object& child = world.app().createObject("c", &parent);
    child.addComponent<Probe>("c");
    world.step();
    EXPECT_TRUE(g_calls.empty());
    EXPECT_FALSE(child.activeInHierarchy());
    parent.setActive(true);
    // Checked before any step: the waiting create and enable run inside setActive.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"c:create", "c:enable"}));
    world.step();
    EXPECT_EQ(g_calls.back(), "c:update");
}

// The builder logs "built" last, so its place at the front of the list shows that no hook ran
// while the tree was still being put together. Waking then goes from root to leaf, with create and
// enable paired for each object.
TEST_F(LifecycleTest, TemplateBuildsBeforeWaking) {
    Prefab p{"tree", [](Object& root) {
                 root.addComponent<Probe>("root");
                 Object& leaf = root.scene().createObject("leaf", &root);
                 leaf.addComponent<Probe>("leaf");
                 g_calls.push_back("built");
             }};
    Object& o = world.app().instantiate(p, Vec3{3, 4, 0});
    EXPECT_EQ(g_calls, (std::vector<std::string>{"built", "root:create", "root:enable", "leaf:create", "leaf:enable"}));
    EXPECT_EQ(o.transform().position(), (Vec3{3, 4, 0}));
    EXPECT_NE(o.transform().find("leaf"), nullptr);
}

// Destroys another object and then its own from inside update, the moment when a scene walking its
// components is most easily upset. The Ref gives null once the other object is gone, so it is
// tested before use.
struct SelfDestroyer : Component {
    Ref<Object> other;
    void update(float) override {
        if (auto* o = other.get()) app().destroy(*o);
        app().destroy(object());
    }
};

TEST_F(LifecycleTest, DestructionMidFrameKeepsUpdatesSafe) {
    Object& a = world.app().createObject("a");
    // Created after a, so b's update comes after a has already asked for its destruction.
    Object& b = world.app().createObject("b");
    b.addComponent<Probe>("b");
    a.addComponent<SelfDestroyer>().other = b;
    Ref<Object> ra = a, rb = b;
    world.step();
    // b still updated this frame (destruction is deferred), then both are gone.
    EXPECT_EQ(g_calls,
              (std::vector<std::string>{"b:create", "b:enable", "b:start", "b:update", "b:disable", "b:destroy"}));
    EXPECT_FALSE(ra);
    EXPECT_FALSE(rb);
    world.step();
    // Still six calls: nothing of b runs in a later frame.
    EXPECT_EQ(g_calls.size(), 6u);
}

TEST_F(LifecycleTest, HandlesGoEmptyAndDoNotResolveToReusedSlots) {
    Object& a = world.app().createObject("a");
    Probe& p = a.addComponent<Probe>("a");
    Ref<Object> ra = a;
    // A component handle empties along with the object that owns it.
    Ref<Probe> rp = p;
    EXPECT_EQ(rp.get(), &p);
    world.app().destroy(a);
    EXPECT_TRUE(ra) << "still there until the end of the frame";
    world.step();
    EXPECT_FALSE(ra);
    EXPECT_FALSE(rp);
    // A new object may take the freed slot; the old handle must not see it.
    Object& b = world.app().createObject("b");
    EXPECT_FALSE(ra);
    EXPECT_EQ(Ref<Object>(b).get(), &b);
}

TEST_F(LifecycleTest, ComponentDisableAndChildDeactivation) {
    Object& parent = world.app().createObject("p");
    Object& child = world.app().createObject("c", &parent);
    Probe& pc = child.addComponent<Probe>("c");
    world.step();
    g_calls.clear();
    pc.setEnabled(false);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"c:disable"}));
    world.step();
    EXPECT_EQ(g_calls.size(), 1u) << "a disabled component gets no update";
    pc.setEnabled(true);
    // Deactivating the parent disables the child's component at once, though neither the child nor
    // the component was switched off itself.
    parent.setActive(false);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"c:disable", "c:enable", "c:disable"}));
}

TEST_F(LifecycleTest, FindByTagNameAndType) {
    Object& a = world.app().createObject("alpha");
    a.setTag("WoodTarget");
    a.addComponent<Probe>("a");
    Object& b = world.app().createObject("beta");
    b.addComponent<Probe>("b");
    b.setActive(false);
    EXPECT_EQ(world.app().findWithTag("WoodTarget"), &a);
    EXPECT_EQ(world.app().find("beta"), nullptr) << "inactive objects are not found by name";
    // The type search skips the inactive beta unless true is passed.
    EXPECT_EQ(world.app().findObjectsOfType<Probe>().size(), 1u);
    EXPECT_EQ(world.app().findObjectsOfType<Probe>(true).size(), 2u);
}

TEST_F(LifecycleTest, TransformsComposeThroughParents) {
    Object& p = world.app().createObject("p");
    p.transform().setLocalPosition({10, 0, 0});
    p.transform().setLocalRotationZ(90);
    p.transform().setLocalScale({2, 2, 1});
    Object& c = world.app().createObject("c", &p);
    c.transform().setLocalPosition({1, 0, 0});
    // Scale, then rotation, then translation: (1, 0, 0) doubles to (2, 0, 0), turns 90 degrees to
    // (0, 2, 0) and shifts to (10, 2, 0).
    Vec3 w = c.transform().position();
    EXPECT_NEAR(w.x, 10, 1e-5);
    EXPECT_NEAR(w.y, 2, 1e-5);
    c.transform().setPosition({0, 0, 0});
    EXPECT_NEAR(c.transform().position().x, 0, 1e-5);
    // The way back: the offset from the parent is (-10, 0, 0), which turned by -90 degrees is (0,
    // 10, 0) and halved is (0, 5, 0).
    EXPECT_NEAR(c.transform().localPosition().y, 5, 1e-5);
    // Reparenting keeps the world position by default.
    c.transform().setParent(nullptr);
    EXPECT_NEAR(c.transform().position().x, 0, 1e-5);
    // With the parent gone, its scale of 2 is folded into the child's own, so the child keeps its
    // size in the world.
    EXPECT_NEAR(c.transform().localScale().x, 2, 1e-5);
}

// Wakes and creates objects from inside start and update, to show which of them still join the
// running frame.
struct Waker : Component {
    std::vector<Ref<Object>> wake;
    Prefab spawn;
    void start() override {
        g_calls.push_back("w:start");
        for (auto& r : wake)
            if (Object* o = r.get()) o->setActive(true);
        if (spawn) app().instantiate(spawn);
    }
    void update(float) override {
        g_calls.push_back("w:update");
        if (spawn) app().instantiate(spawn);
        // Cleared after the first update, so exactly two objects are made: one from start and one
        // from here.
        spawn = {};
    }
};

// Its "late" entry closes each frame's list, since lateUpdate runs after every update.
struct LateProbe : Component {
    void lateUpdate(float) override { g_calls.push_back("late"); }
};

TEST_F(LifecycleTest, StartsFollowWakeOrderWhateverOrderThingsWereEnabledIn) {
    App& app = world.app();
    Object& early = app.createObject("early");
    early.setActive(false);
    early.addComponent<Probe>("early");  // wakes first in the list, enabled last
    Object& w = app.createObject("w");
    Waker& waker = w.addComponent<Waker>();
    Object& late = app.createObject("late");
    late.setActive(false);
    late.addComponent<Probe>("late");
    late.addComponent<LateProbe>();
    waker.wake = {early.ref(), late.ref()};
    waker.spawn = Prefab{"made", [](Object& o) { o.addComponent<Probe>("made"); }};
    world.step();
    // The waker's start wakes both; the sweep has passed "early" (it starts next frame) but not
    // "late". What start and update create starts the next frame.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"w:start", "early:create", "early:enable", "late:create",
                                                 "late:enable", "made:create", "made:enable", "late:start", "w:update",
                                                 "made:create", "made:enable", "late:update", "late"}));
    g_calls.clear();
    world.step();
    // Both made objects start together with early, ahead of any update. The updates then follow
    // wake order, with early in front of w although w started a frame sooner.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"early:start", "made:start", "made:start", "early:update", "w:update",
                                                 "late:update", "made:update", "made:update", "late"}));
}

TEST_F(LifecycleTest, DestroyingKeepsTheSceneInCreationOrder) {
    App& app = world.app();
    std::vector<Object*> made;
    for (int i = 0; i < 40; ++i) made.push_back(&app.createObject(std::to_string(i)));
    // Destroys 0, 3, 6 up to 39, 14 of the 40. From the next step on, only pointers at indices not
    // divisible by 3 may be used.
    for (int i = 0; i < 40; i += 3) app.destroy(*made[static_cast<std::size_t>(i)]);
    world.step();
    std::vector<std::string> left, expected;
    for (auto& o : app.activeScene().objects()) left.push_back(o->name());
    for (int i = 0; i < 40; ++i)
        if (i % 3) expected.push_back(std::to_string(i));
    // The order is compared too, so filling a gap with the last object would fail here.
    EXPECT_EQ(left, expected);
    EXPECT_EQ(app.activeScene().rootObjects().size(), expected.size());
    EXPECT_EQ(app.find("4"), made[4]);
    made[4]->transform().setAsFirstSibling();
    EXPECT_EQ(app.activeScene().rootObjects().front(), made[4]);
    EXPECT_EQ(made[5]->transform().siblingIndex(), 3);  // 4, 1, 2, 5
}

}  // namespace
