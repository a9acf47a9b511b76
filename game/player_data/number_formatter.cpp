/*
 * Shortens an amount to at most one decimal and a suffix by cutting its decimal digits as text.
 * Amounts below 1000, negative ones of any size included, are only floored: 0.5 gives "0" and
 * -1500.5 gives "-1501".
 */
#include "game/player_data/number_formatter.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "game/player_data/number_culture.h"

std::string NumberFormatter::Format(double number) {
    const NumberCulture culture = NumberCulture::Current();
    std::string out;
    if (std::isnan(number)) {
        out = "NaN";
    } else if (number < 1000) {
        culture.appendGeneral(out, std::floor(number));
    } else if (std::isinf(number)) {
        out = "Infinity";
    } else {
        // Scale on the amount's shortest decimal digits rather than with logarithms and
        // division, so 10^24 is "1Sp" and 999 999 is "999.9K" with no rounding error.
        char buf[32];
        const char* const end = std::to_chars(buf, buf + sizeof buf, number, std::chars_format::scientific).ptr;
        const char* const e = std::find(static_cast<const char*>(buf), end, 'e');
        std::string digits(1, buf[0]);
        if (e - buf > 2) digits.append(buf + 2, static_cast<std::size_t>(e - buf - 2));  // after "d."
        int exponent = 0;
        std::from_chars(e + (e[1] == '+' ? 2 : 1), end, exponent);

        const int index = std::min(exponent / 3, static_cast<int>(Suffixes.size()) - 1);
        // Digits before the separator: 999999 has exponent 5 and index 1, so whole is 3 and the
        // text "999.9K". Past the last suffix index stays at 20 and whole grows: 1e65 gives
        // "100000Nod".
        const auto whole = static_cast<std::size_t>(exponent - 3 * index + 1);
        if (digits.size() < whole + 1) digits.resize(whole + 1, '0');
        out.assign(digits, 0, whole);
        if (digits[whole] != '0') {
            out += culture.decimalSeparator();
            out += digits[whole];
        }
        out += Suffixes[static_cast<std::size_t>(index)];
    }
    return out;
}
