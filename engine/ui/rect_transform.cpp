/*
 * Works out where a rectangle sits in its parent and converts between its local space and the
 * screen. Sizes are computed on demand, up the chain of parent rectangles as far as a root canvas,
 * and are not stored here. The position lives in the transform; ref_ remembers the anchor
 * reference point it was last measured from. sync() moves the transform when that point has moved,
 * and it has to run before the transform's position or matrix is read, which is why the accessors
 * call it first.
 */
#include "engine/ui/rect_transform.h"

#include <algorithm>

#include "engine/core/app.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_service.h"

namespace engine {

RectTransform* rectOf(const Object& o) {
    // The family bit stands in for a type check, so the static_cast holds only while nothing but a
    // RectTransform sets it.
    for (const auto& c : o.components())
        if (c->family() & kRectFamily) return static_cast<RectTransform*>(c.get());
    return nullptr;
}

namespace {
const RectTransform* parentRect(const Component& c) {
    Transform* p = c.transform().parent();
    return p ? rectOf(p->object()) : nullptr;
}

const Canvas* canvasOn(const Object& o) {
    for (const auto& c : o.components())
        if (c->family() & kCanvasFamily) return static_cast<const Canvas*>(c.get());
    return nullptr;
}

// World space of a screen canvas is screen pixels; other rectangles go through the camera.
bool inScreenCanvas(const RectTransform& r) { return r.canvas() != nullptr; }
}  // namespace

Vec2 RectTransform::parentSize() const {
    const RectTransform* p = parentRect(*this);
    return p ? p->size() : Vec2{};
}

Vec2 RectTransform::sizeFor(Vec2 ps) const {
    if (const Canvas* c = canvasOn(object()); c && c->isRootCanvas()) return c->canvasSize();
    // Parent width 800, anchors 0.25 to 0.75 and a delta of -20 give 400 - 20 = 380. With equal
    // anchors the size is the delta alone.
    return {ps.x * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x, ps.y * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y};
}

Vec2 RectTransform::size() const { return sizeFor(parentSize()); }

Vec2 RectTransform::referencePoint(Vec2 ps) const {
    const RectTransform* p = parentRect(*this);
    if (!p) return {};
    Vec2 pmin{-p->pivot_.x * ps.x, -p->pivot_.y * ps.y};
    // Parent width 200 with pivot 0.5 starts at -100; anchors 0 to 1 and an own pivot of 0.25 add
    // 50, giving -50.
    Vec2 a{anchorMin_.x + (anchorMax_.x - anchorMin_.x) * pivot_.x,
           anchorMin_.y + (anchorMax_.y - anchorMin_.y) * pivot_.y};
    return {pmin.x + ps.x * a.x, pmin.y + ps.y * a.y};
}

void RectTransform::sync(Vec2 ps) const {
    Vec2 ref = referencePoint(ps);
    Transform& t = transform();
    Vec3 lp = t.localPosition();
    if (!bound_) {
        bound_ = true;
        // First use: the given position counts as an offset from the reference, so the reference
        // is added once.
        t.setLocalPosition({lp.x + ref.x, lp.y + ref.y, lp.z});
    } else if (!(ref == ref_)) {
        // Moves by the change alone: if the reference goes from 50 to 80, a local 60 becomes 90
        // and the anchored position stays 10.
        t.setLocalPosition({lp.x + ref.x - ref_.x, lp.y + ref.y - ref_.y, lp.z});
    }
    ref_ = ref;
}

void RectTransform::onTransformParentChanged() {
    // The transform already kept what its caller asked for; measure from the new parent.
    if (bound_) ref_ = referencePoint(parentSize());
}

Vec2 RectTransform::anchoredPosition() const {
    sync(parentSize());
    Vec3 lp = transform().localPosition();
    return {lp.x - ref_.x, lp.y - ref_.y};
}

void RectTransform::setAnchoredPosition(Vec2 p) {
    sync(parentSize());
    Vec3 lp = transform().localPosition();
    transform().setLocalPosition({ref_.x + p.x, ref_.y + p.y, lp.z});
}

void RectTransform::setAnchorMin(Vec2 a) { setAnchors(a, anchorMax_); }
void RectTransform::setAnchorMax(Vec2 a) { setAnchors(anchorMin_, a); }

void RectTransform::setAnchors(Vec2 min, Vec2 max) {
    transform().markLayoutChanged();
    // Read under the old anchors, since anchoredPosition() syncs with whatever is set; the write
    // below then measures from the new reference.
    Vec2 ap = anchoredPosition();
    anchorMin_ = min;
    anchorMax_ = max;
    setAnchoredPosition(ap);
}

void RectTransform::setPivot(Vec2 p) {
    transform().markLayoutChanged();
    Vec2 ap = anchoredPosition();
    // The children's reference points move too, as referencePoint() starts from the parent's
    // pivot.
    pivot_ = p;
    setAnchoredPosition(ap);
}

void RectTransform::setSizeDelta(Vec2 s) {
    sync(parentSize());
    if (s == sizeDelta_) return;
    sizeDelta_ = s;
    transform().markLayoutChanged();
}

Vec2 RectTransform::offsetMin() const {
    Vec2 ap = anchoredPosition();
    return {ap.x - sizeDelta_.x * pivot_.x, ap.y - sizeDelta_.y * pivot_.y};
}

Vec2 RectTransform::offsetMax() const {
    Vec2 ap = anchoredPosition();
    return {ap.x + sizeDelta_.x * (1.f - pivot_.x), ap.y + sizeDelta_.y * (1.f - pivot_.y)};
}

void RectTransform::setOffsetMin(Vec2 v) {
    // The opposite corner is taken before the delta changes. With position 10, delta 100 and pivot
    // 0.5 the corners are -40 and 60; setting -20 gives delta 80 and position 20, and the upper
    // corner stays 60.
    Vec2 mx = offsetMax();
    transform().markLayoutChanged();
    sizeDelta_ = mx - v;
    setAnchoredPosition({v.x + sizeDelta_.x * pivot_.x, v.y + sizeDelta_.y * pivot_.y});
}

void RectTransform::setOffsetMax(Vec2 v) {
    Vec2 mn = offsetMin();
    transform().markLayoutChanged();
    sizeDelta_ = v - mn;
    setAnchoredPosition({mn.x + sizeDelta_.x * pivot_.x, mn.y + sizeDelta_.y * pivot_.y});
}

Rect RectTransform::rect() const {
    Vec2 s = size();
    return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

void RectTransform::worldCorners(Vec3 out[4]) const {
    syncWithParent();
    Rect r = rect();
    Transform::Affine m = transform().localToWorld();
    out[0] = m.apply({r.xMin(), r.yMin(), 0});
    out[1] = m.apply({r.xMin(), r.yMax(), 0});
    out[2] = m.apply({r.xMax(), r.yMax(), 0});
    out[3] = m.apply({r.xMax(), r.yMin(), 0});
}

Vec2 RectTransform::localPointToScreenPoint(Vec2 local) const {
    syncWithParent();
    Vec3 w = transform().localToWorld().apply({local.x, local.y, 0});
    if (inScreenCanvas(*this)) return w.xy();
    return app().service<UiService>().worldToScreen().apply(w).xy();
}

Rect RectTransform::screenRect() const {
    Rect r = rect();
    Vec2 c[4] = {localPointToScreenPoint({r.xMin(), r.yMin()}), localPointToScreenPoint({r.xMin(), r.yMax()}),
                 localPointToScreenPoint({r.xMax(), r.yMax()}), localPointToScreenPoint({r.xMax(), r.yMin()})};
    // All four corners are needed: on a rotated rectangle any of them can be the outermost.
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const Vec2& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

bool RectTransform::screenPointToLocalPoint(Vec2 screen, Vec2& local) const {
    syncWithParent();
    Transform::Affine m = transform().localToWorld();
    if (!inScreenCanvas(*this)) m = app().service<UiService>().worldToScreen() * m;
    // A zero scale has no inverse; `local` is then left untouched.
    if (std::fabs(m.a * m.d - m.b * m.c) < 1e-12f) return false;
    local = m.inverse().apply({screen.x, screen.y, 0}).xy();
    return true;
}

bool RectTransform::containsScreenPoint(Vec2 screen) const {
    Vec2 local;
    return screenPointToLocalPoint(screen, local) && rect().contains(local);
}

Canvas* RectTransform::canvas() const { return object().getComponentInParent<Canvas>(); }

RectTransform& rectTransformOf(Object& o) {
    if (auto* r = rectOf(o)) return *r;
    // A rectangle added here reads the object's existing local position as its anchored position
    // at the first sync().
    return o.addComponent<RectTransform>();
}

bool screenPointToLocalPointInRectangle(const RectTransform& rect, Vec2 screen, Vec2& local) {
    return rect.screenPointToLocalPoint(screen, local);
}

}  // namespace engine
