/*
 * Keeps the state of one source and adds its voices to the mixer's block. The public calls change
 * that state under the mixer's mutex, while render() and voicesSounding() expect it to be held
 * already. Starting a sound fetches its samples before locking and keeps a shared pointer to them,
 * so rendering doesn't touch the clip. Play heads are fractional frame positions that render()
 * moves on; a clip that runs out stops and rewinds, and a finished one-shot is dropped.
 */
#include "engine/audio/audio_source_state.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

namespace {

inline float level(float s) { return s; }
// Maps -32768 to -1 and 32767 to just under 1, matching the float overload's scale.
inline float level(std::int16_t s) { return s * (1.f / 32768.f); }

// Adds one voice into `out` with linear interpolation between the clip's frames, `step` clip
// frames per output frame. Returns false once a non-looping voice has passed its last frame.
template <class Sample>
bool renderSamples(const Sample* s, int n, bool stereo, double& position, double step, bool loop, float gain,
                   float* out, int frames) {
    for (int f = 0; f < frames; ++f) {
        const int i = static_cast<int>(position);
        // The last frame has no right neighbour: a loop blends into frame 0, while a single play
        // holds the last value.
        const int j = i + 1 < n ? i + 1 : (loop ? 0 : i);
        // At position 2.25, i is 2 and t is 0.25, so samples 0.4 and 0.8 blend to 0.5.
        const auto t = static_cast<float>(position - i);
        float l, r;
        if (stereo) {
            const float li = level(s[2 * i]), ri = level(s[2 * i + 1]);
            l = li + (level(s[2 * j]) - li) * t;
            r = ri + (level(s[2 * j + 1]) - ri) * t;
        } else {
            const float si = level(s[i]);
            l = r = si + (level(s[j]) - si) * t;
        }
        out[2 * f] += l * gain;
        out[2 * f + 1] += r * gain;
        position += step;
        if (position >= n) {
            if (!loop) return false;
            // fmod keeps the overshoot, so a loop doesn't drift: with 100 frames, 101.5 becomes
            // 1.5. It also copes with a step longer than the whole clip, which one subtraction
            // would not.
            position = std::fmod(position, static_cast<double>(n));
        }
    }
    return true;
}

bool renderVoice(const AudioClip::Samples& clip, double& position, double step, bool loop, float gain, float* out,
                 int frames) {
    return clip.visit([&](const auto* s) {
        return renderSamples(s, clip.frames, clip.channels == 2, position, step, loop, gain, out, frames);
    });
}

}  // namespace

AudioSourceState::AudioSourceState(AudioMixer* mixer) { attach(mixer); }

AudioSourceState::~AudioSourceState() {
    // Unregistering waits for a block in progress, so the mixer is not left with a dangling
    // pointer.
    if (mixer_) mixer_->remove(this);
}

void AudioSourceState::attach(AudioMixer* mixer) {
    if (mixer == mixer_) return;
    if (mixer_) mixer_->remove(this);
    mixer_ = mixer;
    if (mixer_) mixer_->add(this);
}

std::unique_lock<std::mutex> AudioSourceState::lock() const {
    // A detached source has no mutex to share, so the lock returned is empty and owns nothing.
    return mixer_ ? std::unique_lock(mixer_->mutex_) : std::unique_lock<std::mutex>();
}

void AudioSourceState::setClip(AudioClipPtr clip) {
    auto lk = lock();
    // Setting the same clip again leaves its playback undisturbed.
    if (clip == clip_) return;
    clip_ = std::move(clip);
    playing_.reset();
    state_ = State::Stopped;
    position_ = 0.0;
}

void AudioSourceState::setVolume(float v) {
    auto lk = lock();
    volume_ = std::isnan(v) ? 0.f : std::clamp(v, 0.f, 1.f);
}

void AudioSourceState::setPitch(float p) {
    auto lk = lock();
    // The lower bound keeps the step above zero, so the play head keeps moving and a non-looping
    // voice ends.
    pitch_ = std::isnan(p) ? 1.f : std::clamp(p, kMinPitch, kMaxPitch);
}

void AudioSourceState::setLoop(bool on) {
    auto lk = lock();
    loop_ = on;
}

