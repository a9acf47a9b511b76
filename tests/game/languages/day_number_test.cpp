// The run's day counter and the loading panel's, headless: the day's number sits where each
// language puts it ("Day 60", "60일차", "第60天", "60日目", "60. Gün").
#include <gtest/gtest.h>

#include <string>

#include "engine/locale/localization.h"
#include "engine/testing/world.h"
#include "engine/ui/label.h"
#include "game/flow/loading_screen_controller.h"
#include "game/player_data/player_data.h"
#include "game/story/number_culture_link.h"
#include "tests/game/game_test_support.h"

namespace {

// Each language gets a world and a boot of its own, and the same saved day is read twice: from the
// counter in Level1, then from the loading panel on the way back to the hub. Both must give the
// same text.
TEST(DayNumber, StandsWhereEachLanguagePutsIt) {
    const std::pair<const char*, const char*> cases[] = {{"en", "Day 60"}, {"de", "Tag 60"}, {"tr", "60. Gün"},
                                                         {"zh", "第60天"}, {"ko", "60일차"}, {"ja", "60日目"}};
    for (const auto& [code, want] : cases) {
        SCOPED_TRACE(code);
        engine::testing::World world;
        PlayerData::BindStore(&world.store());
        gametest::chooseLanguage(world, code);
        gametest::laterStart(world);
        gametest::onQuietDayThree(world);
        // Day 60 is written after the helper that prepares day three and before the boot, so it is
        // the value the game starts with.
        PlayerData::Set(PlayerStat::DayCount, 60);
        gametest::bootGame(world.app());
        world.load("Level1");
        world.run(0.5f);
        engine::Object* run = gametest::node(world.app(), "Day", "Count");
        ASSERT_NE(run, nullptr);
        EXPECT_EQ(run->getComponent<engine::Label>()->text(), want) << "the run's counter";
        LoadingScreenController::Instance->LoadSceneWithTransition("HUBScene");
        engine::Object* loading = nullptr;
        // The panel's label is polled for during the transition, and the limit of 300 ends the
        // wait if it never appears.
        ASSERT_TRUE(
            world.runUntil([&] { return (loading = gametest::node(world.app(), "LoadingImage", "Day/Count")); }, 300));
        EXPECT_EQ(loading->getComponent<engine::Label>()->text(), want) << "the loading panel's";
        // PlayerData is unbound before the loop's world, and the store inside it, goes out of
        // scope; otherwise it would keep a pointer to a destroyed store.
        PlayerData::BindStore(nullptr);
    }
}

}  // namespace
