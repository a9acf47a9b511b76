// Clover and rainbow drops: the spawners' checks and rolls, a drop's fall, sway and rocking,
// its catch (once, by the hit circle), its end when nobody catches it, and time standing still.
#include <cmath>

#include "game/gathering/clover_skill_vfx.h"
#include "game/gathering/drop_controllers.h"
#include "game/gathering/drop_spawners.h"
#include "gathering_test_support.h"

using namespace gtest_support;
using engine::Vec3;

namespace {

class DropTest : public GatheringTest {
protected:
    // The base SetUp comes first because the rest uses its app. The tests lean on the defaults:
    // both drop chances start at 0 until a test raises them. With the spawn point at y -2, drops
    // appear at y 4.
    void SetUp() override {
        GatheringTest::SetUp();
        PlayerData::InitializeDefaults();
        camera();
        spawnPoint_ = &app().createObject("DropSpawnPoint");
        spawnPoint_->transform().setPosition({1.f, -2.f, 0.f});
    }
    // The builder lambda runs at each instantiation and reads healthy_ through this, so the prefab
    // must not outlive the fixture. The alpha of 0.3 lies below the 0.75 floor, which lets a test
    // see the controller raise it.
    engine::Prefab cloverPrefab() {
        return {"CloverDrop", [this](engine::Object& root) {
                    root.setLayer(kTreeLayer);
                    root.addComponent<engine::CircleCollider2D>().radius = 0.4f;
                    auto& sr = root.addComponent<engine::SpriteRenderer>();
                    sr.sprite = healthy_;
                    sr.color = engine::Color::white().withAlpha(0.3f);
                    root.addComponent<CloverDropController>();
                }};
    }
    // Here the collider sits on a child while the controller is on the root, so a hit on the shape
    // has to be traced up to its parent.
    engine::Prefab rainbowPrefab() {
        return {"RainbowDrop", [this](engine::Object& root) {
                    root.setLayer(kTreeLayer);
                    engine::Object& shape = root.app().createObject("Shape", &root);
                    shape.setLayer(kTreeLayer);
                    shape.addComponent<engine::CircleCollider2D>().radius = 0.4f;
                    root.addComponent<engine::SpriteRenderer>().sprite = healthy_;
                    root.addComponent<ZQ_RainbowDropController>();
                }};
    }
    // The spawner makes its first check in the next step, so a test must set the chance before
    // that step and may still change the returned fields until then.
    CloverDropSpawner& cloverSpawner(CloverSkillVFX* skill = nullptr) {
        auto& s = app().createObject("CloverSpawner").addComponent<CloverDropSpawner>();
        s.spawnPoint = spawnPoint_;
        s.cloverDropPrefab = cloverPrefab();
        if (skill) s.cloverSkillVFX = skill;
        return s;
    }
    ZQ_RainbowDropSpawner& rainbowSpawner() {
        auto& s = app().createObject("RainbowSpawner").addComponent<ZQ_RainbowDropSpawner>();
        s.spawnPoint = spawnPoint_;
        s.rainbowDropPrefab = rainbowPrefab();
        return s;
    }
    template <class T>
    int count() {
        return static_cast<int>(app().findObjectsOfType<T>().size());
    }
    engine::Object* spawnPoint_ = nullptr;
};

// The first step sees a chance of 0 and turns the spawner off for good. Three seconds at chance
// 100 would otherwise bring several drops.
TEST_F(DropTest, CloverAtChanceZeroSwitchesOffForTheSceneEvenIfRaisedLater) {
    CloverDropSpawner& s = cloverSpawner();
    w().step();
    EXPECT_TRUE(s.disabled());
    PlayerData::Set(PlayerStat::CloverDropChance, 100);
    w().run(3.f);
    EXPECT_EQ(count<CloverDropController>(), 0);
}

TEST_F(DropTest, RainbowWaitsForItsChanceAndRollsAtOnceWhenRaised) {
    rainbowSpawner();
    w().run(2.f);
    EXPECT_EQ(count<ZQ_RainbowDropController>(), 0);
    PlayerData::Set(PlayerStat::RainbowDropChance, 100);
    w().step();
    EXPECT_EQ(count<ZQ_RainbowDropController>(), 1) << "the first roll comes in the first frame the chance is up";
    // Two more rolls fall within 2.05 s, at 1 s and 2 s after the first. The extra 0.05 s keeps
    // frame rounding from missing the last one.
    w().run(2.05f);
    EXPECT_EQ(count<ZQ_RainbowDropController>(), 3) << "then one a second";
}

TEST_F(DropTest, ADropComesWhenTheRollIsAtMostTheChanceAndOnlyThenDrawsItsOffset) {
    struct Case {
        const char* what;
        bool equal;  // the chance equals the roll, or lies just below it
        int drops;
    };
    for (Case c : {Case{"roll equal to the chance", true, 1}, Case{"roll just above", false, 0}}) {
        // A copy of the shared generator foretells the spawner's draws without using them up. It
        // must be taken before the step, and its draws must follow the spawner's order: the roll
        // first, then the offset.
        engine::Random replay = engine::Random::shared();
        const float roll = replay.range(0.f, 100.f);
        // nextafter gives the closest float below the roll, so the two cases differ by the
        // smallest possible step and pin the comparison as "roll <= chance".
        const double chance = c.equal ? roll : std::nextafter(roll, 0.f);
        PlayerData::Set(PlayerStat::CloverDropChance, chance);
        CloverDropSpawner& s = cloverSpawner();
        w().step();
        EXPECT_EQ(count<CloverDropController>(), c.drops) << c.what;
        if (c.drops) {
            const float offset = replay.range(-4.f, 4.f);
            auto* drop = app().findObjectOfType<CloverDropController>();
            EXPECT_FLOAT_EQ(drop->transform().position().y, -2.f + 6.f) << "6 above the spawn point";
            // Its start drew the sway and the rocking since; its x began at the offset.
            EXPECT_NEAR(drop->transform().position().x, 1.f + offset, 0.05f);
            app().destroy(drop->object());
        } else {
            // Equal next values mean both generators stand at the same point, so the spawner drew
            // the roll and nothing else.
            EXPECT_EQ(engine::Random::shared().value(), replay.value()) << "a failed roll draws nothing more";
        }
        // The drop and the spawner must be gone before the next case, or they would add to its
        // count and its draws. The step lets the destruction take effect.
        app().destroy(s.object());
        w().step();
    }
}

TEST_F(DropTest, ACloverDropFallsSwaysAndRocksThenGoesAtTheEndOfItsFall) {
    engine::Object& d = app().instantiate(cloverPrefab(), Vec3{2.f, 4.f, 0.f});
    // Copied after instantiation and before the first step, because the controller draws its sway
    // and then its rocking in that step.
    engine::Random replay = engine::Random::shared();
    w().step();
    const float sway = replay.range(-1.f, 1.f);
    const float rock = replay.range(-15.f, 15.f);
    EXPECT_FLOAT_EQ(d.getComponent<engine::SpriteRenderer>()->color.a, 0.75f) << "raised to the opacity floor";
    // One frame has already run, so this brings the fall to 1.5 s, where y is 4 - 6 * 1.5 / 5 =
    // 2.2.
    w().run(1.5f - w().dt());
    EXPECT_NEAR(d.transform().position().x, 2.f + sway, 1e-3f) << "one leg of the swing";
    EXPECT_NEAR(d.transform().rotationZ(), rock, 1e-2f);
    EXPECT_NEAR(d.transform().position().y, 4.f - 6.f * 1.5f / 5.f, 1e-3f) << "a linear fall of 6 in 5 s";
    w().run(1.5f);
    EXPECT_NEAR(d.transform().position().x, 2.f, 1e-3f) << "and back";
    // The fall is now 4.95 s old, just short of its 5 s. The next 0.1 s takes it past the end, and
    // from there the count is asked instead of d, which may no longer exist.
    w().run(1.95f);
    EXPECT_FALSE(d.destroyed());
    w().run(0.1f);
    EXPECT_EQ(count<CloverDropController>(), 0) << "never caught: gone at the end of its fall";
}

TEST_F(DropTest, ARainbowDropFallsTwelveInTenSeconds) {
    engine::Object& d = app().instantiate(rainbowPrefab(), Vec3{0.f, 6.f, 0.f});
    // At 1.2 units a second, 5 s take the drop from 6 to 0. A frame is 0.02 units, so the
    // tolerance allows for one frame of difference.
    w().run(5.f);
    EXPECT_NEAR(d.transform().position().y, 0.f, 0.03f);
    w().run(5.1f);
    EXPECT_EQ(count<ZQ_RainbowDropController>(), 0);
}

TEST_F(DropTest, ACaughtDropCountsOnceRisesGrowsFadesAndGoes) {
    engine::Object& d = app().instantiate(cloverPrefab(), Vec3{0.f, 0.f, 0.f});
    auto* c = d.getComponent<CloverDropController>();
    int skills = 0;
    c->OnHitCloverSkill = [&] { ++skills; };
    w().step();
    const float y = d.transform().position().y;
    // HitDrop is called three times: twice in the same frame and once 0.2 s into the catch
    // animation. Only the first may reach the callback.
    c->HitDrop();
    EXPECT_EQ(skills, 1) << "the skill starts at the catch";
    c->HitDrop();
    w().run(0.2f);
    c->HitDrop();
    EXPECT_EQ(skills, 1);
    EXPECT_GT(d.transform().position().y, y) << "the fall stopped; it rises";
    // 0.34 s after the catch the animation is nearly done: up 0.4, scaled to 1.25 and almost
    // transparent. At 0.39 s the drop is gone.
    w().run(0.14f);
    EXPECT_NEAR(d.transform().position().y, y + 0.4f, 0.02f);
    EXPECT_NEAR(d.transform().localScale().x, 1.25f, 0.02f);
    EXPECT_LT(d.getComponent<engine::SpriteRenderer>()->color.a, 0.1f);
    w().run(0.05f);
    EXPECT_EQ(count<CloverDropController>(), 0);
}

TEST_F(DropTest, TheHitCircleCatchesEachDropOnceAndARainbowDropAddsRainbowTimeOnce) {
    PlayerData::Set(PlayerStat::MouseHitRadius, 1);
    PlayerData::Set(PlayerStat::MouseHitTimer, 0.1);
    PlayerData::Set(PlayerStat::RainbowTime, 3);
    CloverSkillVFX& skill = app().createObject("CloverSkill").addComponent<CloverSkillVFX>();
    skill.cloudSprites = {healthy_};
    skill.fallingCloverSprites = {healthy_};
    PlayerData::Set(PlayerStat::CloverDropChance, 100);
    PlayerData::Set(PlayerStat::RainbowDropChance, 100);
    // A range of 0 puts both drops at x 1 and y 4, so one pointer position reaches them together.
    cloverSpawner(&skill).horizontalRange = 0.f;
    rainbowSpawner().horizontalRange = 0.f;
    w().step();
    ASSERT_EQ(count<CloverDropController>(), 1);
    ASSERT_EQ(count<ZQ_RainbowDropController>(), 1);
    // Without the spawners no second pair can appear, so the timers below can only come from these
    // two drops.
    app().destroy(*app().find("CloverSpawner"));
    app().destroy(*app().find("RainbowSpawner"));

    ZQ_MouseHitAreaController& circle = hitCircle();
    w().pointerMove(screenOf({1.f, 4.f, 0.f}));
    circle.SwitchOn();
    const double caughtAt = app().time().time;
    w().run(0.35f);  // four passes while both are still in reach
    // After 0.35 s the catch animation may or may not have ended, so a drop that is gone and one
    // marked as hit both pass.
    EXPECT_TRUE(app().findObjectsOfType<CloverDropController>().empty() ||
                app().findObjectOfType<CloverDropController>()->isHit);
    // One catch leaves 3 - 0.35 = 2.65 s. If the later passes counted again, the timer would be
    // higher.
    EXPECT_NEAR(circle.rainbowTimer(), 3.f - 0.35f, 2 * w().dt()) << "one rainbow drop, one RainbowTime";
    EXPECT_EQ(PlayerData::Get(PlayerStat::RainbowEnable), 1.0);
    EXPECT_TRUE(skill.running());
    EXPECT_NEAR(skill.hitEndTime(), caughtAt + 3.0, 2 * w().dt()) << "one clover drop, one CloverDuration";
}

TEST_F(DropTest, WithTimeStandingStillTheSpawnersDoNotRollAndDropsDoNotMove) {
    PlayerData::Set(PlayerStat::CloverDropChance, 100);
    PlayerData::Set(PlayerStat::RainbowDropChance, 100);
    CloverDropSpawner& clover = cloverSpawner();
    rainbowSpawner();
    w().step();  // the first checks
    ASSERT_EQ(count<CloverDropController>(), 1);
    auto* drop = app().findObjectOfType<CloverDropController>();
    const Vec3 at = drop->transform().position();
    app().time().timeScale = 0.f;
    w().step(300);  // five seconds of frames, none of game time
    EXPECT_EQ(count<CloverDropController>(), 1);
    EXPECT_EQ(count<ZQ_RainbowDropController>(), 1);
    EXPECT_EQ(drop->transform().position(), at);
    // The first roll set the timer to a full second, and 300 frames at time scale 0 have taken
    // nothing off it. That is why one more drop comes 1.05 s after time resumes.
    EXPECT_FLOAT_EQ(clover.timer(), 1.f);
    app().time().timeScale = 1.f;
    w().run(1.05f);
    EXPECT_EQ(count<CloverDropController>(), 2);
}

// Each spawner lacks a different piece. Both chances are 100, so the missing piece is what holds
// the drops back, not a failed roll.
TEST_F(DropTest, WithoutASpawnPointOrTemplateNothingFalls) {
    PlayerData::Set(PlayerStat::CloverDropChance, 100);
    PlayerData::Set(PlayerStat::RainbowDropChance, 100);
    cloverSpawner().spawnPoint = {};
    rainbowSpawner().rainbowDropPrefab = {};
    engine::Random replay = engine::Random::shared();
    w().run(2.f);
    EXPECT_EQ(count<CloverDropController>() + count<ZQ_RainbowDropController>(), 0);
    EXPECT_EQ(engine::Random::shared().value(), replay.value()) << "and nothing is rolled";
}

}  // namespace
