#pragma once
// Interface rectangles. A RectTransform lays its object out inside the parent's rectangle by
// anchors, pivot, anchored position and size delta; rotation and scale stay on the object's
// transform. The transform's local position is the one truth: the anchored position is the
// local position measured from the anchor reference point, so code that moves the transform
// directly and code that sets the anchored position agree. When the parent's size changes the
// local position follows the anchors (the anchored position is kept).
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class Canvas;

// Component::family() bits of the interface's own components.
enum UiFamily : std::uint8_t { kRectFamily = 1, kGraphicFamily = 2, kCanvasGroupFamily = 4, kCanvasFamily = 8 };

class RectTransform : public Component {
public:
    RectTransform() { family_ = kRectFamily; }

    Vec2 anchorMin() const { return anchorMin_; }
    Vec2 anchorMax() const { return anchorMax_; }
    Vec2 pivot() const { return pivot_; }
    Vec2 sizeDelta() const { return sizeDelta_; }
    // Keep the anchored position (the object moves with its new anchors or pivot).
    void setAnchorMin(Vec2 a);
    void setAnchorMax(Vec2 a);
    void setAnchors(Vec2 min, Vec2 max);
    void setPivot(Vec2 p);
    void setSizeDelta(Vec2 s);

    Vec2 anchoredPosition() const;
    void setAnchoredPosition(Vec2 p);
    // Edges relative to the anchors, as engines expose them (offsetMin = lower-left corner).
    Vec2 offsetMin() const;
    Vec2 offsetMax() const;
    void setOffsetMin(Vec2 v);
    void setOffsetMax(Vec2 v);

    // Size in local units; for a screen canvas, the canvas size.
    Vec2 size() const;
    // The rectangle in local space: the pivot is at the origin.
    Rect rect() const;
    // Corners in world space (for screen canvases: screen pixels), bottom-left, top-left,
    // top-right, bottom-right.
    void worldCorners(Vec3 out[4]) const;
    // Axis-aligned bounds of the corners on screen.
    Rect screenRect() const;
    bool containsScreenPoint(Vec2 screen) const;
    // False when the rectangle is degenerate (zero scale).
    bool screenPointToLocalPoint(Vec2 screen, Vec2& local) const;
    Vec2 localPointToScreenPoint(Vec2 local) const;

    // The nearest canvas among this object and its parents.
    Canvas* canvas() const;

    // Brings the local position in line with the parent's current size; `parentSize` is the
    // parent's size when the caller knows it (the layout pass walks top-down).
    void syncWithParent() const { sync(parentSize()); }
    void syncWithParent(Vec2 parentSize) const { sync(parentSize); }
    Vec2 sizeFor(Vec2 parentSize) const;

protected:
    void onTransformParentChanged() override;

private:
    Vec2 parentSize() const;
    Vec2 referencePoint(Vec2 parentSize) const;
    // Before first use, a rectangle reads whatever local position it was given as its anchored
    // position.
    void sync(Vec2 parentSize) const;

    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 sizeDelta_{100.f, 100.f};
    mutable bool bound_ = false;
    mutable Vec2 ref_;  // anchor reference point the local position currently measures from
};

// The object's rectangle, found without a dynamic_cast; null when it has none.
RectTransform* rectOf(const Object& o);

// The rectangle of an object, added when it has none.
RectTransform& rectTransformOf(Object& o);

// Screen point to a rectangle's local point (screen canvases need no camera).
bool screenPointToLocalPointInRectangle(const RectTransform& rect, Vec2 screen, Vec2& local);

}  // namespace engine
