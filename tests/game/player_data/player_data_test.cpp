/*
 * Checks how PlayerData keeps statistics and skill levels in memory, in the store's two texts and
 * on disk, and when it tells its subscribers. A test usually changes a value, then compares what
 * Get returns with the saved text. Restarting in between makes the next read come from disk
 * instead of from the table in memory. The order behind a change matters throughout: the table is
 * updated first, the text is saved next, and the handlers run last. The texts are lists of
 * name:value pieces joined by "|", and a statistic keeps its place in the list when its value
 * changes.
 */
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/handle.h"
#include "tests/game/player_data/player_data_fixture.h"

namespace {

using engine::LogLevel;

// Records every notification, and what was visible when it arrived.
struct Recorder {
    // Declared before the subscription, so it is destroyed after it: the handler is gone before
    // the vector it fills.
    std::vector<PlayerStat> stats;
    // The handler captures this, so a Recorder has to stay where it was made. A moved one would go
    // on filling the old object.
    engine::Subscription subscription =
        PlayerData::OnStatChanged.subscribe([this](PlayerStat s) { stats.push_back(s); });
};

TEST_F(PlayerDataTest, FreshStoreReadsZeroAndWritesNothingUntilDefaults) {
    EXPECT_EQ(PlayerData::Get(PlayerStat::Gold), 0);
    EXPECT_EQ(PlayerData::Get(PlayerStat::DayCount), 0);
    // Reading from an empty store gives 0 without creating the key, so a look at a value leaves no
    // trace in the save.
    EXPECT_FALSE(store_->hasKey(std::string(PlayerData::STATS_KEY)));

    PlayerData::InitializeDefaults();
    const auto saved = pieces(onDisk(PlayerData::STATS_KEY));
    // The same count as the default table in player_stat_test.cpp: one piece per default, in the
    // table's order, which the first and last four names sample.
    ASSERT_EQ(saved.size(), 116u);
    EXPECT_EQ(std::vector<std::string>(saved.begin(), saved.begin() + 4),
              (std::vector<std::string>{"Gold:0", "XP:1000000", "RunTime:10", "Tree:5"}));
    EXPECT_EQ(std::vector<std::string>(saved.end() - 4, saved.end()),
              (std::vector<std::string>{"ChanceOfFrog:0", "CloverBonusChance:5", "CloverDuration:3",
                                        "AnimalDefaultValue:1"}));
    EXPECT_EQ(PlayerData::Get(PlayerStat::DayCount), 1);
    EXPECT_EQ(PlayerData::Get(PlayerStat::MouseHitRadius), 0.5);
    EXPECT_EQ(PlayerData::Get(PlayerStat::VNIndex), 0);
}

TEST_F(PlayerDataTest, DefaultsFillOnlyWhatIsMissingAndRaiseNothing) {
    // DayCount comes before Gold here, the reverse of the default order, to show that saved pieces
    // keep their own places.
    storeTexts("DayCount:4|Gold:250");
    Recorder events;
    PlayerData::InitializeDefaults();
    EXPECT_EQ(PlayerData::Get(PlayerStat::Gold), 250);
    EXPECT_EQ(PlayerData::Get(PlayerStat::DayCount), 4);
    const auto saved = pieces(statsText());
    // Both stored statistics belong to the defaults, so 114 are added to the 2 present. XP follows
    // them as the first default that was missing.
    EXPECT_EQ(saved.size(), 116u);
    EXPECT_EQ(std::vector<std::string>(saved.begin(), saved.begin() + 3),
              (std::vector<std::string>{"DayCount:4", "Gold:250", "XP:1000000"}));
    EXPECT_TRUE(events.stats.empty());

    // Applying them again (the hub does) changes nothing.
    const std::string before = statsText();
    PlayerData::InitializeDefaults();
    EXPECT_EQ(statsText(), before);
}

TEST_F(PlayerDataTest, GetNeverInsertsAStatistic) {
    PlayerData::InitializeDefaults();
    const std::string before = statsText();
    // AxeIndex has no default and is not in the table. Had Get inserted it, the text would have
    // gained a piece "AxeIndex:0".
    EXPECT_EQ(PlayerData::Get(PlayerStat::AxeIndex), 0);
    EXPECT_EQ(statsText(), before);
}

TEST_F(PlayerDataTest, SetAndAddKeepPlacesAppendNewStatisticsAndNotifyOncePerCall) {
    PlayerData::InitializeDefaults();
    Recorder events;

    PlayerData::Add(PlayerStat::AxeIndex, 1);
    // A statistic without an entry counts from 0, so adding 1 gives 1, and its piece goes to the
    // end of the text.
    EXPECT_TRUE(statsText().ends_with("|AnimalDefaultValue:1|AxeIndex:1"));
    EXPECT_EQ(events.stats, std::vector<PlayerStat>{PlayerStat::AxeIndex});

    PlayerData::Set(PlayerStat::XP, 7);
    EXPECT_EQ(pieces(statsText())[1], "XP:7");
    PlayerData::Add(PlayerStat::Gold, -5);  // nothing clamps
    EXPECT_EQ(pieces(statsText())[0], "Gold:-5");
    PlayerData::Add(PlayerStat::AxeIndex, 1.5);
    EXPECT_TRUE(statsText().ends_with("|AxeIndex:2.5"));
    // The 116 defaults plus AxeIndex. The second Add found the existing entry, 1 + 1.5 = 2.5, and
    // appended nothing.
    EXPECT_EQ(pieces(statsText()).size(), 117u);
    EXPECT_EQ(events.stats,
              (std::vector<PlayerStat>{PlayerStat::AxeIndex, PlayerStat::XP, PlayerStat::Gold, PlayerStat::AxeIndex}));
}

TEST_F(PlayerDataTest, SettingTheSameValueStillSavesAndNotifies) {
    Recorder events;
    PlayerData::Set(PlayerStat::Gold, 5);
    // This empties the store behind PlayerData's back while its table still holds Gold 5. If Set
    // skipped equal values, the second call would leave the store empty.
    store_->deleteAll();  // as another feature's reset would
    PlayerData::Set(PlayerStat::Gold, 5);
    EXPECT_EQ(statsText(), "Gold:5");
    EXPECT_EQ(onDisk(PlayerData::STATS_KEY), "Gold:5");
    EXPECT_EQ(events.stats.size(), 2u);
}

TEST_F(PlayerDataTest, HandlersSeeTheNewValueAlreadySavedToDisk) {
    std::vector<std::pair<double, std::string>> seen;
    // The handler takes both views at the moment it is called, so a notification sent before the
    // save would record the old text.
    auto sub = PlayerData::OnStatChanged.subscribe(
        [&](PlayerStat s) { seen.emplace_back(PlayerData::Get(s), onDisk(PlayerData::STATS_KEY)); });
    PlayerData::Set(PlayerStat::Gold, 42);
    PlayerData::Add(PlayerStat::Gold, 0.5);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], (std::pair<double, std::string>{42, "Gold:42"}));
    EXPECT_EQ(seen[1], (std::pair<double, std::string>{42.5, "Gold:42.5"}));
}

