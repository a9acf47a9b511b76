#include "engine/audio/audio_mixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "audio_test_clips.h"
#include "engine/audio/audio_service.h"
#include "engine/audio/audio_source_state.h"
#include "engine/core/log.h"
#include "engine/testing/world.h"

using namespace engine;
using namespace audio_test;

TEST(AudioMixer, DecibelsToGain) {
    struct Case {
        float db;
        float gain;
    };
    const Case cases[] = {{0.f, 1.f},     {-6.0206f, 0.5f}, {-20.f, 0.1f}, {-40.f, 0.01f},
                          {6.0206f, 2.f}, {-80.f, 0.f},     {-120.f, 0.f}, {NAN, 0.f}};
    for (const Case& c : cases) EXPECT_NEAR(AudioMixer::decibelsToGain(c.db), c.gain, 1e-5f) << "at " << c.db << " dB";
    EXPECT_EQ(AudioMixer::decibelsToGain(-80.f), 0.f);  // exact silence, not merely quiet
    EXPECT_GT(AudioMixer::decibelsToGain(-79.9f), 0.f);
}

TEST(AudioMixer, ParametersReadBackAndUnknownNamesAreRefused) {
    AudioMixer mixer;
    auto capture = std::make_shared<CaptureSink>();
    Log::get().addSink(capture);

    float v = 1.f;
    EXPECT_TRUE(mixer.getFloat("MusicVolume", &v));
    EXPECT_EQ(v, 0.f);  // groups start at full level
    EXPECT_TRUE(mixer.setFloat("MusicVolume", -1.9382f));
    EXPECT_TRUE(mixer.getFloat("MusicVolume", &v));
    EXPECT_FLOAT_EQ(v, -1.9382f);
    EXPECT_TRUE(mixer.setFloat("SFXVolume", -200.f));
    EXPECT_TRUE(mixer.getFloat("SFXVolume", &v));
    EXPECT_EQ(v, AudioMixer::kSilenceDb);

    EXPECT_FALSE(mixer.setFloat("musicvolume", 0.f));
    EXPECT_FALSE(mixer.getFloat("Nope", &v));
    EXPECT_TRUE(capture->contains(LogLevel::Warning, "musicvolume"));
    EXPECT_TRUE(capture->contains(LogLevel::Warning, "Nope"));
    Log::get().removeSink(capture);
}

// One source per group, the same constant clip on each: the output of each is volume x its
// group's gain x master's gain.
TEST(AudioMixer, GroupVolumesMultiplyIntoMaster) {
    struct Case {
        AudioGroup group;
        float masterDb, musicDb, sfxDb;
        float expected;  // for a clip of 0.8 at source volume 0.5
    };
    const Case cases[] = {
        {AudioGroup::Master, 0.f, -80.f, -80.f, 0.4f},  {AudioGroup::Master, -6.0206f, 0.f, 0.f, 0.2f},
        {AudioGroup::Music, 0.f, -6.0206f, 0.f, 0.2f},  {AudioGroup::Music, -6.0206f, -6.0206f, -80.f, 0.1f},
        {AudioGroup::SFX, -6.0206f, 0.f, -20.f, 0.02f}, {AudioGroup::SFX, 0.f, 0.f, -80.f, 0.f},
        {AudioGroup::Music, -80.f, 0.f, 0.f, 0.f},
    };
    for (const Case& c : cases) {
        AudioMixer mixer;
        mixer.setFloat("MasterVolume", c.masterDb);
        mixer.setFloat("MusicVolume", c.musicDb);
        mixer.setFloat("SFXVolume", c.sfxDb);
        AudioSourceState source(&mixer);
        source.setClip(constantClip(100, 0.8f));
        source.setVolume(0.5f);
        source.setOutputGroup(c.group);
        source.play();
        const auto out = render(mixer, 10);
        EXPECT_NEAR(out[5], c.expected, 1e-5f) << "group " << int(c.group) << " master " << c.masterDb;
        if (c.expected == 0.f) {
            EXPECT_EQ(out[5], 0.f);
        }
    }
}

