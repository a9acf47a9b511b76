#pragma once
// Number conventions for text: the invariant one of the statistics save text, and the current
// one of the selected interface language (skills text, cheat field, display formatter).
// Nothing here reads the C or C++ locale, so the saved texts do not depend on the process.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class NumberCulture {
public:
    // "." decimal point and "," group separator.
    static NumberCulture Invariant();
    // The culture of the selected interface language.
    static NumberCulture Current();

    // Selects the current culture from a language code such as "de" or "fr-FR" (case ignored,
    // region ignored). Turkish, German, French, Spanish, Italian and Russian write a decimal
    // comma; every other language a decimal point.
    static void SetCurrentLanguageCode(std::string_view code);

    char decimalSeparator() const { return kind_ == Kind::Point ? '.' : ','; }

    // The general form with at most 15 significant digits: "0.5", "1000000", "0.333333333333333",
    // exponent form from 1E+15 up and from 1E-05 down, "NaN", "Infinity", "-Infinity".
    void appendGeneral(std::string& out, double value) const;
    std::string formatGeneral(double value) const;

    // Reads a double: blanks around it, a leading sign, the decimal separator, group separators
    // within the whole part, an exponent, and the words NaN and Infinity (with a sign, case
    // ignored). Magnitudes beyond the double range read as infinity, below it as zero; a text at
    // most the written form of the largest double (1.79769313486232E+308) reads as that double.
    std::optional<double> parseDouble(std::string_view text) const;

    enum class IntStatus { Ok, NotANumber, OutOfRange };
    struct IntResult {
        IntStatus status;
        std::int32_t value;
    };
    // Reads a 32-bit integer: blanks around it and a leading sign, nothing else.
    IntResult parseInt32(std::string_view text) const;

    // The kinds of convention the ten languages use, by decimal and group separator.
    enum class Kind : std::uint8_t {
        Point,       // 1,234.5
        CommaDot,    // 1.234,5 (Turkish, German, Spanish, Italian)
        CommaSpace,  // 1 234,5 (French, Russian; no-break spaces accepted too)
    };

private:
    explicit NumberCulture(Kind kind) : kind_(kind) {}
    // Length of the group separator at text[pos], or 0.
    std::size_t groupSeparatorAt(std::string_view text, std::size_t pos) const;

    Kind kind_;
};
