/*
 * Builds world-space circles, boxes and polygons from local settings and a transform, and answers
 * point and circle tests against them. A collider registers with Physics2D when enabled and leaves
 * when disabled or destroyed; in between, a transform change only marks its slot, and the shape is
 * rebuilt when a query or a direct call needs it. The shape tests read the cached world shape, so
 * a refresh must come before them. Boxes and polygons share one outline test.
 */
#include "engine/physics/collider_2d.h"

#include <cmath>
#include <span>

#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/physics/physics_2d.h"

namespace engine {

namespace {

bool finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

Bounds2D boundsOf(std::span<const Vec2> pts) {
    if (pts.empty()) return {};
    Bounds2D b{pts[0], pts[0]};
    for (Vec2 p : pts.subspan(1)) {
        b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y)};
        b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y)};
    }
    return b;
}

// Projects p onto the segment and clamps to its ends. For p (3, 4) and the segment (0, 0) to (2,
// 0), t is 6 / 4 clamped to 1, so the nearest point is (2, 0) and the result is 1 + 16 = 17. A
// zero-length segment takes t = 0 and measures to a, which avoids dividing by zero.
float sqrDistanceToSegment(Vec2 p, Vec2 a, Vec2 b) {
    Vec2 ab = b - a;
    float len2 = ab.sqrLength();
    float t = len2 > 0.f ? math::clamp01(Vec2::dot(p - a, ab) / len2) : 0.f;
    return (a + ab * t - p).sqrLength();
}

// Even-odd rule, so the outline's winding (flipped by a negative scale) does not matter.
bool polygonContainsStrict(std::span<const Vec2> pts, Vec2 p) {
    bool inside = false;
    for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
        Vec2 a = pts[i], b = pts[j];
        // An edge counts only when its ends lie on different sides of p.y, so horizontal edges
        // drop out and the division never sees b.y equal to a.y. Each crossing to the right of p
        // flips the result.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside;
}

// The circle overlaps when its centre is inside the outline or some edge comes within r of it.
// Fewer than three points enclose nothing and never match, whatever the radius.
bool polygonOverlapsCircle(std::span<const Vec2> pts, Vec2 c, float r) {
    if (pts.size() < 3) return false;
    if (polygonContainsStrict(pts, c)) return true;
    // The edge test also counts a point lying on the outline as inside when r is 0.
    float r2 = r * r;
    for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++)
        if (sqrDistanceToSegment(c, pts[j], pts[i]) <= r2) return true;
    return false;
}

// Points that land on the outline through rounding count as inside.
constexpr float kOnEdge = 1e-5f;

}  // namespace

// ---- Collider2D ----

Collider2D::~Collider2D() {
    if (physics_) physics_->remove(*this);
}

Bounds2D Collider2D::bounds() {
    refresh();
    return worldBounds_;
}

bool Collider2D::overlapPoint(Vec2 worldPoint) {
    refresh();
    return shapeContains(worldPoint);
}

// Asked at query time, so colliderEnabled can be switched without registering again.
bool Collider2D::participates() const {
    return isActiveAndEnabled() && !object().destroyed() && object().colliderEnabled;
}

// A registered collider goes through Physics2D so that its grid cells follow the new shape; an
// unregistered one has no cells and only rebuilds.
void Collider2D::refresh() {
    if (physics_)
        physics_->refresh(*this);
    else
        rebuild();
}

void Collider2D::onEnable() { app().service<Physics2D>().add(*this); }

void Collider2D::start() {
    checkSettings();
    int layer = object().layer();
    if (layer < 0 || layer >= kLayerCount)
        logWarning("Collider on '", object().name(), "' is on layer ", layer,
                   ", outside 0..31: no layer mask will find it");
}

void Collider2D::onWorldTransformChanged() {
    // Only queues the slot, so several moves between two queries cost the next query one rebuild.
    if (physics_) physics_->markChanged(slot_);
}

void Collider2D::onDisable() {
    if (physics_) physics_->remove(*this);
}

