// The skill tree in the real hub, headless, as a player meets it: the Skills button, a purchase,
// the close button, and the runs the purchases change.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/app.h"
#include "engine/core/random.h"
#include "engine/testing/world.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "game/gathering/zq_spawn_manager.h"
#include "game/hub/skill_button.h"
#include "game/hub/skill_tree_manager.h"
#include "game/player_data/player_data.h"
#include "tests/game/game_test_support.h"

using engine::LogLevel;
using engine::Object;

namespace {

// Plays the hub by pointer clicks and compares the nodes, the player data and the trees standing
// in the runs. PlayerData is bound to this fixture's own store before the game boots, and what a
// test saves for the nodes is written before the hub scene loads, as they read their levels then.
// Gold may change later, since opening the tree has to take it into account. Objects are looked up
// by name when needed, because scene changes replace them.
class SkillTreeInTheHub : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Random::shared().initState(77);
        PlayerData::BindStore(&world.store());
        gametest::onDayThree();
        gametest::bootGame(world.app());
    }
    // GoogleTest calls this before it destroys the fixture, so the world and its store still exist
    // while the game is left.
    void TearDown() override { gametest::leaveGame(); }

    // Finds inactive objects too: the tests get the closed SkillCanvas and hidden nodes this way.
    Object* find(const std::string& name) { return gametest::anyNamed(world.app(), name); }
    engine::Vec2 centreOf(const std::string& name) { return gametest::centreOf(find(name)); }
    // The frame stepped after the click comes before the caller looks at the result.
    void press(Object* o) {
        world.click(gametest::centreOf(o));
        world.step();
    }
    void press(const std::string& name) { press(find(name)); }
    // The tree's own close button (the hub's panel has one of that name too).
    void closeTree() {
        Object* canvas = find("SkillCanvas");
        // A failed ASSERT returns from this helper only. The test goes on, and its next check of
        // the canvas shows that the tree stayed open.
        ASSERT_NE(canvas, nullptr);
        engine::Transform* close = canvas->transform().find("Top/Close");
        ASSERT_NE(close, nullptr);
        press(&close->object());
    }
    // Gives null both for an unknown name and for an object without a SkillButton, so the tests
    // assert on the result before using it.
    SkillButton* node(const std::string& id) {
        Object* o = find(id);
        return o ? o->getComponent<SkillButton>() : nullptr;
    }
    // The number of trees of one kind now standing in the run. -1 means that there is no spawn
    // manager or that it has no such kind, which keeps both apart from a kind with 0 trees.
    int standing(PlayerStat type) {
        auto* spawn = world.app().findObjectOfType<ZQ_SpawnManager>();
        if (!spawn) return -1;
        for (const auto& t : spawn->treeTypes)
            if (t.treeStat == type) return t.currentActive;
        return -1;
    }
    // Fails once per logged error with its text, where a bare count would not tell what went
    // wrong. The log is not cleared in these tests, so a call at the end covers the whole run.
    void errorsAreNone() {
        for (const auto& e : world.log().entries())
            if (e.level == LogLevel::Error) ADD_FAILURE() << e.text;
    }

    engine::testing::World world;
};

TEST_F(SkillTreeInTheHub, BuyTheWoodcutterThenTheOrchard) {
    world.load("HUBScene");
    world.run(1.f);
    // Set after the hub has loaded, so the woodcutter is only affordable if the tree looks at the
    // present Gold. 10 is exactly its first price, which leaves 0 after the purchase.
    PlayerData::Set(PlayerStat::Gold, 10);
    Object* canvas = find("SkillCanvas");
    ASSERT_NE(canvas, nullptr);
    EXPECT_FALSE(canvas->activeSelf()) << "the tree waits for its button";

    press("SkillTreeButton");
    EXPECT_TRUE(canvas->activeSelf());
    ASSERT_TRUE(SkillTreeManager::Instance);
    SkillButton* woodcutter = node("woodcutter");
    ASSERT_NE(woodcutter, nullptr);
    EXPECT_TRUE(woodcutter->button->interactable) << "10 Gold buys the first level";
    press("woodcutter");
    EXPECT_EQ(woodcutter->skillButtonCurrentLevel, 1);
    EXPECT_EQ(PlayerData::Get(PlayerStat::Gold), 0);
    EXPECT_EQ(PlayerData::Get(PlayerStat::Tree), 6);
    closeTree();
    EXPECT_FALSE(canvas->activeSelf());

    press("Play");
    // Through the loading screen.
    ASSERT_TRUE(world.runUntil([&] { return world.app().activeScene().name() == "Level1"; }, 1200));
    world.step(3);
    // The same 6 that the purchase wrote to the statistic: this ties the hub's bookkeeping to what
    // the level really spawns.
    EXPECT_EQ(standing(PlayerStat::Tree), 6);

    // Back in the hub with the Gold for the orchard, whose branch is bought up to it (the nodes
    // read their stored levels at hub load).
    for (const char* id : {"bushes", "extraWood", "goldenBark"}) PlayerData::SetSkillLevel(id, 1);
    world.app().loadScene("HUBScene");
    ASSERT_TRUE(world.runUntil([&] { return world.app().activeScene().name() == "HUBScene"; }, 1200));
    world.run(3.f);  // whatever the loading screen still shows slides away
    PlayerData::Set(PlayerStat::Gold, 1e6);
    press("SkillTreeButton");
    // Looked up afresh: the woodcutter and canvas pointers from above belong to the hub that was
    // left for the run.
    SkillButton* orchard = node("orchard");
    ASSERT_NE(orchard, nullptr);
    ASSERT_TRUE(orchard->object().activeInHierarchy()) << "its requirements own a level";
    press("orchard");
    EXPECT_EQ(orchard->skillButtonCurrentLevel, 1);
    EXPECT_EQ(PlayerData::Get(PlayerStat::AppleTree), 5);
    closeTree();
    press("Play");
    // The same Play button led to Level1 before. Owning the orchard's first level is what sends
    // the player to Level2.
    ASSERT_TRUE(world.runUntil([&] { return world.app().activeScene().name() == "Level2"; }, 1200));
    world.step(3);
    EXPECT_EQ(standing(PlayerStat::AppleTree), 5);
    errorsAreNone();
}

