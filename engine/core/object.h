#pragma once
// Scene objects: a name, tag, layer, active flag, transform and components.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace engine {

class App;
class Component;
class Object;
class Scene;

namespace detail {

// Component lookups by type. dynamic_cast's failed matches compare type names, which made
// finding components a good part of a busy frame; instead each component carries a small
// number for its concrete type, and a lookup for T remembers for every concrete type it meets
// whether that type is a T. dynamic_cast is left for the first meeting of a pair and for types
// outside the tables.
inline constexpr std::uint32_t kUntyped = 0;
// Bound on the concrete types the tables hold (the game has about 130); later ones still
// work, through dynamic_cast every time.
inline constexpr std::uint32_t kTypeTableSize = 1024;
std::uint32_t nextComponentType();

template <class T>
std::uint32_t componentType() {
    static const std::uint32_t type = nextComponentType();
    return type;
}

enum : std::uint8_t { kMatchUnknown = 0, kMatchNo = 1, kMatchYes = 2 };
// Whether a concrete type (the index) is a T. Atomic only so that Apps on two threads stay
// clean: the answer never changes once written.
template <class T>
inline std::atomic<std::uint8_t> typeMatches[kTypeTableSize];

// `c` as a T, or null. C is the component base, a parameter so the body waits for it to be
// complete.
template <class T, class C>
T* componentAs(C& c) {
    using U = std::remove_cv_t<T>;
    if constexpr (std::is_same_v<U, std::remove_cv_t<C>>) {
        return &c;
    } else if constexpr (requires(C * p) { static_cast<T*>(p); }) {
        const std::uint32_t type = c.concreteType();
        if (type == componentType<U>()) return static_cast<T*>(&c);
        if (type == kUntyped || type >= kTypeTableSize) return dynamic_cast<T*>(&c);
        std::atomic<std::uint8_t>& known = typeMatches<U>[type];
        switch (known.load(std::memory_order_relaxed)) {
            case kMatchNo:
                return nullptr;
            case kMatchYes:
                return static_cast<T*>(&c);
            default:
                break;
        }
        T* t = dynamic_cast<T*>(&c);
        known.store(t ? kMatchYes : kMatchNo, std::memory_order_relaxed);
        return t;
    } else {
        // An interface beside the component base (not derived from it) has no table.
        return dynamic_cast<T*>(&c);
    }
}

}  // namespace detail

// Position, rotation (Euler degrees; the view axis is z) and scale relative to the parent.
// World values go through the parents' 2D affine transforms; z is carried as depth.
class Transform {
public:
    explicit Transform(Object& owner) : owner_(owner) {}

