#include "engine/audio/audio_source_state.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "audio_test_clips.h"

using namespace engine;
using namespace audio_test;

namespace {

class SourceTest : public ::testing::Test {
protected:
    AudioMixer mixer;
    AudioSourceState source{&mixer};
};

// Frames the mixer renders before the source falls silent.
int framesUntilSilent(AudioMixer& mixer, AudioSourceState& source, int limit) {
    int n = 0;
    float out[2];
    while (source.isPlaying() && n < limit) {
        mixer.mix(out, 1);
        ++n;
    }
    return n;
}

}  // namespace

TEST_F(SourceTest, PitchScalesTheDuration) {
    struct Case {
        float pitch;
        int frames;
    };
    const Case cases[] = {{1.f, 4800}, {2.f, 2400}, {0.5f, 9600}, {1.5f, 3200}};
    for (const Case& c : cases) {
        source.setClip(constantClip(4800, 0.5f));
        source.setPitch(c.pitch);
        source.play();
        EXPECT_EQ(framesUntilSilent(mixer, source, 100000), c.frames) << "pitch " << c.pitch;
    }
}

// Half speed reads the clip between its samples: a ramp comes out as a ramp of half the slope.
TEST_F(SourceTest, PitchInterpolatesBetweenSamples) {
    source.setClip(rampClip(1000));
    source.setPitch(0.5f);
    source.play();
    const auto out = render(mixer, 1000);
    for (int k : {0, 1, 2, 3, 501, 999}) EXPECT_FLOAT_EQ(out[k], k * 0.5f / 1000) << "frame " << k;
}

TEST_F(SourceTest, NonLoopingClipEndsOnTime) {
    source.setClip(constantClip(kRate / 2, 0.5f));  // 0.5 s
    EXPECT_FLOAT_EQ(source.clip()->length(), 0.5f);
    source.play();
    int frames = 0;
    while (source.isPlaying() && frames < 1000) {
        mixer.advance(1.0 / 60.0);
        ++frames;
    }
    EXPECT_EQ(frames, 30);
    EXPECT_EQ(source.playbackTime(), 0.f);  // an ended clip rewinds
    EXPECT_EQ(render(mixer, 4)[0], 0.f);
}

TEST_F(SourceTest, LoopWrapsAndKeepsPlaying) {
    source.setClip(rampClip(100));
    source.setLoop(true);
    source.play();
    const auto out = render(mixer, 250);
    for (int k : {0, 99, 100, 101, 199, 200, 249}) EXPECT_FLOAT_EQ(out[k], (k % 100) / 100.f) << "frame " << k;
    EXPECT_TRUE(source.isPlaying());
    EXPECT_FLOAT_EQ(source.playbackTime(), 50.f / kRate);
}

TEST_F(SourceTest, PositionSetAndGet) {
    source.setClip(rampClip(kRate));  // 1 s
    source.setPlaybackTime(0.25f);
    EXPECT_FLOAT_EQ(source.playbackTime(), 0.25f);
    source.play();  // starts where the position was set
    EXPECT_FLOAT_EQ(render(mixer, 1)[0], 0.25f);
    mixer.advance(0.5);
    EXPECT_NEAR(source.playbackTime(), 0.75f + 1.f / kRate, 1e-6f);

    source.setPlaybackTime(0.1f);  // while playing
    EXPECT_NEAR(render(mixer, 1)[0], 0.1f, 1e-6f);

    source.setPlaybackTime(5.f);  // past the end: the last frame
    EXPECT_FLOAT_EQ(source.playbackTime(), float(kRate - 1) / kRate);
    source.setPlaybackTime(-1.f);
    EXPECT_EQ(source.playbackTime(), 0.f);
}

TEST_F(SourceTest, PauseAndResumeKeepThePosition) {
    source.setClip(rampClip(kRate));
    source.play();
    mixer.advance(0.1);
    source.pause();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_TRUE(source.isPaused());
    mixer.advance(0.5);
    EXPECT_FLOAT_EQ(source.playbackTime(), 0.1f);
    EXPECT_EQ(render(mixer, 1)[0], 0.f);  // silent while paused

    source.unPause();
    EXPECT_TRUE(source.isPlaying());
    mixer.advance(0.1);
    EXPECT_NEAR(source.playbackTime(), 0.2f, 1e-6f);

    source.pause();
    source.play();  // play on a paused source resumes too
    EXPECT_NEAR(source.playbackTime(), 0.2f, 1e-6f);
    source.play();  // on a playing source it starts over
    EXPECT_EQ(source.playbackTime(), 0.f);
}

