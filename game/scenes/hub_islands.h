#pragma once
// The hub's travel and upgrades, from the last sections of content/data/hub.json: the island
// arrows with the sliding camera, a lock sign over each locked island's buttons, an upgrade
// button beside each production bar, the axe button, and the panel's farm and axe tabs.
#include <array>

namespace engine {
class Object;
class Scene;
}  // namespace engine

class HubSceneUI;
class ZQ_ProgressManager;

namespace game {

namespace content {
class Reader;
}

// What of the hub's screen the travel and upgrades hang on.
struct HubIslandParts {
    engine::Object* hud = nullptr;                // the screen root: the arrows and the axe button
    engine::Object* bars = nullptr;               // where the production bars are: their upgrade buttons
    engine::Object* panel = nullptr;              // the sliding panel with its HubUpdradePanel tab bar
    std::array<engine::Object*, 5> islandSets{};  // the buttons of each island, by island
    HubSceneUI* hub = nullptr;
    ZQ_ProgressManager* farm = nullptr;
};

// `root` is hub.json. Call after the farm's records, the island sets and the panel are made.
void buildHubIslands(engine::Scene& scene, const content::Reader& root, const HubIslandParts& parts);

}  // namespace game
