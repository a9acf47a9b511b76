/*
 * Moves a chain of screen-space points after the pointer and places one trail image on each. start
 * sizes points_ to match trailImages and sets every point to the pointer; update eases the first
 * towards the pointer plus the offset and each later one towards its predecessor, then place
 * converts them to the parent's local space.
 */
#include "game/effects/cursor_set.h"

#include <algorithm>

#include "engine/core/app.h"
#include "engine/core/time.h"
#include "engine/platform/cursor.h"
#include "engine/platform/input.h"
#include "engine/render/cursor.h"
#include "engine/ui/graphic.h"

void CursorSet::start() {
    app().service<engine::CursorService>().setVisible(cursorVisibility);
    const engine::Vec2 pointer = app().input().mousePosition();
    points_.assign(trailImages.size(), engine::Vec3{pointer.x, pointer.y, 0.f});
    const std::size_t n = trailImages.size();
    for (std::size_t i = 0; i < n; ++i) {
        engine::RectTransform* r = trailImages[i].get();
        if (!r) continue;
        if (auto* g = r->getComponent<engine::Graphic>()) {
            g->raycastTarget = false;  // the trail never blocks clicks
            // The fraction runs from 0 at the head to 1 at the tail; a lone image takes 0, which
            // avoids dividing by zero.
            const float t = n >= 2 ? static_cast<float>(i) / static_cast<float>(n - 1) : 0.f;
            g->setColor(engine::Color::fromHSV(1.f / 6.f, 1.f - t, 1.f));
        }
    }
    if (defaultCursor) engine::Cursor::set(defaultCursor, {0.f, 0.f});
}

void CursorSet::update(float) {
    if (points_.empty()) return;
    const float dt = time().deltaTime;
    const engine::Vec2 pointer = app().input().mousePosition() + cursorOffset;
    // Clamping stops a long frame from overshooting: at 1/60 s the head closes half the gap, while
    // at 0.05 s the raw 1.5 becomes 1 and it lands on its goal.
    const float head = std::clamp(kHeadRate * dt, 0.f, 1.f);
    const float follow = std::clamp(kFollowerRate * dt, 0.f, 1.f);
    points_[0] = points_[0] + (engine::Vec3{pointer.x, pointer.y, 0.f} - points_[0]) * head;
    for (std::size_t i = 1; i < points_.size(); ++i) points_[i] = points_[i] + (points_[i - 1] - points_[i]) * follow;
    for (std::size_t i = 0; i < points_.size() && i < trailImages.size(); ++i)
        if (engine::RectTransform* r = trailImages[i].get()) place(*r, points_[i]);
}

void CursorSet::place(engine::RectTransform& r, engine::Vec3 screen) {
    engine::Transform* parent = r.transform().parent();
    auto* parentRect = parent ? parent->object().getComponent<engine::RectTransform>() : nullptr;
    engine::Vec2 local{screen.x, screen.y};
    if (parentRect && !parentRect->screenPointToLocalPoint({screen.x, screen.y}, local)) return;
    const engine::Vec3 old = r.transform().localPosition();
    r.transform().setLocalPosition({local.x, local.y, old.z});
}
