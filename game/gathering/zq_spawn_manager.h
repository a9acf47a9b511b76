#pragma once
// The tree world of one gathering run: one pool of tree objects per tree type, the owned trees
// placed at scattered spots kept apart by a spatial grid, and the respawn of felled trees, at
// once near their old spot or after a delay at a new spot. Trees are never created or destroyed
// during the run; they only move between standing and pooled.
#include <cstdint>
#include <deque>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/scene.h"
#include "game/player_data/player_stat.h"

class ZQ_SpawnManager : public engine::Component {
public:
    struct TreePrefabData {
        PlayerStat treeStat = PlayerStat::Tree;
        // None: the type never comes back at once (the animal chests have no such statistic).
        std::optional<PlayerStat> instantRespawnChanceStat = PlayerStat::TreeInstantRespawnChance;
        engine::Prefab prefab;
        int currentActive = 0;  // standing now; run-time
        int maxSpawnLimit = 999;
    };

    // World Bounds
    float minX = -40.f, maxX = 40.f;
    float minYZ = -40.f, maxYZ = 40.f;
    // Tree Types, pooled and placed in this order
    std::vector<TreePrefabData> treeTypes;
    // Respawn
    float respawnMinTime = 2.f, respawnMaxTime = 6.f;
    float respawnNearRadius = 2.f;
    // Distance Rules
    float minDistance = 0.1f;
    int maxTryPerSpawn = 25;
    float hardMinDistance = 0.6f;
    float softMinDistance = 1.8f;
    // Grid Optimization
    float gridCellSize = 2.f;
    // Auto Mouse
    engine::Prefab autoMousePrefab;
    engine::Vec2 autoMouseRoamBounds{8.f, 4.f};  // handed to every mouse made
    // Beam Spawn
    engine::Prefab beamPrefab;

    static inline engine::Ref<ZQ_SpawnManager> Instance;
    // Copies of one type made at most: every copy is made up front, so an absurd owned count
    // must not turn into billions of objects.
    static constexpr int kMaxPoolCopies = 10000;

    // A dying tree hands itself back: off the field, into its pool, and respawned.
    void DespawnTree(engine::Object& treeObj, TreePrefabData& treeData);

    // Placement, public so the rules can be checked on their own.
    engine::Vec3 GetRandomPosition();
    bool IsPositionValidSoft(engine::Vec3 candidate);
    engine::Vec3 GetSoftRandomPosition();
    bool IsPositionValid(engine::Vec3 candidate) const;
    engine::Vec3 GetNearbyValidPosition(engine::Vec3 center);
    void SpawnTree(TreePrefabData& data, engine::Vec3 position);

    // Standing trees recorded in the grid, and the pooled objects of a type.
    int recordedCount() const;
    int pooledCount(const TreePrefabData& data) const;
    // The index of a type in treeTypes, or -1 when it is not one of this manager's.
    int indexOf(const TreePrefabData& data) const;

    // The mice this world made, hidden until the run shows them.
    const std::vector<engine::Ref<engine::Object>>& activeAutoMice() const { return activeAutoMice_; }
    void SpawnAutoMice();
    // One volley of BeamCount rolls, if a template is set and the count is at least 1.
    void TrySpawnBeams();

protected:
    void onCreate() override;
    void start() override;

private:
    struct GridEntry {
        engine::Vec3 position;
        engine::HandleRegistry::Id tree;
    };
    struct Placement {
        std::uint64_t cell;
        engine::Vec3 position;
    };

    // floor(value), saturated, of the type's owned count.
    static int ownedCount(const TreePrefabData& data);
    int spawnLimit(const TreePrefabData& data) const;
    void FillPools();
    void PlaceOwnedTrees();
    std::uint64_t cellOf(engine::Vec3 p) const;
    static std::uint64_t cellKey(std::int64_t cx, std::int64_t cz);
    void AddToGrid(engine::Object& tree, engine::Vec3 p);
    // Removes the tree by the cell it was recorded in; reports whether it was recorded.
    bool RemoveFromGrid(engine::Object& tree);
    // Calls fn(distance) for every recorded tree in the 3x3 cells around p; fn returns false
    // to stop early.
    template <class F>
    void forEachNeighbour(engine::Vec3 p, F&& fn) const;
    engine::Routine RespawnRandom(int typeIndex);
    engine::Routine BeamCountChecker();
    engine::Routine SpawnBeamsSequentially(int count);

    std::unordered_map<std::uint64_t, std::vector<GridEntry>> spatialGrid_;
    std::unordered_map<std::uint64_t, Placement> placements_;     // by the tree's handle
    std::vector<std::deque<engine::Ref<engine::Object>>> pools_;  // parallel to treeTypes
    std::vector<bool> poolFilled_;
    std::vector<engine::Ref<engine::Object>> activeAutoMice_;
};
