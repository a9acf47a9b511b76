#pragma once

namespace engine {
class Scene;
}
class VNManager;

namespace game {

// The hub's dialogue, from content/data/story.json and dialogue.json: the dialogue panel on a
// canvas of its own over the hub, the player that plays the story on it, and the day gates of
// the hub's skill-tree and axe-upgrade buttons (found by name; a button the hub does not have is
// left out with an information line). Returns the player, for the hub's skill tree.
VNManager* buildHubDialogue(engine::Scene& scene);

}  // namespace game
