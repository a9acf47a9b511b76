#include "engine/core/app.h"

#include <algorithm>

#include "engine/core/log.h"

namespace engine {

namespace {
thread_local App* g_current = nullptr;
}

App* App::current() { return g_current; }

App& App::get() { return *g_current; }

App::App() {
    previous_ = g_current;
    g_current = this;
    scenes_.push_back(std::make_unique<Scene>(*this, "DontDestroyOnLoad"));
    persistent_ = scenes_.back().get();
    persistent_->loaded_ = true;
    scenes_.push_back(std::make_unique<Scene>(*this, "Untitled"));
    active_ = scenes_.back().get();
    active_->loaded_ = true;
}

App::~App() {
    // Components see their disable and destroy steps while every service still exists.
    for (auto it = scenes_.rbegin(); it != scenes_.rend(); ++it) destroyAllIn(**it);
    scenes_.clear();
    routines_.clear();
    serviceOrder_.clear();
    services_.clear();
    g_current = previous_;
}

void App::addService(std::type_index t, std::unique_ptr<Service> s) {
    Service* raw = s.get();
    auto it = services_.find(t);
    if (it != services_.end()) std::erase(serviceOrder_, it->second.get());
    services_[t] = std::move(s);
    serviceOrder_.push_back(raw);
    std::stable_sort(serviceOrder_.begin(), serviceOrder_.end(),
                     [](Service* a, Service* b) { return a->order() < b->order(); });
}

// ---- scenes ----

void App::registerScene(const std::string& name, SceneBuilder builder) { builders_[name] = std::move(builder); }

void App::loadScene(const std::string& name) {
    if (!builders_.count(name)) {
        logError("Scene '", name, "' is not registered; load ignored");
        return;
    }
    pendingLoad_ = name;
}

std::shared_ptr<AsyncLoad> App::loadSceneAsync(const std::string& name) {
    auto op = std::make_shared<AsyncLoad>();
    op->scene_ = name;
    if (!builders_.count(name)) {
        logError("Scene '", name, "' is not registered; load ignored");
        op->done_ = true;
        op->failed_ = true;
        return op;
    }
    asyncLoads_.push_back(op);
    return op;
}

void App::processSceneLoads() {
    // A background load advances a step per frame, then waits at 0.9 for permission.
    for (std::size_t i = 0; i < asyncLoads_.size(); ++i) {
        auto op = asyncLoads_[i];
        if (op->progress_ < 0.9f) {
            op->progress_ = std::min(0.9f, op->progress_ + 0.3f);
            continue;
        }
        if (!op->allowSceneActivation) continue;
        asyncLoads_.erase(asyncLoads_.begin() + static_cast<long>(i));
        --i;
        performLoad(op->scene_);
        op->progress_ = 1.f;
        op->done_ = true;
        op->completed.raise();
    }
    if (!pendingLoad_.empty()) {
        std::string name;
        name.swap(pendingLoad_);
        performLoad(name);
    }
}

void App::performLoad(const std::string& name) {
    auto it = builders_.find(name);
    if (it == builders_.end()) return;
    for (Service* s : serviceOrder_) s->onSceneUnloading(*this);
    // Every scene but the persistent one goes.
    for (std::size_t i = 1; i < scenes_.size(); ++i) destroyAllIn(*scenes_[i]);
    scenes_.resize(1);
    scenes_.push_back(std::make_unique<Scene>(*this, name));
    active_ = scenes_.back().get();
    suspendAwakening();
    SceneBuilder builder = it->second;  // the builder may register scenes
    builder(*active_);
    resumeAwakening();
    active_->loaded_ = true;
    sceneLoaded.raise(*active_);
}

void App::destroyAllIn(Scene& s) {
    std::vector<Object*> roots;
    for (auto& o : s.objects_)
        if (!o->transform().parent()) roots.push_back(o.get());
    for (Object* o : roots) destroyNow(*o);
    s.objects_.clear();
}

void App::dontDestroyOnLoad(Object& o) {
    Object* root = &o.transform().root().object();
    if (root != &o) logWarning("dontDestroyOnLoad works on root objects; '", o.name(), "' keeps its root persistent");
    if (&root->scene() == persistent_) return;
    moveToScene(*root, *persistent_);
    root->persistent_ = true;
}

void App::moveToScene(Object& o, Scene& target) {
    Scene& from = *o.scene_;
    if (&from == &target) return;
    std::vector<Object*> tree;
    std::function<void(Object&)> collect = [&](Object& x) {
        tree.push_back(&x);
        for (Transform* c : x.transform().children()) collect(c->object());
    };
    collect(o);
    for (Object* x : tree) {
        auto it = std::find_if(from.objects_.begin(), from.objects_.end(),
                               [&](const std::unique_ptr<Object>& p) { return p.get() == x; });
        if (it == from.objects_.end()) continue;
        target.objects_.push_back(std::move(*it));
        from.objects_.erase(it);
        x->scene_ = &target;
    }
}

void App::setRootSiblingIndex(Object& o, int index) {
    auto& v = o.scene_->objects_;
    auto it = std::find_if(v.begin(), v.end(), [&](const std::unique_ptr<Object>& p) { return p.get() == &o; });
    if (it == v.end()) return;
    std::unique_ptr<Object> keep = std::move(*it);
    v.erase(it);
    // Count roots to find the insert place.
    if (index < 0) {
        v.push_back(std::move(keep));
        return;
    }
    int roots = 0;
    auto pos = v.begin();
    for (; pos != v.end(); ++pos) {
        if (!(*pos)->transform().parent()) {
            if (roots == index) break;
            ++roots;
        }
    }
    v.insert(pos, std::move(keep));
}

// ---- objects ----

Object& App::createObject(const std::string& name, Object* parent) {
    Scene& s = parent ? parent->scene() : *active_;
    return s.createObject(name, parent);
}

Object& App::instantiate(const Prefab& prefab, Object* parent) { return instantiateAt(prefab, nullptr, parent); }

Object& App::instantiate(const Prefab& prefab, Vec3 position, Object* parent) {
    return instantiateAt(prefab, &position, parent);
}

Object& App::instantiateAt(const Prefab& prefab, const Vec3* position, Object* parent) {
    // The whole tree is built before any of it wakes, so components find their siblings.
    suspendAwakening();
    Object& root = createObject(prefab.name.empty() ? std::string("Object") : prefab.name, parent);
    if (prefab.build) prefab.build(root);
    else logWarning("instantiate: template '", prefab.name, "' has no builder");
    if (position) root.transform().setPosition(*position);
    resumeAwakening();
    return root;
}

void App::registerComponent(Component& c) {
    c.appIndex_ = components_.size();
    components_.push_back(&c);
}

void App::resumeAwakening() {
    if (--suspend_ > 0) return;
    suspend_ = 0;
    std::vector<Object*> pending;
    pending.swap(pendingAwake_);
    for (Object* o : pending) awakenObject(*o);
}

void App::awakenObject(Object& o) {
    if (o.destroying_ || !o.activeInHierarchy_) return;
    for (std::size_t i = 0; i < o.components_.size(); ++i) {
        if (!o.activeInHierarchy_) break;
        runComponentEnable(*o.components_[i]);
    }
}

void App::runComponentEnable(Component& c) {
    if (c.destroying_) return;
    if (!c.awakened_) {
        c.awakened_ = true;
        c.onCreate();
    }
    if (c.enabled_ && !c.enableCalled_ && !c.destroying_ && c.object_->activeInHierarchy()) {
        c.enableCalled_ = true;
        c.onEnable();
    }
}

void App::runComponentDisable(Component& c) {
    if (c.enableCalled_) {
        c.enableCalled_ = false;
        c.onDisable();
    }
    // Deactivating an object stops its routines; disabling only the component does not.
    if (!c.object_->activeInHierarchy()) routines_.stopOwnedBy(c.handleId());
}

void App::runComponentDestroy(Component& c) {
    if (c.enableCalled_) {
        c.enableCalled_ = false;
        c.onDisable();
    }
    if (c.awakened_) c.onDestroy();
    routines_.stopOwnedBy(c.handleId());
    routines_.cancelInvoke(c.handleId(), "");
    if (c.appIndex_ < components_.size() && components_[c.appIndex_] == &c) {
        components_[c.appIndex_] = nullptr;
        componentsHaveGaps_ = true;
    }
    c.invalidateHandle();
}

void App::markDestroy(Object& o) {
    o.destroying_ = true;
    for (Transform* ch : o.transform().children()) markDestroy(ch->object());
}

void App::destroy(Object& o) {
    if (o.destroying_) return;
    markDestroy(o);
    destroyQueue_.push_back(&o);
}

void App::destroy(Component& c) {
    if (c.destroying_) return;
    c.destroying_ = true;
    componentDestroyQueue_.push_back(&c);
}

void App::destroyImmediate(Object& o) {
    markDestroy(o);
    destroyNow(o);
}

void App::destroyNow(Object& o) {
    o.destroying_ = true;
    for (Transform* ch : std::vector<Transform*>(o.transform().children())) destroyNow(ch->object());
    for (auto& c : o.components_) {
        c->destroying_ = true;
        runComponentDestroy(*c);
    }
    for (Service* s : serviceOrder_) s->onObjectDestroyed(o);
    o.invalidateHandle();
    if (Transform* p = o.transform().parent()) std::erase(p->children_, &o.transform());
    o.transform().parent_ = nullptr;
    auto& v = o.scene_->objects_;
    auto it = std::find_if(v.begin(), v.end(), [&](const std::unique_ptr<Object>& p) { return p.get() == &o; });
    if (it != v.end()) {
        std::unique_ptr<Object> dead = std::move(*it);
        v.erase(it);
    }
}

void App::flushDestroyed() {
    while (!componentDestroyQueue_.empty() || !destroyQueue_.empty()) {
        std::vector<Component*> comps;
        comps.swap(componentDestroyQueue_);
        for (Component* c : comps) {
            Object& o = *c->object_;
            if (o.destroying_) continue;  // goes with its object
            runComponentDestroy(*c);
            std::erase_if(o.components_, [&](const std::unique_ptr<Component>& p) { return p.get() == c; });
        }
        std::vector<Object*> objs;
        objs.swap(destroyQueue_);
        // A queued object may be a descendant of another queued one, already gone.
        std::vector<HandleRegistry::Id> ids;
        for (Object* o : objs) ids.push_back(o->handleId());
        for (std::size_t i = 0; i < objs.size(); ++i)
            if (HandleRegistry::get().resolve(ids[i])) destroyNow(*objs[i]);
    }
    if (componentsHaveGaps_) {
        componentsHaveGaps_ = false;
        std::erase(components_, nullptr);
        for (std::size_t i = 0; i < components_.size(); ++i) components_[i]->appIndex_ = i;
    }
}

Object* App::findWithTag(const std::string& tag) {
    Object* found = nullptr;
    forEachObject([&](Object& o) {
        if (!found && !o.destroying_ && o.activeInHierarchy() && o.tag() == tag) found = &o;
    });
    return found;
}

std::vector<Object*> App::findAllWithTag(const std::string& tag) {
    std::vector<Object*> out;
    forEachObject([&](Object& o) {
        if (!o.destroying_ && o.activeInHierarchy() && o.tag() == tag) out.push_back(&o);
    });
    return out;
}

Object* App::find(const std::string& name) {
    Object* found = nullptr;
    forEachObject([&](Object& o) {
        if (!found && !o.destroying_ && o.activeInHierarchy() && o.name() == name) found = &o;
    });
    return found;
}

void App::forEachObject(const std::function<void(Object&)>& fn) {
    // The active scene first, as lookups in the engines we mirror prefer it.
    for (std::size_t i = scenes_.size(); i-- > 0;)
        for (auto& o : scenes_[i]->objects_) fn(*o);
}

// ---- frame ----

void App::step(float dt, float realDt) {
    if (realDt < 0.f) realDt = dt;
    inFrame_ = true;
    ++time_.frameCount;
    time_.unscaledDeltaTime = realDt;
    time_.deltaTime = std::min(dt, time_.maximumDeltaTime) * time_.timeScale;
    time_.time += time_.deltaTime;
    time_.unscaledTime += realDt;

    processSceneLoads();
    for (Service* s : serviceOrder_) s->beforeUpdate(*this);

    const std::size_t n = components_.size();
    for (std::size_t i = 0; i < n && i < components_.size(); ++i) {
        Component* c = components_[i];
        if (c && !c->started_ && c->isActiveAndEnabled()) {
            c->started_ = true;
            c->start();
        }
    }
    for (std::size_t i = 0; i < n && i < components_.size(); ++i) {
        Component* c = components_[i];
        if (c && c->started_ && c->isActiveAndEnabled()) c->update(time_.deltaTime);
    }
    routines_.tick();
    for (Service* s : serviceOrder_) s->afterRoutines(*this);
    const std::size_t m = components_.size();
    for (std::size_t i = 0; i < m && i < components_.size(); ++i) {
        Component* c = components_[i];
        if (c && c->started_ && c->isActiveAndEnabled()) c->lateUpdate(time_.deltaTime);
    }
    for (Service* s : serviceOrder_) s->afterLateUpdate(*this);
    flushDestroyed();
    input_.endFrame();
    inFrame_ = false;
}

void App::notifyPause(bool paused) {
    for (std::size_t i = 0; i < components_.size(); ++i)
        if (Component* c = components_[i]; c && c->isActiveAndEnabled()) c->onApplicationPause(paused);
}

void App::notifyFocus(bool focused) {
    focused_ = focused;
    for (std::size_t i = 0; i < components_.size(); ++i)
        if (Component* c = components_[i]; c && c->isActiveAndEnabled()) c->onApplicationFocus(focused);
}

void App::notifyQuit() {
    for (std::size_t i = 0; i < components_.size(); ++i)
        if (Component* c = components_[i]; c && c->isActiveAndEnabled()) c->onApplicationQuit();
}

}  // namespace engine