void AudioSourceState::setOutputGroup(AudioGroup g) {
    auto lk = lock();
    group_ = g;
}

void AudioSourceState::play() {
    // Only this thread sets the clip, so it may look at it unlocked; an on-demand clip is read
    // here, before the mixer's lock is taken, so the sound never waits for the file.
    AudioClip::SamplesPtr samples = clip_ ? clip_->samples() : nullptr;
    auto lk = lock();
    if (!samples || samples->frames == 0) return;
    playing_ = std::move(samples);
    // Resuming leaves position_ alone and also releases the held one-shots.
    if (state_ == State::Paused) {
        state_ = State::Playing;
        oneShotsPaused_ = false;
        return;
    }
    // Only a restart rewinds; a stopped source keeps the position that setPlaybackTime() gave it.
    if (state_ == State::Playing) position_ = 0.0;
    state_ = State::Playing;
}

void AudioSourceState::playOneShot(AudioClipPtr clip, float volumeScale) {
    AudioClip::SamplesPtr samples = clip ? clip->samples() : nullptr;
    if (!samples || samples->frames == 0) return;
    auto lk = lock();
    // New one-shots go to the back, so the front one is the oldest.
    if (static_cast<int>(oneShots_.size()) >= kMaxOneShots) oneShots_.erase(oneShots_.begin());
    oneShots_.push_back({std::move(samples), 0.0, std::isnan(volumeScale) ? 0.f : std::max(volumeScale, 0.f)});
}

void AudioSourceState::stop() {
    auto lk = lock();
    state_ = State::Stopped;
    playing_.reset();
    position_ = 0.0;
    oneShots_.clear();
    oneShotsPaused_ = false;
}

void AudioSourceState::pause() {
    auto lk = lock();
    if (state_ == State::Playing) state_ = State::Paused;
    // With no one-shots the flag stays clear, so one started while just the clip is paused sounds
    // at once. If it is set, a new one-shot waits for unPause().
    if (!oneShots_.empty()) oneShotsPaused_ = true;
}

void AudioSourceState::unPause() {
    auto lk = lock();
    if (state_ == State::Paused) state_ = State::Playing;
    oneShotsPaused_ = false;
}

bool AudioSourceState::isPlaying() const {
    auto lk = lock();
    return voicesSounding() > 0;
}

bool AudioSourceState::isPaused() const {
    auto lk = lock();
    return state_ == State::Paused || (oneShotsPaused_ && !oneShots_.empty());
}

float AudioSourceState::playbackTime() const {
    auto lk = lock();
    return static_cast<float>(position_ / AudioClip::kSampleRate);
}

void AudioSourceState::setPlaybackTime(float seconds) {
    const int clipFrames = clip_ ? clip_->frames() : 0;  // read before the lock, as in play()
    auto lk = lock();
    if (clipFrames == 0 || std::isnan(seconds)) {
        position_ = 0.0;
        return;
    }
    // The last frame is the furthest a play head can stand; at the very end it would be over.
    const double frames = static_cast<double>(seconds) * AudioClip::kSampleRate;
    // In a 100-frame clip, any time past the end lands on frame 99, and a negative time on 0.
    position_ = std::clamp(frames, 0.0, static_cast<double>(clipFrames - 1));
}

int AudioSourceState::voicesSounding() const {
    const int main = state_ == State::Playing ? 1 : 0;
    return main + (oneShotsPaused_ ? 0 : static_cast<int>(oneShots_.size()));
}

void AudioSourceState::render(float* out, int frames, float groupGain) {
    const float gain = volume_ * groupGain;
    if (state_ == State::Playing && playing_) {
        if (!renderVoice(*playing_, position_, pitch_, loop_, gain, out, frames)) {
            state_ = State::Stopped;
            position_ = 0.0;
        }
    }
    if (oneShotsPaused_) return;
    // The predicate does the rendering, once per one-shot, and returns true for those that have
    // ended so that they are erased.
    std::erase_if(oneShots_, [&](OneShot& v) {
        return !renderVoice(*v.samples, v.position, pitch_, false, gain * v.volumeScale, out, frames);
    });
}

}  // namespace engine
