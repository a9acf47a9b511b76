#pragma once
// An on/off control: a click flips it; its graphic (a check mark) shows while it is on.
#include "engine/ui/selectable.h"

namespace engine {

class Toggle : public Selectable {
public:
    Ref<Graphic> graphic;
    Event<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    void setIsOn(bool on);
    void setIsOnWithoutNotify(bool on);

    void onPointerClick(PointerEvent& e) override;

protected:
    void onEnable() override;

private:
    void showGraphic();
    bool isOn_ = true;
};

}  // namespace engine
