#include "tools/player/label_check.h"

#include <algorithm>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/app.h"
#include "engine/locale/localization.h"
#include "engine/locale/localized_text.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_layout.h"
#include "game/player_data/number_formatter.h"
#include "game/story/vn_manager.h"

namespace player {

namespace {

// The text without its rich-text tags.
std::string plain(const std::string& text) {
    std::string out;
    for (const engine::StyledChar& c : engine::parseRichText(text, true, 10.f, engine::FontStyle::Normal)) {
        char32_t cp = c.character;
        if (cp < 0x80)
            out += static_cast<char>(cp);
        else if (cp == 0xA0)
            out += ' ';  // a no-break space, such as the one that keeps a value's arrow on its line
        else
            out += "\x01";  // any other script counts as letters
    }
    return out;
}

bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '\x01'; }

// Texts with letters that need no key: an amount with its short-scale suffix ("1.5K"), a
// multiplier ("x1.5"), the farm's "MAX 10/10", "Infinity"/"NaN" from the formatter.
bool ruleOrNumber(const std::string& text) {
    std::string letters;
    for (char c : text)
        if (isLetter(c)) letters += c;
    if (letters.empty()) return true;
    for (std::string_view s : NumberFormatter::Suffixes)
        if (!s.empty() && letters == s) return true;
    if (letters == "x" && text.find('x') == text.find_first_not_of(' ')) return true;
    // A screen size, "1920 x 1080", reads the same in every language.
    if (letters == "x" && std::regex_match(text, std::regex("[0-9]+ x [0-9]+"))) return true;
    // A full row or node says "MAX", alone or over its count, in every language.
    if (letters == "MAX" && text.find("MAX") == text.find_first_not_of(' ')) return true;
    return letters == "Infinity" || letters == "NaN";
}

// The story's texts come from its own graph, which carries all ten languages per line and
// choice: a dialogue label passes when it shows the language in force's speaker, choice, or a
// line (whole, or its start while the line types).
bool fromDialogue(engine::App& app, const std::string& text) {
    const VNManager* vn = app.findObjectOfType<VNManager>(true);
    if (!vn) return false;
    for (const VNManager::Node& node : vn->nodes) {
        for (const VNManager::Line& line : node.lines) {
            const VNManager::ShownLine shown = vn->SplitLine(vn->GetLocalizedText(line));
            if (text == shown.speaker || shown.body.rfind(text, 0) == 0) return true;
        }
        for (const VNManager::Choice& choice : node.choices)
            if (text == vn->GetLocalizedChoice(choice)) return true;
    }
    return false;
}

// The literal pieces of every complete key's text in the language in force (a template's text
// between its "{n}" gaps), longest first: what code may put together into one label.
const std::vector<std::string>& keyPieces(engine::Localization& locale, const std::string& code) {
    static std::string cachedCode;
    static const engine::Localization* cachedLocale = nullptr;
    static std::vector<std::string> pieces;
    if (cachedCode == code && cachedLocale == &locale && !pieces.empty()) return pieces;
    cachedCode = code;
    cachedLocale = &locale;
    pieces.clear();
    for (const auto& [table, keys] : locale.tables())
        for (const auto& [key, texts] : keys) {
            int languages = 0;
            for (const char* c : kLanguages)
                if (texts.count(c) && !texts.at(c).empty()) ++languages;
            const auto it = texts.find(code);
            if (languages < 10 || it == texts.end()) continue;
            static const std::regex gap("\\{[0-9]+\\}|\\n");
            for (std::sregex_token_iterator p(it->second.begin(), it->second.end(), gap, -1), end; p != end; ++p) {
                std::string piece = *p;
                while (!piece.empty() && piece.back() == ' ') piece.pop_back();
                if (piece.size() >= 3 &&
                    std::any_of(piece.begin(), piece.end(), [](char ch) { return isLetter(ch) || (ch & 0x80); }))
                    pieces.push_back(piece);
            }
        }
    std::sort(pieces.begin(), pieces.end(),
              [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
    return pieces;
}

// A label that code puts together from keyed texts and numbers ("Level: 2/5", a node's info
// lines): once every keyed piece is taken out, what is left on each line is a number or a rule.
bool composedFromKeys(engine::App& app, const std::string& text) {
    auto& locale = app.service<engine::Localization>();
    const engine::Locale* selected = locale.selectedLocale();
    std::string rest = text;
    const std::string code = selected ? selected->code.substr(0, selected->code.find('-')) : "en";
    for (const std::string& piece : keyPieces(locale, code))
        for (auto at = rest.find(piece); at != std::string::npos; at = rest.find(piece))
            rest.replace(at, piece.size(), "\n");
    std::stringstream lines(rest);
    for (std::string line; std::getline(lines, line);)
        if (!ruleOrNumber(plain(line))) return false;
    return true;
}

}  // namespace

std::string pathOf(const engine::Object& o) {
    std::string p = o.name();
    for (const engine::Transform* t = o.transform().parent(); t; t = t->parent()) p = t->object().name() + "/" + p;
    return p;
}

// What is wrong with the labels of the running scene, active or waiting to be shown.
std::vector<LabelProblem> checkLabels(engine::App& app, const std::string& playerName, bool activeOnly) {
    std::vector<LabelProblem> out;
    auto& locale = app.service<engine::Localization>();
    for (engine::Label* label : app.findObjectsOfType<engine::Label>(!activeOnly)) {
        const std::string where = pathOf(label->object());
        const std::string text = plain(label->text());
        if (text.empty()) continue;
        bool keyed = false;
        if (auto* t = label->getComponent<engine::LocalizedText>()) {
            const auto* texts = locale.texts(t->key());
            int languages = 0;
            for (const char* code : kLanguages)
                if (texts && texts->count(code) && !texts->at(code).empty()) ++languages;
            if (languages < 10)
                out.push_back({where, "key '" + t->key() + "' has " + std::to_string(languages) + " of ten texts"});
            keyed = true;
        }
        if (!keyed && fromDialogue(app, label->text())) keyed = true;
        if (!keyed && composedFromKeys(app, label->text())) keyed = true;
        if (!keyed && !ruleOrNumber(text) && (playerName.empty() || text.find(playerName) == std::string::npos))
            out.push_back({where, "\"" + label->text() + "\" does not come from a key"});
        if (!label->textFitsBox()) {
            const engine::Rect ink = label->textBounds();
            const engine::Rect box = label->rectTransform().rect();
            out.push_back({where, "\"" + label->text() + "\" is " + std::to_string(ink.width) + "x" +
                                      std::to_string(ink.height) + ", its box " + std::to_string(box.width) + "x" +
                                      std::to_string(box.height)});
        }
    }
    return out;
}

}  // namespace player
