// Beams: the once-a-second check, the volley's rolls and waits, a beam's strike and critical
// roll, its size, its sound through the animation's strike frame, the rainbow palette, and the
// run's end: no beam after the stop step, and the end waits for the beams still to strike.
#include "game/gathering/zq_beam.h"

#include "engine/core/scene.h"
#include "gathering_test_support.h"

using namespace gtest_support;
using engine::Vec3;

namespace {

struct Made {
    Vec3 at;
    double time;
};

// Where and when each beam was made (the position is set before the beam wakes).
class MadeRecorder : public engine::Component {
public:
    // Shared with the fixture, so the records remain after the beams that wrote them are gone.
    std::shared_ptr<std::vector<Made>> made;

protected:
    // The prefab assigns `made` after adding this component, so this relies on onCreate running
    // once the builder has finished. Run from inside addComponent, it would dereference a null
    // pointer.
    void onCreate() override { made->push_back({transform().position(), app().time().time}); }
};

// The base settings make a beam of damage 10 and radius 1 without criticals. The axe strength of 7
// differs from it, so a beam that falls back to the axe can be recognised by the lost health.
class BeamTest : public GatheringTest {
protected:
    void SetUp() override {
        GatheringTest::SetUp();
        PlayerData::InitializeDefaults();
        PlayerData::Set(PlayerStat::AxeCriticalChance, 0);
        PlayerData::Set(PlayerStat::AxeCriticalDamage, 1);
        PlayerData::Set(PlayerStat::TotalChance, 0);
        PlayerData::Set(PlayerStat::AxeStrength, 7);
        PlayerData::Set(PlayerStat::TreeHealt, 1e6);
        PlayerData::Set(PlayerStat::BeamDamage, 10);
        PlayerData::Set(PlayerStat::BeamRadius, 1);
        PlayerData::Set(PlayerStat::BeamCritChance, 0);
        PlayerData::Set(PlayerStat::BeamCritMultiplier, 2);
        // The palette index is static and lives as long as the process, so an earlier test's
        // rainbow beams would otherwise decide the first colour here.
        BeamColor::colorIndex = 0;
        made_ = std::make_shared<std::vector<Made>>();
        camera();
    }
    // A beam the way the level makes one: its picture on a child with the palette, an animation
    // whose strike frame plays the strike sound, and a record of where and when it was made.
    engine::Prefab beamPrefab(bool withSound = false) {
        // Local copies let the builder hold what it needs by value, without capturing the fixture.
        auto made = made_;
        auto pic = sprite(200, 200);
        auto strike = std::make_shared<engine::SpriteAnimatorController>();
        // Five frames at 10 per second; the event on frame 4, counted from 0, comes 4 / 10 = 0.4 s
        // after the animation starts.
        strike->addState({"Strike", {pic, pic, pic, pic, pic}, 10.f, false, {{4, "PlayHitSound"}}});
        return {"Beam", [made, pic, strike, withSound](engine::Object& root) {
                    auto& sr = root.addComponent<engine::SpriteRenderer>();
                    sr.sprite = pic;
                    sr.color = engine::Color(0.2f, 0.3f, 0.4f, 1.f);
                    root.addComponent<BeamColor>();
                    auto& animator = root.addComponent<engine::SpriteAnimator>();
                    animator.controller = strike;
                    // The animation starts switched off, so the beam has to switch it on itself.
                    // If it did not, the strike frame would never come and no sound would play.
                    animator.setEnabled(false);
                    auto& beam = root.addComponent<ZQ_Beam>();
                    beam.treeLayer = engine::LayerMask::ofLayer(kTreeLayer);
                    if (withSound) beam.hitSounds = {silence("beam_hit", 0.3f)};
                    // The handler keeps a checked reference, not a plain pointer, so an event
                    // arriving after the beam is gone does nothing.
                    animator.setEventHandler("PlayHitSound", [ref = engine::Ref<ZQ_Beam>(&beam)] {
                        if (ref) ref->PlayHitSound();
                    });
                    root.addComponent<MadeRecorder>().made = made;
                }};
    }
    // A field without trees that makes beams at x from -8 to 8 and y from -4 to 4. The prefab is
    // set after world(), so it must be called before the step in which the field first checks.
    ZQ_SpawnManager& beamWorld(double count, double chance) {
        PlayerData::Set(PlayerStat::BeamCount, count);
        PlayerData::Set(PlayerStat::BeamChance, chance);
        ZQ_SpawnManager& field = world({}, -8.f, 8.f, -4.f, 4.f);
        field.beamPrefab = beamPrefab();
        return field;
    }
    // A run controller whose countdown stands still at `left` seconds.
    GatheringSceneUI& heldRun(float left) {
        PlayerData::Set(PlayerStat::RunTime, 100);
        GatheringSceneUI& ui = run({"WoodTarget"});
        w().step();
        // The step before this lets the countdown start; stopping its routine then freezes it
        // while isCountdownRunning stays set. Only then does the value written to timeLeft hold
        // for the whole test.
        ui.stopAllRoutines();
        GatheringSceneUI::timeLeft = left;
        return ui;
    }
    // No chop sound and no log, so the tree adds no draws or objects of its own. The position is
    // used as given; a collider centre on the origin needs y = -0.5.
    ZQ_TreeChopController& quietTree(Vec3 at) {
        TreeOptions o;
        o.chopLength = 0.f;
        o.withLog = false;
        return looseTree(at, o);
    }
    static float lost(const ZQ_TreeChopController& t) { return t.maxHealth() - t.currentHealth(); }
    int beams() const { return static_cast<int>(made_->size()); }
    std::shared_ptr<std::vector<Made>> made_;
};

// The limit is strict: exactly 2 s left makes no beam, 2.01 s does. With a count of 1 and chance
// 100 each of the three checks gives one beam, so the total shows how many checks passed.
TEST_F(BeamTest, NoVolleyWithoutARunningCountdownAndMoreThanTwoSecondsLeft) {
    struct Case {
        const char* what;
        float left;
        bool running;
        int expected;  // beams over three checks, chance 100
    };
    for (Case c : {Case{"2.0 s left", 2.f, true, 0}, Case{"2.01 s left", 2.01f, true, 3},
                   Case{"countdown not running", 50.f, false, 0}}) {
        GatheringSceneUI& ui = heldRun(c.left);
        ui.isCountdownRunning = c.running;
        made_->clear();
        ZQ_SpawnManager& field = beamWorld(1, 100);
        w().run(2.5f);  // checks at 0, 1 and 2 s
        EXPECT_EQ(beams(), c.expected) << c.what;
        app().destroy(field.object());
        app().destroy(ui.object());
        // A beam lives for a second, so the beams of this case are gone before the next one
        // starts.
        w().run(1.5f);
    }
    made_->clear();
    beamWorld(1, 100);
    w().run(2.5f);
    EXPECT_EQ(beams(), 0) << "no run controller";
}

TEST_F(BeamTest, TheCountAndTheChanceDecideHowManyRollsMakeABeam) {
    struct Case {
        const char* what;
        double count, chance, total;
        int low, high;  // beams of one volley
    };
    // 2000 rolls at 5 % give 100 beams on average with a standard deviation of about 10, so 70 to
    // 130 is three deviations either way. The chance and the shared total add up: 5 + 95 reaches
    // every roll.
    for (Case c : {Case{"count 0", 0, 100, 0, 0, 0}, Case{"count 0.9", 0.9, 100, 0, 0, 0},
                   Case{"chance 100: every roll", 10, 100, 0, 10, 10}, Case{"chance above 100", 10, 250, 0, 10, 10},
                   Case{"chance 5 and the shared 95", 10, 5, 95, 10, 10},
                   Case{"chance 5: about 1 in 20", 2000, 5, 0, 70, 130}}) {
        made_->clear();
        PlayerData::Set(PlayerStat::TotalChance, c.total);
        ZQ_SpawnManager& field = beamWorld(c.count, c.chance);
        w().step();
        // Called directly, which skips the countdown condition. The field's own check makes no
        // beams here because there is no run controller, so all beams come from this one volley.
        field.TrySpawnBeams();
        // A wait is at most 0.3 s per roll, so this outlasts the slowest volley: 3.5 s for 10
        // rolls, 600.5 s for 2000.
        w().run(static_cast<float>(c.count) * 0.3f + 0.5f);
        EXPECT_GE(beams(), c.low) << c.what;
        EXPECT_LE(beams(), c.high) << c.what;
        app().destroy(field.object());
        w().run(1.f);
    }
}

// Replays the volley on a copy of the shared generator. The replay holds only while nothing else
// draws during those seconds, so a new random draw in the beam or the field would break it.
TEST_F(BeamTest, AVolleyDrawsTheRollThePositionOnSuccessAndAWaitAfterEveryRoll) {
    ZQ_SpawnManager& field = beamWorld(6, 50);
    w().step();
    engine::Random replay = engine::Random::shared();
    const double start = app().time().time;
    field.TrySpawnBeams();
    w().run(3.f);
    std::vector<Made> expected;
    // The index of the successful roll equals the number of waits before it, since failed rolls
    // wait as well. The time check below needs that number.
    std::vector<int> waitsBefore;
    double at = start;
    for (int i = 0; i < 6; ++i) {
        // Equality counts as success, as in the volley. The position is drawn only inside this
        // branch; drawing it for failed rolls too would shift all that follows.
        if (50.0 >= replay.range(0.f, 100.f)) {
            const float x = replay.range(-8.f, 8.f);
            const float y = replay.range(-4.f, 4.f);
            expected.push_back({{x, y, y}, at});
            waitsBefore.push_back(i);
        }
        at += replay.range(0.1f, 0.3f);
    }
    ASSERT_EQ(made_->size(), expected.size());
    // With no successful roll the loop below would compare nothing and pass.
    ASSERT_GT(expected.size(), 0u);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ((*made_)[i].at, expected[i].at) << i;
        // Each wait ends on the first frame past it.
        EXPECT_GE((*made_)[i].time, expected[i].time - 1e-6) << i;
        // Each wait can end up to a frame late and these delays add up. A beam from roll 3 has
        // three waits behind it, so it may come up to four frames after the ideal time, counting
        // one for the start.
        EXPECT_LE((*made_)[i].time, expected[i].time + (waitsBefore[i] + 1) * w().dt()) << i;
    }
}

