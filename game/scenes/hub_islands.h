#pragma once
// The hub's travel and upgrades, from the last sections of content/data/hub.json: the island
// arrows with the sliding camera, a lock sign over each locked island's buttons, an upgrade
// button beside each production bar, the axe button, and the panel's farm and axe tabs.

namespace game {

struct HubParts;
namespace content {
class Reader;
}

// `root` is hub.json. Call once the kinds' bars and island buttons and the panel are built.
void buildHubIslands(HubParts& parts, const content::Reader& root);

}  // namespace game
