#pragma once
// The column of language flags above the menu's language button. Open, each flag stands where it
// was laid out, full size, opaque and clickable; closed, it is lowered by `hiddenOffsetY` (never
// below a cut-off just above the button), shrunk, faded to `closedAlpha` and not clickable.
// Opening moves the flags from the last to the first, closing from the first to the last, one
// every `stagger` seconds, each over `itemDuration`, in real time (a paused game still animates).
//
// Lay the flags out with their anchors at the panel's pivot: the cut-off is a point in the
// panel's own space and is compared with the flags' anchored y.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

class LanguageFlagsStaggerSlide : public engine::Component {
public:
    engine::Ref<engine::RectTransform> panel;               // unset: this object's rectangle
    std::vector<engine::Ref<engine::RectTransform>> flags;  // empty: the panel's child rectangles
    engine::Ref<engine::RectTransform> languageButton;
    float hideAboveButtonPadding = 8.f;
    float hiddenOffsetY = -220.f;
    float itemDuration = 0.12f;
    float stagger = 0.05f;
    float closedAlpha = 0.f;
    float closedScale = 0.95f;
    bool startClosed = true;

    void Toggle() { SetOpen(!isOpen_); }
    void SetOpen(bool open);

    bool isOpen() const { return isOpen_; }
    bool animating() const { return routine_.id != 0; }
    const std::vector<engine::Vec2>& openPositions() const { return openPos_; }
    const std::vector<engine::Vec2>& closedPositions() const { return closedPos_; }

protected:
    void onCreate() override;

private:
    void Cache();
    void ApplyImmediate(bool open);
    engine::Routine Animate(bool open);
    engine::Routine AnimOne(std::size_t index, bool open);
    void setClickable(std::size_t index, bool on);

    bool isOpen_ = false;
    engine::RoutineHandle routine_;
    std::vector<engine::Vec2> openPos_;
    std::vector<engine::Vec2> closedPos_;
    std::vector<engine::Ref<engine::CanvasGroup>> cgs_;
};
