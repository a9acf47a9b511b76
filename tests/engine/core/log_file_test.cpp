// The log file: lines reach it at the frame's end, warnings and errors at once, what is waiting
// survives a crash, and a full file moves aside to ".1" with one old file kept.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/testing/world.h"

using namespace engine;

namespace {

std::string readAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class LogFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::get().setStderr(false);
        dir =
            std::filesystem::temp_directory_path() / ("tf_log_" + std::to_string(::getpid()) + "_" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        path = dir / "timberfarm.log";
        ASSERT_TRUE(Log::get().setFile(path.string()));
    }
    void TearDown() override {
        Log::get().setFile("");
        Log::get().setStderr(true);
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path dir, path;
};

// Logs in its update and looks at the file at once.
struct Logger : Component {
    std::filesystem::path file;
    bool infoSeenInFrame = true, warningSeenInFrame = false;
    void update(float) override {
        if (time().frameCount != 2) return;
        logInfo("tree hit for ", 12.5f, " damage");
        infoSeenInFrame = readAll(file).find("tree hit") != std::string::npos;
        logWarning("save folder is read-only");
        warningSeenInFrame =
            readAll(file).find("[info] tree hit for 12.5 damage\n[warning] save folder is read-only\n") !=
            std::string::npos;
        logInfo("after the warning");
    }
};

TEST_F(LogFileTest, LinesWaitForTheFramesEndButWarningsAndErrorsGoAtOnce) {
    engine::testing::World world;
    Logger& logger = world.app().createObject("logger").addComponent<Logger>();
    logger.file = path;
    world.step(2);
    EXPECT_FALSE(logger.infoSeenInFrame) << "an information line waits for the frame's end";
    EXPECT_TRUE(logger.warningSeenInFrame) << "a warning goes at once, with what waited before it";
    EXPECT_NE(readAll(path).find("[info] after the warning\n"), std::string::npos) << "the frame's end flushes";
    // Between frames nothing waits.
    logInfo("between frames");
    EXPECT_NE(readAll(path).find("[info] between frames\n"), std::string::npos);
}

TEST_F(LogFileTest, StderrIsWrittenInBlocksToo) {
    // stderr goes to a file for the length of the test.
    const std::filesystem::path err = dir / "stderr.txt";
    std::fflush(stderr);
    const int saved = ::dup(STDERR_FILENO);
    const int fd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    ::dup2(fd, STDERR_FILENO);
    ::close(fd);
    Log::get().setStderr(true);
    {
        engine::testing::World world;
        Logger& logger = world.app().createObject("logger").addComponent<Logger>();
        logger.file = err;
        world.step(2);
        EXPECT_FALSE(logger.infoSeenInFrame);
        EXPECT_TRUE(logger.warningSeenInFrame);
    }
    Log::get().setStderr(false);
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    EXPECT_NE(readAll(err).find("[info] after the warning\n"), std::string::npos);
}

TEST_F(LogFileTest, WaitingLinesAreWrittenWhenTheProcessCrashes) {
    EXPECT_EXIT(
        {
            Log::get().holdLines(true);  // as in a frame
            logInfo("last words before the crash");
            std::raise(SIGSEGV);
        },
        ::testing::KilledBySignal(SIGSEGV), "");
    EXPECT_NE(readAll(path).find("[info] last words before the crash\n"), std::string::npos);
}

TEST_F(LogFileTest, AFullFileMovesAsideAndOnlyOneOldFileIsKept) {
    const std::string line(99, 'x');  // 107 bytes a line with its "[info] " and end
    const std::size_t perFile = Log::kRotateBytes / 107 + 1;
    Log::get().holdLines(true);  // written in blocks, as in frames
    for (int round = 0; round < 3; ++round) {
        logInfo("round ", round, " begins");
        for (std::size_t i = 0; i < perFile; ++i) logInfo(line);
        Log::get().flush();
    }
    Log::get().holdLines(false);
    logInfo("after the rounds");
    Log::get().flush();
    const std::filesystem::path old = dir / "timberfarm.log.1";
    ASSERT_TRUE(std::filesystem::exists(old));
    EXPECT_FALSE(std::filesystem::exists(dir / "timberfarm.log.2"));
    EXPECT_LE(std::filesystem::file_size(old), Log::kRotateBytes);
    EXPECT_LE(std::filesystem::file_size(path), Log::kRotateBytes);
    const std::string current = readAll(path);
    EXPECT_NE(current.find("after the rounds"), std::string::npos);
    EXPECT_EQ(current.find("round 0 begins"), std::string::npos);
    EXPECT_EQ(readAll(old).find("round 0 begins"), std::string::npos) << "the oldest lines are gone";
    // No line is cut in two by the move.
    for (const auto& p : {path, old}) {
        const std::string text = readAll(p);
        ASSERT_FALSE(text.empty());
        EXPECT_EQ(text.front(), '[');
        EXPECT_EQ(text.back(), '\n');
    }
    // A file already past the size when it is opened moves aside first.
    Log::get().setFile("");
    { std::ofstream(path, std::ios::app) << std::string(Log::kRotateBytes, 'y'); }
    ASSERT_TRUE(Log::get().setFile(path.string()));
    logWarning("fresh file");
    EXPECT_LT(std::filesystem::file_size(path), 100u);
}

// A full disk: the writes fail while the game goes on logging the same failed save.
std::atomic<bool> g_diskFull{false};
long fullDiskWrite(int fd, const void* data, std::size_t n) {
    if (g_diskFull) {
        errno = ENOSPC;
        return -1;
    }
    return static_cast<long>(::write(fd, data, n));
}

TEST_F(LogFileTest, AFullDiskKeepsThePreviousLogsAndRepeatsAreCountedNotEachWritten) {
    Log::get().setFile("");
    const std::filesystem::path old = dir / "timberfarm.log.1";
    { std::ofstream(old) << "[info] the session before the last\n"; }
    { std::ofstream(path) << "[info] the last session\n"; }
    ASSERT_TRUE(Log::get().setFile(path.string()));
    Log::setFileWriter(fullDiskWrite);
    g_diskFull = true;
    // 3 MB of lines that never reach the disk, and a failed save for each.
    const std::string why = std::string(100, 'n') + " (No space left on device)";
    for (int i = 0; i < 30'000; ++i) {
        logInfo("frame ", i, " ", std::string(90, 'i'));
        logError("Settings not saved: writing settings.json.tmp-4242-", i, " failed ", why);
    }
    g_diskFull = false;
    for (int i = 0; i < 30'000; ++i)
        logError("Settings not saved: writing settings.json.tmp-4242-", i, " failed ", why);
    logWarning("the disk has room again");
    Log::get().sayRepeatCounts();
    Log::setFileWriter(nullptr);

    EXPECT_EQ(readAll(old), "[info] the session before the last\n");
    const std::string current = readAll(path);
    EXPECT_EQ(current.rfind("[info] the last session\n", 0), 0u) << current.substr(0, 200);
    EXPECT_NE(current.find("[warning] the disk has room again\n"), std::string::npos);
    // Its counts up to 10,000 were lost to the full disk; the rest is said at the end, with the
    // last of them and the total.
    EXPECT_NE(current.find("tmp-4242-29999 failed " + why + " (60000 times in all)\n"), std::string::npos);
    EXPECT_LT(std::count(current.begin(), current.end(), '\n'), 10);
}

TEST_F(LogFileTest, ARepeatedErrorIsWrittenOnceThenAsACountAtEachPowerOfTen) {
    for (int i = 0; i < 1000; ++i) logError("save ", i, " failed");
    logError("another fault");
    Log::get().sayRepeatCounts();  // nothing left to say: 1000 was a count of its own
    const std::string text = readAll(path);
    EXPECT_EQ(text,
              "[error] save 0 failed\n"
              "[error] save 9 failed (10 times so far; repeats are counted, not each written)\n"
              "[error] save 99 failed (100 times so far; repeats are counted, not each written)\n"
              "[error] save 999 failed (1000 times so far; repeats are counted, not each written)\n"
              "[error] another fault\n");
}

}  // namespace
