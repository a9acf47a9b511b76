// Generates the game's sounds from code into the folder given on the command line:
//   gen_sounds <out_dir>
// The output is the same on every run, so the build can treat it like any other target. Every
// sound is made at the rate that suits it and written at the mixer's rate.
#include <cstdio>
#include <filesystem>
#include <string>

#include "sounds.h"

// The game's mixer rate (engine::AudioClip::kSampleRate): files at this rate load as a copy.
constexpr int kMixerRate = 48000;

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: gen_sounds <out_dir>\n");
        return 2;
    }
    const std::filesystem::path out = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    if (ec) {
        std::fprintf(stderr, "gen_sounds: cannot create %s: %s\n", out.string().c_str(), ec.message().c_str());
        return 1;
    }
    int written = 0;
    for (auto make : {makeEffects, makeAnimals, makeMusic, makeBeams}) {
        for (const NamedSound& s : make()) {
            std::string error;
            if (!synth::writeWav((out / s.file).string(), synth::resampled(s.sound, kMixerRate), error)) {
                std::fprintf(stderr, "gen_sounds: %s\n", error.c_str());
                return 1;
            }
            ++written;
        }
    }
    std::printf("gen_sounds: wrote %d sounds to %s\n", written, out.string().c_str());
    return 0;
}
