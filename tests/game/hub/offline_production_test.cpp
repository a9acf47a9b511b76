// Catch-up production over wall-clock time away from the hub.
#include <string>

#include "game/hub/offline_production_manager.h"
#include "tests/game/hub/hub_test_support.h"

using namespace engine;

namespace {

// A 32-bit float steps by 128 seconds at this size, so stamps and differences between them have to
// stay in double.
constexpr double kT0 = 1750000000.0;  // mid-2025, UTC

// A test puts a stamp in the store, moves the fake clock and loads the Hub scene. The manager
// built by that scene credits the time between the two and stores the clock as the new stamp.
class OfflineTest : public hubtest::HubTest {
protected:
    // The looping tests call TearDown and SetUp themselves to get a fresh store for each case, so
    // this must work when run repeatedly within one test.
    void SetUp() override {
        HubTest::SetUp();
        // The hub as far as catch-up goes: one manager with the chickens' record.
        app().registerScene("Hub", [this](Scene&) { manager(); });
        app().registerScene("Elsewhere", [](Scene& s) { s.createObject("Nothing"); });
        PlayerData::Set(PlayerStat::ChickenCount, 3);
        PlayerData::Set(PlayerStat::ChickenProgressBarDuration, 10);
    }

    OfflineProductionManager& manager() {
        Object& o = app().createObject("OfflineProduction");
        auto& m = o.addComponent<OfflineProductionManager>();
        // The clock reads the fixture's field at each call, so a test can move time on after the
        // manager exists.
        m.clock = [this] { return now; };
        // Each load of Hub makes a new label, and counter follows the newest one.
        counter = &label("EggCounter");
        m.bars.push_back({"Chicken", PlayerStat::ChickenCount, PlayerStat::ChickenProgressBarDuration,
                          PlayerStat::EggCount, counter});
        return m;
    }
    void stamp(double value) { w().store().setFloat(OfflineProductionManager::kStampKey, value); }
    // The default of -1 tells a missing stamp from a stored 0.
    double storedStamp() { return w().store().getFloat(OfflineProductionManager::kStampKey, -1); }
    double eggs() { return PlayerData::Get(PlayerStat::EggCount); }
    void enterHub() { w().load("Hub"); }

    double now = kT0;
    Label* counter = nullptr;
};

// Cycles are rounded down before they are multiplied by the animals: 35 s at 10 s a cycle is 3
// cycles, times 3 chickens makes 9 eggs. Negative time credits nothing.
TEST_F(OfflineTest, WholeCyclesOfTheTimeAwayAreCreditedPerAnimal) {
    struct Case {
        double away;
        double eggs;
    };
    const Case cases[] = {{35, 9}, {29.9, 6}, {9.9, 0}, {-50, 0}, {3600, 1080}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.away);
        TearDown();
        SetUp();
        stamp(kT0);
        now = kT0 + c.away;
        enterHub();
        EXPECT_EQ(eggs(), c.eggs);
        EXPECT_EQ(storedStamp(), now);  // a clock behind the stamp still overwrites it
    }
}

