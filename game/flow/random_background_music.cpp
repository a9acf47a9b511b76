/*
 * Runs a playlist from a shuffled queue that is rebuilt from musicTracks when it runs dry. update
 * watches for silence and takes the next clip from the queue; PlayTrackNow records it in the
 * history and starts a routine that fades out, swaps the clip on the source and fades in.
 * playRoutine_ marks a switch in progress and holds update back until the routine clears it. Focus
 * and pause events save and restore the playing track around that loop.
 */
#include "game/flow/random_background_music.h"

#include <algorithm>

#include "engine/core/app.h"

engine::Ref<RandomBackgroundMusic> RandomBackgroundMusic::instance;

void RandomBackgroundMusic::onCreate() {
    // A second player destroys its own object and returns before it takes a source, so the
    // registered one plays on undisturbed.
    if (RandomBackgroundMusic* other = instance.get(); other && other != this) {
        app().destroy(object());
        return;
    }
    instance = this;
    if (dontDestroyOnLoad) app().dontDestroyOnLoad(object());
    if (auto* source = getComponent<engine::AudioSource>()) {
        musicSource_ = source;
        source->setLoop(false);
        source->playOnAwake = false;
        source->setVolume(targetVolume);
    }
    InitializeAndStart();
}

void RandomBackgroundMusic::InitializeAndStart() {
    // An empty playlist starts nothing, not even firstTrackOverride, and leaves isInitialized_
    // false so that update stays idle.
    if (musicTracks.empty() || isInitialized_) return;
    isInitialized_ = true;
    BuildNewShuffleQueue();
    if (firstTrackOverride)
        PlayTrackNow(firstTrackOverride);
    else
        PlayNextFromQueue();
}

void RandomBackgroundMusic::BuildNewShuffleQueue() {
    currentQueue_.clear();
    for (const auto& clip : musicTracks)
        if (clip) currentQueue_.push_back(clip);
    // Some playlists can't satisfy the history, a single repeated track for one, so the tries are
    // capped and the last shuffle stands.
    for (int i = 0; i < kMaxShuffles; ++i) {
        FisherYatesShuffle(currentQueue_);
        if (IsQueueStartValidAgainstHistory(currentQueue_)) break;
    }
}

void RandomBackgroundMusic::FisherYatesShuffle(std::vector<engine::AudioClipPtr>& list) {
    for (int i = static_cast<int>(list.size()) - 1; i >= 1; --i) {
        const int j = app().random().range(0, i + 1);
        std::swap(list[static_cast<std::size_t>(i)], list[static_cast<std::size_t>(j)]);
    }
}

// The history never holds more than the gap, so the window is the whole history.
bool RandomBackgroundMusic::InHistoryWindow(const engine::AudioClipPtr& clip) const {
    return std::find(lastPlayed_.begin(), lastPlayed_.end(), clip) != lastPlayed_.end();
}

bool RandomBackgroundMusic::IsQueueStartValidAgainstHistory(const std::vector<engine::AudioClipPtr>& queue) const {
    if (minGapAfterSameTrack <= 0 || queue.empty()) return true;
    if (InHistoryWindow(queue[0])) return false;
    // With a gap of 2 and history A, B, the queue C, D, A, B passes, while C, A, D, B is shuffled
    // again.
    if (queue.size() >= 2 && minGapAfterSameTrack > 1 && InHistoryWindow(queue[1])) return false;
    return true;
}

int RandomBackgroundMusic::FindNextValidIndex() const {
    if (currentQueue_.empty() || minGapAfterSameTrack <= 0) return 0;
    // Takes the nearest allowed clip and leaves the skipped ones queued: for queue B, D and
    // history A, B it returns 1, and B stays for a later pick.
    for (std::size_t i = 0; i < currentQueue_.size(); ++i)
        if (!IsForbiddenByHistory(currentQueue_[i])) return static_cast<int>(i);
    // When the history forbids every queued clip, the front one plays anyway: a repeat rather than
    // silence.
    return 0;
}

bool RandomBackgroundMusic::IsForbiddenByHistory(const engine::AudioClipPtr& clip) const {
    if (!clip) return true;
    if (minGapAfterSameTrack <= 0) return false;
    return InHistoryWindow(clip);
}

void RandomBackgroundMusic::RegisterPlayed(const engine::AudioClipPtr& clip) {
    if (minGapAfterSameTrack <= 0) return;
    lastPlayed_.push_back(clip);
    while (static_cast<int>(lastPlayed_.size()) > minGapAfterSameTrack) lastPlayed_.pop_front();
}

void RandomBackgroundMusic::PlayNextFromQueue() {
    if (musicTracks.empty()) return;
    if (currentQueue_.empty()) BuildNewShuffleQueue();
    // A playlist of empty entries leaves nothing to pick.
    if (currentQueue_.empty()) return;
    const auto index = static_cast<std::size_t>(FindNextValidIndex());
    // A copy, because the erase below destroys the queue's own pointer and PlayTrackNow takes a
    // reference.
    engine::AudioClipPtr clip = currentQueue_[index];
    currentQueue_.erase(currentQueue_.begin() + static_cast<long>(index));
    PlayTrackNow(clip);
}