// ---- CircleCollider2D ----

void CircleCollider2D::buildShape(const Transform::Affine& m) {
    worldCenter_ = m.apply(Vec3(offset)).xy();
    // hypot drops the sign of a mirrored axis. Unrotated and scaled 2 by 3, a radius of 0.5
    // becomes 1.5.
    float scale = std::max(std::hypot(m.a, m.b), std::hypot(m.c, m.d));
    worldRadius_ = std::max(radius, 0.f) * scale;
    worldBounds_ = {worldCenter_ - Vec2{worldRadius_, worldRadius_}, worldCenter_ + Vec2{worldRadius_, worldRadius_}};
}

bool CircleCollider2D::shapeContains(Vec2 p) const {
    float r = worldRadius_ + kOnEdge;
    return (p - worldCenter_).sqrLength() <= r * r;
}

bool CircleCollider2D::shapeOverlapsCircle(Vec2 center, float r) const {
    float sum = worldRadius_ + r;
    return (center - worldCenter_).sqrLength() <= sum * sum;
}

void CircleCollider2D::checkSettings() const {
    if (!(radius >= 0.f) || !std::isfinite(radius) || !finite(offset))
        logWarning("CircleCollider2D on '", object().name(), "': radius ", radius, " and offset (", offset.x, ", ",
                   offset.y, ") must be finite and the radius not negative; a negative radius counts as 0");
}

// ---- BoxCollider2D ----

void BoxCollider2D::buildShape(const Transform::Affine& m) {
    Vec2 h{std::fabs(size.x) * 0.5f, std::fabs(size.y) * 0.5f};
    // The corners go round the outline in order, since the outline test joins each one to the
    // next.
    const Vec2 local[4] = {{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}};
    for (int i = 0; i < 4; ++i) corners_[i] = m.apply(Vec3(offset + local[i])).xy();
    worldBounds_ = boundsOf(corners_);
}

// A point test is a circle test with the small edge tolerance as its radius.
bool BoxCollider2D::shapeContains(Vec2 p) const { return polygonOverlapsCircle(corners_, p, kOnEdge); }

bool BoxCollider2D::shapeOverlapsCircle(Vec2 center, float r) const {
    return polygonOverlapsCircle(corners_, center, r);
}

void BoxCollider2D::checkSettings() const {
    if (!finite(size) || !finite(offset) || size.x < 0.f || size.y < 0.f)
        logWarning("BoxCollider2D on '", object().name(), "': size (", size.x, ", ", size.y, ") and offset (", offset.x,
                   ", ", offset.y,
                   ") must be finite and the size not negative; a negative side counts "
                   "by its length");
}

// ---- PolygonCollider2D ----

void PolygonCollider2D::buildShape(const Transform::Affine& m) {
    worldPoints_.resize(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) worldPoints_[i] = m.apply(Vec3(offset + points[i])).xy();
    // With no points the bounds shrink to the offset's world position, while the shape tests still
    // match nothing.
    worldBounds_ = worldPoints_.empty() ? Bounds2D{m.apply(Vec3(offset)).xy(), m.apply(Vec3(offset)).xy()}
                                        : boundsOf(worldPoints_);
}

bool PolygonCollider2D::shapeContains(Vec2 p) const { return polygonOverlapsCircle(worldPoints_, p, kOnEdge); }

bool PolygonCollider2D::shapeOverlapsCircle(Vec2 center, float r) const {
    return polygonOverlapsCircle(worldPoints_, center, r);
}

void PolygonCollider2D::checkSettings() const {
    if (points.size() < 3)
        logWarning("PolygonCollider2D on '", object().name(), "' has ", points.size(),
                   " points; it needs at least 3 and overlaps nothing until then");
    bool allFinite = finite(offset);
    for (Vec2 p : points) allFinite = allFinite && finite(p);
    if (!allFinite) logWarning("PolygonCollider2D on '", object().name(), "' has a point or offset that is not finite");
}

}  // namespace engine
