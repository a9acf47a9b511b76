#pragma once
// What the hub scene hands to the builders of its panels. A new panel lives in a file of its
// own (game/scenes/hub_<panel>.cpp) with one function taking the HubParts, called with one line
// from buildHubScene; it builds its tree onto the canvas (screens::build(parts.canvas, "x.json",
// "panel")) and wires its components to the nodes it finds there.
namespace engine {
class Object;
class Scene;
}  // namespace engine

class HubSceneUI;
class ZQ_ProgressManager;

namespace game {

struct HubParts {
    engine::Scene& scene;
    engine::Object& canvas;  // the hub's screen canvas; trees built later draw over earlier ones
    engine::Object* screen;  // the "screen" tree of hub.json (counters, bars, island buttons, Play)
    HubSceneUI& hub;
    ZQ_ProgressManager& farm;
};

}  // namespace game