void RandomBackgroundMusic::PlayTrackNow(const engine::AudioClipPtr& clip) {
    if (!clip) return;
    // Tracks are read when queued, not when the playlist is built: the fade-out then runs
    // while nothing more is to be read.
    clip->load();
    RegisterPlayed(clip);
    stopSwitch();
    // The routine may finish in its first step; the handle is cleared inside it then.
    playRoutine_ = engine::RoutineHandle{};
    engine::RoutineHandle h = startRoutine(FadeSwitchAndPlay(clip));
    // With no fade to wait for, the routine has already ended here; storing its handle would undo
    // the clearing and mark a switch that is over.
    if (app().routines().isRunning(h)) playRoutine_ = h;
}

engine::Routine RandomBackgroundMusic::FadeSwitchAndPlay(engine::AudioClipPtr next) {
    engine::AudioSource* source = musicSource_.get();
    if (source && source->isPlaying() && fadeOutDuration > 0.f)
        co_await FadeVolume(source->volume(), 0.f, fadeOutDuration);
    // Looked up again, since the source may have been destroyed during the fade-out.
    if ((source = musicSource_.get())) {
        const engine::AudioClipPtr previous = source->clip();
        source->stop();
        source->setClip(next);
        source->setVolume(0.f);
        source->play();
        onSource_ = next;
        // One track in memory at a time: the one that ended is read again if it comes back.
        if (previous && previous != next) previous->release();
    }
    if (fadeInDuration > 0.f)
        co_await FadeVolume(0.f, targetVolume, fadeInDuration);
    else if (source)
        source->setVolume(targetVolume);
    playRoutine_ = engine::RoutineHandle{};
}

engine::Routine RandomBackgroundMusic::FadeVolume(float from, float to, float duration) {
    auto set = [this](float v) {
        if (auto* s = musicSource_.get()) s->setVolume(v);
    };
    if (duration <= 0.f) {
        set(to);
        co_return;
    }
    float t = 0.f;
    while (t < duration) {
        // Unscaled time keeps the fade going at any time scale. From 1 to 0 over 0.8 s, the volume
        // at t = 0.2 is 0.75.
        t += time().unscaledDeltaTime;
        set(from + (to - from) * std::clamp(t / duration, 0.f, 1.f));
        co_await engine::nextFrame();
    }
    set(to);
}

void RandomBackgroundMusic::update(float) {
    engine::AudioSource* source = musicSource_.get();
    if (!isInitialized_ || playRoutine_ || (source && source->isPlaying())) return;
    if (blockAutoNextWhenUnfocused && isAppUnfocusedOrPaused_) return;
    PlayNextFromQueue();
}

void RandomBackgroundMusic::stopSwitch() {
    if (playRoutine_) stopRoutine(playRoutine_);
    playRoutine_ = engine::RoutineHandle{};
}

void RandomBackgroundMusic::onDisable() { stopSwitch(); }

void RandomBackgroundMusic::onDestroy() {
    // The source may be gone already; its voice let go of the samples with it.
    if (engine::AudioSource* source = musicSource_.get()) source->setClip(nullptr);
    // onSource_ still names the track when the source is gone, so its samples can be released
    // either way.
    if (onSource_) onSource_->release();
    onSource_.reset();
}

void RandomBackgroundMusic::HandleAppFocusOrPause(bool unfocusedOrPaused) {
    if (!blockAutoNextWhenUnfocused) {
        isAppUnfocusedOrPaused_ = unfocusedOrPaused;
        return;
    }
    engine::AudioSource* source = musicSource_.get();
    if (unfocusedOrPaused) {
        if (isAppUnfocusedOrPaused_) return;  // the first snapshot stands
        isAppUnfocusedOrPaused_ = true;
        savedClipOnFocusLoss_ = source ? source->clip() : nullptr;
        savedWasPlayingOnFocusLoss_ = source && source->isPlaying();
        savedTimeOnFocusLoss_ = source && source->clip() ? source->playbackTime() : 0.f;
        return;
    }
    if (!isAppUnfocusedOrPaused_) return;
    isAppUnfocusedOrPaused_ = false;
    // Restarts only what was cut off: a track that was silent before, a switch under way or a
    // source still playing is left alone.
    if (!source || !savedClipOnFocusLoss_ || !savedWasPlayingOnFocusLoss_ || playRoutine_ || source->isPlaying())
        return;
    if (source->clip() != savedClipOnFocusLoss_) source->setClip(savedClipOnFocusLoss_);
    onSource_ = savedClipOnFocusLoss_;
    if (const auto& clip = source->clip()) {
        // Keeps the position short of the end: a 180 s clip saved at 180 resumes at 179.99.
        const float t = std::clamp(savedTimeOnFocusLoss_, 0.f, std::max(0.f, clip->length() - kResumeEndMargin));
        if (t > 0.f) source->setPlaybackTime(t);
    }
    source->setVolume(std::clamp(source->volume(), 0.f, 1.f));
    source->play();
}
