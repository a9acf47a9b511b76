#pragma once
#include <string>

namespace engine {
class App;
}

namespace game {

// Registers every scene of the game with the App.
void registerGameScenes(engine::App& app);
// The persistent start-up objects (game manager, tween capacity), made once before the first
// scene loads so the defaults are in place before anything reads a statistic.
void createStartupObjects(engine::App& app);
// The scene the game starts in when the command line names none.
std::string startSceneName();
// The scenes that show the engine's drawing and controls to a developer ("Demo", "RenderDemo"),
// not part of the game a player meets; every other registered scene is.
bool isCheckScene(const std::string& name);

}  // namespace game
