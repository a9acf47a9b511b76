#pragma once
// The short display form of an amount: whole below 1000, then scaled by powers of 1000, cut
// (never rounded up) to one decimal, with a short-scale suffix: 1999 -> "1.9K".
#include <array>
#include <string>
#include <string_view>

class NumberFormatter {
public:
    NumberFormatter() = delete;

    static constexpr std::array<std::string_view, 21> Suffixes = {"",   "K",   "M",   "B",   "T",   "Qa",  "Qi",
                                                                  "Sx", "Sp",  "Oc",  "No",  "Dc",  "Ud",  "Dd",
                                                                  "Td", "Qad", "Qid", "Sxd", "Spd", "Ocd", "Nod"};

    // In the current culture's decimal separator. NaN gives "NaN" and infinities "Infinity" or
    // "-Infinity"; the game does not produce them.
    static std::string Format(double number);
};
