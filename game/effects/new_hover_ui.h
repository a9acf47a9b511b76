#pragma once
// An interface rectangle that grows a little on hover about its visual centre, whatever its
// pivot: the growth's pull towards the pivot is taken back out of the anchored position.
// Counts real time.
#include "engine/core/component.h"

namespace engine {
class RectTransform;
}

class newHoverUI : public engine::Component {
public:
    // Hover Settings
    float scaleMultiplier = 1.02f;  // on the rest scale while hovered
    float animTime = 0.12f;         // real seconds per scale change

    // Stops the running change and starts one towards `target`.
    void BeginScale(engine::Vec3 target);

    bool handlesPointerEvents() const override { return true; }
    void onPointerEnter(engine::PointerEvent& e) override;
    void onPointerExit(engine::PointerEvent& e) override;

protected:
    void onCreate() override;

private:
    engine::Routine ScaleRoutine(engine::Vec3 target);

    engine::Ref<engine::RectTransform> uiRect_;
    engine::Vec3 baseScale_{1.f, 1.f, 1.f};
    engine::Vec2 baseAnchoredPos_;
    engine::RoutineHandle runningAnim_;
};
