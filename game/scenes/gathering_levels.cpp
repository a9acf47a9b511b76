// content/data/levels.json: the gathering levels, read by the gathering scenes and by the hub.
//
//   {
//     "hubScene": "HUBScene",                 the hub's scene name
//     "typeSets": { "<set>": [ <type>, ... ] },  tree types shared by several levels
//     "levels": [                              first level to last; the hub plays the last one
//       {                                      whose unlock statistic is above zero
//         "name": "Level1",                    the level's scene name
//         "unlockStat": "Tree",                a PlayerStat name
//         "trees": [ <type> or { "set": "<set>" }, ... ]   pooled, placed and paid in this order
//       }
//     ]
//   }
//
// A tree type (<type>); statistics are PlayerStat names:
//   "id"               wood tag: the tag of its logs, of its counter and the key of its run entry
//   "template"         shape from gathering.json's "templates": "tree", "bush" or "chest"
//   "icon", "log"      sprites of its counter and of its flying logs
//   "sprites"          healthy looks; "damagedSprites": light, fair and bad damage
//   "owned"            owned count (how many stand)         "health"           health
//   "woodCount"        wood units of a felled one           "woodValue"        Gold per unit
//   "goldMultiplier"   multiplies its Gold                  "extraMultiplier"  fixed factor (1)
//   "extraWoodChance", "extraWoodAmount"                    chance and units of extra wood
//   "instantRespawn"   chance to come back at once (none: never)
//   "randomSprite"     at 1 or more a random healthy look (none: always the first)
//   "maxSpawnLimit"    most standing at once (999)
#include "game/scenes/gathering_levels.h"

#include <set>

#include "engine/core/log.h"
#include "game/gathering/zq_spawn_manager.h"
#include "game/scenes/content.h"
#include "game/scenes/content_bounds.h"

namespace game {

namespace {

// Levels in the table: each is a scene of its own and a step of the hub's play button.
constexpr std::size_t kMaxLevels = 32;
// Tree types of one level, sets included: each has its pool, counter and run entry.
constexpr std::size_t kMaxTreeTypes = 32;
// Looks of one tree type, healthy or damaged.
constexpr std::size_t kMaxLooks = 16;

std::optional<PlayerStat> readStat(const content::Reader& r, const std::string& key) {
    if (!r.has(key)) return std::nullopt;
    const std::string name = r.text(key, "");
    if (auto stat = PlayerStatFromName(name)) return stat;
    r.bad(key, "no statistic is called \"" + name + "\"", "none");
    return std::nullopt;
}

PlayerStat statOr(const content::Reader& r, const std::string& key, PlayerStat fallback) {
    if (!r.has(key)) {
        r.bad(key, "missing", std::string(PlayerStatName(fallback)));
        return fallback;
    }
    return readStat(r, key).value_or(fallback);
}

std::optional<GatheringTreeType> readType(const content::Reader& r) {
    GatheringTreeType t;
    t.id = r.text("id", "");
    if (t.id.empty()) {
        engine::logWarning(r.path(), ": a tree type needs an \"id\" (its wood tag); skipped");
        return std::nullopt;
    }
    auto owned = readStat(r, "owned");
    if (!owned) {
        engine::logWarning(r.path(), ": tree type '", t.id, "' names no owned-count statistic; skipped");
        return std::nullopt;
    }
    t.owned = *owned;
    t.templateName = r.text("template", "tree");
    t.icon = r.text("icon", "icon_wood");
    t.log = r.text("log", "log");
    t.health = statOr(r, "health", PlayerStat::TreeHealt);
    t.woodCount = statOr(r, "woodCount", PlayerStat::TreeWoodCount);
    t.woodValue = statOr(r, "woodValue", PlayerStat::TreeWoodValue);
    t.goldMultiplier = statOr(r, "goldMultiplier", PlayerStat::TreeGoldMultiplier);
    t.extraMultiplier = r.real("extraMultiplier", 1.f);
    t.extraWoodChance = statOr(r, "extraWoodChance", PlayerStat::ExtraTreeWoodChance);
    t.extraWoodAmount = statOr(r, "extraWoodAmount", PlayerStat::ExtraTreeWoodCount);
    t.instantRespawn = readStat(r, "instantRespawn");
    t.randomSprite = readStat(r, "randomSprite");
    // Never more than the spawner makes copies of; below 0 would mean the same as 0.
    t.maxSpawnLimit = content::boundedCount(r, "maxSpawnLimit", 999, 0, ZQ_SpawnManager::kMaxPoolCopies);
    t.sprites = content::boundedTexts(r, "sprites", kMaxLooks);
    t.damagedSprites = content::boundedTexts(r, "damagedSprites", kMaxLooks);
    if (t.sprites.empty()) r.bad("sprites", "no healthy look", "an invisible tree");
    return t;
}

}  // namespace

GatheringLevelTable readGatheringLevels() {
    const nlohmann::json& doc = content::data("levels.json");
    const content::Reader root(doc, "levels.json");
    GatheringLevelTable table;
    table.hubScene = root.text("hubScene", "HUBScene");
    const content::Reader sets = root.child("typeSets");

    std::set<std::string> names;
    for (const content::Reader& lr : content::boundedArray(root, "levels", kMaxLevels)) {
        GatheringLevel level;
        level.name = lr.text("name", "");
        if (level.name.empty() || names.count(level.name) || level.name == table.hubScene) {
            engine::logWarning(lr.path(), ": a level needs a name of its own (found \"", level.name, "\"); skipped");
            continue;
        }
        names.insert(level.name);
        level.unlockStat = statOr(lr, "unlockStat", PlayerStat::Tree);
        // A set may be named many times and hold many types: the level stops reading once full.
        bool full = false;
        auto add = [&](const content::Reader& tr) {
            if (level.trees.size() == kMaxTreeTypes) {
                if (!full)
                    lr.bad("trees", "more than " + std::to_string(kMaxTreeTypes) + " tree types",
                           "the first " + std::to_string(kMaxTreeTypes));
                full = true;
                return;
            }
            if (auto t = readType(tr)) level.trees.push_back(std::move(*t));
        };
        for (const content::Reader& tr : content::boundedArray(lr, "trees", kMaxTreeTypes)) {
            if (full) break;
            if (tr.has("set")) {
                const std::string set = tr.text("set", "");
                if (!sets.has(set)) {
                    tr.bad("set", "no type set is called \"" + set + "\"", "none");
                    continue;
                }
                for (const content::Reader& sr : content::boundedArray(sets, set, kMaxTreeTypes)) {
                    if (full) break;
                    add(sr);
                }
                continue;
            }
            add(tr);
        }
        table.levels.push_back(std::move(level));
    }
    if (table.levels.empty()) engine::logError("levels.json: no gathering level could be read");
    return table;
}

}  // namespace game
