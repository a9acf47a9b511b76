/*
 * Registers the game's scenes with the App, builds the objects that persist from one scene to the
 * next, and tells which scene comes first and which ones are developer checks.
 */
#include "game/scenes/game_scenes.h"

#include "engine/core/app.h"
#include "game/player_data/zq_game_manager.h"
#include "game/player_data/zq_tween_setup.h"
#include "game/scenes/demo_scene.h"
#include "game/scenes/flow_canvases.h"
#include "game/scenes/gathering_scene.h"
#include "game/scenes/hub_scene.h"
#include "game/scenes/menu_scene.h"
#include "game/scenes/render_demo_scene.h"
#include "game/scenes/settings_screens.h"

namespace game {

void registerGameScenes(engine::App& app) {
    registerGatheringScenes(app);
    registerHubScene(app);
    registerMenuScene(app);
    registerDemoScene(app);
    registerRenderDemo(app);
}

void createStartupObjects(engine::App& app) {
    engine::Object& o = app.createObject("GameManager");
    // Made once, so it has to survive scene loads; without this a change of scene would take both
    // components with it.
    app.dontDestroyOnLoad(o);
    o.addComponent<ZQ_TweenSetup>();
    o.addComponent<ZQ_GameManager>();
    createFlowObjects(app);
    createSettingsObjects(app);
}

std::string startSceneName() { return "MainMenu"; }

bool isCheckScene(const std::string& name) { return name == "Demo" || name == "RenderDemo"; }

}  // namespace game
