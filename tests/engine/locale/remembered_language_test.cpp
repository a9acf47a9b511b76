// locale.txt is a file the player (or another program) may have edited: its line ends and blanks
// do not lose the choice, and a huge or odd text is logged cut, with its length.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/locale/localization.h"
#include "engine/testing/world.h"

using namespace engine;

TEST(RememberedLanguage, BlanksAndLineEndsAroundTheCodeAreTrimmed) {
    for (const std::string text : {"de\r\n", "  de  \n", "\tde", "de\r",
                                   "\xef\xbb\xbf"
                                   "de\n"}) {
        SCOPED_TRACE(text);
        setenv("LANG", "C", 1);  // the system's language must not be the one that gives "de"
        engine::testing::World world;
        auto& loc = world.app().service<Localization>();
        std::ofstream(world.dataDir() / "locale.txt", std::ios::binary) << text;
        loc.chooseAtLaunch("", world.dataDir());
        ASSERT_NE(loc.selectedLocale(), nullptr);
        EXPECT_EQ(loc.selectedLocale()->code, "de");
        EXPECT_EQ(world.log().count(LogLevel::Warning), 0);
    }
}

TEST(RememberedLanguage, AHugeRememberedTextIsLoggedCutWithItsLength) {
    engine::testing::World world;
    auto& loc = world.app().service<Localization>();
    const std::string huge(5'000'000, 'x');
    std::ofstream(world.dataDir() / "locale.txt", std::ios::binary) << huge << "\n";
    loc.chooseAtLaunch("", world.dataDir());
    ASSERT_NE(loc.selectedLocale(), nullptr);  // the usual choice instead
    const auto entries = world.log().entries();
    ASSERT_FALSE(entries.empty());
    std::size_t longest = 0;
    for (const auto& e : entries) longest = std::max(longest, e.text.size());
    EXPECT_LT(longest, 400u);
    EXPECT_TRUE(world.log().contains(LogLevel::Warning, "5000001 bytes"));
}

TEST(RememberedLanguage, AHugeRequestedCodeIsLoggedCut) {
    engine::testing::World world;
    auto& loc = world.app().service<Localization>();
    loc.chooseAtLaunch(std::string(100000, 'q'), world.dataDir());
    std::size_t longest = 0;
    for (const auto& e : world.log().entries()) longest = std::max(longest, e.text.size());
    EXPECT_LT(longest, 400u);
    EXPECT_TRUE(world.log().contains(LogLevel::Warning, "100000 bytes"));
}

TEST(RememberedLanguage, ItIsWrittenIntoTheFolderOpenedAtLaunchNeverIntoOneMadeLaterOnItsPath) {
    engine::testing::World world;
    auto& loc = world.app().service<Localization>();
    const std::filesystem::path dir = world.dataDir() / "player";
    std::filesystem::create_directories(dir);
    loc.chooseAtLaunch("en", dir);
    ASSERT_TRUE(loc.setSelectedLocale("de"));
    EXPECT_TRUE(std::filesystem::exists(dir / "locale.txt"));

    // The folder goes while the game runs, and another copy makes a new one on the same path.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    ASSERT_TRUE(loc.setSelectedLocale("fr"));
    EXPECT_FALSE(std::filesystem::exists(dir / "locale.txt")) << "the other copy's folder is left alone";
    EXPECT_TRUE(world.log().contains(LogLevel::Warning, "Could not remember the language"));
}
