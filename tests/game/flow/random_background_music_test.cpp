// The shuffled playlist: the order rules, the history gap, the fades and the way it waits while
// the application is in the background.
#include "game/flow/random_background_music.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/core/random.h"
#include "music_test_support.h"

using engine::AudioClipPtr;
using music_test::clip;

namespace {

constexpr std::uint32_t kSeed = 9001;

class PlaylistTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Random::shared().initState(kSeed); }

    // A player over `tracks`, switching without fades unless a test asks for them.
    RandomBackgroundMusic* player(std::vector<AudioClipPtr> tracks, int gap, AudioClipPtr first = nullptr,
                                  float fade = 0.f) {
        return music_test::make<RandomBackgroundMusic>(world.app(), "Music", [&](RandomBackgroundMusic& p, auto&) {
            p.musicTracks = tracks;
            p.minGapAfterSameTrack = gap;
            p.firstTrackOverride = first;
            p.fadeInDuration = p.fadeOutDuration = fade;
        });
    }
    // The names of the next `count` tracks to start (a restart of the same clip counts).
    std::vector<std::string> plays(RandomBackgroundMusic& p, int count) {
        std::vector<std::string> out;
        engine::AudioSource& s = *p.musicSource();
        AudioClipPtr& last = lastClip;
        float& lastTime = lastTime_;
        for (int frame = 0; frame < 100000 && static_cast<int>(out.size()) < count; ++frame) {
            if (s.isPlaying() && (s.clip() != last || s.playbackTime() < lastTime)) out.push_back(s.clip()->name());
            last = s.clip();
            lastTime = s.isPlaying() ? s.playbackTime() : 1e9f;
            world.step();
        }
        return out;
    }

    engine::testing::World world;
    AudioClipPtr lastClip;  // what plays() saw last, across calls
    float lastTime_ = 1e9f;
    AudioClipPtr a = clip("A", 0.1f), b = clip("B", 0.1f), c = clip("C", 0.1f);
};

TEST_F(PlaylistTest, OneTrackRepeatsThroughTheRejectedShuffles) {
    RandomBackgroundMusic& p = *player({a}, 2);
    EXPECT_EQ(plays(p, 4), (std::vector<std::string>{"A", "A", "A", "A"}));
    EXPECT_EQ(p.lastPlayed().size(), 2u) << "the history keeps the gap's length";
}

// Two tracks and a gap of 2: the first pass plays both; from then on both are always in the
// history, every shuffle is rejected and the 30th decides the order, so a track may come back
// at once across two passes. The 30 shuffles are read back from the shared generator.
TEST_F(PlaylistTest, TwoTracksPassThirtyRejectedShufflesAndTheLastOneDecides) {
    RandomBackgroundMusic& p = *player({a, b}, 2);
    const std::vector<std::string> first = plays(p, 2);
    EXPECT_EQ(std::set<std::string>(first.begin(), first.end()), (std::set<std::string>{"A", "B"}));

    // The same draws on a copy of the generator: one accepted shuffle, then 30 rejected ones.
    engine::Random ref(kSeed);
    std::vector<std::string> order = {"A", "B"};
    auto shuffle = [&] {
        const int j = ref.range(0, 2);
        std::swap(order[1], order[static_cast<std::size_t>(j)]);
    };
    shuffle();
    ASSERT_EQ(order, first);
    order = {"A", "B"};  // each pass queues the playlist in its own order, then shuffles
    for (int i = 0; i < RandomBackgroundMusic::kMaxShuffles; ++i) shuffle();
    EXPECT_EQ(plays(p, 2), order) << "the 30th shuffle's order plays";
    EXPECT_EQ(engine::Random::shared().nextUInt(), ref.nextUInt()) << "exactly 30 shuffles were drawn";

    std::vector<std::string> many = plays(p, 40);
    for (std::size_t i = 0; i + 1 < many.size(); i += 2) EXPECT_NE(many[i], many[i + 1]) << "each pass plays both";
}

TEST_F(PlaylistTest, AGapOfOneNeverRepeatsTheTrackThatJustEnded) {
    RandomBackgroundMusic& p = *player({a, b, c}, 1);
    const std::vector<std::string> order = plays(p, 60);
    ASSERT_EQ(order.size(), 60u);
    for (std::size_t i = 0; i + 1 < order.size(); ++i) EXPECT_NE(order[i], order[i + 1]) << "at play " << i;
    for (std::size_t i = 0; i + 3 <= order.size(); i += 3)
        EXPECT_EQ(std::set<std::string>(order.begin() + i, order.begin() + i + 3).size(), 3u)
            << "a pass plays each once";
}

