/*
 * Pins how numbers become text and text becomes numbers, both for the invariant culture and for
 * the one chosen by language code. Tables of pairs fix the exact forms at the edges of double and
 * int, and a seeded random loop checks that writing and reading agree. The current culture is
 * shared by the whole process, so tests set a language before they read with it and the fixture
 * puts English back. The last test follows the same parsing into the cheat field, which also
 * refuses values that are not finite and logs a warning for them.
 */
#include "game/player_data/number_culture.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <locale>
#include <random>
#include <string>

#include "engine/core/log.h"
#include "game/player_data/cheat_input.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
// The largest finite double, about 1.7976931348623157E+308; its 15-digit text rounds up past it,
// which the parsing table below relies on.
constexpr double kMax = std::numeric_limits<double>::max();

// A process locale with a decimal comma and grouping, which must not leak into saved texts.
struct CommaPunct : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    // The byte value 3, not the character '3': digits are grouped in threes, so a stream using
    // this locale would write 1000000 as 1.000.000.
    std::string do_grouping() const override { return "\3"; }
};

// Captures the log for the cheat field test and keeps it off stderr; the sink has to be removed
// again because the log outlives each test.
class CultureTest : public ::testing::Test {
protected:
    void SetUp() override {
        log_ = std::make_shared<engine::CaptureSink>();
        engine::Log::get().addSink(log_);
        engine::Log::get().setStderr(false);
    }
    void TearDown() override {
        engine::Log::get().removeSink(log_);
        engine::Log::get().setStderr(true);
        NumberCulture::SetCurrentLanguageCode("en");
    }
    std::shared_ptr<engine::CaptureSink> log_;
};

TEST_F(CultureTest, LanguagesChooseTheirDecimalSeparator) {
    // The part before '-' or '_' decides and case is ignored, so "de-DE" and "FR" take a comma. A
    // language outside the comma group, such as "pt-BR", and an empty code fall back to the point.
    const std::pair<const char*, char> cases[] = {
        {"tr", ','},    {"de", ','},      {"fr", ','},    {"es", ','}, {"it", ','},    {"ru", ','},
        {"en", '.'},    {"zh", '.'},      {"ko", '.'},    {"ja", '.'}, {"de-DE", ','}, {"FR", ','},
        {"ru_RU", ','}, {"zh-Hans", '.'}, {"pt-BR", '.'}, {"", '.'},
    };
    for (const auto& [code, separator] : cases) {
        NumberCulture::SetCurrentLanguageCode(code);
        EXPECT_EQ(NumberCulture::Current().decimalSeparator(), separator) << code;
        EXPECT_EQ(NumberCulture::Invariant().decimalSeparator(), '.') << code;
    }
}

TEST_F(CultureTest, GeneralFormWritesTheDocumentedTexts) {
    // The new locale owns the facet and deletes it. The global locale affects the whole process,
    // so the checks inside are EXPECTs, which do not return early and skip the restore at the end.
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaPunct));
    // At most 15 significant digits are kept, so 0.1 + 0.2 reads "0.3". Plain digits run from
    // 0.0001 up to below 1E+15, and outside that range the exponent has at least two digits.
    // Negative zero loses its sign.
    const std::pair<double, const char*> cases[] = {
        {0.0, "0"},
        {-0.0, "0"},
        {0.5, "0.5"},
        {-2.5, "-2.5"},
        {1e6, "1000000"},
        {1.0 / 3.0, "0.333333333333333"},
        {0.1 + 0.2, "0.3"},
        {1e15, "1E+15"},
        {1.5e20, "1.5E+20"},
        {1e-4, "0.0001"},
        {1e-5, "1E-05"},
        {999999999999999.0, "999999999999999"},
        {9999999999999999.0, "1E+16"},  // rounding to 15 digits carries into the exponent
        {123456789012345678.0, "1.23456789012346E+17"},
        {0.000123456789012345678, "0.000123456789012346"},
        {-1e100, "-1E+100"},
        {kMax, "1.79769313486232E+308"},
        {std::numeric_limits<double>::denorm_min(), "4.94065645841247E-324"},
        {std::nan(""), "NaN"},
        {kInf, "Infinity"},
        {-kInf, "-Infinity"},
    };
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(NumberCulture::Invariant().formatGeneral(value), text) << text;
    }
    std::locale::global(previous);
}