// The near collider centre is 0.4 from the beam, inside its radius of 0.5; the far one is 2 away.
// The strike falls between 0.45 and 0.55 s, and the beam itself goes at 1 s.
TEST_F(BeamTest, ABeamStrikesOnceAtItsDelayWithinItsRadiusAndGoesAfterwards) {
    PlayerData::Set(PlayerStat::BeamRadius, 0.5);
    ZQ_TreeChopController& near = quietTree({0.f, -0.9f, 0.f});  // collider centre 0.4 below, radius 0.5
    ZQ_TreeChopController& far = quietTree({2.f, -0.5f, 0.f});   // 2 units off
    engine::Object& b = app().instantiate(beamPrefab(), Vec3{0.f, 0.f, 0.f});
    w().step();
    EXPECT_EQ(b.transform().localScale(), (Vec3{0.5f, 0.5f, 0.5f})) << "drawn at half size";
    EXPECT_EQ(ZQ_Beam::pendingStrikes(), 1);
    w().run(0.45f);
    EXPECT_EQ(ZQ_Beam::pendingStrikes(), 1);
    w().run(0.1f);
    EXPECT_EQ(ZQ_Beam::pendingStrikes(), 0);
    // The strike only starts the tree's swing, and the health goes when it lands. The beam must
    // still exist then, because it lives on to the full second.
    w().run(0.4f);
    EXPECT_FLOAT_EQ(lost(near), 10.f);
    EXPECT_FLOAT_EQ(lost(far), 0.f);
    EXPECT_FALSE(b.destroyed());
    w().run(0.1f);
    EXPECT_TRUE(app().findObjectsOfType<ZQ_Beam>().empty()) << "gone a second after it came";
}

