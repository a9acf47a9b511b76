// The clover skill: its flag and duration, the cloud band (layout, draw order, the same layout
// at every start), the falling clovers, the end of the skill, and its mends for bad settings.
#include "game/gathering/clover_skill_vfx.h"

#include <cmath>

#include "gathering_test_support.h"

using namespace gtest_support;
using engine::Vec3;

namespace {

// Most tests predict the skill by replaying its random numbers: HitTrigger re-seeds the shared
// generator, and a second generator seeded with 12345 makes the same draws in the same order. The
// order and number of draws are therefore part of what is tested; one draw added, dropped or moved
// in the skill shifts every later value.
class CloverSkillTest : public GatheringTest {
protected:
    void SetUp() override {
        GatheringTest::SetUp();
        PlayerData::InitializeDefaults();
        // Three seconds for each catch, the figure behind the end times below.
        PlayerData::Set(PlayerStat::CloverDuration, 3);
    }
    // The component is handed back before its first frame, so a test can still change its
    // settings; the w().step() that follows lets it start with them.
    CloverSkillVFX& skill(bool withCamera = true, float viewSize = 0.5f) {
        if (withCamera) camera(viewSize);
        auto& s = app().createObject("CloverSkill").addComponent<CloverSkillVFX>();
        s.cloudSprites = {clouds_[0], clouds_[1], clouds_[2]};
        s.fallingCloverSprites = {leaves_[0], leaves_[1]};
        return s;
    }
    // Pooled objects stay children but are inactive, so they are left out. The result keeps the
    // order of the children, which the comparisons by index rely on.
    std::vector<engine::Object*> shown(const CloverSkillVFX& s, const std::string& name) const {
        std::vector<engine::Object*> out;
        for (engine::Transform* c : s.object().transform().children())
            if (c->object().name() == name && c->object().activeSelf()) out.push_back(&c->object());
        return out;
    }
    struct Cloud {
        float x, y;
        int sprite, order;
        float scale;
    };
    // The band as the rules lay it out, drawn from `rng` (already re-seeded).
    static std::vector<Cloud> layout(const CloverSkillVFX& s, engine::Random& rng) {
        // Repeats the skill's own sums and draws. A cell takes one draw if it stays empty, three
        // if the ragged lower edge cuts it off, and six if it gets a cloud.
        std::vector<Cloud> out;
        const int rows = static_cast<int>(std::ceil((s.bandHeight + s.topPadding) / s.cellSize.y));
        const float left = s.xLeft() - s.sidePadding;
        const int cols = static_cast<int>(std::ceil(((s.xRight() + s.sidePadding) - left) / s.cellSize.x));
        for (int i = 0; i < rows; ++i) {
            // Runs from 0 in the lowest row to 1 in the top one; max() avoids a division by zero
            // when there is a single row.
            const float t = engine::math::clamp01(static_cast<float>(i) / std::max(1, rows - 1));
            const float rowY = (s.yTop() - s.bandHeight) + t * (s.bandHeight + s.topPadding);
            for (int j = 0; j < cols; ++j) {
                // The chance grows from fillChance·(1 - bias) at the bottom to the full fillChance
                // at the top: with a bias of 0.4 it is 0.6, 0.8 and 1.0 times fillChance at t = 0,
                // 0.5 and 1. The draw happens even when the cell is skipped.
                if (rng.value() > s.fillChance * ((1.f - s.topDensityBias) + t * s.topDensityBias)) continue;
                // Column j is centred at j + 0.5 cells, and the jitter moves it by at most half a
                // cell times s.jitter either way. x and y are separate statements so that x is
                // sure to draw first.
                const float x = left + (j + 0.5f) * s.cellSize.x + (rng.value() - 0.5f) * s.cellSize.x * s.jitter;
                const float y = rowY + (rng.value() - 0.5f) * s.cellSize.y * s.jitter;
                const float n = engine::math::perlinNoise(x * s.edgeNoiseScale + s.edgeNoiseOffset, s.edgeNoiseOffset);
                // 2n - 1 turns noise between 0 and 1 into -1 to 1, so the lower limit wavers by
                // edgeAmplitude above and below the band's bottom.
                if (y < (s.yTop() - s.bandHeight) + s.edgeAmplitude * (2.f * n - 1.f)) continue;
                Cloud c{x, y, 0, 0, 0.f};
                // Gives 0 to 2, the indices of clouds_. Sprite, order and scale must be drawn in
                // this sequence.
                c.sprite = rng.range(0, 3);
                c.order = s.baseOrder + rng.range(-s.orderRange, s.orderRange);
                c.scale = rng.range(s.scaleRange.x, s.scaleRange.y) * s.globalScaleMultiplier;
                out.push_back(c);
            }
        }
        return out;
    }
    // Alike in size but separate objects, so comparing pointers shows which one was picked.
    engine::SpritePtr clouds_[3] = {sprite(40, 30), sprite(40, 30), sprite(40, 30)};
    engine::SpritePtr leaves_[2] = {sprite(16, 16), sprite(16, 16)};
};

// The flag is a saved statistic, so it can still be 1 when a scene starts. The component's first
// frame must clear it without any catch.
TEST_F(CloverSkillTest, ASkillLeftOnInTheSavedStatisticsIsClearedWhenTheNextSceneStarts) {
    PlayerData::Set(PlayerStat::CloverEnable, 1);
    skill();
    w().step();
    EXPECT_EQ(PlayerData::Get(PlayerStat::CloverEnable), 0.0);
}

TEST_F(CloverSkillTest, CatchesOneSecondApartEndSixSecondsAfterTheFirstWithOneBand) {
    CloverSkillVFX& s = skill();
    w().step();
    const double first = app().time().time;
    s.HitTrigger();
    EXPECT_EQ(PlayerData::Get(PlayerStat::CloverEnable), 1.0);
    const int band = static_cast<int>(shown(s, "clover_cloud").size());
    ASSERT_GT(band, 0);
    w().run(1.f);
    s.HitTrigger();
    EXPECT_EQ(static_cast<int>(shown(s, "clover_cloud").size()), band) << "no new clouds";
    // The second catch adds its 3 seconds to the running end, not to the present time: first + 3 +
    // 3 = first + 6, where counting from the catch would give first + 4.
    EXPECT_DOUBLE_EQ(s.hitEndTime(), first + 6.0);
    w().runUntil([&] { return !s.running(); });
    // The skill ends in the first frame at or past the end time, so it can be up to one frame
    // late; the 1.01 leaves room for rounding.
    EXPECT_NEAR(app().time().time, first + 6.0, w().dt() * 1.01);
    EXPECT_EQ(PlayerData::Get(PlayerStat::CloverEnable), 0.0);
    EXPECT_TRUE(shown(s, "clover_falling").empty()) << "the leaves vanish at once";
    w().run(0.4f);
    EXPECT_TRUE(shown(s, "clover_cloud").empty()) << "the clouds have shrunk away";
    // Every cloud of the band is back in the pool, none lost or made twice.
    EXPECT_EQ(s.pooledClouds(), band);
}

TEST_F(CloverSkillTest, TheBandIsLaidOutRowByRowFromTheLowestInTheRulesDrawOrderAndAgainTheSame) {
    CloverSkillVFX& s = skill();
    // Keeps falling clovers from drawing between the band and the sway. The first fall time is
    // still drawn, so the replay has to take it too.
    s.enableFalling = false;
    w().step();
    engine::Random replay(12345);
    const std::vector<Cloud> expected = layout(s, replay);
    const float firstFall = replay.range(s.fallInterval.x, s.fallInterval.y);
    const double now = app().time().time;
    s.HitTrigger();
    const auto clouds = shown(s, "clover_cloud");
    // ASSERT, because the loop indexes both lists by k. The lower bound of 20 keeps an empty band
    // from passing unnoticed.
    ASSERT_EQ(clouds.size(), expected.size());
    ASSERT_GT(expected.size(), 20u);
    for (std::size_t k = 0; k < expected.size(); ++k) {
        const auto* sr = clouds[k]->getComponent<engine::SpriteRenderer>();
        EXPECT_EQ(clouds[k]->transform().position(), (Vec3{expected[k].x, expected[k].y, 0.f})) << k;
        EXPECT_EQ(sr->sprite, clouds_[expected[k].sprite]) << k;
        EXPECT_EQ(sr->sortingOrder, expected[k].order) << k;
        EXPECT_EQ(clouds[k]->transform().localScale(), (Vec3{0.f, 0.f, 0.f})) << "it pops in from nothing";
    }
    EXPECT_DOUBLE_EQ(s.nextFallTime(), now + firstFall);

    // When the pop-ins end, each cloud draws its tilt, phase and amplitude, in band order.
    w().run(0.5f);
    ASSERT_EQ(s.swayItems().size(), expected.size());
    // Each cloud takes its three draws together before the next cloud's, so the replay must make
    // them inside this loop and in this order.
    for (std::size_t k = 0; k < expected.size(); ++k) {
        EXPECT_NEAR(clouds[k]->transform().localScale().x, expected[k].scale, 1e-4f) << k;
        const CloverSkillVFX::SwayItem& item = s.swayItems()[k];
        EXPECT_EQ(item.tr.get(), clouds[k]);
        EXPECT_EQ(item.baseZ, replay.range(-10.f, 10.f)) << k;
        EXPECT_EQ(item.phase, replay.range(0.f, 6.28f)) << k;
        EXPECT_EQ(item.angle, replay.range(2.75f, 5.5f)) << k;
    }

    // A later skill lays the same band out again.
    w().runUntil([&] { return !s.running(); });
    // Gives the first band time to shrink and go back to the pool, so shown() lists the new clouds
    // alone.
    w().run(1.f);
    s.HitTrigger();
    const auto again = shown(s, "clover_cloud");
    ASSERT_EQ(again.size(), expected.size());
    // Matching by index also means that reused clouds come out of the pool in band order.
    for (std::size_t k = 0; k < expected.size(); ++k)
        EXPECT_EQ(again[k]->transform().position(), (Vec3{expected[k].x, expected[k].y, 0.f})) << k;
}

TEST_F(CloverSkillTest, FillChanceZeroTakesOneDrawPerCellPlusTheFirstFallTime) {
    CloverSkillVFX& s = skill();
    s.fillChance = 0.f;
    w().step();
    const int rows = static_cast<int>(std::ceil((s.bandHeight + s.topPadding) / s.cellSize.y));
    const int cols =
        static_cast<int>(std::ceil(((s.xRight() + s.sidePadding) - (s.xLeft() - s.sidePadding)) / s.cellSize.x));
    // With cells 0.18 high, nine rows mean that band and padding together measure more than 1.44
    // and at most 1.62.
    ASSERT_EQ(rows, 9);
    engine::Random replay(12345);
    // One draw for each cell and one for the first fall time; with 10 columns that would be 9·10 +
    // 1 = 91.
    for (int k = 0; k < rows * cols + 1; ++k) replay.nextUInt();
    s.HitTrigger();
    EXPECT_TRUE(shown(s, "clover_cloud").empty());
    // Both generators give the same next number only if the skill made exactly that many draws.
    EXPECT_EQ(engine::Random::shared().nextUInt(), replay.nextUInt());
}

TEST_F(CloverSkillTest, AFallingCloverDrawsItsLookAndMotionThenTheNextFallTime) {
    CloverSkillVFX& s = skill();
    s.cloudSprites.clear();  // no band: only the first fall time is drawn after the seed
    w().step();
    engine::Random replay(12345);
    const double start = app().time().time;
    const double first = start + replay.range(0.05f, 0.15f);
    s.HitTrigger();
    w().runUntil([&] { return !s.falling().empty(); });
    EXPECT_GE(app().time().time, first);
    // A clover appears in the first frame at or past its due time, so less than one frame late.
    EXPECT_LT(app().time().time, first + w().dt() * 1.01);
    // A copy, so the values stay put whatever the list does afterwards.
    const CloverSkillVFX::FallingItem f = s.falling()[0];
    // The draws follow the skill's order: x, height, sprite, alpha, fall speed, drift, phase,
    // tilt. Sorting these lines differently would change every value after the swap.
    const float x = replay.range(s.xLeft(), s.xRight());
    const float y = s.yTop() + replay.range(0.15f, 0.45f);
    const int look = replay.range(0, 2);
    const float alpha = replay.range(0.75f, 1.f);
    const float vy = replay.range(0.35f, 0.75f);
    const float vx = replay.range(-0.1f, 0.1f);
    const float phase = replay.range(0.f, 6.28f);
    // A whole-number draw turned into a float; a float range would give another value from the
    // same random number.
    const float baseZ = static_cast<float>(replay.range(-15, 15));
    EXPECT_EQ(f.baseAlpha, alpha);
    EXPECT_EQ(f.vy, vy);
    EXPECT_EQ(f.vx, vx);
    EXPECT_EQ(f.swayPhase, phase);
    EXPECT_EQ(f.baseZ, baseZ);
    EXPECT_EQ(f.sr->sprite, leaves_[look]);
    EXPECT_NEAR(f.tr->transform().position().x, x + vx * w().dt(), 1e-5f) << "and it moved once";
    EXPECT_NEAR(f.tr->transform().position().y, y - vy * w().dt(), 1e-5f);
    // The next interval counts from the frame the clover appeared in, not from the moment it was
    // due.
    EXPECT_DOUBLE_EQ(s.nextFallTime(), app().time().time + replay.range(0.05f, 0.15f));
    EXPECT_TRUE(w().log().contains(engine::LogLevel::Warning, "no cloud sprites"));
}

TEST_F(CloverSkillTest, FallingCloversGoAtEightSecondsOrOneUnitBelowTheView) {
    // Long enough for the skill to outlast both halves of the test, the ageing and the quick fall.
    PlayerData::Set(PlayerStat::CloverDuration, 30);
    CloverSkillVFX& s = skill(true, 5.f);
    s.cloudSprites.clear();
    s.fallSpeed = {0.f, 0.f};  // hanging still: only their age removes them
    s.fallDrift = {0.f, 0.f};
    // With one alive at a time, falling()[0] is always the clover being followed.
    s.maxFallingAlive = 1;
    w().step();
    s.HitTrigger();
    w().runUntil([&] { return !s.falling().empty(); });
    const engine::Object* first = s.falling()[0].tr.get();
    auto age = [&] { return s.falling()[0].lifeTime; };
    w().runUntil([&] { return age() > 5.15f; });
    // 65 % of 8 s is 5.2 s. The first frame past 5.15 s is still below that, so no fading has
    // begun.
    EXPECT_FLOAT_EQ(s.falling()[0].sr->color.a, s.falling()[0].baseAlpha) << "whole until 65 % of its life";
    w().runUntil([&] { return age() >= 6.6f; });
    // The fade takes the remaining 2.8 s: at an age of 6.6 the factor is 1 - 1.4 / 2.8 = 0.5.
    EXPECT_NEAR(s.falling()[0].sr->color.a, s.falling()[0].baseAlpha * (1.f - (age() - 5.2f) / 2.8f), 1e-3f)
        << "then fading linearly";
    float last = 0.f;
    // The pointer is compared because a successor may fill the list in the very frame the first
    // one goes. The 60-second limit ends the loop if it never does.
    while (!s.falling().empty() && s.falling()[0].tr.get() == first && app().time().time < 60.0) {
        last = age();
        w().step();
    }
    EXPECT_LT(last, 8.f);
    EXPECT_GE(last + w().dt(), 8.f) << "gone in the frame it turned 8";
    EXPECT_FALSE(first->activeSelf());

    s.fallSpeed = {60.f, 60.f};  // a unit a frame
    // The next clover is then 100 s away, so the list stays empty once the quick one has gone.
    s.fallInterval = {100.f, 100.f};
    // A clover that appeared before the change keeps its speed of zero, so this waits for one with
    // the new speed.
    w().runUntil([&] { return !s.falling().empty() && s.falling()[0].vy > 1.f; });
    engine::Object* quick = s.falling()[0].tr.get();
    float lastY = 0.f;
    while (!s.falling().empty() && app().time().time < 60.0) {
        lastY = quick->transform().position().y;
        w().step();
    }
    EXPECT_FALSE(quick->activeSelf()) << "back in its pool";
    // The last two positions lie on either side of the limit, so the clover was removed neither
    // early nor a frame late. It is pooled, not destroyed, which is why its position can still be
    // read.
    EXPECT_GE(lastY, s.yBottom() - 1.f);
    EXPECT_LT(quick->transform().position().y, s.yBottom() - 1.f) << "in the frame it passed one unit below";
}

TEST_F(CloverSkillTest, TheEndFadesTheWholeBandAlsoCloudsStillPoppingInOrNotSwaying) {
    PlayerData::Set(PlayerStat::CloverDuration, 0.2);
    for (bool sway : {true, false}) {
        CloverSkillVFX& s = skill();
        s.enableSway = sway;
        w().step();
        s.HitTrigger();
        const int band = static_cast<int>(shown(s, "clover_cloud").size());
        w().runUntil([&] { return !s.running(); });  // 0.2 s: every pop-in still under way
        EXPECT_TRUE(s.swayItems().empty());
        w().run(0.4f);
        EXPECT_TRUE(shown(s, "clover_cloud").empty()) << "sway " << sway;
        EXPECT_EQ(s.pooledClouds(), band);
        // Long enough for an unstopped pop-in to finish, so one that was not cancelled would show
        // up in the sway list.
        w().run(1.f);
        EXPECT_TRUE(s.swayItems().empty()) << "no late pop-in joins the sway";
        app().destroy(s.object());
        // skill() makes a new camera in the next pass, so the old one goes too, and a frame is run
        // before the loop starts again.
        app().destroy(*app().find("Main Camera"));
        w().step();
    }
}

TEST_F(CloverSkillTest, ACellSizeThatIsNotAPositiveSizeIsRefusedWithAWarning) {
    struct Case {
        engine::Vec2 cell;
    };
    // Zero, negative, NaN and infinite. The size divides the band into rows and columns, so zero
    // would give an endless count; NaN fails every comparison, so a plain "not above zero" test
    // would let it through.
    for (Case c : {Case{{0.f, 0.18f}}, Case{{0.22f, -1.f}}, Case{{NAN, 0.18f}}, Case{{0.22f, INFINITY}}}) {
        w().log().clear();
        CloverSkillVFX& s = skill();
        s.cellSize = c.cell;
        w().step();
        EXPECT_TRUE(w().log().contains(engine::LogLevel::Warning, "cellSize")) << c.cell.x << ", " << c.cell.y;
        EXPECT_EQ(s.cellSize, (engine::Vec2{0.22f, 0.18f}));
        // The start has already mended the size once; HitTrigger must check it again before laying
        // out the band.
        s.cellSize = c.cell;  // also when set after the start
        s.HitTrigger();
        EXPECT_EQ(s.cellSize, (engine::Vec2{0.22f, 0.18f}));
        EXPECT_GT(shown(s, "clover_cloud").size(), 0u);
        w().runUntil([&] { return !s.running(); });
        app().destroy(s.object());
        app().destroy(*app().find("Main Camera"));
        w().step();
    }
}

TEST_F(CloverSkillTest, WithoutACameraOrSpritesTheFlagStillComesAndGoesWithOneWarning) {
    CloverSkillVFX& s = skill(false);
    s.fallingCloverSprites.clear();
    w().step();
    // The second catch must not warn again, so the count after the loop is 1 and not 2.
    for (int i = 0; i < 2; ++i) {
        s.HitTrigger();
        EXPECT_EQ(PlayerData::Get(PlayerStat::CloverEnable), 1.0);
        w().run(3.1f);
        EXPECT_EQ(PlayerData::Get(PlayerStat::CloverEnable), 0.0);
    }
    // The leaf sprites are missing as well, but without a camera only the camera is reported.
    EXPECT_EQ(w().log().count(engine::LogLevel::Warning), 1);
    EXPECT_TRUE(w().log().contains(engine::LogLevel::Warning, "no camera"));
    EXPECT_TRUE(s.object().transform().children().empty());

    camera(0.5f);
    // A fresh component with a camera but no sprites at all, to reach the two warnings the first
    // one never got to.
    CloverSkillVFX& bare = app().createObject("Bare").addComponent<CloverSkillVFX>();
    w().step();
    w().log().clear();
    bare.HitTrigger();
    w().run(1.f);
    bare.HitTrigger();
    // Two catches end 6 s after the first; 1 + 6 = 7 s have passed here, so the flag must be down.
    w().run(6.f);
    EXPECT_EQ(PlayerData::Get(PlayerStat::CloverEnable), 0.0);
    EXPECT_EQ(w().log().count(engine::LogLevel::Warning), 2) << "no clouds, no leaves: each said once";
}

}  // namespace
