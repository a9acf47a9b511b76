// The real binary as a shell sees it: honest exit codes, one copy per data folder, and a
// terminating signal handled like a closed window.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Folder {
    fs::path path = fs::temp_directory_path() / ("tf_cli_" + std::to_string(::getpid()) + "_" + std::to_string(++n));
    static inline int n = 0;
    Folder() { fs::create_directories(path); }
    ~Folder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Starts the game with `args`, its stderr into `errFile`.
pid_t start(const std::vector<std::string>& args, const fs::path& errFile) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        // A windowed run loads the graphics driver, whose own leaks a sanitizer build would
        // report (see the README's developer notes); headless runs keep leak detection.
        if (std::find(args.begin(), args.end(), "--headless") == args.end()) {
            const char* old = std::getenv("ASAN_OPTIONS");
            ::setenv("ASAN_OPTIONS", ((old ? std::string(old) + ":" : std::string()) + "detect_leaks=0").c_str(), 1);
        }
        if (!std::freopen(errFile.c_str(), "w", stderr) || !std::freopen("/dev/null", "w", stdout)) ::_exit(126);
        std::vector<char*> argv;
        std::string bin = TF_GAME_BINARY;
        argv.push_back(bin.data());
        std::vector<std::string> copy = args;
        for (auto& a : copy) argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(bin.c_str(), argv.data());
        ::_exit(127);
    }
    return pid;
}

// Exit code, or 128 + the signal that ended it; a game still running after a minute is killed
// and reads as -1 (a refused option must not start the game at all).
int wait(pid_t pid) {
    int status = 0;
    for (int i = 0; i < 6000; ++i) {
        if (::waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    return -1;
}

struct Outcome {
    int code;
    std::string err;
};

Outcome run(std::vector<std::string> args, const Folder& f) {
    const fs::path err = f.path / "stderr.txt";
    args.insert(args.end(), {"--data-dir", (f.path / "data").string()});
    const int code = wait(start(args, err));
    return {code, readAll(err)};
}

}  // namespace

TEST(CommandLine, BadValuesAreRefusedWithAUsageLineAndExit2) {
    const std::vector<std::vector<std::string>> cases = {
        {"--frames", ""},
        {"--frames", "99999999999999999999"},
        {"--frames", "-3"},
        {"--frames", "12x"},
        {"--size", "1920x1080junk"},
        {"--size", "1920x"},
        {"--size", "99999x99999"},
        {"--size", "100x100"},
        {"--frames"},
        {"--no-such-option"},
        {"--lang", "xx"},
        {"--lang", ""},
        {"--screenshot", "shot.png", "--frames", "2"},
    };
    Folder f;
    for (const auto& args : cases) {
        std::vector<std::string> full = {"--headless"};
        full.insert(full.end(), args.begin(), args.end());
        SCOPED_TRACE(args.size() > 1 ? args[0] + " '" + args[1] + "'" : args[0]);
        const Outcome r = run(full, f);
        EXPECT_EQ(r.code, 2) << r.err;
        EXPECT_NE(r.err.find("timberfarm: "), std::string::npos) << r.err;
    }
    EXPECT_FALSE(fs::exists(f.path / "data" / "settings.json"));  // none of them started the game
}

// An empty folder name would otherwise mean the default folder: someone's real saves.
TEST(CommandLine, AnEmptyDataFolderIsRefusedWithTheUsageLine) {
    Folder f;
    const fs::path err = f.path / "stderr.txt";
    // Were it taken as the default, it would be this one, not the real one.
    const char* old = std::getenv("XDG_DATA_HOME");
    const std::string saved = old ? old : "";
    ::setenv("XDG_DATA_HOME", f.path.c_str(), 1);
    const int code = wait(start({"--headless", "--frames", "2", "--data-dir", ""}, err));
    if (old)
        ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(code, 2);
    EXPECT_NE(readAll(err).find("Usage: timberfarm"), std::string::npos) << readAll(err);
    EXPECT_FALSE(fs::exists(f.path / "timberfarm"));
}

TEST(CommandLine, AnOfferedLanguageOrItsRegionalFormStarts) {
    Folder f;
    for (const std::string lang : {"de", "en-GB"}) {
        SCOPED_TRACE(lang);
        const Outcome r = run({"--headless", "--frames", "2", "--lang", lang}, f);
        EXPECT_EQ(r.code, 0) << r.err;
    }
}

TEST(CommandLine, AScreenshotThatCannotBeWrittenExitsNonZero) {
    Folder f;
    const Outcome bad = run({"--frames", "2", "--size", "640x360", "--screenshot", "/nonexistent-dir/x.png"}, f);
    EXPECT_NE(bad.code, 0) << bad.err;
    EXPECT_NE(bad.err.find("Screenshot not written"), std::string::npos) << bad.err;
    const Outcome good = run({"--frames", "2", "--size", "640x360", "--screenshot", (f.path / "x.png").string()}, f);
    EXPECT_EQ(good.code, 0) << good.err;
    EXPECT_TRUE(fs::exists(f.path / "x.png"));
}

TEST(CommandLine, ASecondCopyOnOneFolderIsTurnedAwayAndSIGTERMClosesTheFirstCleanly) {
    Folder f;
    const fs::path data = f.path / "data";
    const pid_t first = start({"--headless", "--scene", "HUBScene", "--data-dir", data.string()}, f.path / "first.txt");
    // The first copy is up once its hub has saved.
    bool up = false;
    for (int i = 0; i < 500 && !up; ++i) {
        up = readAll(data / "settings.json").find("OfflineTimeStamp") != std::string::npos;
        if (!up) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(up) << readAll(f.path / "first.txt");

    const Outcome second = run({"--headless", "--frames", "5"}, f);
    EXPECT_NE(second.code, 0);
    EXPECT_NE(second.err.find("in use by another copy"), std::string::npos) << second.err;

    ::kill(first, SIGTERM);
    EXPECT_EQ(wait(first), 0) << readAll(f.path / "first.txt");
    const std::string saved = readAll(data / "settings.json");
    ASSERT_TRUE(nlohmann::json::accept(saved));
    EXPECT_TRUE(nlohmann::json::parse(saved).contains("OfflineTimeStamp"));

    // Gone, it lets the next copy in.
    EXPECT_EQ(run({"--headless", "--frames", "5"}, f).code, 0);
}

// FIFOs where the settings, the remembered language and the log should be: refused, named, and the game plays.
TEST(CommandLine, FifosInPlaceOfTheSettingsAndLanguageFilesDoNotStallTheStart) {
    Folder f;
    const fs::path data = f.path / "data";
    fs::create_directories(data);
    ASSERT_EQ(::mkfifo((data / "settings.json").c_str(), 0644), 0);
    ASSERT_EQ(::mkfifo((data / "locale.txt").c_str(), 0644), 0);
    ASSERT_EQ(::mkfifo((data / "timberfarm.log").c_str(), 0644), 0);
    const Outcome r = run({"--headless", "--frames", "2"}, f);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.err.find("Log file could not be opened"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("settings.json\" cannot be read (it is a FIFO"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("locale.txt is not a regular file"), std::string::npos) << r.err;
}