// Gap 0: no history, the first shuffle always stands and the queue plays in its order.
TEST_F(PlaylistTest, AGapOfZeroKeepsNoHistoryAndPlaysEachShuffleInOrder) {
    RandomBackgroundMusic& p = *player({a, b, c}, 0);
    const std::vector<std::string> order = plays(p, 9);
    EXPECT_TRUE(p.lastPlayed().empty());
    engine::Random ref(kSeed);
    std::vector<std::string> expected;
    for (int pass = 0; pass < 3; ++pass) {
        std::vector<std::string> q = {"A", "B", "C"};
        for (int i = 2; i >= 1; --i)
            std::swap(q[static_cast<std::size_t>(i)], q[static_cast<std::size_t>(ref.range(0, i + 1))]);
        expected.insert(expected.end(), q.begin(), q.end());
    }
    EXPECT_EQ(order, expected);
}

// The override plays first, stays in the first pass's queue and waits out the gap there.
TEST_F(PlaylistTest, TheFirstTrackOverridePlaysFirstAndStaysInTheFirstPass) {
    RandomBackgroundMusic& p = *player({a, b, c}, 2, a);
    world.step();
    EXPECT_EQ(p.currentQueue().size(), 3u) << "the override is not taken out of the queue";
    const std::vector<std::string> order = plays(p, 4);
    ASSERT_EQ(order.size(), 4u);
    EXPECT_EQ(order[0], "A");
    EXPECT_EQ(std::set<std::string>({order[1], order[2]}), (std::set<std::string>{"B", "C"}));
    EXPECT_EQ(order[3], "A") << "the first pass ends with the override, now out of the history";
}

TEST_F(PlaylistTest, APlaylistOfEmptyEntriesPlaysNothing) {
    RandomBackgroundMusic& p = *player({nullptr, nullptr}, 2);
    world.step(30);
    EXPECT_TRUE(p.isInitialized());
    EXPECT_FALSE(p.musicSource()->isPlaying());
    EXPECT_EQ(p.musicSource()->clip(), nullptr);
    EXPECT_TRUE(p.lastPlayed().empty());
    EXPECT_EQ(world.log().count(engine::LogLevel::Warning) + world.log().count(engine::LogLevel::Error), 0);
}

// A switch fades the playing track out and the next one in, linearly in real time: a time
// scale of 0 does not hold it, and the first step lands in the frame the fade starts.
TEST_F(PlaylistTest, FadesAreLinearInRealTimeEvenAtTimeScaleZero) {
    world.app().time().timeScale = 0.f;
    const float dt = world.dt();
    RandomBackgroundMusic& p = *player({clip("Long", 3.f)}, 2, nullptr, 0.8f);
    engine::AudioSource& s = *p.musicSource();
    ASSERT_TRUE(s.isPlaying());
    EXPECT_FLOAT_EQ(s.volume(), 0.f) << "the clip starts silent";
    for (int frame = 1; frame <= 12; ++frame) {
        world.step();
        EXPECT_NEAR(s.volume(), std::min(1.f, frame * dt / 0.8f), 1e-4f) << "frame " << frame;
    }
    world.step(60);  // game time stands still, so frames, not seconds
    EXPECT_FLOAT_EQ(s.volume(), p.targetVolume);
    EXPECT_FALSE(p.switching());
}

struct FocusCase {
    const char* name;
    bool pause;  // minimised rather than unfocused
};

class PlaylistFocus : public PlaylistTest, public ::testing::WithParamInterface<FocusCase> {
protected:
    void away(bool gone) {
        if (GetParam().pause)
            world.app().notifyPause(gone);
        else
            world.app().notifyFocus(!gone);
    }
};

// Away in mid-track and the sound stopped meanwhile: the same clip comes back at the saved place.
TEST_P(PlaylistFocus, AnInterruptedTrackResumesWhereItStopped) {
    RandomBackgroundMusic& p = *player({clip("Long", 2.f), clip("Other", 2.f)}, 2);
    engine::AudioSource& s = *p.musicSource();
    world.run(0.5f);
    const AudioClipPtr playing = s.clip();
    const float at = s.playbackTime();
    away(true);
    s.stop();  // the platform let the sound go
    world.step(20);
    EXPECT_FALSE(s.isPlaying()) << "no move to the next track while away";
    away(false);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_EQ(s.clip(), playing);
    EXPECT_NEAR(s.playbackTime(), at, 1e-3f);
}

