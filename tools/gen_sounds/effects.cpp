// Interface and gameplay effects: chops, pops, coins, clicks and the like.
#include <algorithm>
#include <cmath>

#include "instruments.h"
#include "sounds.h"

using synth::Biquad;
using synth::envAttackDecay;
using synth::kTwoPi;
using synth::midiToHz;
using synth::Rng;
using synth::Sound;

namespace {

constexpr int kRate = 44100;
constexpr double kPeakDb = -3.0;

// A damped sine: one resonance of a struck body.
void addMode(Sound& s, double at, double freq, double amp, double tau) {
    s.render(at, s.seconds() - at, [&](double t) {
        return static_cast<float>(amp * std::sin(kTwoPi * freq * t) * envAttackDecay(t, 0.0006, tau));
    });
}

// Noise through a band-pass with a fast attack and an exponential tail.
void addNoiseBurst(Sound& s, Rng& rng, double at, double centre, double q, double amp, double tau) {
    Biquad bp = Biquad::bandpass(s.rate(), centre, q);
    s.render(at, s.seconds() - at, [&](double t) {
        return static_cast<float>(bp.process(static_cast<float>(rng.bipolar())) * amp * envAttackDecay(t, 0.0005, tau));
    });
}

// An axe biting into wood: a crack of band-passed noise, the log's hollow resonances and a low
// thump. `weight` above 1 makes it deeper and longer.
Sound chop(double weight, std::uint64_t seed) {
    Rng rng(seed);
    Sound s(kRate, 0.45 * weight);
    addNoiseBurst(s, rng, 0.0, 2300, 1.1, 1.0 * weight, 0.010 * weight);
    addNoiseBurst(s, rng, 0.0, 5200, 0.9, 0.35, 0.003);
    addNoiseBurst(s, rng, 0.0, 900, 1.6, 0.7, 0.022 * weight);
    const double modes[][3] = {{310, 0.55, 0.055}, {640, 0.45, 0.04}, {1150, 0.3, 0.028}, {1790, 0.18, 0.018}};
    for (const auto& m : modes) addMode(s, 0.0005, m[0] / std::sqrt(weight), m[1], m[2] * weight);
    double phase = 0;
    s.render(0, s.seconds(), [&](double t) {
        phase += kTwoPi * (70.0 / weight + 90.0 * std::exp(-t / 0.012)) / kRate;
        return static_cast<float>(0.9 * std::sin(phase) * envAttackDecay(t, 0.001, 0.06 * weight));
    });
    // The blade settling a moment later.
    addNoiseBurst(s, rng, 0.032, 1500, 1.4, 0.18, 0.006);
    s.fadeOut(0.02);
    return s;
}

Sound chopCritical() {
    Rng rng(17);
    Sound s(kRate, 0.9);
    s.mix(chop(1.35, 11), 0.0);
    // Splinters: a crackle of small snaps as the wood splits.
    double at = 0.03;
    for (int i = 0; i < 9; ++i) {
        at += rng.range(0.012, 0.03);
        addNoiseBurst(s, rng, at, rng.range(1800, 4200), 2.0, 0.4 * std::exp(-i / 4.0), 0.004);
    }
    // A bright ring on top says "critical".
    s.mix(instruments::bell(kRate, midiToHz(88), 0.28f, 0.7), 0.012);
    s.mix(instruments::bell(kRate, midiToHz(95), 0.2f, 0.6), 0.07);
    s.fadeOut(0.05);
    return s;
}

Sound logArrive() {
    Rng rng(23);
    Sound s(kRate, 0.5);
    // A soft wooden "ba-dink" as the log lands in the counter.
    s.mix(instruments::marimba(kRate, midiToHz(79), 0.8f, rng), 0.0);
    s.mix(instruments::marimba(kRate, midiToHz(86), 0.5f, rng), 0.045);
    addMode(s, 0.0, 180, 0.5, 0.03);
    addNoiseBurst(s, rng, 0.0, 1200, 1.2, 0.25, 0.006);
    s.fadeOut(0.08);
    return s;
}

Sound coin() {
    Sound s(kRate, 0.65);
    s.mix(instruments::bell(kRate, midiToHz(83), 0.75f, 0.35), 0.0);   // B5
    s.mix(instruments::bell(kRate, midiToHz(88), 1.0f, 0.55), 0.075);  // E6
    s.fadeOut(0.06);
    return s;
}

Sound pop() {
    Rng rng(5);
    Sound s(kRate, 0.18);
    double phase = 0;
    s.render(0, s.seconds(), [&](double t) {
        // A quick upward sweep, like a bubble bursting.
        phase += kTwoPi * (280.0 + 900.0 * (1.0 - std::exp(-t / 0.03))) / kRate;
        const double tone = std::sin(phase) + 0.18 * std::sin(2 * phase);
        return static_cast<float>(tone * envAttackDecay(t, 0.002, 0.035));
    });
    addNoiseBurst(s, rng, 0.0, 3500, 0.8, 0.25, 0.0015);
    s.fadeOut(0.02);
    return s;
}

Sound click() {
    Rng rng(3);
    Sound s(kRate, 0.07);
    addMode(s, 0.0, 1900, 0.6, 0.007);
    addMode(s, 0.0, 620, 0.5, 0.01);
    addNoiseBurst(s, rng, 0.0, 3600, 1.5, 0.6, 0.0025);
    s.fadeOut(0.01);
    return s;
}

Sound hover() {
    Sound s(kRate, 0.16);
    double phase = 0;
    s.render(0, s.seconds(), [&](double t) {
        phase += kTwoPi * (880.0 + 295.0 * std::min(1.0, t / 0.04)) / kRate;
        return static_cast<float>((std::sin(phase) + 0.15 * std::sin(2 * phase)) * envAttackDecay(t, 0.006, 0.035));
    });
    s.fadeOut(0.02);
    return s;
}

Sound typeBlip() {
    Sound s(kRate, 0.07);
    synth::Saw saw;
    Biquad lp = Biquad::lowpass(kRate, 1800, 0.9);
    s.render(0, s.seconds(), [&](double t) {
        const double f = 620.0 - 40.0 * t / 0.07;
        const double v = 0.5 * saw.next(f, kRate) + 0.6 * std::sin(kTwoPi * f * t);
        return lp.process(static_cast<float>(v * envAttackDecay(t, 0.002, 0.018)));
    });
    s.fadeOut(0.01);
    return s;
}

// Two more voices for the dialogue's typing, so a long line does not drone on one pitch: a
// brighter rounded one and a lower, woody one.
Sound typeBlip2() {
    Sound s(kRate, 0.06);
    Biquad lp = Biquad::lowpass(kRate, 2600, 0.8);
    s.render(0, s.seconds(), [&](double t) {
        const double f = 760.0 + 60.0 * t / 0.06;
        const double v = 0.8 * std::sin(kTwoPi * f * t) + 0.2 * std::sin(kTwoPi * 2.0 * f * t);
        return lp.process(static_cast<float>(v * envAttackDecay(t, 0.002, 0.014)));
    });
    s.fadeOut(0.01);
    return s;
}

Sound typeBlip3() {
    Sound s(kRate, 0.08);
    synth::Saw saw;
    Biquad bp = Biquad::bandpass(kRate, 900, 1.4);
    s.render(0, s.seconds(), [&](double t) {
        const double f = 470.0 - 50.0 * t / 0.08;
        const double v = 0.45 * saw.next(f, kRate) + 0.7 * std::sin(kTwoPi * f * t);
        return bp.process(static_cast<float>(v * envAttackDecay(t, 0.002, 0.02)));
    });
    s.fadeOut(0.012);
    return s;
}

Sound success() {
    Rng rng(31);
    Sound s(kRate, 1.3);
    // A rising major arpeggio, the last note ringing over a soft chord.
    const int notes[] = {72, 76, 79, 84};
    const double times[] = {0.0, 0.085, 0.17, 0.27};
    for (int i = 0; i < 4; ++i) {
        s.mix(instruments::marimba(kRate, midiToHz(notes[i]), 0.8f, rng), times[i]);
        s.mix(instruments::bell(kRate, midiToHz(notes[i] + 12), 0.18f, 0.5), times[i]);
    }
    for (int n : {60, 64, 67}) s.mix(instruments::electricPiano(kRate, midiToHz(n), 0.22f, 0.5), 0.27);
    s.fadeOut(0.15);
    return s;
}

Sound fail() {
    Sound s(kRate, 0.75);
    // Two soft, falling "bwom" notes.
    struct Note {
        double at, length, from, to;
    };
    for (const Note n : {Note{0.0, 0.2, 440, 425}, Note{0.22, 0.45, 349, 318}}) {
        synth::Saw saw;
        Biquad lp = Biquad::lowpass(kRate, 1300, 0.8);
        s.render(n.at, n.length, [&](double t) {
            const double f = n.from + (n.to - n.from) * t / n.length + 3.0 * std::sin(kTwoPi * 6 * t);
            const double v = 0.6 * saw.next(f, kRate) + 0.5 * std::sin(kTwoPi * f * t);
            return lp.process(static_cast<float>(v * synth::envAdsr(t, 0.012, 0.08, 0.7, 0.08, n.length - 0.08)));
        });
    }
    return s;
}

NamedSound finished(const char* file, Sound s) {
    s.normalize(kPeakDb);
    return {file, std::move(s)};
}

}  // namespace

std::vector<NamedSound> makeEffects() {
    std::vector<NamedSound> out;
    out.push_back(finished("chop.wav", chop(1.0, 7)));
    out.push_back(finished("chop_critical.wav", chopCritical()));
    out.push_back(finished("log_arrive.wav", logArrive()));
    out.push_back(finished("coin.wav", coin()));
    out.push_back(finished("pop.wav", pop()));
    out.push_back(finished("click.wav", click()));
    out.push_back(finished("hover.wav", hover()));
    out.push_back(finished("type_blip.wav", typeBlip()));
    out.push_back(finished("type_blip_2.wav", typeBlip2()));
    out.push_back(finished("type_blip_3.wav", typeBlip3()));
    out.push_back(finished("success.wav", success()));
    out.push_back(finished("fail.wav", fail()));
    return out;
}
