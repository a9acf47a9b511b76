/*
 * Pushes the selected locale's code into NumberCulture, at the call if a locale is already
 * selected and from the change event afterwards.
 */
#include "game/story/number_culture_link.h"

#include "engine/core/app.h"
#include "engine/locale/localization.h"
#include "game/player_data/number_culture.h"

void followSelectedLocaleInNumbers(engine::App& app) {
    auto& locale = app.service<engine::Localization>();
    if (const engine::Locale* l = locale.selectedLocale()) NumberCulture::SetCurrentLanguageCode(l->code);
    locale.selectedLocaleChanged
        .subscribe([](const engine::Locale& l) { NumberCulture::SetCurrentLanguageCode(l.code); })
        .release();
}
