#include "engine/core/scene.h"

#include "engine/core/app.h"
#include "engine/core/object.h"

namespace engine {

Scene::~Scene() = default;

Object& Scene::createObject(const std::string& name, Object* parent) {
    if (parent && &parent->scene() != this) return parent->scene().createObject(name, parent);
    objects_.push_back(std::make_unique<Object>(*this, name));
    Object& o = *objects_.back();
    if (parent) {
        o.transform().setParent(&parent->transform(), false);
    }
    return o;
}

std::vector<Object*> Scene::rootObjects() const {
    std::vector<Object*> out;
    for (auto& o : objects_)
        if (!o->transform().parent() && !o->destroyed()) out.push_back(o.get());
    return out;
}

}  // namespace engine
