/*
 * Every path here ends in the same two steps: switching which label groups are active, and giving
 * the cached labels `latinFont`. onCreate gathers the labels and binds the buttons, and start
 * launches a routine that waits for the locale service before matching groups and font to the
 * selected locale. A press runs setLanguageBody, which switches groups first and then looks for a
 * locale. Between onEnable and onDisable, a locale change raised by the service also reapplies the
 * font, but leaves the groups alone.
 */
#include "game/story/localization_manager.h"

#include <memory>
#include <string>

#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/locale/localization.h"

namespace {
// A code shorter than the prefix is simply unequal: compare clamps the length, so "z" against "zh"
// gives false and "zh-Hans" gives true.
bool startsWith(const std::string& s, std::string_view prefix) { return s.compare(0, prefix.size(), prefix) == 0; }
bool isLanguage(const std::string& code, LanguageType language) {
    return startsWith(code, languageCodePrefix(language));
}
}  // namespace

// Rows hold references to the members, so the array can be a temporary built at each call. Six
// languages share latinTexts; the other four have a group each.
std::array<LocalizationManager::Row, 10> LocalizationManager::rows() {
    return {{
        {_turkishButton, latinTexts, LanguageType::Turkish},
        {_englishButton, latinTexts, LanguageType::English},
        {_spanishButton, latinTexts, LanguageType::Spanish},
        {_frenchButton, latinTexts, LanguageType::French},
        {_germanButton, latinTexts, LanguageType::German},
        {_italianButton, latinTexts, LanguageType::Italian},
        {_chiniseButton, chiniseTexts, LanguageType::Chinese},
        {_japaneseButton, japaneseTexts, LanguageType::Japanese},
        {_koreanButton, koreanTexts, LanguageType::Korean},
        {_russianButton, russianTexts, LanguageType::Russian},
    }};
}

engine::Ref<engine::Button>& LocalizationManager::buttonOf(LanguageType language) {
    // The returned reference points at the member button, not into this temporary array, so it
    // stays valid after the loop.
    for (Row& row : rows())
        if (row.language == language) return row.button;
    return _englishButton;  // every value of the enumeration has its row
}

void LocalizationManager::onCreate() {
    CacheAllTexts();
    for (const Row& row : rows()) {
        engine::Button* button = row.button.get();
        if (!button) continue;
        // Captured as a pointer to the member group, because `row` itself dies with the temporary
        // array once the loop ends.
        Group* group = &row.group;
        LanguageType language = row.language;
        button->onClick.subscribe(*this, [this, group, language] { SetLanguage(*group, language); });
    }
}

void LocalizationManager::onEnable() {
    localeChanged_ = app().service<engine::Localization>().selectedLocaleChanged.subscribe(
        [this](const engine::Locale& locale) { ApplyFontByLocale(&locale); });
}

void LocalizationManager::onDisable() { localeChanged_.unsubscribe(); }

void LocalizationManager::start() { startRoutine(startRoutineBody()); }

engine::Routine LocalizationManager::startRoutineBody() {
    auto& loc = app().service<engine::Localization>();
    co_await loc.waitForInitialization();
    const engine::Locale* locale = loc.selectedLocale();
    std::string offered;
    for (const engine::Locale& l : loc.availableLocales()) offered += (offered.empty() ? "" : ", ") + l.code;
    engine::logInfo("Languages offered: ", offered);
    // With no locale selected, groups and fonts stay as the scene laid them out.
    if (!locale) co_return;
    const std::string code = locale->code;
    const std::pair<LanguageType, Group*> scripts[] = {{LanguageType::Chinese, &chiniseTexts},
                                                       {LanguageType::Russian, &russianTexts},
                                                       {LanguageType::Japanese, &japaneseTexts},
                                                       {LanguageType::Korean, &koreanTexts}};
    for (const auto& [language, group] : scripts) {
        // A code that matches none of these four scripts leaves the groups untouched, so the Latin
        // group's state at launch comes from the scene.
        if (!isLanguage(code, language)) continue;
        CloseAllLangToggle();
        // The language argument has no effect, since OpenSelectedLangToggle ignores it; the group
        // alone decides what is shown.
        OpenSelectedLangToggle(*group, LanguageType::English);
    }
    if (!isLanguage(code, LanguageType::Korean)) ApplyFontByLocale(locale);
}

