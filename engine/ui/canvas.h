#pragma once
// Screen-space canvases and canvas groups.
//
// A root canvas covers the screen and scales its contents from a reference resolution
// (1920x1080 by default) by the geometric blend of the width and height ratios
// (matchWidthOrHeight 0.5): scale = (W/refW)^(1-m) * (H/refH)^m. Its world space is screen
// pixels, so a rectangle's world position under a canvas is its screen position. Canvases draw
// in ascending sortingOrder; inside a canvas, later siblings draw (and take the pointer) on top.
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class Canvas : public Component {
public:
    Canvas();
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    // Blend: matchWidthOrHeight below. Expand: the whole reference area stays on screen at any
    // window shape (the smaller of the two ratios), so what fits 16:9 fits 4:3 and 21:9 too.
    enum class ScreenMatch { MatchWidthOrHeight, Expand };

    int sortingOrder = 0;
    ScaleMode scaleMode = ScaleMode::ScaleWithScreenSize;
    Vec2 referenceResolution{1920.f, 1080.f};
    ScreenMatch screenMatch = ScreenMatch::MatchWidthOrHeight;
    float matchWidthOrHeight = 0.5f;
    float constantScaleFactor = 1.f;  // for ConstantPixelSize

    // A canvas with no canvas above it; nested canvases draw inline with their parent.
    bool isRootCanvas() const;
    float scaleFactor() const;
    // Size in canvas units (the screen divided by the scale factor).
    Vec2 canvasSize() const;
    // Puts the root canvas over the screen (position, scale, rectangle); the layout pass calls it
    // every frame, so a resized window re-lays the interface.
    void applyScreenLayout();

protected:
    void onCreate() override;
    void onEnable() override;
    void onDisable() override;
};

// Alpha, interactivity and pointer blocking for a subtree. Nested groups multiply their alpha
// and AND their flags, up to a group that ignores its parents.
class CanvasGroup : public Component {
public:
    CanvasGroup();
    float alpha = 1.f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // Combined values over every enabled group on the object and its parents.
    static float alphaOf(const Object& o);
    static bool interactableOf(const Object& o);
    static bool blocksRaycastsOf(const Object& o);
};

}  // namespace engine
