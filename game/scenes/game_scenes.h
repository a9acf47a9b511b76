#pragma once
#include <string>

namespace engine {
class App;
}

namespace game {

// Registers every scene of the game with the App.
void registerGameScenes(engine::App& app);
// The scene the game starts in when the command line names none.
std::string startSceneName();

}  // namespace game
