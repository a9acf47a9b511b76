#pragma once
// Short number texts of the run's own displays, in the current culture's decimal separator.
#include <string>

#include "game/player_data/general_float.h"

namespace engine {
class Label;
}

// A run time as the countdown shows it before the run: the number's shortest form and ":00".
std::string FormatRunTimeLabel(float runTime);
// The countdown display: whole seconds (two digits at least, more when needed) and hundredths.
std::string FormatCountdown(float timeLeft);
// The day's number into its label: as the argument of the label's text ("Day {0}", "{0}일차"),
// so each language puts the number where its readers expect it; a label with no key shows it bare.
void showDayNumber(engine::Label& label, const std::string& number);
