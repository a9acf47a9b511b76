/*
 * Runs whole loads through LoadingScreenController and checks what is on screen, which scene is
 * active and when the gathering run starts. A test sets the flags, player data or scene it needs,
 * starts a load, then records moments with a Timeline or steps until isLoading turns false. The
 * fixture's skillTreeRefreshedAt, skillCanvasOpenAtRefresh and autoMiceShown tell what the scenes
 * were asked to do. The choice of pieces and the openAbilityPanelAfterHub flag must be made before
 * the load starts.
 */
#include <cmath>

#include "engine/tween/tween.h"
#include "flow_test_support.h"

using engine::LogLevel;
using flow_test::FlowTest;
using flow_test::kFrame;
using flow_test::kSlack;
using flow_test::Pieces;
using flow_test::Timeline;

namespace {

class LoadingScreenTest : public FlowTest {};

TEST_F(LoadingScreenTest, AGatheringLoadRunsItsStepsInOrderAndOnTime) {
    LoadingScreenController& ls = loadingScreen();
    w().load("HUBScene");
    w().step();
    engine::RectTransform& panel = *ls.loadingImage;
    EXPECT_FALSE(panel.object().activeSelf()) << "hidden between loads";
    EXPECT_FLOAT_EQ(panel.anchoredPosition().y, ls.offScreenTopY());

    ls.LoadSceneWithTransition("Level1");
    EXPECT_TRUE(ls.isLoading());
    // True once all four gathering pieces are active and at full scale, which is the end of the
    // pop-in. The emboss copy counts as a piece of its own.
    auto allShown = [&] {
        for (engine::Object* o :
             {&ls.loadingText->object(), &ls.embossText()->object(), &ls.axeImage->object(), &ls.treeImage->object()})
            if (!o->activeSelf() || o->transform().localScale().x != 1.f) return false;
        return true;
    };
    auto running = [] { return GatheringSceneUI::Instance && GatheringSceneUI::Instance->isCountdownRunning; };
    Timeline t;
    // The panel rests at y = 0 when it covers the screen. It comes in from above and leaves below,
    // so a negative y can only be the slide out.
    t.watch("covered", [&] { return panel.anchoredPosition().y == 0.f; });
    t.watch("loading", [&] { return app().activeScene().name() == "Level1"; });
    t.watch("popIn", [&] { return ls.loadingText->object().activeSelf(); });
    t.watch("shown", allShown);
    t.watch("holding", [&] { return ls.axeLoopRunning() && ls.waveRunning(); });
    t.watch("slideOut", [&] { return panel.anchoredPosition().y < 0.f; });
    // The panel is also inactive between loads. The scene name keeps that earlier state from
    // counting as the end of the slide out.
    t.watch("panelGone", [&] { return !panel.object().activeSelf() && app().activeScene().name() == "Level1"; });
    t.watch("startScreen", [&] { return ls.startScreenPanel->activeSelf(); });
    t.watch("finished", [&] { return !ls.isLoading(); });
    t.watch("runStarts", running);
    GatheringSceneUI::timeLeft = 12345.f;  // what an earlier run left; the countdown sets it after its wait
    // The flag alone isn't enough, as it turns true 0.2 s before the countdown writes timeLeft.
    // The odd value set above shows when that write happens.
    t.watch("countdown", [&] { return running() && GatheringSceneUI::timeLeft != 12345.f; });
    // The steps add up to 0.6 + 0.59 + 1.0 + 0.6 + 0.5 + 0.2 = 3.49 s plus a few frames for the
    // load, so 6 s leaves room.
    t.run(w(), 6.f);

    EXPECT_NEAR(t.at("covered"), 0.6, kSlack) << "slide in";
    EXPECT_GT(t.at("loading"), t.at("covered")) << "loads behind the covered screen";
    // The load may only finish once the panel covers the screen, and then within a few frames. A
    // longer gap would mean that loading began only after the slide.
    EXPECT_LT(t.at("loading") - t.at("covered"), 6 * kFrame) << "held at 0.9 only until allowed";
    EXPECT_NEAR(t.at("popIn"), t.at("loading"), kSlack);
    // The fourth piece starts at 3 * 0.08 = 0.24 s and takes 0.35 s, which makes 0.59 s.
    EXPECT_NEAR(t.at("shown") - t.at("popIn"), 3 * 0.08 + 0.35, kSlack) << "four pieces 0.08 s apart";
    EXPECT_NEAR(t.at("holding"), t.at("shown"), kSlack);
    EXPECT_NEAR(t.at("slideOut") - t.at("holding"), 1.0, kSlack) << "hold";
    EXPECT_NEAR(t.at("panelGone") - t.at("slideOut"), 0.6, kSlack) << "slide out";
    EXPECT_NEAR(t.at("startScreen"), t.at("panelGone"), kSlack);
    // The load counts as finished when the panel is gone. The start text and the run's wait come
    // after it and don't keep isLoading true.
    EXPECT_NEAR(t.at("finished"), t.at("panelGone"), kSlack);
    EXPECT_NEAR(t.at("runStarts") - t.at("startScreen"), 0.5, kSlack) << "start text slide";
    EXPECT_NEAR(t.at("countdown") - t.at("runStarts"), 0.2, kSlack) << "the run's own wait";

    EXPECT_FALSE(ls.startScreenPanel->activeSelf());
    EXPECT_FALSE(ls.loadingText->object().activeSelf());
    EXPECT_FALSE(ls.axeLoopRunning());
    EXPECT_FALSE(ls.waveRunning());
    // This load has all its pieces, so a warning would mean that one wasn't found.
    EXPECT_EQ(w().log().count(LogLevel::Warning), 0);
}

TEST_F(LoadingScreenTest, HubLoadsShowTheirTextAndPicturesOnTheirTint) {
    LoadingScreenController& ls = loadingScreen();
    // The two tints differ, so a load that picks the wrong one is caught.
    ls.hubColor = {0.4f, 0.8f, 0.5f, 1.f};
    ls.AbiltyColor = {0.5f, 0.6f, 0.9f, 1.f};
    struct Case {
        bool ability;
        engine::Color tint;
        std::string text;
    };
    for (const Case& c : {Case{false, ls.hubColor, ls.hubText}, Case{true, ls.AbiltyColor, ls.abilityText}}) {
        SCOPED_TRACE(c.ability ? "skill tree" : "hub");
        // Each case sets out from Level1. Otherwise the second would find HUBScene already active
        // from the first, and the wait below would end at once.
        w().load("Level1");
        // The flag must be set before the load call, as it decides the tint, text and pictures.
        ls.openAbilityPanelAfterHub = c.ability;
        ls.LoadSceneWithTransition("HUBScene");
        ASSERT_TRUE(w().runUntil([&] { return app().activeScene().name() == "HUBScene"; }, 120));
        // Checked as soon as the hub is active, before its text pops in, so the tint must already
        // be set while the panel covers the screen.
        EXPECT_EQ(ls.loadingImageGraphic->color(), c.tint);
        ASSERT_TRUE(w().runUntil([&] { return ls.hubLoadingText->object().activeSelf(); }, 60));
        EXPECT_EQ(ls.hubLoadingText->text(), c.text);
        w().run(0.5f);
        EXPECT_EQ(ls.hubImages[0]->activeSelf(), !c.ability);
        EXPECT_EQ(ls.AbilityImages[0]->activeSelf(), c.ability);
        EXPECT_FALSE(ls.loadingText->object().activeSelf()) << "the gathering pieces stay hidden";
        EXPECT_FALSE(ls.axeLoopRunning());
        ASSERT_TRUE(w().runUntil([&] { return !ls.isLoading(); }, 300));
        EXPECT_FALSE(ls.openAbilityPanelAfterHub) << "cleared at the end of every load with transition";
        EXPECT_FALSE(ls.startScreenPanel->activeSelf()) << "the hub has no start screen";
        EXPECT_FALSE(ls.hubLoadingText->object().activeSelf());
    }
    EXPECT_EQ(w().log().count(LogLevel::Warning), 0);
}

TEST_F(LoadingScreenTest, TheSkillTreeOpensBeforeThePopInAndIsRefreshedAFrameLater) {
    LoadingScreenController& ls = loadingScreen();
    w().load("Level1");
    ls.openAbilityPanelAfterHub = true;
    ls.LoadSceneWithTransition("HUBScene");
    Timeline t;
    t.watch("hub", [&] { return app().activeScene().name() == "HUBScene"; });
    // The canvas is found by name only once it has been opened, so its first sighting is the
    // moment of opening.
    t.watch("open", [&] { return app().find("SkillCanvas") != nullptr; });
    t.watch("popIn", [&] { return ls.hubLoadingText->object().activeSelf(); });
    t.run(w(), 1.5f);
    EXPECT_NEAR(t.at("open") - t.at("hub"), 0.1, kSlack);
    // A negative time means that no refresh has happened.
    ASSERT_GE(skillTreeRefreshedAt, 0.0);
    EXPECT_TRUE(skillCanvasOpenAtRefresh);
    // Opening and pop-in may fall in the same frame, but the pop-in must never come first.
    EXPECT_LE(t.at("open"), t.at("popIn"));
    // With the 1.5 s above this makes 4.5 s, well past the end of the load, so the canvas is seen
    // after the panel has left.
    w().run(3.f);
    ASSERT_NE(app().find("SkillCanvas"), nullptr) << "left open when the panel slides away";
}

TEST_F(LoadingScreenTest, WithoutASkillCanvasTheAbilityPiecesStillPopIn) {
    // Must be set before the load, which builds the hub scene.
    hubHasSkillCanvas = false;
    LoadingScreenController& ls = loadingScreen();
    ls.openAbilityPanelAfterHub = true;
    ls.LoadSceneWithTransition("HUBScene");
    // Reaching the pop-in shows that the load doesn't wait for a canvas that will never open.
    ASSERT_TRUE(w().runUntil([&] { return ls.AbilityImages[0]->activeSelf(); }, 200));
    EXPECT_EQ(ls.hubLoadingText->text(), ls.abilityText);
    EXPECT_LT(skillTreeRefreshedAt, 0.0) << "nothing opened, nothing refreshed";
    EXPECT_TRUE(w().runUntil([&] { return !ls.isLoading(); }, 300));
}

TEST_F(LoadingScreenTest, TheAbilityFlagChangesNothingOfAGatheringLoadAndIsCleared) {
    LoadingScreenController& ls = loadingScreen();
    ls.normalColor = {0.9f, 0.85f, 0.7f, 1.f};
    ls.openAbilityPanelAfterHub = true;
    ls.LoadSceneWithTransition("Level1");
    // One step into the load is enough, as the tint is chosen at its start.
    w().step();
    EXPECT_EQ(ls.loadingImageGraphic->color(), ls.normalColor);
    ASSERT_TRUE(w().runUntil([&] { return !ls.isLoading(); }, 400));
    EXPECT_FALSE(ls.openAbilityPanelAfterHub);
    EXPECT_FALSE(ls.AbilityImages[0]->activeSelf());
    // Still negative: the flag didn't refresh a skill tree on the way to a gathering scene.
    EXPECT_LT(skillTreeRefreshedAt, 0.0);
}

TEST_F(LoadingScreenTest, AGatheringLoadWithoutPiecesStillCoversHoldsAndStartsTheRun) {
    // With these three absent there is no emboss copy either, so the pop-in gets an empty list.
    LoadingScreenController& ls = loadingScreen({.loadingText = false, .axe = false, .tree = false});
    EXPECT_EQ(ls.embossText(), nullptr) << "no loading text, no copy";
    ls.LoadSceneWithTransition("Level1");
    engine::RectTransform& panel = *ls.loadingImage;
    Timeline t;
    t.watch("loading", [&] { return app().activeScene().name() == "Level1"; });
    t.watch("slideOut", [&] { return panel.anchoredPosition().y < 0.f; });
    t.watch("startScreen", [&] { return ls.startScreenPanel->activeSelf(); });
    t.run(w(), 4.f);
    // With four pieces this gap is 0.59 + 1.0 = 1.59 s. Here only the hold is left.
    EXPECT_NEAR(t.at("slideOut") - t.at("loading"), 1.0, kSlack) << "an empty pop-in takes no time";
    EXPECT_GT(t.at("startScreen"), t.at("slideOut"));
    EXPECT_TRUE(GatheringSceneUI::Instance->isCountdownRunning);
}

TEST_F(LoadingScreenTest, TheAutoMiceShowOnlyFromAnEnableOfOne) {
    LoadingScreenController& ls = loadingScreen();
    struct Case {
        double enable;
        int shown;
    };
    // 0.5 shows nothing and 2 shows the mice once, so the stat is a switch that turns on at 1, not
    // a number of mice.
    for (const Case& c : {Case{0.0, 0}, Case{0.5, 0}, Case{1.0, 1}, Case{2.0, 1}}) {
        SCOPED_TRACE(c.enable);
        // The counter belongs to the fixture and would otherwise carry over from the case before.
        autoMiceShown = 0;
        PlayerData::Set(PlayerStat::AutoMouseHitEnable, c.enable);
        ls.LoadSceneWithoutTransition("Level1");
        // Long enough for the scene to load and for the 0.5 s start text slide, after which the
        // run begins.
        w().run(1.f);
        EXPECT_EQ(autoMiceShown, c.shown);
        EXPECT_TRUE(GatheringSceneUI::Instance->isCountdownRunning);
    }
}

TEST_F(LoadingScreenTest, TheDayTextShowsTheDayAtTheStartOfEachLoad) {
    LoadingScreenController& ls = loadingScreen();
    PlayerData::Set(PlayerStat::DayCount, 4);
    ls.LoadSceneWithTransition("Level1");
    w().step();
    EXPECT_EQ(ls.DayCountText->text(), "4");
    // Changed while the load is running. The text is written once at the start of a load and must
    // not follow the stat live.
    PlayerData::Set(PlayerStat::DayCount, 5);
    w().run(1.f);
    EXPECT_EQ(ls.DayCountText->text(), "4") << "a change during the load waits for the next";
    ASSERT_TRUE(w().runUntil([&] { return !ls.isLoading(); }, 400));
    ls.LoadSceneWithTransition("HUBScene");
    w().step();
    EXPECT_EQ(ls.DayCountText->text(), "5");
}

TEST_F(LoadingScreenTest, OffScreenPlacesKeepTheScreenHeightOfTheStart) {
    // The size must be set before the controller is created, as its off-screen places are worked
    // out from the screen it starts with.
    app().screen() = {1280, 720, 96.f};
    LoadingScreenController& ls = loadingScreen();
    w().step();
    const float top = ls.offScreenTopY(), bottom = ls.offScreenBottomY();
    EXPECT_GT(top, 720.f);
    EXPECT_FLOAT_EQ(bottom, -top);
    // The window grows before a load starts, yet the places must stay those of the 720 high
    // screen.
    app().screen() = {1920, 1080, 96.f};
    ls.LoadSceneWithTransition("HUBScene");
    w().step();
    EXPECT_FLOAT_EQ(ls.offScreenTopY(), top);
    EXPECT_FLOAT_EQ(ls.offScreenBottomY(), bottom);
}

TEST_F(LoadingScreenTest, ALoadWithoutTransitionShowsNoPanelThenTheStartText) {
    LoadingScreenController& ls = loadingScreen();
    // The target is already the active scene, so its name can't show when the reload is done. The
    // start screen serves as the sign instead.
    w().load("Level1");
    ls.LoadSceneWithoutTransition("Level1");
    Timeline t;
    t.watch("panel", [&] { return ls.loadingImage->object().activeSelf(); });
    t.watch("startScreen", [&] { return ls.startScreenPanel->activeSelf(); });
    t.watch("runStarts", [&] { return GatheringSceneUI::Instance && GatheringSceneUI::Instance->isCountdownRunning; });
    t.run(w(), 1.5f);
    // A moment that never came is negative, so this says that the panel wasn't active in any frame
    // of the 1.5 s.
    EXPECT_LT(t.at("panel"), 0.0) << "no panel";
    EXPECT_LT(t.at("startScreen"), 8 * kFrame) << "right after the activation";
    // The start text takes as long here as after a load with transition.
    EXPECT_NEAR(t.at("runStarts") - t.at("startScreen"), 0.5, kSlack);
    EXPECT_FLOAT_EQ(ls.startScreenText->anchoredPosition().x, 0.f) << "came to rest";
}

// ---- mends ----

TEST_F(LoadingScreenTest, OneLoadAtATimeAndTheCanvasCatchesEveryClickMeanwhile) {
    int clicks = 0;
    // A main menu with one screen-wide button. A click at the centre raises the count unless
    // something above the button takes it. The counter is held by reference, so it outlives
    // reloads of the scene.
    app().registerScene("MainMenu", [&clicks](engine::Scene& s) {
        engine::Object& canvas = s.createObject("Canvas");
        canvas.addComponent<engine::Canvas>();
        engine::Object& b = flow_test::uiRect(s.app(), "Button", &canvas, {0, 0}, {1920, 1080});
        b.addComponent<engine::Image>();
        b.addComponent<engine::Button>().onClick.subscribe(b, [&clicks] { ++clicks; });
    });
    LoadingScreenController& ls = loadingScreen();
    w().load("MainMenu");
    w().click({960, 540});
    ASSERT_EQ(clicks, 1) << "the scene's button works between loads";

    struct Case {
        bool transition;
    };
    // Without a transition no panel covers the scene, so the second case shows that the click
    // blocker works without it.
    for (const Case& c : {Case{true}, Case{false}}) {
        SCOPED_TRACE(c.transition ? "with transition" : "without");
        w().load("MainMenu");
        // Cleared so that the two warnings counted below can only come from this case.
        w().log().clear();
        clicks = 0;
        if (c.transition)
            ls.LoadSceneWithTransition("HUBScene");
        else
            ls.LoadSceneWithoutTransition("HUBScene");
        // The click follows the load call directly, so the blocker must be up from the start and
        // not only when the panel has arrived.
        w().click({960, 540});
        EXPECT_EQ(clicks, 0) << "the click lands on the loading canvas";
        // One refused call of each kind, so neither entry point can replace the running load. Each
        // logs one warning, hence the count of 2.
        ls.LoadSceneWithTransition("Level1");
        ls.LoadSceneWithoutTransition("Level1");
        EXPECT_EQ(w().log().count(LogLevel::Warning), 2);
        EXPECT_TRUE(w().log().contains(LogLevel::Warning, "'Level1' is not loaded"));
        ASSERT_TRUE(w().runUntil([&] { return !ls.isLoading(); }, 400));
        EXPECT_EQ(app().activeScene().name(), "HUBScene") << "only the first load happened";
        EXPECT_FALSE(ls.clickBlocker->activeSelf());
    }
}

TEST_F(LoadingScreenTest, AnUnknownTargetIsRefusedAndNothingSlides) {
    LoadingScreenController& ls = loadingScreen();
    w().load("HUBScene");
    w().step();
    // Set to show that a refused load clears the flag too. Left on, it would open the skill tree
    // after some later hub load.
    ls.openAbilityPanelAfterHub = true;
    ls.LoadSceneWithTransition("Levle1");
    EXPECT_TRUE(w().log().contains(LogLevel::Warning, "'Levle1'"));
    EXPECT_FALSE(ls.openAbilityPanelAfterHub);
    EXPECT_FALSE(ls.isLoading());
    ls.LoadSceneWithoutTransition("Nowhere");
    EXPECT_TRUE(w().log().contains(LogLevel::Warning, "'Nowhere'"));
    // Longer than the 0.6 s slide in, so a panel set moving by either refused call would be seen.
    w().run(1.f);
    EXPECT_FALSE(ls.loadingImage->object().activeSelf());
    EXPECT_EQ(app().activeScene().name(), "HUBScene");
    EXPECT_EQ(w().log().count(LogLevel::Error), 0);
}

TEST_F(LoadingScreenTest, ARunStartWithoutARunControllerWarnsAndGoesOn) {
    LoadingScreenController& ls = loadingScreen();
    // MainMenu isn't the hub, so the load goes on to start a run, but the scene has nothing that
    // could run one.
    ls.LoadSceneWithTransition("MainMenu");
    ASSERT_TRUE(w().runUntil([&] { return !ls.isLoading(); }, 400));
    w().run(1.f);
    EXPECT_TRUE(w().log().contains(LogLevel::Warning, "'MainMenu' has no run controller"));
    EXPECT_FALSE(ls.startScreenPanel->activeSelf());
}

TEST_F(LoadingScreenTest, WithoutAStartScreenTheRunStartsAtOnce) {
    LoadingScreenController& ls = loadingScreen({.startScreen = false});
    ls.LoadSceneWithoutTransition("Level1");
    // With no start text to slide there is no 0.5 s wait, and the countdown is already running
    // when the load ends.
    ASSERT_TRUE(w().runUntil([&] { return !ls.isLoading(); }, 100));
    EXPECT_TRUE(GatheringSceneUI::Instance->isCountdownRunning);
}

// ---- the button and the single instance ----

TEST_F(LoadingScreenTest, TheSkillTreeButtonLoadsTheHubWithTheTreeOpen) {
    // Built inactive so that both components are in place before they wake. Each call makes a new
    // button in the current scene.
    auto button = [this]() -> engine::Button& {
        engine::Object& b = app().createObject("SkillsButton");
        b.setActive(false);
        auto& button = b.addComponent<engine::Button>();
        b.addComponent<GoToHubButtonWithAbility>();
        b.setActive(true);
        return button;
    };
    // Pressed before there is a controller, which must end in a warning and nothing else.
    button().onClick.raise();
    EXPECT_TRUE(w().log().contains(LogLevel::Warning, "LoadingScreenController sahnede bulunamadı!"));

    LoadingScreenController& ls = loadingScreen();
    w().load("Level1");
    // A fresh button is needed, made after the controller and after the change of scene.
    button().onClick.raise();
    EXPECT_TRUE(ls.isLoading());
    EXPECT_TRUE(ls.openAbilityPanelAfterHub);
    ASSERT_TRUE(w().runUntil([&] { return app().find("SkillCanvas") != nullptr; }, 200));
    EXPECT_EQ(app().activeScene().name(), "HUBScene");
}

TEST_F(LoadingScreenTest, ASecondLoadingScreenDestroysItself) {
    LoadingScreenController& first = loadingScreen();
    // The Ref turns false when its object is destroyed, which a plain reference couldn't show.
    engine::Ref<LoadingScreenController> second = &loadingScreen();
    // The second screen is gone only after this step.
    w().step();
    EXPECT_FALSE(second);
    EXPECT_EQ(LoadingScreenController::Instance.get(), &first);
    EXPECT_EQ(LoadingScreenLink::Instance(), &first);
    // The first screen must outlive a change of scene, or the controller would be lost during its
    // own loads.
    w().load("HUBScene");
    EXPECT_EQ(LoadingScreenController::Instance.get(), &first) << "persistent";
}

}  // namespace
