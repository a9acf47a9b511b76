// A gathering field's worth of 2D queries: 1,000 colliders in a 30 x 20 field and 200 hit-circle
// queries (radius 1) per frame, with the field standing still and with a fifth of it moving.
#include <benchmark/benchmark.h>

#include <array>
#include <random>
#include <vector>

#include "engine/physics/collider_2d.h"
#include "engine/physics/physics_2d.h"
#include "engine/testing/world.h"

using namespace engine;

namespace {

constexpr int kColliders = 1000;
constexpr int kQueriesPerFrame = 200;
constexpr float kHitRadius = 1.f;

// The constructor builds the colliders and a fixed list of query centres. A benchmark then repeats
// queryFrame, with or without moveFifth before it, so its iterations ask about the same 200
// places.
struct Field {
    engine::testing::World world;
    std::vector<Object*> objects;
    std::vector<Vec2> queries;
    // The fixed seed gives two Fields in one run the same layout, so cell sizes and query variants
    // compare on equal ground. moveFifth draws from this generator too, so the drift carries on
    // from where the construction stopped.
    std::mt19937 rng{42};

    // A cell size of 0 keeps the engine's default.
    explicit Field(float cellSize = 0.f) {
        App& app = world.app();
        // Set before the first collider exists, so the whole field is built under the chosen size.
        if (cellSize > 0.f) app.service<Physics2D>().setCellSize(cellSize);
        std::uniform_real_distribution<float> x(-15.f, 15.f), y(-10.f, 10.f), unit(0.f, 1.f);
        for (int i = 0; i < kColliders; ++i) {
            // Trees stand under a small parent, as templates build them.
            Object& root = app.createObject("tree");
            root.transform().setPosition({x(rng), y(rng), 0});
            root.transform().setLocalScale({0.8f + 0.4f * unit(rng), 0.8f + 0.4f * unit(rng), 1});
            Object& body = app.createObject("body", &root);
            body.transform().setLocalPosition({0, 0.3f, 0});
            // Must match the layer mask in queryFrame and in the allocating variant; on another
            // layer the bodies would be filtered out and the queries would find nothing.
            body.setLayer(6);
            // An even mix of shapes: 334 circles, 333 boxes and 333 polygons.
            switch (i % 3) {
                case 0:
                    body.addComponent<CircleCollider2D>().radius = 0.4f;
                    break;
                case 1:
                    body.addComponent<BoxCollider2D>().size = {0.6f, 0.9f};
                    break;
                default: {
                    auto& p = body.addComponent<PolygonCollider2D>();
                    p.points = {{-0.4f, -0.4f}, {0.4f, -0.4f}, {0.5f, 0.2f}, {0.f, 0.6f}, {-0.5f, 0.2f}};
                }
            }
            // The root is kept, not the body, so moveFifth shifts a collider through its parent.
            objects.push_back(&root);
        }
        for (int q = 0; q < kQueriesPerFrame; ++q) queries.push_back({x(rng), y(rng)});
    }

    // Returns the sum over the 200 queries, so a collider inside two circles counts twice. The
    // queries share one buffer and only the counts are used. Its 64 slots leave room: 1,000
    // colliders on 600 square units put about five centres in a circle of radius 1.
    int queryFrame(std::span<Collider2D*> buffer) {
        auto& physics = world.app().service<Physics2D>();
        int found = 0;
        for (Vec2 q : queries) found += physics.overlapCircleNonAlloc(q, kHitRadius, buffer, LayerMask::ofLayer(6));
        return found;
    }

    // A fifth of the field drifts, like falling drops and flying logs.
    void moveFifth(bool sync = true) {
        std::uniform_real_distribution<float> d(-0.3f, 0.3f);
        // A stride of 5 against the three-way shape cycle moves a mix as well: 67 circles, 66
        // boxes and 67 polygons.
        for (int i = 0; i < kColliders; i += 5) {
            Transform& t = objects[static_cast<std::size_t>(i)]->transform();
            Vec3 p = t.position() + Vec3{d(rng), d(rng), 0};
            // Clamping keeps the density steady over many iterations. A root at x 14.9 pushed by
            // 0.2 stops at 15 instead of drifting out of reach of the queries.
            t.setPosition({std::clamp(p.x, -15.f, 15.f), std::clamp(p.y, -10.f, 10.f), 0});
        }
        if (sync) world.app().service<Physics2D>().syncTransforms();
    }
};

void BM_HitCircles_StillField(benchmark::State& state) {
    // The argument counts half units because benchmark arguments are integers: 2, 3, 4 and 6 give
    // cells of 1, 1.5, 2 and 3.
    Field field(static_cast<float>(state.range(0)) / 2.f);
    std::array<Collider2D*, 64> buffer{};
    long found = 0;
    for (auto _ : state) found += field.queryFrame(buffer);
    state.counters["hits/frame"] = static_cast<double>(found) / static_cast<double>(state.iterations());
    state.SetLabel("200 queries/frame, cell " + std::to_string(state.range(0) / 2.0).substr(0, 3));
}
BENCHMARK(BM_HitCircles_StillField)->Arg(2)->Arg(3)->Arg(4)->Arg(6)->Unit(benchmark::kMicrosecond);

void BM_HitCircles_FifthMoving(benchmark::State& state) {
    Field field;
    std::array<Collider2D*, 64> buffer{};
    for (auto _ : state) {
        field.moveFifth();
        benchmark::DoNotOptimize(field.queryFrame(buffer));
    }
    state.SetLabel("move 200 + sync 1000 + 200 queries per frame");
}
BENCHMARK(BM_HitCircles_FifthMoving)->Unit(benchmark::kMicrosecond);

// The same moves without the explicit sync: the queries refresh only the 200 colliders that moved.
void BM_HitCircles_FifthMovingSeenByQueries(benchmark::State& state) {
    Field field;
    std::array<Collider2D*, 64> buffer{};
    auto& physics = field.world.app().service<Physics2D>();
    // Taken after the field is built, so refreshes counted up to here stay out of the average.
    const long before = physics.refreshCount();
    for (auto _ : state) {
        field.moveFifth(false);
        benchmark::DoNotOptimize(field.queryFrame(buffer));
    }
    state.counters["refreshes/frame"] =
        static_cast<double>(physics.refreshCount() - before) / static_cast<double>(state.iterations());
    state.SetLabel("move 200 + 200 queries per frame");
}
BENCHMARK(BM_HitCircles_FifthMovingSeenByQueries)->Unit(benchmark::kMicrosecond);

// Same layout and query centres as the still field at the default cell size, so the gap to the
// buffered query is the price of returning the hits.
void BM_HitCircles_AllocatingVariant(benchmark::State& state) {
    Field field;
    auto& physics = field.world.app().service<Physics2D>();
    for (auto _ : state)
        for (Vec2 q : field.queries)
            benchmark::DoNotOptimize(physics.overlapCircleAll(q, kHitRadius, LayerMask::ofLayer(6)));
    state.SetLabel("200 overlapCircleAll/frame");
}
BENCHMARK(BM_HitCircles_AllocatingVariant)->Unit(benchmark::kMicrosecond);

// The explicit sync brings every collider up to date, settings included.
void BM_SyncStillField(benchmark::State& state) {
    Field field;
    auto& physics = field.world.app().service<Physics2D>();
    for (auto _ : state) physics.syncTransforms();
    state.SetLabel("per-frame transform check of 1000 colliders");
}
BENCHMARK(BM_SyncStillField)->Unit(benchmark::kMicrosecond);

}  // namespace
