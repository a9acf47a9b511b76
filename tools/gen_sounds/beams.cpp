// The beams' strikes: a short electric zap from above that lands with a bright crack and a low
// thud. Two takes, so a volley does not repeat one sound.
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

Sound beamStrike(double pitch, std::uint64_t seed) {
    Rng rng(seed);
    Sound s(kRate, 0.55);
    // The zap: a falling sweep with a buzz on it, cut off as the beam lands.
    double phase = 0.0;
    s.render(0.0, 0.09, [&](double t) {
        const double f = pitch * (2400.0 - 16000.0 * t);
        phase += kTwoPi * std::max(f, 200.0) / kRate;
        const double buzz = std::sin(phase) + 0.35 * std::sin(3.0 * phase);
        return static_cast<float>(0.35 * buzz * std::min(1.0, t / 0.01) * (1.0 - t / 0.09));
    });
    // The crack of the landing: bright band-passed noise.
    Biquad crack = Biquad::bandpass(kRate, 3600.0 * pitch, 0.8);
    s.render(0.085, 0.2, [&](double t) {
        return static_cast<float>(crack.process(static_cast<float>(rng.bipolar())) * 1.1 *
                                  envAttackDecay(t, 0.0004, 0.028));
    });
    // The thud under it.
    double low = 0.0;
    s.render(0.085, 0.4, [&](double t) {
        low += kTwoPi * (55.0 + 140.0 * std::exp(-t / 0.02)) * pitch / kRate;
        return static_cast<float>(0.9 * std::sin(low) * envAttackDecay(t, 0.001, 0.09));
    });
    // A shimmer that rings out.
    s.mix(instruments::bell(kRate, midiToHz(84) * pitch, 0.18f, 0.35), 0.09);
    s.fadeOut(0.03);
    s.normalize(-4.0);
    return s;
}

}  // namespace

std::vector<NamedSound> makeBeams() {
    return {{"beam_hit_1.wav", beamStrike(1.0, 31)}, {"beam_hit_2.wav", beamStrike(0.86, 37)}};
}
