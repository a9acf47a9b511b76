#pragma once
// Typed events. A subscription ends when its Subscription is dropped, or, for a subscription
// owned by a component, when that component is destroyed. Raising works over a snapshot, so a
// handler may subscribe, unsubscribe or raise again while it runs.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/handle.h"

namespace engine {

namespace detail {
struct SlotBase {
    bool active = true;
};
}  // namespace detail

class Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::weak_ptr<detail::SlotBase> slot) : slot_(std::move(slot)) {}
    Subscription(Subscription&& o) noexcept = default;
    Subscription& operator=(Subscription&& o) noexcept {
        if (this != &o) {
            unsubscribe();
            slot_ = std::move(o.slot_);
        }
        return *this;
    }
    ~Subscription() { unsubscribe(); }
    void unsubscribe() {
        if (auto s = slot_.lock()) s->active = false;
        slot_.reset();
    }
    // Keeps the handler subscribed for the event's lifetime.
    void release() { slot_.reset(); }
    bool active() const {
        auto s = slot_.lock();
        return s && s->active;
    }

private:
    std::weak_ptr<detail::SlotBase> slot_;
};

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    [[nodiscard]] Subscription subscribe(Handler fn) { return Subscription(add(std::move(fn), {})); }

    // Lives as long as `owner` (a component or object); nothing to keep.
    template <class Owner>
    void subscribe(Owner& owner, Handler fn) {
        add(std::move(fn), Ref<Owner>(&owner).id());
    }

    void raise(Args... args) {
        prune();
        std::vector<std::shared_ptr<Slot>> snapshot = slots_;
        for (auto& s : snapshot) {
            if (!s->active) continue;
            if (s->hasOwner && !HandleRegistry::get().resolve(s->owner)) {
                s->active = false;
                continue;
            }
            s->fn(args...);
        }
    }
    void operator()(Args... args) { raise(args...); }

    std::size_t count() {
        prune();
        return slots_.size();
    }
    void clear() {
        for (auto& s : slots_) s->active = false;
        slots_.clear();
    }

private:
    struct Slot : detail::SlotBase {
        Handler fn;
        bool hasOwner = false;
        HandleRegistry::Id owner;
    };

    std::shared_ptr<Slot> add(Handler fn, HandleRegistry::Id owner) {
        prune();
        auto s = std::make_shared<Slot>();
        s->fn = std::move(fn);
        s->hasOwner = owner.generation != 0;
        s->owner = owner;
        slots_.push_back(s);
        return s;
    }
    void prune() {
        std::erase_if(slots_, [](const std::shared_ptr<Slot>& s) {
            return !s->active || (s->hasOwner && !HandleRegistry::get().resolve(s->owner));
        });
    }

    std::vector<std::shared_ptr<Slot>> slots_;
};

}  // namespace engine
