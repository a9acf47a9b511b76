#include "tools/player/label_check.h"

#include <algorithm>
#include <regex>
#include <sstream>
#include <string>
#include <unordered_map>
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
    // Plain ASCII without a tag reads as itself; most labels are, and parsing them every frame
    // was a good part of the check.
    if (std::all_of(text.begin(), text.end(), [](char c) { return c != '<' && !(c & 0x80); })) return text;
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
struct DialogueTexts {
    std::vector<std::string> speakers, bodies, choices;

    explicit DialogueTexts(const VNManager* vn) {
        if (!vn) return;
        for (const VNManager::Node& node : vn->nodes) {
            for (const VNManager::Line& line : node.lines) {
                VNManager::ShownLine shown = vn->SplitLine(vn->GetLocalizedText(line));
                speakers.push_back(std::move(shown.speaker));
                bodies.push_back(std::move(shown.body));
            }
            for (const VNManager::Choice& choice : node.choices) choices.push_back(vn->GetLocalizedChoice(choice));
        }
    }

    // The texts of the story in the scene (none without one). Putting its lines together again
    // is slow, so they are kept until the story, its language or the player's name changes.
    static const DialogueTexts& of(engine::App& app) {
        struct Key {
            engine::HandleRegistry::Id story;
            const engine::Locale* language = nullptr;
            std::string name;
            std::size_t nodes = 0;
            bool operator==(const Key&) const = default;
        };
        static Key cachedKey;
        static DialogueTexts cached{nullptr};
        const VNManager* vn = app.findObjectOfType<VNManager>(true);
        const auto* locale = app.findService<engine::Localization>();
        Key key;
        if (vn) key = {vn->handleId(), locale ? locale->selectedLocale() : nullptr, vn->playerName, vn->nodes.size()};
        if (!(key == cachedKey)) {
            cached = DialogueTexts(vn);
            cachedKey = std::move(key);
        }
        return cached;
    }

    bool shows(const std::string& text) const {
        for (std::size_t i = 0; i < bodies.size(); ++i)
            if (text == speakers[i] || bodies[i].rfind(text, 0) == 0) return true;
        return std::find(choices.begin(), choices.end(), text) != choices.end();
    }
};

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
    const std::string code = selected ? selected->code.substr(0, selected->code.find('-')) : "en";
    // Taking every piece out is slow and the labels on show change little from frame to frame:
    // verdicts are kept per text for the language in force, at most kMaxVerdicts of them (a
    // game shows a few hundred different texts; past the bound they are worked out again).
    constexpr std::size_t kMaxVerdicts = 4096;
    static std::string verdictCode;
    static const engine::Localization* verdictLocale = nullptr;
    static std::unordered_map<std::string, bool> verdicts;
    if (verdictCode != code || verdictLocale != &locale) {
        verdicts.clear();
        verdictCode = code;
        verdictLocale = &locale;
    }
    if (const auto known = verdicts.find(text); known != verdicts.end()) return known->second;
    std::string rest = text;
    for (const std::string& piece : keyPieces(locale, code))
        for (auto at = rest.find(piece); at != std::string::npos; at = rest.find(piece))
            rest.replace(at, piece.size(), "\n");
    bool composed = true;
    std::stringstream lines(rest);
    for (std::string line; composed && std::getline(lines, line);) composed = ruleOrNumber(plain(line));
    if (verdicts.size() >= kMaxVerdicts) verdicts.clear();
    verdicts.emplace(text, composed);
    return composed;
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
    // Looked up for the first label that needs them, once per check: a search of the scene and
    // the story's lines put together again for every label were most of a headless game's time.
    const DialogueTexts* dialogue = nullptr;
    for (engine::Label* label : app.findObjectsOfType<engine::Label>(!activeOnly)) {
        const std::string text = plain(label->text());
        if (text.empty()) continue;
        // Worked out only for a problem: most labels have none.
        const auto where = [label] { return pathOf(label->object()); };
        bool keyed = false;
        if (auto* t = label->getComponent<engine::LocalizedText>()) {
            const auto* texts = locale.texts(t->key());
            int languages = 0;
            for (const char* code : kLanguages)
                if (texts && texts->count(code) && !texts->at(code).empty()) ++languages;
            if (languages < 10)
                out.push_back({where(), "key '" + t->key() + "' has " + std::to_string(languages) + " of ten texts"});
            keyed = true;
        }
        // The cheap tests first: most labels without a key are numbers.
        if (!keyed && (ruleOrNumber(text) || (!playerName.empty() && text.find(playerName) != std::string::npos)))
            keyed = true;
        if (!keyed && !dialogue) dialogue = &DialogueTexts::of(app);
        if (!keyed && dialogue->shows(label->text())) keyed = true;
        if (!keyed && composedFromKeys(app, label->text())) keyed = true;
        if (!keyed) out.push_back({where(), "\"" + label->text() + "\" does not come from a key"});
        if (!label->textFitsBox()) {
            const engine::Rect ink = label->textBounds();
            const engine::Rect box = label->rectTransform().rect();
            out.push_back({where(), "\"" + label->text() + "\" is " + std::to_string(ink.width) + "x" +
                                        std::to_string(ink.height) + ", its box " + std::to_string(box.width) + "x" +
                                        std::to_string(box.height)});
        }
    }
    return out;
}

}  // namespace player
