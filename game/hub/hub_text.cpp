#include "game/hub/hub_text.h"

#include "engine/core/app.h"
#include "engine/locale/localization.h"
#include "engine/ui/label.h"

namespace hubtext {

void show(engine::Label& label, const std::string& keyOrText) {
    const std::size_t slash = keyOrText.find('/');
    if (slash == std::string::npos) {
        label.setText(keyOrText);
        return;
    }
    auto* loc = label.app().findService<engine::Localization>();
    label.setText(loc ? loc->text(keyOrText.substr(0, slash), keyOrText.substr(slash + 1)) : keyOrText);
}

}  // namespace hubtext
