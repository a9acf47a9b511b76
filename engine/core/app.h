#pragma once
// The running engine: owns the scenes, the frame clock, the routines, input and every service.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/platform/input.h"
#include "engine/routine/routine.h"

namespace engine {

class Backend;
class SettingsStore;

// An engine service: one per type, owned by the App, with frame hooks.
class Service {
public:
    virtual ~Service() = default;
    // Lower runs first within each phase.
    virtual int order() const { return 0; }
    virtual void beforeUpdate(App&) {}     // after input, before components (pointer events)
    virtual void afterRoutines(App&) {}    // after updates and routines (tweens, physics, audio)
    virtual void afterLateUpdate(App&) {}  // layout before drawing
    virtual void onSceneUnloading(App&) {}
    virtual void onObjectDestroyed(Object&) {}
    // Before the components hear of it.
    virtual void onApplicationPause(App&, bool /*paused*/) {}
};

struct ScreenInfo {
    int width = 1920;
    int height = 1080;
    float dpi = 96.f;
};

class App {
public:
    App();
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // The App of this thread; set by the constructor, cleared by the destructor.
    static App* current();
    static App& get();

    // Scenes
    void registerScene(const std::string& name, SceneBuilder builder);
    bool hasScene(const std::string& name) const { return builders_.count(name) > 0; }
    std::vector<std::string> sceneNames() const {
        std::vector<std::string> out;
        for (const auto& [name, builder] : builders_) out.push_back(name);
        return out;
    }
    // Loads at the start of the next frame; every loaded scene is replaced but persistent objects.
    void loadScene(const std::string& name);
    std::shared_ptr<AsyncLoad> loadSceneAsync(const std::string& name);
    Scene& activeScene() { return *active_; }
    Scene& persistentScene() { return *persistent_; }
    // Moves a root object (with its children) out of its scene so it survives loads.
    void dontDestroyOnLoad(Object& o);
    Event<Scene&> sceneLoaded;
    bool loadPending() const { return !pendingLoad_.empty(); }

    // Objects
    Object& createObject(const std::string& name, Object* parent = nullptr);
    Object& instantiate(const Prefab& prefab, Object* parent = nullptr);
    Object& instantiate(const Prefab& prefab, Vec3 position, Object* parent = nullptr);
    void destroy(Object& o);
    void destroy(Component& c);
    void destroyImmediate(Object& o);

    Object* findWithTag(const std::string& tag);
    std::vector<Object*> findAllWithTag(const std::string& tag);
    Object* find(const std::string& name);
    template <class T>
    std::vector<T*> findObjectsOfType(bool includeInactive = false) {
        std::vector<T*> out;
        collectOfType(out, includeInactive, false);
        return out;
    }
    template <class T>
    T* findObjectOfType(bool includeInactive = false) {
        std::vector<T*> out;
        collectOfType(out, includeInactive, true);
        return out.empty() ? nullptr : out.front();
    }
    void forEachObject(const std::function<void(Object&)>& fn);
    // How many times every loaded object has been walked (forEachObject and the finds above):
    // such a walk belongs outside loops over many items, and tools count to keep it there.
    std::uint64_t objectWalks() const { return objectWalks_; }

    // Frame
    // Advances one frame of `dt` scaled-before-timeScale seconds (real time `realDt`).
    void step(float dt, float realDt = -1.f);
    Time& time() { return time_; }
    RoutineScheduler& routines() { return routines_; }
    RoutineHandle startRoutine(Routine r) { return routines_.start(std::move(r)); }
    Input& input() { return input_; }
    Random& random() { return Random::shared(); }
    ScreenInfo& screen() { return screen_; }

    // Application
    void quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    void notifyPause(bool paused);
    void notifyFocus(bool focused);
    void notifyQuit();
    bool focused() const { return focused_; }
    const std::filesystem::path& dataDir() const { return dataDir_; }
    void setDataDir(std::filesystem::path p) { dataDir_ = std::move(p); }
    const std::filesystem::path& contentDir() const { return contentDir_; }
    void setContentDir(std::filesystem::path p) { contentDir_ = std::move(p); }
    Backend* backend() const { return backend_; }
    void setBackend(Backend* b) { backend_ = b; }
    SettingsStore* store() const { return store_; }
    void setStore(SettingsStore* s) { store_ = s; }