// Taken as a wall-clock time, a stamp of 500 would credit about 175 million cycles to each
// chicken, so such values count as no stamp at all.
TEST_F(OfflineTest, AFirstEntryOrAnOldFormatStampCreditsNothingAndStoresTheClock) {
    struct Case {
        const char* what;
        void (*put)(SettingsStore&);
    };
    const Case cases[] = {
        {"no stamp", [](SettingsStore&) {}},
        {"an earlier version's game clock", [](SettingsStore& s) { s.setFloat("OfflineTimeStamp", 500.0); }},
        {"text that is no time", [](SettingsStore& s) { s.setString("OfflineTimeStamp", "soon"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        c.put(w().store());
        enterHub();
        EXPECT_EQ(eggs(), 0);
        EXPECT_EQ(storedStamp(), kT0);
    }
}

// The quarter seconds cancel out: exactly 20 s away, 2 cycles, 6 eggs.
TEST_F(OfflineTest, AStampKeptAsTextIsRead) {
    w().store().setString(OfflineProductionManager::kStampKey, "1750000000.25");
    now = kT0 + 20.25;
    enterHub();
    EXPECT_EQ(eggs(), 6);
}

TEST_F(OfflineTest, TimeSpentInTheHubIsNotCreditedAgain) {
    stamp(kT0 - 1000);  // the previous visit
    now = kT0;
    enterHub();
    const double afterFirst = eggs();
    EXPECT_EQ(afterFirst, 300);
    now = kT0 + 60;  // a minute of live production in the hub
    // Leaving the hub moves the stamp to kT0 + 60. Had it stayed at kT0, the next entry would
    // credit 95 s, or 27 eggs, instead of 9.
    w().load("Elsewhere");
    EXPECT_EQ(storedStamp(), kT0 + 60);
    now = kT0 + 95;
    enterHub();
    EXPECT_EQ(eggs(), afterFirst + 9);  // 35 s away, not 95
}

TEST_F(OfflineTest, APauseCountsAsTimeAway) {
    stamp(kT0);
    enterHub();
    now = kT0 + 10;
    app().notifyPause(true);
    EXPECT_EQ(storedStamp(), kT0 + 10);
    now = kT0 + 45;
    // Resuming credits like an entry: 35 s since the pause give 9 eggs. It also renews the stamp,
    // so the same span cannot be credited twice.
    app().notifyPause(false);
    EXPECT_EQ(eggs(), 9);
    EXPECT_EQ(storedStamp(), kT0 + 45);
}

TEST_F(OfflineTest, QuittingStoresTheClockAtFullPrecision) {
    stamp(kT0);
    enterHub();
    now = kT0 + 20.123456;
    app().notifyQuit();
    // What the next start of the application reads from the file.
    SettingsStore reopened;
    // A second store on the same file, so the value compared has been through the disk and is not
    // the one kept in memory.
    reopened.open(w().dataDir() / "settings.json");
    EXPECT_EQ(reopened.getFloat(OfflineProductionManager::kStampKey), kT0 + 20.123456);
}

// One chicken adds 3 eggs in 30 s: 9.5 becomes 12.5 and shows 12, while 10.5 becomes 13.5 and
// shows 14. Rounding halves up would show 13 for the first.
TEST_F(OfflineTest, TheCounterShowsTheCountRoundedHalfToEven) {
    struct Case {
        double before;
        const char* shown;
    };
    for (const Case& c : {Case{9.5, "12"}, Case{10.5, "14"}}) {
        SCOPED_TRACE(c.shown);
        TearDown();
        SetUp();
        PlayerData::Set(PlayerStat::ChickenCount, 1);
        PlayerData::Set(PlayerStat::EggCount, c.before);
        stamp(kT0);
        now = kT0 + 30;
        enterHub();
        EXPECT_EQ(counter->text(), c.shown);
    }
}

// A count is cut to whole animals before multiplying: 3.7 gives 3 animals times 3 cycles, which is
// 9, where the raw count would give 11.1. A duration of zero or less has no cycles to count.
TEST_F(OfflineTest, KindsWithoutAnimalsOrDurationAreSkipped) {
    struct Case {
        double count, duration;
        double eggs;
    };
    const Case cases[] = {{0, 10, 0}, {-2, 10, 0}, {3, 0, 0}, {3, -1, 0}, {3.7, 10, 9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.count << " " << c.duration);
        TearDown();
        SetUp();
        PlayerData::Set(PlayerStat::ChickenCount, c.count);
        PlayerData::Set(PlayerStat::ChickenProgressBarDuration, c.duration);
        stamp(kT0);
        now = kT0 + 35;
        enterHub();
        EXPECT_EQ(eggs(), c.eggs);  // 3.7 animals produce as the 3 the farm places
    }
}

}  // namespace
