#pragma once
// Scenes own their objects. A registry maps scene names to builder functions.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/math.h"

namespace engine {

class App;
class Object;

class Scene {
public:
    Scene(App& app, std::string name) : app_(app), name_(std::move(name)) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    App& app() const { return app_; }

    // Creates a root object (or a child of `parent`). Its components wake when it is active.
    Object& createObject(const std::string& name, Object* parent = nullptr);
    std::vector<Object*> rootObjects() const;
    // In creation order (roots as ordered by their sibling index).
    const std::vector<std::unique_ptr<Object>>& objects() const {
        compact();
        return objects_;
    }
    bool isLoaded() const { return loaded_; }

private:
    friend class App;
    friend class Object;
    // An object leaves a hole in objects_ when it goes, so destroying one costs the same in any
    // scene; the holes close when the list is read or when they make up a good part of it.
    void adopt(std::unique_ptr<Object> o);
    std::unique_ptr<Object> release(Object& o);
    void compact() const;
    bool crowdedWithHoles() const { return holes_ > 16 && holes_ * 4 > objects_.size(); }

    App& app_;
    std::string name_;
    mutable std::vector<std::unique_ptr<Object>> objects_;  // null where an object went
    mutable std::size_t holes_ = 0;
    bool loaded_ = false;
};

// A template: a builder that fills a fresh root object with children and components.
struct Prefab {
    std::string name;
    std::function<void(Object& root)> build;
    explicit operator bool() const { return static_cast<bool>(build); }
};

// A background load: progress climbs to 0.9 and holds there until activation is allowed. A load
// of a scene that is not registered ends at once as failed: done, progress 0, nothing loaded.
class AsyncLoad {
public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool failed() const { return failed_; }
    bool allowSceneActivation = true;
    const std::string& sceneName() const { return scene_; }
    Event<> completed;

private:
    friend class App;
    std::string scene_;
    float progress_ = 0.f;
    bool done_ = false;
    bool failed_ = false;
};

using SceneBuilder = std::function<void(Scene&)>;

}  // namespace engine
