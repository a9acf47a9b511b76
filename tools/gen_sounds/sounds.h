#pragma once
// The game's sound effects and music loops, each with the file name it is written under.
#include <string>
#include <vector>

#include "synth.h"

struct NamedSound {
    std::string file;
    synth::Sound sound;
};

std::vector<NamedSound> makeEffects();
std::vector<NamedSound> makeAnimals();
std::vector<NamedSound> makeMusic();
std::vector<NamedSound> makeBeams();
