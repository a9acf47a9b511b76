#pragma once
// A small synthesis kit for the game's sounds: mono float buffers, envelopes, oscillators,
// filters and a WAV writer. Everything is deterministic: noise comes from a seeded generator.
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace synth {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;

double midiToHz(double note);

// xorshift64*: the same numbers on every machine, unlike the standard distributions.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}
    double uniform();  // [0, 1)
    double bipolar() { return 2.0 * uniform() - 1.0; }
    double range(double lo, double hi) { return lo + (hi - lo) * uniform(); }

private:
    std::uint64_t state_;
};

class Sound {
public:
    Sound(int rate, double seconds) : rate_(rate), samples_(static_cast<std::size_t>(std::ceil(seconds * rate)), 0.f) {}
    Sound(int rate, std::size_t frames) : rate_(rate), samples_(frames, 0.f) {}

    int rate() const { return rate_; }
    int frames() const { return static_cast<int>(samples_.size()); }
    double seconds() const { return double(frames()) / rate_; }
    float& operator[](int i) { return samples_[static_cast<std::size_t>(i)]; }
    float operator[](int i) const { return samples_[static_cast<std::size_t>(i)]; }

    // Adds `fn(t)` (t in seconds from `start`) over [start, start + length), cut at the end.
    void render(double start, double length, const std::function<float(double t)>& fn);
    // Same, but what runs past the end comes back in at the start: for seamless loops.
    void renderWrapped(double start, double length, const std::function<float(double t)>& fn);
    // Mixes `other` in at `start` seconds.
    void mix(const Sound& other, double start, float gain = 1.f, bool wrap = false);
    void scale(float g);
    float peak() const;
    // Scales so the loudest sample sits at `db` dBFS.
    void normalize(double db);
    // Short fades so a cut never clicks.
    void fadeIn(double seconds);
    void fadeOut(double seconds);

private:
    int rate_;
    std::vector<float> samples_;
};

// Attack to 1 (linear), then exponential decay with time constant `tau`.
float envAttackDecay(double t, double attack, double tau);
// Attack, decay to sustain, release after `hold` seconds (the note's length).
float envAdsr(double t, double attack, double decay, double sustain, double release, double hold);

// RBJ biquads; set*() keeps the filter's memory so a sweep changes the sound without clicks.
class Biquad {
public:
    static Biquad lowpass(double rate, double freq, double q = 0.7071);
    static Biquad highpass(double rate, double freq, double q = 0.7071);
    static Biquad bandpass(double rate, double freq, double q);  // 0 dB at the centre
    void setLowpass(double rate, double freq, double q = 0.7071);
    void setBandpass(double rate, double freq, double q);
    float process(float x);

private:
    void set(double b0, double b1, double b2, double a0, double a1, double a2);
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double z1_ = 0, z2_ = 0;
};

// Band-limited sawtooth (polyBLEP), for the animals' voices.
class Saw {
public:
    float next(double freq, double rate);

private:
    double phase_ = 0;
};

// `s` at `rate` (Catmull-Rom interpolation), the same length in seconds to the nearest frame.
Sound resampled(const Sound& s, int rate);

// Writes 16-bit mono PCM. Returns false (with the reason in `error`) when the file cannot be made.
bool writeWav(const std::string& path, const Sound& s, std::string& error);

}  // namespace synth
