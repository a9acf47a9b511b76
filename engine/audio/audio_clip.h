#pragma once
// Sound clips: samples at the mixer's rate, decoded (and resampled, when the file has another
// rate) once when read so the mixer never converts rates while it plays. Clips read from WAV
// files keep 16 bits a sample, as much as the files have; clips made in memory keep floats.
// A clip made with onDemand() reads its file the first time its samples are wanted, so a long
// playlist costs nothing until a track is queued to play.
#include <cstdint>
#include <memory>
#include <mutex>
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

    // The decoded samples, interleaved by channel. A voice holds these rather than the clip, so
    // a clip that gives its samples back never pulls them from under a playing voice.
    struct Samples {
        int channels = 1;
        int frames = 0;
        std::vector<float> floats;
        std::vector<std::int16_t> pcm;

        float at(std::size_t i) const { return pcm.empty() ? floats[i] : pcm[i] * (1.f / 32768.f); }
        template <class F>
        decltype(auto) visit(F&& f) const {
            return pcm.empty() ? f(floats.data()) : f(pcm.data());
        }
    };
    using SamplesPtr = std::shared_ptr<const Samples>;

    AudioClip();
    // `samples` are interleaved by channel (1 or 2 channels) at kSampleRate.
    AudioClip(std::string name, int channels, std::vector<float> samples);
    // The same as 16-bit values (full scale 32768).
    AudioClip(std::string name, int channels, std::vector<std::int16_t> samples);
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    // Reads a 16-bit PCM WAV file (mono or stereo, any rate). A missing or corrupt file logs
    // an error naming it and gives an empty clip.
    static AudioClipPtr load(const std::string& path);
    // A clip of the WAV file at `path` that reads it when its samples are first wanted (and
    // again after release()). A file that is not there logs an error now and gives an empty clip.
    static AudioClipPtr onDemand(const std::string& path);
    // Same, from the bytes of a WAV file; `name` is used in log lines.
    static AudioClipPtr fromWav(std::span<const std::uint8_t> bytes, const std::string& name);

    const std::string& name() const { return name_; }
    // These read an on-demand clip's file if it is not in memory.
    int channels() const { return samples()->channels; }
    int frames() const { return samples()->frames; }
    bool empty() const { return frames() == 0; }
    float length() const { return static_cast<float>(frames()) / kSampleRate; }  // seconds
    // Sample `i` of the interleaved channels, in -1..1.
    float sample(std::size_t i) const { return samples()->at(i); }
    // The samples, read now if they are not in memory.
    SamplesPtr samples() const;

    // True while the samples are in memory (always for clips made in memory).
    bool loaded() const;
    // True when the clip is known to hold nothing, without reading it: a file found missing or
    // broken, or an empty clip made in memory. An on-demand clip not read yet is not known empty.
    bool knownEmpty() const;
    // Reads an on-demand clip's file now if it is not in memory.
    void load() const { samples(); }
    // Gives an on-demand clip's samples back; the next use reads the file again. Voices playing
    // it keep theirs until they end. Clips made in memory have nothing to read again and keep theirs.
    void release() const;

private:
    explicit AudioClip(std::string name, std::string path);
    static SamplesPtr decode(std::span<const std::uint8_t> bytes, const std::string& name);
    static SamplesPtr readFile(const std::string& path);

    std::string name_;
    std::string path_;  // the file an on-demand clip reads; empty for the others
    // The samples are a cache behind a const clip: shared clips read and give them back.
    mutable std::mutex mutex_;
    mutable SamplesPtr samples_;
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
    // The same clip, but read only when its samples are first wanted (see AudioClip::onDemand):
    // for music, of which one track plays at a time.
    AudioClipPtr getOnDemand(const std::string& name);

private:
    AudioClipPtr find(const std::string& name, bool onDemand);

    std::string folder_;
    std::unordered_map<std::string, AudioClipPtr> clips_;
};

}  // namespace engine
