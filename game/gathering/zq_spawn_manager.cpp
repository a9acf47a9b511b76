/*
 * Fills the field with the trees the player owns, brings felled ones back, and makes the auto mice
 * and the beams. Trees are made once into a pool per type; SpawnTree takes one out and records its
 * spot, and DespawnTree undoes both before deciding on a respawn. Two maps hold the standing
 * trees, one by grid cell for distance checks and one by tree for removal, and they must change
 * together. Beams come from a routine that looks at the run once a second.
 */
#include "game/gathering/zq_spawn_manager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "game/gathering/gathering_scene_ui.h"
#include "game/gathering/zq_auto_mouse_hit_controller.h"
#include "game/gathering/zq_tree_chop_controller.h"
#include "game/player_data/player_data.h"

using engine::Vec3;

namespace {

// Index in the high half, generation in the low: index 5, generation 2 gives 0x0000000500000002. A
// reused index with a new generation is therefore a different key.
std::uint64_t treeKey(const engine::Object& tree) {
    const auto id = tree.handleId();
    return (static_cast<std::uint64_t>(id.index) << 32) | id.generation;
}

}  // namespace

void ZQ_SpawnManager::onCreate() {
    Instance = this;
    // Written as a negated test so that NaN fails it too; the size is a divisor in every cell
    // computation.
    if (!(gridCellSize > 0.f) || !std::isfinite(gridCellSize)) {
        engine::logWarning("ZQ_SpawnManager: gridCellSize ", gridCellSize, " is not a positive size; using 2");
        gridCellSize = 2.f;
    }
}

void ZQ_SpawnManager::start() {
    // The pools come first, since SpawnTree only takes trees from them and makes none itself.
    FillPools();
    PlaceOwnedTrees();
    SpawnAutoMice();
    startRoutine(BeamCountChecker());
}

void ZQ_SpawnManager::SpawnAutoMice() {
    int n = engine::math::saturateToInt(std::floor(PlayerData::GetFloat(PlayerStat::AutoMouseCount)));
    if (n <= 0 || !autoMousePrefab) return;
    if (n > kMaxPoolCopies) {
        engine::logWarning("ZQ_SpawnManager: AutoMouseCount is ", n, "; ", kMaxPoolCopies, " mice are made");
        n = kMaxPoolCopies;
    }
    for (int i = 0; i < n; ++i) {
        engine::Object& mouse = app().instantiate(autoMousePrefab, GetRandomPosition());
        if (auto* c = mouse.getComponent<ZQ_AutoMouseHitController>()) c->SetRoamBounds(autoMouseRoamBounds);
        activeAutoMice_.push_back(mouse.ref());
    }
}

engine::Routine ZQ_SpawnManager::BeamCountChecker() {
    while (true) {
        GatheringSceneUI* run = GatheringSceneUI::Instance.get();
        // Waits between beams are at most 0.3 s, so a batch of 3 takes about 0.9 s and fits into
        // the 2 s margin.
        if (run && run->isCountdownRunning && GatheringSceneUI::timeLeft > 2.f) TrySpawnBeams();
        co_await engine::wait(1.f);
    }
}

void ZQ_SpawnManager::TrySpawnBeams() {
    if (!beamPrefab) return;
    const int count = engine::math::saturateToInt(std::floor(PlayerData::GetFloat(PlayerStat::BeamCount)));
    if (count > 0) startRoutine(SpawnBeamsSequentially(count));
}

engine::Routine ZQ_SpawnManager::SpawnBeamsSequentially(int count) {
    // Chances are percentages read once per batch, so a change of clover state counts from the
    // next batch. 20 + 5, with a clover bonus of 10, makes 35, and each beam then appears about 35
    // times in 100.
    double chance = PlayerData::Get(PlayerStat::BeamChance) + PlayerData::Get(PlayerStat::TotalChance);
    if (PlayerData::Get(PlayerStat::CloverEnable) != 0.0) chance += PlayerData::Get(PlayerStat::CloverBonusChance);
    auto& rng = engine::Random::shared();
    for (int i = 0; i < count; ++i) {
        // Once the run has stopped, the wood of a new beam's trees could never be paid.
        const GatheringSceneUI* run = GatheringSceneUI::Instance.get();
        if (run && run->endSequenceStarted() && !run->isCountdownRunning) co_return;
        if (chance >= rng.range(0.f, 100.f)) app().instantiate(beamPrefab, GetRandomPosition());
        co_await engine::wait(rng.range(0.1f, 0.3f));
    }
}

