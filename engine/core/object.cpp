/*
 * Keeps the tree of transforms and the activation of objects consistent when positions, parents,
 * components or active flags change. World values are worked out on demand by climbing the parent
 * links; none are cached. The local setters end in changed(), which marks layout up the ancestors
 * and notifies watching objects down the subtree, guided by the watchedBelow_ counts. Activation
 * runs downwards through refreshActive, which has the App enable or disable components, or queues
 * the object while awakening is suspended. attach makes the same choice for a newly added
 * component.
 */
#include "engine/core/object.h"

#include <algorithm>
#include <cmath>

#include "engine/core/app.h"
#include "engine/core/component.h"
#include "engine/core/log.h"

namespace engine {

// ---- Transform ----

Transform::Affine Transform::Affine::operator*(const Affine& o) const {
    Affine r;
    r.a = a * o.a + c * o.b;
    r.b = b * o.a + d * o.b;
    r.c = a * o.c + c * o.d;
    r.d = b * o.c + d * o.d;
    // o acts first, then this, so o's offset is scaled and turned before tx is added. With a = 2,
    // tx = 10, o.tx = 3 and no turn, the result is 16. Depth is just added.
    r.tx = a * o.tx + c * o.ty + tx;
    r.ty = b * o.tx + d * o.ty + ty;
    r.tz = tz + o.tz;
    return r;
}

Transform::Affine Transform::Affine::inverse() const {
    float det = a * d - b * c;
    Affine r;
    // A zero scale on either axis leaves nothing to invert; the result then undoes the offset and
    // keeps the default unscaled, unturned axes.
    if (std::fabs(det) < 1e-12f) {
        r.tx = -tx;
        r.ty = -ty;
        r.tz = -tz;
        return r;
    }
    float inv = 1.f / det;
    r.a = d * inv;
    r.b = -b * inv;
    r.c = -c * inv;
    r.d = a * inv;
    // Uses the inverted axes, so those must be set first. Scale 2 with tx = 10 gives -(0.5 * 10) =
    // -5, and world 16 maps back to 8 - 5 = 3.
    r.tx = -(r.a * tx + r.c * ty);
    r.ty = -(r.b * tx + r.d * ty);
    r.tz = -tz;
    return r;
}

Transform::Affine Transform::localMatrix() const {
    // Most transforms are not turned; cos and sin of 0 are exact, so the shortcut changes nothing.
    float cs = 1.f, sn = 0.f;
    if (localEuler_.z != 0.f) {
        float rad = localEuler_.z * kDeg2Rad;
        cs = std::cos(rad);
        sn = std::sin(rad);
    }
    Affine m;
    // Scale acts before the turn: with scale (2, 1) at 90 degrees, local (1, 0) becomes (0, 2).
    // The x and y angles play no part.
    m.a = cs * localScale_.x;
    m.b = sn * localScale_.x;
    m.c = -sn * localScale_.y;
    m.d = cs * localScale_.y;
    m.tx = localPosition_.x;
    m.ty = localPosition_.y;
    m.tz = localPosition_.z;
    return m;
}

Transform::Affine Transform::localToWorld() const {
    Affine m = localMatrix();
    // Parents multiply from the left, so the nearest one acts first and the root last.
    for (const Transform* p = parent_; p; p = p->parent_) m = p->localMatrix() * m;
    return m;
}

Vec3 Transform::position() const {
    if (!parent_) return localPosition_;
    return parent_->localToWorld().apply(localPosition_);
}

void Transform::setPosition(Vec3 p) {
    if (!parent_) {
        setLocalPosition(p);
        return;
    }
    setLocalPosition(parent_->localToWorld().inverse().apply(p));
}

float Transform::rotationZ() const {
    float r = localEuler_.z;
    // Angles are summed, not wrapped: 350 under a parent at 20 gives 370.
    for (const Transform* p = parent_; p; p = p->parent_) r += p->localEuler_.z;
    return r;
}

void Transform::setRotationZ(float deg) { setLocalRotationZ(deg - (parent_ ? parent_->rotationZ() : 0.f)); }

Vec3 Transform::eulerAngles() const {
    Vec3 e = localEuler_;
    for (const Transform* p = parent_; p; p = p->parent_) e += p->localEuler_;
    return e;
}

void Transform::setEulerAngles(Vec3 e) { setLocalEulerAngles(parent_ ? e - parent_->eulerAngles() : e); }

Vec3 Transform::lossyScale() const {
    Vec3 s = localScale_;
    // Rotation is ignored, so under a turned parent with unequal scales this is an approximation.
    for (const Transform* p = parent_; p; p = p->parent_) s = Vec3::scale(s, p->localScale_);
    return s;
}

Vec3 Transform::transformPoint(Vec3 local) const { return localToWorld().apply(local); }
Vec3 Transform::inverseTransformPoint(Vec3 world) const { return localToWorld().inverse().apply(world); }

Vec3 Transform::transformDirection(Vec3 local) const {
    float rad = rotationZ() * kDeg2Rad;
    float cs = std::cos(rad), sn = std::sin(rad);
    return {cs * local.x - sn * local.y, sn * local.x + cs * local.y, local.z};
}

Vec3 Transform::up() const { return transformDirection({0, 1, 0}); }
Vec3 Transform::right() const { return transformDirection({1, 0, 0}); }

void Transform::setParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    // Starting at the new parent itself also catches parent == this. A loop in the tree would keep
    // the climbs through parent_ from ending.
    for (Transform* p = parent; p; p = p->parent_)
        if (p == this) {
            logError("Transform.setParent: '", owner_.name(), "' cannot become a child of its own descendant");
            return;
        }
    // Read before the links change; afterwards these would be worked out through the new parent.
    Vec3 wp = position();
    float wr = rotationZ();
    Vec3 ws = lossyScale();
    if (parent_) {
        parent_->markLayoutChanged();
        // The count of the whole moved subtree leaves the old ancestors here and joins the new
        // ones below, so notifyWatchers still finds its way down.
        if (watchedBelow_) parent_->addWatchedBelow(-watchedBelow_);
        std::erase(parent_->children_, this);
    }
    parent_ = parent;
    if (parent_) {
        parent_->children_.push_back(this);
        if (watchedBelow_) parent_->addWatchedBelow(watchedBelow_);
    }
    if (worldPositionStays) {
        setPosition(wp);
        setRotationZ(wr);
        Vec3 ps = parent_ ? parent_->lossyScale() : Vec3::one();
        // Divides out the new parent's scale: world 3 under a parent of 2 becomes local 1.5. Where
        // the parent's scale is 0, the world value is used as the local one.
        setLocalScale({ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y, ps.z != 0 ? ws.z / ps.z : ws.z});
    }
    // The setters return early on equal local values and are skipped without worldPositionStays,
    // so the move is announced here in any case.
    changed();
    // A child joins its parent's scene, so the scene that owns it also owns the whole tree.
    if (parent_ && &parent_->owner_.scene() != &owner_.scene())
        owner_.app().moveToScene(owner_, parent_->owner_.scene());
    owner_.refreshActive(parent_ ? parent_->owner_.activeInHierarchy() : true);
    for (auto& c : owner_.components_) c->onTransformParentChanged();
}

