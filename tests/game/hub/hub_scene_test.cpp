// The hub scene as built from its content: every island's animals produce while another island
// is in view, and the buy button's count fits its pill when the kind is full.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/testing/world.h"
#include "engine/ui/label.h"
#include "game/hub/animal_manager.h"
#include "game/hub/progress_bar_type.h"
#include "game/player_data/player_data.h"
#include "tests/game/game_test_support.h"

namespace {

// Owns a World and points PlayerData at its store for as long as one test runs. The destructor
// body runs before the member `w` is destroyed, so the binding is cleared while the store still
// exists. The fixed random seed keeps runs repeatable.
struct HubScene : ::testing::Test {
    engine::testing::World w;
    HubScene() {
        engine::Log::get().setStderr(false);
        engine::Random::shared().initState(11u);
        PlayerData::BindStore(&w.store());
        gametest::bootGame(w.app());
    }
    ~HubScene() override {
        PlayerData::BindStore(nullptr);
        engine::Log::get().setStderr(true);
    }
    // The path starts below the Canvas object, so it leaves "Canvas" out. A missing canvas, child
    // or Label gives null, which callers must check.
    engine::Label* labelAt(const std::string& path) {
        engine::Object* canvas = w.app().find("Canvas");
        engine::Transform* t = canvas ? canvas->transform().find(path) : nullptr;
        return t ? t->object().getComponent<engine::Label>() : nullptr;
    }
};

constexpr ProgressBarType kKinds[] = {ProgressBarType::Chicken, ProgressBarType::Sheep, ProgressBarType::Goat,
                                      ProgressBarType::Cow, ProgressBarType::Pig};
// Parallel to kKinds: entry i is what the animals of kind i produce.
constexpr PlayerStat kProducts[] = {PlayerStat::EggCount, PlayerStat::WoolCount, PlayerStat::HornCount,
                                    PlayerStat::MilkCount, PlayerStat::FertilizerCount};

}  // namespace

TEST_F(HubScene, EveryIslandProducesLiveWhileAnotherIsInView) {
    PlayerData::InitializeDefaults();
    for (ProgressBarType k : kKinds) PlayerData::Set(GetAnimalCountStat(k), 3);
    PlayerData::Set(PlayerStat::IslandIndex, 1);
    w.load("HUBScene");
    double before[5];
    // Baselines are read after the load, so whatever the defaults or the load put in the counters
    // drops out of the differences.
    for (int i = 0; i < 5; ++i) before[i] = PlayerData::Get(kProducts[i]);
    // Five kinds of three animals each: those on islands out of view must exist as well.
    ASSERT_EQ(w.app().findObjectsOfType<AnimalManager>().size(), 15u);

    // Bars of 10 s: six fills in 61.5 s, each sending one product per animal.
    w.run(61.5f);
    // Six fills of three animals give 18. The bound of 15 is five fills, which leaves room for
    // products of the last one still uncredited.
    const double inView = PlayerData::Get(PlayerStat::WoolCount) - before[1];
    EXPECT_GE(inView, 15.0) << "the sheep of the island in view";
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(PlayerData::Get(kProducts[i]) - before[i], inView)
            << ProgressBarTypeName(kKinds[i]) << " produce like the island in view";
}

TEST_F(HubScene, AFullKindsCountFitsItsPill) {
    PlayerData::InitializeDefaults();
    PlayerData::Set(PlayerStat::ChickenCount, 10);
    PlayerData::Set(PlayerStat::IslandIndex, 0);
    w.load("HUBScene");
    w.step();
    engine::Label* count = labelAt("HUD/IslandSets/ChickenIslandButtons/CountBg/Count");
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->text(), "MAX 10/10");
    EXPECT_TRUE(count->textFitsBox()) << "ink " << count->textBounds().width << " wide";
}
