/*
 * Turns 16-bit PCM WAV bytes into sample blocks at the mixer's rate and caches the resulting clips
 * by file name. A read goes from readFile through decode, which parses the chunks, resamples and
 * packs the result with makeSamples. Failures along the way are logged and end in one shared empty
 * block, so callers get a usable pointer. In a clip, a null samples_ means "not read yet" and is
 * filled under the mutex on first use; a non-empty path_ marks the clips that may drop their
 * samples and read them again.
 */
#include "engine/audio/audio_clip.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/log.h"

namespace engine {

namespace {

// Assembled byte by byte, so neither host byte order nor alignment matters. Widening first keeps
// the top byte from being shifted into an int's sign bit.
std::uint32_t readU32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}
std::uint16_t readU16(const std::uint8_t* p) { return std::uint16_t(p[0] | p[1] << 8); }
// Compares exactly four bytes, so the caller must already know that many are there.
bool tagIs(const std::uint8_t* p, const char* tag) { return std::equal(p, p + 4, tag); }

// Clamping matters at the top: 1.0 scales to 32768, one more than 16 bits hold, and becomes 32767.
std::int16_t toPcm(float v) { return static_cast<std::int16_t>(std::clamp(std::lrintf(v * 32768.f), -32768L, 32767L)); }

// Cubic (Catmull-Rom) interpolation to the mixer's rate: smooth enough for the 22 kHz game
// sounds, and done once per clip at load.
std::vector<std::int16_t> resample(std::vector<std::int16_t> in, int channels, int inRate) {
    const std::size_t inFrames = in.size() / channels;
    if (inRate == AudioClip::kSampleRate || inFrames == 0) return in;
    const double ratio = double(inRate) / AudioClip::kSampleRate;
    // 100 frames at 22050 Hz give a ratio of 0.459375 and 218 output frames.
    const auto outFrames = static_cast<std::size_t>(std::llround(inFrames / ratio));
    std::vector<std::int16_t> out(outFrames * channels);
    const auto last = static_cast<long>(inFrames) - 1;
    // Neighbours outside the clip repeat the first or last frame, as the curve needs one frame
    // before the position and two after it.
    auto at = [&](long frame, int c) { return in[std::clamp(frame, 0L, last) * channels + c] * (1.f / 32768.f); };
    for (std::size_t f = 0; f < outFrames; ++f) {
        const double pos = f * ratio;
        const auto i = static_cast<long>(pos);
        const float t = static_cast<float>(pos - i);
        for (int c = 0; c < channels; ++c) {
            const float p0 = at(i - 1, c), p1 = at(i, c), p2 = at(i + 1, c), p3 = at(i + 2, c);
            const float a = -0.5f * p0 + 1.5f * p1 - 1.5f * p2 + 0.5f * p3;
            const float b = p0 - 2.5f * p1 + 2.f * p2 - 0.5f * p3;
            const float d = -0.5f * p0 + 0.5f * p2;
            // At t = 0 this is p1 and at t = 1 it is p2, so input frames are met exactly. Between
            // them the curve can overshoot: 0, 1, 1, 0 gives 1.125 at t = 0.5, which toPcm clamps.
            out[f * channels + c] = toPcm(((a * t + b) * t + d) * t + p1);
        }
    }
    return out;
}

struct WavError {
    std::string reason;
};

struct Decoded {
    int channels = 1;
    int rate = 0;
    std::vector<std::int16_t> samples;
    bool truncated = false;
};

// Walks the chunks until the first data chunk and returns from there, so anything after it is
// ignored. The fmt chunk must come earlier, because its fields decide how the data is read.
Decoded decodeWav(std::span<const std::uint8_t> b) {
    if (b.size() < 12) throw WavError{"too short to be a WAV file"};
    if (!tagIs(b.data(), "RIFF") || !tagIs(b.data() + 8, "WAVE")) throw WavError{"not a RIFF/WAVE file"};
    bool haveFmt = false;
    int format = 0, channels = 0, rate = 0, blockAlign = 0, bits = 0;
    std::size_t pos = 12;
    // Requiring a whole 8-byte chunk header also keeps the subtraction for `available` from
    // wrapping below zero.
    while (pos + 8 <= b.size()) {
        const std::uint8_t* chunk = b.data() + pos;
        const std::size_t size = readU32(chunk + 4);
        const std::size_t body = pos + 8;
        const std::size_t available = b.size() - body;
        if (tagIs(chunk, "fmt ")) {
            if (size < 16 || size > available) throw WavError{"broken fmt chunk"};
            const std::uint8_t* f = b.data() + body;
            format = readU16(f);
            channels = readU16(f + 2);
            rate = static_cast<int>(readU32(f + 4));
            blockAlign = readU16(f + 12);
            bits = readU16(f + 14);
            // WAVE_FORMAT_EXTENSIBLE carries the real format in its sub-format GUID.
            if (format == 0xFFFE && size >= 26) format = readU16(f + 24);
            haveFmt = true;
        } else if (tagIs(chunk, "data")) {
            if (!haveFmt) throw WavError{"data chunk before the fmt chunk"};
            if (format != 1) throw WavError{"unsupported encoding " + std::to_string(format) + " (only PCM)"};
            if (bits != 16) throw WavError{"unsupported " + std::to_string(bits) + "-bit samples (only 16-bit)"};
            if (channels < 1 || channels > 2) throw WavError{"unsupported channel count " + std::to_string(channels)};
            // Also catches rates too large for an int, which turned negative in the cast.
            if (rate < 1000 || rate > 384000) throw WavError{"implausible sample rate " + std::to_string(rate)};
            // After this blockAlign is 2 or 4, so the division below cannot be by zero.
            if (blockAlign != channels * 2) throw WavError{"block size does not match the format"};
            Decoded d;
            d.channels = channels;
            d.rate = rate;
            d.truncated = size > available;
            // A data chunk running past the end is kept as far as it goes, in whole frames: 601
            // bytes of 16-bit stereo make 150 frames and the odd byte is dropped.
            const std::size_t frames = std::min(size, available) / blockAlign;
            d.samples.resize(frames * channels);
            const std::uint8_t* s = b.data() + body;
            // WAV samples are little-endian: on such a machine reading them is a copy.
            if constexpr (std::endian::native == std::endian::little) {
                // An empty vector may hand out a null pointer, which memcpy must not get even for
                // zero bytes.
                if (!d.samples.empty()) std::memcpy(d.samples.data(), s, d.samples.size() * 2);
            } else {
                for (std::size_t i = 0; i < d.samples.size(); ++i)
                    d.samples[i] = static_cast<std::int16_t>(readU16(s + 2 * i));
            }
            return d;
        }
        // A 5-byte chunk at 12 has its body at 20, so the next header is at 26.
        pos = body + size + (size & 1);  // chunks are padded to an even size
    }
    throw WavError{haveFmt ? "no data chunk" : "no fmt chunk"};
}

}  // namespace

