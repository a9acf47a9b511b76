#pragma once
// What the game's tests share: a headless world made for each test with PlayerData on its store;
// the real game started on it as the program starts it (every scene registered, the start-up
// objects made, the main menu entered behind the leaf wipe); objects found and pressed by name.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/locale/localization.h"
#include "engine/store/settings_store.h"
#include "engine/testing/world.h"
#include "engine/ui/rect_transform.h"
#include "game/flow/scene_transition.h"
#include "game/hub/skill_tree_manager.h"
#include "game/player_data/player_data.h"
#include "game/scenes/flow_canvases.h"
#include "game/scenes/game_scenes.h"
#include "game/story/number_culture_link.h"

namespace gametest {

// A headless world made for each test, whose settings store backs PlayerData, with the log kept
// off the console. The world goes before the store is let go.
class WorldTest : public ::testing::Test {
protected:
    explicit WorldTest(float dt = 1.f / 60.f) : dt_(dt) {}
    void SetUp() override {
        engine::Log::get().setStderr(false);
        world_ = std::make_unique<engine::testing::World>(dt_);
        PlayerData::BindStore(&world_->store());
    }
    void TearDown() override {
        world_.reset();
        PlayerData::BindStore(nullptr);
        engine::Log::get().setStderr(true);
    }
    engine::testing::World& w() { return *world_; }
    engine::App& app() { return world_->app(); }

private:
    float dt_;
    std::unique_ptr<engine::testing::World> world_;
};

// What a test that booted the game lets go at its end: the published skill tree and the store
// PlayerData was bound to.
inline void leaveGame() {
    SkillTreeManager::Instance.reset();
    PlayerData::BindStore(nullptr);
}

// The language the program starts in, as its command line or locale.txt chooses it, with the
// numbers following it.
inline void chooseLanguage(engine::testing::World& world, const std::string& code) {
    world.app().service<engine::Localization>().chooseAtLaunch(code, world.dataDir());
    followSelectedLocaleInNumbers(world.app());
}

// What the program does before its first scene.
inline void bootGame(engine::App& app) {
    game::registerGameScenes(app);
    game::createStartupObjects(app);
}

// A player past the opening dialogue, which covers the hub until it ends, on the third day: past
// the second, whose first press of the Skills button plays the notebook's dialogue, and on a day
// with the axe button.
inline void onDayThree() {
    PlayerData::Set(PlayerStat::VNIndex, 3);
    PlayerData::Set(PlayerStat::DayCount, 3);
}

// onDayThree(), with that day's talk by the grindstone already begun once, so no dialogue covers
// the hub.
inline void onQuietDayThree(engine::testing::World& world) {
    onDayThree();
    world.store().setInt("VNStarted_5", 1);
}

// A later start: the stored answer keeps the first start's screen-size panel away.
inline void laterStart(engine::testing::World& world) { world.store().setInt("ResolutionPanelActive", 1); }

// The leaf wipe has left the screen and no scene load waits.
inline bool wipeClear(engine::App& app) {
    auto* wipe = app.findObjectOfType<SceneTransition>();
    return wipe && wipe->leafPanel->screenRect().yMin() >= static_cast<float>(app.screen().height) - 0.5f &&
           !app.loadPending();
}

// Enters the main menu as the program does, plays on until the wipe has uncovered it, then
// `settle` seconds more for the menu's own entrance.
inline ::testing::AssertionResult enterMenu(engine::testing::World& world, float settle = 0.3f) {
    engine::App& app = world.app();
    game::enterFirstScene(app, "MainMenu");
    if (!world.runUntil([&] { return app.activeScene().name() == "MainMenu" && wipeClear(app); }, 300))
        return ::testing::AssertionFailure() << "the wipe never uncovered the main menu";
    world.run(settle);
    return ::testing::AssertionSuccess();
}

// A later start of the game, up to the uncovered main menu.
inline ::testing::AssertionResult startAtMenu(engine::testing::World& world) {
    laterStart(world);
    bootGame(world.app());
    return enterMenu(world);
}

// The first active object of that name in the loaded scenes, or null.
inline engine::Object* named(engine::App& app, const std::string& name) {
    engine::Object* found = nullptr;
    app.forEachObject([&](engine::Object& o) {
        if (!found && o.name() == name && o.activeInHierarchy() && !o.destroyed()) found = &o;
    });
    return found;
}

// The first object of that name in the loaded scenes, shown or not, or null.
inline engine::Object* anyNamed(engine::App& app, const std::string& name) {
    engine::Object* found = nullptr;
    app.forEachObject([&](engine::Object& o) {
        if (!found && o.name() == name && !o.destroyed()) found = &o;
    });
    return found;
}

// The screen centre of an object's rectangle (the origin, and a failed expectation, for none).
inline engine::Vec2 centreOf(engine::Object* o) {
    EXPECT_NE(o, nullptr);
    return o ? o->getComponent<engine::RectTransform>()->screenRect().center() : engine::Vec2{};
}

// The active node at `path` below the first active object called `root`, or null.
inline engine::Object* node(engine::App& app, const std::string& root, const std::string& path) {
    engine::Object* top = named(app, root);
    engine::Transform* t = top ? top->transform().find(path) : nullptr;
    return t && t->object().activeInHierarchy() ? &t->object() : nullptr;
}

// Clicks the middle of the named object, as a player does.
inline void press(engine::testing::World& world, const std::string& name) {
    engine::Object* o = named(world.app(), name);
    ASSERT_NE(o, nullptr) << name;
    world.click(o->getComponent<engine::RectTransform>()->screenRect().center());
}
// Clicks the middle of the node at `path` below the first active object called `root`.
inline void press(engine::testing::World& world, const std::string& root, const std::string& path) {
    engine::Object* o = node(world.app(), root, path);
    ASSERT_NE(o, nullptr) << root << "/" << path;
    world.click(o->getComponent<engine::RectTransform>()->screenRect().center());
}

}  // namespace gametest
