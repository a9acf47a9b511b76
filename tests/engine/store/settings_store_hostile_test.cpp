// Saves under hostile conditions: repeated keys, a huge file, a file out of reach, a second
// process writing the same file, and a second copy of the game on the same folder.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <nlohmann/json.hpp>
#include <thread>

#include "engine/core/log.h"
#include "engine/store/data_folder_lock.h"
#include "engine/store/settings_store.h"
#include "tests/engine/store/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using engine::LogLevel;
using engine::SettingsStore;

class HostileStore : public store_test::LoggedTest {
protected:
    fs::path file() const { return folder.path() / "settings.json"; }
    std::vector<fs::path> kept() const {
        std::vector<fs::path> out;
        for (const auto& e : fs::directory_iterator(folder.path()))
            if (e.path().filename().string().rfind("settings.json.corrupt-", 0) == 0) out.push_back(e.path());
        return out;
    }
    store_test::TempFolder folder;
};

TEST_F(HostileStore, RepeatedKeysKeepTheLastAreEachLoggedAndTheFileIsKeptAside) {
    const std::string bytes = R"({"Gold":{"i":7},"Name":{"s":"a"},"Gold":{"i":8},"Name":{"s":"b"},"Name":{"s":"c"}})";
    store_test::writeBytes(file(), bytes);
    SettingsStore store;
    ASSERT_TRUE(store.open(file()));
    EXPECT_EQ(store.getInt("Gold"), 8);
    EXPECT_EQ(store.getString("Name"), "c");
    EXPECT_TRUE(log->contains(LogLevel::Error, R"(entry "Gold" appears 2 times)")) << log->entries().size();
    EXPECT_TRUE(log->contains(LogLevel::Error, R"(entry "Name" appears 3 times)"));
    ASSERT_EQ(kept().size(), 1u);
    EXPECT_EQ(store_test::readBytes(kept()[0]), bytes);
}

TEST_F(HostileStore, AHugeBadKeyIsLoggedCutWithItsLength) {
    const std::string key(300000, 'k');
    store_test::writeBytes(file(), "{\"" + key + "\":7}");
    SettingsStore store;
    ASSERT_TRUE(store.open(file()));
    for (const auto& e : log->entries()) EXPECT_LT(e.text.size(), 1000u);
    EXPECT_TRUE(log->contains(LogLevel::Error, "(300000 bytes in all)"));
}

TEST_F(HostileStore, AFileOverTheSizeLimitIsNotParsedButKeptAside) {
    std::string huge = R"({"k":{"s":")";
    huge.append(SettingsStore::kMaxFileBytes, 'a');
    huge += R"("}})";
    store_test::writeBytes(file(), huge);
    SettingsStore store;
    ASSERT_TRUE(store.open(file()));
    EXPECT_TRUE(store.values().empty());
    EXPECT_TRUE(log->contains(LogLevel::Error, "over the limit"));
    ASSERT_EQ(kept().size(), 1u);
    EXPECT_EQ(fs::file_size(kept()[0]), huge.size());
    store.setInt("after", 1);
    EXPECT_TRUE(store.save());
}

TEST_F(HostileStore, AFileThatCannotBeReadIsLeftInPlaceAndNothingIsSaved) {
    // A folder where the file should be cannot be read as one (file permissions would not stop a
    // test running as root); it stands for permission and I/O errors alike.
    fs::create_directories(file() / "inner");
    SettingsStore store;
    EXPECT_FALSE(store.open(file()));
    EXPECT_TRUE(log->contains(LogLevel::Error, "cannot be read"));
    EXPECT_TRUE(log->contains(LogLevel::Error, "left where it is"));
    EXPECT_TRUE(kept().empty());
    EXPECT_TRUE(fs::exists(file() / "inner"));
    store.setString("k", "v");
    EXPECT_EQ(store.getString("k"), "v");  // the session plays on in memory
    EXPECT_FALSE(store.save());
    EXPECT_TRUE(fs::is_directory(file()));
}

