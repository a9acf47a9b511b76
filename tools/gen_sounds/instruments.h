#pragma once
// The instruments the effects and the music are played on. Each returns one note as its own
// buffer, to be mixed in where it belongs.
#include "synth.h"

namespace instruments {

using synth::Rng;
using synth::Sound;

// Wooden bar: a strong fundamental with quickly fading overtones at 3.9x and 9.2x, like a marimba.
Sound marimba(int rate, double freq, float velocity, Rng& rng);
// Two-operator FM electric piano, held for `hold` seconds then released.
Sound electricPiano(int rate, double freq, float velocity, double hold);
// Plucked string: harmonics that die away faster the higher they are.
Sound pluck(int rate, double freq, float velocity);
// Round bass: sine with a little second and third harmonic.
Sound bass(int rate, double freq, float velocity, double hold);
// Bright chime with near-harmonic partials, for coins and rewards.
Sound bell(int rate, double freq, float velocity, double ring = 0.6);
// Light percussion.
Sound kick(int rate, float velocity);
Sound woodblock(int rate, float velocity, Rng& rng);
Sound shaker(int rate, float velocity, Rng& rng);

}  // namespace instruments
