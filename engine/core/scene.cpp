/*
 * Keeps a scene's objects in slots that each object knows by index, so release() finds its slot
 * without a search. adopt() sets that index, release() leaves a null there, and compact() closes
 * the gaps and renumbers what moved.
 */
#include "engine/core/scene.h"

#include "engine/core/app.h"
#include "engine/core/object.h"

namespace engine {

Scene::~Scene() = default;

Object& Scene::createObject(const std::string& name, Object* parent) {
    if (parent && &parent->scene() != this) return parent->scene().createObject(name, parent);
    adopt(std::make_unique<Object>(*this, name));
    Object& o = *objects_.back();
    if (parent) {
        o.transform().setParent(&parent->transform(), false);
    }
    // Still valid after the list grows or compacts, since only the owning pointers move.
    return o;
}

std::vector<Object*> Scene::rootObjects() const {
    std::vector<Object*> out;
    for (auto& o : objects_)
        if (o && !o->transform().parent() && !o->destroyed()) out.push_back(o.get());
    return out;
}

void Scene::adopt(std::unique_ptr<Object> o) {
    o->sceneIndex_ = objects_.size();
    o->scene_ = this;
    objects_.push_back(std::move(o));
}

std::unique_ptr<Object> Scene::release(Object& o) {
    std::size_t i = o.sceneIndex_;
    // An object this scene no longer holds gives null and adds no hole.
    if (i >= objects_.size() || objects_[i].get() != &o) return nullptr;
    ++holes_;
    return std::move(objects_[i]);
}

// From A, null, C it moves C to slot 1 and shrinks the list to 2.
void Scene::compact() const {
    if (holes_ == 0) return;
    std::size_t w = 0;
    for (std::size_t r = 0; r < objects_.size(); ++r) {
        if (!objects_[r]) continue;
        if (w != r) {
            objects_[w] = std::move(objects_[r]);
            objects_[w]->sceneIndex_ = w;
        }
        ++w;
    }
    objects_.resize(w);
    holes_ = 0;
}

}  // namespace engine