// A critical beam deals damage * multiplier. The multiplier is a plain factor, unlike the mouse's
// crit damage, which is a percentage added to 100.
struct BeamCritCase {
    const char* what;
    double chance, multiplier, damage;
    float expected;
};

class BeamCrit : public BeamTest, public ::testing::WithParamInterface<BeamCritCase> {};

TEST_P(BeamCrit, TheStrikeDealsTheRolledDamage) {
    const BeamCritCase& c = GetParam();
    PlayerData::Set(PlayerStat::BeamCritChance, c.chance);
    PlayerData::Set(PlayerStat::BeamCritMultiplier, c.multiplier);
    PlayerData::Set(PlayerStat::BeamDamage, c.damage);
    ZQ_TreeChopController& t = quietTree({0.f, -0.5f, 0.f});
    app().instantiate(beamPrefab(), Vec3{});
    // Covers the strike at half a second, the landing of the swing and the end of the beam, so a
    // second strike would show as doubled damage.
    w().run(1.2f);
    EXPECT_FLOAT_EQ(lost(t), c.expected) << c.what;
}

// Worked rows: 10 * 3 = 30 and 10 * 0.5 = 5, so a critical beam may be weaker than a plain one.
// Both 10 * 0 and a base damage of 0 hand the tree a zero, which it replaces with its axe strength
// of 7.
INSTANTIATE_TEST_SUITE_P(Rolls, BeamCrit,
                         ::testing::Values(BeamCritCase{"chance 100: critical", 100, 3, 10, 30.f},
                                           BeamCritCase{"chance 0: only a roll of exactly 0", 0, 3, 10, 10.f},
                                           BeamCritCase{"multiplier 0: the tree uses the axe", 100, 0, 10, 7.f},
                                           BeamCritCase{"a multiplier below 1 is kept", 100, 0.5, 10, 5.f},
                                           BeamCritCase{"damage 0: the axe strength", 0, 3, 0, 7.f}));

