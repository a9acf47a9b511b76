// The hover info panel of the skill nodes: values, level and price lines, buying while
// hovering, float narrowing and the current culture.
#include <string>

#include "game/player_data/number_culture.h"
#include "tests/game/hub/skill_test_support.h"

using namespace engine;
using skilltest::NodeDef;

namespace {

class SkillTooltipTest : public skilltest::SkillTest {
protected:
    void TearDown() override {
        // The language is global state that outlives the app. Without this reset the German test
        // would leave decimal commas to whatever test runs next.
        NumberCulture::SetCurrentLanguageCode("en");
        SkillTest::TearDown();
    }
    SkillInfoPanel& panel() { return infoPanel(); }
    std::string description() { return panel().descriptionText->text(); }
    std::string levelLine() { return panel().levelText->text(); }
    std::string cost() { return panel().costText->text(); }
    // The move alone only places the pointer. The frame after it lets the node notice the hover
    // and fill the panel.
    void hover(const SkillButton& s) {
        w().pointerMove(screenOf(s));
        w().step();
    }
};

const std::vector<float> kFive = {1, 2, 3, 4, 5};

TEST_F(SkillTooltipTest, WhatThePanelShows) {
    struct Case {
        int level;
        double stat;
        const char* description;
        const char* level_;
        const char* cost;
    };
    // The second number is the total after the next purchase. At level 2 the next increment is 3,
    // so 10 becomes 13, and the price 4000 is shortened to 4K. At level 5 there is no arrow and
    // the price reads MAX. 0.125 shows as 0.13, and 0.125 + 2 = 2.125 as 2.13. The arrow stands
    // between no-break spaces, which the expected text must contain.
    const Case cases[] = {
        {2, 10, "t description : 10\u00A0->\u00A013", "Level: 2/5", "4K"},
        {5, 10, "t description : 10", "Level: 5/5", "MAX"},
        {0, 10, "t description : 10\u00A0->\u00A011", "Level: 0/5", "1K"},
        {1, 0.125, "t description : 0.13\u00A0->\u00A02.13", "Level: 1/5", "2K"},
        // Beyond float precision the statistic shows narrowed: 2^24 + 1 as 2^24.
        {0, 16777217, "t description : 16777216\u00A0->\u00A016777217", "Level: 0/5", "1K"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        // A new app for each row lets every case use the id t with its own stored level.
        TearDown();
        SetUp();
        PlayerData::Set(PlayerStat::Tree, c.stat);
        PlayerData::SetSkillLevel("t", c.level);
        SkillButton& s = node({"t", kFive, {1000, 2000, 4000, 8000, 16000}});
        w().step();
        EXPECT_FALSE(panel().object().activeSelf()) << "hidden until a node is hovered";
        hover(s);
        // The texts below are worth reading only if the hover has really opened the panel, so the
        // case stops here otherwise.
        ASSERT_TRUE(panel().object().activeSelf());
        EXPECT_EQ(panel().titleText->text(), "t title");
        EXPECT_EQ(description(), c.description);
        EXPECT_EQ(levelLine(), c.level_);
        EXPECT_EQ(cost(), c.cost);
        EXPECT_EQ(panel().transform().parent(), &s.transform()) << "the panel rides along under the node";
    }
}

TEST_F(SkillTooltipTest, BuyingWhileHoveringShowsTheNewValuesAtOnce) {
    PlayerData::Set(PlayerStat::Gold, 1000);
    PlayerData::Set(PlayerStat::Tree, 5);
    SkillButton& s = node({"t", kFive, {10, 20, 40, 80, 160}});
    w().step();
    hover(s);
    EXPECT_EQ(description(), "t description : 5\u00A0->\u00A06");
    // The pointer is already on the node, so the panel must be updated by the purchase itself and
    // not by a new hover. The total goes from 5 to 6, and the next increment of 2 promises 8.
    w().click(screenOf(s));
    EXPECT_EQ(s.skillButtonCurrentLevel, 1);
    EXPECT_EQ(description(), "t description : 6\u00A0->\u00A08");
    EXPECT_EQ(levelLine(), "Level: 1/5");
    EXPECT_EQ(cost(), "20");
    // A point near the corner of the screen, away from the node, which ends the hover.
    w().pointerMove({5, 5});
    w().step();
    EXPECT_FALSE(panel().object().activeSelf());
    EXPECT_EQ(panel().transform().parent(), &s.transform()) << "it stays with the last node hovered";
}

TEST_F(SkillTooltipTest, TheNumbersFollowTheCurrentCulture) {
    NumberCulture::SetCurrentLanguageCode("de");
    PlayerData::Set(PlayerStat::Gold, 5);
    PlayerData::Set(PlayerStat::MouseHitRadius, 0.5);
    PlayerData::SetSkillLevel("swing", 1);
    // Level 1 is already owned, so the second entries are for sale: 0.5 + 0.05 = 0.55 for 2500.5
    // gold. The panel shortens the price to 2,5K while the node's own text spells out 2500,5, and
    // both use the comma.
    SkillButton& s = node({"swing", {0.05f, 0.05f}, {10, 2500.5}, {}, PlayerStat::MouseHitRadius});
    w().step();
    hover(s);
    EXPECT_EQ(description(), "swing description : 0,5\u00A0->\u00A00,55");
    EXPECT_EQ(cost(), "2,5K");
    EXPECT_EQ(info(s), "swing title\nXP Cost: 2500,5\nLevel: 1/2\nCurrent: 0,05\nNext: 0,05");
}

TEST_F(SkillTooltipTest, ThePanelFollowsThePointer) {
    SkillButton& s = node({"t", kFive, {10, 20, 40, 80, 160}});
    w().step();
    hover(s);
    // The offset stays within the node, which reaches 60 units from its centre at its own scale,
    // so the hover goes on while the pointer moves.
    const Vec2 at = screenOf(s) + Vec2{10, -20};
    w().pointerMove(at);
    w().step();
    Vec2 local;
    // The panel is a child of the node, so the pointer is converted to the node's local space
    // before the two positions are compared. The panel then sits 120 to the right of that point
    // and 250 above it.
    ASSERT_TRUE(screenPointToLocalPointInRectangle(*s.object().getComponent<RectTransform>(), at, local));
    const Vec3 placed = panel().transform().localPosition();
    EXPECT_NEAR(placed.x, local.x + 120.f, 0.01f);
    EXPECT_NEAR(placed.y, local.y + 250.f, 0.01f);
    EXPECT_EQ(placed.z, 0.f);
}

TEST(SkillInfoPanelFormat, AtMostTwoDecimals) {
    struct Case {
        double value;
        const char* text;
    };
    // Halves round away from zero and trailing zeros are dropped: 0.005 gives 0.01, and 9.995
    // gives 10 although its binary value lies just below the half. A tiny negative loses its sign,
    // so -0.001 gives 0, and large values are written out without an exponent.
    for (const Case c :
         {Case{0, "0"}, Case{10, "10"}, Case{2.5, "2.5"}, Case{0.125, "0.13"}, Case{1.004, "1"}, Case{-0.001, "0"},
          Case{-3.25, "-3.25"}, Case{1e20, "100000000000000000000"}, Case{0.005, "0.01"}, Case{0.0049, "0"},
          Case{9.995, "10"}, Case{0.1 + 0.2, "0.3"}, Case{16777216, "16777216"}}) {
        EXPECT_EQ(SkillInfoPanel::FormatValue(c.value), c.text) << c.value;
    }
}

}  // namespace
