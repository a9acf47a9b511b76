/*
 * Plays a graph of nodes as a small state machine driven by clicks. StartVN enters a node,
 * startNode stores and announces its index, and showLine displays the line at lineIndex_ and
 * starts the typeBody routine. update either completes the typing text or moves to the next line;
 * past the last line, showLine opens the choices or ends the dialogue. While the name panel is
 * open, clicks do not advance, and OnNameEntered moves on instead. nodeIndex_, lineIndex_, typing_
 * and body_ are shared between the routine and the click handling, so a running routine is stopped
 * before another starts.
 */
#include "game/story/vn_manager.h"

#include <array>
#include <utility>

#include "engine/audio/audio_source.h"
#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/unicode.h"
#include "engine/locale/languages.h"
#include "engine/locale/localization.h"
#include "engine/store/settings_store.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "game/player_data/player_data.h"

namespace {

constexpr std::string_view kPlaceholder = "{player}";

// Works on decoded characters, so white space outside ASCII is trimmed too. The result is a view
// into `s`, whose text must outlive it; a text of white space alone gives an empty view.
std::string_view trim(std::string_view s) {
    std::size_t begin = 0;
    while (begin < s.size()) {
        std::size_t next = begin;
        if (!engine::unicode::isWhiteSpace(engine::unicode::decode(s, next))) break;
        begin = next;
    }
    std::size_t end = begin;
    // Scans forward and remembers the end of the last visible character, as UTF-8 is decoded from
    // the front. For "  ab c " begin is 2 and end becomes 6, which leaves "ab c".
    for (std::size_t i = begin; i < s.size();) {
        const char32_t c = engine::unicode::decode(s, i);
        if (!engine::unicode::isWhiteSpace(c)) end = i;
    }
    return s.substr(begin, end - begin);
}

// Tabs and line breaks count as well, so SanitizeName drops them even inside a name: "Ann", a tab
// and "Lee" become "AnnLee".
bool isControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

}  // namespace

// ---- Text selection ---------------------------------------------------------------------------

std::string VNManager::pick(const Translations& t, const std::string& fallback, const engine::Locale* locale) {
    if (!locale) return fallback;
    // The first language whose code begins the locale's code wins, so a regional code such as
    // "en-US" finds "en". The same index selects the field, so kFields must keep the order and
    // length of kLanguages.
    for (std::size_t i = 0; i < engine::kLanguages.size(); ++i)
        if (locale->code.rfind(engine::kLanguages[i].code, 0) == 0) {
            const std::string& field = t.*Translations::kFields[i];
            return field.empty() ? fallback : field;
        }
    return fallback;
}

const engine::Locale* VNManager::locale() const {
    auto* l = app().findService<engine::Localization>();
    // Without a localization service this is null, and pick then returns the default text.
    return l ? l->selectedLocale() : nullptr;
}

std::string VNManager::GetLocalizedText(const Line& line) const { return pick(line, line.text, locale()); }

std::string VNManager::GetLocalizedChoice(const Choice& choice) const {
    return pick(choice, choice.choiceText, locale());
}

std::string VNManager::ReplacePlayerName(const std::string& text) const {
    std::string out;
    std::size_t from = 0;
    // The search resumes after the placeholder in the source text, so the inserted name is never
    // scanned itself. "Hi {player}!" with "James" gives "Hi ", "James", and then "!" from the
    // final append.
    for (std::size_t at; (at = text.find(kPlaceholder, from)) != std::string::npos; from = at + kPlaceholder.size()) {
        out.append(text, from, at - from);
        out += playerName;
    }
    out.append(text, from, std::string::npos);
    return out;
}

VNManager::ShownLine VNManager::SplitLine(const std::string& picked) const {
    ShownLine shown;
    const std::size_t bar = picked.find('|');
    // Splits only at a single bar: "Ann|Hello" gives speaker "Ann" and body "Hello", while "a|b|c"
    // stays whole as a body with no speaker.
    if (bar != std::string::npos && picked.find('|', bar + 1) == std::string::npos) {
        shown.speaker = std::string(trim(std::string_view(picked).substr(0, bar)));
        shown.body = std::string(trim(std::string_view(picked).substr(bar + 1)));
    } else {
        shown.body = std::string(trim(picked));
    }
    // The name goes in after the split, because SanitizeName lets '|' through and such a name
    // would otherwise change where the line is cut.
    shown.speaker = ReplacePlayerName(shown.speaker);
    shown.body = ReplacePlayerName(shown.body);
    return shown;
}

