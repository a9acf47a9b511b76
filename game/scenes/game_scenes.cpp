#include "game/scenes/game_scenes.h"

#include "engine/core/app.h"
#include "game/scenes/demo_scene.h"

namespace game {

void registerGameScenes(engine::App& app) {
    app.registerScene("Placeholder", [](engine::Scene& scene) { scene.createObject("Placeholder"); });
    registerDemoScene(app);
}

std::string startSceneName() { return "Placeholder"; }

}  // namespace game
