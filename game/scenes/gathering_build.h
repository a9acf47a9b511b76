#pragma once
// Pieces shared by the gathering scene builders (world and interface); not used elsewhere.
#include <string>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/render/sprite.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/selectable.h"
#include "game/scenes/content.h"
#include "game/scenes/gathering_levels.h"

class GatheringSceneUI;
class ZQ_ResourceHUDController;

namespace game::gathering_build {

// A sprite of content/sprites with its pivot (from the bottom-left) and nine-slice borders.
engine::SpritePtr sprite(engine::App& app, const std::string& name, engine::Vec2 pivot = {0.5f, 0.5f},
                         engine::SpriteBorder border = {});

// An interface rectangle under `parent`, anchored at `anchor` (its pivot at its centre).
engine::Object& rect(engine::Object& parent, const std::string& name, engine::Vec2 anchor, engine::Vec2 at,
                     engine::Vec2 size);
engine::Image& image(engine::Object& parent, const std::string& name, engine::SpritePtr sprite, engine::Vec2 anchor,
                     engine::Vec2 at, engine::Vec2 size);

struct TextStyle {
    float size = 40.f;
    engine::Color color = engine::Color::white();
    engine::Color outline = engine::Color::black();
    float outlineWidth = 0.f;
    bool bold = true;
    engine::HorizontalAlignment align = engine::HorizontalAlignment::Center;
};
engine::Label& label(engine::Object& parent, const std::string& name, const std::string& text, engine::Vec2 anchor,
                     engine::Vec2 at, engine::Vec2 size, const TextStyle& style);

// The run's interface: counters, countdown, day, end-run button and the end panel, wired
// into the run controller and the counters.
void buildHud(engine::Scene& scene, const GatheringLevel& level, const content::Reader& settings, GatheringSceneUI& run,
              ZQ_ResourceHUDController& counters);

}  // namespace game::gathering_build
