// The levels' loop: silent until the first level, paused in the hub and the menu, resumed where
// it stopped; one instance only.
#include "game/flow/hub_only_music.h"

#include <gtest/gtest.h>

#include "music_test_support.h"

namespace {

// Scene loads drive the music here: each test makes a HubOnlyMusic beside an AudioSource, loads
// scenes by name and reads the source's state and position. The fixture starts in MainMenu, so the
// music is created where it must be silent. The component has to outlive every load, and the
// static `instance` decides which copy stays.
class HubOnlyMusicTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"HUBScene", "MainMenu", "Level1", "Level2", "hubscene"})
            world.app().registerScene(name, [](engine::Scene& s) { s.createObject("Ground"); });
        world.load("MainMenu");
    }
    // `source` hands out the AudioSource directly, so a test can watch it without going through
    // the component.
    HubOnlyMusic* make(const std::string& name, engine::AudioSource** source = nullptr) {
        return music_test::make<HubOnlyMusic>(world.app(), name, [&](HubOnlyMusic&, engine::AudioSource& s) {
            s.setClip(music_test::clip("Loop", 4.f));
            if (source) *source = &s;
        });
    }
    engine::testing::World world;
};

TEST_F(HubOnlyMusicTest, PlaysInLevelsFromTheStartPausesInHubAndMenuAndResumes) {
    HubOnlyMusic& music = *make("LevelMusic");
    engine::AudioSource& s = *music.audioSource();
    EXPECT_TRUE(s.loop());
    EXPECT_FALSE(s.isPlaying()) << "silent in the menu";
    struct Step {
        const char* scene;
        bool playing;
    };
    float at = 0.f;
    // The position goes 0 to 0.5 in Level1, holds in the hub, reaches 1.0 in Level2, holds in the
    // menu, then resumes from 1.0. That stays well inside the four-second clip, so no loop wraps
    // it. "hubscene" counts as a level because names are compared with case.
    for (const Step& step : {Step{"Level1", true}, Step{"HUBScene", false}, Step{"Level2", true},
                             Step{"MainMenu", false}, Step{"hubscene", true}}) {
        SCOPED_TRACE(step.scene);
        world.load(step.scene);
        EXPECT_EQ(s.isPlaying(), step.playing);
        if (step.playing) {
            EXPECT_NEAR(s.playbackTime(), at, 0.02f) << "from the start, then from where it paused";
            world.run(0.5f);
        } else {
            const float held = s.playbackTime();
            world.run(0.5f);
            EXPECT_FLOAT_EQ(s.playbackTime(), held) << "held while paused";
        }
        at = s.playbackTime();
    }
}

TEST_F(HubOnlyMusicTest, ASecondCopyDestroysItselfBeforeTouchingItsAudio) {
    HubOnlyMusic& first = *make("LevelMusic");
    world.load("Level1");
    world.run(0.5f);
    const float at = first.audioSource()->playbackTime();
    engine::AudioSource* second = nullptr;
    make("LevelMusic2", &second);
    // Both checks on the second source must come before the step, after which its object is gone.
    EXPECT_FALSE(second->loop()) << "its source is left as it was";
    EXPECT_FALSE(second->isPlaying());
    world.step();
    EXPECT_EQ(world.app().find("LevelMusic2"), nullptr);
    EXPECT_EQ(HubOnlyMusic::instance.get(), &first);
    world.load("HUBScene");
    EXPECT_FALSE(first.audioSource()->isPlaying()) << "the first still follows the scenes";
    // The position has moved past `at`, so the copy neither rewound nor stopped the first loop.
    EXPECT_GT(first.audioSource()->playbackTime(), at);
}

}  // namespace
