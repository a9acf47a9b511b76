// The skill tree's texts: every key it shows has all ten languages, and in each language the
// texts fit their boxes (real font metrics through SDL_ttf, no window).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/backend/sdl/sdl_text.h"
#include "engine/core/app.h"
#include "engine/locale/localization.h"
#include "engine/testing/world.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "game/hub/skill_button.h"
#include "game/hub/skill_tooltip.h"
#include "game/hub/skill_tree_manager.h"
#include "game/player_data/player_data.h"
#include "game/scenes/content.h"
#include "game/scenes/hub_skill_tree.h"
#include "game/scenes/screen_builder.h"
#include "tests/game/game_test_support.h"

using engine::Label;
using engine::Object;

namespace {

// Checks the skill tree's words in the ten languages listed here: first that the texts exist, then
// that they fit, and last that an open tree changes with the language. The first test needs only
// the string tables, while the others share a fixture that installs the text engine and boots the
// game, because they measure or read labels in the hub. After a language is chosen a frame is
// stepped before labels are read. Tooltip texts are the exception: the tests have them written by
// calling UpdateInfoTexts themselves.
const char* const kLanguages[] = {"tr", "en", "es", "de", "it", "fr", "zh", "ko", "ru", "ja"};

TEST(SkillTreeTexts, EveryKeyHasAllTenLanguages) {
    engine::testing::World w;
    game::screens::ensureStrings(w.app());
    auto& locale = w.app().service<engine::Localization>();
    const nlohmann::json doc = game::content::loadData("skills.json");
    const game::SkillTreeData tree = game::readSkillTree(game::content::Reader(doc, "skills.json"));
    std::vector<std::string> keys;
    // Finish nodes are kept in a list of their own and have titles and descriptions too, so both
    // lists are walked.
    for (const auto* list : {&tree.nodes, &tree.finish})
        for (const auto& n : *list) {
            keys.push_back(n.title);
            keys.push_back(n.description);
        }
    // The names on the left are the screen's own. Only the values are keys of the string tables.
    for (const auto& [name, key] : doc["screen"]["texts"].items()) keys.push_back(key.get<std::string>());
    // Added by hand, as the loops above do not look for the title's key.
    keys.push_back("skills.title");
    for (const std::string& key : keys) {
        const auto* texts = locale.texts(key);
        // An unknown key ends the test, since there is nothing to search. A missing or empty
        // language is only noted, so one run lists the gaps of several keys.
        ASSERT_NE(texts, nullptr) << key;
        for (const char* code : kLanguages) {
            auto it = texts->find(code);
            EXPECT_TRUE(it != texts->end() && !it->second.empty()) << key << " in " << code;
        }
    }
}

class SkillTreeTextsFit : public ::testing::Test {
protected:
    void SetUp() override {
        // Comes before the game boots and any scene loads, so the labels are laid out with real
        // font metrics from the start.
        engine::installTextEngine(world.app());
        PlayerData::BindStore(&world.store());
        gametest::bootGame(world.app());
    }
    void TearDown() override { gametest::leaveGame(); }
    // The label's ink, in its own box (a little slack for the outline).
    static void fits(Label& label, const std::string& what) {
        // Lays the text out now, so that the bounds belong to the present text and not to an
        // earlier one. Only sizes are compared, not positions: in a box 100 wide, ink up to 102
        // passes.
        label.forceMeshUpdate();
        const engine::Rect ink = label.textBounds();
        const engine::Rect box = label.rectTransform().rect();
        EXPECT_LE(ink.width, box.width + 2.f) << what << ": \"" << label.text() << "\"";
        EXPECT_LE(ink.height, box.height + 2.f) << what << ": \"" << label.text() << "\"";
    }
    engine::testing::World world;
};

TEST_F(SkillTreeTextsFit, InEveryLanguage) {
    // Every node shown, with the longest numbers the tree writes.
    PlayerData::Set(PlayerStat::Gold, 0);
    const nlohmann::json doc = game::content::loadData("skills.json");
    // Written before the hub loads, when the nodes read their levels. With a level in each node of
    // this list no requirement among them is unmet, so they are all shown.
    for (const auto& n : doc["nodes"]) PlayerData::SetSkillLevel(n["id"].get<std::string>(), 1);
    world.load("HUBScene");
    world.step();
    for (const char* code : kLanguages) {
        SCOPED_TRACE(code);
        // The tree is closed at this point in each round, as it starts closed and is closed again
        // at the end of the loop. Its labels must therefore pick up the new language when they are
        // next opened.
        world.app().service<engine::Localization>().setSelectedLocale(code);
        world.step();
        Object* canvas = gametest::anyNamed(world.app(), "SkillCanvas");
        ASSERT_NE(canvas, nullptr);
        canvas->setActive(true);
        world.step();
        int nodes = 0;
        for (SkillButton* s : world.app().findObjectsOfType<SkillButton>()) {
            fits(*s->infoText, s->skillId);
            // The tooltip's lines, as the panel writes them.
            s->tooltip()->UpdateInfoTexts();
            engine::Transform* panel = canvas->transform().find("Tree/Content/InfoPanel");
            ASSERT_NE(panel, nullptr);
            for (Label* l : panel->object().getComponentsInChildren<Label>()) fits(*l, s->skillId + " panel");
            ++nodes;
        }
        // The size of the "nodes" list in skills.json, so the two finish nodes are not among those
        // counted. It also keeps the loop from passing with buttons missing, and must change when
        // a node is added.
        EXPECT_EQ(nodes, 21);
        // Takes in the labels outside the nodes, such as the title. The panel still holds the
        // texts of the last node visited.
        for (Label* l : canvas->getComponentsInChildren<Label>()) fits(*l, l->object().name());
        canvas->setActive(false);
        // This button belongs to the hub and not to the tree's canvas, so the search above does
        // not reach it.
        Object* button = gametest::anyNamed(world.app(), "SkillTreeButton");
        ASSERT_NE(button, nullptr);
        for (Label* l : button->getComponentsInChildren<Label>()) fits(*l, "the hub's Skills button");
    }
}

}  // namespace

