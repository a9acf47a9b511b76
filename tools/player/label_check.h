#pragma once
// The checks every shown label must pass, in any language: letters only from a key that has all
// ten texts (or from the story's own ten-language lines, a number, a rule's literal text or the
// player's name), and the laid-out text inside its box.
#include <string>
#include <vector>

namespace engine {
class App;
class Object;
}  // namespace engine

namespace player {

inline constexpr const char* kLanguages[] = {"tr", "en", "es", "de", "it", "fr", "zh", "ko", "ru", "ja"};

struct LabelProblem {
    std::string where, what;
};

// The object's path from its root, "Canvas/Panel/Text".
std::string pathOf(const engine::Object& o);

// What is wrong with the labels of the loaded scenes; `activeOnly` skips labels not on show.
std::vector<LabelProblem> checkLabels(engine::App& app, const std::string& playerName, bool activeOnly = false);

}  // namespace player
