#pragma once
// The software mixer: every registered source renders into one float stereo stream at 48 kHz,
// through its output group (Music and SFX feed Master). Group levels are exposed parameters in
// decibels set by name. An audio device pulls the stream with mix(); without one the engine
// calls advance() with each frame's time so play heads still move and clips end on time.
#include <cstdint>
#include <mutex>
#include <string_view>
#include <vector>

namespace engine {

class AudioSourceState;

enum class AudioGroup { Master, Music, SFX };

class AudioMixer {
public:
    static constexpr int kSampleRate = 48000;
    static constexpr int kChannels = 2;
    static constexpr float kSilenceDb = -80.f;  // this level and below is exact silence
    static constexpr float kMaxDb = 20.f;

    AudioMixer();
    ~AudioMixer();  // detaches the sources still registered; they fall silent
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    // 10^(dB/20), with kSilenceDb and below giving 0.
    static float decibelsToGain(float db);

    // Exposed parameters: "MasterVolume", "MusicVolume" and "SFXVolume", in decibels (default 0),
    // kept within [kSilenceDb, kMaxDb]. An unknown name or a NaN logs a warning and returns false.
    bool setFloat(std::string_view name, float db);
    bool getFloat(std::string_view name, float* out) const;

    // Linear gain a source in `group` gets from the groups, Master included.
    float groupGain(AudioGroup group) const;

    // Renders `frames` interleaved stereo frames into `out` (overwriting it) and moves every
    // play head on. Safe to call from the audio device's thread.
    void mix(float* out, int frames);
    // Moves time on by `seconds` when no device pulls the stream; rendering is the same as
    // mix() (fractions of a frame carry over to the next call). Does nothing while a device is
    // attached, since the device's callback already moves time.
    void advance(double seconds);

    // While the application is paused (minimised) every play head holds and the stream is
    // silence; focus loss alone keeps playing. Resuming carries on from the same sample.
    void setPaused(bool paused);
    bool paused() const;

    void setDeviceAttached(bool attached);
    bool deviceAttached() const;

    // Voices sounding right now (main clips and one-shots, paused ones excluded).
    int activeVoiceCount() const;

private:
    friend class AudioSourceState;
    void add(AudioSourceState* source);
    void remove(AudioSourceState* source);

    mutable std::mutex mutex_;
    std::vector<AudioSourceState*> sources_;
    float masterDb_ = 0.f, musicDb_ = 0.f, sfxDb_ = 0.f;
    bool deviceAttached_ = false;
    bool paused_ = false;
    double pendingFrames_ = 0.0;
    std::vector<float> scratch_;
};

}  // namespace engine
