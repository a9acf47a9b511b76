/*
 * Runs an App on the headless backend for a test, one fixed dt per step, with its files in a
 * temporary folder of its own. click() and key() step between press and release, so the App gets a
 * frame in each state. The settings store is opened only when store() is first called.
 */
#include "engine/testing/world.h"

#include <unistd.h>

#include <atomic>

#include "engine/store/settings_store.h"

namespace engine::testing {

namespace {
// Process id plus counter keeps parallel test programs, and several Worlds in one program, apart.
std::filesystem::path makeTempDir() {
    static std::atomic<int> counter{0};
    auto dir = std::filesystem::temp_directory_path() /
               ("timberfarm-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}
}  // namespace

World::World(float dt) : dt_(dt), dataDir_(makeTempDir()), capture_(std::make_shared<CaptureSink>()) {
    Log::get().addSink(capture_);
    app_ = std::make_unique<App>();
    app_->setDataDir(dataDir_);
#ifdef TF_BUILD_CONTENT
    app_->setContentDir(TF_BUILD_CONTENT);
#endif
    BackendConfig cfg;
    cfg.width = 1920;
    cfg.height = 1080;
    backend_.init(*app_, cfg);
}

World::~World() {
    // The App was given a raw pointer to the store, so it goes first; the store goes before its
    // folder is removed.
    app_.reset();
    store_.reset();
    Log::get().removeSink(capture_);
    std::error_code ec;
    std::filesystem::remove_all(dataDir_, ec);
}

SettingsStore& World::store() {
    if (!store_) {
        store_ = std::make_unique<SettingsStore>();
        store_->open(dataDir_ / "settings.json");
        app_->setStore(store_.get());
    }
    return *store_;
}

void World::step(int frames) {
    for (int i = 0; i < frames; ++i) app_->step(dt_, dt_);
}

void World::run(float seconds) {
    // Stopping half a step early absorbs rounding: with dt 1/60, run(1) takes 60 steps, not 61.
    double end = app_->time().time + seconds - dt_ * 0.5;
    while (app_->time().time < end) step();
}

bool World::runUntil(const std::function<bool()>& pred, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (pred()) return true;
        step();
    }
    return pred();
}

void World::load(const std::string& scene) {
    app_->loadScene(scene);
    step();
}

void World::click(Vec2 p) {
    pointerMove(p);
    pointerDown();
    step();
    pointerUp();
    step();
}

void World::key(Key k) {
    input().pressKey(k);
    step();
    input().releaseKey(k);
    step();
}

}  // namespace engine::testing
