// The installed game: `cmake --install` into a fresh prefix puts every piece in its usual place,
// and the program started from an unrelated folder plays from the content installed beside it.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The path depends on the process id alone, so a second Folder alive in the same process would
// wipe the first. Clearing it on entry drops what an earlier process with the same id left, and
// the destructor takes the error_code overload so that a failed removal does not throw out of it.
struct Folder {
    fs::path path = fs::temp_directory_path() / ("tf_install_" + std::to_string(::getpid()));
    Folder() {
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~Folder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The unsigned char parameter matters: std::tolower is undefined for negative values, which a
// plain char above 127 can be.
std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// Runs `args` in `cwd` with stdout and stderr into `out`; the exit code, or -1 when it did not exit.
int runIn(const fs::path& cwd, const std::vector<std::string>& args, const fs::path& out) {
    const pid_t pid = ::fork();
    // The child leaves only through execv or _exit, so it never returns into the test runner or
    // runs its exit handlers a second time.
    if (pid == 0) {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        // From here on relative paths resolve in the new folder, so `out` and the program's path
        // must not depend on the caller's one.
        if (::chdir(cwd.c_str()) != 0) ::_exit(126);
        // stderr becomes a duplicate of stdout's descriptor, not a second open of the file: both
        // share one write position, so neither overwrites the other.
        if (!std::freopen(out.c_str(), "w", stdout) || ::dup2(::fileno(stdout), 2) < 0) ::_exit(126);
        std::vector<std::string> copy = args;
        std::vector<char*> argv;
        for (auto& a : copy) argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A program ended by a signal reads as -1, so a crash can't pass for exit code 0.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Width and height from a PNG's header, or {0, 0} when it is no PNG.
std::pair<std::uint32_t, std::uint32_t> pngSize(const std::string& bytes) {
    static const std::string kSignature = "\x89PNG\r\n\x1a\n";
    // The 24 bytes are 8 of signature, 4 of chunk length, 4 of chunk name and 4 each of width and
    // height, so the reads at 16 and 20 stay inside the string.
    if (bytes.size() < 24 || bytes.compare(0, 8, kSignature) != 0 || bytes.compare(12, 4, "IHDR") != 0) return {0, 0};
    auto be32 = [&](std::size_t at) {
        std::uint32_t v = 0;
        // Most significant byte first: 00 00 01 00 gives 256. Without the unsigned char cast a
        // byte of 0x80 or more could sign-extend and set the higher bits.
        for (std::size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
        return v;
    };
    return {be32(16), be32(20)};
}

}  // namespace

TEST(Install, TheInstalledGameStartsFromAnotherFolderWithItsOwnContent) {
    Folder f;
    const fs::path prefix = f.path / "prefix";
    ASSERT_EQ(runIn(f.path, {TF_CMAKE_COMMAND, "--install", TF_BUILD_DIR, "--prefix", prefix.string()},
                    f.path / "install.txt"),
              0)
        << readAll(f.path / "install.txt");

    const fs::path share = prefix / "share";
    const fs::path game = prefix / "bin" / "timberfarm";
    ASSERT_TRUE(fs::is_regular_file(game));
    EXPECT_NE(fs::status(game).permissions() & fs::perms::owner_exec, fs::perms::none);
    for (const char* file :
         {"data/strings.json", "data/hub.json", "fonts.json", "sprites/tree_1.svg", "sounds/cow.wav"})
        EXPECT_TRUE(fs::is_regular_file(share / "timberfarm" / file)) << file;
    EXPECT_FALSE(fs::exists(share / "timberfarm" / "sounds" / ".stamp"));

    const std::string entry = readAll(share / "applications" / "timberfarm.desktop");
    ASSERT_EQ(entry.rfind("[Desktop Entry]\n", 0), 0u) << entry;
    // The newlines on both sides make each a whole-line match: GenericName=Timberfarm would not
    // count as Name=Timberfarm.
    for (const char* line :
         {"\nType=Application\n", "\nName=Timberfarm\n", "\nExec=timberfarm\n", "\nIcon=timberfarm\n"})
        EXPECT_NE(entry.find(line), std::string::npos) << line;
    const fs::path icons = share / "icons" / "hicolor";
    EXPECT_EQ(readAll(icons / "scalable" / "apps" / "timberfarm.svg").rfind("<svg", 0), 0u);
    const auto [w, h] = pngSize(readAll(icons / "256x256" / "apps" / "timberfarm.png"));
    EXPECT_EQ(w, 256u);
    EXPECT_EQ(h, 256u);

    // Started from a folder that holds nothing of the game.
    const fs::path elsewhere = f.path / "elsewhere";
    const fs::path data = f.path / "data";
    fs::create_directories(elsewhere);
    const int code = runIn(elsewhere, {game.string(), "--headless", "--frames", "30", "--data-dir", data.string()},
                           f.path / "game.txt");
    const std::string out = readAll(f.path / "game.txt");
    EXPECT_EQ(code, 0) << out;
    const std::string log = readAll(data / "timberfarm.log");
    EXPECT_NE(log.find("Content from " + (share / "timberfarm").string() + "\n"), std::string::npos) << log;
    std::istringstream lines(log + out);
    // Level tags count only at the start of a line, while "missing" counts anywhere and in either
    // case, so a complaint without a tag is caught too.
    for (std::string line; std::getline(lines, line);) {
        EXPECT_EQ(line.rfind("[error]", 0), std::string::npos) << line;
        EXPECT_EQ(line.rfind("[warning]", 0), std::string::npos) << line;
        EXPECT_EQ(lower(line).find("missing"), std::string::npos) << line;
    }
    EXPECT_TRUE(fs::is_regular_file(data / "settings.json"));
}