TEST_F(CultureTest, InvariantParsingAcceptsTheStandardForms) {
    // Commas in the whole part are dropped without checking group sizes, so "1,5" is 15. Too large
    // a number becomes infinity and too small a one zero, not a failure. "1.79769313486232E+308"
    // lies slightly above the largest double yet must read as that double, or a saved maximum
    // would come back as infinity; one step more in the last digit does give infinity.
    const std::pair<const char*, double> cases[] = {
        {"0", 0},
        {" 1.5 ", 1.5},
        {"\t-3\n", -3},
        {"+2", 2},
        {"1,000", 1000},
        {"1,000,000.25", 1000000.25},
        {"1,5", 15},
        {"1e3", 1000},
        {"1E+15", 1e15},
        {"2.5e-3", 0.0025},
        {".5", 0.5},
        {"5.", 5},
        {"007", 7},
        {"0.30000000000000004", 0.1 + 0.2},
        {"1e400", kInf},
        {"-1e400", -kInf},
        {"1e-400", 0},
        {"Infinity", kInf},
        {"-Infinity", -kInf},
        {"infinity", kInf},
        {"1.79769313486232E+308", kMax},
        {"-1.79769313486232E+308", -kMax},
        {"1.79769313486233E+308", kInf},
        {"4.94065645841247E-324", std::numeric_limits<double>::denorm_min()},
    };
    for (const auto& [text, value] : cases) {
        const auto parsed = NumberCulture::Invariant().parseDouble(text);
        ASSERT_TRUE(parsed.has_value()) << '"' << text << '"';
        EXPECT_EQ(*parsed, value) << '"' << text << '"';
    }
    // NaN equals nothing, itself included, so it cannot sit in the table above.
    const auto nan = NumberCulture::Invariant().parseDouble("NaN");
    ASSERT_TRUE(nan.has_value());
    EXPECT_TRUE(std::isnan(*nan));
    // -0.0 == 0.0 holds, so only the sign bit shows that the minus was kept.
    EXPECT_TRUE(std::signbit(*NumberCulture::Invariant().parseDouble("-0")));
}

TEST_F(CultureTest, InvariantParsingRejectsWhatIsNotANumber) {
    // A group separator needs a digit before it and may not follow the decimal point, hence ",5"
    // and "1.5,3" fail. Digits outside ASCII fail too, and of the short forms "Inf" is not taken.
    for (const char* text : {"",      " ", "abc", "1.2.3", "1e",   "1e+", "--1", "+-1", "1 2",   "0x10", ",5",
                             "1.5,3", ".", "+",   "e5",    "NaNx", "Inf", "1-",  "(1)", "1_000", "١"}) {
        EXPECT_EQ(NumberCulture::Invariant().parseDouble(text), std::nullopt) << '"' << text << '"';
    }
}

TEST_F(CultureTest, GeneralFormOfFifteenDigitsReadsBackExactly) {
    std::mt19937_64 rng(20240611);
    // Whole numbers of up to 15 digits fit the written form without rounding, so they must come
    // back exactly.
    std::uniform_int_distribution<long long> whole(0, 999'999'999'999'999);
    const NumberCulture c = NumberCulture::Invariant();
    for (int i = 0; i < 20000; ++i) {
        const double gold = static_cast<double>(whole(rng));
        ASSERT_EQ(c.parseDouble(c.formatGeneral(gold)), gold) << c.formatGeneral(gold);
        // Any double: writing what was read changes nothing more.
        const double any = std::bit_cast<double>(rng());
        // Random bits also give NaN, infinities and denormals. The first writing may round, so the
        // texts are compared instead of the values, which also lets NaN match.
        const std::string once = c.formatGeneral(any);
        ASSERT_EQ(c.formatGeneral(*c.parseDouble(once)), once);
    }
}

