#pragma once
// The hub's sky hangs on the camera; this keeps it covering the whole view at its own proportions,
// so a 4:3 or 21:9 window crops the sky instead of stretching it or showing the clear colour beside it.
#include "engine/core/component.h"

class SkyCover : public engine::Component {
public:
    // The scale at which a sprite of this world size covers a view of this world size.
    static float CoverScale(float spriteWidth, float spriteHeight, float viewWidth, float viewHeight);

protected:
    void start() override { cover(); }
    void lateUpdate(float) override { cover(); }

private:
    void cover();
};
