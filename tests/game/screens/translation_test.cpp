// Every game scene (all registered scenes but the check scenes), built headless in each of the
// ten languages: every label that shows letters takes them from a key with all ten texts
// (numbers, the player's name and texts a rule writes aside), every label's laid-out text stays
// in its box, and no character lacks a glyph, in the default font and again in the language's
// group font. A new screen falls under this as soon as its scene is registered.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "engine/backend/sdl/sdl_text.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/locale/localization.h"
#include "engine/locale/localized_text.h"
#include "engine/store/settings_store.h"
#include "engine/testing/world.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_service.h"
#include "game/player_data/number_culture.h"
#include "game/player_data/number_formatter.h"
#include "game/player_data/player_data.h"
#include "game/scenes/game_scenes.h"
#include "game/scenes/screen_builder.h"
#include "game/story/vn_manager.h"
#include "tests/game/game_test_support.h"
#include "tools/player/label_check.h"

using engine::LogLevel;
using nlohmann::json;

namespace {

using player::checkLabels;
using player::kLanguages;
using Problem = player::LabelProblem;

// The font of each language's script group (content/fonts.json).
const char* groupFont(std::string_view code) {
    if (code == "zh") return "Chinese";
    if (code == "ja") return "Japanese";
    if (code == "ko") return "Korean";
    if (code == "ru") return "Russian";
    return "Latin";
}

struct Translations : ::testing::Test {
    std::unique_ptr<engine::testing::World> w;
    void start(const char* code) {
        if (w) {
            w.reset();
            PlayerData::BindStore(nullptr);
        }
        w = std::make_unique<engine::testing::World>();
        engine::Log::get().setStderr(false);
        engine::Random::shared().initState(5u);
        PlayerData::BindStore(&w->store());
        engine::installTextEngine(w->app());
        game::screens::ensureStrings(w->app());
        auto& locale = w->app().service<engine::Localization>();
        locale.chooseAtLaunch(code, {});
        NumberCulture::SetCurrentLanguageCode(code);
        gametest::bootGame(w->app());
    }
    ~Translations() override {
        w.reset();
        PlayerData::BindStore(nullptr);
        NumberCulture::SetCurrentLanguageCode("en");
        engine::Log::get().setStderr(true);
    }
};

}  // namespace

TEST_F(Translations, EveryGameSceneInEveryLanguage) {
    std::vector<std::string> scenes;
    {
        start("en");
        for (const std::string& name : w->app().sceneNames())
            if (!game::isCheckScene(name)) scenes.push_back(name);
    }
    ASSERT_GE(scenes.size(), 2u) << "the hub and a gathering level at least";
    for (const char* code : kLanguages) {
        start(code);
        // Far enough into the game that every kind, counter and button has something to show.
        PlayerData::InitializeDefaults();
        PlayerData::Set(PlayerStat::ChickenCount, 10);
        PlayerData::Set(PlayerStat::Gold, 123456789.0);
        for (const std::string& scene : scenes) {
            w->log().clear();
            w->load(scene);
            w->step(30);
            for (const Problem& p : checkLabels(w->app(), ""))
                ADD_FAILURE() << code << " " << scene << ": " << p.where << ": " << p.what;
            // Again with every label in its language's script-group font, each keeping its look.
            engine::FontAsset* group = w->app().service<engine::UiService>().font(groupFont(code));
            ASSERT_NE(group, nullptr) << groupFont(code);
            for (engine::Label* label : w->app().findObjectsOfType<engine::Label>(true)) {
                const engine::FontMaterialPtr look = label->fontSharedMaterial();
                label->setFont(group);
                label->setFontSharedMaterial(look);
                label->forceMeshUpdate();
            }
            w->step();
            for (const Problem& p : checkLabels(w->app(), ""))
                ADD_FAILURE() << code << " " << scene << " in " << group->name << ": " << p.where << ": " << p.what;
            for (const auto& e : w->log().entries())
                if (e.text.find("No font has a glyph") != std::string::npos)
                    ADD_FAILURE() << code << " " << scene << ": " << e.text;
        }
    }
}

// The checks themselves: a literal word, a key short of languages and a text too long for its
// box are each caught; numbers and rule texts are not.
TEST_F(Translations, TheChecksCatchWhatTheyAreFor) {
    start("en");
    auto& locale = w->app().service<engine::Localization>();
    auto file = w->dataDir() / "extra.json";
    std::ofstream(file) << R"({"probe": {"half": {"en": "Half", "de": "Halb"}}})";
    locale.loadTables(file);
    engine::Object& canvas = game::screens::makeCanvas(w->app().activeScene(), "Canvas");
    game::screens::buildNode(canvas, json::parse(R"({"name": "Probe", "children": [
        {"name": "Literal", "size": [400, 60], "text": {"value": "Hello", "style": "button"}},
        {"name": "Half", "size": [400, 60], "text": {"key": "probe.half", "style": "button"}},
        {"name": "Long", "size": [60, 40], "text": {"key": "hub.guide1", "style": "button"}},
        {"name": "Fine", "size": [400, 60], "text": {"key": "hub.play", "style": "button"}},
        {"name": "Amount", "size": [400, 60], "text": {"value": "1.5K", "style": "counter"}},
        {"name": "Full", "size": [400, 60], "text": {"value": "MAX 10/10", "style": "counter"}},
        {"name": "Times", "size": [400, 60], "text": {"value": "x2.5", "style": "counter"}},
        {"name": "Name", "size": [400, 60], "text": {"value": "Ada", "style": "counter"}}]})"),
                             {"probe.json", "screen"});
    w->step();
    std::vector<std::string> flagged;
    for (const Problem& p : checkLabels(w->app(), "Ada")) flagged.push_back(p.where.substr(p.where.rfind('/') + 1));
    EXPECT_EQ(flagged, (std::vector<std::string>{"Literal", "Half", "Long"}));
}

// A dialogue label passes only with the story's text in the language in force.
TEST_F(Translations, DialogueLabelsShowTheirLanguagesLines) {
    start("tr");
    w->load("HUBScene");
    w->step(30);
    const VNManager* vn = w->app().findObjectOfType<VNManager>();
    ASSERT_NE(vn, nullptr);
    ASSERT_TRUE(vn->isActive()) << "the opening plays";
    engine::Label* line = vn->dialogueText.get();
    ASSERT_NE(line, nullptr);
    const auto flagged = [&] {
        for (const Problem& p : checkLabels(w->app(), ""))
            if (p.where.size() >= 8 && p.where.compare(p.where.size() - 8, 8, "Box/Line") == 0) return true;
        return false;
    };
    EXPECT_FALSE(flagged()) << line->text();
    line->setText(vn->SplitLine(vn->nodes[0].lines[0].en).body);
    EXPECT_TRUE(flagged()) << "an English line in a Turkish game";
    line->setText(vn->SplitLine(vn->nodes[0].lines[1].tr).body);
    EXPECT_FALSE(flagged());
}
