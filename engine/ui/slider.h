#pragma once
// A value between a minimum and a maximum, left to right: pressing or dragging sets it from the
// pointer; the fill rectangle stretches to the value and the handle sits at it.
#include "engine/ui/selectable.h"

namespace engine {

class RectTransform;

class Slider : public Selectable {
public:
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    Event<float> onValueChanged;

    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    void setMinValue(float v);
    void setMaxValue(float v);
    bool wholeNumbers() const { return whole_; }
    void setWholeNumbers(bool on);

    float value() const { return value_; }
    void setValue(float v);
    void setValueWithoutNotify(float v);
    float normalizedValue() const;
    void setNormalizedValue(float t);

    void onPointerDown(PointerEvent& e) override;
    void onDrag(PointerEvent& e) override;
    bool handlesDragEvents() const override { return true; }

protected:
    void onEnable() override;

private:
    float clampValue(float v) const;
    void set(float v, bool notify);
    void updateVisuals();
    void setFromPointer(Vec2 screen);

    float min_ = 0.f, max_ = 1.f, value_ = 0.f;
    bool whole_ = false;
};

}  // namespace engine
