// Content readers against hostile values: a value nested a hundred thousand deep, a ten-megabyte
// string, numbers past the range of their field. Each costs its field one short warning and its
// default; nothing recurses once per level.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/testing/world.h"
#include "game/scenes/content.h"
#include "game/scenes/content_fields.h"

using engine::LogLevel;
using nlohmann::json;
namespace content = game::content;

namespace {

// Wraps the leaf in one-element arrays from the inside out: nested(2, 1) gives [[1]], and a depth
// of 0 returns the leaf itself.
json nested(std::size_t depth, json leaf) {
    for (std::size_t i = 0; i < depth; ++i) {
        json list = json::array();
        list.push_back(std::move(leaf));  // moved, not copied: a copy recurses once per level
        leaf = std::move(list);
    }
    return leaf;
}

// The apply cases below compare against these starting values, so a change here must be made there
// too.
struct Tuning {
    float size = 5.f;
    int count = 3;
    engine::Vec2 offset{1.f, 2.f};
};

}  // namespace

TEST(ContentReader, AHugeOrDeepValueCostsItsFieldOneShortLine) {
    engine::testing::World w;
    json doc = json::object();
    doc["orthographicSize"] = nested(100000, 1);
    doc["count"] = nested(100000, json::object());
    doc["long"] = std::string(10'000'000, 'a');
    // The largest unsigned 64-bit value, which no int can hold; it parses as a valid number and
    // fails on range alone.
    doc["huge"] = 18446744073709551615ull;
    // Finite as a double but far past the largest float, about 3.4e38, so it is real() and vec2()
    // that must refuse it.
    doc["far"] = 1e300;
    doc["farList"] = json::array({1e300, 0});
    const content::Reader r(doc, "hub.json", "camera");

    struct Case {
        const char* key;
        std::function<bool()> keptDefault;
    } cases[] = {
        {"orthographicSize", [&] { return r.number("orthographicSize", 5.0) == 5.0; }},
        {"count", [&] { return r.integer("count", 4) == 4; }},
        {"long", [&] { return r.real("long", 6.f) == 6.f; }},
        {"huge", [&] { return r.integer("huge", 7) == 7; }},
        {"far", [&] { return r.real("far", 8.f) == 8.f; }},
        {"farList",
         [&] {
             // The x of the list is out of range while its y of 0 is fine; x must come back as the
             // default 1.
             return r.vec2("farList", {1.f, 1.f}).x == 1.f;
         }},
        {"orthographicSize",
         [&] {
             Tuning t;
             content::apply(r, t, {{"orthographicSize", &Tuning::size}});
             return t.size == 5.f;
         }},
        {"huge",
         [&] {
             Tuning t;
             content::apply(r, t, {{"huge", &Tuning::count}});
             return t.count == 3;
         }},
        {"farList",
         [&] {
             Tuning t;
             content::apply(r, t, {{"farList", &Tuning::offset}});
             return t.offset.x == 1.f;
         }},
        {"long",
         [&] {
             Tuning t;
             content::apply(r, t, {{"long", &Tuning::size}});
             return t.size == 5.f;
         }},
    };
    for (const Case& c : cases) {
        // Cleared before the read, so the single entry counted below belongs to this case and not
        // to the one before.
        w.log().clear();
        EXPECT_TRUE(c.keptDefault()) << c.key;
        // Fatal on purpose: front() on an empty list is undefined behaviour.
        ASSERT_EQ(w.log().entries().size(), 1u) << c.key;
        const auto line = w.log().entries().front();
        EXPECT_EQ(line.level, LogLevel::Warning) << c.key;
        EXPECT_NE(line.text.find(std::string("hub.json.camera.") + c.key), std::string::npos) << line.text;
        // With the ten-megabyte string as input, this bound fails if the warning quotes the value
        // whole. The failure message is cut to 400 characters for the same reason.
        EXPECT_LT(line.text.size(), 400u) << c.key << ": " << line.text.substr(0, 400);
    }
}

TEST(ContentReader, AFileNestedTooDeepKeepsTheRestAndCutsTheDeepValue) {
    engine::testing::World w;
    const std::filesystem::path file = w.dataDir() / "hub.json";
    {
        std::ofstream out(file);
        // The deep value sits between two good fields, "near" before it and "speed" after it, so
        // the checks show that reading goes on past the cut.
        out << R"({"camera": {"near": 3, "orthographicSize": )" << std::string(100000, '[') << "1"
            << std::string(100000, ']') << R"(}, "speed": 2})";
    }
    json doc = content::loadFile(file);
    EXPECT_EQ(doc["speed"], 2);
    EXPECT_EQ(doc["camera"]["near"], 3);
    // What reaches the game can be copied and compared, which recurses once per level.
    const json copy = doc;
    EXPECT_EQ(copy, doc);
    EXPECT_TRUE(w.log().contains(LogLevel::Error, "hub.json"));
    EXPECT_TRUE(w.log().contains(LogLevel::Error, "deeper than 128"));

    // Drops the errors logged by loading, so the count below covers the reader's own line about
    // the cut value.
    w.log().clear();
    const content::Reader camera = content::Reader(doc, "hub.json").child("camera");
    EXPECT_EQ(camera.number("orthographicSize", 5.0), 5.0);
    ASSERT_EQ(w.log().entries().size(), 1u);
    EXPECT_LT(w.log().entries().front().text.size(), 400u);
}