void LocalizationManager::SetLanguage(const Group& group, LanguageType language) {
    startRoutine(setLanguageBody(group, language));
}

// The group is taken by value, so the routine's frame owns its own list and does not depend on the
// caller's reference.
engine::Routine LocalizationManager::setLanguageBody(Group group, LanguageType language) {
    // The groups switch before a locale is looked for, so a language that is not offered still
    // changes the visible labels, while locale and font stay as they were.
    CloseAllLangToggle();
    OpenSelectedLangToggle(group, language);
    auto& loc = app().service<engine::Localization>();
    for (const engine::Locale& offered : loc.availableLocales()) {
        if (!IsLocaleMatch(offered, language)) continue;
        const std::string code = offered.code;  // the list may change while this waits
        loc.setSelectedLocale(code);
        co_await loc.waitForInitialization();
        ApplyFontByLocale(loc.findLocale(code));
        // Stops at the first match: with "en-GB" listed before "en-US" and a prefix of "en",
        // "en-GB" is chosen.
        co_return;
    }
}

bool LocalizationManager::IsLocaleMatch(const engine::Locale& locale, LanguageType language) {
    std::string_view prefix = languageCodePrefix(language);
    // An empty prefix would match every code, so it is refused here.
    return !prefix.empty() && startsWith(locale.code, prefix);
}

void LocalizationManager::ApplyFontByLocale(const engine::Locale* locale) {
    if (!locale || isLanguage(locale->code, LanguageType::Chinese)) return;
    // Null when there is no font or the font has no material; labels then get a
    // default-constructed material. The conditional yields a temporary pointer, which this
    // reference keeps alive until the function returns.
    const engine::FontMaterialPtr& source = latinFont ? latinFont->material : nullptr;
    for (const engine::Ref<engine::Label>& ref : cachedTexts) {
        engine::Label* label = ref.get();
        if (!label) continue;
        label->setFont(latinFont);
        // Each label its own copy; the copy it held before goes with its last owner.
        auto material =
            source ? std::make_shared<engine::FontMaterial>(*source) : std::make_shared<engine::FontMaterial>();
        label->setFontSharedMaterial(material);
        for (engine::TextPart& part : label->subMeshParts()) {
            part.font = latinFont;
            part.material = material;
        }
        // Comes last, once the label and its sub-mesh parts agree on font and material.
        label->forceMeshUpdate();
    }
}

void LocalizationManager::CloseAllLangToggle() {
    // Must name every group that rows() uses; one left out would stay visible beside the newly
    // opened group.
    for (Group* group : {&latinTexts, &chiniseTexts, &japaneseTexts, &koreanTexts, &russianTexts})
        for (const engine::Ref<engine::Label>& label : *group)
            if (label) label->object().setActive(false);
}

// Call after CloseAllLangToggle: a label listed in two groups would otherwise end up hidden.
void LocalizationManager::OpenSelectedLangToggle(const Group& group, LanguageType /*language*/) {
    for (const engine::Ref<engine::Label>& label : group)
        if (label) label->object().setActive(true);
}

void LocalizationManager::CacheAllTexts() {
    // Cleared first so that a repeated call does not list labels twice. Labels created after the
    // last call are not in the list and miss later font changes.
    cachedTexts.clear();
    for (const engine::Ref<engine::Object>& root : uiRoot) {
        engine::Object* o = root.get();
        if (!o) continue;
        for (engine::Label* label : o->getComponentsInChildren<engine::Label>(true)) cachedTexts.emplace_back(label);
    }
}
