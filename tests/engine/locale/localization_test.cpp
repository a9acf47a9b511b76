/*
 * Checks how the language is chosen at launch, how a later change is announced, and how text
 * tables are read. At launch a requested code is tried first, then the choice remembered in the
 * data folder, then the system's language, and English is left when none of them applies. A change
 * of language raises an event and puts initialization off to a later frame, which routines can
 * wait for.
 */
#include "engine/locale/localization.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "engine/testing/world.h"

using namespace engine;

TEST(LocalizationTest, LaunchChoiceOrder) {
    engine::testing::World world;
    auto& loc = world.app().service<Localization>();
    setenv("LANG", "de_DE.UTF-8", 1);
    // LC_ALL and LC_MESSAGES outrank LANG in the usual POSIX order, so both are cleared to let
    // LANG decide.
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");
    loc.chooseAtLaunch("", world.dataDir());
    EXPECT_EQ(loc.selectedLocale()->code, "de") << "system language without a remembered choice";

    loc.setSelectedLocale("ja");  // remembered
    // A second instance shares no memory with the first and can learn of "ja" only from the data
    // folder.
    Localization fresh;
    fresh.chooseAtLaunch("", world.dataDir());
    EXPECT_EQ(fresh.selectedLocale()->code, "ja");
    fresh.chooseAtLaunch("ko", world.dataDir());
    EXPECT_EQ(fresh.selectedLocale()->code, "ko") << "the command line wins";
    fresh.chooseAtLaunch("xx", world.dataDir());
    // The unknown code falls back to the remembered "ja", which also shows that the earlier launch
    // with "ko" did not overwrite it.
    EXPECT_EQ(fresh.selectedLocale()->code, "ja");
    EXPECT_TRUE(world.log().contains(LogLevel::Warning, "xx"));

    setenv("LANG", "C", 1);
    std::filesystem::remove(world.dataDir() / "locale.txt");
    fresh.chooseAtLaunch("", world.dataDir());
    EXPECT_EQ(fresh.selectedLocale()->code, "en");
}

TEST(LocalizationTest, ChangeEventAndInitialisationOnALaterFrame) {
    engine::testing::World world;
    auto& loc = world.app().service<Localization>();
    loc.setLocales({{"en", "English"}, {"zh-CN", "中文"}, {"zh-TW", "中文"}});
    loc.chooseAtLaunch("en", {});
    std::vector<std::string> changes;
    auto sub = loc.selectedLocaleChanged.subscribe([&](const Locale& l) { changes.push_back(l.code); });
    EXPECT_EQ(loc.matchPrefix("zh")->code, "zh-CN") << "the first listed wins";
    world.step();
    EXPECT_TRUE(loc.initialized());
    EXPECT_TRUE(loc.setSelectedLocale("zh-TW"));
    // The change clears the flag again, and that is what the routine further down waits on until
    // the next step.
    EXPECT_FALSE(loc.initialized());
    EXPECT_FALSE(loc.setSelectedLocale("fr"));
    EXPECT_EQ(loc.selectedLocale()->code, "zh-TW");
    loc.setSelectedLocale("zh-TW");  // no change, no event
    EXPECT_EQ(changes, (std::vector<std::string>{"zh-TW"}));

    struct Waiter : Component {};
    Waiter& w = world.app().createObject("w").addComponent<Waiter>();
    bool resumed = false;
    auto r = [&]() -> Routine {
        co_await loc.waitForInitialization();
        resumed = true;
    };
    w.startRoutine(r());
    EXPECT_FALSE(resumed);
    world.step();
    EXPECT_TRUE(resumed);
}

TEST(LocalizationTest, TablesFallBackAndSkipBadEntries) {
    engine::testing::World world;
    auto file = world.dataDir() / "strings.json";
    // The temporary stream closes at the end of this statement, so the file is complete before
    // loadTables opens it. Entries of the wrong type cost only themselves: "quit" keeps its
    // English text although its German value is a number.
    std::ofstream(file) << R"({"ui": {"play": {"en": "Play", "tr": "Oyna"}, "bad": 5,
                                      "quit": {"en": "Quit", "de": 7}}, "broken": []})";
    Localization loc;
    ASSERT_TRUE(loc.loadTables(file));
    loc.chooseAtLaunch("tr", {});
    EXPECT_EQ(loc.text("ui", "play"), "Oyna");
    EXPECT_EQ(loc.text("ui", "quit"), "Quit");
    EXPECT_EQ(loc.text("ui", "missing"), "missing");
    EXPECT_TRUE(world.log().contains(LogLevel::Warning, "ui.bad"));
    EXPECT_TRUE(world.log().contains(LogLevel::Warning, "broken"));
    EXPECT_FALSE(loc.loadTables(world.dataDir() / "nope.json"));
}
