/*
 * Checks a tree's life under the axe: the damage roll, the swing that delays a strike, the looks
 * by health, the logs of a felled tree and its return to the spawn manager's pool. The damage and
 * wood rules are static functions tested alone from tables, while the rest runs on real trees in a
 * stepped world. A first strike starts a swing whose damage lands about 0.2 s later, and
 * auto-mouse strikes during that swing land at once. Sound slots and damage numbers are counted in
 * statics shared by all trees, so several tests check that pooling or a scene change gives them
 * back.
 */
#include "gathering_test_support.h"

using namespace gtest_support;
using engine::Vec3;

namespace {

class TreeChopTest : public GatheringTest {
protected:
    std::vector<ZQ_LogFlyController*> logs() { return app().findObjectsOfType<ZQ_LogFlyController>(); }
    std::vector<engine::WorldLabel*> numbers() { return app().findObjectsOfType<engine::WorldLabel>(); }
};

// ---- damage and critical rules ----

struct DamageCase {
    const char* name;
    // The chances are percentages that are added and then capped: 150 + 50 gives 95, not 200.
    double critChance, totalChance, critDamage;
    double rainbow;  // RainbowStrength with rainbow mode on; 0 for off
    // At 0 or below, the AxeStrength statistic is used instead.
    float base;
    double critRate;  // expected share of critical strikes
    // Rainbow strength multiplies the base, the critical factor and the chance. With strength 3,
    // base 1, factor 2 and chance 10, a normal strike deals 1 x 3 = 3, a critical one 3 x (2 x 3)
    // = 18, and the chance becomes 30.
    float normalDamage, criticalDamage;
};

class Damage : public TreeChopTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(Damage, CriticalRollAndRainbowFactor) {
    const DamageCase& c = GetParam();
    PlayerData::Set(PlayerStat::AxeStrength, 1);
    PlayerData::Set(PlayerStat::AxeCriticalChance, c.critChance);
    PlayerData::Set(PlayerStat::TotalChance, c.totalChance);
    PlayerData::Set(PlayerStat::AxeCriticalDamage, c.critDamage);
    PlayerData::Set(PlayerStat::RainbowEnable, c.rainbow > 0 ? 1 : 0);
    PlayerData::Set(PlayerStat::RainbowStrength, c.rainbow);
    const int n = 20000;
    int crits = 0;
    for (int i = 0; i < n; ++i) {
        const auto hit = ZQ_TreeChopController::CalculateHitDamage(c.base);
        // Each strike is compared by its own critical flag, so damage and flag must agree on every
        // roll, not just on average.
        EXPECT_FLOAT_EQ(hit.damage, hit.critical ? c.criticalDamage : c.normalDamage) << c.name;
        crits += hit.critical;
    }
    // At a rate of 0.5 the standard deviation over 20000 rolls is about 0.0035, so 0.012 leaves
    // room for chance but not for a wrong rule.
    EXPECT_NEAR(crits / static_cast<double>(n), c.critRate, 0.012) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Rules, Damage,
    ::testing::Values(DamageCase{"never critical at 0", 0, 0, 2, 0, 1.f, 0.0, 1.f, 2.f},
                      DamageCase{"capped at 95", 150, 50, 2, 0, 1.f, 0.95, 1.f, 2.f},
                      DamageCase{"factor below 1 is raised to 1", 50, 0, 0.5, 0, 4.f, 0.5, 4.f, 4.f},
                      DamageCase{"rainbow 3 on base 1, factor 2, chance 10", 10, 0, 2, 3, 1.f, 0.30, 3.f, 18.f},
                      DamageCase{"rainbow below 1 acts as 1", 0, 0, 2, 0.2, 5.f, 0.0, 5.f, 10.f},
                      DamageCase{"no base: the axe strength", 0, 0, 2, 0, 0.f, 0.0, 1.f, 2.f}));

TEST_F(TreeChopTest, NoStrengthAtAllDealsNothingAndRollsNothing) {
    PlayerData::Set(PlayerStat::AxeStrength, 0);
    PlayerData::Set(PlayerStat::AxeCriticalChance, 100);
    // A copy of the shared generator. If the call draws nothing, both still give the same next
    // number at the end.
    engine::Random before = engine::Random::shared();
    // A negative base falls back to the axe strength, which is 0 here, so nothing is left to deal
    // even with a critical chance of 100.
    const auto hit = ZQ_TreeChopController::CalculateHitDamage(-3.f);
    EXPECT_EQ(hit.damage, 0.f);
    EXPECT_FALSE(hit.critical);
    EXPECT_EQ(before.nextUInt(), engine::Random::shared().nextUInt());
}

// ---- wood yield ----

struct WoodCase {
    // A player's kill gives as many logs as units, up to maxVisual (at least 1), and each log
    // carries the total divided by the logs, rounded up: 7 in 5 logs is 2 each. An auto-mouse kill
    // keeps that value but only 0.3 of the logs, rounded up: 5 x 0.3 = 1.5 becomes 2 logs, so 4
    // units are credited.
    int total, maxVisual;
    HitSource source;
    int logs, value;
    float scale;
};

class Wood : public TreeChopTest, public ::testing::WithParamInterface<WoodCase> {};

TEST_P(Wood, LogsCarryTheYield) {
    const WoodCase& c = GetParam();
    const auto y = ZQ_TreeChopController::SplitWood(c.total, c.maxVisual, c.source);
    EXPECT_EQ(y.logs, c.logs);
    EXPECT_EQ(y.value, c.value);
    EXPECT_FLOAT_EQ(y.scale, c.scale);
}

INSTANTIATE_TEST_SUITE_P(
    Yields, Wood,
    ::testing::Values(WoodCase{7, 5, HitSource::Player, 5, 2, 1.f},  // 10 units credited for 7
                      WoodCase{7, 5, HitSource::AutoMouse, 2, 2, 0.7f}, WoodCase{3, 5, HitSource::Player, 3, 1, 1.f},
                      WoodCase{3, 5, HitSource::AutoMouse, 1, 1, 0.7f},
                      WoodCase{1, 5, HitSource::AutoMouse, 1, 1, 0.7f},
                      WoodCase{2, 5, HitSource::AutoMouse, 1, 1, 0.7f},
                      WoodCase{4, 5, HitSource::AutoMouse, 2, 1, 0.7f},
                      WoodCase{5, 5, HitSource::AutoMouse, 2, 1, 0.7f},
                      WoodCase{9, 1, HitSource::Player, 1, 9, 1.f},  // one log carries everything
                      WoodCase{9, 0, HitSource::Player, 1, 9, 1.f},  // no cap of 0 or below divides by 0
                      WoodCase{9, -4, HitSource::Player, 1, 9, 1.f}, WoodCase{0, 5, HitSource::Player, 0, 0, 1.f}));

TEST_F(TreeChopTest, AFelledTreeThrowsItsLogsAndGoesBackToItsWorld) {
    PlayerData::Set(PlayerStat::Tree, 1);
    PlayerData::Set(PlayerStat::TreeHealt, 0);  // health 1: one strike fells it
    PlayerData::Set(PlayerStat::AxeStrength, 1);
    PlayerData::Set(PlayerStat::TreeWoodCount, 3);
    PlayerData::Set(PlayerStat::ExtraTreeWoodCount, 2);
    // A chance of 100 makes the extra wood certain, so the log count below is exact.
    PlayerData::Set(PlayerStat::ExtraTreeWoodChance, 100);
    counters({"WoodTarget"});
    ZQ_SpawnManager& m = world({treeType()});
    w().step();
    auto* tree = app().findObjectOfType<ZQ_TreeChopController>();
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->currentHealth(), 1.f);
    // Base 0 takes the axe strength, here 1, which equals the tree's whole health.
    tree->HitTree(0.f, HitSource::Player);
    EXPECT_EQ(tree->currentHealth(), 1.f) << "the damage lands at the end of the swing";
    w().run(0.21f);
    EXPECT_FALSE(tree->object().activeSelf());
    EXPECT_EQ(m.treeTypes[0].currentActive, 0);
    EXPECT_EQ(m.pooledCount(m.treeTypes[0]), 1);
    // The health is restored before pooling, so the next use of this object starts with a full
    // tree.
    EXPECT_EQ(tree->currentHealth(), 1.f) << "reset before it went back";
    ASSERT_EQ(logs().size(), 5u) << "3 + 2 extra units in 5 logs";
    for (auto* log : logs()) EXPECT_EQ(log->value, 1);
}

