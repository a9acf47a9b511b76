#pragma once
// A choice among texts: a click opens a list of the options over the whole canvas; picking one
// sets the value, and a click outside the list closes it. The caption label shows the chosen
// option (refreshShownValue after changing the options).
#include <string>
#include <vector>

#include "engine/render/sprite.h"
#include "engine/ui/selectable.h"

namespace engine {

class Label;
struct FontAsset;

class Dropdown : public Selectable {
public:
    struct OptionData {
        std::string text;
    };

    std::vector<OptionData> options;
    Ref<Label> captionText;
    Event<int> onValueChanged;

    // The list's look: a (sliced) background, item height and colours in canvas units.
    SpritePtr listSprite;
    Color listColor{0.95f, 0.95f, 0.95f, 1.f};
    Color itemColor{1.f, 1.f, 1.f, 0.f};
    Color itemHighlightColor{0.75f, 0.85f, 1.f, 1.f};
    Color itemSelectedColor{0.85f, 0.9f, 1.f, 1.f};
    Color itemTextColor{0.1f, 0.1f, 0.1f, 1.f};
    float itemHeight = 44.f;
    float itemFontSize = 26.f;
    float listPadding = 6.f;
    FontAsset* itemFont = nullptr;  // null: the caption's font

    int value() const { return value_; }
    void setValue(int v);
    void setValueWithoutNotify(int v);
    void refreshShownValue();
    void addOptions(const std::vector<std::string>& texts);
    void clearOptions();

    void show();
    void hide();
    bool isExpanded() const { return static_cast<bool>(list_); }

    void onPointerClick(PointerEvent& e) override;

protected:
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    void set(int v, bool notify);
    Ref<Object> list_;
    Ref<Object> blocker_;
    int value_ = 0;
};

}  // namespace engine