TEST_P(PlaylistFocus, AResumeNearTheEndStartsJustBeforeIt) {
    RandomBackgroundMusic& p = *player({clip("Long", 2.f)}, 2);
    engine::AudioSource& s = *p.musicSource();
    s.setPlaybackTime(1.999f);
    away(true);
    s.stop();
    s.setClip(clip("Stranger", 1.f));  // something else took the source meanwhile
    away(false);
    EXPECT_EQ(s.clip()->name(), "Long") << "the saved clip goes back on";
    EXPECT_NEAR(s.playbackTime(), 2.f - RandomBackgroundMusic::kResumeEndMargin, 1e-3f);
}

TEST_P(PlaylistFocus, ATrackSilentAtTheSnapshotIsNotResumedAndThePlaylistMovesOn) {
    RandomBackgroundMusic& p = *player({clip("Long", 2.f), clip("Other", 2.f)}, 2);
    engine::AudioSource& s = *p.musicSource();
    world.run(0.3f);
    const AudioClipPtr ended = s.clip();
    s.stop();  // the track had already ended
    away(true);
    world.step(5);
    away(false);
    EXPECT_FALSE(s.isPlaying()) << "nothing resumed";
    world.step();
    EXPECT_TRUE(s.isPlaying());
    EXPECT_NE(s.clip(), ended) << "the next track";
}

TEST_P(PlaylistFocus, AwayDuringASwitchRestoresNothingAndTheSwitchGoesOn) {
    RandomBackgroundMusic& p = *player({clip("Long", 3.f)}, 2, nullptr, 0.8f);
    engine::AudioSource& s = *p.musicSource();
    world.run(0.2f);
    ASSERT_TRUE(p.switching());
    const float before = s.playbackTime();
    away(true);
    away(false);
    EXPECT_TRUE(p.switching());
    EXPECT_NEAR(s.playbackTime(), before, 1e-4f) << "no jump to a saved place";
    world.run(1.f);
    EXPECT_FLOAT_EQ(s.volume(), 1.f) << "the fade-in finished";
}

INSTANTIATE_TEST_SUITE_P(AwayBy, PlaylistFocus, ::testing::Values(FocusCase{"focus", false}, FocusCase{"pause", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Without the block, the player moves on while away.
TEST_F(PlaylistTest, WithoutTheBlockThePlayerMovesOnWhileUnfocused) {
    RandomBackgroundMusic& p = *music_test::make<RandomBackgroundMusic>(world.app(), "Music", [&](auto& pl, auto&) {
        pl.musicTracks = {clip("Long", 2.f), clip("Other", 2.f)};
        pl.fadeInDuration = pl.fadeOutDuration = 0.f;
        pl.blockAutoNextWhenUnfocused = false;
    });
    engine::AudioSource& s = *p.musicSource();
    world.run(0.3f);
    const AudioClipPtr first = s.clip();
    world.app().notifyFocus(false);
    s.stop();
    world.step();
    EXPECT_TRUE(s.isPlaying());
    EXPECT_NE(s.clip(), first);
}

// A second player arriving later removes itself; the first plays on undisturbed.
TEST_F(PlaylistTest, ASecondPlayerDestroysItselfAndTheFirstPlaysOn) {
    RandomBackgroundMusic& p = *player({clip("Long", 3.f)}, 2);
    world.run(0.5f);
    const float at = p.musicSource()->playbackTime();
    engine::AudioSource* otherSource = nullptr;
    RandomBackgroundMusic* other =
        music_test::make<RandomBackgroundMusic>(world.app(), "Music2", [&](auto& pl, auto& s) {
            pl.musicTracks = {clip("Intruder", 1.f)};
            otherSource = &s;
        });
    EXPECT_FALSE(otherSource->isPlaying());
    EXPECT_EQ(otherSource->clip(), nullptr) << "it never touched its audio";
    world.step();
    EXPECT_EQ(RandomBackgroundMusic::instance.get(), &p);
    EXPECT_EQ(world.app().find("Music2"), nullptr);
    (void)other;
    EXPECT_GT(p.musicSource()->playbackTime(), at);
}

}  // namespace