    Object& object() const { return owner_; }
    Transform* parent() const { return parent_; }
    // Keeps the world position, rotation and scale unless worldPositionStays is false.
    void setParent(Transform* parent, bool worldPositionStays = true);
    const std::vector<Transform*>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* child(int i) const { return (i >= 0 && i < childCount()) ? children_[i] : nullptr; }
    Transform* find(const std::string& name) const;  // direct children; "a/b" walks down
    int siblingIndex() const;
    void setSiblingIndex(int index);
    void setAsLastSibling() { setSiblingIndex(-1); }
    void setAsFirstSibling() { setSiblingIndex(0); }
    Transform& root();

    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 p) {
        if (p == localPosition_) return;
        localPosition_ = p;
        changed();
    }
    Vec3 localEulerAngles() const { return localEuler_; }
    void setLocalEulerAngles(Vec3 e) {
        if (e == localEuler_) return;
        localEuler_ = e;
        changed();
    }
    float localRotationZ() const { return localEuler_.z; }
    void setLocalRotationZ(float deg) {
        if (deg == localEuler_.z) return;
        localEuler_.z = deg;
        changed();
    }
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s) {
        if (s == localScale_) return;
        localScale_ = s;
        changed();
    }

    Vec3 position() const;
    void setPosition(Vec3 p);
    float rotationZ() const;  // world rotation about the view axis, degrees
    void setRotationZ(float deg);
    Vec3 eulerAngles() const;
    void setEulerAngles(Vec3 e);
    Vec3 lossyScale() const;

    Vec3 transformPoint(Vec3 local) const;
    Vec3 inverseTransformPoint(Vec3 world) const;
    Vec3 transformDirection(Vec3 local) const;  // rotation only
    void translate(Vec3 d) { setPosition(position() + d); }
    Vec3 up() const;
    Vec3 right() const;

    // 2D affine of local space to world space: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
    struct Affine {
        float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0, tz = 0;
        Vec3 apply(Vec3 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty, p.z + tz}; }
        Affine operator*(const Affine& o) const;
        Affine inverse() const;
    };
    Affine localToWorld() const;
    Affine localMatrix() const;

    // Change tracking, so per-frame work follows what moved. A component that follows its
    // object's world transform (a collider) registers as a watcher: onWorldTransformChanged() is
    // called on the object's components whenever this transform or a parent's changes, or the
    // object moves to another parent.
    void addWatcher();
    void removeWatcher();
    // Layout marks for the interface: set when this transform changed (`layoutSelf`) or
    // something below it did (`layoutBelow`); the interface's layout pass clears them.
    bool layoutSelf() const { return layoutSelf_; }
    bool layoutBelow() const { return layoutBelow_; }
    void clearLayoutMarks() { layoutSelf_ = layoutBelow_ = false; }
    // Marks this transform changed for the interface: a rectangle's size or anchors, the
    // components or the active state of its object.
    void markLayoutChanged();

private:
    friend class Object;
    friend class App;
    void changed();
    void notifyWatchers();
    void addWatchedBelow(int n);

    Object& owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    int watchers_ = 0;      // watchers on this object
    int watchedBelow_ = 0;  // watchers on this object and every descendant
    bool layoutSelf_ = true;
    bool layoutBelow_ = true;
    Vec3 localPosition_;
    Vec3 localEuler_;
    Vec3 localScale_{1.f, 1.f, 1.f};
};

class Object : public Handled {
public:
    Object(Scene& scene, std::string name);
    ~Object() override;

    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string t) { tag_ = std::move(t); }
    bool compareTag(const std::string& t) const { return tag_ == t; }
    int layer() const { return layer_; }
    void setLayer(int l) { layer_ = l; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);

    // Flags for collider and rigid-body switches that the world keeps as plain state.
    bool colliderEnabled = true;
    bool rigidBodyKinematic = false;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene& scene() const { return *scene_; }
    App& app() const;
    bool destroyed() const { return destroying_; }
    Ref<Object> ref() { return Ref<Object>(this); }

    template <class T, class... A>
    T& addComponent(A&&... args) {
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T& ref = *c;
        c->concreteType_ = detail::componentType<T>();
        attach(std::move(c));
        return ref;
    }
    template <class T>
    T* getComponent() const {
        for (auto& c : components_)
            if (T* t = detail::componentAs<T>(*c)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (T* t = detail::componentAs<T>(*c)) out.push_back(t);
        return out;
    }
    // Searches this object and its descendants, depth first.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (includeInactive || activeInHierarchy_)
            if (T* t = getComponent<T>()) return t;
        for (Transform* ch : transform_.children())
            if (T* t = ch->object().getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        collectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* getComponentInParent() const {
        for (const Object* o = this; o; o = o->transform_.parent() ? &o->transform_.parent()->object() : nullptr)
            if (T* t = o->getComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class App;
    friend class Scene;
    friend class Transform;
    friend class Component;

    template <class T>
    void collectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (includeInactive || activeInHierarchy_)
            for (T* t : getComponents<T>()) out.push_back(t);
        for (Transform* ch : transform_.children()) ch->object().collectInChildren<T>(out, includeInactive);
    }
    void attach(std::unique_ptr<Component> c);
    // Recomputes activeInHierarchy for this subtree and runs enable/disable steps.
    void refreshActive(bool parentActive);

    Scene* scene_;
    std::size_t sceneIndex_ = 0;  // place in the scene's object list
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroying_ = false;
    bool persistent_ = false;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine
