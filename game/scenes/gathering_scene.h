#pragma once
// The gathering levels' scenes: one per entry of content/data/levels.json, assembled from that
// table and from content/data/gathering.json (field, templates, interface). The table's format
// is described in gathering_levels.cpp.
#include "game/scenes/gathering_levels.h"

namespace engine {
class App;
class Scene;
}  // namespace engine

namespace game {

// Registers a scene for every level of the table.
void registerGatheringScenes(engine::App& app);
// Builds one level's run into `scene`.
void buildGatheringLevel(engine::Scene& scene, const GatheringLevel& level);

}  // namespace game
