#pragma once
// The language menu's ten buttons. A press shows the group of labels written in the language's
// script, hides the others, selects the first offered locale of that language and, except for
// Chinese, puts `latinFont` (with a fresh copy of its material) on every label collected under
// `uiRoot` when the component was created. At start it waits for the locale service and brings
// the groups and fonts in line with the locale chosen at launch.
//
// A label under `uiRoot` loses its own styling at every application (it gets a copy of
// `latinFont`'s material), so roots should hold only labels drawn in that font's own look.
#include <array>
#include <vector>

#include "engine/core/component.h"
#include "engine/ui/label.h"
#include "engine/ui/selectable.h"
#include "game/story/language_type.h"

namespace engine {
struct Locale;
}

class LocalizationManager : public engine::Component {
public:
    using Group = std::vector<engine::Ref<engine::Label>>;

    std::vector<engine::Ref<engine::Object>> uiRoot;
    std::vector<engine::Ref<engine::Label>> cachedTexts;

    Group latinTexts;
    Group chiniseTexts;
    Group japaneseTexts;
    Group koreanTexts;
    Group russianTexts;

    engine::Ref<engine::Button> _turkishButton;
    engine::Ref<engine::Button> _englishButton;
    engine::Ref<engine::Button> _spanishButton;
    engine::Ref<engine::Button> _frenchButton;
    engine::Ref<engine::Button> _germanButton;
    engine::Ref<engine::Button> _italianButton;
    engine::Ref<engine::Button> _chiniseButton;
    engine::Ref<engine::Button> _japaneseButton;
    engine::Ref<engine::Button> _koreanButton;
    engine::Ref<engine::Button> _russianButton;

    engine::FontAsset* latinFont = nullptr;

    // Switches the groups at once, then selects the language's first offered locale and applies
    // the font after the locale service's initialisation.
    void SetLanguage(const Group& group, LanguageType language);
    static bool IsLocaleMatch(const engine::Locale& locale, LanguageType language);
    void ApplyFontByLocale(const engine::Locale* locale);
    void CloseAllLangToggle();
    void OpenSelectedLangToggle(const Group& group, LanguageType language);
    void CacheAllTexts();
    // The language's button of the ten above.
    engine::Ref<engine::Button>& buttonOf(LanguageType language);

protected:
    void onCreate() override;
    void onEnable() override;
    void onDisable() override;
    void start() override;

private:
    struct Row {
        engine::Ref<engine::Button>& button;
        Group& group;
        LanguageType language;
    };
    std::array<Row, 10> rows();
    engine::Routine startRoutineBody();
    engine::Routine setLanguageBody(Group group, LanguageType language);
    engine::Subscription localeChanged_;
};
