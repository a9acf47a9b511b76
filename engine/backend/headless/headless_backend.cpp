/*
 * Starts an App without a window: it sets the screen size, registers itself as the backend and
 * hooks up world pointing, then serves time in seconds.
 */
#include "engine/backend/headless/headless_backend.h"

#include <chrono>

#include "engine/backend/headless/world_pointer.h"
#include "engine/core/app.h"
#include "engine/platform/screen.h"
#include "engine/store/screen_memory.h"

namespace engine {

bool HeadlessBackend::init(App& app, const BackendConfig& config) {
    app.screen().width = config.width;
    app.screen().height = config.height;
    rememberAppliedScreenModes(app);
    if (config.restoreScreenMode) {
        Display& display = app.service<Screen>().display();
        // The configured size stands unless a mode is found and the display accepts it.
        if (auto m = startScreenMode(app.store(), display.desktop()); m && display.apply(m->resolution, m->mode)) {
            app.screen().width = m->resolution.width;
            app.screen().height = m->resolution.height;
        }
    }
    app.setBackend(this);
    installWorldPointer(app);
    return true;
}

double HeadlessBackend::now() const {
    using namespace std::chrono;
    // The clock's starting point is arbitrary, so only differences between readings mean anything.
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace engine
