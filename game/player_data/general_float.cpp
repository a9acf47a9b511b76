/*
 * Settles NaN and the infinities first, then takes the shortest digits that read back as the same
 * float and swaps in the current culture's separator and a capital E.
 */
#include "game/player_data/general_float.h"

#include <charconv>
#include <cmath>

#include "game/player_data/number_culture.h"

std::string FormatGeneralFloat(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    char buf[64];
    const float magnitude = std::fabs(value);
    // Plain digits in the everyday range, exponent form beyond it, like a general format does.
    const bool plain = magnitude == 0.f || (magnitude >= 1e-5f && magnitude < 1e15f);
    // Without a precision argument to_chars writes the shortest digits, so 0.1f gives 0.1 and not
    // 0.100000001.
    auto res = plain ? std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed)
                     : std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    std::string out(buf, res.ptr);
    const char sep = NumberCulture::Current().decimalSeparator();
    for (char& c : out) {
        if (c == '.')
            c = sep;
        else if (c == 'e')
            c = 'E';
    }
    return out;
}
