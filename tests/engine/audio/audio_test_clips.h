#pragma once
// Small clips built in memory, so mixer results can be checked exactly.
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"

namespace audio_test {

constexpr int kRate = engine::AudioClip::kSampleRate;

inline engine::AudioClipPtr constantClip(int frames, float value) {
    return std::make_shared<engine::AudioClip>("constant", 1, std::vector<float>(frames, value));
}

// Sample i is i / frames: the play head can be read back from the output.
inline engine::AudioClipPtr rampClip(int frames) {
    std::vector<float> s(frames);
    for (int i = 0; i < frames; ++i) s[i] = static_cast<float>(i) / frames;
    return std::make_shared<engine::AudioClip>("ramp", 1, std::move(s));
}

// Left channel of `frames` frames rendered by the mixer.
inline std::vector<float> render(engine::AudioMixer& mixer, int frames) {
    std::vector<float> out(static_cast<std::size_t>(frames) * 2);
    mixer.mix(out.data(), frames);
    std::vector<float> left(frames);
    for (int i = 0; i < frames; ++i) left[i] = out[2 * i];
    return left;
}

inline int countNonZero(const std::vector<float>& v) {
    int n = 0;
    for (float x : v) n += x != 0.f;
    return n;
}

}  // namespace audio_test
