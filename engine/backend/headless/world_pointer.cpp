/*
 * Turns a screen point into a world point and asks the physics for the object there.
 */
#include "engine/backend/headless/world_pointer.h"

#include "engine/core/app.h"
#include "engine/physics/physics_2d.h"
#include "engine/render/camera.h"
#include "engine/ui/event_system.h"

namespace engine {

void installWorldPointer(App& app) {
    // The callback keeps a reference to app, so it must not run after app is gone.
    app.service<EventSystem>().setWorldRaycaster([&app](Vec2 screen) -> Object* {
        Camera* cam = Camera::main();
        if (!cam) return nullptr;
        Vec3 world = cam->screenToWorldPoint({screen.x, screen.y, 0.f});
        return app.service<Physics2D>().pointerTarget(world.xy());
    });
}

}  // namespace engine