TEST(AudioMixer, SumOfSourcesAndStereoLayout) {
    AudioMixer mixer;
    AudioSourceState a(&mixer), b(&mixer);
    a.setClip(constantClip(50, 0.25f));
    b.setClip(std::make_shared<AudioClip>("stereo", 2, std::vector<float>{0.1f, -0.2f, 0.1f, -0.2f}));
    a.play();
    b.play();
    float out[4];
    mixer.mix(out, 2);
    EXPECT_FLOAT_EQ(out[0], 0.35f);
    EXPECT_FLOAT_EQ(out[1], 0.05f);
    EXPECT_EQ(mixer.activeVoiceCount(), 1);  // the two-frame stereo clip has ended
}

TEST(AudioMixer, OutputIsHeldWithinFullScale) {
    AudioMixer mixer;
    AudioSourceState a(&mixer), b(&mixer);
    a.setClip(constantClip(10, 0.9f));
    b.setClip(constantClip(10, 0.9f));
    a.play();
    b.play();
    EXPECT_EQ(render(mixer, 1)[0], 1.f);
}

// A frame time that is not a whole number of samples must not make clips drift.
TEST(AudioMixer, AdvanceCarriesFractionsOfFrames) {
    AudioMixer mixer;
    AudioSourceState s(&mixer);
    s.setClip(rampClip(kRate));
    s.play();
    for (int i = 0; i < 70; ++i) mixer.advance(1.0 / 140.0);  // 342.857... frames each
    EXPECT_NEAR(s.playbackTime(), 0.5f, 1.5f / kRate);
}

TEST(AudioMixer, AdvanceLeavesTimeToAnAttachedDevice) {
    AudioMixer mixer;
    AudioSourceState s(&mixer);
    s.setClip(constantClip(kRate, 0.5f));
    s.play();
    mixer.setDeviceAttached(true);
    mixer.advance(2.0);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_EQ(s.playbackTime(), 0.f);
    mixer.setDeviceAttached(false);
    mixer.advance(0.25);
    EXPECT_FLOAT_EQ(s.playbackTime(), 0.25f);
}

TEST(AudioMixer, SourcesOutlivingTheMixerFallSilent) {
    auto mixer = std::make_unique<AudioMixer>();
    AudioSourceState s(mixer.get());
    s.setClip(constantClip(100, 0.5f));
    s.play();
    mixer.reset();
    EXPECT_EQ(s.mixer(), nullptr);
    s.setVolume(0.3f);  // settings still work on a detached source
    EXPECT_FLOAT_EQ(s.volume(), 0.3f);
}

// Minimised: every play head holds and the stream is silence, with a device or without one.
TEST(AudioMixer, WhilePausedPlayHeadsHoldAndTheStreamIsSilent) {
    for (bool device : {false, true}) {
        SCOPED_TRACE(device ? "a device pulls" : "frame time moves it");
        AudioMixer mixer;
        mixer.setDeviceAttached(device);
        AudioSourceState source(&mixer);
        source.setClip(rampClip(kRate));
        source.play();
        // A device pulls the stream with mix(); without one the frame time moves it.
        auto move = [&](int frames) {
            if (device)
                render(mixer, frames);
            else
                mixer.advance(static_cast<double>(frames) / kRate);
        };
        move(4800);
        const float before = source.playbackTime();
        EXPECT_NEAR(before, 0.1f, 1e-4f);
        mixer.setPaused(true);
        EXPECT_TRUE(mixer.paused());
        move(4800);
        EXPECT_EQ(countNonZero(render(mixer, 4800)), 0) << "silence while paused";
        EXPECT_FLOAT_EQ(source.playbackTime(), before) << "the play head holds";
        EXPECT_TRUE(source.isPlaying()) << "the source still counts as playing";
        mixer.setPaused(false);
        move(4800);
        EXPECT_NEAR(source.playbackTime(), 0.2f, 1e-4f) << "carries on from the same sample";
    }
}

// The App tells the mixer of a pause before any component hears of it; focus loss alone keeps
// the music going.
TEST(AudioMixer, TheApplicationsPauseReachesTheMixerAndFocusLossDoesNot) {
    engine::testing::World world;
    AudioMixer& mixer = world.app().service<AudioService>().mixer();
    world.app().notifyFocus(false);
    EXPECT_FALSE(mixer.paused());
    world.app().notifyPause(true);
    EXPECT_TRUE(mixer.paused());
    world.app().notifyPause(false);
    world.app().notifyFocus(true);
    EXPECT_FALSE(mixer.paused());
}
