// The real hub, headless: the upgrade button beside each animal bar grows a little under the
// pointer, about its own centre, and settles back at its place when the pointer leaves.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/app.h"
#include "engine/core/random.h"
#include "engine/testing/world.h"
#include "engine/ui/rect_transform.h"
#include "game/effects/new_hover_ui.h"
#include "game/player_data/player_data.h"
#include "tests/game/game_test_support.h"

using engine::Object;

namespace {

struct Kind {
    const char* name;
    PlayerStat count, lock;
};
constexpr Kind kKinds[] = {
    {"Chicken", PlayerStat::ChickenCount, PlayerStat::ChickenLockButton},
    {"Sheep", PlayerStat::SheepCount, PlayerStat::SheepLockButton},
    {"Goat", PlayerStat::GoatCount, PlayerStat::GoatLockButton},
    {"Cow", PlayerStat::CowCount, PlayerStat::CowLockButton},
    {"Pig", PlayerStat::PigCount, PlayerStat::PigLockButton},
};

class BarUpgradeHover : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::get().setStderr(false);
        engine::Random::shared().initState(5);
        PlayerData::BindStore(&world.store());
        gametest::onQuietDayThree(world);
        // Every island open with one animal: every bar shows its upgrade button.
        for (const Kind& k : kKinds) {
            PlayerData::Set(k.lock, 1);
            PlayerData::Set(k.count, 1);
        }
        gametest::bootGame(world.app());
        world.load("HUBScene");
        world.run(1.5f);  // the buttons' pop-in is over
    }
    void TearDown() override {
        PlayerData::BindStore(nullptr);
        engine::Log::get().setStderr(true);
    }
    Object* upgradeButton(const Kind& k) { return world.app().find(std::string(k.name) + "Upgrade"); }

    engine::testing::World world;
};

TEST_F(BarUpgradeHover, EachBarsUpgradeButtonGrowsAboutItsCentreAndSettlesBack) {
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.name);
        Object* o = upgradeButton(k);
        ASSERT_NE(o, nullptr);
        ASSERT_TRUE(o->activeInHierarchy());
        auto* hover = o->getComponent<newHoverUI>();
        ASSERT_NE(hover, nullptr);
        auto& rect = engine::rectTransformOf(*o);
        const engine::Vec3 rest = o->transform().localScale();
        const engine::Vec2 place = rect.anchoredPosition();
        const engine::Rect before = rect.screenRect();
        ASSERT_GT(before.width, 0.f);

        world.pointerMove(before.center());
        world.run(0.3f);
        const engine::Vec3 grown = o->transform().localScale();
        EXPECT_NEAR(grown.x, rest.x * hover->scaleMultiplier, 1e-4f);
        EXPECT_NEAR(grown.y, rest.y * hover->scaleMultiplier, 1e-4f);
        EXPECT_GT(grown.x, rest.x);
        const engine::Rect over = rect.screenRect();
        EXPECT_GT(over.width, before.width);
        EXPECT_NEAR(over.center().x, before.center().x, 0.5f) << "grows about its centre";
        EXPECT_NEAR(over.center().y, before.center().y, 0.5f);

        // Off to the empty sky at the top of the view; a hover that took the template's place as
        // its rest would leave the button there instead of beside its bar.
        world.pointerMove({before.center().x, static_cast<float>(world.app().screen().height) - 2.f});
        world.run(0.3f);
        EXPECT_NEAR(o->transform().localScale().x, rest.x, 1e-5f);
        EXPECT_NEAR(rect.anchoredPosition().x, place.x, 1e-3f);
        EXPECT_NEAR(rect.anchoredPosition().y, place.y, 1e-3f);
    }
    EXPECT_EQ(world.log().count(engine::LogLevel::Error), 0);
}

}  // namespace
