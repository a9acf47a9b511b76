// The hub's skill-tree and axe-upgrade buttons by day, with their pulsing markers.
#include "game/story/day_manager.h"

#include "story_test_support.h"

using namespace storytest;

namespace {

// Fixture for the day gates. makeHub writes both stats before it adds the DayManager, so the
// manager starts with this hub's values; a test then steps the world once before it looks at the
// result.
class DayGates : public StoryTest {
protected:
    struct Hub {
        engine::Ref<engine::Object> skill, axe, skillMark, axeMark;
        engine::Ref<DayManager> days;
    };
    // The four objects as the scene leaves them: all shown.
    Hub makeHub(double day, double vnIndex) {
        PlayerData::Set(PlayerStat::DayCount, day);
        PlayerData::Set(PlayerStat::VNIndex, vnIndex);
        Hub h;
        h.skill = &rect("SkillTreeButton", canvas(), {-200, 0}, {100, 100});
        h.axe = &rect("AxeUpgradeButton", canvas(), {200, 0}, {100, 100});
        h.skillMark = &rect("Indicator", *h.skill, {}, {120, 120});
        h.axeMark = &rect("Indicator", *h.axe, {}, {120, 120});
        auto& d = canvas().addComponent<DayManager>();
        d.SkillTreeButton = h.skill;
        d.AxeUpgradeButton = h.axe;
        d.SkillTreeIndicator = h.skillMark;
        d.AxeUpgradeIndicator = h.axeMark;
        h.days = &d;
        return h;
    }
};

// From index 2 on the day decides: below 2 hides all four, 2 leaves the skill button and its
// marker, 3 shows both buttons with the axe marker, later days show both without markers. So {2,
// 1} keeps everything and pulses nothing, while {2, 2} hides the axe button and pulses the skill
// marker.
TEST_F(DayGates, TheStartFollowsTheDay) {
    struct Case {
        double day, vnIndex;
        bool skill, skillMark, axe, axeMark;
    } cases[] = {
        // With the opening still on the first nodes the scene's visibility stands.
        {1, 0, true, true, true, true},     {2, 1, true, true, true, true},   {1, 3, false, false, false, false},
        {0, 5, false, false, false, false}, {2, 2, true, true, false, false}, {2, 5, true, true, false, false},
        {3, 3, true, false, true, true},    {4, 3, true, false, true, false}, {9, 49, true, false, true, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "day " << k.day << ", node " << k.vnIndex);
        Hub h = makeHub(k.day, k.vnIndex);
        w().step();
        EXPECT_EQ(h.skill->activeSelf(), k.skill);
        EXPECT_EQ(h.skillMark->activeSelf(), k.skillMark);
        EXPECT_EQ(h.axe->activeSelf(), k.axe);
        EXPECT_EQ(h.axeMark->activeSelf(), k.axeMark);
        // Only a marker that arrived today pulses, between 1 and 1.2.
        const bool skillPulses = k.vnIndex >= 2 && k.day == 2, axePulses = k.vnIndex >= 2 && k.day == 3;
        EXPECT_EQ(h.days->isPulsing(h.skillMark), skillPulses);
        EXPECT_EQ(h.days->isPulsing(h.axeMark), axePulses);
        w().run(0.25f);
        const float s = (axePulses ? h.axeMark : h.skillMark)->transform().localScale().x;
        if (skillPulses || axePulses) {
            EXPECT_GT(s, 1.05f);
            EXPECT_LT(s, 1.2f);
        }
        // Clears this hub away and steps once, so the next case is not answered by two managers.
        app().destroy(*h.skill);
        app().destroy(*h.axe);
        app().destroy(*h.days);
        w().step();
    }
}

// The hub starts at index 5, so on day 1 both buttons begin hidden and nodes 0 and 2 have to bring
// them back. On day 2 the skill marker is already pulsing, and nodes 4 and 48 must stop it and
// restore its scale. The switch lies between 2 and 3.
TEST_F(DayGates, NodeStartsBeforeDayThreeShowOrHideBoth) {
    struct Case {
        double day;
        int node;
        bool shown;  // both buttons
    } cases[] = {{1, 0, true}, {1, 2, true}, {1, 3, false}, {2, 4, false}, {2, 48, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "day " << k.day << ", node " << k.node);
        Hub h = makeHub(k.day, 5);
        w().step();
        VNManager::OnVNIndexChanged.raise(k.node);
        EXPECT_EQ(h.skill->activeSelf(), k.shown);
        EXPECT_EQ(h.axe->activeSelf(), k.shown);
        EXPECT_FALSE(h.skillMark->activeSelf());
        EXPECT_FALSE(h.axeMark->activeSelf());
        EXPECT_FALSE(h.days->isPulsing(h.skillMark));
        EXPECT_FLOAT_EQ(h.skillMark->transform().localScale().x, 1.f);
        app().destroy(*h.skill);
        app().destroy(*h.axe);
        app().destroy(*h.days);
        w().step();
    }
}

TEST_F(DayGates, FromDayThreeNodeStartsChangeNothing) {
    Hub h = makeHub(3, 5);
    w().step();
    VNManager::OnVNIndexChanged.raise(48);
    EXPECT_TRUE(h.skill->activeSelf());
    EXPECT_TRUE(h.axe->activeSelf());
    EXPECT_TRUE(h.axeMark->activeSelf());
    EXPECT_TRUE(h.days->isPulsing(h.axeMark));
}

// Goes through a real VNManager instead of raising the event by hand. Five nodes make index 4
// valid, and with no step after StartVN the hiding has to happen inside that call.
TEST_F(DayGates, NodeFourOnDayTwoStopsThePulseAndHidesBoth) {
    Hub h = makeHub(2, 3);
    VNManager& vn = makePlayer(std::vector<Node>(5, Node{{line("Nana|My notebook.")}, {}}));
    w().step();
    ASSERT_TRUE(h.days->isPulsing(h.skillMark));
    // Lets the scale move away from 1, so the later check for 1 shows a reset.
    w().run(0.3f);
    vn.StartVN(4);
    EXPECT_FALSE(h.days->isPulsing(h.skillMark));
    EXPECT_FALSE(h.skillMark->activeSelf());
    EXPECT_FLOAT_EQ(h.skillMark->transform().localScale().x, 1.f);
    EXPECT_FALSE(h.skill->activeSelf());
    EXPECT_FALSE(h.axe->activeSelf());
}

TEST_F(DayGates, DisablingMidPulseLeavesScaleOne) {
    Hub h = makeHub(3, 3);
    w().step();
    w().run(0.3f);
    ASSERT_GT(h.axeMark->transform().localScale().x, 1.f);
    h.days->setEnabled(false);
    EXPECT_FALSE(h.days->isPulsing(h.axeMark));
    EXPECT_FLOAT_EQ(h.axeMark->transform().localScale().x, 1.f);
    // More frames, to catch a pulse that still writes the scale after the stop.
    w().run(0.3f);
    EXPECT_FLOAT_EQ(h.axeMark->transform().localScale().x, 1.f);
    VNManager::OnVNIndexChanged.raise(3);
    // On day 3 a node start changes nothing even with a listener, so the raise above tells little.
    // On day 1 node 3 hides both buttons, so a skill button still shown means the manager did not
    // listen.
    PlayerData::Set(PlayerStat::DayCount, 1);
    VNManager::OnVNIndexChanged.raise(3);
    EXPECT_TRUE(h.skill->activeSelf()) << "unsubscribed while disabled";
}

}  // namespace
