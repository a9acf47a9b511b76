#pragma once
// Pans the skill tree's content by dragging, with a glide after release, and zooms it with the
// mouse wheel about the pointer, within bounds; opens and closes the tree's canvas. Sits on the
// surface that covers the tree. Real time, so it also works while the game is paused.
#include "engine/core/component.h"

namespace engine {
class RectTransform;
}

class SkillTreeDragZoom_Debug : public engine::Component {
public:
    // References
    engine::Ref<engine::Object> skillCanvas;        // pan and zoom only while it is active
    engine::Ref<engine::RectTransform> canvasRect;  // the content that moves and scales

    // Zoom Settings
    float zoomSpeed = 0.1f;  // scale change per wheel step
    float minScale = 0.5f;
    float maxScale = 2.f;
    float openScale = 0.6f;  // where every enabling puts the content

    // Drag Settings: the bounds of the content's anchored position.
    engine::Vec2 minPosition;
    engine::Vec2 maxPosition;
    float inertia = 5.f;  // how fast the glide dies

    // Speed
    float dragSpeed = 0.4f;  // 0.1..1: the drag's share of the pointer movement at scale 1
    static constexpr float kMinDragFactor = 0.2f;
    static constexpr float kMaxDragFactor = 0.6f;
    static constexpr float kMinScroll = 0.01f;

    // Run-time
    engine::Vec2 lastPointerPos;
    engine::Vec2 velocity;  // anchored units per real second
    bool isDragging = false;

    void OpenCanvas();
    void CloseCanvas();

    void HandleZoom();
    void HandleInertia();
    void ClampPosition();
    // The drag's share of the pointer movement at a content scale.
    float DragFactor(float scale) const;

    bool handlesPointerEvents() const override { return true; }
    bool handlesDragEvents() const override { return true; }
    void onPointerDown(engine::PointerEvent& e) override;
    void onBeginDrag(engine::PointerEvent& e) override;
    void onDrag(engine::PointerEvent& e) override;
    void onEndDrag(engine::PointerEvent& e) override;

protected:
    void onEnable() override;
    void update(float dt) override;

private:
    bool canvasActive() const;
};