int ZQ_SpawnManager::ownedCount(const TreePrefabData& data) {
    const float owned = PlayerData::GetFloat(data.treeStat);
    return engine::math::saturateToInt(std::floor(owned));
}

// The pool may hold more than may stand: with 12 owned and a limit of 8, 8 are placed and 4 stay
// in reserve.
int ZQ_SpawnManager::spawnLimit(const TreePrefabData& data) const {
    return std::min(ownedCount(data), data.maxSpawnLimit);
}

// Types are matched by address, so callers must pass the element of treeTypes itself; a copy with
// equal values gives -1.
int ZQ_SpawnManager::indexOf(const TreePrefabData& data) const {
    for (std::size_t i = 0; i < treeTypes.size(); ++i)
        if (&treeTypes[i] == &data) return static_cast<int>(i);
    return -1;
}

void ZQ_SpawnManager::FillPools() {
    pools_.assign(treeTypes.size(), {});
    poolFilled_.assign(treeTypes.size(), false);
    for (std::size_t i = 0; i < treeTypes.size(); ++i) {
        TreePrefabData& data = treeTypes[i];
        data.currentActive = 0;
        // Set even for a type without a prefab; its pool stays empty, and SpawnTree stops there.
        poolFilled_[i] = true;
        if (!data.prefab) {
            engine::logWarning("ZQ_SpawnManager: tree type ", i, " (", PlayerStatName(data.treeStat),
                               ") has no template; none of it is placed");
            continue;
        }
        int owned = ownedCount(data);
        if (owned > kMaxPoolCopies) {
            engine::logWarning("ZQ_SpawnManager: ", PlayerStatName(data.treeStat), " is ", owned, "; the pool holds ",
                               kMaxPoolCopies, " copies");
            owned = kMaxPoolCopies;
        }
        for (int n = 0; n < owned; ++n) {
            engine::Object& tree = app().instantiate(data.prefab);
            tree.setActive(false);
            pools_[i].push_back(tree.ref());
        }
    }
}

void ZQ_SpawnManager::PlaceOwnedTrees() {
    spatialGrid_.clear();
    placements_.clear();
    for (TreePrefabData& data : treeTypes) {
        const int n = spawnLimit(data);
        for (int k = 0; k < n; ++k) SpawnTree(data, GetSoftRandomPosition());
    }
}

// Does nothing when the type is unknown, its limit is reached or its pool is empty, so callers
// need not check first. Trees leave at the front and return at the back, so the one resting
// longest is used next.
void ZQ_SpawnManager::SpawnTree(TreePrefabData& data, Vec3 position) {
    const int index = indexOf(data);
    if (index < 0 || index >= static_cast<int>(pools_.size()) || !poolFilled_[index]) return;
    if (data.currentActive >= spawnLimit(data)) return;
    auto& pool = pools_[index];
    // A pooled tree lives as long as the scene, but skip any that something else destroyed.
    while (!pool.empty() && !pool.front()) pool.pop_front();
    if (pool.empty()) return;
    engine::Object& tree = *pool.front();
    pool.pop_front();
    tree.transform().setPosition(position);
    tree.setActive(true);
    AddToGrid(tree, position);
    ++data.currentActive;
    if (auto* chop = tree.getComponent<ZQ_TreeChopController>()) {
        chop->SetSpawnManager(*this);
        chop->SetTreeType(data);
    }
}

Vec3 ZQ_SpawnManager::GetRandomPosition() {
    auto& rng = engine::Random::shared();
    const float x = rng.range(minX, maxX);
    const float y = rng.range(minYZ, maxYZ);
    // z repeats y, so grid cells over x and z divide the visible field. Distances count the
    // vertical gap twice: 1 unit up measures about 1.41.
    return {x, y, y};
}

