/*
 * Converts between numbers and text under three separator conventions. A NumberCulture holds just
 * a kind; the current kind is one process-wide atomic, set from a language code and copied into
 * the object that Current returns, so an object keeps its convention when the language changes
 * later. Writing takes 15 rounded digits from to_chars and lays them out by their exponent.
 * Reading goes the other way: it reduces the text to significant digits and a decimal exponent,
 * rebuilds a form with a plain point, and leaves the rounding to from_chars.
 */
#include "game/player_data/number_culture.h"

#include <atomic>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

// Display formatting may run off the main thread; the language is chosen on it.
std::atomic<NumberCulture::Kind> gCurrentKind{NumberCulture::Kind::Point};

bool isBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string_view trimBlanks(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
}

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// The part before the first "-" or "_" decides, in lower case: "fr-FR" and "FR_ca" both give "fr".
// An empty or unlisted code falls through to Point.
NumberCulture::Kind kindForLanguage(std::string_view code) {
    std::string primary;
    for (const char c : code) {
        if (c == '-' || c == '_') break;
        primary += lower(c);
    }
    if (primary == "tr" || primary == "de" || primary == "es" || primary == "it") {
        return NumberCulture::Kind::CommaDot;
    }
    if (primary == "fr" || primary == "ru") return NumberCulture::Kind::CommaSpace;
    return NumberCulture::Kind::Point;
}

// The 15 significant digits of the largest double, as the general form writes it (rounded up).
constexpr std::string_view kMaxDoubleDigits = "179769313486232";

// Compares two digit strings with the same decimal exponent, as if padded with zeros.
bool digitsAtMost(std::string_view a, std::string_view b) {
    // The first differing digit decides: "18" against "1797" differs at the second place, 8 over
    // 7, so the answer is false. Equal strings count as at most.
    for (std::size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
        const char x = i < a.size() ? a[i] : '0';
        const char y = i < b.size() ? b[i] : '0';
        if (x != y) return x < y;
    }
    return true;
}

}  // namespace

NumberCulture NumberCulture::Invariant() { return NumberCulture(Kind::Point); }

// Relaxed order is enough because the kind is a single value and no other data is published along
// with it.
NumberCulture NumberCulture::Current() { return NumberCulture(gCurrentKind.load(std::memory_order_relaxed)); }

void NumberCulture::SetCurrentLanguageCode(std::string_view code) {
    gCurrentKind.store(kindForLanguage(code), std::memory_order_relaxed);
}

// The result is a length in bytes, since the no-break spaces take two or three bytes in UTF-8 and
// the caller steps over that many. pos must not lie past the end of text, or substr throws.
std::size_t NumberCulture::groupSeparatorAt(std::string_view text, std::size_t pos) const {
    const std::string_view rest = text.substr(pos);
    switch (kind_) {
        case Kind::Point:
            return rest.starts_with(',') ? 1 : 0;
        case Kind::CommaDot:
            return rest.starts_with('.') ? 1 : 0;
        case Kind::CommaSpace:
            if (rest.starts_with(' ')) return 1;
            if (rest.starts_with("\xC2\xA0")) return 2;      // no-break space
            if (rest.starts_with("\xE2\x80\xAF")) return 3;  // narrow no-break space
            return 0;
    }
    return 0;
}

void NumberCulture::appendGeneral(std::string& out, double value) const {
    if (std::isnan(value)) {
        out += "NaN";
        return;
    }
    if (std::isinf(value)) {
        out += value < 0 ? "-Infinity" : "Infinity";
        return;
    }
    if (value == 0) {  // negative zero too: it is not a negative value
        out += '0';
        return;
    }
    // Correctly rounded to 15 significant digits: [-]d.ddddddddddddddde[+-]x..
    char buf[32];
    // A precision of 14 puts 14 digits after the point, 15 with the leading one, which is why
    // digits below has 15 places and the point is there to be skipped.
    const char* const end = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 14).ptr;
    const char* p = buf;
    if (*p == '-') {
        out += '-';
        ++p;
    }
    char digits[15];
    int n = 0;
    digits[n++] = *p++;
    ++p;  // the point
    while (*p != 'e') digits[n++] = *p++;
    ++p;
    const bool negativeExponent = *p++ == '-';
    int exponent = 0;
    // The sign was stepped over above because from_chars takes no leading plus. The exponent is
    // the one after rounding: 999999999999999.9 has become 1.00000000000000e+15 here, so it takes
    // the exponent form below.
    std::from_chars(p, end, exponent);
    if (negativeExponent) exponent = -exponent;
    while (n > 1 && digits[n - 1] == '0') --n;

    const char point = decimalSeparator();
    if (exponent >= 15 || exponent <= -5) {
        out += digits[0];
        if (n > 1) {
            out += point;
            out.append(digits + 1, static_cast<std::size_t>(n - 1));
        }
        out += 'E';
        out += exponent < 0 ? '-' : '+';
        const int magnitude = std::abs(exponent);
        // The exponent has at least two digits: 1E+15 and 1E+308 stay as they are, while 1E-5
        // becomes 1E-05.
        if (magnitude < 10) out += '0';
        char e[8];
        out.append(e, std::to_chars(e, e + sizeof e, magnitude).ptr);
    } else if (exponent >= 0) {
        // whole counts the digits left of the point. For 1000000 the digits are "1" and whole is
        // 7, so six zeros follow; for 1234.5 they are "12345" and whole is 4, which splits them
        // into "1234" and "5".
        const int whole = exponent + 1;
        if (n <= whole) {
            out.append(digits, static_cast<std::size_t>(n));
            out.append(static_cast<std::size_t>(whole - n), '0');
        } else {
            out.append(digits, static_cast<std::size_t>(whole));
            out += point;
            out.append(digits + whole, static_cast<std::size_t>(n - whole));
        }
    } else {
        out += '0';
        out += point;
        // Restores the zeros between the point and the first digit: 0.00012 has exponent -4 and
        // digits "12", so three zeros go in front of them.
        out.append(static_cast<std::size_t>(-exponent - 1), '0');
        out.append(digits, static_cast<std::size_t>(n));
    }
}