std::string VNManager::SanitizeName(const std::string& raw) {
    // A name is put into rich-text lines and replaces "{player}": brackets would turn it into
    // markup or into another placeholder.
    std::string kept;
    for (std::size_t i = 0; i < raw.size();) {
        const char32_t c = engine::unicode::decode(raw, i);
        if (c == U'<' || c == U'>' || c == U'{' || c == U'}' || isControl(c) || c == engine::unicode::kReplacement)
            continue;
        engine::unicode::append(kept, c);
    }
    std::string_view name = trim(kept);
    std::size_t end = 0;
    // Counts decoded characters, not bytes, so the cut cannot fall inside a multi-byte character.
    for (std::size_t n = 0; end < name.size() && n < kMaxNameLength; ++n) engine::unicode::decode(name, end);
    // Trimmed again because the cut may leave a space at the end: "Maximilian Anne Lee" is cut
    // after 16 characters to "Maximilian Anne " and becomes "Maximilian Anne".
    return std::string(trim(name.substr(0, end)));
}

// ---- Lifecycle --------------------------------------------------------------------------------

void VNManager::prepare() {
    // Both start and each StartVN come through here. Without this guard the submit button would
    // gain a handler per call, and one press would skip several lines.
    if (prepared_) return;
    prepared_ = true;
    auto& source = object().addComponent<engine::AudioSource>();
    source.playOnAwake = false;
    source.setOutputGroup(mixerGroup);
    source_ = &source;
    if (auto* b = submitNameButton.get()) b->onClick.subscribe(*this, [this] { OnNameEntered(); });
    if (engine::SettingsStore* store = app().store(); store && store->hasKey(kPlayerNameKey)) {
        const std::string raw = store->getString(kPlayerNameKey);
        const std::string stored = SanitizeName(raw);
        if (!stored.empty()) playerName = stored;
        // The store keeps the name in use, not what the file held: a huge stored name would
        // otherwise be written again by every save.
        if (stored != raw) {
            engine::logWarning("VNManager: the stored ", kPlayerNameKey, " (", raw.size(),
                               " bytes) is not a usable name; \"", playerName, "\" is kept instead");
            if (stored.empty())
                store->deleteKey(kPlayerNameKey);
            else
                store->setString(kPlayerNameKey, stored);
        }
    }
}

void VNManager::start() {
    // Another component may have started a node before this first frame (the skill tree's
    // creation pass on a complete tree): that dialogue stands.
    const bool startedEarly = active_;
    prepare();
    if (startedEarly) return;
    // startNode stores the index of each node it enters, so a story left in node 0 begins again,
    // while one left at node 3 stays closed and is not resumed.
    if (PlayerData::GetFloat(PlayerStat::VNIndex) == 0.f) {
        StartVN(0);
    } else {
        setPanel(false);
        active_ = false;
    }
}

void VNManager::update(float) {
    if (!active_) return;
    engine::Input& input = app().input();
    // Checked before the mouse, so a click cannot advance past the line that asks for a name.
    if (askingForName()) {
        if (input.getKeyDown(engine::Key::Return)) {
            OnNameEntered();
        } else if (auto* field = nameInputField.get(); field && !field->isFocused()) {
            // A click beside the field would leave the player typing into nothing.
            field->activateInputField();
        }
        return;
    }
    if (!input.getMouseButtonDown(0)) return;
    if (auto* events = app().findService<engine::EventSystem>())
        if (engine::Object* selected = events->currentSelected(); selected && selected->getComponent<engine::Button>())
            return;  // the press belongs to a choice or another button
    if (!typing_) {
        // May run past the last line. With choices pending, each further click makes showLine
        // rebuild the same buttons.
        ++lineIndex_;
        showLine();
    } else {
        completeLine();
    }
}

