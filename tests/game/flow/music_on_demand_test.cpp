// Music is read when it is queued to play, not when a playlist is built: the players hold their
// tracks unread, read the one whose switch starts and give back the one that ended.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "engine/core/random.h"
#include "game/flow/hub_only_music.h"
#include "game/flow/loading_screen_controller.h"
#include "game/flow/random_background_music.h"
#include "game/player_data/player_data.h"
#include "music_test_support.h"
#include "tests/game/game_test_support.h"

using engine::AudioClipPtr;

namespace {

int countLoaded(const std::vector<AudioClipPtr>& clips) {
    return static_cast<int>(std::count_if(clips.begin(), clips.end(), [](const auto& c) { return c->loaded(); }));
}

std::string stem(const AudioClipPtr& c) { return std::filesystem::path(c->name()).stem().string(); }

class OnDemandPlaylist : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Random::shared().initState(4242);
        std::filesystem::create_directories(dir);
        for (const char* name : {"A", "B", "C", "D"}) tracks.push_back(music_test::fileClip(dir, name, 0.1f));
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    RandomBackgroundMusic& player(const std::vector<AudioClipPtr>& list, AudioClipPtr first = nullptr) {
        return *music_test::make<RandomBackgroundMusic>(world.app(), "Music", [&](RandomBackgroundMusic& p, auto&) {
            p.musicTracks = list;
            p.firstTrackOverride = first;
            p.fadeInDuration = p.fadeOutDuration = 0.f;
        });
    }
    // The names of the next `count` tracks whose switch starts, one per step at most; of tracks
    // read on demand, checks that the one starting is read and the rest are not.
    std::vector<std::string> switches(RandomBackgroundMusic& p, int count, const std::vector<AudioClipPtr>& list,
                                      bool onDemand = true) {
        std::vector<std::string> out;
        std::size_t seen = 0;
        AudioClipPtr newest;
        for (int frame = 0; frame < 10000 && static_cast<int>(out.size()) < count; ++frame) {
            if (!p.lastPlayed().empty() && (p.lastPlayed().back() != newest || p.lastPlayed().size() != seen)) {
                newest = p.lastPlayed().back();
                seen = p.lastPlayed().size();
                out.push_back(stem(newest));
                EXPECT_TRUE(newest->loaded()) << out.back() << " is read once its switch starts";
                if (onDemand) {
                    EXPECT_EQ(countLoaded(list), 1) << "one track in memory, at switch " << out.size();
                }
            }
            world.step();
        }
        return out;
    }

    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("tf-music-" + std::to_string(::getpid()) + "-" +
                                                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
    engine::testing::World world;
    std::vector<AudioClipPtr> tracks;
};

TEST_F(OnDemandPlaylist, OnlyTheFirstTrackIsReadAtStart) {
    RandomBackgroundMusic& p = player(tracks, tracks[2]);
    EXPECT_EQ(countLoaded(tracks), 1);
    EXPECT_TRUE(tracks[2]->loaded()) << "the first track plays at once";
    EXPECT_EQ(p.musicSource()->clip(), tracks[2]);
    EXPECT_EQ(p.currentQueue().size(), tracks.size()) << "the rest wait in the queue unread";
}

TEST_F(OnDemandPlaylist, EachTrackIsReadWhenItsSwitchStartsAndTheOneBeforeIsGivenBack) {
    RandomBackgroundMusic& p = player(tracks);
    const std::vector<std::string> names = switches(p, 9, tracks);
    ASSERT_EQ(names.size(), 9u);
    EXPECT_EQ(std::set<std::string>(names.begin(), names.begin() + 4), (std::set<std::string>{"A", "B", "C", "D"}));
}

// The shuffle and its history compare clips as assets: unread tracks play in the same order, from
// the same draws, as tracks made in memory.
TEST_F(OnDemandPlaylist, TheShuffleRunsAsWithTracksInMemory) {
    RandomBackgroundMusic& fromFiles = player(tracks);
    const std::vector<std::string> filesOrder = switches(fromFiles, 12, tracks);
    world.app().destroy(fromFiles.object());
    world.step();

    engine::Random::shared().initState(4242);
    std::vector<AudioClipPtr> inMemory;
    for (const char* name : {"A", "B", "C", "D"}) inMemory.push_back(music_test::clip(name, 0.1f));
    EXPECT_EQ(switches(player(inMemory), 12, inMemory, false), filesOrder);
}

// The real game: the menu and then the hub each start with one music track in memory.
class GameMusic : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::get().setStderr(false);
        engine::Random::shared().initState(5);
        PlayerData::BindStore(&world.store());
        gametest::laterStart(world);
        gametest::bootGame(world.app());
    }
    void TearDown() override {
        PlayerData::BindStore(nullptr);
        engine::Log::get().setStderr(true);
    }
    // Every music clip the players know of: the playlist, its first tracks and the levels' loop.
    std::set<AudioClipPtr> musicClips() {
        std::set<AudioClipPtr> out;
        if (auto* p = RandomBackgroundMusic::instance.get()) {
            out.insert(p->musicTracks.begin(), p->musicTracks.end());
            if (p->firstTrackOverride) out.insert(p->firstTrackOverride);
        }
        if (auto* h = HubOnlyMusic::instance.get(); h && h->audioSource()->clip()) out.insert(h->audioSource()->clip());
        return out;
    }
    std::vector<std::string> loadedNames() {
        std::vector<std::string> out;
        for (const AudioClipPtr& c : musicClips())
            if (c->loaded()) out.push_back(stem(c));
        return out;
    }
    engine::testing::World world;
};

TEST_F(GameMusic, TheMenuAndThenTheHubStartWithOneTrackInMemory) {
    ASSERT_TRUE(gametest::enterMenu(world));
    EXPECT_GE(musicClips().size(), 4u) << "the whole playlist and the levels' loop are known";
    ASSERT_NE(RandomBackgroundMusic::instance.get(), nullptr);
    const AudioClipPtr menuTrack = RandomBackgroundMusic::instance->musicSource()->clip();
    ASSERT_NE(menuTrack, nullptr);
    EXPECT_EQ(loadedNames(), std::vector<std::string>{stem(menuTrack)});

    LoadingScreenController::Instance->LoadSceneWithTransition("HUBScene");
    ASSERT_TRUE(world.runUntil([&] { return world.app().activeScene().name() == "HUBScene"; }, 600));
    world.step(2);
    ASSERT_NE(RandomBackgroundMusic::instance.get(), nullptr);
    const AudioClipPtr hubTrack = RandomBackgroundMusic::instance->musicSource()->clip();
    ASSERT_NE(hubTrack, nullptr);
    EXPECT_NE(hubTrack, menuTrack);
    EXPECT_EQ(loadedNames(), std::vector<std::string>{stem(hubTrack)}) << "the menu's track went with its scene";
    EXPECT_EQ(world.log().count(engine::LogLevel::Error), 0);
}

}  // namespace
