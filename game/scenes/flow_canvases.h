#pragma once
#include <string>

namespace engine {
class App;
}

namespace game {

// The persistent loading screen and leaf wipe, built once from content/data/flow.json. Made at
// start-up and never by a scene: a scene that brought them would add a wipe per visit.
void createFlowObjects(engine::App& app);
// Enters the first scene: a gathering level through the loading screen without its transition,
// so the run still gets its start screen and starts; any other scene directly.
void enterFirstScene(engine::App& app, const std::string& sceneName);

}  // namespace game
