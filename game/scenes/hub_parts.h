#pragma once
// The hub's build record. buildHubScene makes the scene's base (canvas, screen, interface layer,
// farm) and hands this record to each builder in turn; a builder takes what it needs from the
// fields earlier builders filled and writes what it makes, so the call order in buildHubScene is
// simply "writers before readers". A part a builder could not make stays null, and its readers
// leave out what hangs on it.
//
// A new panel lives in a file of its own (game/scenes/hub_<panel>.cpp) with one function taking
// the HubParts, called with one line from buildHubScene; it builds its tree onto the canvas
// (screens::build(parts.canvas, ...)), wires its components to the nodes of that tree, and adds
// a field here for anything a later builder needs of it.
#include <array>
#include <string>

#include "game/hub/hub_islands_manager.h"

namespace engine {
class Button;
class Object;
class Scene;
}  // namespace engine

class HubSceneUI;
class HubUpdradePanel;
class SkillTreeManager;
class VNManager;
class ZQ_MainMenuManager;
class ZQ_ProgressManager;

namespace game {

struct HubParts {
    // The base, made by buildHubScene before any builder runs.
    engine::Scene& scene;
    engine::Object& canvas;  // the hub's screen canvas; trees built later draw over earlier ones
    engine::Object* screen;  // the "screen" tree of hub.json (counters, bars, island buttons, Play)
    HubSceneUI& hub;
    ZQ_ProgressManager& farm;
    engine::Object* barColumn = nullptr;  // the screen's "Bars", where each kind's bar row sits

    // One per island, by the kinds (hub_scene.cpp): the button set shown while it is in view and
    // the picture of its animal.
    struct Island {
        engine::Object* buttons = nullptr;
        std::string animalSprite;
    };
    std::array<Island, HubIslandsManager::kIslandCount> islands{};

    // The sliding panel and its tab bar (hub_scene.cpp); the islands' builder adds two tabs.
    engine::Object* panel = nullptr;
    HubUpdradePanel* tabs = nullptr;

    engine::Button* axeButton = nullptr;       // hub_islands.cpp
    SkillTreeManager* skillTree = nullptr;     // hub_skill_tree.cpp
    engine::Button* skillsButton = nullptr;    // hub_skill_tree.cpp: opens the tree
    ZQ_MainMenuManager* escapeMenu = nullptr;  // menu_scene.cpp (buildHubEscapePanel)
    VNManager* dialogue = nullptr;             // hub_dialogue.cpp: plays the story over the hub
};

}  // namespace game