TEST_F(BeamTest, TheStrikeFramePlaysTheSoundWhichOutlivesTheBeam) {
    engine::Object& b = app().instantiate(beamPrefab(true), Vec3{1.f, 2.f, 0.f});
    w().run(0.35f);
    EXPECT_EQ(app().find("BeamHitSound"), nullptr);
    w().run(0.1f);  // frame 4 of the strike, at 0.4 s
    engine::Object* sound = app().find("BeamHitSound");
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->transform().position(), (Vec3{1.f, 2.f, 0.f}));
    auto* source = sound->getComponent<engine::AudioSource>();
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->volume(), 0.1f);
    EXPECT_EQ(app().findObjectsOfType<engine::AudioSource>().size(), 1u) << "played once";
    app().destroy(b);
    // The clip lasts 0.3 s from the strike frame at 0.4 s, so it ends near 0.7 s. This check comes
    // at 0.6 s and the last one at 0.8 s.
    w().run(0.15f);
    EXPECT_NE(app().find("BeamHitSound"), nullptr) << "the beam is gone; its sound plays on";
    w().run(0.2f);
    EXPECT_EQ(app().find("BeamHitSound"), nullptr) << "removed when its clip has played";
}

TEST_F(BeamTest, RainbowBeamsCycleThePaletteAcrossScenesAndPlainOnesKeepTheirColour) {
    app().registerScene("Empty", [](engine::Scene&) {});
    // The step is needed before the colour is read, because the prefab itself only carries the
    // template's colour.
    auto colourOfNext = [&] {
        engine::Object& b = app().instantiate(beamPrefab(), Vec3{});
        w().step();
        return b.getComponent<engine::SpriteRenderer>()->color;
    };
    EXPECT_EQ(colourOfNext(), engine::Color(0.2f, 0.3f, 0.4f, 1.f)) << "statistic 0: the template's colour";
    EXPECT_EQ(BeamColor::colorIndex, 0) << "and the index does not move";

    PlayerData::Set(PlayerStat::BeamRainbowColor, 1);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(colourOfNext(), BeamColor::palette[static_cast<std::size_t>(i)]);
    // Loading a scene must not reset the palette. Three rainbow beams came before it, so the next
    // takes index 3 rather than 0.
    w().load("Empty");
    for (int i = 3; i < 7; ++i) EXPECT_EQ(colourOfNext(), BeamColor::palette[static_cast<std::size_t>(i)]) << i;
    // Seven rainbow beams have used indices 0 to 6, so the index wraps here instead of reading
    // past the palette.
    EXPECT_EQ(colourOfNext(), BeamColor::palette[0]) << "the eighth beam takes colour 0 again";
}

