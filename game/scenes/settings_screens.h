#pragma once
#include <string>

namespace engine {
class App;
class Object;
class Scene;
}  // namespace engine

namespace game {

struct HubParts;

// The persistent settings window (its volume and screen-size controllers start at launch, so
// the stored volumes are in the mixer before anything sounds) and the levels' looping music.
void createSettingsObjects(engine::App& app);
// The main menu's part: its shuffled music, the first-start screen-size panel on `canvas`, and
// the Settings button of `menu`.
void buildMenuSettings(engine::Scene& scene, engine::Object& canvas, engine::Object* menu);
// The hub's shuffled music.
void buildHubMusic(HubParts& parts);
// Makes the button at `path` under `root` open the settings window.
void wireSettingsButton(engine::Object* root, const std::string& path);

}  // namespace game
