// Where the game looks for its content: beside an installed program first, the build tree after.
#include "engine/platform/content_dir.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;
using engine::chooseContentDir;

namespace {

struct Tree {
    fs::path root = fs::temp_directory_path() / ("tf_content_dir_" + std::to_string(::getpid()));
    Tree() { fs::create_directories(root); }
    ~Tree() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    // A folder that holds content.
    fs::path content(const std::string& name) {
        fs::create_directories(root / name / "data");
        std::ofstream(root / name / "data" / "strings.json") << "{}";
        return root / name;
    }
};

}  // namespace

TEST(ContentDir, AProgramInBinReadsTheShareFolderOfItsPrefix) {
    EXPECT_EQ(engine::installedContentDir("/opt/tf/bin"), fs::path("/opt/tf/share/timberfarm"));
    EXPECT_EQ(engine::installedContentDir("/usr/local/bin"), fs::path("/usr/local/share/timberfarm"));
    EXPECT_TRUE(engine::installedContentDir({}).empty());
}

TEST(ContentDir, TheRunningProgramsFolderHoldsTheProgram) {
    const fs::path dir = engine::executableDir();
    ASSERT_TRUE(dir.is_absolute()) << dir;
    EXPECT_TRUE(fs::exists(dir / "test_engine_platform")) << dir;
}

TEST(ContentDir, TheFirstFolderWithContentWinsAndTheLastIsTheFallback) {
    Tree t;
    const fs::path installed = t.content("installed");
    const fs::path build = t.content("build");
    const fs::path bare = t.root / "bare";
    fs::create_directories(bare / "data");  // a data folder without the string tables is no content
    const fs::path absent = t.root / "absent";

    struct Case {
        std::vector<fs::path> candidates;
        fs::path expected;
    };
    const Case cases[] = {
        {{installed, build}, installed},
        {{absent, build}, build},
        {{{}, bare, build}, build},
        {{absent, bare}, bare},
        {{}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected.string());
        EXPECT_EQ(chooseContentDir(c.candidates), c.expected);
    }
}

TEST(ContentDir, OnlyTheContentsOwnEntriesInItsOwnFolderAreContent) {
    struct Case {
        fs::path entry, content;
        bool expected;
    };
    const Case cases[] = {
        {"/p/share/timberfarm/data", "/p/share/timberfarm", true},
        {"/p/share/timberfarm/sounds", "/p/share/timberfarm/", true},
        {"/p/share/timberfarm/fonts.json", "/p/share/timberfarm", true},
        {"/p/share/timberfarm/settings.json", "/p/share/timberfarm", false},
        {"/p/share/timberfarm/timberfarm.log", "/p/share/timberfarm", false},
        {"/home/u/.local/share/timberfarm/data", "/build/content", false},
        {"/p/share/timberfarm/data", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry.string() + " in " + c.content.string());
        EXPECT_EQ(engine::isContentEntry(c.entry, c.content), c.expected);
    }
}