std::uint64_t ZQ_SpawnManager::cellKey(std::int64_t cx, std::int64_t cz) {
    // The casts to 32 bits keep a negative cz from filling the upper half with ones and erasing
    // cx.
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(cx)) << 32) | static_cast<std::uint32_t>(cz);
}

std::uint64_t ZQ_SpawnManager::cellOf(Vec3 p) const {
    // floor, not truncation, keeps cells equally wide across zero: with size 2, x = -0.5 falls in
    // cell -1 and x = 0.5 in cell 0.
    return cellKey(engine::math::saturateToInt(std::floor(p.x / gridCellSize)),
                   engine::math::saturateToInt(std::floor(p.z / gridCellSize)));
}

// Passes fn the distance to each tree in the 3 by 3 cells around p until fn returns false. This is
// sure to reach only trees within one gridCellSize, so the minimum distances should not exceed it.
template <class F>
void ZQ_SpawnManager::forEachNeighbour(Vec3 p, F&& fn) const {
    // Held in 64 bits, so the step of one cell cannot overflow when the coordinate is clamped at
    // the int limit.
    const std::int64_t cx = engine::math::saturateToInt(std::floor(p.x / gridCellSize));
    const std::int64_t cz = engine::math::saturateToInt(std::floor(p.z / gridCellSize));
    for (std::int64_t dx = -1; dx <= 1; ++dx)
        for (std::int64_t dz = -1; dz <= 1; ++dz) {
            auto it = spatialGrid_.find(cellKey(cx + dx, cz + dz));
            if (it == spatialGrid_.end()) continue;
            for (const GridEntry& e : it->second)
                if (!fn(Vec3::distance(p, e.position))) return;
        }
}

bool ZQ_SpawnManager::IsPositionValidSoft(Vec3 candidate) {
    bool rejected = false;
    float nearest = INFINITY;
    forEachNeighbour(candidate, [&](float d) {
        if (d < hardMinDistance) {
            rejected = true;
            return false;
        }
        nearest = std::min(nearest, d);
        return true;
    });
    if (rejected) return false;
    // Also covers a softMinDistance of 0, which would otherwise be divided by below.
    if (!(nearest < softMinDistance)) return true;  // no neighbour, or far enough
    const float t = engine::math::clamp01(nearest / softMinDistance);
    // The chance of refusal falls from 0.9 at distance 0 to 0.1 at softMinDistance: with a soft
    // distance of 2 and the nearest tree at 1, t is 0.5 and so is p.
    const float p = 0.9f + (0.1f - 0.9f) * t;
    return !(engine::Random::shared().value() < p);
}

Vec3 ZQ_SpawnManager::GetSoftRandomPosition() {
    for (int i = 0; i < maxTryPerSpawn; ++i) {
        const Vec3 p = GetRandomPosition();
        if (IsPositionValidSoft(p)) return p;
    }
    // On a crowded field the last try is taken unchecked, so a tree is placed even closer than
    // hardMinDistance rather than not at all.
    return GetRandomPosition();
}

bool ZQ_SpawnManager::IsPositionValid(Vec3 candidate) const {
    bool valid = true;
    forEachNeighbour(candidate, [&](float d) {
        if (d < minDistance) valid = false;
        return valid;
    });
    return valid;
}

Vec3 ZQ_SpawnManager::GetNearbyValidPosition(Vec3 center) {
    auto& rng = engine::Random::shared();
    for (int i = 0; i < maxTryPerSpawn; ++i) {
        const engine::Vec2 u = rng.insideUnitCircle();
        // Clamped to the field, so a tree felled at the edge gets candidates along the border
        // instead of outside it.
        const float x = std::clamp(center.x + u.x * respawnNearRadius, minX, maxX);
        const float y = std::clamp(center.y + u.y * respawnNearRadius, minYZ, maxYZ);
        const Vec3 p{x, y, y};
        if (IsPositionValid(p)) return p;
    }
    // The old spot serves as fallback; DespawnTree has already taken the felled tree off the grid,
    // so it does not block its own place.
    return center;
}

