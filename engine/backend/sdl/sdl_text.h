#pragma once
// Text through SDL_ttf: the FontEngine the interface lays out and draws with. SDL_ttf needs no
// video, so headless runs use it too.
#include <memory>

#include "engine/ui/font_engine.h"

namespace engine {

class App;

// The SDL_ttf engine when TTF_Init works, else (logged) the fixed-width stand-in.
std::unique_ptr<FontEngine> makeFontEngine();
// Gives the App's interface the engine from makeFontEngine(); backends call it once at start.
void installTextEngine(App& app);

}  // namespace engine
