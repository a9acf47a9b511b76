// Destroying objects out of a large scene: 1,000 objects (each with a child and two
// components, like a log or a product) destroyed in one frame from scenes of 1,000, 4,000 and
// 16,000. Goal: the time follows the 1,000 destroyed, not the size of the scene.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/testing/world.h"

namespace {

using namespace engine;

constexpr int kDestroyed = 1000;

class Spin : public Component {
public:
    float angle = 0.f;

protected:
    void update(float dt) override { angle += dt; }
};

class Still : public Component {};

Object& makeThing(App& app) {
    Object& o = app.createObject("Thing");
    o.addComponent<Spin>();
    Object& child = app.createObject("Look", &o);
    child.addComponent<Still>();
    return o;
}

// Standing things and the 1,000 doomed ones; `range` is the scene's size in things.
struct Field {
    engine::testing::World world;
    std::vector<Object*> doomed;
    explicit Field(int sceneSize) {
        Log::get().setStderr(false);
        for (int i = 0; i < sceneSize - kDestroyed; ++i) makeThing(world.app());
        world.step();
    }
    void refill() {
        doomed.clear();
        for (int i = 0; i < kDestroyed; ++i) doomed.push_back(&makeThing(world.app()));
        world.step();  // the new ones start
    }
};

void counters(benchmark::State& state) {
    state.counters["scene"] = static_cast<double>(state.range(0));
    state.counters["ns/destroyed"] = benchmark::Counter(static_cast<double>(state.iterations()) * kDestroyed * 1e-9,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The destruction itself, object by object.
void BM_DestroyImmediate1000From(benchmark::State& state) {
    Field f(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        f.refill();
        state.ResumeTiming();
        for (Object* o : f.doomed) f.world.app().destroyImmediate(*o);
    }
    counters(state);
}
BENCHMARK(BM_DestroyImmediate1000From)
    ->ArgName("scene")
    ->Arg(1000)
    ->Arg(4000)
    ->Arg(16000)
    ->Unit(benchmark::kMicrosecond);

// As the game does it: 1,000 destroy requests, then the frame that carries them out. The frame's
// own sweep of the standing things is in this figure too.
void BM_Destroy1000ThenFrame(benchmark::State& state) {
    Field f(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        f.refill();
        state.ResumeTiming();
        for (Object* o : f.doomed) f.world.app().destroy(*o);
        f.world.step();
    }
    counters(state);
}
BENCHMARK(BM_Destroy1000ThenFrame)->ArgName("scene")->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMicrosecond);

}  // namespace
