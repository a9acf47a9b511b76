/*
 * Fits root canvases to the screen and combines canvas group settings up the object tree. Scale,
 * size and layout are worked out from the current screen on each call rather than cached, so they
 * follow a resize. Enabling and disabling a canvas adds it to and removes it from UiService.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/app.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_service.h"

namespace engine {

Canvas::Canvas() { family_ = kCanvasFamily; }

// walkGroups casts to CanvasGroup on the strength of this bit alone, so no other class may set it.
CanvasGroup::CanvasGroup() { family_ = kCanvasGroupFamily; }

bool Canvas::isRootCanvas() const {
    // A disabled canvas above still counts, since only the family bit is tested.
    for (Transform* p = transform().parent(); p; p = p->parent())
        for (const auto& c : p->object().components())
            if (c->family() & kCanvasFamily) return false;
    return true;
}

float Canvas::scaleFactor() const {
    if (scaleMode == ScaleMode::ConstantPixelSize) return constantScaleFactor > 0.f ? constantScaleFactor : 1.f;
    const ScreenInfo& s = app().screen();
    // Without a usable reference or screen size the ratios would be zero or undefined, so the
    // scale falls back to 1. The result stays above zero, which canvasSize relies on when
    // dividing.
    if (referenceResolution.x <= 0.f || referenceResolution.y <= 0.f || s.width <= 0 || s.height <= 0) return 1.f;
    if (screenMatch == ScreenMatch::Expand)
        return std::min(s.width / referenceResolution.x, s.height / referenceResolution.y);
    float m = math::clamp01(matchWidthOrHeight);
    float lw = std::log2(s.width / referenceResolution.x);
    float lh = std::log2(s.height / referenceResolution.y);
    // Blending logarithms treats doubling and halving evenly. A 3840x1080 screen against 1920x1080
    // at m = 0.5 has lw = 1 and lh = 0, giving 2^0.5 = 1.414, where Expand would give 1.
    return std::exp2(lw + (lh - lw) * m);
}

Vec2 Canvas::canvasSize() const {
    const ScreenInfo& s = app().screen();
    float k = scaleFactor();
    return {s.width / k, s.height / k};
}

void Canvas::applyScreenLayout() {
    if (!isRootCanvas()) return;
    const ScreenInfo& s = app().screen();
    float k = scaleFactor();
    // A screen canvas covers the screen whatever object it sits under.
    Transform& t = transform();
    Transform* p = t.parent();
    Vec3 ps = p ? p->lossyScale() : Vec3::one();
    t.setEulerAngles({});
    // Dividing by the parent's scale leaves a world scale of k: under a parent scaled by 2, k =
    // 1.5 becomes a local 0.75. A zero parent scale can't be undone, so k is used as it is.
    t.setLocalScale({ps.x != 0.f ? k / ps.x : k, ps.y != 0.f ? k / ps.y : k, 1.f});
    t.setPosition({s.width * 0.5f, s.height * 0.5f, 0.f});
    RectTransform& r = rectTransformOf(object());
    if (!(r.pivot() == Vec2{0.5f, 0.5f})) r.setPivot({0.5f, 0.5f});
    r.syncWithParent();
}

void Canvas::onCreate() {
    rectTransformOf(object());
    // Laying out at creation gives the canvas its screen scale before the first layout pass.
    applyScreenLayout();
}

void Canvas::onEnable() {
    app().service<UiService>().addCanvas(*this);
    app().service<EventSystem>();  // a canvas takes the pointer from its first frame
}

void Canvas::onDisable() { app().service<UiService>().removeCanvas(*this); }

namespace {
template <class F>
void walkGroups(const Object& o, F&& f) {
    for (const Object* x = &o; x; x = x->transform().parent() ? &x->transform().parent()->object() : nullptr) {
        bool stop = false;
        for (const auto& c : x->components()) {
            if (!(c->family() & kCanvasGroupFamily)) continue;
            auto* g = static_cast<const CanvasGroup*>(c.get());
            if (!g->enabled() || g->destroyed()) continue;
            f(*g);
            // The walk stops only after the rest of this object's components, so other groups
            // beside this one still count. A disabled group is skipped above and therefore doesn't
            // cut off its parents.
            if (g->ignoreParentGroups) stop = true;
        }
        if (stop) return;
    }
}
}  // namespace

float CanvasGroup::alphaOf(const Object& o) {
    float a = 1.f;
    // Alpha 0.5 under a parent group of 0.8 gives 0.4, or 0.5 if the inner group ignores its
    // parents; with no group it stays 1.
    walkGroups(o, [&](const CanvasGroup& g) { a *= g.alpha; });
    return a;
}

bool CanvasGroup::interactableOf(const Object& o) {
    bool on = true;
    walkGroups(o, [&](const CanvasGroup& g) { on = on && g.interactable; });
    return on;
}

bool CanvasGroup::blocksRaycastsOf(const Object& o) {
    bool on = true;
    walkGroups(o, [&](const CanvasGroup& g) { on = on && g.blocksRaycasts; });
    return on;
}

}  // namespace engine
