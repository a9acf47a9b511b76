#pragma once
// The gathering levels' table, content/data/levels.json, shared by the gathering scenes and
// the hub. Its format is described at the top of gathering_levels.cpp.
#include <optional>
#include <string>
#include <vector>

#include "game/player_data/player_stat.h"

namespace game {

struct GatheringTreeType {
    std::string id;            // the wood tag: its logs, its counter and its run entry
    std::string templateName;  // "tree", "bush" or "chest": the shape in gathering.json
    std::string icon;          // counter and end-panel icon
    std::string log;           // sprite of its flying logs
    PlayerStat owned = PlayerStat::Tree;
    PlayerStat health = PlayerStat::TreeHealt;
    PlayerStat woodCount = PlayerStat::TreeWoodCount;
    PlayerStat woodValue = PlayerStat::TreeWoodValue;
    PlayerStat goldMultiplier = PlayerStat::TreeGoldMultiplier;
    float extraMultiplier = 1.f;
    PlayerStat extraWoodChance = PlayerStat::ExtraTreeWoodChance;
    PlayerStat extraWoodAmount = PlayerStat::ExtraTreeWoodCount;
    std::optional<PlayerStat> instantRespawn;
    std::optional<PlayerStat> randomSprite;
    int maxSpawnLimit = 999;
    std::vector<std::string> sprites;
    std::vector<std::string> damagedSprites;  // light, fair and bad damage
};

struct GatheringLevel {
    std::string name;  // the scene's name
    PlayerStat unlockStat = PlayerStat::Tree;
    std::vector<GatheringTreeType> trees;
};

struct GatheringLevelTable {
    std::string hubScene = "HUBScene";
    std::vector<GatheringLevel> levels;
};

// Reads content/data/levels.json; bad entries are logged with their field and skipped or given
// their fallback.
GatheringLevelTable readGatheringLevels();

}  // namespace game