// Two processes saving one file, as two copies of the game on one folder would, while a third
// reads it: every read must be one whole file that a writer saved.
TEST_F(HostileStore, TwoWritersOfOneFileNeverTearIt) {
    auto writer = [&](int id) {
        ::alarm(30);
        SettingsStore store;
        if (!store.open(file())) ::_exit(2);
        const std::string payload(200000, static_cast<char>('a' + id));
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
        for (std::int64_t n = 0; std::chrono::steady_clock::now() < end; ++n) {
            store.setInt("n", n);
            store.setString("payload", payload);
            store.save();
        }
        ::_exit(0);
    };
    {
        SettingsStore first;
        ASSERT_TRUE(first.open(file()));
        first.setInt("n", -1);
        ASSERT_TRUE(first.save());
    }
    pid_t pids[2];
    for (int id = 0; id < 2; ++id) {
        pids[id] = ::fork();
        ASSERT_GE(pids[id], 0);
        if (pids[id] == 0) writer(id);
    }
    int reads = 0, torn = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(1400);
    while (std::chrono::steady_clock::now() < end) {
        const std::string bytes = store_test::readBytes(file());
        ++reads;
        if (!nlohmann::json::accept(bytes)) ++torn;
    }
    for (pid_t pid : pids) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    EXPECT_EQ(torn, 0) << "in " << reads << " reads";
    EXPECT_GT(reads, 10);
    // No temporary file is left behind by whole saves.
    for (const auto& e : fs::directory_iterator(folder.path()))
        EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
}

TEST_F(HostileStore, AStaleTemporaryFileOfAKilledSaveIsClearedOnOpen) {
    store_test::writeBytes(folder.path() / "settings.json.tmp-99999-0", "half a sa");
    SettingsStore store;
    ASSERT_TRUE(store.open(file()));
    EXPECT_FALSE(fs::exists(folder.path() / "settings.json.tmp-99999-0"));
}

// A full reset deletes the folder while a sync may still be pending: that is not worth a warning.
TEST_F(HostileStore, ASyncPendingWhenTheFolderIsDeletedSaysNothing) {
    const fs::path dir = folder.path() / "data";
    SettingsStore store;
    ASSERT_TRUE(store.open(dir / "settings.json"));
    store.setInt("k", 1);
    ASSERT_TRUE(store.save());
    store.setInt("k", 2);
    ASSERT_TRUE(store.save());  // its sync waits for the first one's interval to pass
    fs::remove_all(dir);
    store.flushSync();
    EXPECT_FALSE(log->contains(LogLevel::Warning, "Settings sync")) << log->entries().size();
}

// The data folder admits one process at a time, and lets the next one in once the first is gone.
TEST_F(HostileStore, ASecondProcessCannotTakeTheDataFolder) {
    auto tryInChild = [&]() {
        const pid_t pid = ::fork();
        if (pid == 0) {
            engine::DataFolderLock lock;
            std::string problem;
            const bool ok = lock.acquire(folder.path(), problem);
            const bool saysInUse = problem.find("in use by another copy") != std::string::npos;
            ::_exit(ok ? 0 : saysInUse ? 1 : 2);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    {
        engine::DataFolderLock lock;
        std::string problem;
        ASSERT_TRUE(lock.acquire(folder.path(), problem)) << problem;
        EXPECT_EQ(tryInChild(), 1);
    }
    EXPECT_EQ(tryInChild(), 0);
}

// A FIFO where the file should be is refused at once and left alone. A writer keeps knocking, so a
// reader that waits for one is let through (and found out) rather than stalling the test.
TEST_F(HostileStore, AFifoInPlaceOfTheFileIsRefusedAndLeftAlone) {
    ASSERT_EQ(::mkfifo(file().c_str(), 0644), 0);
    std::atomic<bool> done{false};
    std::thread knocker([&] {
        while (!done) {
            const int fd = ::open(file().c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) ::close(fd);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    SettingsStore store;
    const bool saves = store.open(file());
    done = true;
    knocker.join();
    EXPECT_FALSE(saves);
    struct stat st {};
    ASSERT_EQ(::lstat(file().c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_TRUE(kept().empty());
    EXPECT_TRUE(log->contains(LogLevel::Error, "is a FIFO")) << (log->entries().empty() ? "" : log->entries()[0].text);
    store.setInt("k", 1);
    EXPECT_FALSE(store.save());
}

}  // namespace
