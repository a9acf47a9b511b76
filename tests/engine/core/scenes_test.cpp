/*
 * Loads scenes registered by name and checks what is replaced, what survives and what a failed
 * load leaves behind. The fixture registers two scenes that each build one object with a Marker,
 * so the active scene can be told by name, by lookup or by the count of destroyed markers. A plain
 * load is followed by a step or goes through the world's own load helper, while a background load
 * is watched through the operation it returns.
 */
#include <gtest/gtest.h>

#include "engine/core/app.h"
#include "engine/testing/world.h"

using namespace engine;

namespace {

struct Marker : Component {
    // One counter serves every test in the process, so SetUp sets it back to 0 before each of
    // them.
    static int destroyed;
    void onDestroy() override { ++destroyed; }
};
int Marker::destroyed = 0;

class ScenesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Marker::destroyed = 0;
        world.app().registerScene("One", [](Scene& s) { s.createObject("one").addComponent<Marker>(); });
        world.app().registerScene("Two", [](Scene& s) { s.createObject("two").addComponent<Marker>(); });
    }
    engine::testing::World world;
};

TEST_F(ScenesTest, LoadReplacesSceneButKeepsPersistentObjects) {
    Object& keeper = world.app().createObject("keeper");
    world.app().dontDestroyOnLoad(keeper);
    Ref<Object> rk = keeper;
    int loads = 0;
    auto sub = world.app().sceneLoaded.subscribe([&](Scene& s) {
        ++loads;
        EXPECT_EQ(s.name(), world.app().activeScene().name());
    });
    world.load("One");
    EXPECT_EQ(world.app().activeScene().name(), "One");
    ASSERT_NE(world.app().find("one"), nullptr);
    world.load("Two");
    EXPECT_EQ(world.app().find("one"), nullptr);
    EXPECT_NE(world.app().find("two"), nullptr);
    // Only the marker of "one" has gone; the one in the scene just loaded is still alive.
    EXPECT_EQ(Marker::destroyed, 1);
    EXPECT_TRUE(rk);
    EXPECT_EQ(loads, 2);
    // "two" is the single root here, so the kept object is not listed under the active scene.
    EXPECT_EQ(world.app().activeScene().rootObjects().size(), 1u);
}

TEST_F(ScenesTest, BackgroundLoadHoldsAtNinetyPercent) {
    world.load("One");
    auto op = world.app().loadSceneAsync("Two");
    op->allowSceneActivation = false;
    world.step(10);
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_NE(world.app().find("one"), nullptr) << "the old scene stays until activation";
    op->allowSceneActivation = true;
    // Raising the flag does not activate the scene by itself in this test; the checks come after
    // one more frame.
    world.step();
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1.f);
    EXPECT_NE(world.app().find("two"), nullptr);
}

TEST_F(ScenesTest, UnknownSceneIsRefusedWithALogLine) {
    world.load("One");
    world.app().loadScene("Nope");
    world.step();
    EXPECT_EQ(world.app().activeScene().name(), "One");
    EXPECT_TRUE(world.log().contains(LogLevel::Error, "Nope"));
}

TEST_F(ScenesTest, BackgroundLoadOfAnUnknownSceneFails) {
    world.load("One");
    auto op = world.app().loadSceneAsync("Nope");
    // An unknown name is settled before any step: the operation is both failed and done, so code
    // that waits on isDone must also ask failed.
    EXPECT_TRUE(op->failed());
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 0.f) << "nothing was loaded";
    world.step(5);
    EXPECT_EQ(world.app().activeScene().name(), "One");
    EXPECT_TRUE(world.log().contains(LogLevel::Error, "Nope"));

    auto good = world.app().loadSceneAsync("Two");
    EXPECT_FALSE(good->failed());
    world.step(5);
    EXPECT_TRUE(good->isDone());
    EXPECT_FALSE(good->failed());
}

}  // namespace
