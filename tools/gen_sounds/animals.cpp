// Farm animal calls: a buzzing source (sawtooth plus breath) through three moving formant
// filters, the way a voice is shaped by the mouth.
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <vector>

#include "sounds.h"

using synth::Biquad;
using synth::kTwoPi;
using synth::Rng;
using synth::Sound;

namespace {

// Synthesises five animal calls as sample data. Each animal function describes a call as curves
// over time, `voice` turns these into samples, and calls made of several parts are mixed into one
// longer sound. Every result then passes through `finished` and goes into the list with its file
// name. The random parts use fixed seeds, so the noise and wobble repeat from run to run.
constexpr int kRate = 44100;

// One resonance: the centre in Hz, the sharpness of the band and its weight in the sum of the
// three.
struct Formant {
    double freq, q, gain;
};

// Times passed to the curves are seconds from the start of the call. `pitch`, `level` and
// `formants` have no default, and `voice` calls them unchecked; an empty std::function would
// throw.
struct Call {
    double length = 1.0;
    std::function<double(double)> pitch;                     // Hz
    std::function<double(double)> level;                     // 0..1
    std::function<std::array<Formant, 3>(double)> formants;  // the mouth's shape over time
    double breath = 0.05;                                    // noise mixed into the source
    double brightness = 4000;                                // low-pass on the source, Hz
};

// The source passes the low-pass first, then the three band-passes side by side, and their
// weighted sum is scaled by the level. Oscillator, noise and filters are local, so no call
// inherits state from the one before.
Sound voice(const Call& c, std::uint64_t seed) {
    Rng rng(seed);
    Sound s(kRate, c.length);
    synth::Saw saw;
    Biquad f[3];
    Biquad lp = Biquad::lowpass(kRate, c.brightness);
    std::array<Formant, 3> shape{};
    s.render(0, c.length, [&, i = 0](double t) mutable {
        // Every 32 samples is about 0.7 ms at 44100 Hz. The counter starts at 0, so the filters
        // are set before the first sample runs through them.
        if (i++ % 32 == 0) {  // the mouth moves slowly: recompute the filters now and then
            shape = c.formants(t);
            for (int k = 0; k < 3; ++k) f[k].setBandpass(kRate, shape[k].freq, shape[k].q);
        }
        const float src = lp.process(static_cast<float>(saw.next(c.pitch(t), kRate) + c.breath * rng.bipolar()));
        double y = 0;
        for (int k = 0; k < 3; ++k) y += shape[k].gain * f[k].process(src);
        return static_cast<float>(y * c.level(t));
    });
    return s;
}

// The clamp makes curves hold their end value: lerp(335, 295, 1.2) gives 295.
double lerp(double a, double b, double t) { return a + (b - a) * std::clamp(t, 0.0, 1.0); }
// Rises over `in` seconds, falls over `out` seconds before `length`.
double swell(double t, double length, double in, double out) {
    // The smaller of the two ramps wins, so `in` and `out` must not be zero. For length 0.9, in
    // 0.05 and out 0.25, t = 0.025 gives 0.5 on the way up and t = 0.8 gives 0.4 on the way down.
    return std::clamp(std::min(t / in, (length - t) / out), 0.0, 1.0);
}

// Slow random wobble, the same for the same seed: a roughness for grunts and bleats.
std::function<double(double)> wobble(std::uint64_t seed, double rateHz, double seconds) {
    Rng rng(seed);
    // Two spare points let the last step interpolate: 1.45 s at 20 Hz gives 29 + 2 = 31 values.
    std::vector<double> v(static_cast<std::size_t>(seconds * rateHz) + 2);
    for (double& x : v) x = rng.bipolar();
    // The table is copied into the returned function, which therefore outlives this call.
    return [v, rateHz](double t) {
        const double p = std::max(0.0, t * rateHz);
        // Capped so that v[i + 1] exists. Past the end the fraction exceeds 1 and lerp holds the
        // last value.
        const auto i = std::min(static_cast<std::size_t>(p), v.size() - 2);
        return lerp(v[i], v[i + 1], p - double(i));
    };
}

Sound chicken() {
    Sound s(kRate, 0.85);
    // Two quick clucks, then the "ba-gawk".
    for (double at : {0.0, 0.14}) {
        Call cluck;
        cluck.length = 0.075;
        // Falls from 560 Hz to 492.5 Hz over the 0.075 s of a cluck.
        cluck.pitch = [](double t) { return 560 - 900 * t; };
        cluck.level = [](double t) { return swell(t, 0.075, 0.006, 0.03); };
        cluck.formants = [](double) { return std::array<Formant, 3>{{{850, 5, 1.0}, {1700, 6, 0.7}, {3000, 7, 0.3}}}; };
        cluck.breath = 0.15;
        // The start time also varies the seed, 41 for the first cluck and 55 for the second, so
        // their breath noise differs.
        s.mix(voice(cluck, 41 + static_cast<std::uint64_t>(at * 100)), at, 0.8f);
    }
    Call bawk;
    bawk.length = 0.36;
    // Up from 620 to 930 Hz in 0.1 s, then down to 690 over the remaining 0.26 s of the call.
    bawk.pitch = [](double t) { return t < 0.1 ? lerp(620, 930, t / 0.1) : lerp(930, 690, (t - 0.1) / 0.26); };
    bawk.level = [](double t) { return swell(t, 0.36, 0.02, 0.12); };
    bawk.formants = [](double t) {
        const double open = std::min(1.0, t / 0.12);
        return std::array<Formant, 3>{
            {{lerp(700, 1000, open), 5, 1.0}, {lerp(1300, 1650, open), 6, 0.8}, {3100, 8, 0.35}}};
    };
    bawk.breath = 0.12;
    s.mix(voice(bawk, 43), 0.34);
    return s;
}

Sound cow() {
    Call moo;
    moo.length = 1.45;
    const auto rough = wobble(51, 20, moo.length);
    moo.pitch = [rough](double t) {
        // Half a sine lifts the pitch from 100 to 128 Hz at 0.65 s and back by 1.3 s. The min
        // stops it there; beyond that the sine would turn negative and pull the pitch under 100.
        return 100 + 28 * std::sin(synth::kPi * std::min(t / 1.3, 1.0)) + 1.5 * std::sin(kTwoPi * 4.5 * t) +
               2 * rough(t);
    };
    moo.level = [](double t) { return swell(t, 1.45, 0.18, 0.35); };
    // Starts as a closed hum ("mm") and opens into "ooo".
    moo.formants = [](double t) {
        // Opens between 0.1 and 0.5 s and closes again from 0.95 s, down to 0.3 at 1.3 s. The
        // second formant's gain is scaled by it as well, so the opening hum lacks that band.
        const double open = std::clamp((t - 0.1) / 0.4, 0.0, 1.0) * std::clamp((1.45 - t) / 0.5, 0.3, 1.0);
        return std::array<Formant, 3>{
            {{lerp(250, 430, open), 4, 1.0}, {lerp(700, 900, open), 5, 0.6 * open}, {2400, 6, 0.12}}};
    };
    moo.breath = 0.05;
    moo.brightness = 1800;
    return voice(moo, 52);
}

Sound sheep() {
    Call baa;
    baa.length = 0.9;
    // The bleat's flutter: pitch and level shake together at about 7.5 Hz.
    baa.pitch = [](double t) { return lerp(335, 295, t / 0.9) + 16 * std::sin(kTwoPi * 7.5 * t); };
    // The factor swings between 0.5 and 1 in step with the pitch, so the call is loudest where it
    // is highest.
    baa.level = [](double t) { return swell(t, 0.9, 0.05, 0.25) * (0.75 + 0.25 * std::sin(kTwoPi * 7.5 * t)); };
    baa.formants = [](double t) {
        const double open = std::min(1.0, t / 0.07);  // "b" opening into "aa"
        return std::array<Formant, 3>{
            {{lerp(400, 760, open), 5, 1.0}, {lerp(900, 1250, open), 6, 0.7}, {2600, 7, 0.3}}};
    };
    baa.breath = 0.1;
    return voice(baa, 61);
}

Sound pig() {
    // The grunts start at 0 and 0.3 s and last 0.22 s each, so the second ends at 0.52 s, inside
    // the 0.62 s.
    Sound s(kRate, 0.62);
    for (int i = 0; i < 2; ++i) {
        Call oink;
        oink.length = 0.22;
        const auto rough = wobble(71 + i, 180, oink.length);
        const double base = i == 0 ? 150 : 135;
        oink.pitch = [rough, base](double t) {
            // The first grunt climbs from 150 to 217.5 Hz at its middle and back, with up to 12
            // percent of roughness on top. The same wobble also shakes the level below.
            return base * (1 + 0.45 * std::sin(synth::kPi * t / 0.22)) * (1 + 0.12 * rough(t));
        };
        oink.level = [rough](double t) { return swell(t, 0.22, 0.02, 0.08) * (0.8 + 0.2 * rough(t)); };
        oink.formants = [](double t) {
            const double open = std::sin(synth::kPi * std::clamp(t / 0.22, 0.0, 1.0));
            return std::array<Formant, 3>{
                {{lerp(380, 650, open), 4, 1.0}, {lerp(1100, 1500, open), 5, 0.6}, {2500, 6, 0.2}}};
        };
        oink.breath = 0.35;  // a snort rides on the grunt
        oink.brightness = 2500;
        s.mix(voice(oink, 73 + static_cast<std::uint64_t>(i)), i * 0.3, i == 0 ? 1.f : 0.85f);
    }
    return s;
}

Sound goat() {
    Call meh;
    meh.length = 0.85;
    const auto rough = wobble(81, 60, meh.length);
    // A fast, uneven vibrato and a shaking level make the goat's "meh-eh-eh".
    meh.pitch = [rough](double t) { return lerp(430, 390, t / 0.85) + 32 * std::sin(kTwoPi * 11 * t) + 10 * rough(t); };
    meh.level = [](double t) {
        // The level holds steady for the first 0.25 s. After that the shake runs from 0 to 1,
        // which the next line turns into a factor between 0.55 and 1.
        const double shake = t > 0.25 ? 0.5 + 0.5 * std::sin(kTwoPi * 11 * t) : 1.0;
        return swell(t, 0.85, 0.06, 0.25) * (0.55 + 0.45 * shake);
    };
    meh.formants = [](double t) {
        const double open = std::min(1.0, t / 0.06);  // "m" opening into "eh"
        return std::array<Formant, 3>{
            {{lerp(300, 500, open), 5, 1.0}, {lerp(1200, 1850, open), 7, 0.75}, {2700, 8, 0.35}}};
    };
    meh.breath = 0.12;
    return voice(meh, 82);
}

NamedSound finished(const char* file, Sound s) {
    // Fading comes before normalising, so the level is set from the samples as they will be kept.
    s.fadeOut(0.02);
    s.normalize(-3.0);
    return {file, std::move(s)};
}

}  // namespace

std::vector<NamedSound> makeAnimals() {
    std::vector<NamedSound> out;
    out.push_back(finished("chicken.wav", chicken()));
    out.push_back(finished("cow.wav", cow()));
    out.push_back(finished("sheep.wav", sheep()));
    out.push_back(finished("pig.wav", pig()));
    out.push_back(finished("goat.wav", goat()));
    return out;
}
