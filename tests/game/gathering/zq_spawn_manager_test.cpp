#include <cmath>

#include "gathering_test_support.h"

using namespace gtest_support;
using engine::Vec3;

namespace {

class SpawnManagerTest : public GatheringTest {
protected:
    // Standing trees of the active scene.
    std::vector<ZQ_TreeChopController*> standing() { return app().findObjectsOfType<ZQ_TreeChopController>(); }
};

struct OwnedCase {
    double owned;
    int copies;
    int standing;
};

class OwnedCount : public SpawnManagerTest, public ::testing::WithParamInterface<OwnedCase> {};

TEST_P(OwnedCount, FillsOnePoolPerTypeAndPlacesUpToTheLimit) {
    PlayerData::Set(PlayerStat::Tree, GetParam().owned);
    ZQ_SpawnManager& m = world({treeType()}, -40, 40, -40, 40);
    w().step();
    const auto& type = m.treeTypes[0];
    EXPECT_EQ(type.currentActive, GetParam().standing);
    EXPECT_EQ(static_cast<int>(standing().size()), GetParam().standing);
    EXPECT_EQ(m.pooledCount(type) + type.currentActive, GetParam().copies);
    EXPECT_EQ(m.recordedCount(), GetParam().standing);
}

INSTANTIATE_TEST_SUITE_P(Counts, OwnedCount,
                         ::testing::Values(OwnedCase{0, 0, 0}, OwnedCase{0.9, 0, 0}, OwnedCase{3.7, 3, 3},
                                           OwnedCase{-2, 0, 0}, OwnedCase{1200, 1200, 999},
                                           // past any sensible pool: saturated, then held at the ceiling
                                           OwnedCase{1e300, ZQ_SpawnManager::kMaxPoolCopies, 999}));

TEST_F(SpawnManagerTest, PositionsStayInBoundsWithZEqualToY) {
    PlayerData::Set(PlayerStat::Tree, 60);
    world({treeType()}, -3, 5, -2, 1);
    w().step();
    for (auto* t : standing()) {
        const Vec3 p = t->transform().position();
        EXPECT_GE(p.x, -3.f);
        EXPECT_LE(p.x, 5.f);
        EXPECT_GE(p.y, -2.f);
        EXPECT_LE(p.y, 1.f);
        EXPECT_EQ(p.z, p.y);
    }
}

struct SoftCase {
    Vec3 offset;        // neighbour's offset from the candidate
    double rejectRate;  // expected share of rejections
    bool draws;         // whether the rule draws a random value
};

class SoftRule : public SpawnManagerTest, public ::testing::WithParamInterface<SoftCase> {};

TEST_P(SoftRule, RejectsCloseNeighboursByDistance) {
    PlayerData::Set(PlayerStat::Tree, 1);
    ZQ_SpawnManager& m = world({treeType()}, 0, 0, 0, 0);
    w().step();  // the one tree stands at the origin
    const Vec3 candidate = Vec3{0, 0, 0} + GetParam().offset;

    engine::Random before = engine::Random::shared();
    m.IsPositionValidSoft(candidate);
    const bool drew = before.nextUInt() != engine::Random::shared().nextUInt();
    EXPECT_EQ(drew, GetParam().draws);

    const int trials = 20000;
    int rejected = 0;
    for (int i = 0; i < trials; ++i) rejected += m.IsPositionValidSoft(candidate) ? 0 : 1;
    EXPECT_NEAR(rejected / static_cast<double>(trials), GetParam().rejectRate, 0.015);
}

INSTANTIATE_TEST_SUITE_P(
    Distances, SoftRule,
    ::testing::Values(SoftCase{{1.8f, 0, 0}, 0.0, false},    // at the soft distance: accepted, no draw
                      SoftCase{{5.f, 0, 0}, 0.0, false},     // beyond the neighbourhood's reach
                      SoftCase{{0.59f, 0, 0}, 1.0, false},   // under the hard distance: always rejected
                      SoftCase{{0.6f, 0, 0}, 0.6333, true},  // 0.9 - 0.8 * (0.6 / 1.8)
                      SoftCase{{0.9f, 0, 0}, 0.5, true}, SoftCase{{1.2f, 0, 0}, 0.3667, true},
                      // A vertical gap counts sqrt(2) times: 0.42 up is 0.594 away.
                      SoftCase{{0, 0.42f, 0.42f}, 1.0, false}));

TEST_F(SpawnManagerTest, TheHardRuleKeepsTheMinimumDistanceWithoutChance) {
    PlayerData::Set(PlayerStat::Tree, 1);
    ZQ_SpawnManager& m = world({treeType()}, 0, 0, 0, 0);
    w().step();
    engine::Random before = engine::Random::shared();
    EXPECT_FALSE(m.IsPositionValid({0.09f, 0, 0}));
    EXPECT_TRUE(m.IsPositionValid({0.1f, 0, 0}));
    EXPECT_FALSE(m.IsPositionValid({0, 0.07f, 0.07f})) << "0.099 away through y and z";
    EXPECT_TRUE(m.IsPositionValid({4.1f, 0, 0})) << "beyond the neighbouring cells";
    EXPECT_EQ(before.nextUInt(), engine::Random::shared().nextUInt());
}

TEST_F(SpawnManagerTest, ACrowdedFieldFallsBackToAnUntestedPositionAfterItsTries) {
    PlayerData::Set(PlayerStat::Tree, 1);
    ZQ_SpawnManager& m = world({treeType()}, 0, 0, 0, 0);
    w().step();
    // Every candidate is the origin, where a tree stands: all 25 tries fail, and one more
    // position is drawn and returned without a test.
    engine::Random expected = engine::Random::shared();
    const Vec3 p = m.GetSoftRandomPosition();
    for (int i = 0; i < (m.maxTryPerSpawn + 1) * 2; ++i) expected.value();
    EXPECT_EQ(p, Vec3(0, 0, 0));
    EXPECT_EQ(expected.nextUInt(), engine::Random::shared().nextUInt())
        << "25 rejected tries of two draws each, then one untested position";
}

TEST_F(SpawnManagerTest, AnInstantRespawnWithNoFreeSpotNearbyTakesTheOldSpot) {
    PlayerData::Set(PlayerStat::Tree, 2);
    PlayerData::Set(PlayerStat::TreeInstantRespawnChance, 100);
    // Both trees in one cell, and a hard distance that rules out every spot near the other one.
    ZQ_SpawnManager& m = world({treeType()}, 0.f, 0.5f, 0.f, 0.5f);
    m.minDistance = 50.f;
    w().step();
    auto trees = standing();
    ASSERT_EQ(trees.size(), 2u);
    m.SpawnTree(m.treeTypes[0], {});  // at the limit: does nothing
    ZQ_TreeChopController* a = trees[0];
    const Vec3 old = a->transform().position();
    m.DespawnTree(a->object(), m.treeTypes[0]);
    ASSERT_TRUE(a->object().activeSelf()) << "chance 100 brings it back at once";
    EXPECT_EQ(a->transform().position(), old);
    EXPECT_EQ(m.treeTypes[0].currentActive, 2);
}

struct RespawnCase {
    double instantChance;
    double respawn;
    bool backAtOnce;
    bool backLater;
};

class Respawn : public SpawnManagerTest, public ::testing::WithParamInterface<RespawnCase> {};

TEST_P(Respawn, ADeadTreeComesBackAtOnceLaterOrNever) {
    PlayerData::Set(PlayerStat::Tree, 1);
    PlayerData::Set(PlayerStat::TreeInstantRespawnChance, GetParam().instantChance);
    PlayerData::Set(PlayerStat::Respawn, GetParam().respawn);
    ZQ_SpawnManager& m = world({treeType()});
    w().step();
    ZQ_TreeChopController* tree = standing().at(0);
    const Vec3 old = tree->transform().position();
    m.DespawnTree(tree->object(), m.treeTypes[0]);

    EXPECT_EQ(tree->object().activeSelf(), GetParam().backAtOnce);
    if (GetParam().backAtOnce) {
        const Vec3 p = tree->transform().position();
        EXPECT_LE(std::fabs(p.x - old.x), m.respawnNearRadius + 1e-4f);
        EXPECT_LE(std::fabs(p.y - old.y), m.respawnNearRadius + 1e-4f);
        EXPECT_EQ(p.z, p.y);
        return;
    }
    w().run(1.95f);  // shorter than the shortest delay
    EXPECT_FALSE(tree->object().activeSelf());
    w().run(4.1f);  // past the longest delay
    EXPECT_EQ(tree->object().activeSelf(), GetParam().backLater);
    EXPECT_EQ(m.treeTypes[0].currentActive, GetParam().backLater ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Rules, Respawn,
                         ::testing::Values(RespawnCase{100, 0, true, false},  // the instant one ignores Respawn
                                           RespawnCase{0, 1, false, true}, RespawnCase{-5, 1, false, true},
                                           RespawnCase{0, 0, false, false}));  // neither: gone for the scene

TEST_F(SpawnManagerTest, ATreeIsHandedBackOnceAndLeavesItsRecordedCell) {
    PlayerData::Set(PlayerStat::Tree, 1);
    ZQ_SpawnManager& m = world({treeType()});
    w().step();
    ZQ_TreeChopController* tree = standing().at(0);
    // Something moved the tree after it was placed: the grid still knows where it was recorded.
    tree->transform().translate({0.0123f, -0.0456f, 0.f});
    m.DespawnTree(tree->object(), m.treeTypes[0]);
    m.DespawnTree(tree->object(), m.treeTypes[0]);
    EXPECT_EQ(m.recordedCount(), 0);
    EXPECT_EQ(m.treeTypes[0].currentActive, 0);
    EXPECT_EQ(m.pooledCount(m.treeTypes[0]), 1);
    // Its old spot is free again for the hard rule.
    m.minDistance = 0.5f;
    EXPECT_TRUE(m.IsPositionValid(tree->transform().position()));
}

}  // namespace
