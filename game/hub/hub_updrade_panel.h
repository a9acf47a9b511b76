#pragma once
// The tab bar of the hub's panel: button i opens content object i and wears the active
// background while it is open.
#include <vector>

#include "engine/core/component.h"
#include "engine/render/sprite.h"

namespace engine {
class Button;
}

class HubUpdradePanel : public engine::Component {
public:
    // Tabs, paired by index.
    std::vector<engine::Ref<engine::Button>> buttons;
    std::vector<engine::Ref<engine::Object>> objects;
    // Button Background Open
    engine::SpritePtr activeButtonBgImage;
    engine::SpritePtr passiveButtonBgImage;

    static constexpr const char* kCountMismatchError = "Button ve Object sayıları eşit olmalı!";

    // Opens tab `index`; the open tab again does nothing, and an index without a tab is refused.
    void OpenTab(int index);
    int activeIndex() const { return activeIndex_; }

protected:
    void start() override;

private:
    void setBackground(engine::Button* button, const engine::SpritePtr& sprite);
    int activeIndex_ = -1;
};
