#pragma once
// The shuffled playlist: plays its clips one after another, keeps a clip from coming back within
// `minGapAfterSameTrack` plays, fades linearly in real time at each switch, and while the
// application is in the background neither moves on nor forgets where the track stood.
#include <deque>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"

class RandomBackgroundMusic : public engine::Component {
public:
    static constexpr int kMaxShuffles = 30;
    // How close to its end a resumed track may start again, in seconds.
    static constexpr float kResumeEndMargin = 0.01f;

    std::vector<engine::AudioClipPtr> musicTracks;  // null entries are skipped
    engine::AudioClipPtr firstTrackOverride;
    int minGapAfterSameTrack = 2;
    float fadeOutDuration = 0.8f;
    float fadeInDuration = 0.8f;
    float targetVolume = 1.f;
    bool dontDestroyOnLoad = true;
    bool blockAutoNextWhenUnfocused = true;

    // The registered player; empty once its object is destroyed.
    static engine::Ref<RandomBackgroundMusic> instance;

    const std::vector<engine::AudioClipPtr>& currentQueue() const { return currentQueue_; }
    const std::deque<engine::AudioClipPtr>& lastPlayed() const { return lastPlayed_; }
    bool isInitialized() const { return isInitialized_; }
    bool switching() const { return static_cast<bool>(playRoutine_); }
    engine::AudioSource* musicSource() const { return musicSource_.get(); }

protected:
    void onCreate() override;
    void update(float dt) override;
    void onDisable() override;
    // Gives the playing track's samples back: the next scene's player brings its own.
    void onDestroy() override;
    void onApplicationFocus(bool focused) override { HandleAppFocusOrPause(!focused); }
    void onApplicationPause(bool paused) override { HandleAppFocusOrPause(paused); }

private:
    void InitializeAndStart();
    void BuildNewShuffleQueue();
    void FisherYatesShuffle(std::vector<engine::AudioClipPtr>& list);
    bool IsQueueStartValidAgainstHistory(const std::vector<engine::AudioClipPtr>& queue) const;
    int FindNextValidIndex() const;
    bool IsForbiddenByHistory(const engine::AudioClipPtr& clip) const;
    bool InHistoryWindow(const engine::AudioClipPtr& clip) const;
    void RegisterPlayed(const engine::AudioClipPtr& clip);
    void PlayNextFromQueue();
    void PlayTrackNow(const engine::AudioClipPtr& clip);
    engine::Routine FadeSwitchAndPlay(engine::AudioClipPtr next);
    engine::Routine FadeVolume(float from, float to, float duration);
    void HandleAppFocusOrPause(bool unfocusedOrPaused);
    void stopSwitch();

    engine::Ref<engine::AudioSource> musicSource_;
    std::vector<engine::AudioClipPtr> currentQueue_;
    std::deque<engine::AudioClipPtr> lastPlayed_;
    engine::RoutineHandle playRoutine_;
    bool isInitialized_ = false;
    bool isAppUnfocusedOrPaused_ = false;
    engine::AudioClipPtr onSource_;  // the track this player last put on its source
    engine::AudioClipPtr savedClipOnFocusLoss_;
    float savedTimeOnFocusLoss_ = 0.f;
    bool savedWasPlayingOnFocusLoss_ = false;
};
