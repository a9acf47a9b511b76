#pragma once
// The run's extra hit sources and bonuses, assembled from content/data/gathering.json: the auto
// mouse and beam templates handed to the tree world, the clover and rainbow drops with their
// spawners, the clover skill's band, and the status icons (tree, axe, frog badge).
namespace engine {
class Scene;
class LayerMask;
}  // namespace engine
namespace game::content {
class Reader;
}
class ZQ_SpawnManager;

namespace game::gathering_build {

void buildExtras(engine::Scene& scene, const content::Reader& settings, ZQ_SpawnManager& world,
                 engine::LayerMask treeLayer, int layer);

}  // namespace game::gathering_build
