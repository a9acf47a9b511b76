// Reading the story graph: nodes by index with gaps left empty, and every bad value logged with
// its file and field and skipped.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/testing/world.h"
#include "game/scenes/dialogue_content.h"

namespace {

using nlohmann::json;

// Node 3 is listed before node 0, so the place in the file does not decide the slot: the graph
// reaches to the highest index, 3 + 1 = 4 entries, and slots 1 and 2 stay empty.
TEST(DialogueLoader, NodesByIndexWithTheGapsEmpty) {
    engine::testing::World world;
    const json data = json::parse(R"({"nodes": [
        {"index": 3, "lines": [{"text": "Pip|Go!", "ja": "ピップ|行け！", "position": [560, 230], "scale": [-1, 1]}]},
        {"index": 0, "lines": [{"text": "Hi", "nameInput": true}], "choices": [{"text": "On", "de": "Weiter", "next": 3}]}
    ]})");
    const auto nodes = game::readDialogue(world.app(), data, "test.json");
    ASSERT_EQ(nodes.size(), 4u);
    EXPECT_TRUE(nodes[1].lines.empty());
    EXPECT_TRUE(nodes[2].lines.empty());
    ASSERT_EQ(nodes[0].lines.size(), 1u);
    EXPECT_TRUE(nodes[0].lines[0].isNameInput);
    ASSERT_EQ(nodes[0].choices.size(), 1u);
    EXPECT_EQ(nodes[0].choices[0].nextNodeIndex, 3);
    EXPECT_EQ(nodes[0].choices[0].de, "Weiter");
    const VNManager::Line& go = nodes[3].lines[0];
    EXPECT_EQ(go.ja, "ピップ|行け！");
    EXPECT_EQ(go.characterPosition, (engine::Vec2{560, 230}));
    EXPECT_EQ(go.characterScale, (engine::Vec2{-1, 1}));
    EXPECT_FALSE(go.isNameInput);
    // The first line has no nameInput and the second no position or character; leaving these out
    // is no reason for a warning.
    EXPECT_EQ(world.log().count(engine::LogLevel::Warning), 0);
}

// The size tells how much is skipped. A bad index costs the node, so the graph stays at 0; a bad
// field inside a node keeps the node, so the size is 1. Index 1 listed twice gives 2: slot 0 as
// the gap and slot 1.
TEST(DialogueLoader, BadValuesAreLoggedWithTheirFieldAndSkipped) {
    struct Case {
        const char* json;
        const char* logged;  // in the warning
        std::size_t nodes;   // graph size after it
    } cases[] = {
        {R"({"nodes": [{"lines": []}]})", "test.json.nodes[0].index: missing", 0},
        {R"({"nodes": [{"index": -2}]})", "test.json.nodes[0].index", 0},
        {R"({"nodes": [{"index": 100000}]})", "test.json.nodes[0].index", 0},
        {R"({"nodes": [{"index": 1}, {"index": 1}]})", "test.json.nodes[1].index: node 1 is listed twice", 2},
        {R"({"nodes": [{"index": 0, "choices": [{"text": "x", "next": "two"}]}]})",
         "test.json.nodes[0].choices[0].next", 1},
        {R"({"nodes": [{"index": 0, "lines": [{"text": 5}]}]})", "test.json.nodes[0].lines[0].text", 1},
        {R"({"nodes": [{"index": 0, "lines": [{"text": "a", "ru": ["x"]}]}]})", "test.json.nodes[0].lines[0].ru", 1},
        {R"({"nodes": [{"index": 0, "lines": [{"text": "a", "character": "no_such_face"}]}]})",
         "test.json.nodes[0].lines[0].character: no sprite called \"no_such_face\"", 1},
        {R"({"nodes": [{"index": 0, "lines": [{"text": "a", "nameInput": "yes"}]}]})",
         "test.json.nodes[0].lines[0].nameInput", 1},
        {R"({"nodes": {"index": 0}})", "test.json.nodes", 0},
    };
    for (const Case& k : cases) {
        // A new world per case, so its log holds this case's warnings and no earlier ones.
        engine::testing::World world;
        const auto nodes = game::readDialogue(world.app(), json::parse(k.json), "test.json");
        EXPECT_TRUE(world.log().contains(engine::LogLevel::Warning, k.logged)) << k.json;
        EXPECT_EQ(nodes.size(), k.nodes) << k.json;
        // The unknown sprite name must leave the reference empty; the other cases name no
        // character.
        for (const auto& n : nodes)
            for (const auto& l : n.lines) EXPECT_FALSE(l.characterSprite) << k.json;
    }
}

}  // namespace
