/*
 * Derives a row's level from the player's data and drives the button that shows and sells the next
 * one. A panel's button calls show, which keeps pointers to row and panel; update then tints from
 * those each frame, and a press passes through OnClick to the subclass's buy.
 */
#include "game/hub/stat_upgrade_row.h"

#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/locale/localized_text.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/selectable.h"
#include "game/player_data/number_formatter.h"
#include "game/player_data/player_data.h"

using namespace engine;

// With values {5, 8, 12} a statistic of 8 gives level 2, which is also the index of the next
// value, 12, and its price. Values must differ within a table, since the first match wins.
int StatUpgradeRow::LevelOf(const std::vector<float>& values, double statValue) {
    const float s = static_cast<float>(statValue);
    for (std::size_t i = 0; i < values.size(); ++i)
        if (engine::math::approximately(s, values[i])) return static_cast<int>(i) + 1;
    return 0;
}

int StatUpgradeRow::CurrentLevel() const { return LevelOf(values, PlayerData::Get(stat)); }

bool StatUpgradeRow::CheckPrices(const char* owner) const {
    if (costs.size() >= values.size()) return true;
    engine::logError(owner, ": the row \"", displayName, "\" (", PlayerStatName(stat), ") has ", values.size(),
                     " values but ", costs.size(), " prices; levels ", costs.size() + 1, " to ", values.size(),
                     " count as maxed");
    return false;
}

// ---- button ----

void StatUpgradeButton::show(const StatUpgradeRow& row, Component& panel) {
    row_ = &row;
    panel_ = &panel;
    if (Label* name = nameText.get()) engine::setLocalizedText(*name, row.displayName);
    const int level = row.CurrentLevel();
    const bool maxed = row.IsMaxedAt(level);
    // The price is read after the maxed test because a maxed level may have no entry in costs.
    if (Label* gold = goldText.get())
        gold->setText(maxed ? std::string("MAX") : NumberFormatter::Format(row.costs[static_cast<std::size_t>(level)]));
    if (Image* fill = progressFill.get())
        fill->fillAmount = maxed ? 1.f : static_cast<float>(level) / static_cast<float>(row.values.size());
    Button* b = button.get();
    if (b) b->interactable = !maxed;
    // Panels show the same button again at each refresh; dropping the old subscription keeps one
    // press to one purchase.
    click_.unsubscribe();
    if (b) click_ = b->onClick.subscribe([this] { OnClick(); });
}

void StatUpgradeButton::update(float) {
    const StatUpgradeRow* r = row();
    if (!r) return;
    const int level = r->CurrentLevel();
    // A maxed row keeps the disabled state that show gave it; tinting by price would need an entry
    // that may not exist.
    if (r->IsMaxedAt(level)) return;
    SetButtonState(affordable(r->costs[static_cast<std::size_t>(level)]));
}

bool StatUpgradeButton::affordable(double price) const { return PlayerData::Get(PlayerStat::Gold) >= price; }

void StatUpgradeButton::SetButtonState(bool canBuy) {
    Button* b = button.get();
    if (!b) return;
    b->interactable = canBuy;
    b->colors.normalColor = canBuy ? kCanBuyColor : kCannotBuyColor;
}

void StatUpgradeButton::OnClick() {
    if (const StatUpgradeRow* r = row()) buy(*r);
}
