// Character classes by Unicode general category, and walking UTF-8 by code point.
#include "engine/core/unicode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace engine::unicode;

// Category decides the expected values, not looks. '_' and '・' are punctuation, while '+', '$',
// '<', '|' and '~' are symbols and 'ー' is a modifier letter, so those count as neither. Tab,
// newline and U+0085 are control characters that do count as white space; U+0000 is one that does
// not.
TEST(Unicode, WhiteSpaceAndPunctuationByCategory) {
    struct Case {
        char32_t c;
        bool space, punct;
    } cases[] = {
        {U' ', true, false},     {U'\t', true, false},     {U'\n', true, false},  {0x00A0, true, false},
        {0x3000, true, false},   {0x2028, true, false},    {0x2029, true, false}, {0x0085, true, false},
        {U',', false, true},     {U'.', false, true},      {U'!', false, true},   {U'?', false, true},
        {U'-', false, true},     {U'_', false, true},      {U'(', false, true},   {U'"', false, true},
        {U'¿', false, true},     {U'¡', false, true},      {U'«', false, true},   {U'…', false, true},
        {U'—', false, true},     {U'。', false, true},     {U'、', false, true},  {U'「', false, true},
        {U'」', false, true},    {U'！', false, true},     {U'？', false, true},  {U'・', false, true},
        {U'，', false, true},    {0x1F10, false, false},   {U'a', false, false},  {U'Z', false, false},
        {U'7', false, false},    {U'ğ', false, false},     {U'Ж', false, false},  {U'木', false, false},
        {U'한', false, false},   {U'の', false, false},    {U'ー', false, false}, {U'+', false, false},
        {U'$', false, false},    {U'<', false, false},     {U'|', false, false},  {U'~', false, false},
        {0x1F600, false, false}, {0x10FFFF, false, false}, {0, false, false},
    };
    for (const Case& k : cases) {
        // The code point is printed as a hex number because several cases have no visible glyph.
        EXPECT_EQ(isWhiteSpace(k.c), k.space) << std::hex << unsigned(k.c);
        EXPECT_EQ(isPunctuation(k.c), k.punct) << std::hex << unsigned(k.c);
    }
}

TEST(Unicode, WalksByCodePoint) {
    struct Case {
        std::string text;
        std::vector<char32_t> points;
    } cases[] = {
        {"", {}},
        {"Ab", {U'A', U'b'}},
        {"ğü", {U'ğ', U'ü'}},
        {"木の。", {U'木', U'の', U'。'}},
        {"\xF0\x9F\x98\x80!", {0x1F600, U'!'}},
        {"a\xFF"
         "b",
         {U'a', kReplacement, U'b'}},                                  // a stray byte
        {"\xE6\x9C", {kReplacement, kReplacement}},                    // cut off: each byte on its own
        {"\xC0\xAF", {kReplacement, kReplacement}},                    // over-long '/'
        {"\xED\xA0\x80", {kReplacement, kReplacement, kReplacement}},  // a surrogate
        {"\xF4\x90\x80\x80", {kReplacement, kReplacement, kReplacement, kReplacement}},  // past U+10FFFF
    };
    for (const Case& k : cases) {
        std::vector<char32_t> got;
        // The loop has no increment of its own: decode takes i by reference and moves it past what
        // it read. For "木の。" i goes 0, 3, 6, 9.
        for (std::size_t i = 0; i < k.text.size();) {
            const std::size_t before = i;
            got.push_back(decode(k.text, i));
            // Broken bytes must advance the index too, or this loop would never end; the assertion
            // leaves the test instead.
            ASSERT_GT(i, before);
        }
        EXPECT_EQ(got, k.points) << k.text;
        // length has to agree with decode on broken text as well: the cut-off "\xE6\x9C" counts as
        // 2.
        EXPECT_EQ(length(k.text), k.points.size()) << k.text;
        std::string again;
        for (char32_t c : got) append(again, c);
        // A replaced byte cannot be recovered from the replacement character, so the round trip is
        // compared only for text that decoded without one.
        if (std::find(got.begin(), got.end(), kReplacement) == got.end()) {
            EXPECT_EQ(again, k.text);
        }
    }
    // At the end of the text decode returns 0 and leaves the index where it was, so a loop has to
    // stop on the index, as the one above does.
    std::size_t end = 3;
    EXPECT_EQ(decode("abc", end), 0u);
    EXPECT_EQ(end, 3u);
}
