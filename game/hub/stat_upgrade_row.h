#pragma once
// One upgradable statistic of the hub's upgrade panels: a table of values and their Gold prices.
// The level is never stored: it is found by matching the statistic's present value against the
// table, and buying the next level sets (not adds) the statistic to the next value.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "game/player_data/player_stat.h"

namespace engine {
class Button;
class Image;
class Label;
}  // namespace engine

struct StatUpgradeRow {
    std::string displayName;  // the row's label (a key of the string tables)
    PlayerStat stat = PlayerStat::Gold;
    std::vector<float> values;  // the statistic after level i + 1; the count is the top level
    std::vector<double> costs;  // Gold price of level i + 1

    // Index + 1 of the first value approximately equal to the statistic read as a float; 0 when
    // none matches (a value changed elsewhere falls back to level 0).
    int CurrentLevel() const;
    static int LevelOf(const std::vector<float>& values, double statValue);
    // A level without a price cannot be bought, so it counts as the top.
    bool IsMaxed() const { return IsMaxedAt(CurrentLevel()); }
    bool IsMaxedAt(int level) const {
        return level >= static_cast<int>(values.size()) || level >= static_cast<int>(costs.size());
    }
    // Logs an error naming the row when some levels have no price; true when the row is whole.
    bool CheckPrices(const char* owner) const;
};

// A row's button in an upgrade panel: the row's name, its next price (or "MAX") and a progress
// track. It tints itself by affordability every frame; a press buys the row through its panel.
class StatUpgradeButton : public engine::Component {
public:
    // UI
    engine::Ref<engine::Label> nameText;
    engine::Ref<engine::Label> goldText;
    engine::Ref<engine::Image> progressFill;
    engine::Ref<engine::Button> button;

    static constexpr engine::Color kCanBuyColor{1.f, 1.f, 1.f, 1.f};
    static constexpr engine::Color kCannotBuyColor{0.35f, 0.35f, 0.35f, 1.f};

    void SetButtonState(bool canBuy);
    void OnClick();

protected:
    // Shows the row and sends the button's presses to OnClick. The row lives in the panel's
    // data, so it is read only while the panel lives.
    void show(const StatUpgradeRow& row, engine::Component& panel);
    // The row shown; null before show() and once its panel is gone.
    const StatUpgradeRow* row() const { return panel_ ? row_ : nullptr; }
    engine::Component* panel() const { return panel_.get(); }

    void update(float dt) override;
    // Whether the Gold held pays the price, for the tint.
    virtual bool affordable(double price) const;
    virtual void buy(const StatUpgradeRow& row) = 0;

private:
    const StatUpgradeRow* row_ = nullptr;
    engine::Ref<engine::Component> panel_;
    engine::Subscription click_;
};
