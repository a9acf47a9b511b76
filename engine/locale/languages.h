#pragma once
// The ten interface languages: the code and the name in its own language, in the order the
// menus list them. Every list of the languages reads this one: the offered locales, the story's
// per-line translations and the language menu's flags.
#include <array>
#include <string_view>

namespace engine {

struct LanguageName {
    std::string_view code;  // two letters; a locale's code begins with it ("zh-CN")
    std::string_view name;
};

inline constexpr std::array<LanguageName, 10> kLanguages = {{{"tr", "Türkçe"},
                                                             {"en", "English"},
                                                             {"es", "Español"},
                                                             {"de", "Deutsch"},
                                                             {"it", "Italiano"},
                                                             {"fr", "Français"},
                                                             {"zh", "中文"},
                                                             {"ko", "한국어"},
                                                             {"ru", "Русский"},
                                                             {"ja", "日本語"}}};

}  // namespace engine