namespace {

// Unlike the test above, the canvas stays active while the language changes, so the labels have to
// follow without being opened again.
TEST_F(SkillTreeTextsFit, AnOpenTreeFollowsTheLanguage) {
    auto& locale = world.app().service<engine::Localization>();
    locale.setSelectedLocale("en");
    world.load("HUBScene");
    world.step();
    Object* canvas = gametest::anyNamed(world.app(), "SkillCanvas");
    ASSERT_NE(canvas, nullptr);
    canvas->setActive(true);
    world.step();
    SkillButton* woodcutter = nullptr;
    for (SkillButton* s : world.app().findObjectsOfType<SkillButton>())
        if (s->skillId == "woodcutter") woodcutter = s;
    ASSERT_NE(woodcutter, nullptr);
    // rfind with position 0 can only match at the very start, so this asks whether the text begins
    // with these lines. What follows them is left open.
    EXPECT_EQ(woodcutter->infoText->text().rfind("Woodcutter\nCost: 10\n", 0), 0u) << woodcutter->infoText->text();
    locale.setSelectedLocale("de");
    world.step();
    EXPECT_EQ(woodcutter->infoText->text().rfind("Holzfäller\nKosten: 10\nStufe: 0/5\n", 0), 0u)
        << woodcutter->infoText->text();
    // The panel is filled on request, so it is written again after the switch to hold the German
    // texts.
    woodcutter->tooltip()->UpdateInfoTexts();
    engine::Transform* panel = canvas->transform().find("Tree/Content/InfoPanel");
    ASSERT_NE(panel, nullptr);
    // No level is bought yet: 5 trees now, 6 with the next level. The arrow stands between
    // no-break spaces, which keep the two numbers on one line, and ordinary spaces would fail the
    // comparison.
    EXPECT_EQ(panel->find("Description")->object().getComponent<Label>()->text(), "Bäume im Wald : 5\u00A0->\u00A06");
    EXPECT_EQ(panel->find("Level")->object().getComponent<Label>()->text(), "Stufe: 0/5");
    EXPECT_EQ(canvas->transform().find("Top/Title")->object().getComponent<Label>()->text(), "Fähigkeiten");
}

}  // namespace