TEST_F(CultureTest, CurrentCultureParsingUsesItsSeparators) {
    struct Case {
        const char* language;
        const char* text;
        double value;
    };
    // The group separator changes with the language: in German "2.5" is 25. French and Russian
    // groups may be split by a plain space, U+00A0 or U+202F. Those literals are cut in two
    // because a hex escape would otherwise swallow the digits that follow it.
    const Case cases[] = {
        {"de", "2,5", 2.5},
        {"de", "1.234,5", 1234.5},
        {"de", "2.5", 25},
        {"tr", "-0,75", -0.75},
        {"en", "2,5", 25},
        {"en", "1,234.5", 1234.5},
        {"fr", "1 234,5", 1234.5},
        {"fr",
         "1\xC2\xA0"
         "234,5",
         1234.5},
        {"ru",
         "1\xE2\x80\xAF"
         "000",
         1000},
    };
    for (const Case& c : cases) {
        NumberCulture::SetCurrentLanguageCode(c.language);
        EXPECT_EQ(NumberCulture::Current().parseDouble(c.text), c.value) << c.language << " " << c.text;
    }
    NumberCulture::SetCurrentLanguageCode("de");
    // A second decimal separator makes the text invalid; in English the same commas would be group
    // separators.
    EXPECT_EQ(NumberCulture::Current().parseDouble("1,2,3"), std::nullopt);
}

TEST_F(CultureTest, IntegersTakeBlanksAndASignOnly) {
    using S = NumberCulture::IntStatus;
    struct Case {
        const char* text;
        S status;
        int value;
    };
    // A text that is no number at all counts as NotANumber even when its digits already overflow,
    // as the last row shows, so the parser must look at the whole text before it reports
    // OutOfRange.
    const Case cases[] = {
        {"3", S::Ok, 3},
        {" 42 ", S::Ok, 42},
        {"+7", S::Ok, 7},
        {"-2147483648", S::Ok, std::numeric_limits<int>::min()},
        {"2147483647", S::Ok, std::numeric_limits<int>::max()},
        {"2147483648", S::OutOfRange, 0},
        {"-2147483649", S::OutOfRange, 0},
        {"99999999999999999999999", S::OutOfRange, 0},
        {"", S::NotANumber, 0},
        {"-", S::NotANumber, 0},
        {"1.0", S::NotANumber, 0},
        {"1,000", S::NotANumber, 0},
        {"1e3", S::NotANumber, 0},
        {"4 2", S::NotANumber, 0},
        {"99999999999999999999x", S::NotANumber, 0},
    };
    // Group and decimal separators are refused in both cultures, so "1,000" and "1.0" give the
    // same status whichever is current.
    for (const char* language : {"en", "de"}) {
        NumberCulture::SetCurrentLanguageCode(language);
        for (const Case& c : cases) {
            const auto r = NumberCulture::Current().parseInt32(c.text);
            EXPECT_EQ(r.status, c.status) << '"' << c.text << '"';
            // The value is compared only on Ok; the zeros in the other rows are fillers.
            if (c.status == S::Ok) {
                EXPECT_EQ(r.value, c.value) << '"' << c.text << '"';
            }
        }
    }
}

TEST_F(CultureTest, CheatFieldTakesFiniteNumbersOfTheCurrentCulture) {
    const std::pair<const char*, double> accepted[] = {
        {"5000", 5000}, {"1e6", 1e6},    {"123456789", 123456789}, {" 12 ", 12},
        {"-3.5", -3.5}, {"1,000", 1000}, {"3e38", 3e38},
    };
    for (const auto& [text, value] : accepted) EXPECT_EQ(ParseCheatGold(text), value) << text;
    EXPECT_TRUE(log_->entries().empty());

    // "1e400", "NaN" and "Infinity" parse as doubles, so it is the field's own test for finite
    // values that turns them away.
    for (const char* text : {"abc", "", "12abc", "1e400", "NaN", "Infinity", "-Infinity"}) {
        // Cleared for each text, so the count of one warning belongs to this text alone.
        log_->clear();
        EXPECT_EQ(ParseCheatGold(text), std::nullopt) << text;
        EXPECT_EQ(log_->count(engine::LogLevel::Warning), 1) << text;
        EXPECT_TRUE(log_->contains(std::string("\"") + text + "\"")) << text;
    }

    NumberCulture::SetCurrentLanguageCode("de");
    EXPECT_EQ(ParseCheatGold("2,5"), 2.5);
    EXPECT_EQ(ParseCheatGold("1.000"), 1000);
}

}  // namespace
