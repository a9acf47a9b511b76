// Hostile content: every file of content/data and content/fonts.json rewritten with wrong types,
// wrong values, long or odd strings, values nested a hundred thousand deep, numbers at and past
// the ends of their ranges and lists of a hundred thousand entries, then every registered scene
// built from it and played for some frames. Nothing may throw or crash, and a value of the wrong
// type is logged.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "engine/backend/sdl/sdl_text.h"
#include "engine/core/random.h"
#include "engine/locale/localization.h"
#include "engine/testing/world.h"
#include "game/player_data/player_data.h"
#include "game/scenes/menu_scene.h"
#include "tests/game/game_test_support.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const fs::path kContent = TF_BUILD_CONTENT;

// The files a designer edits, by their path under the content folder.
std::vector<fs::path> contentFiles() {
    std::vector<fs::path> files{"fonts.json"};
    for (const auto& e : fs::directory_iterator(kContent / "data"))
        if (e.path().extension() == ".json") files.push_back(fs::path("data") / e.path().filename());
    std::sort(files.begin(), files.end());
    return files;
}

// The document in a file; null when an earlier change of the round left it unparsable.
json readJson(const fs::path& p) {
    std::ifstream in(p);
    json j = json::parse(in, nullptr, false);
    return j.is_discarded() ? json() : j;
}

// A content folder of its own: the real pictures and sounds, and texts the test may rewrite.
class ContentCopy {
public:
    ContentCopy() {
        static int serial = 0;
        dir_ = fs::temp_directory_path() /
               ("tf_content_fuzz_" + std::to_string(::getpid()) + "_" + std::to_string(serial++));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "data");
        for (const char* linked : {"sprites", "sounds"})
            if (fs::exists(kContent / linked)) fs::create_directory_symlink(kContent / linked, dir_ / linked);
        for (const fs::path& f : contentFiles()) fs::copy_file(kContent / f, dir_ / f);
    }
    ~ContentCopy() {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    const fs::path& dir() const { return dir_; }
    void write(const fs::path& file, const std::string& bytes) const {
        std::ofstream(dir_ / file, std::ios::binary | std::ios::trunc) << bytes;
    }

private:
    fs::path dir_;
};

// Every node of a document with its path, for picking what to break.
void collect(json& node, std::vector<json*>& out, std::vector<std::string>& paths, const std::string& path) {
    out.push_back(&node);
    paths.push_back(path);
    if (node.is_object()) {
        for (auto& [k, v] : node.items()) collect(v, out, paths, path + "." + k);
    } else if (node.is_array()) {
        // The real lists have 22 entries at most; a huge one written by a round is one node.
        for (std::size_t i = 0; i < node.size() && i < 64; ++i)
            collect(node[i], out, paths, path + "[" + std::to_string(i) + "]");
    }
}

// Stand-ins for values nested a hundred thousand deep, written out by written(): the test's own
// JSON handling recurses once per level, so the deep text exists only in the file.
const std::string kDeepList =
    "\x01"
    "deep list"
    "\x01";
const std::string kDeepObject =
    "\x01"
    "deep object"
    "\x01";

std::string replaced(std::string text, const std::string& mark, const std::string& with) {
    const std::string quoted = json(mark).dump();
    for (auto at = text.find(quoted); at != std::string::npos; at = text.find(quoted, at + with.size()))
        text.replace(at, quoted.size(), with);
    return text;
}

std::string written(const json& doc) {
    constexpr std::size_t kDepth = 100000;
    std::string list = std::string(kDepth, '[') + "1" + std::string(kDepth, ']');
    std::string object;
    object.reserve(kDepth * 7);
    for (std::size_t i = 0; i < kDepth; ++i) object += "{\"a\": ";
    object += "1" + std::string(kDepth, '}');
    std::string text = doc.dump(1, ' ', false, json::error_handler_t::replace);
    return replaced(replaced(std::move(text), kDeepList, list), kDeepObject, object);
}

