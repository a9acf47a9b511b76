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
    Log::get().flush();
}

namespace {
// Calls f for every service in order. A service may create another while it runs (a first use
// of App::service<T>), which grows the list under the loop: the loop walks a copy of it.
template <class F>
void forEachServiceOf(const std::vector<Service*>& order, F&& f) {
    constexpr std::size_t kInline = 64;
    if (order.size() <= kInline) {
        Service* copy[kInline];
        const std::size_t n = order.size();
        std::copy(order.begin(), order.end(), copy);
        for (std::size_t i = 0; i < n; ++i) f(copy[i]);
    } else {
        const std::vector<Service*> copy = order;
        for (Service* s : copy) f(s);
    }
}
}  // namespace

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
    forEachServiceOf(serviceOrder_, [&](Service* s) { s->onSceneUnloading(*this); });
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

namespace {
// The scene being emptied at once; destroy requests inside it are moot while that runs.
thread_local const Scene* gEmptying = nullptr;
}  // namespace

void App::destroyAllIn(Scene& s) {
    // What waited for the frame's end in this scene goes now with the rest; left queued, the
    // end of the frame would reach for objects already freed. Requests made while the scene
    // empties (a component's destroy hook asking for another) are not queued at all.
    std::erase_if(destroyQueue_, [&](Object* o) { return o->scene_ == &s; });
    std::erase_if(componentDestroyQueue_, [&](Component* c) { return c->object_ && c->object_->scene_ == &s; });
    const Scene* outer = gEmptying;
    gEmptying = &s;
    std::vector<Object*> roots;
    for (auto& o : s.objects_)
        if (o && !o->transform().parent()) roots.push_back(o.get());
    for (Object* o : roots) destroyNow(*o);
    gEmptying = outer;
    s.objects_.clear();
    s.holes_ = 0;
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
    for (Object* x : tree)
        if (std::unique_ptr<Object> p = from.release(*x)) target.adopt(std::move(p));
}

