// The auto mice: their number, their showing and hiding, their walk and rest, their strikes and
// critical rolls, their pulse, and the order of their random draws.
#include "game/gathering/zq_auto_mouse_hit_controller.h"

#include "gathering_test_support.h"

using namespace gtest_support;
using engine::Vec3;
using State = ZQ_AutoMouseHitController::AutoMouseState;

namespace {

// The base settings make a plain mouse: a strike of strength 2 every 0.5 s within radius 1, and no
// critical chance. A critical strike adds 50 %, so the tests can tell a plain strike (2 lost
// health) from a critical one (2 * 1.5 = 3).
class AutoMouseTest : public GatheringTest {
protected:
    void SetUp() override {
        GatheringTest::SetUp();
        PlayerData::InitializeDefaults();
        // The tree's own roll never turns a strike critical, so a tree's lost health is the sum
        // of the damages handed to it.
        PlayerData::Set(PlayerStat::AxeCriticalChance, 0);
        PlayerData::Set(PlayerStat::AxeCriticalDamage, 1);  // and if it did, a factor of 1
        PlayerData::Set(PlayerStat::TotalChance, 0);
        // Differs from the mouse strength, so a strike that falls back to the axe shows as 7 lost
        // health instead of 2.
        PlayerData::Set(PlayerStat::AxeStrength, 7);
        // Enough health that no tree falls in these tests; the longest one takes 40 strikes of 2,
        // which is 80. A float near 1e6 still has steps of 0.0625, so whole damages survive the
        // subtraction in lost() exactly.
        PlayerData::Set(PlayerStat::TreeHealt, 1e6);
        PlayerData::Set(PlayerStat::AutoMouseStrength, 2);
        PlayerData::Set(PlayerStat::AutoMouseHitRadius, 1);
        PlayerData::Set(PlayerStat::AutoMouseHitTimer, 0.5);
        PlayerData::Set(PlayerStat::AutoMouseCritChance, 0);
        PlayerData::Set(PlayerStat::AutoMouseCritDamage, 50);
        camera();
    }
    // The picture sits on a child, so the pulse can scale it without touching the root that walks.
    // The builder captures the fixture for its two sprites, so the prefab may only be used while
    // the fixture lives.
    engine::Prefab mousePrefab() {
        return {"AutoMouse", [this](engine::Object& root) {
                    engine::Object& pic = root.app().createObject("Picture", &root);
                    pic.addComponent<engine::SpriteRenderer>().sprite = walk_;
                    auto& m = root.addComponent<ZQ_AutoMouseHitController>();
                    m.treeLayer = engine::LayerMask::ofLayer(kTreeLayer);
                    m.normalSprite = walk_;
                    m.waitSprite = rest_;
                }};
    }
    // A mouse made and shown the way a run does it; `bounds` is its roaming rectangle.
    ZQ_AutoMouseHitController& mouse(engine::Vec2 bounds = {8.f, 4.f}) {
        engine::Object& o = app().instantiate(mousePrefab(), Vec3{});
        auto* m = o.getComponent<ZQ_AutoMouseHitController>();
        // The bounds must be in place before the first shown frame, because that frame draws both
        // the jump point and the first target from them.
        m->SetRoamBounds(bounds);
        // Shows the mice of the whole application, not just this one. A test that needs a hidden
        // mouse has to create it after its last call of mouse().
        ZQ_AutoMouseHitController::ShowAutoMice(app());
        return *m;
    }
    // A tree without a chop sound (its pick would be a draw of its own) standing under `at`.
    ZQ_TreeChopController& treeUnder(Vec3 at) {
        TreeOptions o;
        o.chopLength = 0.f;
        o.withLog = false;
        // The tree's collider centre lies 0.5 above its position, so lowering the tree by 0.5 puts
        // that centre right on `at`, well inside the hit radius of 1.
        return looseTree({at.x, at.y - 0.5f, 0.f}, o);
    }
    static float lost(const ZQ_TreeChopController& t) { return t.maxHealth() - t.currentHealth(); }
    engine::SpritePtr walk_ = sprite(200, 100), rest_ = sprite(200, 100);
};

// The count is a double statistic, floored to whole mice: 0.9 gives none, 2.7 gives two. A
// negative count must come out as no mice, not as a huge unsigned size.
TEST_F(AutoMouseTest, TheWorldMakesTheFlooredCountHiddenAndHandsThemItsBounds) {
    struct Case {
        double count;
        std::size_t made;
    };
    for (Case c : {Case{0, 0}, Case{0.9, 0}, Case{2.7, 2}, Case{-3, 0}}) {
        PlayerData::Set(PlayerStat::AutoMouseCount, c.count);
        ZQ_SpawnManager& field = world({});
        field.autoMousePrefab = mousePrefab();
        field.autoMouseRoamBounds = {3.f, 1.5f};
        // The mice are made in the field's first frame, so the prefab and the bounds have to be
        // assigned between world() and this step.
        w().step();
        ASSERT_EQ(field.activeAutoMice().size(), c.made) << c.count;
        for (const auto& m : field.activeAutoMice()) {
            EXPECT_FALSE(m->activeSelf()) << "created hidden";
            EXPECT_EQ(m->getComponent<ZQ_AutoMouseHitController>()->roamBounds, (engine::Vec2{3.f, 1.5f}));
        }
        app().destroy(field.object());
        // The mice do not go away with the field, so they are destroyed one by one; leftovers
        // would add to the next case. The loop still reads the field after its destroy call, which
        // relies on the object staying in memory until the step below.
        for (const auto& m : field.activeAutoMice()) app().destroy(*m);
        w().step();
    }
}

// 1e12 does not fit in a 32-bit int, so the limit has to be applied before the count is narrowed.
// The warning names the statistic, which lets a user find the bad setting.
TEST_F(AutoMouseTest, AnAbsurdCountIsHeldToTheTreePoolLimitWithAWarning) {
    PlayerData::Set(PlayerStat::AutoMouseCount, 1e12);
    ZQ_SpawnManager& field = world({});
    // An empty object keeps thousands of copies cheap, and shows that the field can make mice from
    // a prefab without the mouse component.
    field.autoMousePrefab = {"Inert", [](engine::Object&) {}};
    w().step();
    EXPECT_EQ(static_cast<int>(field.activeAutoMice().size()), ZQ_SpawnManager::kMaxPoolCopies);
    EXPECT_TRUE(w().log().contains(engine::LogLevel::Warning, "AutoMouseCount"));
}

// The switch is a threshold and not a flag: 0.5 is above zero and still shows nothing, while 3
// works like 1. The return value is the number of mice shown.
TEST_F(AutoMouseTest, TheRunStartShowsThemOnlyWhenTheSwitchIsAtLeastOne) {
    for (double enable : {0.0, 0.5, 1.0, 3.0}) {
        PlayerData::Set(PlayerStat::AutoMouseHitEnable, enable);
        engine::Object& a = app().instantiate(mousePrefab(), Vec3{});
        engine::Object& b = app().instantiate(mousePrefab(), Vec3{});
        const int shown = ZQ_AutoMouseHitController::ShowAutoMice(app());
        EXPECT_EQ(shown, enable >= 1.0 ? 2 : 0) << enable;
        EXPECT_EQ(a.activeSelf(), enable >= 1.0);
        EXPECT_EQ(b.activeSelf(), enable >= 1.0);
        // Both mice go before the next value is tried, otherwise the next call would count four.
        app().destroy(a);
        app().destroy(b);
        w().step();
    }
}

// Pins the order of the random draws by replaying them on a copy of the shared generator. An extra
// or reordered draw in the mouse shifts all later values and fails here.
TEST_F(AutoMouseTest, FirstShowingJumpsToARoamPointThenTargetsAnotherAndDrawsANewTargetAfterEachWait) {
    PlayerData::Set(PlayerStat::AutoMouseSpeed, 1e6);  // arrives in a frame
    PlayerData::Set(PlayerStat::AutoMouseWaitTime, 0.2);
    // The copy advances on its own. It is taken before the mouse is made, so the test also
    // requires that making and showing a mouse draw nothing.
    engine::Random expected = engine::Random::shared();
    ZQ_AutoMouseHitController& m = mouse({5.f, 2.f});
    w().step();                       // its first frame: the jump and the first target
    (void)expected.range(-5.f, 5.f);  // the jump
    (void)expected.range(-2.f, 2.f);
    // Braces evaluate their elements from left to right, so x is drawn before y. A call with
    // parentheses would leave that order open and could swap the two draws.
    const Vec3 target{expected.range(-5.f, 5.f), expected.range(-2.f, 2.f), 0.f};
    EXPECT_EQ(m.targetPosition(), target);
    EXPECT_EQ(m.state(), State::Waiting) << "arrived at once, and is resting";
    EXPECT_EQ(m.transform().position(), target);
    EXPECT_EQ(m.picture()->sprite, walk_) << "the frame it arrived it still walked";
    w().step();
    EXPECT_EQ(m.picture()->sprite, rest_);
    w().run(0.2f);
    const Vec3 next{expected.range(-5.f, 5.f), expected.range(-2.f, 2.f), 0.f};
    // The frame that ends the wait only picks the new target. Had it walked as well, the speed of
    // 1e6 would have brought the mouse there at once and the state would be Waiting again.
    EXPECT_EQ(m.state(), State::Moving);
    EXPECT_EQ(m.targetPosition(), next);
}

// There are two separate sets of draws: a spawn point when the field makes the mouse, and the jump
// and target in its first shown frame. The hidden time between them must not draw anything.
TEST_F(AutoMouseTest, EachMouseDrawsItsSpawnPointThenItsJumpAndTargetWhenShown) {
    PlayerData::Set(PlayerStat::AutoMouseCount, 2);
    PlayerData::Set(PlayerStat::AutoMouseSpeed, 0);
    PlayerData::Set(PlayerStat::Tree, 0);  // the trees' draws would come first
    ZQ_SpawnManager& field = world({treeType()}, -8.f, 8.f, -4.f, 4.f);
    field.autoMousePrefab = mousePrefab();
    field.autoMouseRoamBounds = {2.f, 1.f};
    // Copied before the first step, in which the field draws x and y for one mouse after the
    // other.
    engine::Random spawn = engine::Random::shared();
    w().step();
    ASSERT_EQ(field.activeAutoMice().size(), 2u);
    for (const auto& m : field.activeAutoMice()) {
        const float x = spawn.range(-8.f, 8.f);
        const float y = spawn.range(-4.f, 4.f);
        EXPECT_EQ(m->transform().position(), (Vec3{x, y, y})) << "a tree-world position, z = y";
    }
    // With one mouse left, the replay below needs to follow only that mouse's four draws.
    app().destroy(*field.activeAutoMice()[1]);
    w().step();
    engine::Object& mouseObj = *field.activeAutoMice()[0];

    // A fresh copy, taken after the spawn draws and just before the mouse is shown.
    engine::Random replay = engine::Random::shared();
    ZQ_AutoMouseHitController::ShowAutoMice(app());
    w().step();
    // The roam bounds are half sizes, so {2, 1} gives x from -2 to 2 and y from -1 to 1. A roam
    // point has z = 0, so the jump also replaces the z = y of the spawn position.
    const Vec3 jump{replay.range(-2.f, 2.f), replay.range(-1.f, 1.f), 0.f};
    const Vec3 target{replay.range(-2.f, 2.f), replay.range(-1.f, 1.f), 0.f};
    EXPECT_EQ(mouseObj.transform().position(), jump) << "speed 0: it stays on its jump point";
    EXPECT_EQ(mouseObj.getComponent<ZQ_AutoMouseHitController>()->targetPosition(), target);
}

TEST_F(AutoMouseTest, SpeedZeroNeverArrivesAndStrikesOnItsTimerWhereItStands) {
    PlayerData::Set(PlayerStat::AutoMouseSpeed, 0);
    ZQ_AutoMouseHitController& m = mouse();
    w().step();
    const Vec3 at = m.transform().position();
    // The tree is made only now, because the mouse's place is not known until its first frame has
    // drawn the jump point.
    ZQ_TreeChopController& t = treeUnder(at);
    w().run(2.05f);  // strikes at 0.5, 1.0, 1.5 and 2.0 s of its life
    EXPECT_EQ(m.state(), State::Moving);
    EXPECT_EQ(m.transform().position(), at);
    // Hiding the mouse prevents a fifth strike at 2.5 s, while a swing already begun on the tree
    // goes on and still takes its health.
    m.object().setActive(false);
    w().run(0.5f);  // the last swing lands
    EXPECT_FLOAT_EQ(lost(t), 4 * 2.f) << "four strikes of strength 2";
}

TEST_F(AutoMouseTest, NoStrikeWhileWaitingEvenWithATreeInReach) {
    PlayerData::Set(PlayerStat::AutoMouseWaitTime, 1e6);
    // Jump point and target coincide here, so the mouse arrives in its first frame. That frame
    // still counted as moving, which is why the hit timer has lost exactly one frame below.
    ZQ_AutoMouseHitController& m = mouse({0.f, 0.f});  // every roam point is the origin
    w().step();
    ASSERT_EQ(m.state(), State::Waiting);
    ZQ_TreeChopController& t = treeUnder({});
    w().run(3.f);
    EXPECT_FLOAT_EQ(lost(t), 0.f);
    EXPECT_FLOAT_EQ(m.hitTimer(), 0.5f - w().dt()) << "the hit timer stands still while it rests";
}

// Even a wait of 0 costs a frame of its own: one frame arrives, the next ends the wait and draws a
// target, the one after that arrives again. The mouse can therefore never pass through two points
// in one frame.
TEST_F(AutoMouseTest, WaitZeroRestsASingleFrameAtEachPoint) {
    PlayerData::Set(PlayerStat::AutoMouseWaitTime, 0);
    PlayerData::Set(PlayerStat::AutoMouseSpeed, 1e6);
    ZQ_AutoMouseHitController& m = mouse();
    std::vector<State> states;
    for (int i = 0; i < 6; ++i) {
        w().step();
        states.push_back(m.state());
    }
    EXPECT_EQ(states, (std::vector<State>{State::Waiting, State::Moving, State::Waiting, State::Moving, State::Waiting,
                                          State::Moving}));
}

TEST_F(AutoMouseTest, HitTimerZeroStrikesEveryMovingFrameAndThePulseSnaps) {
    PlayerData::Set(PlayerStat::AutoMouseHitTimer, 0);
    PlayerData::Set(PlayerStat::AutoMouseSpeed, 0);
    ZQ_AutoMouseHitController& m = mouse();
    w().step();
    // The frame before this one struck too, but no tree stood there yet, so just the 40 frames of
    // the loop count.
    ZQ_TreeChopController& t = treeUnder(m.transform().position());
    const Vec3 base = m.baseScale();
    for (int i = 0; i < 40; ++i) {
        w().step();
        const Vec3 s = m.picture()->transform().localScale();
        // With no time between strikes the pulse has no duration to spread over. An interpolation
        // dividing by that zero would give a scale that is neither of these two.
        EXPECT_TRUE(s == base || s == base * 1.2f) << "each step of the pulse reaches its size at once";
    }
    m.object().setActive(false);
    w().run(0.5f);
    EXPECT_FLOAT_EQ(lost(t), 2.f * 40) << "a strike in each of the 40 frames";
}

// A strike is critical when chance plus total reaches a roll from 0 to 100. It then deals strength
// * (1 + critDamage / 100), and a result of 0 leaves the damage to the tree's axe strength.
struct CritCase {
    const char* what;
    double chance, total, critDamage, strength;
    float expected;  // damage of one strike
};

class AutoMouseCrit : public AutoMouseTest, public ::testing::WithParamInterface<CritCase> {};

TEST_P(AutoMouseCrit, OneStrikeDealsTheRolledDamage) {
    const CritCase& c = GetParam();
    PlayerData::Set(PlayerStat::AutoMouseCritChance, c.chance);
    PlayerData::Set(PlayerStat::TotalChance, c.total);
    PlayerData::Set(PlayerStat::AutoMouseCritDamage, c.critDamage);
    PlayerData::Set(PlayerStat::AutoMouseStrength, c.strength);
    PlayerData::Set(PlayerStat::AutoMouseSpeed, 0);
    ZQ_AutoMouseHitController& m = mouse();
    w().step();
    ZQ_TreeChopController& t = treeUnder(m.transform().position());
    w().run(0.5f);  // the first strike
    // This ends 0.9 s after the first frame, before the second strike is due at 1.0 s, so the lost
    // health belongs to a single strike.
    w().run(0.4f);  // its swing lands; the next strike is still to come
    EXPECT_FLOAT_EQ(lost(t), c.expected) << c.what;
}

// Worked rows: 60 + 40 = 100 reaches any roll, giving 2 * 1.5 = 3. With crit damage 0 the factor
// is 1 and the strike stays at 2. Strength 0 stays 0 after the critical factor, so the axe's 7
// applies.
INSTANTIATE_TEST_SUITE_P(Rolls, AutoMouseCrit,
                         ::testing::Values(CritCase{"chance 100: always critical, +50 %", 100, 0, 50, 2, 3.f},
                                           CritCase{"the shared chance counts too", 60, 40, 50, 2, 3.f},
                                           CritCase{"chance 0: only a roll of exactly 0", 0, 0, 50, 2, 2.f},
                                           CritCase{"crit damage 0: a critical strike deals the strength", 100, 0, 0, 2,
                                                    2.f},
                                           CritCase{"strength 0: the tree uses the axe strength", 0, 0, 50, 0, 7.f},
                                           CritCase{"strength 0 even when critical", 100, 0, 50, 0, 7.f}));

TEST_F(AutoMouseTest, TheCloverBonusCountsOnlyWhileTheSkillIsOn) {
    PlayerData::Set(PlayerStat::AutoMouseSpeed, 0);
    PlayerData::Set(PlayerStat::CloverBonusChance, 100);
    PlayerData::Set(PlayerStat::CloverEnable, 1);
    ZQ_AutoMouseHitController& m = mouse();
    w().step();
    ZQ_TreeChopController& t = treeUnder(m.transform().position());
    w().run(0.9f);
    EXPECT_FLOAT_EQ(lost(t), 3.f) << "critical by the clover bonus";
    // Switched off while the mouse is alive. The second strike, due at 1.0 s, must already be
    // plain, so the clover statistics have to be read at each strike and not kept from the start.
    PlayerData::Set(PlayerStat::CloverEnable, 0);
    w().run(0.5f);
    EXPECT_FLOAT_EQ(lost(t), 3.f + 2.f);
}

TEST_F(AutoMouseTest, TheStrikeRollIsTheFirstDrawOfEachTreesStrike) {
    PlayerData::Set(PlayerStat::AutoMouseSpeed, 0);
    ZQ_AutoMouseHitController& m = mouse();
    w().step();
    ZQ_TreeChopController& t = treeUnder(m.transform().position());
    // One frame has passed already, so this stops one frame short of the strike at 0.5 s. Speed 0
    // and a tree without a chop sound keep other draws out of the way.
    w().run(0.5f - 2 * w().dt());
    // The next frame strikes: its first draw is the roll, so a chance equal to it is critical...
    engine::Random replay = engine::Random::shared();
    const float roll = replay.range(0.f, 100.f);
    // A chance equal to the roll counts as critical, so the comparison includes equality. The
    // statistic is set with the mouse already running, just one frame before it is used.
    PlayerData::Set(PlayerStat::AutoMouseCritChance, roll);
    w().run(0.45f);
    EXPECT_FLOAT_EQ(lost(t), 3.f);
    // ...and one just below it is not.
    w().run(0.5f - 0.45f - 2 * w().dt());
    // The first strike has moved the shared generator on, so the old copy no longer shows the next
    // roll.
    replay = engine::Random::shared();
    // nextafter gives the closest float below the roll. Together with the equal case above it
    // fixes the boundary to a single float step.
    PlayerData::Set(PlayerStat::AutoMouseCritChance, std::nextafter(replay.range(0.f, 100.f), 0.f));
    w().run(0.45f);
    EXPECT_FLOAT_EQ(lost(t), 3.f + 2.f);
}

TEST_F(AutoMouseTest, ThePulseGrowsAndEndsExactlyOnTheBaseScale) {
    PlayerData::Set(PlayerStat::AutoMouseSpeed, 0);
    PlayerData::Set(PlayerStat::AutoMouseHitRadius, 0.8);
    ZQ_AutoMouseHitController& m = mouse();
    w().step();
    EXPECT_EQ(m.baseScale(), (Vec3{0.8f, 0.8f, 0.8f})) << "drawn as large as the hit radius";
    w().run(0.5f);
    ASSERT_TRUE(m.pulseActive());
    float largest = 0.f;
    // The time limit keeps a pulse that never ends from hanging the test; the last check would
    // then fail instead.
    while (m.pulseActive() && w().app().time().time < 5.0) {
        largest = std::max(largest, m.picture()->transform().localScale().x);
        w().step();
    }
    // The peak is 0.8 * 1.2 = 0.96. Sampling once a frame can miss it, so anything above 0.88 is
    // accepted, while the upper bound allows only for rounding.
    EXPECT_GT(largest, 0.8f * 1.1f);
    EXPECT_LE(largest, 0.8f * 1.2f + 1e-4f);
    // Compared exactly, so the pulse has to write the base scale at its end. A last interpolated
    // value could be slightly off.
    EXPECT_EQ(m.picture()->transform().localScale(), m.baseScale());
}

TEST_F(AutoMouseTest, TheStopStepHidesEveryShownMouse) {
    PlayerData::Set(PlayerStat::RunTime, 1);
    GatheringSceneUI& ui = run({});
    mouse();
    mouse();
    // Made after the last mouse() call, so nothing shows it. The stop step must leave it out of
    // its count, which is why the log says 2 although three mice exist.
    engine::Object& notShown = app().instantiate(mousePrefab(), Vec3{});
    w().step();
    ASSERT_TRUE(ui.isCountdownRunning);
    w().run(1.3f);
    EXPECT_FALSE(ui.isCountdownRunning);
    // Without an argument the search finds active objects only; with true it includes hidden ones.
    // The pair proves that the mice were hidden and not destroyed.
    EXPECT_TRUE(app().findObjectsOfType<ZQ_AutoMouseHitController>().empty());
    EXPECT_EQ(app().findObjectsOfType<ZQ_AutoMouseHitController>(true).size(), 3u);
    EXPECT_FALSE(notShown.activeSelf());
    EXPECT_TRUE(w().log().contains("[END] AutoMouse disabled. Count: 2"));
}

}  // namespace
