#pragma once
// The interface languages, with the two-letter code prefix each one matches: the languages of
// engine/locale/languages.h, in its order.
#include <cstddef>
#include <optional>
#include <string_view>

#include "engine/locale/languages.h"

enum class LanguageType {
    Turkish = 0,
    English = 1,
    Spanish = 2,
    German = 3,
    Italian = 4,
    French = 5,
    Chinese = 6,
    Korean = 7,
    Russian = 8,
    Japanese = 9
};

static_assert(engine::kLanguages.size() == static_cast<std::size_t>(LanguageType::Japanese) + 1);

// The code prefix of a language ("tr", "en", ...); empty for a value outside the enumeration.
constexpr std::string_view languageCodePrefix(LanguageType language) {
    const auto i = static_cast<std::size_t>(language);
    return i < engine::kLanguages.size() ? engine::kLanguages[i].code : std::string_view();
}

// The language of a two-letter code; none for a code that is not one of the ten.
constexpr std::optional<LanguageType> languageOfCode(std::string_view code) {
    for (std::size_t i = 0; i < engine::kLanguages.size(); ++i)
        if (engine::kLanguages[i].code == code) return static_cast<LanguageType>(i);
    return std::nullopt;
}