// The far ends of every kind of value.
std::vector<json> extremeValues() {
    return {
        kDeepList,
        kDeepObject,
        1e-300,
        5e-324,
        1e300,
        -1e300,
        3.5e38,
        -0.0,
        2147483647,
        -2147483648ll,
        2147483648ll,
        4294967295ll,
        9223372036854775807ll,
        18446744073709551615ull,
        "NaN",
        "Infinity",
        "-0",
        json(std::vector<int>(100000, 0)),  // counts: a list of a hundred thousand entries
        json(std::vector<json>(2000, json::object())),
        json(std::vector<std::string>(20000, "tree")),
        std::string(1000000, 'w'),
    };
}

std::vector<json> hostileValues() {
    std::vector<json> v = {
        // wrong types
        "x",
        7,
        true,
        nullptr,
        json::array(),
        json::object(),
        json::array({1, "a", nullptr}),
        json{{"a", 1}},
        // wrong values
        0,
        -1,
        -1e9,
        1e308,
        -1e308,
        0.5,
        2147483648.0,
        -2147483649.0,
        1e-300,
        18446744073709551615ull,
        // long and odd strings
        std::string(300, 'a'),
        std::string(5000, 'z'),
        "",
        " ",
        "\n\t\r",
        "../../../../etc/passwd",
        "/",
        std::string("nul\0in", 6),
        "%s%n%x",
        "#GGGGGG",
        "#12",
        "\xf0\x9f\x8c\xb2\xe6\x9c\xa8",
        "\u202eabc",
        "a\u0301\u0301\u0301\u0301",
        "NaN",
        "-Infinity",
        "1e999",
    };
    std::string longPath;
    while (longPath.size() < 600) longPath += "dir/";
    v.push_back(longPath);
    for (json& e : extremeValues()) v.push_back(std::move(e));
    return v;
}

// What an exception escaping a frame or a build looks like to the test.
struct Escape {
    std::string where, what;
};

// Builds every registered scene from the content in `dir` and plays each for some frames with a
// wandering, clicking pointer.
std::vector<Escape> playEveryScene(const fs::path& dir, std::mt19937& rng, int frames, int& errorsAndWarnings,
                                   std::vector<std::string>* lines = nullptr) {
    std::vector<Escape> escapes;
    auto world = std::make_unique<engine::testing::World>();
    world->app().setContentDir(dir);
    PlayerData::BindStore(&world->store());
    engine::Random::shared().initState(rng());
    auto guarded = [&](const std::string& where, const std::function<void()>& f) {
        try {
            f();
        } catch (const std::exception& e) {
            escapes.push_back({where, e.what()});
        } catch (...) {
            escapes.push_back({where, "(not a std::exception)"});
        }
    };
    guarded("starting up", [&] {
        // As the game starts: real fonts, the string tables, a language, then the scenes, with the
        // developer panel too, so its content is read as well.
        game::setDeveloperMode(true);
        engine::installTextEngine(world->app());
        auto& locale = world->app().service<engine::Localization>();
        locale.loadTables(dir / "data" / "strings.json");
        locale.chooseAtLaunch("", world->dataDir());
        // The developer panel too, so its tree is read like every other.
        game::setDeveloperMode(true);
        gametest::bootGame(world->app());
    });
    std::uniform_real_distribution<float> x(0.f, 1920.f), y(0.f, 1080.f);
    for (const std::string& scene : world->app().sceneNames()) {
        guarded("loading " + scene, [&] { world->load(scene); });
        if (lines)
            lines->push_back("[scene] " + scene + " " + std::to_string(world->app().activeScene().name() == scene));
        for (int i = 0; i < frames && escapes.size() < 20; ++i) {
            world->pointerMove({x(rng), y(rng)});
            if (i % 7 == 0) world->pointerDown();
            if (i % 7 == 1) world->pointerUp();
            guarded("a frame of " + scene, [&] { world->step(); });
        }
    }
    for (const auto& e : world->log().entries()) {
        if (e.level == engine::LogLevel::Info) continue;
        ++errorsAndWarnings;
        if (lines) lines->push_back(e.text);
    }
    game::setDeveloperMode(false);
    guarded("closing the world", [&] {
        PlayerData::BindStore(nullptr);
        world.reset();
    });
    return escapes;
}

