/*
 * Checks the short form of amounts shown to the player: whole digits below a thousand, then at
 * most one decimal and a suffix. Values are cut, not rounded, so an amount never looks larger than
 * it is. The tests cover a fixed table, both sides of each suffix boundary and the decimal comma.
 * The separator comes from the current language, which is shared state, so each test sets it and
 * the fixture resets it.
 */
#include "game/player_data/number_formatter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "game/player_data/number_culture.h"

namespace {

class NumberFormatterTest : public ::testing::Test {
protected:
    void TearDown() override { NumberCulture::SetCurrentLanguageCode("en"); }
};

TEST_F(NumberFormatterTest, WritesTheDisplayTable) {
    NumberCulture::SetCurrentLanguageCode("en");
    // Cutting goes downwards, so 1999 gives "1.9K" but -3.2 gives "-4". Negative amounts get no
    // suffix. Past the last suffix the number in front grows: 1e66 / 1e60 is 1000000, hence
    // "1000000Nod".
    const std::pair<double, const char*> cases[] = {
        {0, "0"},
        {0.7, "0"},
        {999.99, "999"},
        {std::nextafter(1000.0, 0.0), "999"},
        {-3.2, "-4"},
        {-12.5, "-13"},
        {-0.5, "-1"},
        {-1200, "-1200"},
        {-1.5e20, "-1.5E+20"},
        {1000, "1K"},
        {1099, "1K"},
        {1999, "1.9K"},
        {2500, "2.5K"},
        {999999, "999.9K"},
        {1e6, "1M"},
        {1999999, "1.9M"},
        {1.5e9, "1.5B"},
        {999999999999999, "999.9T"},
        {1e15, "1Qa"},
        {1e23, "100Sx"},
        {1e24, "1Sp"},
        {1e63, "1000Nod"},
        {1e66, "1000000Nod"},
        {std::nan(""), "NaN"},
        {std::numeric_limits<double>::infinity(), "Infinity"},
        {-std::numeric_limits<double>::infinity(), "-Infinity"},
    };
    for (const auto& [amount, text] : cases) EXPECT_EQ(NumberFormatter::Format(amount), text) << text;
}

TEST_F(NumberFormatterTest, EveryPowerOfAThousandStartsItsSuffix) {
    NumberCulture::SetCurrentLanguageCode("en");
    for (std::size_t k = 1; k < NumberFormatter::Suffixes.size(); ++k) {
        // Parsing the text gives the double nearest to the power; multiplying by 1000 again and
        // again could drift from it.
        const double power = std::stod("1e" + std::to_string(3 * k));
        const std::string below = k == 1 ? "999" : "999.9" + std::string(NumberFormatter::Suffixes[k - 1]);
        EXPECT_EQ(NumberFormatter::Format(power), "1" + std::string(NumberFormatter::Suffixes[k])) << k;
        // The double just below 1e6 must read "999.9K". Dividing it by 1000 may round up to 1000,
        // which would show as "1000K".
        EXPECT_EQ(NumberFormatter::Format(std::nextafter(power, 0.0)), below) << k;
    }
}

TEST_F(NumberFormatterTest, CommaCulturesWriteADecimalComma) {
    for (const char* language : {"de", "tr", "fr", "es", "it", "ru"}) {
        NumberCulture::SetCurrentLanguageCode(language);
        EXPECT_EQ(NumberFormatter::Format(2500), "2,5K") << language;
        EXPECT_EQ(NumberFormatter::Format(1999999), "1,9M") << language;
        EXPECT_EQ(NumberFormatter::Format(1000), "1K") << language;
        EXPECT_EQ(NumberFormatter::Format(-12.5), "-13") << language;
        EXPECT_EQ(NumberFormatter::Format(-1.5e20), "-1,5E+20") << language;
    }
}

}  // namespace