namespace {

// Callers fill at most one of the two vectors, and only one is stored, since Samples picks its
// format by whether pcm is empty. A bad channel count gives a block of zero frames.
AudioClip::SamplesPtr makeSamples(const std::string& name, int channels, std::vector<float> floats,
                                  std::vector<std::int16_t> pcm) {
    auto s = std::make_shared<AudioClip::Samples>();
    const std::size_t count = floats.empty() ? pcm.size() : floats.size();
    if (channels != 1 && channels != 2) {
        logError("Audio: clip \"", name, "\" has ", channels, " channels; only mono and stereo play");
        return s;
    }
    s->channels = channels;
    s->frames = static_cast<int>(count / static_cast<std::size_t>(channels));
    // Drops an incomplete last frame: 5 stereo values become 2 frames and 4 values.
    const auto kept = static_cast<std::size_t>(s->frames) * static_cast<std::size_t>(channels);
    if (!floats.empty()) {
        floats.resize(kept);
        s->floats = std::move(floats);
    } else {
        pcm.resize(kept);
        s->pcm = std::move(pcm);
    }
    return s;
}

// Non-null on purpose, so a failed read counts as done and is not repeated at each use.
const AudioClip::SamplesPtr& noSamples() {
    static const AudioClip::SamplesPtr none = std::make_shared<AudioClip::Samples>();
    return none;
}

}  // namespace

AudioClip::AudioClip() : samples_(noSamples()) {}

AudioClip::AudioClip(std::string name, int channels, std::vector<float> samples) : name_(std::move(name)) {
    // Uses name_ because the parameter has already been moved from.
    samples_ = makeSamples(name_, channels, std::move(samples), {});
}

