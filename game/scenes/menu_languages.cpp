#include "game/scenes/menu_languages.h"

#include "engine/core/object.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_service.h"
#include "game/scenes/content.h"
#include "game/scenes/content_bounds.h"
#include "game/scenes/screen_builder.h"
#include "game/story/language_flags_stagger_slide.h"
#include "game/story/localization_manager.h"

namespace game {

namespace {

// Flags of the language list: each is a button.
constexpr std::size_t kMaxNames = 64;

engine::Ref<engine::Button>* slotOf(LocalizationManager& m, const std::string& code) {
    for (int i = 0; i <= static_cast<int>(LanguageType::Japanese); ++i) {
        const auto language = static_cast<LanguageType>(i);
        if (languageCodePrefix(language) != code) continue;
        switch (language) {
            case LanguageType::Turkish:
                return &m._turkishButton;
            case LanguageType::English:
                return &m._englishButton;
            case LanguageType::Spanish:
                return &m._spanishButton;
            case LanguageType::German:
                return &m._germanButton;
            case LanguageType::Italian:
                return &m._italianButton;
            case LanguageType::French:
                return &m._frenchButton;
            case LanguageType::Chinese:
                return &m._chiniseButton;
            case LanguageType::Korean:
                return &m._koreanButton;
            case LanguageType::Russian:
                return &m._russianButton;
            case LanguageType::Japanese:
                return &m._japaneseButton;
        }
    }
    return nullptr;
}

}  // namespace

void buildLanguageMenu(engine::Object& canvas, const content::Reader& section) {
    engine::Object* ui = screens::build(canvas, section.child("ui"));
    if (!ui) return;
    engine::Object* panel = screens::findNode(ui, "Panel");
    auto* button = screens::find<engine::Button>(ui, "LanguageButton");
    if (!panel) return;

    auto& slide = panel->addComponent<LanguageFlagsStaggerSlide>();
    if (button) {
        slide.languageButton = engine::rectOf(button->object());
        button->onClick.subscribe(slide, [&slide] { slide.Toggle(); });
    }

    auto& manager = ui->addComponent<LocalizationManager>();
    manager.latinFont = canvas.app().service<engine::UiService>().font(section.text("latinFont", ""));
    for (const std::string& code : content::boundedTexts(section, "flags", kMaxNames)) {
        auto* flag = screens::find<engine::Button>(panel, code);
        if (!flag) continue;
        slide.flags.emplace_back(engine::rectOf(flag->object()));
        if (auto* slot = slotOf(manager, code))
            *slot = flag;
        else
            section.bad("flags", "'" + code + "' is not a language code", "the flag does nothing");
        // A choice closes the column.
        flag->onClick.subscribe(slide, [&slide] { slide.SetOpen(false); });
    }
}

}  // namespace game
