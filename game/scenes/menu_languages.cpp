/*
 * Builds the language button and its flag column and connects them. The button toggles the slide
 * component, and a click on a flag closes it again. The slide holds the rectangles, while the
 * localization manager on the screen's root holds the flag buttons by language.
 */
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
    for (const std::string& code : content::boundedTexts(section, "flags", content::kMaxNames)) {
        auto* flag = screens::find<engine::Button>(panel, code);
        if (!flag) continue;
        // Every flag found joins the column, in the order of the "flags" list. Only a code that
        // languageOfCode knows is also handed to the manager; another flag still slides and closes
        // the column.
        slide.flags.emplace_back(engine::rectOf(flag->object()));
        if (auto language = languageOfCode(code))
            manager.buttonOf(*language) = flag;
        else
            section.bad("flags", "'" + code + "' is not a language code", "the flag does nothing");
        // A choice closes the column.
        flag->onClick.subscribe(slide, [&slide] { slide.SetOpen(false); });
    }
}

}  // namespace game
