// Opening a settings file of many entries: the time should grow in step with the entry count
// (the repeated-key check included), so ten times the entries take about ten times as long.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/log.h"
#include "engine/store/settings_store.h"

namespace {

namespace fs = std::filesystem;

void BM_OpenSettingsFile(benchmark::State& state) {
    const auto entries = static_cast<int>(state.range(0));
    const fs::path dir = fs::temp_directory_path() / ("tf_bench_settings_load_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path file = dir / "settings.json";
    std::string text = "{";
    for (int i = 0; i < entries; ++i)
        text += (i ? ",\n\"key" : "\n\"key") + std::to_string(i) + "\":{\"i\":" + std::to_string(i) + "}";
    text += "\n}\n";
    std::ofstream(file, std::ios::binary) << text;
    engine::Log::get().setStderr(false);
    for (auto _ : state) {
        engine::SettingsStore store;
        store.open(file);
        benchmark::DoNotOptimize(store.values().size());
    }
    engine::Log::get().setStderr(true);
    state.SetItemsProcessed(state.iterations() * entries);
    fs::remove_all(dir);
}
BENCHMARK(BM_OpenSettingsFile)->Arg(50'000)->Arg(500'000)->Unit(benchmark::kMillisecond);

}  // namespace
