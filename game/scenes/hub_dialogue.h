#pragma once

namespace game {

struct HubParts;

// The hub's dialogue, from content/data/story.json and dialogue.json: the dialogue panel on a
// canvas of its own over the hub, the player that plays the story on it (the record's dialogue,
// handed to its skill tree and Escape menu), and the day gates of the record's Skills and
// axe-upgrade buttons (one the hub does not have is left out with an information line).
void buildHubDialogue(HubParts& parts);

}  // namespace game