TEST_F(PlayerDataTest, HandlersRunInOrderAndEndWithTheirSubscriptionOrSubscriber) {
    std::string calls;
    auto a = PlayerData::OnStatChanged.subscribe([&](PlayerStat) { calls += 'a'; });
    auto b = PlayerData::OnStatChanged.subscribe([&](PlayerStat) { calls += 'b'; });
    auto a2 = PlayerData::OnStatChanged.subscribe([&](PlayerStat) { calls += 'a'; });
    struct Subscriber : engine::Handled {};
    auto owner = std::make_unique<Subscriber>();
    // No subscription object is kept here: the handler is tied to the life of the owner, which
    // must derive from engine::Handled.
    PlayerData::OnStatChanged.subscribe(*owner, [&](PlayerStat) { calls += 'o'; });

    PlayerData::Set(PlayerStat::Gold, 1);
    // The order is that of subscribing, so "a2" comes after "b" and the owner's handler is last.
    EXPECT_EQ(calls, "abao");

    calls.clear();
    b.unsubscribe();
    owner.reset();
    PlayerData::Set(PlayerStat::Gold, 2);
    // "b" went by unsubscribe and "o" with its destroyed owner; the two left keep their order.
    EXPECT_EQ(calls, "aa");
}

TEST_F(PlayerDataTest, AHandlerMaySetAnotherStatistic) {
    auto chain = PlayerData::OnStatChanged.subscribe([](PlayerStat s) {
        // The nested Set raises the event again, for XP. The test for Gold ends the chain there;
        // without it the handler would call itself without end.
        if (s == PlayerStat::Gold) PlayerData::Set(PlayerStat::XP, PlayerData::Get(PlayerStat::Gold) * 2);
    });
    Recorder events;  // subscribed after the chain, so it hears the nested change first
    PlayerData::Set(PlayerStat::Gold, 3);
    // Setting Gold to 3 runs the chain, which sets XP to 6. That inner change is announced to both
    // handlers before the outer one gets as far as the Recorder, so XP is heard before Gold.
    EXPECT_EQ(events.stats, (std::vector<PlayerStat>{PlayerStat::XP, PlayerStat::Gold}));
    EXPECT_EQ(onDisk(PlayerData::STATS_KEY), "Gold:3|XP:6");
}

