// The files the game cannot go anywhere without: each one missing or unusable is named.
#include "game/scenes/required_content.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace {

namespace fs = std::filesystem;

// One way to spoil a file: what labels the case in the trace, apply changes the file at the given
// path, and said is a phrase the reported problem must contain.
struct Damage {
    const char* what;
    std::function<void(const fs::path&)> apply;
    const char* said;
};

TEST(RequiredContent, EachRequiredFileMissingOrUnusableIsNamed) {
    const fs::path dir = fs::temp_directory_path() / ("tf_required_" + std::to_string(::getpid()));
    // The bad byte goes over the first character, since opening for both reading and writing does
    // not truncate; the list replaces the whole content.
    const std::vector<Damage> damages = {
        {"missing", [](const fs::path& f) { fs::remove(f); }, "is missing"},
        {"a bad byte", [](const fs::path& f) { std::fstream(f, std::ios::in | std::ios::out) << '#'; },
         "is not valid JSON"},
        {"a list", [](const fs::path& f) { std::ofstream(f, std::ios::trunc) << "[]"; }, "not an object"},
        {"a FIFO",
         [](const fs::path& f) {
             // mkfifo fails when the path already exists, so the regular file has to go first.
             fs::remove(f);
             ::mkfifo(f.c_str(), 0644);
         },
         "is not a regular file"},
    };
    for (const std::string& name : game::requiredContentFiles()) {
        for (const Damage& d : damages) {
            SCOPED_TRACE(name + ", " + d.what);
            // Rebuilt for each pair of file and damage, so that one damaged file at a time is
            // present.
            fs::remove_all(dir);
            fs::create_directories(dir / "data");
            for (const std::string& each : game::requiredContentFiles())
                fs::copy_file(fs::path(TF_BUILD_CONTENT) / each, dir / each);
            // The intact copy must pass first; otherwise the problem found below might not come
            // from the damage.
            ASSERT_EQ(game::unusableRequiredContent(dir), std::nullopt);
            d.apply(dir / name);
            const auto problem = game::unusableRequiredContent(dir);
            ASSERT_TRUE(problem.has_value());
            // rfind with position 0 tests for a prefix. The added space makes sure the whole file
            // name was matched.
            EXPECT_EQ(problem->rfind(name + " ", 0), 0u) << *problem;
            EXPECT_NE(problem->find(d.said), std::string::npos) << *problem;
        }
    }
    fs::remove_all(dir);
}

}  // namespace
