#pragma once
// Easing curves: Penner's closed forms, each mapping progress t in [0, 1] to eased progress
// (0 at 0, 1 at 1; Back and Elastic overshoot in between).
#include <cstdint>

namespace engine {

enum class Ease : std::uint8_t {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

inline constexpr int kEaseCount = static_cast<int>(Ease::InOutBounce) + 1;

// Overshoot of the Back curves (about 10 % past the end for OutBack).
inline constexpr float kBackOvershoot = 1.70158f;

float evaluateEase(Ease ease, float t);
// The curve's name as written in code ("OutQuad"), for log lines.
const char* easeName(Ease ease);

}  // namespace engine