std::string NumberCulture::formatGeneral(double value) const {
    std::string out;
    appendGeneral(out, value);
    return out;
}

std::optional<double> NumberCulture::parseDouble(std::string_view text) const {
    constexpr double inf = std::numeric_limits<double>::infinity();
    std::string_view s = trimBlanks(text);
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    // The sign is already removed here, so "-NaN" reads as NaN too and its sign is dropped.
    if (equalsIgnoreCase(s, "NaN")) return std::numeric_limits<double>::quiet_NaN();
    if (equalsIgnoreCase(s, "Infinity")) return negative ? -inf : inf;

    // Collect the significant digits (leading zeros dropped) and where the first of them stands.
    std::string digits;
    long long wholeSignificant = 0;  // significant digits before the decimal separator
    long long fractionZeros = 0;     // zeros after the separator before the first significant one
    bool anyDigit = false;
    std::size_t i = 0;
    while (i < s.size()) {
        const char c = s[i];
        if (isDigit(c)) {
            anyDigit = true;
            if (!digits.empty() || c != '0') {
                digits += c;
                ++wholeSignificant;
            }
            ++i;
        } else if (const std::size_t g = anyDigit ? groupSeparatorAt(s, i) : 0) {
            // A group separator counts only after a digit, and group sizes are not checked: with
            // Point, "1,000" is 1000 and "1,5" is 15. Text must therefore be read in the culture
            // it was written in.
            i += g;
        } else {
            break;
        }
    }
    if (i < s.size() && s[i] == decimalSeparator()) {
        ++i;
        for (; i < s.size() && isDigit(s[i]); ++i) {
            anyDigit = true;
            if (digits.empty() && s[i] == '0') {
                ++fractionZeros;
            } else {
                digits += s[i];
            }
        }
    }
    // Refuses empty text, a lone sign and a lone separator. "5." and ".5" pass, since one digit on
    // either side is enough.
    if (!anyDigit) return std::nullopt;
    long long exponent = 0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        std::size_t j = i + 1;
        bool negativeExponent = false;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) negativeExponent = s[j++] == '-';
        if (j < s.size() && isDigit(s[j])) {
            for (; j < s.size() && isDigit(s[j]); ++j) {
                // Further digits are consumed but no longer added once the exponent reaches a
                // billion, which keeps it from overflowing and is already far outside the double
                // range.
                if (exponent < 1'000'000'000) exponent = exponent * 10 + (s[j] - '0');
            }
            if (negativeExponent) exponent = -exponent;
            i = j;
        }
    }
    // Everything must have been consumed. An "e" without digits after it leaves i standing on the
    // "e", so "5e" is refused here.
    if (i != s.size()) return std::nullopt;

    const double zero = negative ? -0.0 : 0.0;
    if (digits.empty()) return zero;
    while (digits.back() == '0') digits.pop_back();
    // The exponent of the first significant digit. "1200" has four whole digits and gives 3;
    // "0.0012" has two zeros after the separator and gives -3, with digits "12" in both cases. A
    // written exponent is added on top.
    const long long scientific = (wholeSignificant > 0 ? wholeSignificant - 1 : -(fractionZeros + 1)) + exponent;
    const double huge = negative ? -inf : inf;
    auto overflow = [&]() -> double {
        // The largest double is written with 15 digits rounded up; read that text back to it.
        if (scientific == 308 && digitsAtMost(digits, kMaxDoubleDigits)) {
            return negative ? -std::numeric_limits<double>::max() : std::numeric_limits<double>::max();
        }
        return huge;
    };
    if (scientific > 308) return overflow();
    // Far below the smallest double, so the result is zero with its sign. Exponents from -400 up
    // go to from_chars, which decides between a tiny value and an underflow.
    if (scientific < -400) return zero;

    std::string canonical;
    canonical.reserve(digits.size() + 8);
    // One digit, a point, the rest and an exponent: from_chars expects "." in every culture. The
    // sign is left out and applied to the result.
    canonical += digits[0];
    if (digits.size() > 1) {
        canonical += '.';
        canonical.append(digits, 1);
    }
    canonical += 'e';
    canonical += std::to_string(scientific);
    double value = 0;
    const auto r = std::from_chars(canonical.data(), canonical.data() + canonical.size(), value);
    // from_chars reports overflow and underflow with the same error and leaves value alone, so the
    // sign of the exponent tells them apart.
    if (r.ec == std::errc::result_out_of_range) return scientific > 0 ? overflow() : zero;
    return negative ? -value : value;
}

// Unlike parseDouble it accepts no group separator, decimal separator or exponent, so "1,000" and
// "1e3" are NotANumber in every culture.
NumberCulture::IntResult NumberCulture::parseInt32(std::string_view text) const {
    std::string_view s = trimBlanks(text);
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    // Blank text and a lone sign both end up here.
    if (s.empty()) return {IntStatus::NotANumber, 0};
    long long magnitude = 0;
    for (const char c : s) {
        if (!isDigit(c)) return {IntStatus::NotANumber, 0};
        if (magnitude <= std::numeric_limits<std::int32_t>::max()) magnitude = magnitude * 10 + (c - '0');
    }
    const long long value = negative ? -magnitude : magnitude;
    if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max()) {
        return {IntStatus::OutOfRange, 0};
    }
    return {IntStatus::Ok, static_cast<std::int32_t>(value)};
}
