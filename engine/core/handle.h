#pragma once
// Generation-checked handles. An object or component registers a slot when it is made; a Ref
// keeps (slot, generation) and reads empty once its target is destroyed. The registry is
// process-wide so a handle can be read anywhere, even after the App that made it is gone.
#include <cstdint>
#include <type_traits>
#include <vector>

namespace engine {

class Object;
class Component;

class HandleRegistry {
public:
    struct Id {
        std::uint32_t index = 0;
        std::uint32_t generation = 0;  // 0 never names a live slot
        bool operator==(const Id&) const = default;
    };

    static HandleRegistry& get();

    Id add(void* target);
    void remove(Id id);
    void* resolve(Id id) const {
        if (id.generation == 0 || id.index >= slots_.size()) return nullptr;
        const Slot& s = slots_[id.index];
        return s.generation == id.generation ? s.target : nullptr;
    }
    std::size_t liveCount() const { return live_; }

private:
    struct Slot {
        void* target = nullptr;
        std::uint32_t generation = 0;
    };
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> free_;
    std::size_t live_ = 0;
};

// Base of everything that can be referred to by handle.
class Handled {
public:
    Handled() : id_(HandleRegistry::get().add(this)) {}
    virtual ~Handled() { HandleRegistry::get().remove(id_); }
    Handled(const Handled&) = delete;
    Handled& operator=(const Handled&) = delete;
    HandleRegistry::Id handleId() const { return id_; }
    // Called when destruction is decided: handles read empty from now on.
    void invalidateHandle() {
        HandleRegistry::get().remove(id_);
        id_ = {};
    }

private:
    HandleRegistry::Id id_;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) {
        if (target) id_ = static_cast<const Handled*>(target)->handleId();
    }
    Ref(T& target) : Ref(&target) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : id_(o.id()) {}

    T* get() const {
        void* p = HandleRegistry::get().resolve(id_);
        return p ? static_cast<T*>(static_cast<Handled*>(p)) : nullptr;
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool alive() const { return get() != nullptr; }
    void reset() { id_ = {}; }
    HandleRegistry::Id id() const { return id_; }
    bool operator==(const Ref& o) const { return id_ == o.id_; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

private:
    HandleRegistry::Id id_;
};

}  // namespace engine
