#pragma once
// A button that starts the dialogue at a node while a statistic has a set value (the skill-tree
// button's notebook talk on day 2, say). OnClickStartVN is bound to the button's click.
#include "engine/core/component.h"
#include "game/player_data/player_stat.h"

class VNManager;

class VNButtonClick : public engine::Component {
public:
    engine::Ref<VNManager> vnManager;
    int startIndex = 0;
    PlayerStat requiredStat = PlayerStat::Gold;
    float requiredValue = 0.f;

    void OnClickStartVN();
};
