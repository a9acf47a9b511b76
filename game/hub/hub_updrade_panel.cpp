/*
 * Pairs buttons with content objects by index and keeps one tab open. start refuses lists of
 * unequal length and leaves the buttons unconnected; otherwise each click reaches OpenTab with its
 * own index, and tab 0 opens first.
 */
#include "game/hub/hub_updrade_panel.h"

#include "engine/core/log.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"

using namespace engine;

void HubUpdradePanel::start() {
    if (buttons.size() != objects.size()) {
        logError(kCountMismatchError);
        return;
    }
    for (std::size_t i = 0; i < buttons.size(); ++i)
        if (Button* b = buttons[i].get()) b->onClick.subscribe(*this, [this, i] { OpenTab(static_cast<int>(i)); });
    // Passes the same-tab test because activeIndex_ starts at -1.
    OpenTab(0);
}

void HubUpdradePanel::OpenTab(int index) {
    if (index == activeIndex_) return;
    if (index < 0 || index >= static_cast<int>(objects.size()) || buttons.size() != objects.size()) {
        logWarning("HubUpdradePanel: there is no tab ", index, " (", objects.size(), " tabs)");
        return;
    }
    activeIndex_ = index;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        setBackground(buttons[i].get(), passiveButtonBgImage);
        if (Object* o = objects[i].get()) o->setActive(static_cast<int>(i) == index);
    }
    // Comes after the loop, which gives every button the passive background, this one included.
    setBackground(buttons[static_cast<std::size_t>(index)].get(), activeButtonBgImage);
}

void HubUpdradePanel::setBackground(Button* button, const SpritePtr& sprite) {
    if (!button) return;
    if (Image* image = button->getComponent<Image>()) image->sprite = sprite;
}
