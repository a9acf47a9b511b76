/*
 * Formats the run's time texts and puts the day number into its label, through the localized text
 * when the label has one.
 */
#include "game/gathering/number_text.h"

#include <cmath>
#include <cstdio>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/locale/localized_text.h"
#include "engine/ui/label.h"

std::string FormatRunTimeLabel(float runTime) { return FormatGeneralFloat(runTime) + ":00"; }

std::string FormatCountdown(float timeLeft) {
    // Both parts are rounded down: 12.5 gives "12:50", 125.25 gives "125:25", and 0.009 already
    // reads "00:00".
    const float whole = std::floor(timeLeft);
    const int seconds = engine::math::saturateToInt(whole);
    const int hundredths = engine::math::saturateToInt(std::floor((timeLeft - whole) * 100.f));
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d:%02d", seconds, hundredths);
    return buf;
}

void showDayNumber(engine::Label& label, const std::string& number) {
    if (auto* text = label.object().getComponent<engine::LocalizedText>())
        text->setArgs({number});
    else
        label.setText(number);
}