AudioClip::AudioClip(std::string name, int channels, std::vector<std::int16_t> samples) : name_(std::move(name)) {
    samples_ = makeSamples(name_, channels, {}, std::move(samples));
}

// Leaves samples_ null; the factories with an empty path must fill it before handing the clip out.
AudioClip::AudioClip(std::string name, std::string path) : name_(std::move(name)), path_(std::move(path)) {}

AudioClip::SamplesPtr AudioClip::decode(std::span<const std::uint8_t> bytes, const std::string& name) {
    try {
        Decoded d = decodeWav(bytes);
        if (d.truncated) logWarning("Audio: \"", name, "\" is cut short; playing the samples that are there");
        if (d.samples.empty()) logWarning("Audio: \"", name, "\" holds no samples");
        return makeSamples(name, d.channels, {}, resample(std::move(d.samples), d.channels, d.rate));
    } catch (const WavError& e) {
        logError("Audio: cannot read WAV \"", name, "\": ", e.reason, "; using an empty clip");
    } catch (const std::bad_alloc&) {
        logError("Audio: WAV \"", name, "\" is too large to load; using an empty clip");
    }
    return noSamples();
}

AudioClip::SamplesPtr AudioClip::readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        logError("Audio: cannot open sound file \"", path, "\"; using an empty clip");
        return noSamples();
    }
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return decode(bytes, path);
}

AudioClipPtr AudioClip::fromWav(std::span<const std::uint8_t> bytes, const std::string& name) {
    auto clip = std::shared_ptr<AudioClip>(new AudioClip(name, std::string()));
    clip->samples_ = decode(bytes, name);
    return clip;
}

AudioClipPtr AudioClip::load(const std::string& path) {
    auto clip = std::shared_ptr<AudioClip>(new AudioClip(path, std::string()));
    // path_ stays empty here, so release() leaves these samples alone.
    clip->samples_ = readFile(path);
    return clip;
}

AudioClipPtr AudioClip::onDemand(const std::string& path) {
    std::error_code ec;
    // The error_code overload reports a failed lookup as false instead of throwing.
    if (!std::filesystem::is_regular_file(path, ec)) return load(path);  // logs what is wrong
    return std::shared_ptr<AudioClip>(new AudioClip(path, path));
}

AudioClip::SamplesPtr AudioClip::samples() const {
    // Held through the file read, so a second thread waits for the first one's result instead of
    // reading again.
    std::lock_guard lock(mutex_);
    if (!samples_) samples_ = readFile(path_);
    return samples_;
}

bool AudioClip::loaded() const {
    std::lock_guard lock(mutex_);
    return samples_ != nullptr;
}

bool AudioClip::knownEmpty() const {
    std::lock_guard lock(mutex_);
    return samples_ && samples_->frames == 0;
}

void AudioClip::release() const {
    // Without a path the samples could not be read back.
    if (path_.empty()) return;
    SamplesPtr gone;  // freed once the lock is let go
    std::lock_guard lock(mutex_);
    gone = std::move(samples_);
}

void AudioClipLibrary::setFolder(std::string folder) {
    folder_ = std::move(folder);
    // Keys hold no folder, so old entries would answer for the new one. Clips held elsewhere live
    // on.
    clips_.clear();
}

AudioClipPtr AudioClipLibrary::get(const std::string& name) { return find(name, false); }

AudioClipPtr AudioClipLibrary::getOnDemand(const std::string& name) { return find(name, true); }

// The first request for a file decides how it is loaded: after get(), getOnDemand() returns that
// same resident clip.
AudioClipPtr AudioClipLibrary::find(const std::string& name, bool onDemand) {
    std::string file = name;
    // The length test keeps size() - 4 from wrapping. The match is case-sensitive, so "coin.WAV"
    // becomes "coin.WAV.wav".
    if (file.size() < 4 || file.compare(file.size() - 4, 4, ".wav") != 0) file += ".wav";
    auto it = clips_.find(file);
    if (it != clips_.end()) return it->second;
    const std::string path = folder_.empty() ? file : folder_ + "/" + file;
    AudioClipPtr clip = onDemand ? AudioClip::onDemand(path) : AudioClip::load(path);
    clips_.emplace(file, clip);
    return clip;
}

}  // namespace engine
