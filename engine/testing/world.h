#pragma once
// A headless App for tests: fixed frame steps, a scripted pointer and keys, a temporary data
// folder and a captured log.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/backend/headless/headless_backend.h"
#include "engine/core/app.h"
#include "engine/core/log.h"

namespace engine {
class SettingsStore;
}

namespace engine::testing {

class World {
public:
    explicit World(float dt = 1.f / 60.f);
    ~World();

    App& app() { return *app_; }
    Input& input() { return app_->input(); }
    CaptureSink& log() { return *capture_; }
    const std::filesystem::path& dataDir() const { return dataDir_; }
    SettingsStore& store();
    float dt() const { return dt_; }

    void step(int frames = 1);
    // Steps until `seconds` of game time have passed.
    void run(float seconds);
    // Steps until pred is true (at most maxFrames); returns whether it became true.
    bool runUntil(const std::function<bool()>& pred, int maxFrames = 10000);
    void load(const std::string& scene);

    // Pointer in screen pixels (origin bottom-left).
    void pointerMove(Vec2 p) { input().setMousePosition(p); }
    void pointerDown(int button = 0) { input().pressMouse(button); }
    void pointerUp(int button = 0) { input().releaseMouse(button); }
    void click(Vec2 p);
    void key(Key k);  // press this frame, release the next

private:
    float dt_;
    std::filesystem::path dataDir_;
    std::shared_ptr<CaptureSink> capture_;
    std::unique_ptr<App> app_;
    HeadlessBackend backend_;
    std::unique_ptr<SettingsStore> store_;
};

}  // namespace engine::testing
