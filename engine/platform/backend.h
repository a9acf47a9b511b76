#pragma once
// What a platform backend does for the frame loop: events in, pixels out.
#include <string>

namespace engine {

class App;

struct BackendConfig {
    std::string title = "Timberfarm";
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool vsync = true;
    bool hidden = false;  // offscreen runs
    // Start with the mode the screen remembers from the last run (when it fits); off when the
    // command line gave a size or full screen.
    bool restoreScreenMode = true;
};

class Backend {
public:
    virtual ~Backend() = default;
    virtual const char* name() const = 0;
    virtual bool init(App& app, const BackendConfig& config) = 0;
    // Feeds input, window and application events into the App.
    virtual void pollEvents(App& app) = 0;
    // Draws the frame (the headless backend draws nothing).
    virtual void render(App& app) = 0;
    virtual bool saveScreenshot(App& /*app*/, const std::string& /*pngPath*/) { return false; }
    // Seconds on a monotonic clock.
    virtual double now() const = 0;
    // True when the backend paces frames itself (vsync), so the loop need not sleep.
    virtual bool pacesFrames() const { return false; }
    // Waits between frames when the loop paces them itself.
    virtual void sleepFor(double seconds);
    virtual void shutdown() {}
};

// Runs frames until the App asks to quit or `maxFrames` (when above 0) have run.
// fixedDt above 0 steps that much game time per frame regardless of the clock.
int runLoop(App& app, Backend& backend, long maxFrames, float fixedDt, int targetFps = 60);

}  // namespace engine
