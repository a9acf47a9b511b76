#pragma once
// Pieces shared by the gathering scene builders (world and interface); not used elsewhere.
#include <string>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/render/sprite.h"
#include "game/scenes/content.h"
#include "game/scenes/gathering_levels.h"

class GatheringSceneUI;
class ZQ_ResourceHUDController;

namespace game::gathering_build {

// A sprite of content/sprites with its pivot (from the bottom-left) and nine-slice borders.
engine::SpritePtr sprite(engine::App& app, const std::string& name, engine::Vec2 pivot = {0.5f, 0.5f},
                         engine::SpriteBorder border = {});

// The run's interface: counters, countdown, day, end-run button and the end panel, built from
// the "screen" tree of gathering.json and wired into the run controller and the counters.
void buildHud(engine::Scene& scene, const GatheringLevel& level, const content::Reader& settings, GatheringSceneUI& run,
              ZQ_ResourceHUDController& counters);

}  // namespace game::gathering_build