TEST_F(SkillTreeInTheHub, ASavedTreeIsRightOnTheFirstFrameItOpens) {
    for (const char* id : {"woodcutter", "bushes", "regrowth"}) PlayerData::SetSkillLevel(id, 1);
    PlayerData::SetSkillLevel("wideSwing", 5);
    PlayerData::Set(PlayerStat::Gold,
                    50);  // the second woodcutter level and the first extra wood, not the second bushes
    world.load("HUBScene");
    // Opened at once, as the loading screen opens it for a player coming from a run.
    Object* canvas = find("SkillCanvas");
    ASSERT_NE(canvas, nullptr);
    // No frame is stepped between this and the checks, so the nodes must be right as soon as the
    // activation returns. A step here would hide a state that is only put right one frame later.
    canvas->setActive(true);
    struct Expect {
        const char* id;
        bool shown;
        int level;
        bool interactable;
    };
    // Being shown and being owned are separate: extraWood is shown at level 0, while goldenBark at
    // level 0 is hidden. The bushes are shown and owned but cannot be pressed, as their second
    // level costs more than the 50 Gold.
    for (const Expect e : {Expect{"woodcutter", true, 1, true}, Expect{"bushes", true, 1, false},
                           Expect{"extraWood", true, 0, true}, Expect{"goldenBark", false, 0, false},
                           Expect{"wideSwing", true, 5, false}, Expect{"quickSwing", true, 0, true},
                           Expect{"fastRegrowth", true, 0, false}, Expect{"finishReach", false, 0, false}}) {
        SCOPED_TRACE(e.id);
        SkillButton* s = node(e.id);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->object().activeSelf(), e.shown);
        EXPECT_EQ(s->skillButtonCurrentLevel, e.level);
        // For a hidden node the button's state is not compared, so the last value in its row has
        // no effect.
        if (e.shown) {
            EXPECT_EQ(s->button->interactable, e.interactable);
        }
    }
    errorsAreNone();
}

TEST_F(SkillTreeInTheHub, ADragBegunOnANodePansTheTreeAndBuysNothing) {
    // Enough for the woodcutter's first level at 10, so an unchanged 100 at the end means that the
    // purchase was held back by the drag and not by a lack of Gold.
    PlayerData::Set(PlayerStat::Gold, 100);
    world.load("HUBScene");
    world.run(0.5f);
    press("SkillTreeButton");
    SkillButton* woodcutter = node("woodcutter");
    ASSERT_NE(woodcutter, nullptr);
    Object* content = find("Content");
    ASSERT_NE(content, nullptr);
    auto* rect = content->getComponent<engine::RectTransform>();
    const engine::Vec2 before = rect->anchoredPosition();
    const engine::Vec2 from = centreOf("woodcutter");
    world.pointerMove(from);
    world.pointerDown();
    world.step();
    // Ten moves of (12, -6), one per frame, end 120 to the right and 60 down from where the press
    // began.
    for (int i = 1; i <= 10; ++i) {
        world.pointerMove(from + engine::Vec2{12.f * static_cast<float>(i), -6.f * static_cast<float>(i)});
        world.step();
    }
    // The centre is asked for again because the node has moved along with the content. Press and
    // release then both fall on the same node, which would count as a click if the drag between
    // them did not rule it out.
    world.pointerMove(centreOf("woodcutter"));  // released back on the node
    world.pointerUp();
    world.step();
    EXPECT_EQ(woodcutter->skillButtonCurrentLevel, 0);
    EXPECT_EQ(PlayerData::Get(PlayerStat::Gold), 100);
    // Only the direction is checked, right and down as the pointer went, so the distance at which
    // a drag starts may change freely.
    EXPECT_GT(rect->anchoredPosition().x, before.x) << "the tree followed the pointer";
    EXPECT_LT(rect->anchoredPosition().y, before.y);
    errorsAreNone();
}

}  // namespace
