#pragma once
// Recolours a button's text as the pointer enters, leaves, presses and releases it (the
// dialogue's choice buttons and the name panel's OK).
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {
class Label;
}

class ButtonStyle : public engine::Component {
public:
    engine::Ref<engine::Label> buttonText;  // the first label on the object or its children when unset
    engine::Color normalColor{1.f, 1.f, 1.f, 1.f};
    engine::Color hoverColor{1.f, 0.92156863f, 0.015686275f, 1.f};
    engine::Color pressedColor{1.f, 0.f, 0.f, 1.f};

    bool handlesPointerEvents() const override { return true; }
    void onPointerEnter(engine::PointerEvent& e) override;
    void onPointerExit(engine::PointerEvent& e) override;
    void onPointerDown(engine::PointerEvent& e) override;
    void onPointerUp(engine::PointerEvent& e) override;

    bool isPointerOver() const { return pointerOver_; }

protected:
    void start() override;

private:
    void paint(engine::Color c);
    bool pointerOver_ = false;
};