TEST_F(TreeChopTest, ASwingLandsItsDamageAndShowsTheDamagedLook) {
    PlayerData::Set(PlayerStat::TreeHealt, 4);
    PlayerData::Set(PlayerStat::AxeStrength, 1);
    ZQ_TreeChopController& tree = looseTree();
    tree.HitTree(0.f, HitSource::Player);
    EXPECT_TRUE(tree.isChopping());
    // Either side will do, since the test does not fix which axe swings.
    const bool axeShown = (tree.axeLeft->activeSelf() || tree.axeRight->activeSelf());
    EXPECT_TRUE(axeShown);
    w().run(0.21f);
    EXPECT_FLOAT_EQ(tree.currentHealth(), 3.f);
    EXPECT_EQ(tree.treeSpriteRenderer->sprite, damaged_[0]) << "ratio 0.75 is a light damage";
    EXPECT_FALSE(tree.axeLeft->activeSelf() || tree.axeRight->activeSelf());
    ASSERT_EQ(numbers().size(), 1u);
    EXPECT_EQ(numbers()[0]->text(), "1");
    // 0.36 s since the strike: the swing and the cooldown after it are both over.
    w().run(0.15f);
    EXPECT_FALSE(tree.isChopping()) << "free again after the cooldown";
    w().run(1.f);
    EXPECT_TRUE(numbers().empty()) << "a number lives 0.63 s";
}

