/*
 * Tells a key from plain text by a dot alone, so text such as "1.5" is taken as a key.
 */
#include "game/hub/hub_text.h"

#include "engine/locale/localized_text.h"
#include "engine/ui/label.h"

namespace hubtext {

void show(engine::Label& label, const std::string& keyOrText) {
    if (keyOrText.find('.') != std::string::npos) {
        engine::setLocalizedText(label, keyOrText);
        return;
    }
    // Clears an earlier key, which could otherwise replace this text when the language changes.
    if (auto* localized = label.getComponent<engine::LocalizedText>()) localized->setKey({});
    label.setText(keyOrText);
}

}  // namespace hubtext
