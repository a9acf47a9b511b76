// The player's label check: one search of the scene per check however many labels it reads,
// and the story's lines it compares against follow the player's name.
#include "tools/player/label_check.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/backend/sdl/sdl_text.h"
#include "engine/core/random.h"
#include "engine/locale/localization.h"
#include "engine/ui/label.h"
#include "game/player_data/number_culture.h"
#include "game/scenes/screen_builder.h"
#include "game/story/vn_manager.h"
#include "tests/game/game_test_support.h"

using nlohmann::json;

namespace {

// Boots the game in English on a fixed random seed, so each test here starts from the same random
// state and the same texts.
class LabelCheck : public gametest::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        engine::Random::shared().initState(5u);
        engine::installTextEngine(app());
        game::screens::ensureStrings(app());
        app().service<engine::Localization>().chooseAtLaunch("en", {});
        NumberCulture::SetCurrentLanguageCode("en");
        gametest::bootGame(app());
    }
};

// Puts 24 labels of the same literal text on a canvas. A check that searched the scene again for
// each label would make at least 24 walks, far past the limit of two.
TEST_F(LabelCheck, OneCheckSearchesTheSceneOnceForTheStory) {
    json children = json::array();
    constexpr int kLabels = 24;
    for (int i = 0; i < kLabels; ++i)
        children.push_back({{"name", "Literal" + std::to_string(i)},
                            {"size", {400, 60}},
                            {"text", {{"value", "Hello there"}, {"style", "button"}}}});
    engine::Object& canvas = game::screens::makeCanvas(app().activeScene(), "Canvas");
    game::screens::buildNode(canvas, json{{"name", "Probe"}, {"children", children}}, {"probe.json", "screen"});
    w().step();
    // Read after the step, so walks made while the frame runs are not counted against the check.
    const std::uint64_t before = app().objectWalks();
    const auto problems = player::checkLabels(app(), "");
    // One walk for the labels, one for the story.
    EXPECT_LE(app().objectWalks() - before, 2u);
    int literal = 0;
    // The comparison adds 0 or 1, and it matches the whole message, so problems found on other
    // labels do not disturb the count.
    for (const player::LabelProblem& p : problems) literal += p.what == "\"Hello there\" does not come from a key";
    EXPECT_EQ(literal, kLabels);
}

TEST_F(LabelCheck, StoryLinesFollowThePlayersName) {
    w().load("HUBScene");
    w().step(30);
    VNManager* vn = app().findObjectOfType<VNManager>();
    ASSERT_NE(vn, nullptr);
    ASSERT_TRUE(vn->isActive()) << "the opening plays";
    engine::Label* line = vn->dialogueText.get();
    ASSERT_NE(line, nullptr);
    const VNManager::Line* named = nullptr;
    // Keeps the first line with the placeholder; the pointer reaches into vn->nodes, so that list
    // must stay unchanged for the rest of the test.
    for (const VNManager::Node& node : vn->nodes)
        for (const VNManager::Line& l : node.lines)
            if (!named && l.en.find("{player}") != std::string::npos) named = &l;
    ASSERT_NE(named, nullptr);
    // Looks at the dialogue line alone, since other labels in the scene may have problems of their
    // own.
    const auto flagged = [&] {
        for (const player::LabelProblem& p : player::checkLabels(app(), ""))
            if (p.where.ends_with("Box/Line")) return true;
        return false;
    };
    vn->playerName = "Ada";
    line->setText(vn->SplitLine(named->en).body);
    EXPECT_FALSE(flagged()) << line->text();
    // Only the name changes here. The label still holds the text built for Ada, so the check has
    // to build its expected lines from the name at the time of the call.
    vn->playerName = "Zed";
    EXPECT_TRUE(flagged()) << "the line still shows the old name";
    line->setText(vn->SplitLine(named->en).body);
    EXPECT_FALSE(flagged()) << line->text();
}

}  // namespace