std::string describe(const std::vector<Escape>& escapes) {
    std::string s;
    for (const auto& e : escapes) s += "\n  " + e.where + ": " + e.what.substr(0, 200);
    return s;
}

class ContentFuzz : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::get().setStderr(false);
#if !defined(__SANITIZE_ADDRESS__)
        // A count that sizes an allocation fails the test with bad_alloc rather than exhausting
        // the machine (the sanitizer build caps single allocations itself, below).
        rlimit cap{8ull << 30, 8ull << 30};
        ::setrlimit(RLIMIT_AS, &cap);
#endif
    }
    void TearDown() override {
        game::setDeveloperMode(false);
        engine::Log::get().setStderr(true);
    }
};

}  // namespace

#if defined(__SANITIZE_ADDRESS__)
// A count that sizes one huge allocation stops the test with a report rather than exhausting the
// machine; the options CI sets keep their own values.
extern "C" const char* __asan_default_options() { return "max_allocation_size_mb=4096"; }
#endif

TEST_F(ContentFuzz, TheRealContentPlaysWithoutAnError) {
    ContentCopy copy;
    std::mt19937 rng(1);
    int bad = 0;
    std::vector<std::string> lines;
    const auto escapes = playEveryScene(copy.dir(), rng, 30, bad, &lines);
    EXPECT_TRUE(escapes.empty()) << describe(escapes);
    // The baseline the mutated rounds are measured against.
    int scenes = 0;
    for (const auto& l : lines) {
        if (l.rfind("[scene] ", 0) == 0) {
            EXPECT_EQ(l.back(), '1') << l;
            ++scenes;
            continue;
        }
        ADD_FAILURE() << "unexpected: " << l.substr(0, 300);
    }
    EXPECT_GE(scenes, 4) << "the hub, the levels and the menus";
}

TEST_F(ContentFuzz, MutatedFilesNeverThrowFromAnyScene) {
    const std::vector<json> values = hostileValues();
    const std::vector<fs::path> files = contentFiles();
    std::mt19937 rng(20270101);
    constexpr int kRounds = 60;
    for (int round = 0; round < kRounds; ++round) {
        ContentCopy copy;
        std::string changes;
        std::map<fs::path, json> edited;  // this round's documents, before written() deepens them
        // A few files per round, a few nodes in each; now and then a file that is not JSON at all.
        std::uniform_int_distribution<std::size_t> pickFile(0, files.size() - 1);
        for (int f = 0; f < 3; ++f) {
            const fs::path file = files[pickFile(rng)];
            if (rng() % 10 == 0) {
                const std::string broken[] = {"", "[]", "null", "{\"a\":", "\xff\xfe garbage", "7"};
                const std::string& b = broken[rng() % std::size(broken)];
                copy.write(file, b);
                edited.erase(file);
                changes += " " + file.string() + "=<" + std::to_string(b.size()) + " bytes>";
                continue;
            }
            // A file broken earlier in this round starts again from the real one.
            auto before = edited.find(file);
            json doc = before != edited.end() ? std::move(before->second) : readJson(kContent / file);
            for (int n = 0; n < 6; ++n) {
                std::vector<json*> nodes;
                std::vector<std::string> paths;
                collect(doc, nodes, paths, file.filename().string());
                if (nodes.size() < 2) break;
                const std::size_t at = 1 + rng() % (nodes.size() - 1);  // never the root: that is the broken-file case
                *nodes[at] = values[rng() % values.size()];
                changes += " " + paths[at];
            }
            copy.write(file, written(doc));
            edited[file] = std::move(doc);
        }
        SCOPED_TRACE("round " + std::to_string(round) + ":" + changes.substr(0, 2000));
        int bad = 0;
        const auto escapes = playEveryScene(copy.dir(), rng, 20, bad);
        EXPECT_TRUE(escapes.empty()) << describe(escapes);
        EXPECT_GT(bad, 0) << "broken content said nothing";
    }
}

