#pragma once
// Shows the pieces of a row (the run's counters, the end panel's lines) only for the tree types
// the player owns, laid out one after another, so a run shows what it can yield and no more.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "game/player_data/player_stat.h"

class OwnedTypeRow : public engine::Component {
public:
    struct Item {
        engine::Ref<engine::Object> object;  // carries a rectangle
        PlayerStat owned = PlayerStat::Tree;
    };
    std::vector<Item> items;
    engine::Vec2 first;     // anchored position of the first shown item
    engine::Vec2 step;      // from one shown item to the next on its line
    int perLine = 0;        // items on a line before the next one starts; 0 for one line
    engine::Vec2 lineStep;  // from one line to the next
    bool centred = false;   // `first` is the middle of the shown items instead of the first one

    void Apply();
    int shownCount() const { return shown_; }

protected:
    void start() override { Apply(); }

private:
    bool anyOwned() const;
    int shown_ = 0;
};
