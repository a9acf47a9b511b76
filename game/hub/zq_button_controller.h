#pragma once
// Objects of the hub shown only while a statistic is above zero, applied when the hub starts.
#include <vector>

#include "engine/core/component.h"
#include "game/player_data/player_stat.h"

struct StatButtonPair {
    PlayerStat stat = PlayerStat::Gold;
    std::vector<engine::Ref<engine::Object>> buttons;
};

class ZQ_ButtonController : public engine::Component {
public:
    // Stat - Button List
    std::vector<StatButtonPair> statButtons;

    void UpdateButtons();

protected:
    void start() override { UpdateButtons(); }
};
