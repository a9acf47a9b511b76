#pragma once

namespace engine {
class App;
}

namespace game {

// "Demo": the interface and drawing show-case (sprites on two sorting layers, a sliced panel,
// the controls, and a label line in each of the ten languages).
void registerDemoScene(engine::App& app);

}  // namespace game