TEST_F(TreeChopTest, AnAutoMouseStrikeDuringASwingLandsAtOnce) {
    PlayerData::Set(PlayerStat::TreeHealt, 10);
    PlayerData::Set(PlayerStat::AxeStrength, 1);
    ZQ_TreeChopController& tree = looseTree();
    tree.HitTree(0.f, HitSource::Player);
    // The base of 2 is taken off at once, 10 to 8, without waiting for the swing. The swing keeps
    // its own damage of 1 and brings the health to 7.
    tree.HitTree(2.f, HitSource::AutoMouse);
    EXPECT_FLOAT_EQ(tree.currentHealth(), 8.f);
    EXPECT_FALSE(tree.axeLeft->activeSelf() || tree.axeRight->activeSelf()) << "the swinging axe is hidden";
    w().run(0.21f);
    EXPECT_FLOAT_EQ(tree.currentHealth(), 7.f) << "the swing still lands";
}

TEST_F(TreeChopTest, AFelledTreeTakesNoFurtherStrikeInTheSameList) {
    PlayerData::Set(PlayerStat::Tree, 1);
    PlayerData::Set(PlayerStat::TreeHealt, 1);
    PlayerData::Set(PlayerStat::AxeStrength, 1);
    PlayerData::Set(PlayerStat::TreeWoodCount, 5);
    counters({"WoodTarget"});
    ZQ_SpawnManager& m = world({treeType()});
    w().step();
    auto* tree = app().findObjectOfType<ZQ_TreeChopController>();
    tree->HitTree(0.f, HitSource::Player);  // a swing: the auto mice now land at once
    // Two colliders of the same tree in one query: the first kills, the second finds it gone.
    tree->HitTree(5.f, HitSource::AutoMouse);
    // The tree is already in the pool. A second kill would pool it twice, count it out twice and
    // throw another set of logs.
    tree->HitTree(5.f, HitSource::AutoMouse);
    EXPECT_EQ(m.treeTypes[0].currentActive, 0);
    EXPECT_EQ(m.pooledCount(m.treeTypes[0]), 1) << "pooled once";
    EXPECT_EQ(logs().size(), 2u) << "one auto-mouse kill's logs: 5 x 0.3, rounded up";
    // Longer than a swing: the one started before the kill must end with the tree, or it would
    // strike a pooled object.
    w().run(0.5f);
    EXPECT_EQ(m.pooledCount(m.treeTypes[0]), 1) << "the interrupted swing never lands";
}

// ---- the shared chop-sound counter ----

