// A process killed at any instant of a save must leave the old or the new file whole.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <random>
#include <thread>

#include "engine/core/log.h"
#include "engine/store/settings_store.h"
#include "tests/engine/store/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// Every state the writer saves is derived from its counter, so a reader can tell a whole state
// from a mixture of two. It grows by save, with characters that need escaping.
std::string payloadFor(std::int64_t n) {
    const std::string unit = "n=" + std::to_string(n) + " \"木\"\n";
    std::string s;
    // The length runs from 6037 at n = 1 to 153963 at n = 3999, then drops back to 6000 at n =
    // 4000, so successive files differ in size. Whole units are appended, so the text may end
    // slightly past it.
    const std::size_t length = 6000 + 37 * static_cast<std::size_t>(n % 4000);
    while (s.size() < length) s += unit;
    return s;
}

// Runs in the forked child and leaves only through _exit or a signal, so the test framework's exit
// code never runs twice.
[[noreturn]] void saveForever(const fs::path& file, int readyFd) {
    ::alarm(30);  // never outlive a parent that failed to kill us
    engine::Log::get().setStderr(false);
    engine::SettingsStore store;
    if (!store.open(file)) ::_exit(2);
    for (std::int64_t n = 1;; ++n) {
        store.setInt("counter", n);
        store.setString("payload", payloadFor(n));
        store.setFloat("half", static_cast<double>(n) * 0.5);
        if (!store.save()) ::_exit(3);
        // One byte after the first finished save tells the parent that a file exists; from then on
        // a kill can only hit a later save.
        if (n == 1) {
            const char ready = 'r';
            if (::write(readyFd, &ready, 1) != 1) ::_exit(4);
            ::close(readyFd);
        }
    }
}

TEST(SettingsStoreKill, KilledWriterAlwaysLeavesAWholeStateItWrote) {
    store_test::TempFolder folder;
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> delayUs(0, 5000);
    auto log = std::make_shared<engine::CaptureSink>();
    engine::Log::get().addSink(log);

    constexpr int runs = 30;
    for (int run = 0; run < runs; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        const fs::path dir = folder.path() / ("run" + std::to_string(run));
        const fs::path file = dir / "settings.json";

        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(fds[0]);
            saveForever(file, fds[1]);
        }
        ::close(fds[1]);
        char ready = 0;
        // The parent has closed its own write end, so a child that dies early makes this read
        // return 0 instead of blocking.
        const bool started = ::read(fds[0], &ready, 1) == 1;
        ::close(fds[0]);
        if (started) std::this_thread::sleep_for(std::chrono::microseconds(delayUs(rng)));
        ::kill(pid, SIGKILL);
        int status = 0;
        // Waiting for the child also ensures that nothing is still writing when the file is read
        // below.
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(started) << "writer exited early with status " << status;
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;

        ASSERT_TRUE(nlohmann::json::accept(store_test::readBytes(file)));
        log->clear();
        engine::SettingsStore store;
        ASSERT_TRUE(store.open(file));
        EXPECT_EQ(log->count(engine::LogLevel::Error), 0);
        ASSERT_TRUE(fs::exists(file)) << "the file was moved aside";
        // The kill may land before or after a save takes effect, so any counter from 1 up is
        // right; the other two values must match it.
        const std::int64_t n = store.getInt("counter", -1);
        ASSERT_GE(n, 1);
        EXPECT_EQ(store.values().size(), 3u);
        EXPECT_EQ(store.getString("payload"), payloadFor(n));
        // Halving an integer this small is exact in a double, so plain equality holds.
        EXPECT_EQ(store.getFloat("half"), static_cast<double>(n) * 0.5);
    }
    engine::Log::get().removeSink(log);
}

}  // namespace
