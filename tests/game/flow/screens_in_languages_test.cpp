// The settings window, both loading panels, the skill tree and the hub's Escape panel drawn for
// real at 1280x720 (SDL's offscreen driver, the game's content and fonts) in the languages with
// the longest words and the other scripts. On each screen every shown text stays in its box and
// on the screen, and no two texts run into each other. With TF_SCREENSHOT_DIR set the pictures
// are also written there (the docs/ screenshots come from this).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/app.h"
#include "engine/core/random.h"
#include "engine/locale/localization.h"
#include "engine/testing/picture.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "game/flow/loading_screen_controller.h"
#include "game/flow/settings_window.h"
#include "game/hub/skill_tree_manager.h"
#include "game/player_data/player_data.h"
#include "game/story/number_culture_link.h"
#include "tests/game/game_test_support.h"

using engine::Object;

namespace {

std::string pathOf(const Object& o) {
    std::string p = o.name();
    for (const engine::Transform* t = o.transform().parent(); t; t = t->parent()) p = t->object().name() + "/" + p;
    return p;
}

class ScreensInLanguages : public engine::testing::PictureTest, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        open(1280, 720);
        engine::Random::shared().initState(41);
        PlayerData::BindStore(&world.store());
        gametest::laterStart(world);
        gametest::onQuietDayThree(world);
        // A tree part-way through, so most nodes show with their texts.
        for (auto [id, level] : {std::pair{"woodcutter", 5},
                                 {"bushes", 3},
                                 {"extraWood", 2},
                                 {"goldenBark", 4},
                                 {"orchard", 1},
                                 {"regrowth", 1},
                                 {"wideSwing", 2},
                                 {"longDay", 5}})
            PlayerData::SetSkillLevel(id, level);
        gametest::chooseLanguage(world, GetParam());
        gametest::bootGame(app());
    }
    void TearDown() override { gametest::leaveGame(); }
    engine::App& app() { return world.app(); }
    std::string code() const { return GetParam(); }

    Object* named(const std::string& name) { return gametest::named(app(), name); }
    void press(const std::string& root, const std::string& path) { gametest::press(world, root, path); }
    void shot(const std::string& name) {
        const engine::testing::Picture pic = PictureTest::shot(name + "_" + code() + ".png");
        EXPECT_EQ(pic.width, 1280);
        EXPECT_EQ(pic.height, 720);
    }

    // The texts shown under `root`: each inside its box and the screen, none over another. Those
    // under `pans` (a surface the player drags) may lie beyond the screen's edges.
    void expectTextsLaidOut(const std::string& root, const std::string& pans = {}) {
        Object* top = named(root);
        ASSERT_NE(top, nullptr) << root;
        struct Shown {
            std::string where, text;
            engine::Rect ink;
        };
        std::vector<Shown> shown;
        for (engine::Label* label : top->getComponentsInChildren<engine::Label>()) {
            if (!label->isActiveAndEnabled() || label->text().empty() || label->alpha() <= 0.f) continue;
            const std::string where = pathOf(label->object());
            EXPECT_TRUE(label->textFitsBox()) << code() << " " << where << ": \"" << label->text() << "\"";
            // A text squeezed well below its size reads as a mistake beside its neighbours.
            float used = 0.f;
            for (const engine::CharacterInfo& c : label->textInfo().characters) used = std::max(used, c.pointSize);
            EXPECT_GE(used, 0.9f * label->fontSize())
                << code() << " " << where << ": \"" << label->text() << "\" shrunk to " << used;
            const engine::Rect local = label->textBounds();
            if (local.width <= 0.f) continue;
            const engine::RectTransform& r = label->rectTransform();
            const engine::Vec2 a = r.localPointToScreenPoint({local.xMin(), local.yMin()});
            const engine::Vec2 b = r.localPointToScreenPoint({local.xMax(), local.yMax()});
            const engine::Rect ink(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
            if (pans.empty() || where.find(pans) == std::string::npos) {
                EXPECT_GE(ink.xMin(), 0.f) << code() << " " << where << " runs off the screen";
                EXPECT_LE(ink.xMax(), 1280.f) << code() << " " << where << " runs off the screen";
            }
            // Nor over a picture beside it, such as a button's icon.
            if (const engine::Transform* parent = label->object().transform().parent())
                for (const engine::Transform* child : parent->children()) {
                    Object& sibling = child->object();
                    if (&sibling == &label->object() || !sibling.activeInHierarchy() ||
                        !sibling.getComponent<engine::Image>())
                        continue;
                    EXPECT_FALSE(ink.overlaps(engine::rectTransformOf(sibling).screenRect()))
                        << code() << " " << where << " \"" << label->text() << "\" runs over " << sibling.name();
                }
            for (const Shown& other : shown) {
                if (other.text == label->text()) continue;  // the same words twice: a text and its emboss
                EXPECT_FALSE(ink.overlaps(other.ink))
                    << code() << " " << where << " \"" << label->text() << "\" runs into " << other.where;
            }
            shown.push_back({where, label->text(), ink});
        }
        EXPECT_FALSE(shown.empty()) << root;
    }
};

