// PlayerData::Set with its save, against the floor of writing the same bytes with write() and
// rename() alone. The store defers fsync to a background thread, so Set's worst case should stay
// far below one synchronous sync (the third benchmark), which is what a frame would wait for.
#include "game/player_data/player_data.h"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/log.h"
#include "engine/store/settings_store.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct TempFolder {
    fs::path path;
    explicit TempFolder(const char* name)
        : path(fs::temp_directory_path() / (std::string(name) + "_" + std::to_string(::getpid()))) {
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~TempFolder() { fs::remove_all(path); }
};

// A late-game table: the defaults plus every other statistic, with values of all lengths,
// beside a few keys of other features.
void fillLateGame(engine::SettingsStore& store) {
    PlayerData::InitializeDefaults();
    for (std::size_t i = 0; i < kPlayerStatCount; ++i) {
        PlayerData::Set(static_cast<PlayerStat>(i), 1234.5678 * static_cast<double>(i * i) + 0.1);
    }
    for (int i = 0; i < 60; ++i) PlayerData::SetSkillLevel("skill_node_" + std::to_string(i), i % 5);
    store.setString("PlayerName", "Player");
    store.setFloat("MusicVolume", 0.8);
    store.setFloat("SFXVolume", 0.7);
    store.setInt("ResolutionIndex", 3);
}

double micros(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

void writeAndRename(const std::string& bytes, const fs::path& temp, const fs::path& file, bool sync) {
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) std::abort();
    if (sync) ::fsync(fd);
    ::close(fd);
    if (::rename(temp.c_str(), file.c_str()) != 0) std::abort();
}

void BM_PlayerDataSet(benchmark::State& state) {
    engine::Log::get().setStderr(false);
    TempFolder folder("tf_bench_player_data_set");
    engine::SettingsStore store;
    store.open(folder.path / "settings.json");
    PlayerData::BindStore(&store);
    fillLateGame(store);
    store.flushSync();

    double gold = 0, worst = 0;
    for (auto _ : state) {
        gold += 1234.5;
        const auto start = Clock::now();
        PlayerData::Set(PlayerStat::Gold, gold);
        worst = std::max(worst, micros(Clock::now() - start));
    }
    state.counters["worst_us"] = worst;
    state.counters["file_bytes"] = static_cast<double>(fs::file_size(store.path()));
    store.flushSync();
    PlayerData::BindStore(nullptr);
}
BENCHMARK(BM_PlayerDataSet);

// The same file bytes as BM_PlayerDataSet writes, with nothing else around them.
std::string lateGameFileBytes() {
    TempFolder folder("tf_bench_player_data_bytes");
    std::string bytes;
    {
        engine::SettingsStore store;
        store.open(folder.path / "settings.json");
        PlayerData::BindStore(&store);
        fillLateGame(store);
        PlayerData::Set(PlayerStat::Gold, 123456789.5);
        PlayerData::BindStore(nullptr);
        std::ifstream in(store.path(), std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    return bytes;
}

void writeRenameLoop(benchmark::State& state, bool sync) {
    const std::string bytes = lateGameFileBytes();
    TempFolder folder("tf_bench_player_data_floor");
    const fs::path file = folder.path / "settings.json", temp = folder.path / "settings.json.tmp";
    double worst = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        writeAndRename(bytes, temp, file, sync);
        worst = std::max(worst, micros(Clock::now() - start));
    }
    state.counters["worst_us"] = worst;
    state.counters["file_bytes"] = static_cast<double>(bytes.size());
}

void BM_WriteRenameFloor(benchmark::State& state) { writeRenameLoop(state, false); }
BENCHMARK(BM_WriteRenameFloor);

// What a save that synced on the caller's thread would cost each time.
void BM_WriteFsyncRename(benchmark::State& state) { writeRenameLoop(state, true); }
BENCHMARK(BM_WriteFsyncRename);

// Set's own share: the table, its text and the notification, with no store to write.
void BM_PlayerDataSetInMemory(benchmark::State& state) {
    engine::Log::get().setStderr(false);
    PlayerData::BindStore(nullptr);
    for (std::size_t i = 0; i < kPlayerStatCount; ++i) {
        PlayerData::Set(static_cast<PlayerStat>(i), 1234.5678 * static_cast<double>(i * i) + 0.1);
    }
    double gold = 0;
    for (auto _ : state) PlayerData::Set(PlayerStat::Gold, gold += 1234.5);
}
BENCHMARK(BM_PlayerDataSetInMemory);

}  // namespace
