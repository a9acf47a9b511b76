/*
 * With a LocalizedText on the label's object the number becomes its argument; otherwise it is the
 * whole text.
 */
#include "game/flow/day_number.h"

#include "engine/core/object.h"
#include "engine/locale/localized_text.h"
#include "engine/ui/label.h"

void showDayNumber(engine::Label& label, const std::string& number) {
    if (auto* text = label.object().getComponent<engine::LocalizedText>())
        text->setArgs({number});
    else
        label.setText(number);
}