TEST_P(ScreensInLanguages, SettingsLoadingSkillTreeAndEscapePanelAt720p) {
    ASSERT_TRUE(gametest::enterMenu(world));
    press("Menu", "Settings");
    world.run(0.3f);
    ASSERT_NE(named("SettingsWindow"), nullptr);
    shot("settings");
    expectTextsLaidOut("SettingsWindow");
    press("SettingsWindow", "Panel/Close");

    LoadingScreenController& ls = *LoadingScreenController::Instance;
    ls.LoadSceneWithTransition("Level1");
    ASSERT_TRUE(world.runUntil([&] { return ls.axeLoopRunning() && ls.waveRunning(); }, 300));
    world.run(0.3f);
    shot("loading_gathering");
    expectTextsLaidOut("LoadingImage");
    ASSERT_TRUE(world.runUntil([&] { return !ls.isLoading(); }, 600));

    world.run(1.f);
    ls.openAbilityPanelAfterHub = true;
    ls.LoadSceneWithTransition("HUBScene");
    ASSERT_TRUE(world.runUntil(
        [&] { return ls.AbilityImages[0]->activeSelf() && ls.AbilityImages[0]->transform().localScale().x >= 1.f; },
        300));
    world.run(0.3f);
    shot("loading_skills");
    expectTextsLaidOut("LoadingImage");
    ASSERT_TRUE(world.runUntil([&] { return !ls.isLoading(); }, 600));

    // The tree came up with the hub; its texts, then a node's tooltip over them.
    world.run(0.5f);
    ASSERT_NE(named("SkillCanvas"), nullptr);
    expectTextsLaidOut("SkillCanvas", "/Tree/Content/");
    world.pointerMove(engine::rectTransformOf(*named("bushes")).screenRect().center());
    world.run(0.3f);
    ASSERT_NE(named("InfoPanel"), nullptr);
    shot("skill_tree");
    expectTextsLaidOut("InfoPanel");

    world.pointerMove({640, 700});
    press("SkillCanvas", "Top/Close");
    world.run(1.f);
    ASSERT_EQ(named("SkillCanvas"), nullptr);
    world.key(engine::Key::Escape);
    world.run(0.3f);
    ASSERT_NE(named("EscPanel"), nullptr);
    shot("escape_panel");
    expectTextsLaidOut("EscPanel");
    EXPECT_EQ(world.log().count(engine::LogLevel::Error), 0);
}

INSTANTIATE_TEST_SUITE_P(Languages, ScreensInLanguages,
                         ::testing::Values("tr", "en", "es", "de", "it", "fr", "zh", "ko", "ru", "ja"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