TEST_F(PlayerDataTest, AThrowingHandlerReachesTheCallerAfterTheSave) {
    auto thrower = PlayerData::OnStatChanged.subscribe([](PlayerStat) { throw std::runtime_error("handler"); });
    Recorder later;
    // The exception leaves through Set itself, so a caller can see a throw although the new value
    // is already stored and saved.
    EXPECT_THROW(PlayerData::Set(PlayerStat::Gold, 9), std::runtime_error);
    EXPECT_EQ(PlayerData::Get(PlayerStat::Gold), 9);
    EXPECT_EQ(onDisk(PlayerData::STATS_KEY), "Gold:9");
    // Handlers after the throwing one are not called for this change.
    EXPECT_TRUE(later.stats.empty());
}

TEST_F(PlayerDataTest, ValuesAreSavedInTheGeneralFifteenDigitForm) {
    // Fifteen significant digits hide the rounding of binary fractions: 0.1 + 0.2 is
    // 0.30000000000000004 and is saved as "0.3". The exponent form starts at 1E+15 for large
    // values and below 0.0001 for small ones, with at least two exponent digits.
    const std::pair<double, const char*> cases[] = {
        {0, "0"},           {0.5, "0.5"},    {-2.5, "-2.5"},      {1e6, "1000000"}, {1.0 / 3.0, "0.333333333333333"},
        {0.1 + 0.2, "0.3"}, {1e15, "1E+15"}, {1.5e20, "1.5E+20"}, {1e-4, "0.0001"}, {1e-5, "1E-05"},
    };  // non-finite values never enter the table (player_data_hostile_test.cpp)
    for (const auto& [value, text] : cases) {
        PlayerData::Set(PlayerStat::Gold, value);
        EXPECT_EQ(statsText(), std::string("Gold:") + text);
    }
}

TEST_F(PlayerDataTest, WholeGoldBelowTenToTheFifteenthSurvivesARestart) {
    // Whole values of up to fifteen digits fit the saved form exactly; 999999999999999 is the
    // largest. The largest double does not: at fifteen digits it rounds to 1.79769313486232E+308,
    // which is out of range, so that case passes only if saving or loading treats it specially.
    const double golds[] = {0,
                            1,
                            999,
                            1000,
                            123456789,
                            2147483648.0,
                            4294967297.0,
                            9007199254740.0,
                            123456789012345,
                            987654321098765,
                            999999999999999,
                            1e15,
                            0.5,
                            std::numeric_limits<double>::max()};
    for (const double gold : golds) {
        PlayerData::Set(PlayerStat::Gold, gold);
        // Without the restart Get would answer from memory and the saved text would not be tested.
        restart();
        EXPECT_EQ(PlayerData::Get(PlayerStat::Gold), gold) << statsText();
    }
}