TEST_F(SourceTest, StopRewindsAndSilencesOneShots) {
    source.setClip(rampClip(kRate));
    source.play();
    source.playOneShot(constantClip(kRate, 0.5f));
    mixer.advance(0.3);
    source.stop();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(source.playbackTime(), 0.f);
    EXPECT_EQ(render(mixer, 1)[0], 0.f);
    EXPECT_EQ(mixer.activeVoiceCount(), 0);
}

TEST_F(SourceTest, OneShotsOverlapAndSum) {
    source.setVolume(0.5f);
    source.playOneShot(constantClip(100, 0.4f));
    const auto first = render(mixer, 40);
    source.playOneShot(constantClip(100, 0.4f), 0.5f);
    const auto both = render(mixer, 60);
    const auto second = render(mixer, 40);
    const auto after = render(mixer, 10);

    EXPECT_FLOAT_EQ(first[0], 0.2f);
    EXPECT_FLOAT_EQ(both[0], 0.2f + 0.1f);  // the second at half the source's volume
    EXPECT_FLOAT_EQ(both[59], 0.3f);
    EXPECT_FLOAT_EQ(second[0], 0.1f);  // the first has ended after its 100 frames
    EXPECT_FLOAT_EQ(second[39], 0.1f);
    EXPECT_EQ(countNonZero(after), 0);
    EXPECT_FALSE(source.isPlaying());
}

// One-shots leave the source's own clip alone, and follow its volume and pitch while they play.
TEST_F(SourceTest, OneShotsPlayOverTheClip) {
    source.setClip(constantClip(kRate, 0.25f));
    source.play();
    source.playOneShot(constantClip(200, 0.5f));
    EXPECT_EQ(mixer.activeVoiceCount(), 2);
    EXPECT_FLOAT_EQ(render(mixer, 1)[0], 0.75f);
    source.setPitch(2.f);
    EXPECT_EQ(countNonZero(render(mixer, 200)), 200);  // the clip is still there
    EXPECT_EQ(mixer.activeVoiceCount(), 1);            // the one-shot ran at double speed
    EXPECT_FLOAT_EQ(render(mixer, 1)[0], 0.25f);
}

TEST_F(SourceTest, ChangingTheClipStopsAndRewinds) {
    const auto a = rampClip(kRate);
    source.setClip(a);
    source.play();
    mixer.advance(0.2);
    source.setClip(a);  // the same clip: nothing changes
    EXPECT_TRUE(source.isPlaying());
    source.setClip(rampClip(kRate));
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(source.playbackTime(), 0.f);
}

TEST_F(SourceTest, EmptyOrMissingClipsDoNotPlay) {
    source.play();
    EXPECT_FALSE(source.isPlaying());
    source.setClip(std::make_shared<AudioClip>());
    source.play();
    source.playOneShot(nullptr);
    source.playOneShot(std::make_shared<AudioClip>());
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(mixer.activeVoiceCount(), 0);
}

TEST_F(SourceTest, SettingsAreKeptInRange) {
    source.setVolume(1.5f);
    EXPECT_EQ(source.volume(), 1.f);
    source.setVolume(-1.f);
    EXPECT_EQ(source.volume(), 0.f);
    source.setPitch(0.f);
    EXPECT_EQ(source.pitch(), AudioSourceState::kMinPitch);
    source.setPitch(10.f);
    EXPECT_EQ(source.pitch(), AudioSourceState::kMaxPitch);
}

TEST_F(SourceTest, TooManyOneShotsDropTheOldest) {
    for (int i = 0; i < AudioSourceState::kMaxOneShots + 5; ++i) source.playOneShot(constantClip(10, 0.01f));
    EXPECT_EQ(mixer.activeVoiceCount(), AudioSourceState::kMaxOneShots);
}

// A clip read from a file keeps its 16-bit samples and plays them at the levels they stand for,
// mono and stereo, between samples too.
TEST_F(SourceTest, SixteenBitClipsPlayAtTheirLevels) {
    struct Case {
        int channels;
        std::vector<std::int16_t> pcm;
        std::vector<float> left;  // at half speed
    };
    const Case cases[] = {{1, {16384, -8192, 32767, 0}, {0.5f, 0.125f, -0.25f}},
                          {2, {-16384, 3, 8192, 3}, {-0.5f, -0.125f, 0.25f}}};
    for (const Case& c : cases) {
        source.setClip(std::make_shared<AudioClip>("pcm", c.channels, c.pcm));
        EXPECT_FLOAT_EQ(source.clip()->sample(0), c.pcm[0] / 32768.f);
        source.setPitch(0.5f);
        source.play();
        const auto out = render(mixer, 3);
        for (int k = 0; k < 3; ++k) EXPECT_FLOAT_EQ(out[k], c.left[k]) << c.channels << " channels, frame " << k;
        source.stop();
    }
}
