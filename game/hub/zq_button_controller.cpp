/*
 * Switches the buttons of each pair on or off together; a statistic of zero, below zero or NaN
 * hides them.
 */
#include "game/hub/zq_button_controller.h"

#include "game/player_data/player_data.h"

void ZQ_ButtonController::UpdateButtons() {
    for (const StatButtonPair& pair : statButtons) {
        const bool shown = PlayerData::GetFloat(pair.stat) > 0.f;
        for (const engine::Ref<engine::Object>& b : pair.buttons)
            if (engine::Object* o = b.get()) o->setActive(shown);
    }
}
