/*
 * Steps a test world and checks when an AudioSource starts, ends and gives up its voice in the
 * mixer. The playback tests put a source on an object, hand it a constant clip from the helpers
 * and judge it after a set stretch of frame time or a change to the object. The last test goes
 * through the AudioService instead and loads the built sounds by name.
 */
#include "engine/audio/audio_source.h"

#include <gtest/gtest.h>

#include <string>

#include "audio_test_clips.h"
#include "engine/audio/audio_service.h"
#include "engine/testing/world.h"

using namespace engine;
using namespace audio_test;

TEST(AudioSource, PlaysIntoTheAppsMixerAndEndsWithFrameTime) {
    engine::testing::World world;
    AudioMixer& mixer = world.app().service<AudioService>().mixer();
    Object& o = world.app().createObject("speaker");
    auto& source = o.addComponent<AudioSource>();
    EXPECT_EQ(source.mixer(), &mixer);

    // kRate / 2 frames last 0.5 s: after 0.4 s the clip still plays, and at 0.55 s it has run out.
    source.setClip(constantClip(kRate / 2, 0.5f));
    source.play();
    world.run(0.4f);
    EXPECT_TRUE(source.isPlaying());
    world.run(0.15f);
    EXPECT_FALSE(source.isPlaying());
}

TEST(AudioSource, FallsSilentWithItsObject) {
    engine::testing::World world;
    AudioMixer& mixer = world.app().service<AudioService>().mixer();
    Object& o = world.app().createObject("music");
    auto& source = o.addComponent<AudioSource>();
    source.setClip(constantClip(kRate, 0.5f));
    // A looping clip never ends by itself, so the silence checked below can only come from the
    // object.
    source.setLoop(true);
    source.play();
    world.step();
    o.setActive(false);
    EXPECT_FALSE(source.isPlaying());

    source.playOnAwake = true;
    o.setActive(true);  // playOnAwake starts it again
    EXPECT_TRUE(source.isPlaying());

    world.app().destroy(o);
    world.step();
    // Destruction waits for the frame's end, so the voice is counted only after a step.
    EXPECT_EQ(mixer.activeVoiceCount(), 0);
}

TEST(AudioSource, PlayOnAwakeIsOptional) {
    engine::testing::World world;
    Object& o = world.app().createObject("quiet");
    // Deactivated before the source is added, so playOnAwake and the clip are set before anything
    // can wake it.
    o.setActive(false);
    auto& source = o.addComponent<AudioSource>();
    source.playOnAwake = false;
    source.setClip(constantClip(kRate, 0.5f));
    o.setActive(true);
    EXPECT_FALSE(source.isPlaying());
}

// The sounds made at build time load, are not empty, and have sensible lengths.
TEST(AudioSource, GeneratedGameSoundsLoad) {
    engine::testing::World world;
    world.app().setContentDir(TF_BUILD_CONTENT);
    AudioService& audio = world.app().service<AudioService>();
    const char* effects[] = {"chop",    "chop_critical", "log_arrive", "coin", "pop",   "click", "hover", "type_blip",
                             "success", "fail",          "chicken",    "cow",  "sheep", "pig",   "goat"};
    for (const char* name : effects) {
        const auto clip = audio.clip(name);
        EXPECT_GT(clip->length(), 0.01f) << name;
        EXPECT_LT(clip->length(), 3.f) << name;
    }
    for (const char* name : {"music_menu", "music_hub", "music_gathering", "music_meadow", "music_brook"}) {
        const auto clip = audio.clip(name);
        EXPECT_GE(clip->length(), 16.f) << name;
        EXPECT_LE(clip->length(), 30.f) << name;
    }
    // Catches a load that logged an error yet still gave a clip of plausible length.
    EXPECT_EQ(world.log().count(LogLevel::Error), 0);
}
