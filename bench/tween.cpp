// Per-frame cost of the tween manager: live float tweens and three-step sequences, the loads the
// game's capacity setting is sized for (5,000 tweens, 2,000 sequences).
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/testing/world.h"
#include "engine/tween/tweens.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.f / 60.f;

void perItem(benchmark::State& state, int items, const char* name) {
    state.counters[name] =
        benchmark::Counter(items, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// 5,000 float tweens through getter and setter lambdas, OutQuad, looping so they stay alive.
void BM_FloatTweens(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    engine::testing::World world;
    TweenManager& tm = tweens();
    tm.setCapacity(n, 16);
    std::vector<float> values(static_cast<std::size_t>(n), 0.f);
    for (float& v : values)
        tween::to([p = &v] { return *p; }, [p = &v](float x) { *p = x; }, 1.f, 1.f + 0.001f * (&v - values.data()))
            .ease(Ease::OutQuad)
            .loops(-1, Loop::Yoyo);
    for (auto _ : state) {
        tm.update(kFrame, kFrame);
        benchmark::DoNotOptimize(values.data());
        benchmark::ClobberMemory();
    }
    perItem(state, n, "per_tween");
}
BENCHMARK(BM_FloatTweens)->Arg(5000);

// The same tweens bound to objects, so each frame also checks that the target lives.
void BM_FloatTweensWithTargets(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    engine::testing::World world;
    TweenManager& tm = tweens();
    tm.setCapacity(n, 16);
    std::vector<float> values(static_cast<std::size_t>(n), 0.f);
    std::vector<Object*> owners;
    for (int i = 0; i < 64; ++i) owners.push_back(&world.app().createObject("o"));
    for (std::size_t i = 0; i < values.size(); ++i) {
        float* p = &values[i];
        tween::to([p] { return *p; }, [p](float x) { *p = x; }, 1.f, 1.f)
            .loops(-1, Loop::Yoyo)
            .target(*owners[i % owners.size()]);
    }
    for (auto _ : state) {
        tm.update(kFrame, kFrame);
        benchmark::DoNotOptimize(values.data());
        benchmark::ClobberMemory();
    }
    perItem(state, n, "per_tween");
}
BENCHMARK(BM_FloatTweensWithTargets)->Arg(5000);

// 2,000 sequences of three appended float tweens of about half a second each, looping without
// end: most frames move one tween, every 30th or so hands over to the next step.
void BM_Sequences(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    engine::testing::World world;
    TweenManager& tm = tweens();
    tm.setCapacity(3 * n, n);
    std::vector<float> values(static_cast<std::size_t>(3 * n), 0.f);
    for (int i = 0; i < n; ++i) {
        Sequence seq = tm.sequence();
        for (int k = 0; k < 3; ++k) {
            float* p = &values[static_cast<std::size_t>(3 * i + k)];
            seq.append(tween::to([p] { return *p; }, [p](float x) { *p = x; }, 1.f, 0.5f + 0.0001f * i));
        }
        seq.loops(-1);
    }
    for (auto _ : state) {
        tm.update(kFrame, kFrame);
        benchmark::DoNotOptimize(values.data());
        benchmark::ClobberMemory();
    }
    perItem(state, n, "per_sequence");
}
BENCHMARK(BM_Sequences)->Arg(2000);

}  // namespace
