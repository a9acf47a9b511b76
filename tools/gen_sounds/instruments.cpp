/*
 * Synthesises single notes, each returned as its own buffer sized for that note. A voice adds its
 * layers with render, which sums into the buffer, so tonal and noise layers can overlap. Struck
 * and plucked voices share addPartials, while the others compute their waveform sample by sample.
 * Every voice ends in finish, which must come after the last layer because a fade scales only what
 * is already there. Voices that take an Rng draw noise from the caller's generator, so the order
 * in which notes are made decides their exact samples.
 */
#include "instruments.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace instruments {

using synth::Biquad;
using synth::envAttackDecay;
using synth::kTwoPi;

namespace {
// ratio multiplies the note's frequency, amp is a linear gain, and tau is the time in seconds the
// partial takes to fall to 1/e.
struct Partial {
    double ratio, amp, tau;
};

// Sum of decaying sine partials; those above the rate's headroom are left out.
void addPartials(Sound& s, double freq, float velocity, const Partial* ps, int n, double attack) {
    // Keeps partials below Nyquist so they do not alias. At 22050 Hz the limit is 9922.5 Hz, so a
    // 1397 Hz marimba note loses its 9.2x partial at about 12852 Hz.
    const double limit = s.rate() * 0.45;
    s.render(0, s.seconds(), [&](double t) {
        double v = 0;
        for (int k = 0; k < n; ++k)
            if (freq * ps[k].ratio < limit)
                v += ps[k].amp * std::sin(kTwoPi * freq * ps[k].ratio * t) * std::exp(-t / ps[k].tau);
        return static_cast<float>(v * velocity * std::min(1.0, t / attack));
    });
}

// Whatever is left at the end of a note's buffer fades away instead of stopping with a click.
Sound finish(Sound s) {
    // Short notes get a shorter fade: a 0.09 s shaker fades over 0.018 s, and anything from 0.15 s
    // up gets the full 0.03 s.
    s.fadeOut(std::min(0.03, 0.2 * s.seconds()));
    return s;
}
}  // namespace

Sound marimba(int rate, double freq, float velocity, Rng& rng) {
    // Low bars ring longer than high ones.
    const double ring = std::clamp(std::sqrt(440.0 / freq), 0.6, 1.8);
    Sound s(rate, 1.6 * ring);
    const Partial ps[] = {{1.0, 1.0, 0.32 * ring}, {3.93, 0.28, 0.07 * ring}, {9.2, 0.08, 0.02}};
    addPartials(s, freq, velocity, ps, 3, 0.0015);
    // The mallet's soft knock.
    Biquad lp = Biquad::lowpass(rate, std::min(freq * 4, rate * 0.4));
    // Twelve milliseconds is four time constants, so the noise is down to about 2% when it stops.
    s.render(0, 0.012, [&](double t) {
        return static_cast<float>(lp.process(static_cast<float>(rng.bipolar())) * 0.25 * velocity *
                                  std::exp(-t / 0.003));
    });
    return finish(std::move(s));
}

Sound electricPiano(int rate, double freq, float velocity, double hold) {
    const double release = 0.35;
    Sound s(rate, hold + release);
    double phase = 0;
    s.render(0, s.seconds(), [&](double t) {
        phase += kTwoPi * freq / rate;
        const double index = 1.3 * std::exp(-t / 0.22) + 0.25;  // bright at the strike, mellow after
        const double tone = std::sin(phase + index * std::sin(phase));
        const double tine = 0.06 * std::sin(7.0 * phase) * std::exp(-t / 0.04);
        // Past hold, a linear ramp multiplies the decay and reaches zero where the buffer ends, at
        // hold + release.
        double env = envAttackDecay(t, 0.004, 1.4);
        if (t > hold) env *= std::max(0.0, 1.0 - (t - hold) / release);
        return static_cast<float>((tone + tine) * env * velocity);
    });
    return finish(std::move(s));
}

Sound pluck(int rate, double freq, float velocity) {
    // Higher strings are shorter: 220 Hz gets a 2 s buffer, 880 Hz about 1.32 s.
    const double body = std::pow(220.0 / freq, 0.3);
    Sound s(rate, 2.0 * body);
    Partial ps[10];
    for (int k = 1; k <= 10; ++k) {
        // Plucked a fifth of the way along: that shapes which harmonics sound.
        const double shape = std::fabs(std::sin(k * synth::kPi * 0.2)) / k;
        // The shape is practically zero for k = 5 and 10, so those harmonics are silent.
        ps[k - 1] = {double(k), shape, 0.38 * body / (1.0 + 0.55 * std::pow(k - 1, 1.3))};
    }
    addPartials(s, freq, velocity, ps, 10, 0.002);
    return finish(std::move(s));
}

Sound bass(int rate, double freq, float velocity, double hold) {
    const double release = 0.12;
    Sound s(rate, hold + release);
    Biquad lp = Biquad::lowpass(rate, 900);
    s.render(0, s.seconds(), [&](double t) {
        const double w = kTwoPi * freq * t;
        const double tone =
            std::sin(w) + 0.3 * std::sin(2 * w) * std::exp(-t / 0.25) + 0.1 * std::sin(3 * w) * std::exp(-t / 0.1);
        double env = envAttackDecay(t, 0.006, 0.9);
        if (t > hold) env *= std::max(0.0, 1.0 - (t - hold) / release);
        return lp.process(static_cast<float>(tone * env * velocity));
    });
    return finish(std::move(s));
}

Sound bell(int rate, double freq, float velocity, double ring) {
    Sound s(rate, ring);
    const Partial ps[] = {
        {1.0, 1.0, 0.15 * ring}, {2.0, 0.45, 0.09 * ring}, {3.01, 0.22, 0.05 * ring}, {4.23, 0.12, 0.03 * ring}};
    addPartials(s, freq, velocity, ps, 4, 0.002);
    return finish(std::move(s));
}

Sound kick(int rate, float velocity) {
    Sound s(rate, 0.5);
    double phase = 0;
    s.render(0, s.seconds(), [&](double t) {
        // Phase is accumulated because the frequency moves, from 123 Hz towards 48 Hz; multiplying
        // the current frequency by t would bend the pitch wrongly.
        phase += kTwoPi * (48.0 + 75.0 * std::exp(-t / 0.028)) / rate;  // the pitch drops into the body
        return static_cast<float>(std::sin(phase) * envAttackDecay(t, 0.002, 0.08) * velocity);
    });
    return finish(std::move(s));
}

Sound woodblock(int rate, float velocity, Rng& rng) {
    Sound s(rate, 0.12);
    const Partial ps[] = {{1.0, 1.0, 0.028}, {2.37, 0.45, 0.012}};
    addPartials(s, 880, velocity, ps, 2, 0.0008);
    Biquad bp = Biquad::bandpass(rate, 1800, 1.5);
    s.render(0, 0.02, [&](double t) {
        return static_cast<float>(bp.process(static_cast<float>(rng.bipolar())) * 0.5 * velocity *
                                  std::exp(-t / 0.004));
    });
    return finish(std::move(s));
}

Sound shaker(int rate, float velocity, Rng& rng) {
    Sound s(rate, 0.09);
    Biquad hp = Biquad::highpass(rate, std::min(5500.0, rate * 0.3));
    s.render(0, s.seconds(), [&](double t) {
        return static_cast<float>(hp.process(static_cast<float>(rng.bipolar())) * envAttackDecay(t, 0.006, 0.022) *
                                  velocity);
    });
    return finish(std::move(s));
}

}  // namespace instruments
