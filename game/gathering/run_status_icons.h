#pragma once
// Small status pictures of the run's interface, read from the player's statistics: the tree
// the player has reached, the current axe, and the frog badge shown only while its chance
// statistic is above 0. They change nothing but their own pictures.
#include <vector>

#include "engine/core/component.h"
#include "engine/render/sprite.h"
#include "engine/ui/image.h"
#include "game/player_data/player_stat.h"

class ZQ_TreeIconManager : public engine::Component {
public:
    std::vector<engine::SpritePtr> treeSprites;
    engine::Ref<engine::Image> treeImage;
    // The position of a statistic selects the sprite at the same position.
    std::vector<PlayerStat> treeStatsToCheck;

    void ApplyTreeSprite();
    // The sprite position the statistics select, or -1 when nothing can be shown.
    int SelectedIndex() const;

protected:
    void update(float) override { ApplyTreeSprite(); }
};

class ZQ_AxeIconManager : public engine::Component {
public:
    std::vector<engine::SpritePtr> axeSprites;  // one per axe, in axe order
    engine::Ref<engine::Image> axeSprite;

    void ApplyAxeSprite();
    // The axe position AxeIndex selects, or -1 when nothing can be shown.
    int SelectedIndex() const;

protected:
    void update(float) override { ApplyAxeSprite(); }
};

class ZQ_FrogChanceController : public engine::Component {
public:
    PlayerStat ChanceOfFrog = PlayerStat::ChanceOfFrog;

    void UpdateVisibility();

protected:
    void start() override { UpdateVisibility(); }
};
