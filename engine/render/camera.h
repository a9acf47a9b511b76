#pragma once
// The orthographic camera. It looks along +z from its transform's position (it does not turn);
// the screen shows 2 * orthographicSize world units from bottom to top.
#include "engine/core/component.h"
#include "engine/render/draw_batch.h"

namespace engine {

class Camera : public Component {
public:
    float orthographicSize = 5.f;  // half the view's height, world units
    Color backgroundColor = Color::rgb8(49, 77, 121);

    // The first enabled camera tagged "MainCamera", else the first enabled one; null when none.
    static Camera* main();

    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    // Screen points are pixels from the bottom-left; viewport points are 0..1 over the screen.
    // A point's z is its distance in front of the camera (world z minus the camera's z).
    Vec3 worldToScreenPoint(Vec3 world) const;
    Vec3 screenToWorldPoint(Vec3 screen) const;
    Vec3 worldToViewportPoint(Vec3 world) const;
    Vec3 viewportToWorldPoint(Vec3 viewport) const;
    Vec3 screenToViewportPoint(Vec3 screen) const;
    Vec3 viewportToScreenPoint(Vec3 viewport) const;

    // The mapping for a target of this size.
    WorldView view(int width, int height) const;

protected:
    void onEnable() override;
    void onDisable() override;

private:
    float halfHeight() const;
};

}  // namespace engine
