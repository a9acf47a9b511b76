/*
 * Turns calls on a component into work for its App: enable changes run hooks, while routines and
 * delayed calls go to the App's routine runner under this component's handle id, which is also how
 * they are stopped.
 */
#include "engine/core/component.h"

#include <atomic>

#include "engine/core/app.h"
#include "engine/core/log.h"

namespace engine {

// The first type gets kUntyped + 1; relaxed order is enough because only distinct numbers matter.
std::uint32_t detail::nextComponentType() {
    static std::atomic<std::uint32_t> next{detail::kUntyped + 1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

const Time& Component::time() const { return app().time(); }

void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    if (object_) object_->transform().markLayoutChanged();
    // The flag is already stored, but hooks run only for an awakened component on an active
    // object.
    if (!awakened_ || !object_->activeInHierarchy() || destroying_) return;
    if (on)
        app().runComponentEnable(*this);
    else
        app().runComponentDisable(*this);
}

RoutineHandle Component::startRoutine(Routine r) {
    if (!object_ || !object_->activeInHierarchy() || destroying_) {
        logWarning("Routine not started: object '", object_ ? object_->name() : std::string("?"), "' is inactive");
        return {};
    }
    return app().routines().start(std::move(r), handleId());
}

void Component::stopRoutine(RoutineHandle& h) {
    app().routines().stop(h);
    h = {};
}

void Component::stopAllRoutines() { app().routines().stopOwnedBy(handleId()); }

void Component::invoke(const std::string& name, float delay, std::function<void()> fn, float repeatRate) {
    app().routines().invoke(handleId(), name, delay, std::move(fn), repeatRate);
}

void Component::cancelInvoke(const std::string& name) {
    // An empty name is what the overload without arguments passes, so it is dropped here.
    if (!name.empty()) app().routines().cancelInvoke(handleId(), name);
}

void Component::cancelInvoke() { app().routines().cancelInvoke(handleId(), ""); }

bool Component::isInvoking(const std::string& name) const { return app().routines().isInvoking(handleId(), name); }

}  // namespace engine
