#pragma once
// Sound clips: samples at the mixer's rate, decoded and resampled once when loaded so the mixer
// never converts rates while it plays. Clips read from WAV files keep 16 bits a sample, as
// much as the files have, which halves what the music holds; clips made in memory keep floats.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

class AudioClip;
// Clips are shared: a source and the voices it started keep the samples alive. Two entries
// name the same clip asset when they hold the same pointer.
using AudioClipPtr = std::shared_ptr<const AudioClip>;

class AudioClip {
public:
    static constexpr int kSampleRate = 48000;

    AudioClip() = default;
    // `samples` are interleaved by channel (1 or 2 channels) at kSampleRate.
    AudioClip(std::string name, int channels, std::vector<float> samples);
    // The same as 16-bit values (full scale 32768).
    AudioClip(std::string name, int channels, std::vector<std::int16_t> samples);

    // Reads a 16-bit PCM WAV file (mono or stereo, any rate). A missing or corrupt file logs
    // an error naming it and gives an empty clip.
    static AudioClipPtr load(const std::string& path);
    // Same, from the bytes of a WAV file; `name` is used in log lines.
    static AudioClipPtr fromWav(std::span<const std::uint8_t> bytes, const std::string& name);

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    int frames() const { return frames_; }
    bool empty() const { return frames_ == 0; }
    float length() const { return static_cast<float>(frames_) / kSampleRate; }  // seconds
    // Sample `i` of the interleaved channels, in -1..1.
    float sample(std::size_t i) const { return pcm_.empty() ? samples_[i] : pcm_[i] * (1.f / 32768.f); }
    // Calls `f` with a pointer to the interleaved samples, float or 16-bit, whichever the clip keeps.
    template <class F>
    decltype(auto) withSamples(F&& f) const {
        return pcm_.empty() ? f(samples_.data()) : f(pcm_.data());
    }

private:
    void setSamples(int channels, std::size_t count);

    std::string name_;
    int channels_ = 1;
    int frames_ = 0;
    std::vector<float> samples_;
    std::vector<std::int16_t> pcm_;
};

// Loads clips by name from one folder, once each, so every use of "coin" shares one clip.
class AudioClipLibrary {
public:
    explicit AudioClipLibrary(std::string folder = {}) : folder_(std::move(folder)) {}

    void setFolder(std::string folder);
    const std::string& folder() const { return folder_; }
    // "coin" and "coin.wav" both read <folder>/coin.wav. A file that fails to load gives an
    // empty clip (logged once, then cached like any other).
    AudioClipPtr get(const std::string& name);

private:
    std::string folder_;
    std::unordered_map<std::string, AudioClipPtr> clips_;
};

}  // namespace engine
