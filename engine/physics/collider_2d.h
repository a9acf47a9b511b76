#pragma once
// 2D colliders: shapes in an object's local space that follow its world transform (position,
// rotation, non-uniform scale and every parent's). Queries go through Physics2D.
#include <array>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {

class Physics2D;

// An axis-aligned box in world units.
struct Bounds2D {
    Vec2 min;
    Vec2 max;
    Vec2 center() const { return (min + max) * 0.5f; }
    Vec2 extents() const { return (max - min) * 0.5f; }
    Vec2 size() const { return max - min; }
    bool contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    bool overlaps(const Bounds2D& o) const {
        return o.max.x >= min.x && o.min.x <= max.x && o.max.y >= min.y && o.min.y <= max.y;
    }
};

class Collider2D : public Component {
public:
    ~Collider2D() override;

    Vec2 offset;  // shape centre in the object's local space

    // The world bounding box and the point test use the transform as it stands at the call, and
    // answer by the shape alone, whether or not the collider takes part in queries.
    Bounds2D bounds();
    bool overlapPoint(Vec2 worldPoint);
    // Whether queries see this collider: enabled, its object active, not being destroyed, and
    // the object's colliderEnabled switch on.
    bool participates() const;

protected:
    void onEnable() override;
    void start() override;
    void onDisable() override;
    void onWorldTransformChanged() override;

    // Rebuilds the world shape from the object's local-to-world transform.
    virtual void buildShape(const Transform::Affine& m) = 0;
    virtual bool shapeContains(Vec2 p) const = 0;
    virtual bool shapeOverlapsCircle(Vec2 center, float radius) const = 0;
    // Logs what is wrong with the shape's settings; called before the first frame, once the
    // builder that added the collider has set its fields.
    virtual void checkSettings() const {}

    Bounds2D worldBounds_;

private:
    friend class Physics2D;
    void rebuild() { buildShape(transform().localToWorld()); }
    // Brings the shape (and, when registered, its grid cells) up to date with the transform.
    void refresh();

    Physics2D* physics_ = nullptr;  // set while registered
    int slot_ = -1;
};

class CircleCollider2D : public Collider2D {
public:
    // Scaled by the larger of the object's two world axis scales, so it stays a circle.
    float radius = 0.5f;

protected:
    void buildShape(const Transform::Affine& m) override;
    bool shapeContains(Vec2 p) const override;
    bool shapeOverlapsCircle(Vec2 center, float radius) const override;
    void checkSettings() const override;

private:
    Vec2 worldCenter_;
    float worldRadius_ = 0.f;
};

class BoxCollider2D : public Collider2D {
public:
    Vec2 size{1.f, 1.f};

protected:
    void buildShape(const Transform::Affine& m) override;
    bool shapeContains(Vec2 p) const override;
    bool shapeOverlapsCircle(Vec2 center, float radius) const override;
    void checkSettings() const override;

private:
    std::array<Vec2, 4> corners_{};  // a parallelogram once rotated and scaled
};

// One closed outline, convex or not (it should not cross itself).
class PolygonCollider2D : public Collider2D {
public:
    std::vector<Vec2> points;

protected:
    void buildShape(const Transform::Affine& m) override;
    bool shapeContains(Vec2 p) const override;
    bool shapeOverlapsCircle(Vec2 center, float radius) const override;
    void checkSettings() const override;

private:
    std::vector<Vec2> worldPoints_;
};

}  // namespace engine
