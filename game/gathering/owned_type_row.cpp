/*
 * Shows the row's pieces for owned types and places them by their rank among the shown ones, so
 * hidden pieces leave no gap. Apply() first settles visibility, then derives lines and columns
 * from the count, and positions last.
 */
#include "game/gathering/owned_type_row.h"

#include <algorithm>
#include <vector>

#include "engine/ui/rect_transform.h"
#include "game/player_data/player_data.h"

void OwnedTypeRow::Apply() {
    const bool owned = anyOwned();
    std::vector<engine::Object*> shown;
    for (std::size_t i = 0; i < items.size(); ++i) {
        Item& item = items[i];
        if (!item.object) continue;
        // With nothing owned the first piece still shows, so the row is never empty.
        const bool show = PlayerData::Get(item.owned) >= 1.0 || (i == 0 && !owned);
        item.object->setActive(show);
        if (show) shown.push_back(item.object.get());
    }
    shown_ = static_cast<int>(shown.size());
    // Division rounded up: 7 shown with 3 per line gives (7 + 2) / 3 = 3 lines.
    const int lines = perLine > 0 ? (shown_ + perLine - 1) / perLine : 1;
    const int columns = perLine > 0 ? std::min(shown_, perLine) : shown_;
    engine::Vec2 origin = first;
    // Moves back by half the block's extent: 3 columns with a step of 100 start 100 before the
    // middle. The widest line sets the width, so a shorter last line starts at the same column as
    // the others.
    if (centred && shown_ > 0)
        origin =
            first - step * (0.5f * static_cast<float>(columns - 1)) - lineStep * (0.5f * static_cast<float>(lines - 1));
    for (int k = 0; k < shown_; ++k) {
        const int line = perLine > 0 ? k / perLine : 0;
        const int column = perLine > 0 ? k % perLine : k;
        engine::rectTransformOf(*shown[k]).setAnchoredPosition(origin + step * static_cast<float>(column) +
                                                               lineStep * static_cast<float>(line));
    }
}

bool OwnedTypeRow::anyOwned() const {
    for (const Item& item : items)
        if (item.object && PlayerData::Get(item.owned) >= 1.0) return true;
    return false;
}