TEST_F(BeamTest, AfterTheStopStepNoBeamIsMadeButMadeOnesStrikeAndTheEndWaitsForThem) {
    PlayerData::Set(PlayerStat::RunTime, 3.5);
    // Even the shortest volley, 40 * 0.1 = 4 s, outlasts the run of 3.5 s. One started at the
    // first check is therefore still going at the stop step, which is the situation under test.
    PlayerData::Set(PlayerStat::BeamCount, 40);  // each volley lasts 4 to 12 s
    PlayerData::Set(PlayerStat::BeamChance, 100);
    PlayerData::Set(PlayerStat::TreeHealt, 1);
    PlayerData::Set(PlayerStat::TreeWoodCount, 1);
    camera(5.4f);
    ZQ_ResourceHUDController& hud = counters({"WoodTarget"});
    // The field makes no trees of its own; the three set up below are the only ones to be felled.
    PlayerData::Set(PlayerStat::Tree, 0);
    ZQ_SpawnManager& field = world({}, -0.1f, 0.1f, -0.1f, 0.1f);  // every beam lands on the tree
    field.beamPrefab = beamPrefab();
    TreeOptions o;
    o.chopLength = 0.f;
    GatheringSceneUI& ui = run({"WoodTarget"});
    // Trees that stand up again at once, so every beam fells one.
    PlayerData::Set(PlayerStat::TreeInstantRespawnChance, 100);
    for (int i = 0; i < 3; ++i) looseTree({0.f, -0.5f, 0.f}, o);

    double stopAt = -1.0;
    int madeAtStop = 0;
    // Waits for the payment, but gives up at 30 s so that an end sequence stuck on a beam fails
    // the assertion below and does not hang.
    while (!ui.paid() && app().time().time < 30.0) {
        w().step();
        // Catches the first frame in which the end has begun and the countdown is off. The beam
        // count taken there is the one that may not grow any more.
        if (stopAt < 0.0 && ui.endSequenceStarted() && !ui.isCountdownRunning) {
            stopAt = app().time().time;
            madeAtStop = beams();
        }
    }
    ASSERT_TRUE(ui.paid());
    EXPECT_GT(madeAtStop, 0);
    EXPECT_EQ(beams(), madeAtStop) << "no beam after the stop step, though volleys were still running";
    EXPECT_EQ(ZQ_Beam::pendingStrikes(), 0) << "the end waited until every beam had struck";
    // A beam made just before the stop can fell a tree afterwards, and its log still has to fly to
    // the counter. Paying before that would leave the paid count below the counter's.
    EXPECT_EQ(ui.trees[0].paidCount, hud.find("WoodTarget")->count) << "everything felled was paid";
    EXPECT_GT(ui.trees[0].paidCount, 0);
}

}  // namespace
