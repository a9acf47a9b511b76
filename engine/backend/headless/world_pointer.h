#pragma once

namespace engine {

class App;

// Lets pointer events that miss the interface reach world objects with 2D colliders, through the
// main camera. Both backends install it when they start.
void installWorldPointer(App& app);

}  // namespace engine