// ---- Nodes and lines --------------------------------------------------------------------------

void VNManager::StartVN(int startNodeIndex) {
    // Comes before the node starts, so the first line already has the stored name and the sound
    // source.
    prepare();
    startNode(startNodeIndex);
    // An index outside the graph has just closed the panel through startNode and must not open it
    // again.
    if (startNodeIndex >= 0 && startNodeIndex < static_cast<int>(nodes.size())) {
        active_ = true;
        setPanel(true);
    }
}

void VNManager::StartVNOneTime(int startNodeIndex) {
    engine::SettingsStore* store = app().store();
    const std::string key = kStartedKeyPrefix + std::to_string(startNodeIndex);
    // Without a store nothing can be remembered, so each call starts the node.
    if (!store) {
        StartVN(startNodeIndex);
        return;
    }
    if (store->getInt(key) == 1) return;
    // The marker rides on the node's own save of VNIndex, so a kill cannot keep one without the
    // other; a start that saves nothing (a node outside the graph) saves the marker alone.
    const std::uint64_t saves = store->saveCount();
    store->setInt(key, 1);
    StartVN(startNodeIndex);
    if (store->saveCount() == saves) store->save();
}

void VNManager::startNode(int index) {
    if (index < 0 || index >= static_cast<int>(nodes.size())) {
        endDialogue();
        return;
    }
    nodeIndex_ = index;
    lineIndex_ = 0;
    clearChoices();
    // Node, line and buttons are already reset here, so a listener that reads currentNodeIndex()
    // sees the new node.
    PlayerData::Set(PlayerStat::VNIndex, index);
    OnVNIndexChanged.raise(index);
    showLine();
}

bool VNManager::hasChoices() const {
    return nodeIndex_ >= 0 && nodeIndex_ < static_cast<int>(nodes.size()) &&
           !nodes[static_cast<std::size_t>(nodeIndex_)].choices.empty();
}

bool VNManager::onLastLine() const {
    // The size is cast before subtracting: a node without lines gives -1 and counts as on its last
    // line, where an unsigned 0 - 1 would wrap to a huge value. With three lines this is true from
    // index 2 on.
    return nodeIndex_ >= 0 && nodeIndex_ < static_cast<int>(nodes.size()) &&
           lineIndex_ >= static_cast<int>(nodes[static_cast<std::size_t>(nodeIndex_)].lines.size()) - 1;
}

void VNManager::showLine() {
    if (nodeIndex_ < 0 || nodeIndex_ >= static_cast<int>(nodes.size())) return;
    const Node& node = nodes[static_cast<std::size_t>(nodeIndex_)];
    if (lineIndex_ >= static_cast<int>(node.lines.size())) {
        if (!node.choices.empty()) {
            showChoices();
        } else {
            endDialogue();
        }
        return;
    }
    const Line& line = node.lines[static_cast<std::size_t>(lineIndex_)];
    if (auto* bg = BGImagePanel.get()) {
        if (line.BGImage) {
            bg->sprite = line.BGImage;
            bg->setAlpha(1.f);
        } else {
            bg->setAlpha(0.f);
        }
    }
    // The locale is read once per line, so a language change shows from the next line on.
    const ShownLine shown = SplitLine(GetLocalizedText(line));
    for (engine::Label* l : nameLabels()) l->setText(shown.speaker);
    lineAsksName_ = line.isNameInput;
    if (auto* img = characterImage.get(); img && line.characterSprite) img->sprite = line.characterSprite;
    if (auto* r = characterRect.get()) {
        r->setAnchoredPosition(line.characterPosition);
        r->transform().setLocalScale({line.characterScale.x, line.characterScale.y, 1.f});
    }
    // A position of exactly 0 counts as left.
    placeNameplate(line.characterPosition.x > 0.f);
    // Two routines at once would write over each other's text in the same labels.
    stopRoutine(typingRoutine_);
    // Kept in full for completeLine; the routine types from its own copy.
    body_ = shown.body;
    typingRoutine_ = startRoutine(typeBody(body_));
}

