/*
 * Runs the components that prepare, change or wipe the saved progress inside a test world: the
 * game manager, the two reset tools, the tween setup and the cheat panel. The base fixture binds
 * PlayerData to the world's store for the length of a test. The derived one also points
 * XDG_DATA_HOME at a folder inside the world's data directory, so the full wipe works on folders
 * made for the test. The wipe tests then set the app's data directory, run the component and look
 * at what is left on disk and in the log.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/core/app.h"
#include "engine/store/settings_store.h"
#include "engine/testing/world.h"
#include "engine/tween/tween.h"
#include "engine/ui/input_field.h"
#include "game/player_data/cheat_panel.h"
#include "game/player_data/player_data.h"
#include "game/player_data/reset_tools.h"
#include "game/player_data/zq_game_manager.h"
#include "game/player_data/zq_tween_setup.h"

using engine::LogLevel;
namespace fs = std::filesystem;

namespace {

// A file that cannot be opened gives an empty string, so a check that some text is absent also
// passes when the file does not exist.
std::string readFile(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class StartupTools : public ::testing::Test {
protected:
    void SetUp() override { PlayerData::BindStore(&world.store()); }
    // PlayerData is static and outlives the fixture. Unbinding here, before the world member is
    // destroyed, keeps it from holding a store that is gone.
    void TearDown() override { PlayerData::BindStore(nullptr); }
    engine::testing::World world;
};

TEST_F(StartupTools, GameManagerAppliesDefaultsAndFlushesOnPauseOnly) {
    engine::Object& o = world.app().createObject("GameManager");
    o.addComponent<ZQ_GameManager>();
    // Checked before the first step: the defaults are already in place when addComponent returns.
    EXPECT_TRUE(world.store().hasKey(std::string(PlayerData::STATS_KEY)));
    world.step();
    EXPECT_EQ(&o.scene(), &world.app().persistentScene()) << "the manager survives scene loads";

    fs::path file = world.dataDir() / "settings.json";
    // setString changes the store in memory; the file gets the value at the next save, which is
    // what the pause and quit checks wait for.
    world.store().setString("probe", "unsaved");
    world.app().notifyPause(false);
    EXPECT_EQ(readFile(file).find("unsaved"), std::string::npos) << "a resume does not flush";
    world.app().notifyPause(true);
    EXPECT_NE(readFile(file).find("unsaved"), std::string::npos);
    // A new value, because the pause has already written the old one and would make the quit check
    // pass by itself.
    world.store().setString("probe", "at quit");
    world.app().notifyQuit();
    EXPECT_NE(readFile(file).find("at quit"), std::string::npos);
}

TEST_F(StartupTools, ResetSaveDropsTheTablesSoOldProgressIsNotWrittenBack) {
    PlayerData::Set(PlayerStat::XP, 42);
    PlayerData::SetSkillLevel("axe", 3);
    engine::Object& o = world.app().createObject("reset");
    o.addComponent<ResetSaveButton>().ResetSave();
    EXPECT_TRUE(world.log().contains(LogLevel::Info, "Save data resetlendi."));
    // Any Set writes the whole table back. If the reset had cleared the store but not the table,
    // this would save XP:42 again.
    PlayerData::Set(PlayerStat::Gold, 5);
    std::string stats = world.store().getString(std::string(PlayerData::STATS_KEY));
    EXPECT_EQ(stats.find("XP:42"), std::string::npos) << stats;
    EXPECT_EQ(PlayerData::GetSkillLevel("axe"), 0);
}

TEST_F(StartupTools, TweenSetupRaisesCapacity) {
    world.app().createObject("setup").addComponent<ZQ_TweenSetup>();
    auto& tm = engine::TweenManager::of(world.app());
    EXPECT_GE(tm.tweenCapacity(), 5000);
    EXPECT_GE(tm.sequenceCapacity(), 2000);
}

TEST_F(StartupTools, CheatPanelSetsGoldFromSubmittedNumbers) {
    engine::Object& o = world.app().createObject("cheat");
    auto& field = o.addComponent<engine::InputField>();
    o.addComponent<CheatPanel>().inputField = field;
    world.step();
    std::vector<PlayerStat> changes;
    auto sub = PlayerData::OnStatChanged.subscribe([&](PlayerStat s) { changes.push_back(s); });
    struct Case {
        const char* text;
        double gold;  // expected Gold afterwards
    };
    // Three texts are accepted, including one with spaces round the number and one with an
    // exponent. The last three are refused, so Gold keeps the 123456789 set before them.
    for (Case c : {Case{"5000", 5000}, Case{"1e6", 1e6}, Case{" 123456789 ", 123456789}, Case{"abc", 123456789},
                   Case{"NaN", 123456789}, Case{"1e999", 123456789}}) {
        field.onSubmit.raise(c.text);
        EXPECT_EQ(PlayerData::Get(PlayerStat::Gold), c.gold) << c.text;
    }
    EXPECT_EQ(changes.size(), 3u) << "refused texts raise nothing";
    EXPECT_GE(world.log().count(LogLevel::Warning), 3);
}

class ResetAllData : public StartupTools {
protected:
    void SetUp() override {
        StartupTools::SetUp();
        const char* old = std::getenv("XDG_DATA_HOME");
        // Copied into a string at once, since the pointer from getenv may no longer be valid after
        // the setenv below.
        oldXdg_ = old ? old : "";
        // Kept apart from the text because a variable that is unset and one that is empty must be
        // restored differently.
        hadXdg_ = old != nullptr;
        root_ = world.dataDir() / "xdg";
        fs::create_directories(root_ / "timberfarm" / "sub");
        // The environment belongs to the whole process, so TearDown has to put it back or later
        // tests would use this folder.
        setenv("XDG_DATA_HOME", root_.c_str(), 1);
    }
    void TearDown() override {
        if (hadXdg_)
            setenv("XDG_DATA_HOME", oldXdg_.c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
        engine::Log::get().setFile("");
        StartupTools::TearDown();
    }
    fs::path root_;
    std::string oldXdg_;
    bool hadXdg_ = false;
};

TEST_F(ResetAllData, WipesOnlyTheGamesOwnFolderAndKeepsLogAndStoreWorking) {
    fs::path game = root_ / "timberfarm";
    // The temporary stream closes at the end of the statement, so the file is complete on disk
    // before the wipe.
    std::ofstream(game / "sub" / "old.txt") << "old";
    fs::path outside = world.dataDir() / "outside.txt";
    std::ofstream(outside) << "keep";
    fs::create_symlink(outside, game / "link-to-outside");
    // The log file and the data directory both lie in the folder about to be wiped, so the reset
    // has to cope with files that are in use.
    engine::Log::get().setFile((game / "timberfarm.log").string());
    world.app().setDataDir(game);
    PlayerData::Set(PlayerStat::Gold, 99);

    world.app().createObject("r").addComponent<ResetPlayerData>().ResetAllData();

    EXPECT_TRUE(world.log().contains(LogLevel::Info, "Tüm player dataları silindi."));
    EXPECT_FALSE(fs::exists(game / "sub"));
    EXPECT_TRUE(fs::exists(outside)) << "a link inside the folder is removed, not followed";
    EXPECT_EQ(PlayerData::Get(PlayerStat::Gold), 0);
    engine::logInfo("after the wipe");
    // Read back by path: a logger still writing to the deleted file would leave nothing to find
    // here.
    EXPECT_NE(readFile(game / "timberfarm.log").find("after the wipe"), std::string::npos);
}

TEST_F(ResetAllData, ContentInstalledIntoTheSameFolderStays) {
    fs::path game = root_ / "timberfarm";
    fs::create_directories(game / "data");
    fs::create_directories(game / "sprites");
    std::ofstream(game / "data" / "strings.json") << "{}";
    std::ofstream(game / "sprites" / "tree_1.svg") << "<svg/>";
    std::ofstream(game / "fonts.json") << "{}";
    std::ofstream(game / "settings.json") << "{}";
    const fs::path buildContent = world.app().contentDir();
    world.app().setDataDir(game);
    // Content and data now share one folder, so the wipe has to tell installed files from saved
    // ones instead of removing everything.
    world.app().setContentDir(game);
    world.app().createObject("r").addComponent<ResetPlayerData>().ResetAllData();
    world.app().setContentDir(buildContent);

    for (const char* kept : {"data/strings.json", "sprites/tree_1.svg", "fonts.json"})
        EXPECT_TRUE(fs::exists(game / kept)) << kept;
    EXPECT_FALSE(fs::exists(game / "sub"));
    // The settings are saved data even when they lie among the content. Here the bound store lives
    // elsewhere, so nothing writes this file again.
    EXPECT_FALSE(fs::exists(game / "settings.json"));
}

TEST_F(ResetAllData, ThePendingSyncIsDoneBeforeTheFolderGoes) {
    fs::path game = root_ / "timberfarm";
    world.app().setDataDir(game);
    engine::SettingsStore store;
    // Opened before it is bound anywhere: if this fails, the test ends with no reference left to
    // the local store.
    ASSERT_TRUE(store.open(game / "settings.json"));
    world.app().setStore(&store);
    PlayerData::BindStore(&store);
    PlayerData::Set(PlayerStat::Gold, 99);  // a sync now makes the reset's own sync wait its turn
    world.app().createObject("r").addComponent<ResetPlayerData>().ResetAllData();
    // Waits for the outstanding sync, so that a warning it might cause is in the log before the
    // check below.
    store.flushSync();
    EXPECT_FALSE(world.log().contains(LogLevel::Warning, "Settings sync"));
    EXPECT_TRUE(fs::exists(game / "settings.json"));
    // The local store is destroyed at the end of the test, so PlayerData and the app are given the
    // world's store again first.
    PlayerData::BindStore(&world.store());
    world.app().setStore(&world.store());
}

TEST_F(ResetAllData, RefusesFoldersThatAreNotTheGamesOwn) {
    struct Case {
        const char* what;
        fs::path folder;
    };
    fs::path elsewhere = world.dataDir() / "elsewhere";
    fs::create_directories(elsewhere);
    fs::path linked = root_ / "linked";
    fs::create_directories(root_ / "real");
    fs::create_symlink(root_ / "real", linked);
    // The linked folder lies inside the data root like a valid one would, so it is being a link
    // that rules it out.
    for (const Case& c : {Case{"outside the user's data directory", elsewhere}, Case{"the data root itself", root_},
                          Case{"a link", linked}}) {
        // Each case needs an empty log, or the "not deleted" of an earlier case would satisfy this
        // one.
        world.log().clear();
        world.app().setDataDir(c.folder);
        world.app().createObject("r").addComponent<ResetPlayerData>().ResetAllData();
        EXPECT_TRUE(fs::exists(c.folder)) << c.what;
        EXPECT_TRUE(world.log().contains(LogLevel::Error, "not deleted")) << c.what;
        EXPECT_FALSE(world.log().contains("Tüm player dataları silindi.")) << c.what;
    }
    fs::path resolved;
    // The folder is judged by where the path leads, not by how it is written: "timberfarm/../real"
    // names the game's folder but ends in another, while "real/../timberfarm" ends in the game's
    // own.
    EXPECT_FALSE(ResetPlayerData::IsDeletableDataFolder(root_ / "timberfarm" / ".." / "real", resolved));
    EXPECT_TRUE(ResetPlayerData::IsDeletableDataFolder(root_ / "real" / ".." / "timberfarm", resolved));
}

}  // namespace
