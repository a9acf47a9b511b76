#pragma once
// The hub's skill tree, from content/data/skills.json: the nodes (identifier, texts, target
// statistic, increments, prices, requirements, place, icon), the finish nodes shown once the
// tree is complete, and the "SkillCanvas" screen that shows them.
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "game/player_data/player_stat.h"
#include "game/scenes/content.h"

namespace game {

struct HubParts;

struct SkillNodeData {
    std::string id;     // the save key: ASCII, unique, without ":" or "|"; never renamed
    std::string title;  // text keys in strings.json
    std::string description;
    PlayerStat target = PlayerStat::Tree;
    std::vector<float> increments;
    std::vector<double> prices;  // Gold, one per increment
    std::vector<std::string> requirements;
    engine::Vec2 place;
    std::string icon;
};

struct SkillTreeData {
    std::vector<SkillNodeData> nodes;   // refreshed and tested for completion, in this order
    std::vector<SkillNodeData> finish;  // shown only while every node is maxed
};

// Reads "nodes" and "finish". A bad node (identifier, unknown statistic, lists of different
// counts, a requirement that is unknown or runs in a cycle, a repeated identifier) is logged
// with its field path and left out, and so is every node that requires a left-out one.
SkillTreeData readSkillTree(const content::Reader& root);

// Builds the root object "SkillCanvas" with its nodes, info panel, Gold counter and close
// button, and the Skills button ("SkillTreeButton") that opens it on the hub's canvas; fills
// hub.SkillGoldText and the record's skillTree and skillsButton. The canvas is created with the
// hub (its nodes read their stored levels and the manager makes its first pass at hub load) and
// is hidden right after.
void buildHubSkillTree(HubParts& parts);

}  // namespace game