Transform* Transform::find(const std::string& path) const {
    auto slash = path.find('/');
    std::string head = path.substr(0, slash);
    for (Transform* c : children_)
        if (c->owner_.name() == head) {
            if (slash == std::string::npos) return c;
            // A miss goes on to the next child of the same name: with two children "a", the path
            // "a/b" is found even if the second alone holds "b".
            if (Transform* r = c->find(path.substr(slash + 1))) return r;
        }
    return nullptr;
}

int Transform::siblingIndex() const {
    if (!parent_) {
        auto roots = owner_.scene().rootObjects();
        for (std::size_t i = 0; i < roots.size(); ++i)
            if (roots[i] == &owner_) return static_cast<int>(i);
        return 0;
    }
    auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return static_cast<int>(it - parent_->children_.begin());
}

void Transform::setSiblingIndex(int index) {
    if (!parent_) {
        owner_.app().setRootSiblingIndex(owner_, index);
        return;
    }
    auto& v = parent_->children_;
    std::erase(v, this);
    // Checked after the removal, so the size is the last place: moving A to 2 in [A, B, C] leaves
    // [B, C] and puts A at the end. Negative indexes go last too, which setAsLastSibling uses.
    if (index < 0 || index > static_cast<int>(v.size())) index = static_cast<int>(v.size());
    v.insert(v.begin() + index, this);
    parent_->markLayoutChanged();
}

