/*
 * Two sources move the content: update applies the wheel and then the glide, while the drag
 * callbacks shift it directly and record the velocity the glide later runs on. Both end in
 * ClampPosition after a move, so the bounds hold whichever acted. isDragging decides between them:
 * while it is set the glide stands still, and the release hands over the last measured velocity.
 * Pressing the pointer, opening or closing the canvas clears that velocity.
 */
#include "game/hub/skill_tree_drag_zoom_debug.h"

#include <algorithm>
#include <cmath>

#include "engine/core/app.h"
#include "engine/ui/rect_transform.h"

using engine::Vec2;

bool SkillTreeDragZoom_Debug::canvasActive() const {
    const engine::Object* canvas = skillCanvas.get();
    return canvas && canvas->activeSelf();
}

// The reset position is not clamped here; the next glide step pulls it inside the bounds.
void SkillTreeDragZoom_Debug::onEnable() {
    if (engine::RectTransform* rect = canvasRect.get()) {
        rect->setAnchoredPosition({0.f, 0.f});
        rect->transform().setLocalScale({openScale, openScale, 1.f});
    }
}

void SkillTreeDragZoom_Debug::update(float) {
    if (!canvasActive()) return;
    HandleZoom();
    HandleInertia();
}

void SkillTreeDragZoom_Debug::HandleZoom() {
    engine::RectTransform* rect = canvasRect.get();
    if (!rect) return;
    const float d = app().input().mouseScrollDelta().y;
    if (std::fabs(d) < kMinScroll) return;
    engine::Transform* parent = rect->transform().parent();
    auto* parentRect = parent ? parent->object().getComponent<engine::RectTransform>() : nullptr;
    if (!parentRect) return;
    Vec2 p;
    if (!engine::screenPointToLocalPointInRectangle(*parentRect, app().input().mousePosition(), p)) return;
    const float s = rect->transform().localScale().x;
    if (s == 0.f) return;
    const float n = std::clamp(s + d * zoomSpeed, minScale, maxScale);
    // The content point under the pointer stays there: it sits at position + s * q before and
    // at position' + n * q after.
    const Vec2 position = rect->anchoredPosition();
    // At scale 1 with position 0, the pointer at 100 and one step of 0.1, n is 1.1 and the content
    // moves to -10; the point under the pointer lands on -10 + 110 = 100. With the scale resting
    // on a limit, n equals s and the shift is 0.
    rect->setAnchoredPosition(position - (p - position) * (n / s - 1.f));
    rect->transform().setLocalScale({n, n, 1.f});
    ClampPosition();
}

void SkillTreeDragZoom_Debug::HandleInertia() {
    engine::RectTransform* rect = canvasRect.get();
    if (isDragging || !rect) return;
    const float dt = time().unscaledDeltaTime;
    rect->setAnchoredPosition(rect->anchoredPosition() + velocity * dt);
    // The share lost is capped at 1 so a long frame stops the glide instead of reversing it: at
    // inertia 5, 0.02 s takes 10 % and 0.2 s takes everything.
    velocity = velocity - velocity * std::clamp(inertia * dt, 0.f, 1.f);
    ClampPosition();
}

void SkillTreeDragZoom_Debug::ClampPosition() {
    engine::RectTransform* rect = canvasRect.get();
    if (!rect) return;
    const Vec2 at = rect->anchoredPosition();
    // Sorting each axis lets the bounds be entered in either order; std::clamp requires low not
    // above high.
    const Vec2 lo{std::min(minPosition.x, maxPosition.x), std::min(minPosition.y, maxPosition.y)};
    const Vec2 hi{std::max(minPosition.x, maxPosition.x), std::max(minPosition.y, maxPosition.y)};
    const Vec2 clamped{std::clamp(at.x, lo.x, hi.x), std::clamp(at.y, lo.y, hi.y)};
    if (!(clamped == at)) rect->setAnchoredPosition(clamped);
}

// At dragSpeed 0.4, scale 1 gives 0.4 and scale 2 gives 0.2, while scale 0.5 gives 0.8, cut to
// 0.6.
float SkillTreeDragZoom_Debug::DragFactor(float scale) const {
    return std::clamp(dragSpeed / scale, kMinDragFactor, kMaxDragFactor);
}

void SkillTreeDragZoom_Debug::onPointerDown(engine::PointerEvent&) {
    if (canvasActive()) velocity = {0.f, 0.f};
}

void SkillTreeDragZoom_Debug::onBeginDrag(engine::PointerEvent& e) {
    if (!canvasActive() || !canvasRect) return;
    isDragging = true;
    lastPointerPos = e.position;
}

void SkillTreeDragZoom_Debug::onDrag(engine::PointerEvent& e) {
    engine::RectTransform* rect = canvasRect.get();
    if (!canvasActive() || !isDragging || !rect) return;
    Vec2 delta = e.position - lastPointerPos;
    if (engine::Transform* parent = rect->transform().parent()) {
        const float parentScale = parent->lossyScale().x;
        if (parentScale != 0.f) delta = delta * (1.f / parentScale);
    }
    const Vec2 move = delta * DragFactor(rect->transform().localScale().x);
    rect->setAnchoredPosition(rect->anchoredPosition() + move);
    lastPointerPos = e.position;
    // A frame without real time (a stalled clock) keeps the glide it had.
    if (const float dt = time().unscaledDeltaTime; dt > 0.f) velocity = move * (1.f / dt);
    ClampPosition();
}

// Does not ask whether the canvas is active, so a drag that ends after the canvas closed still
// clears the flag.
void SkillTreeDragZoom_Debug::onEndDrag(engine::PointerEvent&) { isDragging = false; }

void SkillTreeDragZoom_Debug::OpenCanvas() {
    if (engine::Object* canvas = skillCanvas.get()) canvas->setActive(true);
    velocity = {0.f, 0.f};
}

void SkillTreeDragZoom_Debug::CloseCanvas() {
    if (engine::Object* canvas = skillCanvas.get()) canvas->setActive(false);
    velocity = {0.f, 0.f};
}
