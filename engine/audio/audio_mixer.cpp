/*
 * Sums the registered sources into one clamped stereo block, pulled either by a device through
 * mix() or by frame time through advance(), which feeds mix() from a scratch buffer. One mutex
 * guards the source list, the group levels and the flags; sources take the same mutex for their
 * own setters, so a block sees no half-made change. The list holds plain pointers that the mixer
 * doesn't own: sources add and remove themselves, and the destructor clears their back pointers.
 */
#include "engine/audio/audio_mixer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_source_state.h"
#include "engine/core/log.h"

namespace engine {

namespace {
// advance() renders in blocks of this many frames, into a buffer made once.
constexpr int kScratchFrames = 1024;
}  // namespace

AudioMixer::AudioMixer() : scratch_(static_cast<std::size_t>(kScratchFrames) * kChannels) {}

AudioMixer::~AudioMixer() {
    std::lock_guard lk(mutex_);
    for (AudioSourceState* s : sources_) s->mixer_ = nullptr;
}

float AudioMixer::decibelsToGain(float db) {
    if (!(db > kSilenceDb)) return 0.f;  // NaN is silence too
    // Capping at kMaxDb limits the gain to 10, even for infinity; -20 dB gives 0.1.
    return std::pow(10.f, std::min(db, kMaxDb) / 20.f);
}

namespace {
float* parameter(std::string_view name, float& master, float& music, float& sfx) {
    if (name == "MasterVolume") return &master;
    if (name == "MusicVolume") return &music;
    if (name == "SFXVolume") return &sfx;
    return nullptr;
}
}  // namespace

bool AudioMixer::setFloat(std::string_view name, float db) {
    std::lock_guard lk(mutex_);
    float* p = parameter(name, masterDb_, musicDb_, sfxDb_);
    if (!p) {
        logWarning("Audio: the mixer has no parameter \"", name, "\"");
        return false;
    }
    // std::clamp would let NaN through, since its comparisons are all false, so it is turned away
    // first.
    if (std::isnan(db)) {
        logWarning("Audio: mixer parameter \"", name, "\" cannot be set to NaN; kept at ", *p, " dB");
        return false;
    }
    *p = std::clamp(db, kSilenceDb, kMaxDb);
    return true;
}

bool AudioMixer::getFloat(std::string_view name, float* out) const {
    std::lock_guard lk(mutex_);
    // parameter() hands out mutable pointers, so this const method looks the name up among copies.
    float master = masterDb_, music = musicDb_, sfx = sfxDb_;
    const float* p = parameter(name, master, music, sfx);
    if (!p) {
        logWarning("Audio: the mixer has no parameter \"", name, "\"");
        return false;
    }
    if (out) *out = *p;
    return true;
}

float AudioMixer::groupGain(AudioGroup group) const {
    std::lock_guard lk(mutex_);
    const float master = decibelsToGain(masterDb_);
    switch (group) {
        case AudioGroup::Master:
            return master;
        case AudioGroup::Music:
            // Decibels add where gains multiply: Music at -20 and Master at -20 give 0.1 * 0.1 =
            // 0.01, or -40 dB.
            return decibelsToGain(musicDb_) * master;
        case AudioGroup::SFX:
            return decibelsToGain(sfxDb_) * master;
    }
    return master;
}

void AudioMixer::mix(float* out, int frames) {
    if (frames <= 0) return;
    // Clearing comes before the pause check, so a paused mixer still hands out silence, and
    // sources can simply add to the block.
    std::fill(out, out + static_cast<std::size_t>(frames) * kChannels, 0.f);
    std::lock_guard lk(mutex_);
    if (paused_) return;
    const float master = decibelsToGain(masterDb_);
    const float music = decibelsToGain(musicDb_) * master;
    const float sfx = decibelsToGain(sfxDb_) * master;
    for (AudioSourceState* s : sources_) {
        const AudioGroup g = s->outputGroup();
        s->render(out, frames, g == AudioGroup::Music ? music : g == AudioGroup::SFX ? sfx : master);
    }
    // Many loud voices at once would wrap around in the device's integer formats.
    for (std::size_t i = 0, n = static_cast<std::size_t>(frames) * kChannels; i < n; ++i)
        out[i] = std::clamp(out[i], -1.f, 1.f);
}

void AudioMixer::advance(double seconds) {
    {
        std::lock_guard lk(mutex_);
        // The negated test also turns away NaN. The lock ends with this block because mix() takes
        // the same non-recursive mutex.
        if (deviceAttached_ || paused_ || !(seconds > 0.0)) return;
    }
    // The small margin keeps 0.01 s * 48000 = 479.99999... from losing a frame.
    pendingFrames_ += seconds * kSampleRate;
    auto frames = static_cast<long long>(std::floor(pendingFrames_ + 1e-6));
    // When the margin rounded up, the remainder is slightly negative; max() makes it 0 rather than
    // a debt.
    pendingFrames_ = std::max(0.0, pendingFrames_ - static_cast<double>(frames));
    while (frames > 0) {
        // 1500 frames go out as 1024 and then 476, so scratch_ is never overrun.
        const int n = static_cast<int>(std::min<long long>(frames, kScratchFrames));
        mix(scratch_.data(), n);
        frames -= n;
    }
}

void AudioMixer::setPaused(bool paused) {
    std::lock_guard lk(mutex_);
    paused_ = paused;
}

bool AudioMixer::paused() const {
    std::lock_guard lk(mutex_);
    return paused_;
}

void AudioMixer::setDeviceAttached(bool attached) {
    std::lock_guard lk(mutex_);
    deviceAttached_ = attached;
    pendingFrames_ = 0.0;
}

bool AudioMixer::deviceAttached() const {
    std::lock_guard lk(mutex_);
    return deviceAttached_;
}

int AudioMixer::activeVoiceCount() const {
    std::lock_guard lk(mutex_);
    int n = 0;
    // voicesSounding() takes no lock; isPlaying() would lock this mutex again and deadlock.
    for (const AudioSourceState* s : sources_) n += s->voicesSounding();
    return n;
}

void AudioMixer::add(AudioSourceState* source) {
    std::lock_guard lk(mutex_);
    sources_.push_back(source);
}

void AudioMixer::remove(AudioSourceState* source) {
    std::lock_guard lk(mutex_);
    std::erase(sources_, source);
}

}  // namespace engine