void ZQ_SpawnManager::AddToGrid(engine::Object& tree, Vec3 p) {
    const std::uint64_t cell = cellOf(p);
    spatialGrid_[cell].push_back({p, tree.handleId()});
    // The cell is stored with the spot, so removal finds the right list even if the tree's
    // transform has moved since.
    placements_[treeKey(tree)] = {cell, p};
}

// Returns whether the tree was recorded as standing, which DespawnTree uses to tell a first
// hand-back from a repeated one.
bool ZQ_SpawnManager::RemoveFromGrid(engine::Object& tree) {
    auto placed = placements_.find(treeKey(tree));
    if (placed == placements_.end()) return false;
    auto cell = spatialGrid_.find(placed->second.cell);
    if (cell != spatialGrid_.end()) {
        auto& list = cell->second;
        auto it = std::find_if(list.begin(), list.end(), [&](const GridEntry& e) { return e.tree == tree.handleId(); });
        if (it != list.end()) list.erase(it);
        // Emptied cells are dropped, so the map holds only cells with trees in them.
        if (list.empty()) spatialGrid_.erase(cell);
    }
    placements_.erase(placed);
    return true;
}

int ZQ_SpawnManager::recordedCount() const {
    int n = 0;
    for (const auto& [cell, list] : spatialGrid_) n += static_cast<int>(list.size());
    return n;
}

int ZQ_SpawnManager::pooledCount(const TreePrefabData& data) const {
    const int index = indexOf(data);
    // Counts resting trees only; a standing one has left the pool.
    return index < 0 || index >= static_cast<int>(pools_.size()) ? 0 : static_cast<int>(pools_[index].size());
}

void ZQ_SpawnManager::DespawnTree(engine::Object& treeObj, TreePrefabData& treeData) {
    const int index = indexOf(treeData);
    if (index < 0 || index >= static_cast<int>(pools_.size())) {
        engine::logWarning("ZQ_SpawnManager: '", treeObj.name(), "' handed back with a tree type of another world");
        treeObj.setActive(false);
        return;
    }
    // The spot it was placed on, whatever its transform went through while it stood.
    Vec3 oldPosition = treeObj.transform().position();
    if (auto placed = placements_.find(treeKey(treeObj)); placed != placements_.end())
        oldPosition = placed->second.position;
    // Only a standing tree goes back: a second hand-back of the same death would put it in the
    // pool twice and count it off twice.
    if (!RemoveFromGrid(treeObj) || !treeObj.activeSelf()) return;

    treeObj.setActive(false);
    // Pool and count are updated before any respawn: at full limit SpawnTree would otherwise
    // refuse, and with no reserve it needs this very tree.
    pools_[index].push_back(treeObj.ref());
    --treeData.currentActive;

    double chance = 0.0;
    if (treeData.instantRespawnChanceStat) chance = PlayerData::Get(*treeData.instantRespawnChanceStat);
    // The first test keeps a chance of 0 from winning on a roll of exactly 0. A win replaces the
    // tree at once and skips the delayed respawn, whatever the Respawn stat says.
    if (chance > 0.0 && chance >= engine::Random::shared().range(0.f, 100.f)) {
        SpawnTree(treeData, GetNearbyValidPosition(oldPosition));
        return;
    }
    if (PlayerData::Get(PlayerStat::Respawn) <= 0.0) return;  // this death is for good
    startRoutine(RespawnRandom(index));
}

// Takes an index rather than a reference because it runs on after the caller has returned; the
// index is checked again after the wait, and SpawnTree then applies the limit as it stands at that
// moment.
engine::Routine ZQ_SpawnManager::RespawnRandom(int typeIndex) {
    co_await engine::wait(engine::Random::shared().range(respawnMinTime, respawnMaxTime));
    if (typeIndex < static_cast<int>(treeTypes.size())) SpawnTree(treeTypes[typeIndex], GetSoftRandomPosition());
}
