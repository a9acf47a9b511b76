// Farm animals: wandering, products flying to their counter, credits and production sounds.
#include <cmath>
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "tests/game/hub/hub_test_support.h"

using namespace engine;

namespace {

// Builds a farm from an island, a product target and animals. An animal needs its first step
// before it can produce; from then on a product pops up, flies to the target and adds one egg when
// it lands, while productsOwed() holds the units not yet credited.
class AnimalTest : public hubtest::HubTest {
protected:
    void SetUp() override {
        HubTest::SetUp();
        // A scene without animals, loaded to end the hub in the middle of a flight or a sound.
        app().registerScene("Elsewhere", [](Scene& s) { s.createObject("Nothing"); });
    }

    AnimalManager& animal(Vec3 at = {0, 0, 0}, const std::function<void(AnimalManager&)>& setup = {}) {
        // The setup is copied into the lambda, because the default argument is a temporary that is
        // gone once this function returns.
        Object& o = app().instantiate(animalPrefab("Chicken",
                                                   [setup](AnimalManager& a) {
                                                       // Calling an empty std::function throws, so the
                                                       // default setup is skipped.
                                                       if (setup) setup(a);
                                                   }),
                                      at);
        return *o.getComponent<AnimalManager>();
    }
    void farmland() {
        island({0, 0}, {20, 20});
        worldTarget("ProductTarget", {5, 5, 0});
    }
    int named(const std::string& name) {
        int n = 0;
        // Destroyed objects can still be in the list, so they are left out below.
        for (auto& o : scene().objects())
            if (o->name() == name && !o->destroyed()) ++n;
        return n;
    }
    static AudioClipPtr oneSecondClip() {
        return std::make_shared<AudioClip>("moo", 1, std::vector<float>(AudioClip::kSampleRate, 0.f));
    }
    double eggs() { return PlayerData::Get(PlayerStat::EggCount); }
};

TEST_F(AnimalTest, FiveAnimalsCreditTheirOwnUnitsAboutOneSecondAfterProducing) {
    farmland();
    std::vector<AnimalManager*> flock;
    for (int i = 0; i < 5; ++i) flock.push_back(&animal({static_cast<float>(i), 0, 0}));
    w().step();
    for (AnimalManager* a : flock) a->ProduceProduct();
    EXPECT_EQ(named("Egg"), 5);
    // Just short of the 1.05 s a product needs, so it is owed but not yet credited.
    w().run(1.0f);
    EXPECT_EQ(eggs(), 0);
    EXPECT_EQ(flock[0]->productsOwed(), 1);
    w().run(0.1f);  // 0.25 s of pop and 0.8 s of flight
    EXPECT_EQ(eggs(), 5);
    EXPECT_EQ(named("Egg"), 0);
}

TEST_F(AnimalTest, EveryArrivalIsCreditedOnceAsOneUnit) {
    farmland();
    Label& counter = label("Counter", "ProductText");
    AnimalManager& a = animal();
    w().step();
    std::vector<double> credited;
    // Records the total at every change. Four units credited in one go would give {4} instead of
    // {1, 2, 3, 4}.
    auto sub = PlayerData::OnStatChanged.subscribe([&](PlayerStat s) {
        if (s == PlayerStat::EggCount) credited.push_back(eggs());
    });
    for (int i = 0; i < 4; ++i) a.ProduceProduct();
    // All four land together at about 1.05 s, and the rest of the time lets them be credited one
    // after another.
    w().run(1.5f);
    EXPECT_EQ(credited, (std::vector<double>{1, 2, 3, 4}));
    EXPECT_EQ(counter.text(), "4");
    EXPECT_EQ(a.productsOwed(), 0);
}

TEST_F(AnimalTest, UnitsThatArriveWhileTheAnimalIsOffAreCreditedOneByOneWhenItIsBack) {
    farmland();
    AnimalManager& a = animal();
    w().step();
    for (int i = 0; i < 3; ++i) a.ProduceProduct();
    // The products fly on without their animal, but their units stay owed until it is enabled
    // again.
    a.object().setActive(false);
    w().run(1.2f);  // every product has landed
    EXPECT_EQ(eggs(), 0);
    EXPECT_EQ(a.productsOwed(), 3);
    a.object().setActive(true);
    std::vector<double> times;
    // Read after enabling, so the unit credited at once is already in it and only two more changes
    // are recorded.
    double last = eggs();
    w().runUntil([&] {
        if (eggs() != last) {
            EXPECT_EQ(eggs(), last + 1);
            last = eggs();
            times.push_back(app().time().time);
        }
        return eggs() == 3;
    });
    ASSERT_EQ(times.size(), 2u);  // the first unit went at once, when it was enabled
    // The units are spaced 0.08 s apart, give or take one and a half frames.
    EXPECT_NEAR(times[1] - times[0], 0.08, 1.5 / 60.0);
    EXPECT_FALSE(w().log().contains("Routine not started"));
}

TEST_F(AnimalTest, ProductsOwedWhenTheHubIsLeftAreCredited) {
    farmland();
    AnimalManager& a = animal();
    w().step();
    a.ProduceProduct();
    w().run(0.6f);
    a.ProduceProduct();
    a.ProduceProduct();
    // The first product is 1.2 s old and has landed. The other two are 0.6 s old and still in the
    // air.
    w().run(0.6f);
    EXPECT_EQ(eggs(), 1);  // one landed, two in the air
    // Leaving the scene must pay the two units still in flight, since nothing is left to receive
    // them.
    w().load("Elsewhere");
    EXPECT_EQ(eggs(), 3);
    // Runs past the moment when those two would have landed.
    w().run(1.f);
    EXPECT_EQ(eggs(), 3);  // nothing is credited twice
}

TEST_F(AnimalTest, ProductionSoundsShareFourSlotsThatAlwaysComeBack) {
    farmland();
    const AudioClipPtr clip = oneSecondClip();
    std::vector<AnimalManager*> flock;
    for (int i = 0; i < 6; ++i)
        flock.push_back(&animal({0, 0, 0}, [&](AnimalManager& m) { m.productFlySounds = {clip}; }));
    w().step();
    for (AnimalManager* a : flock) a->ProduceProduct();
    // Six animals ask and four slots exist. The other two stay silent, and no audio object is made
    // for them.
    EXPECT_EQ(AnimalManager::ActiveSoundCount(), 4);
    EXPECT_EQ(named("TempAudio"), 4);
    // Longer than the clip, so each slot must have been returned and its audio object removed.
    w().run(1.1f);
    EXPECT_EQ(AnimalManager::ActiveSoundCount(), 0);
    EXPECT_EQ(named("TempAudio"), 0);
    flock[0]->ProduceProduct();
    EXPECT_EQ(AnimalManager::ActiveSoundCount(), 1);  // a slot is free again

    // The scene ending mid-sound gives every slot back.
    for (AnimalManager* a : flock) a->ProduceProduct();
    // One slot was already taken by the first animal, so only three of these six calls get a
    // sound.
    EXPECT_EQ(AnimalManager::ActiveSoundCount(), 4);
    w().load("Elsewhere");
    EXPECT_EQ(AnimalManager::ActiveSoundCount(), 0);
}

TEST_F(AnimalTest, OnlyTheIslandInViewSoundsAndNeverUnderTheSkillTree) {
    struct Case {
        double islandIndex;
        int required;
        bool skillCanvas;
        int sounds;
    };
    // The island index is rounded to a whole number and must equal the animal's own: 2.5 gives 2
    // and 3.5 gives 4. In the last row the islands match, so only the skill canvas can cause the
    // silence.
    const Case cases[] = {
        {2.5, 2, false, 1},  // halves round to the even island
        {3.5, 4, false, 1},
        {3.5, 3, false, 0},
        {0, 0, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.islandIndex);
        // Each row needs a new world, since sounds, animals and the canvas of the row before would
        // change the count.
        TearDown();
        SetUp();
        farmland();
        PlayerData::Set(PlayerStat::IslandIndex, c.islandIndex);
        if (c.skillCanvas) app().createObject("SkillCanvas");
        const AudioClipPtr clip = oneSecondClip();
        AnimalManager& a = animal({0, 0, 0}, [&](AnimalManager& m) {
            m.productFlySounds = {clip};
            m.requiredIslandIndex = c.required;
        });
        w().step();
        a.ProduceProduct();
        EXPECT_EQ(AnimalManager::ActiveSoundCount(), c.sounds);
        EXPECT_EQ(named("Egg"), 1);  // silent or not, the product flies
    }
}

TEST_F(AnimalTest, AnAnimalWithoutAnIslandStandsStillAndNeverProduces) {
    // The target exists, so only the missing island can stop the production.
    worldTarget("ProductTarget", {5, 5, 0});
    AnimalManager& a = animal({1, 2, 0});
    a.object().setName("Hen");
    w().step();
    EXPECT_TRUE(w().log().contains(LogLevel::Error, "Hen could not find its island. Movement disabled."));
    a.ProduceProduct();
    EXPECT_EQ(named("Egg"), 0);
    w().run(1.f);
    EXPECT_EQ(a.transform().position(), Vec3(1, 2, 0));
}

TEST_F(AnimalTest, AnIslandWithNoFarEnoughPointLeavesTheAnimalAsleepInPlace) {
    // The longest way across this island is its diagonal, about 0.28, so no point reaches the
    // minimum move distance of 1.
    island({0, 0}, {0.2f, 0.2f});
    AnimalManager& a = animal({0, 0, 0}, [](AnimalManager& m) { m.minMoveDistance = 1.f; });
    w().step();
    w().step();
    EXPECT_TRUE(w().log().contains(LogLevel::Warning, "found no walking target"));
    EXPECT_TRUE(a.getComponent<SpriteAnimator>()->getBool("Sleep"));
    w().run(1.f);
    EXPECT_EQ(a.transform().position().xy(), Vec2(0, 0));
}

TEST_F(AnimalTest, WalkingStaysInsideAThinStripAndFacesTheWayItGoes) {
    island({0, 0}, {10.f, 0.2f});
    AnimalManager& a = animal({0, 0, 0}, [](AnimalManager& m) {
        m.speed = 6.f;
        m.sleepDuration = 0.05f;
    });
    // A scale other than 1 shows that turning round changes only the sign of x and keeps its size.
    a.transform().setLocalScale({0.5f, 0.5f, 1.f});
    w().step();
    std::vector<std::pair<float, float>> steps;  // (x moved, x scale) per frame
    float lastX = 0.f, travelled = 0.f;
    for (int i = 0; i < 300; ++i) {
        w().step();
        const Vec3 p = a.transform().position();
        // Half the strip's height of 0.2, with a little room for rounding.
        EXPECT_LE(std::abs(p.y), 0.1f + 1e-4f);
        EXPECT_EQ(p.z, p.y);  // depth follows height
        steps.emplace_back(p.x - lastX, a.transform().localScale().x);
        travelled += std::abs(p.x - lastX);
        lastX = p.x;
    }
    // Without this, an animal that never moved would pass all the other checks.
    EXPECT_GT(travelled, 5.f);
    // Mid-walk it faces its way; the step onto the target itself counts as "not to the right".
    for (std::size_t i = 0; i + 1 < steps.size(); ++i) {
        const bool right = steps[i].first > 0 && steps[i + 1].first > 0;
        const bool left = steps[i].first < 0 && steps[i + 1].first < 0;
        // Only frames followed by another step in the same direction are compared, which leaves
        // out arrivals, turns and naps.
        if (right || left) {
            EXPECT_EQ(steps[i].second, right ? 0.5f : -0.5f) << i;
        }
    }
}

TEST_F(AnimalTest, ALostIslandColliderIsReportedAndTheAnimalSleeps) {
    BoxCollider2D& land = island({0, 0}, {10, 10});
    AnimalManager& a = animal({0, 0, 0}, [](AnimalManager& m) {
        // A fast walk and a short nap bring the next need for the collider well within the run
        // below.
        m.speed = 50.f;
        m.sleepDuration = 0.1f;
    });
    a.object().setName("Hen");
    w().step();
    // The animal has found its island in the step before, so this tests losing a known collider,
    // not failing to find one.
    app().destroy(land.object());
    w().run(0.5f);
    EXPECT_TRUE(w().log().contains(LogLevel::Error, "Hen has no island collider!"));
    EXPECT_TRUE(a.getComponent<SpriteAnimator>()->getBool("Sleep"));
}

}  // namespace
