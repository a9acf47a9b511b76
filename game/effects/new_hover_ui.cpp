/*
 * Pointer enter and exit each start a routine that eases scale and anchored position together,
 * towards the enlarged or the rest scale. Both are derived from rest values captured once at
 * creation, so repeated hovers don't accumulate.
 */
#include "game/effects/new_hover_ui.h"

#include <algorithm>

#include "engine/core/time.h"
#include "engine/ui/rect_transform.h"

void newHoverUI::onCreate() {
    engine::RectTransform& rect = engine::rectTransformOf(object());
    uiRect_ = &rect;
    baseScale_ = transform().localScale();
    baseAnchoredPos_ = rect.anchoredPosition();
}

void newHoverUI::onPointerEnter(engine::PointerEvent&) { BeginScale(baseScale_ * scaleMultiplier); }

void newHoverUI::onPointerExit(engine::PointerEvent&) { BeginScale(baseScale_); }

void newHoverUI::BeginScale(engine::Vec3 target) {
    // Two routines running at once would both write scale and position every frame.
    stopRoutine(runningAnim_);
    runningAnim_ = startRoutine(ScaleRoutine(target));
}

engine::Routine newHoverUI::ScaleRoutine(engine::Vec3 target) {
    engine::RectTransform* rect = uiRect_.get();
    if (!rect) co_return;
    // Starting from the current scale lets an exit halfway through the growth turn back without a
    // jump.
    const engine::Vec3 start = transform().localScale();
    const engine::Vec2 size = rect->rect().size();
    const engine::Vec2 pivot = rect->pivot();
    // From the pivot to the centre, at scale 1: scaling by s moves the centre by (s - 1) * o.
    const engine::Vec2 o{(pivot.x - 0.5f) * size.x, (pivot.y - 0.5f) * size.y};
    // Example: width 200 and pivot x 0 give o.x = -100, so scale 1.02 shifts the position by -2.
    auto place = [&](engine::Vec3 s) {
        transform().setLocalScale(s);
        rect->setAnchoredPosition(baseAnchoredPos_ + engine::Vec2{(s.x - 1.f) * o.x, (s.y - 1.f) * o.y});
    };
    float timer = 0.f;
    while (timer < animTime) {
        place(start + (target - start) * std::clamp(timer / animTime, 0.f, 1.f));
        timer += time().unscaledDeltaTime;
        co_await engine::nextFrame();
        // The rectangle may have gone during the wait, so it is fetched again.
        rect = uiRect_.get();
        if (!rect) co_return;
    }
    place(target);
}
