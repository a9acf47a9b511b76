#pragma once

namespace engine {
class App;
class Object;
}  // namespace engine

namespace game {

struct HubParts;

// The developer panel of the main menu (cheat field, resets, Gold buttons) shows only when the
// game was started with --dev.
void setDeveloperMode(bool on);
bool developerMode();

// "MainMenu", from content/data/menu.json.
void registerMenuScene(engine::App& app);

// The hub's menu button and Escape panel (Resume, Main menu through the wipe, Quit), on a canvas
// of their own in the hub scene; fills the record's escapeMenu.
void buildHubEscapePanel(HubParts& parts);

}  // namespace game
