/*
 * These tests play a run controller through its life: the start on the first frame, the countdown,
 * the stop 0.1 s after it ends, the payout once no log is flying, then the end panel with its
 * counts and buttons. Most follow one order: set statistics in PlayerData, build the controller
 * with run(), step once to start it, credit wood with AddTreeResource, then skip the countdown or
 * let it expire. Results are read from the controller's labels and flags, the Gold statistic and
 * the log. The time left is static and outlives a controller, so one test plants a leftover value
 * in it on purpose.
 */
#include <algorithm>

#include "game/flow/loading_screen_link.h"
#include "game/gathering/number_text.h"
#include "gathering_test_support.h"

using namespace gtest_support;
using engine::Color;
using engine::LogLevel;

namespace {

// The countdown shows whole seconds, a colon and hundredths, each padded to two digits. Hundredths
// are cut, not rounded: 4.257 gives 25, and 9.999 stays at "09:99" where rounding would show ten
// seconds.
TEST(CountdownText, SecondsAndHundredthsNeverMinutes) {
    struct Case {
        float timeLeft;
        const char* shown;
    } cases[] = {{125.5f, "125:50"}, {4.257f, "04:25"}, {0.f, "00:00"}, {9.999f, "09:99"}, {60.f, "60:00"}};
    for (const Case& c : cases) EXPECT_EQ(FormatCountdown(c.timeLeft), c.shown) << c.timeLeft;
    // The run time label is the plain number with ":00" added, so 12.5 keeps its fraction and 0
    // gets no padding.
    EXPECT_EQ(FormatRunTimeLabel(10.f), "10:00");
    EXPECT_EQ(FormatRunTimeLabel(12.5f), "12.5:00");
    EXPECT_EQ(FormatRunTimeLabel(0.f), "0:00");
}

// With the default step of 0.01 s, a tenth of a second is ten frames, fine enough to look between
// the steps of the end sequence.
class RunTest : public GatheringTest {
protected:
    explicit RunTest(float dt = 0.01f) : GatheringTest(dt) {}
    // The base set-up comes first because PlayerData is backed by the world it creates. With a
    // wood value of 2 and both multipliers at 1, each unit pays 2 Gold, so 5 units pay 10. Gold is
    // not set here, and tests that compare the whole balance rely on it starting at 0.
    void SetUp() override {
        GatheringTest::SetUp();
        PlayerData::Set(PlayerStat::RunTime, 10);
        PlayerData::Set(PlayerStat::DayCount, 1);
        PlayerData::Set(PlayerStat::TotalGoldMultiplier, 1);
        PlayerData::Set(PlayerStat::TreeWoodValue, 2);
        PlayerData::Set(PlayerStat::TreeGoldMultiplier, 1);
        camera();
    }
    // Counts payouts by the exact log line written for one, so rewording that line in the
    // controller makes this return 0.
    int payouts() {
        int n = 0;
        for (const auto& e : w().log().entries()) n += e.text == "===== SAVE TOTAL EARNING START =====";
        return n;
    }
    // A log counts as in flight for as long as its fly controller can be found in the app.
    int inFlight() { return static_cast<int>(app().findObjectsOfType<ZQ_LogFlyController>().size()); }
};

class CountdownColour : public RunTest {
protected:
    // 0.25 is exact in binary, so 5.25 less one frame is exactly 5. Steps of 0.01 would carry a
    // rounding error and blur the boundary under test.
    CountdownColour() : RunTest(0.25f) {}  // frame times that add up exactly
};

// The limit belongs to the red side: 5.25 - 0.25 leaves 5.00 and is red, while 5.26 - 0.25 leaves
// 5.01 and is still white.
TEST_F(CountdownColour, RedFromFiveSecondsLeft) {
    struct Case {
        double runTime;
        const char* shown;
        Color colour;
    } cases[] = {{5.25, "05:00", Color::red()}, {5.26, "05:01", Color::white()}};
    for (const Case& c : cases) {
        // Set before run(), because the controller already shows the run time when it is created.
        PlayerData::Set(PlayerStat::RunTime, c.runTime);
        GatheringSceneUI& ui = run({"WoodTarget"});
        w().step();  // the start step starts the countdown, which takes one frame off at once
        EXPECT_EQ(ui.countdownText->text(), c.shown);
        EXPECT_EQ(ui.countdownText->color(), c.colour) << c.runTime;
        // The old controller is destroyed and a frame stepped before the next case builds its own,
        // so two runs do not overlap.
        app().destroy(ui.object());
        w().step();
    }
}

TEST_F(RunTest, TheRunStartsByItselfWithoutALoadingScreenAndEndsOnTime) {
    ZQ_MouseHitAreaController& circle = hitCircle();
    GatheringSceneUI& ui = run({"WoodTarget"}, &circle.object());
    EXPECT_EQ(ui.countdownText->text(), "10:00") << "shown from its creation";
    w().step();
    ASSERT_EQ(LoadingScreenLink::Instance(), nullptr);
    EXPECT_TRUE(ui.isCountdownRunning);
    EXPECT_TRUE(circle.enabled());
    EXPECT_TRUE(ui.endSessionBtn->activeSelf());
    EXPECT_FALSE(ui.endGamePanel->activeSelf());
    EXPECT_FALSE(ui.upgradeButton->activeSelf());

    // With the start step this makes about 9.91 s of the 10, so the countdown is still about 0.09
    // s short of its end.
    w().run(9.9f);
    EXPECT_TRUE(ui.isCountdownRunning);
    EXPECT_FALSE(ui.endSequenceStarted());
    // Reaches about 10.06 s: past zero, but before the stop step due at about 10.10 s. The next
    // 0.12 s crosses that too, and with no logs flying the payout follows at once.
    w().run(0.15f);
    EXPECT_EQ(GatheringSceneUI::timeLeft, 0.f);
    EXPECT_EQ(ui.countdownText->text(), "00:00");
    EXPECT_TRUE(ui.endSequenceStarted());
    w().run(0.12f);
    EXPECT_FALSE(ui.isCountdownRunning) << "stopped 0.1 s after the end";
    EXPECT_FALSE(circle.object().activeSelf());
    EXPECT_FALSE(ui.endSessionBtn->activeSelf());
    EXPECT_TRUE(ui.paid());
}

TEST_F(RunTest, OneEndSequenceAndOnePayoutHoweverTheEndIsAsked) {
    // Five frames long, so the run expires by itself and the two skips below land between that end
    // and the stop step.
    PlayerData::Set(PlayerStat::RunTime, 0.05);
    GatheringSceneUI& ui = run({"WoodTarget"});
    w().step();
    ui.AddTreeResource("WoodTarget", 5);
    w().run(0.06f);  // the countdown has ended: the stop step is 0.1 s away
    ASSERT_TRUE(ui.endSequenceStarted());
    ui.SkipCountdown();
    ui.SkipCountdown();
    // Long enough for a second end sequence to reach its own payout. It would show as a second
    // marker in the log and as 20 Gold instead of 10.
    w().run(2.f);
    EXPECT_EQ(payouts(), 1);
    EXPECT_DOUBLE_EQ(PlayerData::Get(PlayerStat::Gold), 10.0);
}

TEST_F(RunTest, TheEndRunButtonShowsAWhiteZeroAndKeepsTheTimeLeft) {
    GatheringSceneUI& ui = run({"WoodTarget"});
    w().run(7.f);  // 3 s left: the display is red by now
    // Skipping changes the display at once but leaves the time left alone, so the label and
    // timeLeft disagree from here on.
    ui.SkipCountdown();
    EXPECT_EQ(ui.countdownText->text(), "00:00");
    EXPECT_EQ(ui.countdownText->color(), Color::white());
    EXPECT_NEAR(GatheringSceneUI::timeLeft, 3.f, 0.02f);
    EXPECT_TRUE(ui.isCountdownRunning) << "until the stop step";
    w().run(0.11f);
    EXPECT_FALSE(ui.isCountdownRunning);
}

TEST_F(RunTest, ThePayoutFormula) {
    PlayerData::Set(PlayerStat::SakuraWoodValue, 35);
    PlayerData::Set(PlayerStat::SakuraTreeGoldMultiplier, 1);
    PlayerData::Set(PlayerStat::TotalGoldMultiplier, 2);
    PlayerData::Set(PlayerStat::Gold, 40);
    // Entries keep the order of the tags, so trees[0] is the sakura entry and the wood entry keeps
    // its default statistics.
    GatheringSceneUI& ui = run({"SakuraTarget", "WoodTarget"});
    ui.trees[0].WoodValue = PlayerStat::SakuraWoodValue;
    ui.trees[0].goldMultiplierStat = PlayerStat::SakuraTreeGoldMultiplier;
    ui.trees[0].ExtraMultiplayer = 1.5f;
    w().step();
    ui.AddTreeResource("SakuraTarget", 12);
    // An id that matches no entry is only logged as a warning and adds nothing to the payout.
    ui.AddTreeResource("Nothing", 3);
    EXPECT_TRUE(w().log().contains(LogLevel::Warning, "[ADD TREE] Tree bulunamadı: Nothing"));
    ui.SkipCountdown();
    w().run(0.5f);
    EXPECT_DOUBLE_EQ(ui.paidTotal(), 1260.0) << "35 x (1.5 x 12) x 2, the wood entry adds 0";
    EXPECT_DOUBLE_EQ(PlayerData::Get(PlayerStat::Gold), 1300.0);
    EXPECT_TRUE(w().log().contains(LogLevel::Info, "[FINAL FLOAT] 1260"));
    EXPECT_TRUE(w().log().contains(LogLevel::Info, "[PLAYER GOLD] Before:40 +1260 = After:1300"));
}

// Two things hold the payout back: logs still flying, and an active untagged object whose name
// equals an entry's id. The test removes them one after the other.
TEST_F(RunTest, TheEndWaitsForLogsInFlightAndForObjectsNamedLikeAWood) {
    counters({"WoodTarget"});
    GatheringSceneUI& ui = run({"WoodTarget"});
    w().step();
    engine::Object& pending = app().createObject("WoodTarget");  // untagged, named like the entry
    // This one has the same name but another tag and stays active to the end, so the payout below
    // proves that it does not block.
    engine::Object& tagged = app().createObject("WoodTarget");
    tagged.setTag("Other");
    for (int i = 0; i < 3; ++i) {
        engine::Object& log = app().instantiate(logPrefab("WoodTarget"), engine::Vec3{});
        // Each log carries 2 units, so the three bring 6 units, which pay 12 Gold at 2 each.
        log.getComponent<ZQ_LogFlyController>()->Init(2, 1.f);
    }
    ui.SkipCountdown();
    w().run(0.5f);
    EXPECT_FALSE(ui.isCountdownRunning);
    EXPECT_EQ(inFlight(), 3) << "still flying";
    EXPECT_FALSE(ui.paid());
    ASSERT_TRUE(w().runUntil([&] { return inFlight() == 0; }, 200));
    w().run(1.f);
    EXPECT_FALSE(ui.paid()) << "the object named like the wood holds the end panel back";
    // Deactivating the object is enough to release the payout; it need not be destroyed.
    pending.setActive(false);
    w().run(0.15f);
    EXPECT_TRUE(ui.paid());
    EXPECT_DOUBLE_EQ(PlayerData::Get(PlayerStat::Gold), 12.0) << "the late logs' 6 units are paid";
    w().run(0.1f);
    EXPECT_TRUE(ui.endGamePanel->activeSelf());
}

// One day with the optional buttons expected on it. The upgrade button has no flag because it is
// expected in every case.
struct TimelineCase {
    double day;
    bool abilities, tryAgain;
};

class EndPanelTimeline : public RunTest, public ::testing::WithParamInterface<TimelineCase> {};

TEST_P(EndPanelTimeline, CountsThenPopsTheButtonsByDay) {
    PlayerData::Set(PlayerStat::DayCount, GetParam().day);
    GatheringSceneUI& ui = run({"WoodTarget"});
    w().step();
    // 1500 units at 2 Gold make 3000, so the wood shows as "1.5K" and the Gold as "3K".
    ui.AddTreeResource("WoodTarget", 1500);
    ui.SkipCountdown();
    ASSERT_TRUE(w().runUntil([&] { return ui.paid(); }, 100));
    // Later times are measured from the frame on which the payout was seen, which makes them
    // independent of how long the stop took.
    const double paidAt = app().time().time;
    // Holds the first time each object was seen active; -1 means not seen yet. The checks below
    // use the array's order: panel, abilities, upgrade, try again.
    struct Seen {
        engine::Object* object;
        double at = -1;
    } seen[] = {
        {ui.endGamePanel.get()}, {ui.abilitiesButton.get()}, {ui.upgradeButton.get()}, {ui.tryAgainButton.get()}};
    std::string woodAtStart, goldAtEnd;
    // 300 frames cover 3 s, well past the last button at 1.6 s and the end of the counts.
    for (int f = 0; f < 300; ++f) {
        w().step();
        const double t = app().time().time - paidAt;
        for (Seen& s : seen)
            if (s.at < 0 && s.object->activeSelf()) s.at = t;
        // Overwritten each frame until just before the counts are due, so it ends with the last
        // text shown before 1.1 s.
        if (t < 1.05) woodAtStart = ui.trees[0].endGameText->text();
    }
    EXPECT_NEAR(seen[0].at, 0.1, 0.015) << "the panel";
    EXPECT_EQ(woodAtStart, "") << "the counts start 1.1 s after the payout";
    if (GetParam().abilities)
        EXPECT_NEAR(seen[1].at, 1.4, 0.03);
    else
        EXPECT_LT(seen[1].at, 0);
    EXPECT_NEAR(seen[2].at, 1.5, 0.03) << "the upgrade button, every day";
    if (GetParam().tryAgain)
        EXPECT_NEAR(seen[3].at, 1.6, 0.03);
    else
        EXPECT_LT(seen[3].at, 0);
    EXPECT_EQ(ui.trees[0].endGameText->text(), "1.5K");
    EXPECT_EQ(ui.trees[0].goldText->text(), "3K");
    EXPECT_EQ(ui.totalGoldText->text(), "3K");
    EXPECT_EQ(ui.totalPlayerGoldText->text(), "3K") << "counted from the run's start to the new balance";
    EXPECT_FALSE(ui.goldAudioSource()->isPlaying()) << "the coins stop with the balance's count";
    // By now the pop has settled, so the button must be back at exactly full size.
    EXPECT_EQ(ui.upgradeButton->transform().localScale(), engine::Vec3(1, 1, 1));
}

// Days 2 and 3 sit on either side of the change: both optional buttons appear from day 3 on.
INSTANTIATE_TEST_SUITE_P(Days, EndPanelTimeline,
                         ::testing::Values(TimelineCase{1, false, false}, TimelineCase{2, false, false},
                                           TimelineCase{3, true, true}, TimelineCase{7, true, true}));

TEST_F(RunTest, ALateLogIsCountedButThePanelShowsWhatWasPaid) {
    counters({"WoodTarget"});
    GatheringSceneUI& ui = run({"WoodTarget"});
    w().step();
    ui.AddTreeResource("WoodTarget", 10);
    ui.SkipCountdown();
    ASSERT_TRUE(w().runUntil([&] { return ui.paid(); }, 100));
    // This comes before the panel starts counting at 1.1 s, so a panel that read the live count
    // would show 17 and 34. It has to use the figures held at the payout, 10 and 20.
    ui.AddTreeResource("WoodTarget", 7);  // lands after the payout
    EXPECT_EQ(ui.trees[0].rawCount, 17);
    w().run(2.5f);
    EXPECT_DOUBLE_EQ(PlayerData::Get(PlayerStat::Gold), 20.0);
    EXPECT_EQ(ui.trees[0].endGameText->text(), "10");
    EXPECT_EQ(ui.trees[0].goldText->text(), "20");
    EXPECT_EQ(ui.totalGoldText->text(), "20");
}

TEST_F(RunTest, MultiplierTextsAndTheDay) {
    PlayerData::Set(PlayerStat::TotalGoldMultiplier, 1.5);
    PlayerData::Set(PlayerStat::TreeGoldMultiplier, 2);
    PlayerData::Set(PlayerStat::DayCount, 3);
    GatheringSceneUI& ui = run({"WoodTarget"});
    ui.trees[0].ExtraMultiplayer = 1.5f;
    w().step();
    EXPECT_EQ(ui.totalGoldMultiplierText->text(), "x1") << "the formatter drops fractions below 1000";
    // The entry's text multiplies its statistic by its extra factor, 2 x 1.5 = 3, and leaves out
    // the total multiplier, which has its own label.
    EXPECT_EQ(ui.trees[0].multiplierText->text(), "x3");
    EXPECT_EQ(ui.DayCountText->text(), "3");
    ui.AddDay();
    EXPECT_EQ(PlayerData::Get(PlayerStat::DayCount), 4.0);
}

TEST_F(RunTest, TryAgainAndLoadSceneWithoutALoadingScreenLoadDirectly) {
    // The scene builder calls run() on each load, so a reload of the level brings a new
    // controller.
    app().registerScene("Level", [this](engine::Scene&) { run({"WoodTarget"}); });
    app().registerScene("HUBScene", [](engine::Scene& s) { s.createObject("Hub"); });
    w().load("Level");
    GatheringSceneUI* first = GatheringSceneUI::Instance.get();
    ASSERT_NE(first, nullptr);
    // The reload replaces the controller behind this pointer, so everything after it goes through
    // Instance.
    first->TryAgain();
    w().step();
    EXPECT_EQ(app().activeScene().name(), "Level");
    EXPECT_NE(GatheringSceneUI::Instance.get(), nullptr);
    EXPECT_TRUE(w().log().contains(LogLevel::Warning, "LoadingScreenController bulunamadı, direkt sahne yükleniyor!"));
    GatheringSceneUI::Instance->LoadScene("HUBScene");
    w().step();
    EXPECT_EQ(app().activeScene().name(), "HUBScene");
    EXPECT_FALSE(GatheringSceneUI::Instance) << "gone with its scene";
}

// Stands in for the scene-flow module's loading screen.
class RecordingLoadingScreen : public engine::Component, public LoadingScreenLink {
public:
    // Both overrides only note the name, so no scene changes and the test can tell which route
    // each button took.
    void LoadSceneWithTransition(const std::string& sceneName) override { withTransition.push_back(sceneName); }
    void LoadSceneWithoutTransition(const std::string& sceneName) override { withoutTransition.push_back(sceneName); }
    std::vector<std::string> withTransition, withoutTransition;
};

TEST_F(RunTest, WithALoadingScreenTheRunWaitsForItAndItsButtonsGoThroughIt) {
    auto& loader = app().createObject("LoadingScreen").addComponent<RecordingLoadingScreen>();
    // Published before run(), because the controller starts itself when it finds no loading
    // screen.
    LoadingScreenLink::Publish(loader);
    GatheringSceneUI::timeLeft = 42.f;  // what an earlier run left
    GatheringSceneUI& ui = run({"WoodTarget"});
    w().run(1.f);
    EXPECT_FALSE(ui.isCountdownRunning) << "the loading screen starts the run";
    ui.StartCountdown();
    EXPECT_TRUE(ui.isCountdownRunning);
    // 0.15 s is inside the 0.2 s wait, so the leftover 42 must still stand. The next 0.1 s passes
    // the wait, and the time left drops to below the run time of 10.
    w().run(0.15f);
    EXPECT_EQ(GatheringSceneUI::timeLeft, 42.f) << "the countdown waits 0.2 s first";
    w().run(0.1f);
    EXPECT_LT(GatheringSceneUI::timeLeft, 10.f);

    // A retry reloads the active scene without a transition, while going to another scene uses
    // one.
    ui.TryAgain();
    ui.LoadScene("HUBScene");
    EXPECT_EQ(loader.withoutTransition, std::vector<std::string>{app().activeScene().name()});
    EXPECT_EQ(loader.withTransition, std::vector<std::string>{"HUBScene"});
    app().destroy(loader.object());
    w().step();
    EXPECT_EQ(LoadingScreenLink::Instance(), nullptr) << "gone with its object";
}

TEST_F(RunTest, LeavingDuringTheCountsEndsThemWithTheScene) {
    app().registerScene("Level", [this](engine::Scene&) { run({"WoodTarget"}); });
    app().registerScene("HUBScene", [](engine::Scene& s) { s.createObject("Hub"); });
    PlayerData::Set(PlayerStat::DayCount, 5);
    w().load("Level");
    GatheringSceneUI* ui = GatheringSceneUI::Instance.get();
    ui->AddTreeResource("WoodTarget", 50);
    ui->SkipCountdown();
    ASSERT_TRUE(w().runUntil([&] { return ui->paid(); }, 100));
    // The counts began at 1.1 s, and the upgrade and try again buttons are due at 1.5 and 1.6 s,
    // so the scene is left with work pending.
    w().run(1.45f);  // the balance is counting and the buttons are about to pop
    ui->LoadScene("HUBScene");
    w().step();
    // Taken after the scene change, so the comparison covers only errors raised later. The second
    // that follows spans the moments when the remaining buttons would have popped.
    const int errorsBefore = w().log().count(LogLevel::Error);
    w().run(1.f);
    EXPECT_EQ(engine::TweenManager::of(app()).liveTweens(), 0);
    EXPECT_EQ(w().log().count(LogLevel::Error), errorsBefore);
}

}  // namespace