void App::setRootSiblingIndex(Object& o, int index) {
    Scene& scene = *o.scene_;
    scene.compact();
    auto& v = scene.objects_;
    auto it = std::find_if(v.begin(), v.end(), [&](const std::unique_ptr<Object>& p) { return p.get() == &o; });
    if (it == v.end()) return;
    o.transform().markLayoutChanged();
    std::unique_ptr<Object> keep = std::move(*it);
    v.erase(it);
    auto reindex = [&v] {
        for (std::size_t i = 0; i < v.size(); ++i) v[i]->sceneIndex_ = i;
    };
    // Count roots to find the insert place.
    if (index < 0) {
        v.push_back(std::move(keep));
        reindex();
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
    reindex();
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
    if (prefab.build)
        prefab.build(root);
    else
        logWarning("instantiate: template '", prefab.name, "' has no builder");
    if (position) root.transform().setPosition(*position);
    resumeAwakening();
    return root;
}

void App::registerComponent(Component& c) {
    c.appIndex_ = components_.size();
    components_.push_back(&c);
    c.updateIndex_ = updaters_.size();
    updaters_.push_back(&c);
    c.lateIndex_ = lateUpdaters_.size();
    lateUpdaters_.push_back(&c);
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
    // Only components that may start soon wait in the start list; it is sorted into wake order
    // when the frame starts them.
    if (!c.started_ && !c.startQueued_ && c.isActiveAndEnabled()) {
        c.startQueued_ = true;
        starting_.push_back(&c);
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
        ++componentHoles_;
    }
    if (c.updateIndex_ < updaters_.size() && updaters_[c.updateIndex_] == &c) {
        updaters_[c.updateIndex_] = nullptr;
        ++updaterHoles_;
    }
    if (c.lateIndex_ < lateUpdaters_.size() && lateUpdaters_[c.lateIndex_] == &c) {
        lateUpdaters_[c.lateIndex_] = nullptr;
        ++lateHoles_;
    }
    if (c.startQueued_) {
        c.startQueued_ = false;
        std::replace(starting_.begin(), starting_.end(), &c, static_cast<Component*>(nullptr));
    }
    c.invalidateHandle();
}

void App::markDestroy(Object& o) {
    o.destroying_ = true;
    o.transform().markLayoutChanged();
    for (Transform* ch : o.transform().children()) markDestroy(ch->object());
}

void App::destroy(Object& o) {
    if (o.destroying_ || (gEmptying && o.scene_ == gEmptying)) return;
    markDestroy(o);
    destroyQueue_.push_back(&o);
}

void App::destroy(Component& c) {
    if (c.destroying_ || (gEmptying && c.object_ && c.object_->scene_ == gEmptying)) return;
    c.destroying_ = true;
    if (c.object_) c.object_->transform().markLayoutChanged();
    componentDestroyQueue_.push_back(&c);
}

void App::destroyImmediate(Object& o) {
    markDestroy(o);
    destroyNow(o);
}

void App::destroyNow(Object& o) {
    o.destroying_ = true;
    o.transform().markLayoutChanged();
    for (Transform* ch : std::vector<Transform*>(o.transform().children())) destroyNow(ch->object());
    for (auto& c : o.components_) {
        c->destroying_ = true;
        runComponentDestroy(*c);
    }
    forEachServiceOf(serviceOrder_, [&](Service* s) { s->onObjectDestroyed(o); });
    o.invalidateHandle();
    if (Transform* p = o.transform().parent()) {
        p->markLayoutChanged();
        std::erase(p->children_, &o.transform());
    }
    o.transform().parent_ = nullptr;
    std::unique_ptr<Object> dead = o.scene_->release(o);
}

namespace {
// Closes the holes that destroyed components left in a list, once they are a good part of it,
// so a frame that destroys a few things does not pay for everything that stays.
template <class IndexOf>
void compactList(std::vector<Component*>& v, std::size_t& holes, IndexOf indexOf, bool now = false) {
    if (holes == 0 || (!now && (holes < 16 || holes * 4 < v.size()))) return;
    std::size_t w = 0;
    for (std::size_t r = 0; r < v.size(); ++r) {
        Component* c = v[r];
        if (!c) continue;
        v[w] = c;
        indexOf(*c) = w;
        ++w;
    }
    v.resize(w);
    holes = 0;
}
}  // namespace

void App::compactLists() {
    compactList(components_, componentHoles_, [](Component& c) -> std::size_t& { return c.appIndex_; });
    compactList(updaters_, updaterHoles_, [](Component& c) -> std::size_t& { return c.updateIndex_; });
    compactList(lateUpdaters_, lateHoles_, [](Component& c) -> std::size_t& { return c.lateIndex_; });
    for (auto& scene : scenes_)
        if (scene->crowdedWithHoles()) scene->compact();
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
    compactLists();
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
    ++objectWalks_;
    // The active scene first, as lookups in the engines we mirror prefer it.
    for (std::size_t i = scenes_.size(); i-- > 0;) {
        auto& v = scenes_[i]->objects_;
        for (std::size_t k = 0; k < v.size(); ++k)
            if (Object* o = v[k].get()) fn(*o);
    }
}

// ---- frame ----

void App::step(float dt, float realDt) {
    if (realDt < 0.f) realDt = dt;
    inFrame_ = true;
    Log::get().holdLines(true);
    ++time_.frameCount;
    time_.unscaledDeltaTime = realDt;
    time_.deltaTime = std::min(dt, time_.maximumDeltaTime) * time_.timeScale;
    time_.time += time_.deltaTime;
    time_.unscaledTime += realDt;

    processSceneLoads();
    forEachServiceOf(serviceOrder_, [&](Service* s) { s->beforeUpdate(*this); });

    startPending();
    const std::size_t n = updaters_.size();
    for (std::size_t i = 0; i < n && i < updaters_.size(); ++i) {
        Component* c = updaters_[i];
        if (!c || !c->started_ || !c->isActiveAndEnabled()) continue;
        c->update(time_.deltaTime);
        // The engine's own update marks a component without one: the list lets it go.
        if (updaters_[i] == c && c->noUpdate_) {
            updaters_[i] = nullptr;
            ++updaterHoles_;
        }
    }
    routines_.tick();
    forEachServiceOf(serviceOrder_, [&](Service* s) { s->afterRoutines(*this); });
    const std::size_t m = lateUpdaters_.size();
    for (std::size_t i = 0; i < m && i < lateUpdaters_.size(); ++i) {
        Component* c = lateUpdaters_[i];
        if (!c || !c->started_ || !c->isActiveAndEnabled()) continue;
        c->lateUpdate(time_.deltaTime);
        if (lateUpdaters_[i] == c && c->noLateUpdate_) {
            lateUpdaters_[i] = nullptr;
            ++lateHoles_;
        }
    }
    forEachServiceOf(serviceOrder_, [&](Service* s) { s->afterLateUpdate(*this); });
    flushDestroyed();
    input_.endFrame();
    inFrame_ = false;
    Log::get().holdLines(false);  // the frame's lines reach the log file at its end
}

void App::startPending() {
    // As one sweep over every component in wake order would: a component is started when the
    // sweep reaches it, so one woken during another's start starts this frame only when it comes
    // later in wake order; one created during this frame waits for the next.
    if (starting_.empty()) return;
    const std::size_t created = components_.size();
    const auto byWake = [](const Component* a, const Component* b) {
        if (!a || !b) return b == nullptr && a != nullptr;
        return a->appIndex_ < b->appIndex_;
    };
    std::size_t sorted = 0;
    std::size_t sweep = 0;  // the wake index the sweep has reached
    // Entries done with become null; those left for the next frame stay, so a destruction
    // during a start finds them where it looks.
    for (std::size_t i = 0; i < starting_.size(); ++i) {
        if (starting_.size() != sorted) {
            std::sort(starting_.begin() + static_cast<long>(i), starting_.end(), byWake);
            sorted = starting_.size();
        }
        Component* c = starting_[i];
        if (!c || c->appIndex_ >= created || c->appIndex_ < sweep) continue;
        sweep = c->appIndex_ + 1;
        c->startQueued_ = false;
        starting_[i] = nullptr;
        if (c->started_ || !c->isActiveAndEnabled()) continue;  // queued again when enabled
        c->started_ = true;
        c->start();
    }
    std::erase(starting_, nullptr);
}

void App::notifyPause(bool paused) {
    for (Service* s : serviceOrder_) s->onApplicationPause(*this, paused);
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
