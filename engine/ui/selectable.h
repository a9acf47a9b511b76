#pragma once
// Controls the pointer can press: a colour tint on a target graphic for the normal,
// highlighted (pointer over), pressed, selected and disabled states, and buttons.
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/math.h"

namespace engine {

class Graphic;

struct ColorBlock {
    Color normalColor{1.f, 1.f, 1.f, 1.f};
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1.f};
    Color pressedColor{0.784f, 0.784f, 0.784f, 1.f};
    Color selectedColor{0.96f, 0.96f, 0.96f, 1.f};
    Color disabledColor{0.784f, 0.784f, 0.784f, 0.5f};
    float colorMultiplier = 1.f;
    float fadeDuration = 0.1f;  // real seconds
};

class Selectable : public Component {
public:
    enum class State { Normal, Highlighted, Pressed, Selected, Disabled };

    bool interactable = true;
    Ref<Graphic> targetGraphic;  // the graphic on this object when not set
    ColorBlock colors;

    // Interactable here and in every canvas group above.
    bool isInteractable() const;
    State currentState() const;
    bool isPointerInside() const { return pointerInside_; }
    bool isPointerDown() const { return pointerDown_; }
    // Makes this the event system's selected object.
    void select();

    bool handlesPointerEvents() const override { return true; }
    void onPointerEnter(PointerEvent& e) override;
    void onPointerExit(PointerEvent& e) override;
    void onPointerDown(PointerEvent& e) override;
    void onPointerUp(PointerEvent& e) override;

    // From the event system when the selection changes.
    virtual void selected();
    virtual void deselected();

protected:
    // Subclasses that override these call them too.
    void onCreate() override;
    void onEnable() override;
    void onDisable() override;
    void update(float dt) override;

private:
    void applyTint(bool instant);
    bool pointerInside_ = false;
    bool pointerDown_ = false;
    bool hasSelection_ = false;
    Color shown_;
    bool tintShown_ = false;
};

class Button : public Selectable {
public:
    // Raised on a click while interactable.
    Event<> onClick;

    void onPointerClick(PointerEvent& e) override;
};

}  // namespace engine
