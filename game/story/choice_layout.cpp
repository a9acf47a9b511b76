/*
 * Restacks every frame, so a child shown, hidden or resized needs no notification.
 */
#include "game/story/choice_layout.h"

#include "engine/ui/rect_transform.h"

void ChoiceLayout::lateUpdate(float) {
    float y = 0.f;
    for (engine::Transform* child : transform().children()) {
        engine::Object& o = child->object();
        if (!o.activeSelf() || o.destroyed()) continue;
        auto& r = engine::rectTransformOf(o);
        r.setAnchors({0.5f, 1.f}, {0.5f, 1.f});
        r.setPivot({0.5f, 1.f});
        r.setAnchoredPosition({0.f, -y});
        // The anchors coincide, so sizeDelta().y is the full height: heights 60 and 40 with
        // spacing 20 put the tops at 0, -80 and -140.
        y += r.sizeDelta().y + spacing;
    }
}