void VNManager::placeNameplate(bool speakerOnRight) {
    engine::RectTransform* r = nameplateRect.get();
    if (!r) return;
    // Saved once, before the first change. Later placements are computed from this layout, so
    // repeated mirroring cannot drift.
    if (!nameplateLeft_) nameplateLeft_ = Placement{r->anchorMin(), r->anchorMax(), r->pivot(), r->anchoredPosition()};
    const Placement& p = *nameplateLeft_;
    // Example for the mirrored case: anchors x 0.1 to 0.4, pivot x 0.25 and position x 30 become
    // 0.6 to 0.9, 0.75 and -30. The old maximum gives the new minimum, which keeps the pair in
    // order; vertical values do not change.
    if (!speakerOnRight) {
        r->setAnchors(p.anchorMin, p.anchorMax);
        r->setPivot(p.pivot);
        r->setAnchoredPosition(p.position);
        return;
    }
    // Mirrored across the box's middle, so the plate stands on the speaker's side.
    r->setAnchors({1.f - p.anchorMax.x, p.anchorMin.y}, {1.f - p.anchorMin.x, p.anchorMax.y});
    r->setPivot({1.f - p.pivot.x, p.pivot.y});
    r->setAnchoredPosition({-p.position.x, p.position.y});
}

engine::Routine VNManager::typeBody(std::string body) {
    typing_ = true;
    // Handles, not pointers: the labels may go while the routine waits.
    std::vector<engine::Ref<engine::Label>> labels;
    for (engine::Label* l : dialogueLabels()) labels.emplace_back(l);
    const auto showAll = [&labels](const std::string& text) {
        for (const auto& l : labels)
            if (engine::Label* label = l.get()) label->setText(text);
    };
    showAll("");
    int counted = 0;
    std::string shown;
    for (std::size_t i = 0; i < body.size();) {
        // A tag is added whole and without a wait, so half-written markup is not shown:
        // "<b>Hi</b>" takes two waits. A '<' that is never closed is typed like any other
        // character.
        if (body[i] == '<') {
            const std::size_t close = body.find('>', i);
            if (close != std::string::npos) {
                shown.append(body, i, close + 1 - i);
                showAll(shown);
                i = close + 1;
                continue;
            }
        }
        const std::size_t from = i;
        const char32_t c = engine::unicode::decode(body, i);
        shown.append(body, from, i - from);
        showAll(shown);
        // Spaces and punctuation do not count towards a blip: "Oh, no!" has four counted letters,
        // so with an interval of 4 it sounds once, on the last "o". Testing for a positive
        // interval first also avoids a division by zero.
        if (!engine::unicode::isWhiteSpace(c) && !engine::unicode::isPunctuation(c)) {
            ++counted;
            if (soundEveryXCharacters > 0 && counted % soundEveryXCharacters == 0) playTypeSound();
        }
        co_await engine::wait(typingSpeed);
    }
    typing_ = false;
    // Typing to the end opens the choices or the name prompt without another click. completeLine
    // has its own checks for this, since it stops the routine before it gets here.
    if (onLastLine() && hasChoices()) showChoices();
    if (lineAsksName_) askForName();
}

void VNManager::playTypeSound() {
    if (typeSounds.empty()) return;
    const int pickIndex = engine::Random::shared().range(0, static_cast<int>(typeSounds.size()));
    if (auto* s = source_.get()) s->playOneShot(typeSounds[static_cast<std::size_t>(pickIndex)], soundVolume);
    ++soundsPlayed_;
}

void VNManager::completeLine() {
    // Stopped first, or the routine's next step would replace the full text with a partial one.
    stopRoutine(typingRoutine_);
    for (engine::Label* l : dialogueLabels()) l->setText(body_);
    typing_ = false;
    if (lineAsksName_) {
        askForName();
    } else if (onLastLine() && hasChoices()) {
        showChoices();
    }
}

// ---- Choices ----------------------------------------------------------------------------------

