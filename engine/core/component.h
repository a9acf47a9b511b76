#pragma once
// Components: the behaviour attached to objects, called by the engine through their hooks.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/core/pointer_event.h"
#include "engine/routine/routine.h"

namespace engine {

class App;
struct Time;

class Component : public Handled {
public:
    Component() = default;
    ~Component() override = default;

    Object& object() const { return *object_; }
    Transform& transform() const { return object_->transform(); }
    App& app() const { return object_->app(); }
    const Time& time() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    bool isActiveAndEnabled() const { return enabled_ && object_ && object_->activeInHierarchy() && !destroying_; }
    bool destroyed() const { return destroying_; }
    // A few engine families (the interface's rectangles, graphics, groups and canvases) mark
    // themselves here, so per-frame walks tell them apart without a dynamic_cast.
    std::uint8_t family() const { return family_; }
    // The number of the type this component was made as (see detail::componentAs).
    std::uint32_t concreteType() const { return concreteType_; }
    const std::string& name() const { return object_->name(); }
    const std::string& tag() const { return object_->tag(); }
    bool compareTag(const std::string& t) const { return object_->compareTag(t); }

    template <class T>
    T* getComponent() const {
        return object_->getComponent<T>();
    }

    // Runs the routine now until its first wait; it stops when this object is deactivated or
    // destroyed, or by its handle.
    RoutineHandle startRoutine(Routine r);
    void stopRoutine(RoutineHandle& h);
    void stopAllRoutines();
    // Calls fn (this component's method `name`) after `delay` scaled seconds, once, or every
    // `repeatRate` seconds when it is above 0. Dies with the component.
    void invoke(const std::string& name, float delay, std::function<void()> fn, float repeatRate = 0.f);
    void cancelInvoke(const std::string& name);
    void cancelInvoke();
    bool isInvoking(const std::string& name) const;

    // Lifecycle hooks.
    virtual void onCreate() {}
    virtual void onEnable() {}
    virtual void start() {}
    // The engine's own versions mark the component as one without the hook, so the frame stops
    // calling it; an override that does nothing still costs its call each frame.
    virtual void update(float /*dt*/) { noUpdate_ = true; }
    virtual void lateUpdate(float /*dt*/) { noLateUpdate_ = true; }
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onApplicationPause(bool /*paused*/) {}
    virtual void onApplicationFocus(bool /*focused*/) {}
    virtual void onApplicationQuit() {}
    virtual void onTransformParentChanged() {}
    // For watchers of the world transform (Transform::addWatcher): it or a parent's changed.
    virtual void onWorldTransformChanged() {}

    // Pointer hooks; delivered to raycast targets and to objects with 2D colliders.
    virtual void onPointerEnter(PointerEvent&) {}
    virtual void onPointerExit(PointerEvent&) {}
    virtual void onPointerDown(PointerEvent&) {}
    virtual void onPointerUp(PointerEvent&) {}
    virtual void onPointerClick(PointerEvent&) {}
    virtual void onBeginDrag(PointerEvent&) {}
    virtual void onDrag(PointerEvent&) {}
    virtual void onEndDrag(PointerEvent&) {}
    virtual void onScroll(PointerEvent&) {}
    // Override to say the component takes pointer events (the event system asks).
    virtual bool handlesPointerEvents() const { return false; }
    // Override to say the component takes begin drag, drag and end drag: a drag goes to the
    // nearest such object from the pressed one upwards, so a drag begun on a button can move
    // the surface the button lies on.
    virtual bool handlesDragEvents() const { return false; }

protected:
    std::uint8_t family_ = 0;

private:
    friend class Object;
    friend class App;
    Object* object_ = nullptr;
    std::uint32_t concreteType_ = detail::kUntyped;
    std::size_t appIndex_ = 0;     // place in the App's list of components (wake order)
    std::size_t updateIndex_ = 0;  // place in the App's update list
    std::size_t lateIndex_ = 0;    // place in the App's late-update list
    bool enabled_ = true;
    bool noUpdate_ = false;
    bool noLateUpdate_ = false;
    bool startQueued_ = false;  // in the App's list of components waiting for start
    bool awakened_ = false;
    bool enableCalled_ = false;
    bool started_ = false;
    bool destroying_ = false;
};

}  // namespace engine