TEST_F(PlayerDataTest, MalformedPiecesAreSkippedAndDroppedByTheNextSave) {
    // In turn: a good piece, an empty one, an unknown name, a piece with two colons, one with
    // none, a name with spaces round it, which is accepted, a name in the wrong case, a value that
    // is no number, and a good piece for Tree after its bad one.
    storeTexts("Gold:10||Nope:5|XP:1:2|Tree| RunTime :7|gold:99|DayCount:abc|Tree:3");
    EXPECT_EQ(PlayerData::Get(PlayerStat::Gold), 10);  // "gold" matched nothing
    EXPECT_EQ(PlayerData::Get(PlayerStat::XP), 0);
    EXPECT_EQ(PlayerData::Get(PlayerStat::RunTime), 7);
    EXPECT_EQ(PlayerData::Get(PlayerStat::DayCount), 0);
    EXPECT_EQ(PlayerData::Get(PlayerStat::Tree), 3);
    // Only the value that is not a number is worth a warning; the rest is skipped quietly.
    EXPECT_EQ(log_->count(LogLevel::Warning), 1);
    EXPECT_TRUE(log_->contains(LogLevel::Warning, "\"abc\" of DayCount"));

    PlayerData::Set(PlayerStat::Gold, 11);
    // The save is built from the table, so skipped pieces disappear and " RunTime " loses its
    // spaces.
    EXPECT_EQ(statsText(), "Gold:11|RunTime:7|Tree:3");
}

TEST_F(PlayerDataTest, ARepeatedStatisticTakesTheLaterValueAtTheEarlierPlace) {
    // The later Gold replaces the value but not the place. "XP:oops" is no number, so it does not
    // replace the good 2 before it.
    storeTexts("Gold:1|XP:2|Gold:3|XP:oops");
    // Reading rewrites nothing; setting another statistic causes the save that shows the merged
    // table.
    PlayerData::Set(PlayerStat::RunTime, 1);
    EXPECT_EQ(statsText(), "Gold:3|XP:2|RunTime:1");
}

TEST_F(PlayerDataTest, AStoredNumberInPlaceOfTheTextStartsEmptyWithAWarning) {
    // The key is right but its type is wrong. The integer is not taken for a statistic: the table
    // starts empty and the warning names the key.
    store_->setInt(std::string(PlayerData::STATS_KEY), 5);
    PlayerData::BindStore(store_.get());
    EXPECT_EQ(PlayerData::Get(PlayerStat::Gold), 0);
    EXPECT_TRUE(log_->contains(LogLevel::Warning, "PLAYER_STATS_V01"));
}

TEST_F(PlayerDataTest, TablesAreReadOnceUntilAReset) {
    PlayerData::Set(PlayerStat::Gold, 8);
    // A change made straight in the store goes unseen, because Get answers from the table read
    // earlier. The next Set would write that table over it.
    store_->setString(std::string(PlayerData::STATS_KEY), "Gold:1");
    EXPECT_EQ(PlayerData::Get(PlayerStat::Gold), 8);
}

