#include "game/scenes/game_scenes.h"

#include "engine/core/app.h"

namespace game {

void registerGameScenes(engine::App& app) {
    app.registerScene("Placeholder", [](engine::Scene& scene) { scene.createObject("Placeholder"); });
}

std::string startSceneName() { return "Placeholder"; }

}  // namespace game
