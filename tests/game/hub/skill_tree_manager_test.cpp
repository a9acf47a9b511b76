// The skill tree's passes and its completion: finish nodes, the closing dialogue at node 48 and
// its guards, and the published manager.
#include <string>
#include <vector>

#include "tests/game/hub/skill_test_support.h"

using namespace engine;

namespace {

class SkillTreeManagerTest : public skilltest::SkillTest {
protected:
    void TearDown() override {
        SkillTreeManager::Instance.reset();
        SkillTest::TearDown();
    }
    // Two one-level nodes and a finish node; `owned` of the two already bought.
    struct Tree {
        SkillButton* a;
        SkillButton* b;
        SkillButton* finish;
        SkillTreeManager* manager;
    };
    Tree tree(int owned, bool withDialogue = true, bool once = true) {
        if (owned > 0) PlayerData::SetSkillLevel("a", 1);
        if (owned > 1) PlayerData::SetSkillLevel("b", 1);
        Tree t{};
        t.a = &node({"a", {1}, {10}});
        t.b = &node({"b", {1}, {10}}, {300, 0});
        t.finish = &node({"finish", {1}, {1e6}}, {600, 0});
        t.manager = &manager({t.a, t.b}, {t.finish}, withDialogue, once);
        return t;
    }
};

TEST_F(SkillTreeManagerTest, TheMaxingPurchaseShowsTheFinishNodesAndStartsNode48Once) {
    PlayerData::Set(PlayerStat::Gold, 100);
    Tree t = tree(1);
    w().step();
    EXPECT_FALSE(t.finish->object().activeSelf()) << "hidden while a node is below its maximum";
    EXPECT_TRUE(treePanel().activeSelf());
    EXPECT_TRUE(started().empty());
    EXPECT_TRUE(w().log().contains(LogLevel::Info, "not max"));

    t.b->OnClick();
    EXPECT_TRUE(t.finish->object().activeSelf());
    EXPECT_FALSE(treePanel().activeSelf()) << "the tree's panels close for the dialogue";
    EXPECT_EQ(started(), (std::vector<int>{48}));
    EXPECT_TRUE(t.manager->hasTriggered);
    EXPECT_TRUE(w().log().contains(LogLevel::Info, "max"));
    t.manager->RefreshAll();
    t.manager->RefreshAll();
    EXPECT_EQ(started(), (std::vector<int>{48})) << "once per manager";
}

TEST_F(SkillTreeManagerTest, TheDialogueIndexGuardsTheClosingDialogueAcrossHubLoads) {
    struct Case {
        double vnIndex;
        std::size_t starts;
    };
    for (const Case c : {Case{0, 1}, Case{48, 1}, Case{48.000001, 1}, Case{49, 0}, Case{1000, 0}}) {
        SCOPED_TRACE(c.vnIndex);
        TearDown();
        SetUp();
        // The player left during the closing dialogue (48) or after it (49 and on); this is the
        // next hub load's manager, whose first pass finds the tree complete.
        PlayerData::Set(PlayerStat::VNIndex, c.vnIndex);
        tree(2);
        w().step();
        EXPECT_EQ(started().size(), c.starts);
    }
}

TEST_F(SkillTreeManagerTest, WithoutTriggerOnlyOnceEveryCompletePassStartsItAgain) {
    Tree t = tree(2, true, false);
    // Creation runs two passes (created, then enabled); the nodes' own refreshes add none.
    EXPECT_EQ(started(), (std::vector<int>{48, 48}));
    t.manager->RefreshAll();
    EXPECT_EQ(started().size(), 3u);
}

TEST_F(SkillTreeManagerTest, WithoutADialoguePlayerTheTreeStaysOpenAndWarns) {
    Tree t = tree(2, false);
    w().step();
    EXPECT_TRUE(t.finish->object().activeSelf());
    EXPECT_TRUE(treePanel().activeSelf()) << "nothing would come to take the player on";
    EXPECT_FALSE(t.manager->hasTriggered);
    EXPECT_TRUE(w().log().contains(LogLevel::Warning, SkillTreeManager::kNoDialogueWarning));
    // A player that turns up later is started by the next complete pass.
    t.manager->vnManager = &dialogue();
    t.manager->RefreshAll();
    EXPECT_EQ(started(), (std::vector<int>{48}));
    EXPECT_FALSE(treePanel().activeSelf());
}

TEST_F(SkillTreeManagerTest, NodesThatCannotBeSoldDoNotBlockCompletion) {
    PlayerData::SetSkillLevel("a", 1);
    SkillButton& a = node({"a", {1}, {10}});
    SkillButton& broken = node({"broken", {1, 2}, {10}}, {300, 0});
    manager({&a, &broken});
    w().step();
    EXPECT_EQ(started(), (std::vector<int>{48}));
    EXPECT_FALSE(broken.object().activeSelf());
}

TEST_F(SkillTreeManagerTest, AnEmptyListTakesTheActiveNodesAndNoneLeavesTheFinishNodesAlone) {
    SkillButton& finish = node({"finish", {1}, {10}});
    SkillTreeManager& m = manager({}, {&finish});
    w().step();
    // The only active node is the finish node itself, below its maximum.
    EXPECT_EQ(m.allSkills.size(), 1u);
    EXPECT_FALSE(finish.object().activeSelf());

    TearDown();
    SetUp();
    SkillTreeManager& empty = manager({});
    w().step();
    EXPECT_TRUE(empty.allSkills.empty());
    EXPECT_FALSE(w().log().contains(LogLevel::Info, "max"));
    EXPECT_TRUE(started().empty());
}

TEST_F(SkillTreeManagerTest, TheInstanceReadsEmptyOnceItsManagerIsGoneAndAClickThenRefreshesItsNodeOnly) {
    PlayerData::Set(PlayerStat::Gold, 100);
    Tree t = tree(0);
    w().step();
    EXPECT_EQ(SkillTreeManager::Instance.get(), t.manager);
    app().destroy(t.manager->object());
    w().step();
    EXPECT_FALSE(SkillTreeManager::Instance);
    t.a->OnClick();
    t.b->OnClick();  // would complete the tree, but nothing tests it now
    EXPECT_EQ(t.b->skillButtonCurrentLevel, 1);
    EXPECT_FALSE(t.b->button->interactable) << "the clicked node refreshed itself";
    EXPECT_FALSE(t.finish->object().activeSelf());
    EXPECT_TRUE(started().empty());
}

}  // namespace