TEST_F(PlayerDataTest, SkillLevelsSurviveARestartWithoutNotifying) {
    Recorder events;
    PlayerData::SetSkillLevel("axe_1", 3);
    PlayerData::SetSkillLevel(" axe_1", 1);  // identifiers are taken as they are
    // An empty identifier is valid and is saved as the piece ":2".
    PlayerData::SetSkillLevel("", 2);
    PlayerData::SetSkillLevel("axe_1", 4);
    EXPECT_EQ(onDisk(PlayerData::SKILLS_KEY), "axe_1:4| axe_1:1|:2");
    restart();
    EXPECT_EQ(PlayerData::GetSkillLevel("axe_1"), 4);
    EXPECT_EQ(PlayerData::GetSkillLevel(" axe_1"), 1);
    EXPECT_EQ(PlayerData::GetSkillLevel(""), 2);
    EXPECT_EQ(PlayerData::GetSkillLevel("never_bought"), 0);
    EXPECT_TRUE(events.stats.empty());
    // The skills have a key of their own, and saving them does not create the one for the
    // statistics.
    EXPECT_FALSE(store_->hasKey(std::string(PlayerData::STATS_KEY)));
}

TEST_F(PlayerDataTest, SkillsTextSkipsBadPiecesOnly) {
    // "v" is one above the largest int and is refused, while "u" is exactly the smallest and is
    // kept. In " t : 4 " the number loses its spaces but the identifier keeps them. "1.0" is
    // refused because a level must be written as a whole number.
    const std::string skills = "x:1|y|z:1:2|w:abc|v:2147483648|u:-2147483648| t : 4 |s:1.0|x:5";
    storeTexts("", &skills);
    EXPECT_EQ(PlayerData::GetSkillLevel("x"), 5);
    EXPECT_EQ(PlayerData::GetSkillLevel("u"), std::numeric_limits<int>::min());
    EXPECT_EQ(PlayerData::GetSkillLevel(" t "), 4);
    for (const char* gone : {"y", "z", "w", "v", "s", "t"}) EXPECT_EQ(PlayerData::GetSkillLevel(gone), 0) << gone;
    // The four are "w", "v", "s" and the repeated "x". The pieces "y" and "z:1:2" have the wrong
    // number of colons and are dropped without a word.
    EXPECT_EQ(log_->count(LogLevel::Warning), 4);  // the repeated "x" is named too
    EXPECT_TRUE(log_->contains(LogLevel::Warning, "skill \"x\" appears again"));
    EXPECT_TRUE(log_->contains(LogLevel::Warning, "\"2147483648\" of skill \"v\" in PLAYER_SKILLS_V01 is outside"));
    EXPECT_TRUE(log_->contains(LogLevel::Warning, "\"abc\" of skill \"w\""));

    PlayerData::SetSkillLevel("q", 1);
    EXPECT_EQ(skillsText(), "x:5|u:-2147483648| t :4|q:1");
}

TEST_F(PlayerDataTest, SkillIdentifiersThatCannotBeSavedAreRefused) {
    PlayerData::SetSkillLevel("ok", 1);
    // Both separators of the saved text are covered. Saved as it is, "a:b" would give a piece with
    // two colons and "a|b" would fall apart into two pieces, so neither could be read back.
    for (const char* bad : {"a:b", "a|b", ":", "|"}) {
        log_->clear();
        PlayerData::SetSkillLevel(bad, 2);
        EXPECT_EQ(PlayerData::GetSkillLevel(bad), 0) << bad;
        EXPECT_EQ(log_->count(LogLevel::Error), 1) << bad;
        EXPECT_EQ(skillsText(), "ok:1") << bad;
    }
}

