/*
 * Provides the building blocks of the sounds: random numbers, sample buffers, envelopes, filters,
 * a saw oscillator, rate conversion and WAV output. A Sound is filled by render and mix, which add
 * to what is there, and is then shaped in place by fades and scaling. Render callbacks run once
 * per written sample in rising time order, which lets them carry oscillator phase and filter state
 * from one sample to the next. Finished buffers can be resampled and are written as 16-bit mono.
 */
#include "synth.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

namespace synth {

// Note 69 gives 440 Hz and 81 gives 880 Hz; fractional notes fall between semitones.
double midiToHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

// An xorshift generator with a multiplied output. The state must not be zero, since zero maps to
// itself and would return 0 forever.
double Rng::uniform() {
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    // Keeps the top 53 bits, as many as a double holds exactly, and divides by 2^53, so the result
    // is at least 0 and below 1.
    return double((state_ * 0x2545F4914F6CDD1Dull) >> 11) * (1.0 / 9007199254740992.0);
}

void Sound::render(double start, double length, const std::function<float(double)>& fn) {
    const auto first = static_cast<long>(std::lround(start * rate_));
    const auto count = static_cast<long>(std::lround(length * rate_));
    // Samples outside the buffer are skipped without calling fn. For a negative start, i begins at
    // -first, so fn still gets the time since the sound's own start.
    for (long i = std::max(0L, -first); i < count && first + i < frames(); ++i)
        samples_[static_cast<std::size_t>(first + i)] += fn(double(i) / rate_);
}

void Sound::renderWrapped(double start, double length, const std::function<float(double)>& fn) {
    const auto first = static_cast<long>(std::lround(start * rate_));
    const auto count = static_cast<long>(std::lround(length * rate_));
    const long n = frames();
    // C++ remainders can be negative, hence the second step: with n = 10, -3 becomes -3, then 7.
    // The buffer must not be empty.
    for (long i = 0; i < count; ++i)
        samples_[static_cast<std::size_t>(((first + i) % n + n) % n)] += fn(double(i) / rate_);
}

// Adds other sample for sample without comparing rates, so both must have the same one. With wrap,
// a sound longer than this buffer laps it and piles up; without it, whatever falls outside is
// dropped.
void Sound::mix(const Sound& other, double start, float gain, bool wrap) {
    const auto first = static_cast<long>(std::lround(start * rate_));
    const long n = frames();
    for (long i = 0; i < other.frames(); ++i) {
        long j = first + i;
        if (wrap)
            j = (j % n + n) % n;
        else if (j < 0 || j >= n)
            continue;
        samples_[static_cast<std::size_t>(j)] += other[static_cast<int>(i)] * gain;
    }
}

void Sound::scale(float g) {
    for (float& x : samples_) x *= g;
}

float Sound::peak() const {
    float p = 0.f;
    for (float x : samples_) p = std::max(p, std::fabs(x));
    return p;
}

void Sound::normalize(double db) {
    const float p = peak();
    // Silence is left alone, which avoids dividing by zero. At -3 dB the new peak is about 0.708.
    if (p > 0.f) scale(static_cast<float>(std::pow(10.0, db / 20.0) / p));
}

void Sound::fadeIn(double seconds) {
    const int n = std::min(frames(), static_cast<int>(seconds * rate_));
    for (int i = 0; i < n; ++i) samples_[static_cast<std::size_t>(i)] *= float(i) / n;
}

void Sound::fadeOut(double seconds) {
    const int n = std::min(frames(), static_cast<int>(seconds * rate_));
    // Counts back from the end, so the last sample becomes exactly 0. With n = 4 the final four
    // are scaled by 0.75, 0.5, 0.25 and 0.
    for (int i = 0; i < n; ++i) samples_[static_cast<std::size_t>(frames() - 1 - i)] *= float(i) / n;
}

// Rises linearly to 1 at t = attack, then decays from there without a step. An attack of 0 starts
// at full level.
float envAttackDecay(double t, double attack, double tau) {
    if (t < 0) return 0.f;
    if (t < attack) return static_cast<float>(t / attack);
    return static_cast<float>(std::exp(-(t - attack) / tau));
}

// hold is the moment of release counted from the note's start, so it includes attack and decay.
// The sound is silent from hold + release on.
float envAdsr(double t, double attack, double decay, double sustain, double release, double hold) {
    auto level = [&](double u) {
        if (u < attack) return u / attack;
        if (u < attack + decay) return 1.0 - (1.0 - sustain) * (u - attack) / decay;
        return sustain;
    };
    if (t < 0) return 0.f;
    if (t < hold) return static_cast<float>(level(t));
    const double r = (t - hold) / release;
    // Releases from the level reached at hold, so a note let go during its attack does not jump up
    // to the sustain level.
    return r >= 1 ? 0.f : static_cast<float>(level(hold) * (1.0 - r));
}

// Dividing by a0 here lets process treat that coefficient as 1.
void Biquad::set(double b0, double b1, double b2, double a0, double a1, double a2) {
    b0_ = b0 / a0;
    b1_ = b1 / a0;
    b2_ = b2 / a0;
    a1_ = a1 / a0;
    a2_ = a2 / a0;
}

void Biquad::setLowpass(double rate, double freq, double q) {
    // The cap keeps w below pi. Past it the sine turns negative and the filter would become
    // unstable.
    const double w = kTwoPi * std::min(freq, rate * 0.45) / rate, c = std::cos(w), a = std::sin(w) / (2 * q);
    set((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + a, -2 * c, 1 - a);
}

// The gain is 1 at the centre frequency, and a higher q narrows the band around it.
void Biquad::setBandpass(double rate, double freq, double q) {
    const double w = kTwoPi * std::min(freq, rate * 0.45) / rate, c = std::cos(w), a = std::sin(w) / (2 * q);
    set(a, 0, -a, 1 + a, -2 * c, 1 - a);
}

Biquad Biquad::lowpass(double rate, double freq, double q) {
    Biquad b;
    b.setLowpass(rate, freq, q);
    return b;
}

Biquad Biquad::highpass(double rate, double freq, double q) {
    Biquad b;
    const double w = kTwoPi * std::min(freq, rate * 0.45) / rate, c = std::cos(w), a = std::sin(w) / (2 * q);
    b.set((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + a, -2 * c, 1 - a);
    return b;
}

Biquad Biquad::bandpass(double rate, double freq, double q) {
    Biquad b;
    b.setBandpass(rate, freq, q);
    return b;
}

float Biquad::process(float x) {
    // Transposed direct form II.
    const double y = b0_ * x + z1_;
    // z1_ needs the previous z2_, so these two updates must stay in this order. The state carries
    // over between calls, so each signal needs its own filter.
    z1_ = b1_ * x - a1_ * y + z2_;
    z2_ = b2_ * x - a2_ * y;
    return static_cast<float>(y);
}

float Saw::next(double freq, double rate) {
    // With at most half a cycle per sample, the two correction zones below cannot overlap and one
    // subtraction is enough to wrap the phase.
    const double dt = std::min(freq / rate, 0.5);
    double v = 2.0 * phase_ - 1.0;
    // polyBLEP: smooths the jump so the harmonics above Nyquist do not fold back.
    if (phase_ < dt) {
        // At phase 0 the raw value is -1 and the correction lifts it to 0; just before the wrap
        // the other branch pulls 1 down towards 0, so the two sides meet.
        const double t = phase_ / dt;
        v -= t + t - t * t - 1.0;
    } else if (phase_ > 1.0 - dt) {
        const double t = (phase_ - 1.0) / dt;
        v -= t * t + t + t + 1.0;
    }
    phase_ += dt;
    if (phase_ >= 1.0) phase_ -= 1.0;
    return static_cast<float>(v);
}

namespace {
// Writes the low byte first whatever the host's byte order. Negative samples come out as two's
// complement: -1 is FF FF.
void put16(std::ofstream& o, int v) {
    const char b[2] = {char(v & 0xFF), char((v >> 8) & 0xFF)};
    o.write(b, 2);
}
void put32(std::ofstream& o, std::uint32_t v) {
    const char b[4] = {char(v & 0xFF), char((v >> 8) & 0xFF), char((v >> 16) & 0xFF), char((v >> 24) & 0xFF)};
    o.write(b, 4);
}
}  // namespace

Sound resampled(const Sound& s, int rate) {
    if (rate == s.rate() || s.frames() == 0) return s;
    // Source frames per output frame: 0.459375 from 22050 to 48000 Hz, so 22050 frames become
    // 48000.
    const double ratio = double(s.rate()) / rate;
    const auto frames = static_cast<std::size_t>(std::llround(s.frames() / ratio));
    Sound out(rate, frames);
    const int last = s.frames() - 1;
    // Repeats the first or last sample where the four-point window reaches past an end.
    auto at = [&](long i) { return s[static_cast<int>(std::clamp(i, 0L, static_cast<long>(last)))]; };
    for (std::size_t f = 0; f < frames; ++f) {
        const double pos = static_cast<double>(f) * ratio;
        const auto i = static_cast<long>(pos);
        const auto t = static_cast<float>(pos - static_cast<double>(i));
        const float p0 = at(i - 1), p1 = at(i), p2 = at(i + 1), p3 = at(i + 2);
        // Catmull-Rom cubic coefficients: the curve equals p1 at t = 0 and p2 at t = 1, so
        // neighbouring segments join.
        const float a = -0.5f * p0 + 1.5f * p1 - 1.5f * p2 + 0.5f * p3;
        const float b = p0 - 2.5f * p1 + 2.f * p2 - 0.5f * p3;
        const float d = -0.5f * p0 + 0.5f * p2;
        out[static_cast<int>(f)] = ((a * t + b) * t + d) * t + p1;
    }
    return out;
}

bool writeWav(const std::string& path, const Sound& s, std::string& error) {
    std::ofstream o(path, std::ios::binary | std::ios::trunc);
    if (!o) {
        error = "cannot create " + path;
        return false;
    }
    const auto dataBytes = static_cast<std::uint32_t>(s.frames() * 2);
    o.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: a 44-byte header minus 8 is 36.
    put32(o, 36 + dataBytes);
    o.write("WAVEfmt ", 8);
    put32(o, 16);
    put16(o, 1);  // PCM
    put16(o, 1);  // mono
    put32(o, static_cast<std::uint32_t>(s.rate()));
    // Bytes per second, then bytes per frame and bits per sample.
    put32(o, static_cast<std::uint32_t>(s.rate() * 2));
    put16(o, 2);
    put16(o, 16);
    o.write("data", 4);
    put32(o, dataBytes);
    for (int i = 0; i < s.frames(); ++i) {
        // Without the clamp, 1.1 would scale to 36044 and wrap to -29492 in 16 bits, a loud click.
        const float x = std::clamp(s[i], -1.f, 1.f);
        put16(o, static_cast<int>(std::lround(x * 32767.f)));
    }
    // A failed write leaves the stream in an error state, so this one test covers the writes
    // above.
    if (!o) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace synth
