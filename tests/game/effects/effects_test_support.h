#pragma once
// A canvas world for the interface effects: components get their scene data before they wake,
// as the scenes give it, and small pictures stand in for the content's.
#include <functional>
#include <string>

#include "engine/core/random.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "tests/game/hub/hub_test_support.h"

namespace fxtest {

class EffectsTest : public hubtest::HubTest {
protected:
    // Adds T to `o` while it sleeps, lets `setup` fill its fields, then wakes it.
    template <class T>
    T& add(engine::Object& o, const std::function<void(T&)>& setup = {}) {
        const bool was = o.activeSelf();
        o.setActive(false);
        T& c = o.addComponent<T>();
        if (setup) setup(c);
        o.setActive(was);
        return c;
    }
    static engine::SpritePtr picture(const std::string& name, int w = 8, int h = 8) {
        auto sprite = engine::Sprite::create(engine::Texture2D::create(w, h), {0, 0, float(w), float(h)});
        sprite->setName(name);
        return sprite;
    }
    static void seed(std::uint32_t s) { engine::Random::shared().initState(s); }
};

}  // namespace fxtest