TEST_F(PlayerDataTest, ResetDeletesEveryKeyAndForgetsTheTablesButNotTheHandlers) {
    PlayerData::InitializeDefaults();
    PlayerData::Set(PlayerStat::DayCount, 6);
    PlayerData::SetSkillLevel("axe_1", 2);
    // These two keys are not PlayerData's own. They are here to show that a reset empties the
    // whole store, settings included.
    store_->setString("PlayerName", "Ann");
    store_->setFloat("MusicVolume", 0.25);
    // Subscribed before the reset and still heard from at the end of the test: the reset drops
    // values, not handlers, and announces nothing itself.
    Recorder events;

    PlayerData::ResetAllPlayerData();
    EXPECT_TRUE(log_->contains(LogLevel::Info, "Player data reset."));
    EXPECT_TRUE(store_->values().empty());
    EXPECT_EQ(PlayerData::Get(PlayerStat::DayCount), 0);
    EXPECT_EQ(PlayerData::GetSkillLevel("axe_1"), 0);
    EXPECT_TRUE(events.stats.empty());
    // An empty store after a restart shows that the deletion reached the disk and not just memory.
    restart();
    EXPECT_TRUE(store_->values().empty());  // the deletion was saved

    PlayerData::InitializeDefaults();
    EXPECT_EQ(PlayerData::Get(PlayerStat::DayCount), 1);
    PlayerData::Set(PlayerStat::Gold, 1);
    EXPECT_EQ(events.stats, std::vector<PlayerStat>{PlayerStat::Gold});
}

TEST_F(PlayerDataTest, WithoutAStoreProgressStaysInMemoryWithOneWarning) {
    // A null store is allowed: values then live in the table alone.
    PlayerData::BindStore(nullptr);
    PlayerData::Set(PlayerStat::Gold, 3);
    PlayerData::Add(PlayerStat::Gold, 4);
    PlayerData::SetSkillLevel("axe_1", 1);
    PlayerData::SetMany({});  // an action that changed nothing has nothing to save
    EXPECT_EQ(PlayerData::Get(PlayerStat::Gold), 7);
    EXPECT_EQ(PlayerData::GetSkillLevel("axe_1"), 1);
    // Three changes could not be saved, but the warning comes once, not once per call.
    EXPECT_EQ(log_->count(LogLevel::Warning), 1);
}

}  // namespace

namespace {

TEST_F(PlayerDataTest, SetManySavesEverythingBeforeTheFirstNotification) {
    PlayerData::InitializeDefaults();
    std::vector<std::string> seenOnDisk;
    std::vector<PlayerStat> order;
    auto sub = PlayerData::OnStatChanged.subscribe([&](PlayerStat s) {
        order.push_back(s);
        // Each handler call stores both saved texts, joined by "#", so the checks below see the
        // disk as it was at that moment.
        seenOnDisk.push_back(onDisk(PlayerData::STATS_KEY) + "#" + onDisk(PlayerData::SKILLS_KEY));
    });
    PlayerData::SetMany({{PlayerStat::Gold, 40}, {PlayerStat::Tree, 6}}, {{"woodcutter", 1}});
    // Three values were stored but two are announced, in the order given: a skill level raises no
    // event.
    EXPECT_EQ(order, (std::vector<PlayerStat>{PlayerStat::Gold, PlayerStat::Tree}));
    ASSERT_EQ(seenOnDisk.size(), 2u);
    // The first handler already finds the whole purchase saved.
    EXPECT_NE(seenOnDisk[0].find("Gold:40"), std::string::npos);
    EXPECT_NE(seenOnDisk[0].find("Tree:6"), std::string::npos);
    // The skills are saved before the first event too, so a handler for Gold may rely on the new
    // level.
    EXPECT_NE(seenOnDisk[0].find("woodcutter:1"), std::string::npos);

    restart();
    PlayerData::BindStore(store_.get());
    EXPECT_EQ(PlayerData::Get(PlayerStat::Gold), 40);
    EXPECT_EQ(PlayerData::GetSkillLevel("woodcutter"), 1);
}

TEST_F(PlayerDataTest, SetManyWithABadSkillIdStoresNothing) {
    PlayerData::InitializeDefaults();
    // The identifiers are checked before anything is stored: the ":" in "bad:id" also refuses the
    // Gold, which stays at its default of 0.
    PlayerData::SetMany({{PlayerStat::Gold, 40}}, {{"bad:id", 1}});
    EXPECT_EQ(PlayerData::Get(PlayerStat::Gold), 0);
    EXPECT_EQ(log_->count(LogLevel::Error), 1);
}

}  // namespace
