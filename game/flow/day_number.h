#pragma once
// The day counter's number, shown by the loading screen and by a run.
#include <string>

namespace engine {
class Label;
}

// The day's number into its label: as the argument of the label's text ("Day {0}", "{0}일차"),
// so each language puts the number where its readers expect it; a label with no key shows it bare.
void showDayNumber(engine::Label& label, const std::string& number);
