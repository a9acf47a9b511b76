/*
 * Converts points between world, viewport and screen space for an orthographic view, and registers
 * the camera with the render service while it is enabled. The viewport is the meeting point: both
 * world-screen conversions are composed from the world-viewport and viewport-screen pairs, so a
 * change to one direction's scale or offset has to be mirrored in its inverse.
 */
#include "engine/render/camera.h"

#include <algorithm>

#include "engine/core/app.h"
#include "engine/render/render_service.h"

namespace engine {

Camera* Camera::main() {
    App* app = App::current();
    if (!app) return nullptr;
    auto* s = app->findService<RenderService>();
    return s ? s->mainCamera() : nullptr;
}

void Camera::onEnable() { app().service<RenderService>().addCamera(*this); }

void Camera::onDisable() {
    // Disabling without a render service present does nothing, whereas onEnable() asks for the
    // service outright.
    if (auto* s = app().findService<RenderService>()) s->removeCamera(*this);
}

int Camera::pixelWidth() const { return std::max(1, app().screen().width); }
int Camera::pixelHeight() const { return std::max(1, app().screen().height); }
float Camera::aspect() const { return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight()); }

// A zero or negative size would divide by zero; a sliver of world stands in for it.
float Camera::halfHeight() const { return std::max(orthographicSize, 1e-4f); }

WorldView Camera::view(int width, int height) const {
    WorldView v;
    v.center = transform().position().xy();
    v.width = std::max(1, width);
    v.height = std::max(1, height);
    // Height alone sets the scale: size 5 on a 1080-pixel target gives 1080 / 10 = 108 pixels per
    // unit, and a wider target just shows more world.
    v.pixelsPerUnit = static_cast<float>(v.height) / (2.f * halfHeight());
    return v;
}

Vec3 Camera::worldToViewportPoint(Vec3 world) const {
    Vec3 cam = transform().position();
    // With size 5 on a 1920x1080 screen, h is 10, so a point 5 units above the camera lands at y =
    // 5 / 10 + 0.5 = 1, the top edge.
    float h = 2.f * halfHeight(), w = h * aspect();
    return {(world.x - cam.x) / w + 0.5f, (world.y - cam.y) / h + 0.5f, world.z - cam.z};
}

Vec3 Camera::viewportToWorldPoint(Vec3 vp) const {
    Vec3 cam = transform().position();
    float h = 2.f * halfHeight(), w = h * aspect();
    return {cam.x + (vp.x - 0.5f) * w, cam.y + (vp.y - 0.5f) * h, cam.z + vp.z};
}

Vec3 Camera::screenToViewportPoint(Vec3 s) const {
    return {s.x / static_cast<float>(pixelWidth()), s.y / static_cast<float>(pixelHeight()), s.z};
}

Vec3 Camera::viewportToScreenPoint(Vec3 vp) const {
    return {vp.x * static_cast<float>(pixelWidth()), vp.y * static_cast<float>(pixelHeight()), vp.z};
}

Vec3 Camera::worldToScreenPoint(Vec3 world) const { return viewportToScreenPoint(worldToViewportPoint(world)); }

Vec3 Camera::screenToWorldPoint(Vec3 screen) const { return viewportToWorldPoint(screenToViewportPoint(screen)); }

}  // namespace engine
