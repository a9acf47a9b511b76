/*
 * Hides every item's object, then shows the chosen one. The arrows move officialIndex, while
 * currentIndex_ records the last successful SelectItem and stays -1 until then, since start only
 * sets visibility.
 */
#include "game/hub/item_manager.h"

#include "engine/ui/image.h"

void ItemManager::hideAll() {
    for (const ItemData& item : items)
        if (engine::Object* o = item.targetObject.get()) o->setActive(false);
}

void ItemManager::UpdateItemButtonsVisibility(int number) {
    hideAll();
    if (number < 0 || number >= static_cast<int>(items.size())) return;
    if (engine::Object* o = items[static_cast<std::size_t>(number)].targetObject.get()) o->setActive(true);
}

void ItemManager::SelectItem(int index) {
    // Checked before hiding, so a bad index keeps the present item in view.
    if (index < 0 || index >= static_cast<int>(items.size())) return;
    hideAll();
    const ItemData& item = items[static_cast<std::size_t>(index)];
    if (engine::Object* o = item.targetObject.get()) o->setActive(true);
    if (engine::Image* preview = previewImage.get()) preview->sprite = item.image;
    currentIndex_ = index;
}

void ItemManager::IncreaseIndex() {
    // The size becomes an int before the subtraction, so an empty list gives -1 and no step.
    if (officialIndex < static_cast<int>(items.size()) - 1) SelectItem(++officialIndex);
}

void ItemManager::DecreaseIndex() {
    if (officialIndex > 0) SelectItem(--officialIndex);
}
