// Reading skills.json: every bad node is named by its field and left out, with whatever needs it;
// the game's own tree reads clean and holds the nodes the runs are built around.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/testing/world.h"
#include "game/scenes/content.h"
#include "game/scenes/hub_skill_tree.h"

using engine::LogLevel;

namespace {

// Feeds small JSON trees and the game's own skills.json through game::readSkillTree, then checks
// which ids survive and what lands in the world's log. The node builder gives a node meant to be
// valid, the tests break one field or the links between nodes, and ids() boils the result down to
// a list whose order is compared too. A World is created before any reading, as the log entries
// are read from it. The last test reads the real content and pins the numbers other tests build
// on.
std::vector<std::string> ids(const std::vector<game::SkillNodeData>& nodes) {
    std::vector<std::string> out;
    for (const auto& n : nodes) out.push_back(n.id);
    return out;
}

// The defaults agree with one another: two increments stand against two prices, so a case that
// changes one field breaks one rule. The id also goes into the text keys and the icon name, e.g.
// node("a") has the title "skills.a" and the icon "skill_a".
nlohmann::json node(const std::string& id, std::vector<std::string> needs = {}) {
    return {{"id", id},          {"title", "skills." + id}, {"description", "skills." + id + "Text"},
            {"target", "Tree"},  {"increments", {1, 2}},    {"prices", {10, 20}},
            {"requires", needs}, {"place", {0, 0}},         {"icon", "skill_" + id}};
}

TEST(SkillTreeContent, BadNodesAreNamedAndLeftOutWithWhatNeedsThem) {
    engine::testing::World w;
    struct Case {
        const char* what;
        nlohmann::json bad;
        // The path below the document's name: "nodes[1].target" is looked up in the log as
        // "skills.json.nodes[1].target".
        const char* field;  // in the logged line
    };
    // Takes the node by value, so the caller gets a changed copy and calls can be nested to change
    // two fields.
    auto with = [](nlohmann::json n, const char* key, nlohmann::json v) {
        n[key] = std::move(v);
        return n;
    };
    // The bad node sits at index 1, behind the root, hence nodes[1] in each path. "no levels"
    // empties both arrays so that their counts still agree (0 and 0) and only the emptiness is
    // left to report. "repeated id" reuses the root's id, and the earlier node is the one that
    // stays.
    const Case cases[] = {
        {"unknown statistic", with(node("bad"), "target", "Trees"), "nodes[1].target"},
        {"Gold as a target", with(node("bad"), "target", "Gold"), "nodes[1].target"},
        {"unequal counts", with(node("bad"), "prices", {10}), "nodes[1].prices"},
        {"no levels", with(with(node("bad"), "prices", nlohmann::json::array()), "increments", nlohmann::json::array()),
         "nodes[1].prices"},
        {"unknown requirement", node("bad", {"nowhere"}), "nodes[1].requires[0]"},
        {"separator in the id", with(node("bad"), "id", "ba:d"), "nodes[1].id"},
        {"blank in the id", with(node("bad"), "id", "ba d"), "nodes[1].id"},
        {"repeated id", with(node("bad"), "id", "root"), "nodes[1].id"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // One world serves the whole table. Without the clearing, the line logged for "unknown
        // statistic" would also satisfy "Gold as a target", which expects the same path.
        w.log().clear();
        // The child requires "bad", so it must go as well, whether that node was rejected or its
        // id was changed to something else. Only the root is left.
        const nlohmann::json doc = {{"nodes", {node("root"), c.bad, node("child", {"bad"})}}};
        const game::SkillTreeData tree = game::readSkillTree(game::content::Reader(doc, "skills.json"));
        EXPECT_EQ(ids(tree.nodes), (std::vector<std::string>{"root"}));
        EXPECT_TRUE(w.log().contains(LogLevel::Error, std::string("skills.json.") + c.field)) << c.field;
    }
}

// a and b require each other, c hangs on b without being in the loop, and self requires itself.
// These are nodes 1 to 4, so four errors are expected, one for each. "fine" needs only the root
// and stays, and the separate finish list is untouched.
TEST(SkillTreeContent, ACycleLeavesOutItsNodesAndWhatRequiresThem) {
    engine::testing::World w;
    const nlohmann::json doc = {{"nodes",
                                 {node("root"), node("a", {"b"}), node("b", {"a"}), node("c", {"b"}),
                                  node("self", {"self"}), node("fine", {"root"})}},
                                {"finish", {node("end")}}};
    const game::SkillTreeData tree = game::readSkillTree(game::content::Reader(doc, "skills.json"));
    EXPECT_EQ(ids(tree.nodes), (std::vector<std::string>{"root", "fine"}));
    EXPECT_EQ(ids(tree.finish), (std::vector<std::string>{"end"}));
    for (const char* path : {"nodes[1].requires", "nodes[2].requires", "nodes[3].requires", "nodes[4].requires"})
        EXPECT_TRUE(w.log().contains(LogLevel::Error, path)) << path;
    // The exact count also rules out a second line for the same node or an error about "fine" or
    // "end".
    EXPECT_EQ(w.log().count(LogLevel::Error), 4);
}

TEST(SkillTreeContent, TheGamesTreeReadsClean) {
    engine::testing::World w;
    const nlohmann::json doc = game::content::loadData("skills.json");
    const game::SkillTreeData tree = game::readSkillTree(game::content::Reader(doc, "skills.json"));
    EXPECT_EQ(w.log().count(LogLevel::Error) + w.log().count(LogLevel::Warning), 0);
    EXPECT_EQ(tree.nodes.size(), 21u);
    EXPECT_EQ(ids(tree.finish), (std::vector<std::string>{"finishReach", "finishSpeed"}));
    // The pointer leads into tree.nodes, so it is good only while the tree lives unchanged. Finish
    // nodes are not searched.
    auto byId = [&](const std::string& id) {
        auto it = std::find_if(tree.nodes.begin(), tree.nodes.end(), [&](const auto& n) { return n.id == id; });
        return it == tree.nodes.end() ? nullptr : &*it;
    };
    const game::SkillNodeData* woodcutter = byId("woodcutter");
    ASSERT_NE(woodcutter, nullptr);
    EXPECT_EQ(woodcutter->target, PlayerStat::Tree);
    // The hub tests give the player exactly this much Gold for the first purchase, so a new price
    // here has to be carried over to them.
    EXPECT_EQ(woodcutter->prices.front(), 10);
    // The orchard's first level opens the second level for good: it costs more than the whole
    // first branch of the tree up to it.
    const game::SkillNodeData* orchard = byId("orchard");
    ASSERT_NE(orchard, nullptr);
    EXPECT_EQ(orchard->target, PlayerStat::AppleTree);
    EXPECT_EQ(orchard->increments.front(), 5.f);
    // Adds up first-level prices only, the least a player pays to own a level of these four nodes.
    double before = 0;
    for (const char* id : {"woodcutter", "bushes", "extraWood", "goldenBark"}) before += byId(id)->prices.front();
    EXPECT_GT(orchard->prices.front(), before);
    // No node targets what other rules write.
    for (const auto& n : tree.nodes)
        for (PlayerStat never : {PlayerStat::AxeStrength, PlayerStat::AxeCriticalChance, PlayerStat::AxeCriticalDamage,
                                 PlayerStat::ChickenChestCount, PlayerStat::ChickenProgressBarDuration,
                                 PlayerStat::VNIndex, PlayerStat::IslandIndex})
            EXPECT_NE(n.target, never) << n.id;
}

}  // namespace
