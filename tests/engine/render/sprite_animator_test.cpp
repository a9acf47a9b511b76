/*
 * Steps a small test world and checks which state a sprite animator is in and which picture it
 * leaves on the renderer beside it. A test builds a controller of states, parameters and
 * transitions, hands it to the animator, steps, then reads the result back. The later tests attach
 * events to frames and record the order in which their handlers run. Timing rests on two numbers:
 * a step of 0.05 s and, at 10 frames a second, 0.1 s a frame.
 */
#include "engine/render/sprite_animator.h"

#include <gtest/gtest.h>

#include "engine/render/sprite_renderer.h"
#include "engine/testing/world.h"

namespace {

using namespace engine;
using Mode = AnimatorCondition::Mode;

class AnimatorTest : public ::testing::Test {
protected:
    AnimatorTest() : world(0.05f) {
        // Each frame is a Sprite of its own, because shown() tells them apart by comparing
        // handles, not pixels.
        for (int i = 0; i < 4; ++i) frames.push_back(Sprite::create(Texture2D::create(1, 1), {0, 0, 1, 1}));
        Object& o = world.app().createObject("Animal");
        renderer = &o.addComponent<SpriteRenderer>();
        animator = &o.addComponent<SpriteAnimator>();
    }
    // Which of `frames` the renderer shows (-1 for another sprite).
    int shown() const {
        for (std::size_t i = 0; i < frames.size(); ++i)
            if (renderer->sprite == frames[i]) return static_cast<int>(i);
        return -1;
    }
    engine::testing::World world;
    std::vector<SpritePtr> frames;
    // Both components belong to the object in world, so these pointers last as long as it does and
    // are not freed here.
    SpriteRenderer* renderer = nullptr;
    SpriteAnimator* animator = nullptr;
};

TEST_F(AnimatorTest, BoolParameterSwitchesStatesAndFramesAdvance) {
    auto c = std::make_shared<SpriteAnimatorController>();
    c->addBool("Sleep")
        .addState({"Idle", {frames[0], frames[1]}, 10.f, true})  // a frame each 0.1 s
        .addState({"Sleeping", {frames[2]}, 10.f, true})
        .addTransition({"Idle", "Sleeping", {{"Sleep", Mode::If}}})
        .addTransition({"Sleeping", "Idle", {{"Sleep", Mode::IfNot}}});
    animator->controller = c;
    // The checks fall mid-frame, away from the edges where rounding could go either way: 0.05 s is
    // frame 0.5, so 0; 0.15 s is 1.5, so 1; 0.25 s is 2.5, which wraps past two frames to 0.
    world.step();  // 0.05 s
    EXPECT_EQ(animator->currentState(), "Idle");
    EXPECT_EQ(shown(), 0);
    world.step(2);  // 0.15 s
    EXPECT_EQ(shown(), 1);
    world.step(2);  // 0.25 s: looped
    EXPECT_EQ(shown(), 0);

    animator->setBool("Sleep", true);
    EXPECT_TRUE(animator->getBool("Sleep"));
    world.step();
    EXPECT_EQ(animator->currentState(), "Sleeping");
    EXPECT_EQ(shown(), 2);
    world.step(5);
    EXPECT_EQ(shown(), 2);
    animator->setBool("Sleep", false);
    world.step();
    EXPECT_EQ(animator->currentState(), "Idle");
    EXPECT_EQ(shown(), 0);  // a new state starts at its first frame
}

TEST_F(AnimatorTest, TriggersAreUsedUpAndNumbersCompare) {
    auto c = std::make_shared<SpriteAnimatorController>();
    c->addTrigger("Hit")
        .addFloat("Speed")
        .addInt("Mood", 1)
        .addState({"Rest", {frames[0]}})
        .addState({"Hurt", {frames[1]}})
        .addState({"Run", {frames[2]}})
        .addState({"Happy", {frames[3]}})
        .addTransition({"", "Hurt", {{"Hit", Mode::If}}})  // from any state
        .addTransition({"Hurt", "Rest", {{"Speed", Mode::Less, 0.5f}}})
        .addTransition({"Rest", "Run", {{"Speed", Mode::Greater, 0.5f}, {"Mood", Mode::NotEqual, 2.f}}})
        .addTransition({"Rest", "Happy", {{"Mood", Mode::Equals, 2.f}}});
    // Rest was added first and is where the animator starts. Mood begins at 1, so NotEqual 2
    // already holds and Speed alone keeps Run away.
    animator->controller = c;
    world.step();
    EXPECT_EQ(animator->currentState(), "Rest");
    animator->setFloat("Speed", 1.f);
    world.step();
    EXPECT_EQ(animator->currentState(), "Run");

    animator->setTrigger("Hit");
    world.step();
    EXPECT_EQ(animator->currentState(), "Hurt");
    world.step(3);
    EXPECT_EQ(animator->currentState(), "Hurt");  // the trigger was spent: Hurt is not re-entered, Speed keeps it
    animator->setFloat("Speed", 0.f);
    animator->setInteger("Mood", 2);
    // A step makes one transition: Speed 0 leads from Hurt to Rest here, and Happy waits for the
    // next step although Mood is already 2.
    world.step();
    EXPECT_EQ(animator->currentState(), "Rest");
    world.step();
    EXPECT_EQ(animator->currentState(), "Happy");
    EXPECT_EQ(animator->getInteger("Mood"), 2);

    animator->setTrigger("Hit");
    // Taken back before a step sees it; otherwise the any-state transition would move Happy to
    // Hurt.
    animator->resetTrigger("Hit");
    world.step();
    EXPECT_EQ(animator->currentState(), "Happy");
}

TEST_F(AnimatorTest, ExitTimeWaitsForTheStateToPlayThrough) {
    auto c = std::make_shared<SpriteAnimatorController>();
    // With no conditions the exit time alone decides. It is a fraction of the state's length, so 1
    // means all three frames, 0.3 s.
    AnimatorTransition done{"Once", "After", {}, true, 1.f};
    c->addState({"Once", {frames[0], frames[1], frames[2]}, 10.f, false})
        .addState({"After", {frames[3]}})
        .addTransition(done);
    animator->controller = c;
    world.step(5);  // 0.25 s of 0.3
    EXPECT_EQ(animator->currentState(), "Once");
    EXPECT_EQ(shown(), 2);
    // Two steps reach 0.35 s, clearly past 0.3 s, where a single one would land on the edge.
    world.step(2);
    EXPECT_EQ(animator->currentState(), "After");
    EXPECT_EQ(shown(), 3);
}

TEST_F(AnimatorTest, NonLoopingStatesHoldTheirLastFrameAndEnableRestarts) {
    auto c = std::make_shared<SpriteAnimatorController>();
    c->addState({"Fall", {frames[0], frames[1]}, 10.f, false});
    animator->controller = c;
    world.step(10);
    EXPECT_EQ(shown(), 1);
    animator->setEnabled(false);
    renderer->sprite = frames[3];  // the game may set its own picture while the animator is off
    world.step(3);
    EXPECT_EQ(shown(), 3);
    // Turning the animator on again starts the state over: frame 0 shows, neither the held frame 1
    // nor the picture set meanwhile.
    animator->setEnabled(true);
    world.step();
    EXPECT_EQ(shown(), 0);
}

TEST_F(AnimatorTest, UnknownOrMistypedParametersAreLoggedOnce) {
    auto c = std::make_shared<SpriteAnimatorController>();
    c->addBool("Sleep").addState({"Idle", {frames[0]}});
    animator->controller = c;
    world.step();
    animator->setBool("Slep", true);
    animator->setBool("Slep", true);
    // A float is refused for a bool, not converted to true. This is the second warning; the two
    // writes to 'Slep' share the first.
    animator->setFloat("Sleep", 2.f);
    EXPECT_FALSE(animator->getBool("Slep"));
    EXPECT_FALSE(animator->getBool("Sleep"));
    EXPECT_EQ(world.log().count(LogLevel::Warning), 2);
    EXPECT_TRUE(world.log().contains(LogLevel::Warning, "'Slep' does not exist"));
    EXPECT_TRUE(world.log().contains(LogLevel::Warning, "'Sleep' is a bool"));
    animator->play("Nowhere");
    EXPECT_TRUE(world.log().contains(LogLevel::Warning, "no state 'Nowhere'"));
    EXPECT_EQ(animator->currentState(), "Idle");
}

}  // namespace

