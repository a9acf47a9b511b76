#pragma once

namespace engine {
class App;
}

// "RenderDemo": a small world scene that exercises the world drawing (content sprites on two
// layers, run-time textures, an animated sprite) for checking the renderer by eye.
void registerRenderDemo(engine::App& app);