TEST_F(TreeChopTest, ChopSoundsHoldTheAutoMiceBackAndAreReleasedOnce) {
    PlayerData::Set(PlayerStat::TreeHealt, 100);
    ZQ_TreeChopController& a = looseTree({-2, 0, 0});
    ZQ_TreeChopController& b = looseTree({2, 0, 0});
    // The counter is shared and outlives a tree, so the checks below need it to start at zero.
    ASSERT_EQ(ZQ_TreeChopController::activeHitSounds(), 0);
    a.HitTree(0.f, HitSource::Player);
    // A second strike during the swing still takes its own slot.
    a.HitTree(0.f, HitSource::Player);
    EXPECT_EQ(ZQ_TreeChopController::activeHitSounds(), 2) << "the player is never silenced";
    b.HitTree(0.f, HitSource::AutoMouse);
    EXPECT_EQ(ZQ_TreeChopController::activeHitSounds(), 2) << "an auto mouse waits for silence";
    // The clips have ended by now, so the auto mouse finds silence and may take a slot.
    w().run(0.12f);
    EXPECT_EQ(ZQ_TreeChopController::activeHitSounds(), 0);
    b.HitTree(0.f, HitSource::AutoMouse);
    EXPECT_EQ(ZQ_TreeChopController::activeHitSounds(), 1);

    // Pooled mid-sound: its slot comes back now, and not a second time when the clip would end.
    a.HitTree(0.f, HitSource::Player);
    EXPECT_EQ(ZQ_TreeChopController::activeHitSounds(), 2);
    // Only the slot of this tree is freed; the other tree's clip still plays.
    a.object().setActive(false);
    EXPECT_EQ(ZQ_TreeChopController::activeHitSounds(), 1);
    w().run(0.2f);
    EXPECT_EQ(ZQ_TreeChopController::activeHitSounds(), 0);
    // Had a slot been given back twice, the counter would sit one too low and these two strikes
    // would read 1.
    b.HitTree(0.f, HitSource::Player);
    b.HitTree(0.f, HitSource::Player);
    EXPECT_EQ(ZQ_TreeChopController::activeHitSounds(), 2) << "no slot was given back twice";

    // The scene ends while they sound: every slot comes back.
    app().registerScene("Empty", [](engine::Scene&) {});
    w().load("Empty");
    EXPECT_EQ(ZQ_TreeChopController::activeHitSounds(), 0);
}

// ---- damage numbers ----

TEST_F(TreeChopTest, AtMostTwentyNumbersAndNoneLeftBehindByAnEarlierScene) {
    PlayerData::Set(PlayerStat::TreeHealt, 1000);
    app().registerScene("Field", [](engine::Scene&) {});
    w().load("Field");
    ZQ_TreeChopController* tree = &looseTree();
    // The first strike starts a swing and the other 24 land at once, already more than the cap of
    // 20 numbers. The second batch comes while those numbers still show.
    for (int i = 0; i < 25; ++i) tree->HitTree(0.f, HitSource::AutoMouse);  // first one swings
    w().run(0.21f);
    for (int i = 0; i < 25; ++i) tree->HitTree(0.f, HitSource::AutoMouse);
    EXPECT_EQ(ZQ_TreeChopController::activeDamageTextCount(), ZQ_TreeChopController::MAX_DAMAGE_TEXTS);
    // The counter and the labels really in the scene must agree, or the cap would drift.
    EXPECT_EQ(static_cast<int>(numbers().size()), ZQ_TreeChopController::MAX_DAMAGE_TEXTS);

    // A new scene destroys the numbers with it; they must not hold the cap in the next run.
    w().load("Field");
    // The old tree went with its scene, so the pointer must be set anew.
    tree = &looseTree();
    tree->HitTree(0.f, HitSource::Player);
    w().run(0.21f);
    // If the count still stood at 20 from the earlier scene, this strike would show no number.
    EXPECT_EQ(numbers().size(), 1u);
    w().run(1.f);
    EXPECT_EQ(ZQ_TreeChopController::activeDamageTextCount(), 0);
}

TEST_F(TreeChopTest, HealthBelowOneIsOneAndTheLooksFollowTheRatio) {
    PlayerData::Set(PlayerStat::TreeHealt, -7);
    // Health is raised to at least 1, so a zero or negative statistic still gives a tree that can
    // be felled and a ratio that does not divide by zero.
    EXPECT_EQ(looseTree().currentHealth(), 1.f);

    PlayerData::Set(PlayerStat::TreeHealt, 100);
    ZQ_TreeChopController& tree = looseTree({3, 0, 0});
    tree.HitTree(34.f, HitSource::Player);
    w().run(0.21f);
    EXPECT_FLOAT_EQ(tree.currentHealth(), 66.f);
    // The limits belong to the worse look: 0.75 is light damage, but 66 / 100 is already fair.
    EXPECT_EQ(tree.treeSpriteRenderer->sprite, damaged_[1]) << "exactly 0.66 is fair damage";
    // Lets the cooldown pass, so that the next strike starts a swing of its own.
    w().run(0.2f);
    tree.HitTree(33.f, HitSource::Player);
    w().run(0.21f);
    EXPECT_FLOAT_EQ(tree.currentHealth(), 33.f);
    EXPECT_EQ(tree.treeSpriteRenderer->sprite, damaged_[2]) << "exactly 0.33 is bad damage";
}

}  // namespace