void VNManager::clearChoices() {
    engine::Object* container = choiceContainer.get();
    if (!container) return;
    // Destroys every child, so the container must hold nothing but choice buttons.
    for (engine::Transform* child : container->transform().children()) app().destroy(child->object());
}

void VNManager::showChoices() {
    // showLine, typeBody and completeLine can each call this for the same node; clearing first
    // keeps the buttons from doubling.
    clearChoices();
    engine::Object* container = choiceContainer.get();
    if (!container || !choiceButtonPrefab || !hasChoices()) return;
    const std::vector<Choice>& choices = nodes[static_cast<std::size_t>(nodeIndex_)].choices;
    for (const Choice& choice : choices) {
        engine::Object& copy = app().instantiate(choiceButtonPrefab, container);
        copy.setActive(true);
        if (auto* text = copy.getComponentInChildren<engine::Label>()) text->setText(GetLocalizedChoice(choice));
        if (auto* button = copy.getComponentInChildren<engine::Button>()) {
            // Drops listeners the copy may bring along, so a press runs just the handler added
            // below.
            button->onClick.clear();
            // Copied by value, because the handler runs long after this loop's `choice` reference
            // is gone.
            const int next = choice.nextNodeIndex;
            button->onClick.subscribe(*this, [this, next] {
                // Needed for the ending branch: endDialogue hides the panel but leaves the buttons
                // in place.
                clearChoices();
                if (next >= 0 && next < static_cast<int>(nodes.size())) {
                    startNode(next);
                } else {
                    endDialogue();
                }
            });
        }
    }
}

// ---- The name ---------------------------------------------------------------------------------

bool VNManager::askingForName() const {
    // The panel's own active flag is the state, so without a panel this is false and clicks
    // advance lines as usual.
    engine::Object* panel = nameInputPanel.get();
    return panel && panel->activeSelf();
}

void VNManager::askForName() {
    if (auto* panel = nameInputPanel.get()) panel->setActive(true);
    if (auto* field = nameInputField.get()) {
        field->setText("");
        field->select();
        field->activateInputField();
    } else {
        engine::logWarning("VNManager: a line asks for the name but no name field is set");
    }
    if (auto* b = submitNameButton.get()) b->object().setActive(true);
}

void VNManager::OnNameEntered() {
    const std::string typed = nameInputField ? nameInputField->text() : std::string();
    const std::string name = SanitizeName(typed);
    // An unusable entry keeps the current name, which is still saved, and the dialogue moves on.
    if (!name.empty()) playerName = name;
    if (engine::SettingsStore* store = app().store()) {
        store->setString(kPlayerNameKey, playerName);
        store->save();
    }
    // Hidden before the next line is shown, since update stays in name entry as long as this panel
    // is active.
    if (auto* panel = nameInputPanel.get()) panel->setActive(false);
    if (auto* b = submitNameButton.get()) b->object().setActive(false);
    // If the asking line was the last one, showLine now opens the node's choices or ends the
    // dialogue.
    ++lineIndex_;
    showLine();
}

// ---- Panel ------------------------------------------------------------------------------------

void VNManager::endDialogue() {
    // nodeIndex_ and lineIndex_ keep their last values; active_ is what makes update ignore
    // clicks.
    setPanel(false);
    active_ = false;
}

void VNManager::setPanel(bool shown) {
    if (auto* p = vnPanel.get()) p->setActive(shown);
}

// Every label that is set receives the text whatever the locale, so none is left with an older
// line. The raw pointers are for immediate use; typeBody turns them into handles before it waits.
std::vector<engine::Label*> VNManager::dialogueLabels() const {
    std::vector<engine::Label*> out;
    for (const auto* r : {&dialogueText, &dialogueTextRU, &dialogueTextCH, &dialogueTextKO, &dialogueTextJA})
        if (engine::Label* l = r->get()) out.push_back(l);
    return out;
}

std::vector<engine::Label*> VNManager::nameLabels() const {
    std::vector<engine::Label*> out;
    for (const auto* r : {&nameText, &nameTextRU, &nameTextCH, &nameTextKO, &nameTextJA})
        if (engine::Label* l = r->get()) out.push_back(l);
    return out;
}
