// Saved texts and calls that would corrupt the progress: non-finite values and repeated entries.
#include <cmath>
#include <filesystem>
#include <limits>

#include "tests/game/player_data/player_data_fixture.h"

namespace {

using engine::LogLevel;
namespace fs = std::filesystem;
constexpr double kInf = std::numeric_limits<double>::infinity();

// Counts the files directly beside the store whose names begin with the store's name plus
// ".corrupt-". rfind with position 0 tries a match at the very start and nowhere else, so it is a
// prefix test: beside "s.json" it counts "s.json.corrupt-1" but not "old-s.json.corrupt-1".
int keptCopies(const fs::path& file) {
    int n = 0;
    for (const auto& e : fs::directory_iterator(file.parent_path()))
        if (e.path().filename().string().rfind(file.filename().string() + ".corrupt-", 0) == 0) ++n;
    return n;
}

class PlayerDataHostile : public PlayerDataTest {
protected:
    // A text as an earlier run saved it to disk, read back by a fresh start.
    void savedText(const std::string& stats, const std::string& skills = "") {
        // Writing to the store directly goes round PlayerData's own checks, which is how a text
        // that Set would refuse gets to disk.
        store_->setString(std::string(PlayerData::STATS_KEY), stats);
        store_->setString(std::string(PlayerData::SKILLS_KEY), skills);
        // A failed ASSERT returns from this helper, not from the test that called it, so the
        // calling test would still run its checks.
        ASSERT_TRUE(store_->save());
        restart();
        // The log is emptied after the restart and the tests still find their warnings. The texts
        // are therefore parsed at the first read, not while restarting; parsing earlier would lose
        // those warnings here.
        log_->clear();
    }
};

TEST_F(PlayerDataHostile, NonFiniteSavedValuesAreSkippedWithAWarning) {
    // The first three spell a non-finite value out. "1e999" looks like an ordinary number but lies
    // beyond the largest double, about 1.8e308, so the range matters as well as the spelling.
    for (const char* bad : {"NaN", "Infinity", "-Infinity", "1e999"}) {
        SCOPED_TRACE(bad);
        savedText(std::string("Gold:") + bad + "|XP:4");
        EXPECT_EQ(PlayerData::Get(PlayerStat::Gold), 0);
        // The refused entry must not take its neighbours with it: XP follows Gold in the same text
        // and is still read.
        EXPECT_EQ(PlayerData::Get(PlayerStat::XP), 4);
        EXPECT_TRUE(log_->contains(LogLevel::Warning, "Gold")) << bad;
        EXPECT_TRUE(log_->contains(LogLevel::Warning, "not a finite number")) << bad;
        // A Gold of NaN would pass every price check: an animal must not come free.
        const double cost = 50;
        // A comparison with NaN is false, so NaN < 50 would fail here. The skipped entry reads as
        // 0, and 0 < 50 holds.
        EXPECT_TRUE(PlayerData::Get(PlayerStat::Gold) < cost);
    }
}

TEST_F(PlayerDataHostile, SetAddAndSetManyRefuseNonFiniteValuesNamingTheStatistic) {
    PlayerData::Set(PlayerStat::Gold, 10);
    int changes = 0;
    // Subscribed after Gold was set to 10, so that first Set is not counted.
    auto sub = PlayerData::OnStatChanged.subscribe([&](PlayerStat) { ++changes; });
    PlayerData::Set(PlayerStat::Gold, std::nan(""));
    PlayerData::Set(PlayerStat::Gold, kInf);
    PlayerData::Add(PlayerStat::Gold, -kInf);
    PlayerData::Add(PlayerStat::XP, std::nan(""));
    PlayerData::Set(PlayerStat::EggCount, std::numeric_limits<double>::max());
    PlayerData::Add(PlayerStat::EggCount, std::numeric_limits<double>::max());  // overflows to infinity
    // The call is all or nothing: Gold:3 is finite and comes first, yet the infinite XP refuses it
    // and the skill too. Gold stays at 10 and "axe" at 0.
    PlayerData::SetMany({{PlayerStat::Gold, 3}, {PlayerStat::XP, kInf}}, {{"axe", 2}});
    EXPECT_EQ(PlayerData::Get(PlayerStat::Gold), 10);
    EXPECT_EQ(PlayerData::Get(PlayerStat::XP), 0);
    EXPECT_EQ(PlayerData::Get(PlayerStat::EggCount), std::numeric_limits<double>::max());
    EXPECT_EQ(PlayerData::GetSkillLevel("axe"), 0) << "nothing of a refused purchase is stored";
    EXPECT_EQ(changes, 1) << "only the finite Set notifies";
    // One error for each refused call: two Sets of Gold, the Add to Gold, the Add to XP, the Add
    // that overflows EggCount, and one for the whole SetMany.
    EXPECT_EQ(log_->count(LogLevel::Error), 6);
    EXPECT_TRUE(log_->contains(LogLevel::Error, "Set of Gold"));
    EXPECT_TRUE(log_->contains(LogLevel::Error, "Add of XP"));
    EXPECT_TRUE(log_->contains(LogLevel::Error, "Add of EggCount"));
    EXPECT_TRUE(log_->contains(LogLevel::Error, "SetMany of XP"));
    EXPECT_EQ(onDisk(PlayerData::STATS_KEY).find("NaN"), std::string::npos);
    EXPECT_EQ(onDisk(PlayerData::STATS_KEY).find("Infinity"), std::string::npos);
}

TEST_F(PlayerDataHostile, RepeatedEntriesKeepTheLastLogEachDroppedOneAndKeepTheFile) {
    savedText("Gold:7|XP:1|Gold:8|Gold:9", "axe:1|axe:2");
    EXPECT_EQ(PlayerData::Get(PlayerStat::Gold), 9);
    EXPECT_EQ(PlayerData::GetSkillLevel("axe"), 2);
    int goldLines = 0;
    for (const auto& e : log_->entries())
        if (e.level == LogLevel::Warning && e.text.find("Gold appears again") != std::string::npos) ++goldLines;
    // Three Gold entries give two warnings, for the dropped 7 and 8; the last, 9, is kept.
    EXPECT_EQ(goldLines, 2);
    EXPECT_TRUE(log_->contains(LogLevel::Warning, "\"axe\" appears again"));
    // The file as it was is kept beside the store, once per start.
    EXPECT_EQ(keptCopies(file()), 1);
    PlayerData::Set(PlayerStat::Gold, 10);
    // The next save writes the table, not the old text, so the repeats are gone and Gold keeps the
    // place of its first entry.
    EXPECT_EQ(onDisk(PlayerData::STATS_KEY), "Gold:10|XP:1");
}

TEST_F(PlayerDataHostile, AFloodOfBadEntriesIsLoggedWithinABound) {
    std::string text;
    // Each entry after the first repeats Gold, so 4999 are dropped and the last one, 4999, wins.
    for (int i = 0; i < 5000; ++i) text += "Gold:" + std::to_string(i) + "|";
    text += "XP:2";
    savedText(text);
    EXPECT_EQ(PlayerData::Get(PlayerStat::Gold), 4999);
    EXPECT_LE(log_->count(LogLevel::Warning), 30);
    EXPECT_TRUE(log_->contains(LogLevel::Warning, "more entries of PLAYER_STATS_V01 were dropped"));
}

TEST_F(PlayerDataHostile, AHugeBadValueIsLoggedCutWithItsLength) {
    // The closing "x" is what makes the 100000 nines no number, and it brings the value to the
    // 100001 bytes the warning must report.
    savedText("Gold:" + std::string(100000, '9') + "x|XP:1", "axe:" + std::string(50000, 'z'));
    EXPECT_EQ(PlayerData::Get(PlayerStat::Gold), 0);
    EXPECT_EQ(PlayerData::GetSkillLevel("axe"), 0);
    // The limit holds for every logged line. The failure text is cut to 80 characters so that a
    // broken limit does not flood the test output.
    for (const auto& e : log_->entries()) EXPECT_LT(e.text.size(), 600u) << e.text.substr(0, 80);
    EXPECT_TRUE(log_->contains(LogLevel::Warning, "(100001 bytes in all)"));
    EXPECT_TRUE(log_->contains(LogLevel::Warning, "(50000 bytes in all)"));
}

}  // namespace