    // Services: created on first use.
    template <class T>
    T& service() {
        auto it = services_.find(std::type_index(typeid(T)));
        if (it != services_.end()) return static_cast<T&>(*it->second);
        auto s = std::make_unique<T>();
        T& ref = *s;
        addService(std::type_index(typeid(T)), std::move(s));
        return ref;
    }
    template <class T>
    T* findService() {
        auto it = services_.find(std::type_index(typeid(T)));
        return it == services_.end() ? nullptr : static_cast<T*>(it->second.get());
    }
    template <class T>
    void setService(std::unique_ptr<T> s) {
        addService(std::type_index(typeid(T)), std::move(s));
    }

    // Structural state, for the object model.
    bool awakeningSuspended() const { return suspend_ > 0; }
    void registerComponent(Component& c);

private:
    friend class Object;
    friend class Component;
    friend class Scene;
    friend class Transform;

    template <class T>
    void collectOfType(std::vector<T*>& out, bool includeInactive, bool firstOnly) {
        ++objectWalks_;
        // The active scene first, as forEachObject goes.
        for (std::size_t i = scenes_.size(); i-- > 0;)
            for (const std::unique_ptr<Object>& o : scenes_[i]->objects_) {
                if (!o || o->destroying_ || (!includeInactive && !o->activeInHierarchy())) continue;
                for (const std::unique_ptr<Component>& c : o->components_)
                    if (T* t = detail::componentAs<T>(*c); t && !c->destroying_ && (includeInactive || c->enabled())) {
                        out.push_back(t);
                        if (firstOnly) return;
                    }
            }
    }
    void addService(std::type_index t, std::unique_ptr<Service> s);
    Object& instantiateAt(const Prefab& prefab, const Vec3* position, Object* parent);
    void processSceneLoads();
    void performLoad(const std::string& name);
    void flushDestroyed();
    void startPending();
    void compactLists();
    void destroyNow(Object& o);
    void suspendAwakening() { ++suspend_; }
    void resumeAwakening();
    void awakenObject(Object& o);
    void runComponentEnable(Component& c);
    void runComponentDisable(Component& c);
    void runComponentDestroy(Component& c);
    void markDestroy(Object& o);
    void moveToScene(Object& o, Scene& target);
    void setRootSiblingIndex(Object& o, int index);
    void destroyAllIn(Scene& s);

    Time time_;
    RoutineScheduler routines_{time_};
    Input input_;
    ScreenInfo screen_;
    std::map<std::string, SceneBuilder> builders_;
    std::vector<std::unique_ptr<Scene>> scenes_;  // [0] is the persistent scene
    Scene* persistent_ = nullptr;
    Scene* active_ = nullptr;
    std::string pendingLoad_;
    std::vector<std::shared_ptr<AsyncLoad>> asyncLoads_;
    // Lists of components, in wake order, null where one was destroyed: every component; those
    // whose update and lateUpdate may do something (the engine's own hooks drop out of the lists
    // at their first call); those that are enabled but not started yet.
    std::vector<Component*> components_;
    std::vector<Component*> updaters_;
    std::vector<Component*> lateUpdaters_;
    std::vector<Component*> starting_;
    std::size_t componentHoles_ = 0;
    std::size_t updaterHoles_ = 0;
    std::size_t lateHoles_ = 0;
    std::vector<Object*> destroyQueue_;
    std::vector<Component*> componentDestroyQueue_;
    std::vector<Object*> pendingAwake_;
    std::map<std::type_index, std::unique_ptr<Service>> services_;
    std::vector<Service*> serviceOrder_;
    int suspend_ = 0;
    std::uint64_t objectWalks_ = 0;
    bool quitRequested_ = false;
    bool focused_ = true;
    bool inFrame_ = false;
    std::filesystem::path dataDir_;
    std::filesystem::path contentDir_;
    Backend* backend_ = nullptr;
    SettingsStore* store_ = nullptr;
    App* previous_ = nullptr;
};

inline App& Object::app() const { return scene_->app(); }

}  // namespace engine