void Transform::markLayoutChanged() {
    layoutSelf_ = true;
    // Stops at the first marked ancestor, relying on those above it being marked already. Clearing
    // an ancestor while leaving a marked one below it would hide later changes.
    for (Transform* p = parent_; p && !p->layoutBelow_; p = p->parent_) p->layoutBelow_ = true;
}

void Transform::changed() {
    markLayoutChanged();
    if (watchedBelow_) notifyWatchers();
}

void Transform::notifyWatchers() {
    // Tells all components of a watched object, not just the one that registered. They must not
    // add components or children to it meanwhile, as these loops walk the live vectors.
    if (watchers_)
        for (auto& c : owner_.components_) c->onWorldTransformChanged();
    for (Transform* ch : children_)
        if (ch->watchedBelow_) ch->notifyWatchers();
}

void Transform::addWatchedBelow(int n) {
    for (Transform* t = this; t; t = t->parent_) t->watchedBelow_ += n;
}

void Transform::addWatcher() {
    ++watchers_;
    addWatchedBelow(1);
}

void Transform::removeWatcher() {
    // Surplus removals are ignored, which keeps the counts from going below zero.
    if (watchers_ <= 0) return;
    --watchers_;
    addWatchedBelow(-1);
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

// ---- Object ----

Object::Object(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)), transform_(*this) {}

Object::~Object() {
    // Components go first: their destructors may still look at the object.
    components_.clear();
}

void Object::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    transform_.markLayoutChanged();
    Transform* p = transform_.parent();
    refreshActive(p ? p->object().activeInHierarchy() : true);
}

void Object::attach(std::unique_ptr<Component> c) {
    // Taken before the move below, which leaves c empty.
    Component& comp = *c;
    comp.object_ = this;
    components_.push_back(std::move(c));
    transform_.markLayoutChanged();
    App& a = app();
    a.registerComponent(comp);
    // A component added to an object being destroyed is registered but not enabled.
    if (destroying_) return;
    if (a.awakeningSuspended()) {
        a.pendingAwake_.push_back(this);
        return;
    }
    // On an inactive object, enabling waits until refreshActive switches it on.
    if (activeInHierarchy_) a.runComponentEnable(comp);
}

void Object::refreshActive(bool parentActive) {
    bool now = parentActive && activeSelf_;
    if (now == activeInHierarchy_) return;  // the subtree below is already consistent
    activeInHierarchy_ = now;
    App& a = app();
    if (now) {
        if (a.awakeningSuspended())
            a.pendingAwake_.push_back(this);
        else
            for (std::size_t i = 0; i < components_.size(); ++i) {
                // An enable step may switch this object off again; the nested call has then run
                // the disable steps, so the remaining components are left alone. Looping by index
                // copes with components added meanwhile.
                if (!activeInHierarchy_) break;
                a.runComponentEnable(*components_[i]);
            }
    } else {
        for (std::size_t i = 0; i < components_.size(); ++i) a.runComponentDisable(*components_[i]);
    }
    // Walks a copy because the steps may add or move children, and passes on the current flag
    // because a step may have changed it since now was computed.
    for (Transform* ch : std::vector<Transform*>(transform_.children())) ch->object().refreshActive(activeInHierarchy_);
}

}  // namespace engine
