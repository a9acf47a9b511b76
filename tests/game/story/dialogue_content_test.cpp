// The story's content: dialogue.json loads cleanly, every text is there in ten languages, the
// graph holds together, and every line fits its box in its language's labels.
#include "game/scenes/dialogue_content.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "engine/backend/sdl/sdl_text.h"
#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/testing/world.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_service.h"
#include "game/player_data/player_data.h"
#include "game/scenes/content.h"
#include "game/story/vn_manager.h"
#include "tests/game/game_test_support.h"

namespace {

using Translations = VNManager::Translations;

// Pairs a locale code with a pointer to the Translations member that holds its text. Line and
// Choice both derive from Translations, so one field pointer reads either, as in l.*field. The
// list is a function static, so the returned reference stays valid after the call.
const std::vector<std::pair<std::string, const std::string Translations::*>>& languages() {
    static const std::vector<std::pair<std::string, const std::string Translations::*>> all = {
        {"tr", &Translations::tr}, {"en", &Translations::en}, {"ru", &Translations::ru}, {"zh", &Translations::zh},
        {"ko", &Translations::ko}, {"ja", &Translations::ja}, {"fr", &Translations::fr}, {"de", &Translations::de},
        {"it", &Translations::it}, {"es", &Translations::es}};
    return all;
}

class DialogueContent : public ::testing::Test {
protected:
    void SetUp() override {
        PlayerData::BindStore(&world.store());
        nodes = game::loadDialogue(world.app());
    }
    // The store belongs to world, which is destroyed after TearDown, while PlayerData is reached
    // statically; unbinding here keeps it from pointing at a dead store.
    void TearDown() override { PlayerData::BindStore(nullptr); }
    engine::testing::World world;
    std::vector<VNManager::Node> nodes;
};

TEST_F(DialogueContent, LoadsWithoutAWarning) {
    EXPECT_EQ(world.log().count(engine::LogLevel::Warning), 0);
    EXPECT_EQ(world.log().count(engine::LogLevel::Error), 0);
    // The counts say how many; this prints the text of what was logged, so a failure names the bad
    // entry.
    for (const auto& e : world.log().entries())
        if (e.level != engine::LogLevel::Info) ADD_FAILURE() << e.text;
    ASSERT_EQ(nodes.size(), 50u) << "node 48 is the closing and must lead on to 49";
}

TEST_F(DialogueContent, EveryLineAndChoiceHasTenTexts) {
    for (std::size_t n = 0; n < nodes.size(); ++n) {
        for (std::size_t i = 0; i < nodes[n].lines.size(); ++i) {
            const VNManager::Line& l = nodes[n].lines[i];
            EXPECT_FALSE(l.text.empty()) << "node " << n << " line " << i;
            // Besides being filled in, a translation has to agree with the default text on both
            // markers, in both directions: a '|' or {player} lost in one language fails, and so
            // does one added.
            for (const auto& [code, field] : languages()) {
                EXPECT_FALSE((l.*field).empty()) << "node " << n << " line " << i << " " << code;
                // A speaker in one language is a speaker in all.
                EXPECT_EQ((l.*field).find('|') != std::string::npos, l.text.find('|') != std::string::npos)
                    << "node " << n << " line " << i << " " << code;
                EXPECT_EQ((l.*field).find("{player}") != std::string::npos,
                          l.text.find("{player}") != std::string::npos)
                    << "node " << n << " line " << i << " " << code;
            }
        }
        for (std::size_t i = 0; i < nodes[n].choices.size(); ++i) {
            const VNManager::Choice& c = nodes[n].choices[i];
            EXPECT_FALSE(c.choiceText.empty());
            for (const auto& [code, field] : languages())
                EXPECT_FALSE((c.*field).empty()) << "node " << n << " choice " << i << " " << code;
        }
    }
}

TEST_F(DialogueContent, TheGraphHoldsTogether) {
    // Stops here on a wrong size, because nodes[1] and nodes[48] are read below without a range
    // check.
    ASSERT_EQ(nodes.size(), 50u);
    // The range test comes first, so an index of -1 or 50 gives false instead of reading outside
    // the vector.
    const auto hasLines = [&](int i) {
        return i >= 0 && i < int(nodes.size()) && !nodes[std::size_t(i)].lines.empty();
    };
    // Started by the hub start, the skill-tree button, the axe-upgrade button, the complete tree.
    for (int started : {0, 4, 5, 48}) EXPECT_TRUE(hasLines(started)) << started;
    // Collects direct targets, not a walk from the start: a node counts as reached once a choice
    // in some node names it. A -1 goes in as well and does no harm, since the lookups below run
    // from 0 up.
    std::set<int> reached = {0, 4, 5, 48};
    for (std::size_t n = 0; n < nodes.size(); ++n)
        for (const VNManager::Choice& c : nodes[n].choices) {
            EXPECT_TRUE(c.nextNodeIndex == -1 || hasLines(c.nextNodeIndex))
                << "node " << n << " -> " << c.nextNodeIndex;
            reached.insert(c.nextNodeIndex);
        }
    for (std::size_t n = 0; n < nodes.size(); ++n)
        if (!nodes[n].lines.empty()) {
            EXPECT_TRUE(reached.count(int(n))) << "node " << n << " is never started";
        }
    // Below 3 the hub buttons stay; the closing leads past 48 so it does not replay.
    EXPECT_TRUE(nodes[1].lines.empty());
    // Without a choice the loop below would pass with nothing checked.
    ASSERT_FALSE(nodes[48].choices.empty());
    for (const VNManager::Choice& c : nodes[48].choices) EXPECT_GT(c.nextNodeIndex, 48);
    int nameLines = 0;
    for (const VNManager::Line& l : nodes[0].lines) nameLines += l.isNameInput;
    EXPECT_EQ(nameLines, 1) << "the opening asks the name once";
}

TEST_F(DialogueContent, EveryPictureExists) {
    // Reads the raw JSON, where pictures are still names: a name x must be there as sprites/x.svg.
    // A line may leave out either key.
    const nlohmann::json data = game::content::loadData("dialogue.json");
    const std::filesystem::path sprites = world.app().contentDir() / "sprites";
    std::size_t i = 0;
    for (const auto& node : data["nodes"])
        for (const auto& line : node["lines"]) {
            for (const char* key : {"background", "character"}) {
                if (!line.contains(key)) continue;
                EXPECT_TRUE(std::filesystem::exists(sprites / (line[key].get<std::string>() + ".svg"))) << line[key];
            }
            ++i;
        }
    // Guards against a list so short that the loop above would pass with little or nothing
    // checked.
    EXPECT_GT(i, 30u);
    // The loop above lets a line leave out its character key, yet a sprite must be set on each
    // loaded line.
    for (const VNManager::Node& n : nodes)
        for (const VNManager::Line& l : n.lines) EXPECT_TRUE(l.characterSprite) << l.text;
}

// Each line laid out in the labels of its language's group, in the real panel: no glyph missing,
// at most three rows.
TEST_F(DialogueContent, EveryLineFitsItsLanguagesLabelsWithEveryGlyph) {
    // The real text engine goes in before the boot, so the scene's labels measure with it.
    engine::installTextEngine(world.app());
    gametest::bootGame(world.app());
    PlayerData::Set(PlayerStat::VNIndex, 3);  // a quiet hub
    world.load("HUBScene");
    world.step();
    VNManager* vn = world.app().findObjectOfType<VNManager>();
    ASSERT_NE(vn, nullptr);
    vn->playerName = "Alexandrina Mari";  // sixteen characters, the longest a name can be
    // Drops what the boot and the scene load logged; the log checks at the end then speak for the
    // layout alone.
    world.log().clear();
    // Russian, Chinese, Korean and Japanese have labels of their own; the other six codes share
    // nameText and dialogueText.
    const auto group = [&](const std::string& code) -> std::pair<engine::Label*, engine::Label*> {
        if (code == "ru") return {vn->nameTextRU.get(), vn->dialogueTextRU.get()};
        if (code == "zh") return {vn->nameTextCH.get(), vn->dialogueTextCH.get()};
        if (code == "ko") return {vn->nameTextKO.get(), vn->dialogueTextKO.get()};
        if (code == "ja") return {vn->nameTextJA.get(), vn->dialogueTextJA.get()};
        return {vn->nameText.get(), vn->dialogueText.get()};
    };
    vn->vnPanel->setActive(true);
    // The tallest body seen. If no text were measured, the upper limits below would all hold, so
    // the test also wants a line of two rows or more.
    int mostRows = 0;
    for (const auto& [code, field] : languages()) {
        auto [name, body] = group(code);
        ASSERT_NE(name, nullptr) << code;
        ASSERT_NE(body, nullptr) << code;
        name->object().setActive(true);
        body->object().setActive(true);
        // Labels are switched on and laid out before measuring, because wrapping depends on the
        // width of their rects.
        world.app().service<engine::UiService>().updateLayout();
        for (std::size_t n = 0; n < vn->nodes.size(); ++n)
            for (const VNManager::Line& l : vn->nodes[n].lines) {
                const VNManager::ShownLine shown = vn->SplitLine(l.*field);
                body->setText(shown.body);
                EXPECT_LE(body->textInfo().lineCount(), 3) << code << " node " << n << ": " << shown.body;
                mostRows = std::max(mostRows, body->textInfo().lineCount());
                name->setText(shown.speaker);
                EXPECT_LE(name->textInfo().lineCount(), 1) << code << ": " << shown.speaker;
                // One row can still run past its label, so the width is compared as well.
                EXPECT_LE(name->textBounds().width, name->rectTransform().rect().width)
                    << code << ": " << shown.speaker;
            }
    }
    EXPECT_GE(mostRows, 2) << "the long lines do wrap: the layout measured real glyphs";
    EXPECT_FALSE(world.log().contains("No font has a glyph"));
    for (const auto& e : world.log().entries())
        if (e.level != engine::LogLevel::Info) ADD_FAILURE() << e.text;
}

}  // namespace