// The far ends only, several nodes of several files at once: deep nesting, tiny and huge
// numbers, huge counts. Each file is read with them and every scene plays on.
TEST_F(ContentFuzz, ExtremeValuesInAnyFieldNeverCrashAnyScene) {
    const std::vector<json> values = extremeValues();
    const std::vector<fs::path> files = contentFiles();
    std::mt19937 rng(4242);
    constexpr int kRounds = 8;
    for (int round = 0; round < kRounds; ++round) {
        ContentCopy copy;
        std::string changes;
        for (int f = 0; f < 3; ++f) {
            // Every file in turn, so each meets the far ends in some round.
            const fs::path file =
                files[(static_cast<std::size_t>(round) * 3 + static_cast<std::size_t>(f)) % files.size()];
            json doc = readJson(kContent / file);
            for (int n = 0; n < 8; ++n) {
                std::vector<json*> nodes;
                std::vector<std::string> paths;
                collect(doc, nodes, paths, file.filename().string());
                if (nodes.size() < 2) break;
                const std::size_t at = 1 + rng() % (nodes.size() - 1);
                *nodes[at] = values[rng() % values.size()];
                changes += " " + paths[at];
            }
            copy.write(file, written(doc));
        }
        SCOPED_TRACE("round " + std::to_string(round) + ":" + changes.substr(0, 2000));
        int bad = 0;
        const auto escapes = playEveryScene(copy.dir(), rng, 5, bad);
        EXPECT_TRUE(escapes.empty()) << describe(escapes);
        EXPECT_GT(bad, 0) << "extreme content said nothing";
    }
}

// One leaf at a time given a value of another type: the scene that reads it must say so, naming
// the file or the field.
TEST_F(ContentFuzz, AValueOfTheWrongTypeIsLoggedWithItsFileOrField) {
    std::mt19937 rng(7);
    int checked = 0, silent = 0;
    std::string silentPaths;
    for (const fs::path& file : contentFiles()) {
        json original = readJson(kContent / file);
        std::vector<json*> nodes;
        std::vector<std::string> paths;
        collect(original, nodes, paths, file.filename().string());
        std::vector<std::size_t> leaves;
        for (std::size_t i = 1; i < nodes.size(); ++i)
            if (nodes[i]->is_primitive() && !nodes[i]->is_null()) leaves.push_back(i);
        std::shuffle(leaves.begin(), leaves.end(), rng);
        if (leaves.size() > 12) leaves.resize(12);
        for (const std::size_t leaf : leaves) {
            json doc = readJson(kContent / file);
            std::vector<json*> docNodes;
            std::vector<std::string> docPaths;
            collect(doc, docNodes, docPaths, file.filename().string());
            json& target = *docNodes[leaf];
            target = target.is_string() ? json(json::array({7})) : json("not a number");
            ContentCopy copy;
            copy.write(file, doc.dump(1));
            int bad = 0;
            std::vector<std::string> lines;
            const auto escapes = playEveryScene(copy.dir(), rng, 5, bad, &lines);
            EXPECT_TRUE(escapes.empty()) << docPaths[leaf] << describe(escapes);
            const std::string key = docPaths[leaf].substr(docPaths[leaf].find_last_of(".[") + 1);
            bool named = false;
            for (const auto& l : lines)
                named =
                    named || l.find(file.filename().string()) != std::string::npos || l.find(key) != std::string::npos;
            ++checked;
            if (!named) {
                ++silent;
                silentPaths += " " + docPaths[leaf];
            }
        }
    }
    EXPECT_GT(checked, 10);
    EXPECT_EQ(silent, 0) << "wrong types read without a word:" << silentPaths;
}
