// Skill nodes: visibility through requirements, the three looks, the info text, purchases in one
// save, the unlock pulse, and the nodes that cannot be sold.
#include <sys/stat.h>

#include <string>
#include <vector>

#include "game/hub/zq_progress_manager.h"
#include "tests/game/hub/skill_test_support.h"

using namespace engine;
using skilltest::NodeDef;

namespace {

class SkillButtonTest : public skilltest::SkillTest {};

const std::vector<float> kFive = {1, 2, 3, 4, 5};
// The owned level is the index of the next purchase: at level 0 a node adds 1 for 10 gold, at
// level 1 it adds 2 for 20. Both lists hold five entries, which gives a maximum level of 5. Keep
// the counts equal, or the node refuses to work.
const std::vector<double> kPrices = {10, 20, 40, 80, 160};

TEST_F(SkillButtonTest, VisibilityFollowsTheRequirements) {
    SkillButton& root = node({"root", kFive, kPrices});
    SkillButton& child = node({"child", kFive, kPrices, {&root}}, {300, 0});
    SkillButton& a = node({"a", kFive, kPrices}, {0, 300});
    SkillButton& b = node({"b", kFive, kPrices, {&a}}, {300, 300});
    // This link has to be added afterwards, because a definition can refer to nodes that already
    // exist and b is made after a.
    a.requiredSkills.emplace_back(&b);  // a and b need each other
    w().step();
    EXPECT_TRUE(root.object().activeSelf()) << "no requirements: always shown";
    EXPECT_FALSE(child.object().activeSelf());
    // A refresh of either stops at the node already refreshing; both end hidden.
    for (SkillButton* first : {&a, &b}) {
        // Both flags are cleared before each pass, so starting from b runs under the same
        // conditions as starting from a.
        a.ResetRefreshFlag();
        b.ResetRefreshFlag();
        first->Refresh();
        EXPECT_FALSE(a.object().activeSelf());
        EXPECT_FALSE(b.object().activeSelf());
    }

    // Exactly the first price, enough to take root to level 1 and so meet child's one requirement.
    PlayerData::Set(PlayerStat::Gold, 10);
    root.OnClick();
    EXPECT_EQ(root.skillButtonCurrentLevel, 1);
    // The child was already refreshed while it was hidden. Clearing its flag and refreshing it
    // directly makes the check independent of whether root's click reaches it.
    child.ResetRefreshFlag();
    child.Refresh();
    EXPECT_TRUE(child.object().activeSelf()) << "shown once every required node owns a level";
}

TEST_F(SkillButtonTest, AStoredLevelAboveTheMaximumIsLoweredAndWrittenBack) {
    struct Case {
        int stored, expected;
    };
    for (const Case c : {Case{9, 5}, Case{-3, 0}, Case{2, 2}}) {
        // Adding ten keeps the number positive and the ids distinct: 9 gives n19, -3 gives n7 and
        // 2 gives n12. The three nodes live in one app and share one table of stored levels, so a
        // repeated id would mix the cases.
        const std::string id = "n" + std::to_string(c.stored + 10);
        // Stored before the node is made, because the node reads and corrects its level while
        // waking. No frame runs between node() and the checks.
        PlayerData::SetSkillLevel(id, c.stored);
        SkillButton& s = node({id, kFive, kPrices});
        EXPECT_EQ(s.skillButtonCurrentLevel, c.expected);
        EXPECT_EQ(PlayerData::GetSkillLevel(id), c.expected);
        // Looks at the saved text as well as the value in memory. For the first case it must
        // contain n19:5, so the lowered level has reached the store.
        EXPECT_NE(store_skills().find(id + ":" + std::to_string(c.expected)), std::string::npos);
    }
}

TEST_F(SkillButtonTest, APurchaseWithGoldEqualToThePriceLeavesNothing) {
    PlayerData::Set(PlayerStat::Gold, 10);
    SkillButton& s = node({"woodcutter", kFive, kPrices});
    w().step();
    // The starting total comes from the defaults, so the check is on the difference, which is the
    // first increment of 1.
    const double trees = PlayerData::Get(PlayerStat::Tree);
    s.OnClick();
    EXPECT_EQ(PlayerData::Get(PlayerStat::Gold), 0);
    EXPECT_EQ(PlayerData::Get(PlayerStat::Tree), trees + 1);
    EXPECT_EQ(PlayerData::GetSkillLevel("woodcutter"), 1);
    // One short of the next price: nothing, and no sound or message.
    PlayerData::Set(PlayerStat::Gold, 19.99);
    s.OnClick();
    EXPECT_EQ(s.skillButtonCurrentLevel, 1);
    EXPECT_EQ(PlayerData::Get(PlayerStat::Gold), 19.99);
    EXPECT_EQ(w().log().count(LogLevel::Warning) + w().log().count(LogLevel::Error), 0);
}

TEST_F(SkillButtonTest, APurchaseIsOneSaveThenGoldAndTheStatisticAreAnnounced) {
    PlayerData::Set(PlayerStat::Gold, 100);
    SkillButton& s = node({"woodcutter", kFive, kPrices});
    w().step();
    // Brings the file up to date before its inode is read, so that a write left over from the
    // setup cannot be mistaken for the purchase's save.
    w().store().flushSync();
    struct ::stat before {};
    ASSERT_EQ(::stat(w().store().path().c_str(), &before), 0);
    std::vector<PlayerStat> order;
    std::vector<std::string> onDisk;
    ino_t fileAtFirstEvent = 0;
    // Runs inside OnClick, once for each announced statistic, so what it reads is the state of the
    // file at the moment of the announcement and not after the click has finished.
    auto sub = PlayerData::OnStatChanged.subscribe([&](PlayerStat stat) {
        order.push_back(stat);
        // A second store opened on the same path shows what is really in the file. Asking the
        // game's own store could return values that are not written yet.
        SettingsStore other;
        other.open(w().store().path());
        // Statistics and skill levels are joined into one string, so one entry shows whether both
        // halves of the purchase were there together.
        onDisk.push_back(other.getString("PLAYER_STATS_V01") + "#" + other.getString("PLAYER_SKILLS_V01"));
        struct ::stat now {};
        ::stat(w().store().path().c_str(), &now);
        // Zero means nothing recorded yet, so later events leave the first inode in place.
        if (!fileAtFirstEvent) fileAtFirstEvent = now.st_ino;
    });
    s.OnClick();
    // Comparing the whole vector checks the order and also that exactly two announcements are
    // made.
    EXPECT_EQ(order, (std::vector<PlayerStat>{PlayerStat::Gold, PlayerStat::Tree}));
    ASSERT_FALSE(onDisk.empty());
    // The first announcement already finds the whole purchase on disk...
    EXPECT_NE(onDisk[0].find("Gold:90"), std::string::npos);
    // The gold falls from 100 to 90, and the tree count rises from its default of 5 by the first
    // increment, 1.
    EXPECT_NE(onDisk[0].find("Tree:6"), std::string::npos);
    EXPECT_NE(onDisk[0].find("woodcutter:1"), std::string::npos);
    // ...and nothing is written after it (each save replaces the file).
    struct ::stat after {};
    ::stat(w().store().path().c_str(), &after);
    // A new inode shows that the click replaced the file. The next check finds the inode of the
    // first announcement still in place, so no further save came after it.
    EXPECT_NE(before.st_ino, after.st_ino);
    EXPECT_EQ(after.st_ino, fileAtFirstEvent);
}

TEST_F(SkillButtonTest, TheThreeLooksAndTheInfoText) {
    struct Case {
        double gold;
        int level;
        bool interactable;
        bool maxSprite;
        float alpha;
        Color text;
        const char* info;
    };
    const Color red{1, 0, 0, 1}, white{1, 1, 1, 1};
    // With level 1 the price is entry 1, 20 gold: 20 is enough, 19 is not. Current is the
    // increment already bought, 1, and Next is the one for sale, 2. At level 0 Current is 0. At
    // level 5 the price reads 0 and Next repeats the last increment, and the node cannot be
    // pressed but keeps full alpha and white text.
    const Case cases[] = {
        // Increments of the owned and the next level, never the statistic's total.
        {20, 1, true, false, 1.f, white, "t title\nXP Cost: 20\nLevel: 1/5\nCurrent: 1\nNext: 2"},
        {19, 1, false, false, 0.25f, red, "t title\nXP Cost: 20\nLevel: 1/5\nCurrent: 1\nNext: 2"},
        {0, 0, false, false, 0.25f, red, "t title\nXP Cost: 10\nLevel: 0/5\nCurrent: 0\nNext: 1"},
        {0, 5, false, true, 1.f, white, "t title\nXP Cost: 0\nLevel: 5/5\nCurrent: 5\nNext: 5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.info);
        // Restarting the fixture by hand gives each row a new app and default data, so the id t
        // can be used again. The calls stay balanced: the last SetUp here is matched by the test's
        // own TearDown.
        TearDown();
        SetUp();
        PlayerData::Set(PlayerStat::Tree, 40);  // totals never show
        PlayerData::Set(PlayerStat::Gold, c.gold);
        PlayerData::SetSkillLevel("t", c.level);
        SkillButton& s = node({"t", kFive, kPrices});
        w().step();
        EXPECT_EQ(s.button->interactable, c.interactable);
        auto* img = s.object().getComponent<Image>();
        EXPECT_EQ(img->sprite == maxSprite, c.maxSprite);
        EXPECT_EQ(img->sprite == normalSprite, !c.maxSprite);
        EXPECT_FLOAT_EQ(img->color().a, c.alpha);
        EXPECT_EQ(s.infoText->color(), c.text);
        EXPECT_EQ(info(s), c.info);
        EXPECT_EQ(s.tooltip()->isMaxLevelToolTip, c.maxSprite);
    }
}

TEST_F(SkillButtonTest, LooksChangeOnlyOnRefresh) {
    PlayerData::Set(PlayerStat::Gold, 0);
    SkillButton& s = node({"t", kFive, kPrices});
    w().step();
    EXPECT_FALSE(s.button->interactable);
    PlayerData::Set(PlayerStat::Gold, 1000);  // earned elsewhere while the tree is open
    // Three frames with ample gold show that nodes do not poll the balance. The first price is 10,
    // yet the button stays off until a refresh.
    w().step(3);
    EXPECT_FALSE(s.button->interactable);
    s.object().setActive(false);
    s.object().setActive(true);  // enabling refreshes
    EXPECT_TRUE(s.button->interactable);
}

TEST_F(SkillButtonTest, TheFirstLevelPulsesTheUnlockObjectsOnce) {
    // Has to precede node(), so that this node wakes with its levels and counts as unlocked from
    // the start.
    PlayerData::SetSkillLevel("owned", 2);
    SkillButton& owned = node({"owned", kFive, kPrices});
    SkillButton& fresh = node({"fresh", kFive, kPrices}, {300, 0});
    w().step();
    Object& ownedBar = *owned.unlockObjects[0];
    Object& bar = *fresh.unlockObjects[0];
    EXPECT_TRUE(ownedBar.activeSelf()) << "owned levels show their bars without a pulse";
    EXPECT_EQ(ownedBar.transform().localScale().x, 1.f);
    EXPECT_FALSE(bar.activeSelf());

    PlayerData::Set(PlayerStat::Gold, 1000);
    fresh.OnClick();
    EXPECT_TRUE(bar.activeSelf());
    float peak = 0.f;
    double peakAt = 0.0;
    const double start = app().time().time;
    // 1 -> 1.15 -> 1 over 0.5 s at the defaults.
    ASSERT_TRUE(w().runUntil([&] {
        const float sc = bar.transform().localScale().x;
        // The strict comparison keeps the time at which the highest scale was first reached.
        if (sc > peak) {
            peak = sc;
            peakAt = app().time().time - start;
        }
        // Both conditions are needed. The bar may still be at scale 1 when the wait begins, so
        // scale 1 ends the wait after some growth has been seen.
        return peak > 1.f && sc == 1.f;
    }));
    EXPECT_FLOAT_EQ(peak, 1.15f);
    // The peak lies halfway through the half second. The tolerance is one and a half frames at 60
    // frames per second.
    EXPECT_NEAR(peakAt, 0.25, 1.5 / 60.0);
    EXPECT_NEAR(app().time().time - start, 0.5, 1.5 / 60.0);

    fresh.OnClick();  // the second level
    // Five frames are about 0.08 s, inside the rising half of a pulse, so a wrongly started one
    // would show as a scale other than 1.
    w().step(5);
    EXPECT_EQ(bar.transform().localScale().x, 1.f);
    owned.OnClick();
    w().step(5);
    EXPECT_EQ(ownedBar.transform().localScale().x, 1.f);
}

TEST_F(SkillButtonTest, NodesWithListsOfDifferentCountsSellNothingAndStayHidden) {
    PlayerData::Set(PlayerStat::Gold, 1000);
    // A stored level of 1 would satisfy the node that follows if it were read. That the follower
    // stays hidden therefore depends on the level being ignored.
    PlayerData::SetSkillLevel("broken", 1);
    // Three increments against two prices.
    SkillButton& broken = node({"broken", {1, 2, 3}, {10, 20}});
    SkillButton& after = node({"after", kFive, kPrices, {&broken}}, {300, 0});
    w().step();
    EXPECT_TRUE(w().log().contains(LogLevel::Error, "broken skill array mismatch!"));
    EXPECT_FALSE(broken.object().activeSelf());
    EXPECT_FALSE(broken.enabled());
    EXPECT_EQ(broken.skillButtonCurrentLevel, 0) << "the stored level is not read";
    // Neither a click nor a forced refresh may bring the node back: the gold stays at 1000 and
    // both nodes stay hidden.
    broken.OnClick();
    broken.ResetRefreshFlag();
    broken.Refresh();
    EXPECT_EQ(PlayerData::Get(PlayerStat::Gold), 1000);
    EXPECT_FALSE(broken.object().activeSelf());
    EXPECT_FALSE(after.object().activeSelf());
}

TEST_F(SkillButtonTest, ADurationTargetRetimesItsBar) {
    // The duration and the one hen are in place before the farm component exists, so its bar
    // starts out with a 10 s cycle.
    PlayerData::Set(PlayerStat::ChickenProgressBarDuration, 10);
    PlayerData::Set(PlayerStat::ChickenCount, 1);
    PlayerData::Set(PlayerStat::Gold, 100);
    Object& farmObject = app().createObject("ProgressManager");
    auto& farm = farmObject.addComponent<ZQ_ProgressManager>();
    Image& fill = filledImage("Fill");
    ZQ_ProgressManager::ProgressBarData bar;
    bar.barType = ProgressBarType::Chicken;
    bar.fillImage = &fill;
    bar.durationStat = PlayerStat::ChickenProgressBarDuration;
    bar.animalSpawnPoint = &app().createObject("Spawn");
    bar.animalPrefabs = {animalPrefab()};
    bar.spawnCosts = {1};
    bar.spawnButton = &button("Buy");
    bar.buttonTextCost = &label("Cost");
    bar.buttonTextCount = &label("Count");
    farm.progressBars.push_back(std::move(bar));
    // A negative increment shortens the duration: 10 - 6 = 4 s. The empty braces stand for no
    // requirements and lead on to the target statistic.
    SkillButton& s = node({"quickHens", {-6}, {10}, {}, PlayerStat::ChickenProgressBarDuration});
    w().step();
    // Half of the 10 s cycle. The bar has to keep this fraction when it is retimed. Keeping the 5
    // elapsed seconds would already exceed the new 4 s, and ignoring the purchase would leave 5 s
    // to go.
    w().run(5.f);
    s.OnClick();  // 10 s -> 4 s with half of it done: 2 s left
    const double bought = app().time().time;
    float last = fill.fillAmount;
    ASSERT_TRUE(w().runUntil([&] {
        // A fill lower than at the previous look means that the bar has finished its cycle and
        // started again.
        const bool wrapped = fill.fillAmount < last;
        last = fill.fillAmount;
        return wrapped;
    }));
    EXPECT_NEAR(app().time().time - bought, 2.0, 2.5 / 60.0);
}

}  // namespace
