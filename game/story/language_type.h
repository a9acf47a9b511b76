#pragma once
// The interface languages, with the two-letter code prefix each one matches.
#include <string_view>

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

// The code prefix of a language ("tr", "en", ...); empty for a value outside the enumeration.
constexpr std::string_view languageCodePrefix(LanguageType language) {
    switch (language) {
        case LanguageType::Turkish:
            return "tr";
        case LanguageType::English:
            return "en";
        case LanguageType::Spanish:
            return "es";
        case LanguageType::German:
            return "de";
        case LanguageType::Italian:
            return "it";
        case LanguageType::French:
            return "fr";
        case LanguageType::Chinese:
            return "zh";
        case LanguageType::Korean:
            return "ko";
        case LanguageType::Russian:
            return "ru";
        case LanguageType::Japanese:
            return "ja";
    }
    return {};
}
