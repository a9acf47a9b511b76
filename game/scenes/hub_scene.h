#pragma once

namespace engine {
class App;
class Scene;
}  // namespace engine

namespace game {

// "HUBScene": the farm's five islands with their animals, production bars, buy and hold buttons,
// the Gold and XP counters, the panel with its tabs and the play button, all from
// content/data/hub.json (and the level table, content/data/levels.json).
void buildHubScene(engine::Scene& scene);
void registerHubScene(engine::App& app);

}  // namespace game
