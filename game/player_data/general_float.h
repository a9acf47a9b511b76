#pragma once
// A float in its shortest general form, in the current culture's decimal separator: 3, 2.5,
// 0.1, 1E+15. Damage numbers, the run time and the skill tree's info texts write floats so.
#include <string>

std::string FormatGeneralFloat(float value);