namespace {

// Frame events: (state frames, loop, events, step lengths) -> the frames whose events fired.
struct EventCase {
    const char* what;
    bool loop;
    std::vector<float> steps;  // seconds per step, at 10 frames a second
    std::vector<int> fired;    // frame numbers, in firing order
};

class AnimatorEvents : public AnimatorTest, public ::testing::WithParamInterface<EventCase> {};

TEST_P(AnimatorEvents, FireWhenTheirFrameIsShown) {
    const EventCase& c = GetParam();
    auto ctl = std::make_shared<SpriteAnimatorController>();
    ctl->addState(
        {"Strike", {frames[0], frames[1], frames[2], frames[3]}, 10.f, c.loop, {{0, "Start"}, {2, "Hit"}, {3, "End"}}});
    animator->controller = ctl;
    std::vector<int> fired;
    // The handlers record their event's frame number; frame 1 carries no event, so no expected
    // list has a 1.
    animator->setEventHandler("Start", [&] { fired.push_back(0); });
    animator->setEventHandler("Hit", [&] { fired.push_back(2); });
    animator->setEventHandler("End", [&] { fired.push_back(3); });
    world.app().time().maximumDeltaTime = 10.f;  // the long steps are the point
    for (float s : c.steps) world.app().step(s, s);
    EXPECT_EQ(fired, c.fired) << c.what;
}

// Four frames last 0.4 s. In the looping case the steps end at 0.35, 0.45 and 0.65 s: frame 3,
// then frame 0 of the next loop, then frame 2. A step of 2.05 s is five loops and 0.05 s more, so
// the last 0.4 s of it crosses frames 1, 2, 3 and then 0, giving 2, 3, 0.
INSTANTIATE_TEST_SUITE_P(
    Frames, AnimatorEvents,
    ::testing::Values(EventCase{"the first frame fires when first shown", false, {0.01f}, {0}},
                      EventCase{"each frame once as it comes up", false, {0.01f, 0.1f, 0.1f, 0.1f, 0.1f}, {0, 2, 3}},
                      EventCase{"a step over frames fires them in order", false, {0.35f}, {0, 2, 3}},
                      EventCase{"a held last frame fires no more", false, {0.35f, 0.5f, 0.5f}, {0, 2, 3}},
                      EventCase{"a loop fires again", true, {0.35f, 0.1f, 0.2f}, {0, 2, 3, 0, 2}},
                      EventCase{
                          "a step of many loops fires each once, as the last loop played", true, {2.05f}, {2, 3, 0}}));

TEST_F(AnimatorTest, AnEventNobodyHandlesIsLoggedOnceAndAStateChangeEndsTheRest) {
    auto ctl = std::make_shared<SpriteAnimatorController>();
    ctl->addState({"A", {frames[0], frames[1]}, 10.f, false, {{0, "Jump"}, {1, "Missing"}}})
        .addState({"B", {frames[2]}, 10.f, true, {{0, "InB"}}});
    animator->controller = ctl;
    int inB = 0;
    // The handler changes state while the step is still under way: A's frame 1 lies within the
    // 0.15 s too, but its event is dropped, and B's first event fires in the same step.
    animator->setEventHandler("Jump", [&] { animator->play("B"); });
    animator->setEventHandler("InB", [&] { ++inB; });
    world.app().step(0.15f, 0.15f);  // would pass both frames of A
    EXPECT_EQ(animator->currentState(), "B");
    EXPECT_EQ(shown(), 2);
    EXPECT_FALSE(world.log().contains("Missing")) << "A's later frame never played";
    EXPECT_EQ(inB, 1);

    // The 0.5 is a fraction of A's 0.2 s. Starting past frame 0 matters: Jump would send the
    // animator back to B before Missing came up.
    animator->play("A", 0.5f);  // straight onto frame 1
    world.step(3);
    animator->play("A", 0.5f);
    world.step();
    EXPECT_EQ(world.log().count(LogLevel::Warning), 1);
    EXPECT_TRUE(world.log().contains(LogLevel::Warning, "nothing handles the event 'Missing'"));
}

}  // namespace
