#pragma once
// A backdrop sprite that keeps covering the camera's whole view at its own proportions, so a 4:3
// or 21:9 window crops it instead of stretching it or showing the clear colour beside it. The
// camera is the one the object hangs on (the hub's sky), else the main one (a run's field).
#include "engine/core/component.h"

class ViewCover : public engine::Component {
public:
    // The scale at which a sprite of this world size covers a view of this world size.
    static float CoverScale(float spriteWidth, float spriteHeight, float viewWidth, float viewHeight);

protected:
    void start() override { cover(); }
    void lateUpdate(float) override { cover(); }

private:
    void cover();
};
