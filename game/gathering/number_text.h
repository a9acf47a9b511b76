#pragma once
// Short number texts of the run's own displays, in the current culture's decimal separator.
#include <string>

#include "game/player_data/general_float.h"

// A run time as the countdown shows it before the run: the number's shortest form and ":00".
std::string FormatRunTimeLabel(float runTime);
// The countdown display: whole seconds (two digits at least, more when needed) and hundredths.
std::string FormatCountdown(float timeLeft);
