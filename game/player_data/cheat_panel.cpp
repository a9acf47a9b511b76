#include "game/player_data/cheat_panel.h"

#include "engine/core/log.h"
#include "engine/ui/input_field.h"
#include "game/player_data/cheat_input.h"
#include "game/player_data/player_data.h"

void CheatPanel::start() {
    engine::InputField* field = inputField.get();
    if (!field) {
        engine::logWarning("CheatPanel: inputField is not set");
        return;
    }
    field->onSubmit.subscribe(*this, [this](const std::string& text) { OnSubmit(text); });
}

void CheatPanel::OnSubmit(const std::string& text) {
    // ParseCheatGold logs why a text was refused; Gold then stays as it is.
    if (auto gold = ParseCheatGold(text)) PlayerData::Set(PlayerStat::Gold, *gold);
}
