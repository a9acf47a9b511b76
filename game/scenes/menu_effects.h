#pragma once
// The interface effects of the menu, the hub and the skill tree, placed on nodes of built
// screens from the "effects" sections of content/data/menu.json.
#include "engine/core/object.h"
#include "game/scenes/content.h"

namespace game {

// The main menu: `menuUi` is the built "menu" tree, `fx` the file's "effects" section.
void placeMenuEffects(engine::Object* menuUi, const content::Reader& fx);
// The hub: `canvas` holds the hub's built screens, `fx` the file's "hubEffects" section.
void placeHubEffects(engine::Object& canvas, const content::Reader& fx);
// Reads menu.json's "hubEffects" and places them on the hub's canvas.
void placeHubEffects(engine::Object& canvas);

// The skill tree: wandering leaves, acorns and seeds behind the tree's content.
void placeSkillTreeEffects(engine::Object* tree);

}  // namespace game
