/*
 * Runs frames until the app quits or the frame limit is reached: poll, step, render, then sleep
 * off what is left of the budget.
 */
#include <chrono>
#include <thread>

#include "engine/core/app.h"
#include "engine/platform/backend.h"

namespace engine {

void Backend::sleepFor(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

int runLoop(App& app, Backend& backend, long maxFrames, float fixedDt, int targetFps) {
    const double frameBudget = targetFps > 0 ? 1.0 / targetFps : 0.0;
    double last = backend.now();
    long frames = 0;
    while (!app.quitRequested() && (maxFrames <= 0 || frames < maxFrames)) {
        double frameStart = backend.now();
        double real = frameStart - last;
        last = frameStart;
        // The first frame has no earlier one to measure from, so it gets a nominal length.
        if (frames == 0 || real <= 0.0) real = frameBudget > 0 ? frameBudget : 1.0 / 60.0;
        backend.pollEvents(app);
        if (app.quitRequested()) break;
        float dt = fixedDt > 0.f ? fixedDt : static_cast<float>(real);
        app.step(dt, fixedDt > 0.f ? fixedDt : static_cast<float>(real));
        backend.render(app);
        ++frames;
        // A backend that paces itself would be slowed twice, and fixed steps run unpaced. At 60
        // fps, 4 ms of work leaves about 12.7 ms to sleep.
        if (!backend.pacesFrames() && fixedDt <= 0.f && frameBudget > 0) {
            double spent = backend.now() - frameStart;
            if (spent < frameBudget) backend.sleepFor(frameBudget - spent);
        }
    }
    app.notifyQuit();
    return 0;
}

}  // namespace engine
