/*
 * Builds small hubs from code, so a test can drive single hub components without loading the real
 * scene. UI pieces go through rect(), which hangs them under a canvas created on first use, while
 * islands and targets are root objects placed in world space. The prefab builders return recipes
 * whose lambdas run when an instance is built. The two disk readers open a second store on the
 * world's settings file, so they report what has been written out rather than what PlayerData
 * currently holds.
 */
#pragma once
// A headless hub for the tests: a World whose settings store backs PlayerData, and builders for
// the pieces a hub scene is made of (a canvas, labels, buttons, an island, animal templates).
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/physics/collider_2d.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_animator.h"
#include "engine/render/sprite_renderer.h"
#include "engine/store/settings_store.h"
#include "engine/testing/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "game/hub/animal_manager.h"
#include "game/player_data/player_data.h"
#include "tests/game/game_test_support.h"

namespace hubtest {

class HubTest : public gametest::WorldTest {
protected:
    engine::Scene& scene() { return app().activeScene(); }

    engine::Canvas& canvas() {
        // One per scene: a scene load takes the previous one away.
        if (!canvas_) {
            engine::Object& o = app().createObject("Canvas");
            canvas_ = &o.addComponent<engine::Canvas>();
        }
        return *canvas_.get();
    }

    engine::RectTransform& rect(const std::string& name, engine::Vec2 pos = {}, engine::Vec2 size = {100, 100},
                                engine::Object* parent = nullptr) {
        // Without a parent the object goes under the canvas, which is created here if need be. A
        // parent passed in should have a place in the UI tree, as the position is relative to its
        // anchors.
        engine::Object& o = app().createObject(name, parent ? parent : &canvas().object());
        auto& r = o.addComponent<engine::RectTransform>();
        r.setSizeDelta(size);
        r.setAnchoredPosition(pos);
        return r;
    }
    engine::Label& label(const std::string& name, const std::string& tag = "Untagged") {
        engine::Label& l = rect(name).object().addComponent<engine::Label>();
        l.object().setTag(tag);
        return l;
    }
    // A horizontal fill, as a progress bar uses; the fill amount is left to the code under test.
    engine::Image& filledImage(const std::string& name) {
        engine::Image& i = rect(name).object().addComponent<engine::Image>();
        i.type = engine::Image::Type::Filled;
        i.fillMethod = engine::Image::FillMethod::Horizontal;
        return i;
    }
    engine::Button& button(const std::string& name, engine::Vec2 pos = {}) {
        engine::Object& o = rect(name, pos, {200, 80}).object();
        // The tab test reads the active and passive background sprites from this Image.
        o.addComponent<engine::Image>();
        return o.addComponent<engine::Button>();
    }

    // A box-shaped island area centred at `centre`.
    engine::BoxCollider2D& island(engine::Vec2 centre, engine::Vec2 size, const std::string& tag = "IslandArea") {
        engine::Object& o = app().createObject("Island");
        o.setTag(tag);
        o.transform().setPosition({centre.x, centre.y, 0});
        auto& box = o.addComponent<engine::BoxCollider2D>();
        // The box takes its place from the object's transform, so `size` is the full width and
        // height around `centre`.
        box.size = size;
        return box;
    }

    engine::Object& worldTarget(const std::string& tag, engine::Vec3 at) {
        engine::Object& o = app().createObject("Target");
        o.setTag(tag);
        o.transform().setPosition(at);
        return o;
    }

    // The "Sleep" bool drives both directions: setting it leads from Walk to Sleep, clearing it
    // leads back. Each call makes a new controller, so animals do not share one.
    static std::shared_ptr<engine::SpriteAnimatorController> sleepController() {
        auto c = std::make_shared<engine::SpriteAnimatorController>();
        c->addBool("Sleep");
        c->addState({"Walk", {}, 12.f, true}).addState({"Sleep", {}, 12.f, true});
        c->addTransition({"Walk", "Sleep", {{"Sleep", engine::AnimatorCondition::Mode::If}}});
        c->addTransition({"Sleep", "Walk", {{"Sleep", engine::AnimatorCondition::Mode::IfNot}}});
        return c;
    }

    static engine::Prefab productPrefab() {
        return {"Egg", [](engine::Object& root) { root.addComponent<engine::SpriteRenderer>(); }};
    }

    // An animal template whose AnimalManager gets `setup` applied.
    template <class F>
    static engine::Prefab animalPrefab(const std::string& name, F setup) {
        // `setup` is captured by copy, so the prefab may outlive the caller's lambda, but anything
        // that lambda holds by reference must still exist when an instance is built. It runs last,
        // so it can replace the product prefab and statistic set just before it.
        return {name, [setup](engine::Object& root) {
                    root.addComponent<engine::SpriteRenderer>();
                    root.addComponent<engine::SpriteAnimator>().controller = sleepController();
                    AnimalManager& a = root.addComponent<AnimalManager>();
                    a.productPrefab = productPrefab();
                    a.productStat = PlayerStat::EggCount;
                    setup(a);
                }};
    }
    static engine::Prefab animalPrefab(const std::string& name = "Chicken") {
        return animalPrefab(name, [](AnimalManager&) {});
    }

    // A statistic as a fresh start would read it from the settings file on disk now; nothing
    // when the file does not hold it.
    std::optional<double> statOnDisk(PlayerStat stat) {
        engine::SettingsStore disk;
        disk.open(w().store().path());
        // Entries have the form name:value and are separated by bars. The bar put in front lets
        // the first entry match like the others, and searching for bar, name and colon together
        // rules out partial names: in "|BA:2|A:1" the search for "|A:" skips BA and finds 1.
        const std::string text = "|" + disk.getString(std::string(PlayerData::STATS_KEY));
        const std::string name = "|" + std::string(PlayerStatName(stat)) + ":";
        const std::size_t at = text.find(name);
        if (at == std::string::npos) return std::nullopt;
        // strtod stops at the bar after the number, so the rest of the list does no harm.
        return std::strtod(text.c_str() + at + name.size(), nullptr);
    }
    double floatOnDisk(const std::string& key) {
        engine::SettingsStore disk;
        disk.open(w().store().path());
        // -1 means the key is absent, so this suits only values that are never -1 themselves.
        return disk.getFloat(key, -1);
    }

private:
    // A Ref and not a plain pointer, which would dangle after a scene load and defeat the check in
    // canvas().
    engine::Ref<engine::Canvas> canvas_;
};

}  // namespace hubtest
