#include "game/gathering/number_text.h"

#include <cmath>
#include <cstdio>

#include "engine/core/math.h"

std::string FormatRunTimeLabel(float runTime) { return FormatGeneralFloat(runTime) + ":00"; }

std::string FormatCountdown(float timeLeft) {
    const float whole = std::floor(timeLeft);
    const int seconds = engine::math::saturateToInt(whole);
    const int hundredths = engine::math::saturateToInt(std::floor((timeLeft - whole) * 100.f));
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d:%02d", seconds, hundredths);
    return buf;
}
