#pragma once
// A list of items of which one is shown, with a preview picture, stepped one at a time.
#include <vector>

#include "engine/core/component.h"
#include "engine/render/sprite.h"

namespace engine {
class Image;
}

struct ItemData {
    engine::Ref<engine::Object> targetObject;  // shown while the item is selected
    engine::SpritePtr image;                   // its preview
};

class ItemManager : public engine::Component {
public:
    // Item List
    std::vector<ItemData> items;
    // UI
    engine::Ref<engine::Image> previewImage;
    int officialIndex = 0;

    // One step along the list; nothing at either end (no wrap-around).
    void IncreaseIndex();
    void DecreaseIndex();
    // Shows item `index` with its preview; an index outside the list changes nothing.
    void SelectItem(int index);
    // Shows item `number` only (none when it is outside the list).
    void UpdateItemButtonsVisibility(int number);
    int currentIndex() const { return currentIndex_; }

protected:
    void start() override { UpdateItemButtonsVisibility(officialIndex); }

private:
    void hideAll();
    int currentIndex_ = -1;
};
