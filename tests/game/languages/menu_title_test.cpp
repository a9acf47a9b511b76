// The main menu's title drawn for real (SDL's offscreen driver) in every language: its box is the
// wooden board's face between the leaf ornaments, so the label check sees a title that runs past
// the board, and every language's title fits that box.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/locale/localization.h"
#include "engine/testing/picture.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "game/player_data/player_data.h"
#include "game/story/number_culture_link.h"
#include "tests/game/game_test_support.h"
#include "tools/player/label_check.h"

namespace {

engine::Rect screenRectOf(const engine::RectTransform& r, engine::Rect local) {
    const engine::Vec2 a = r.localPointToScreenPoint({local.xMin(), local.yMin()});
    const engine::Vec2 b = r.localPointToScreenPoint({local.xMax(), local.yMax()});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

class MenuTitle : public engine::testing::PictureTest, public ::testing::WithParamInterface<const char*> {
protected:
    void TearDown() override { PlayerData::BindStore(nullptr); }
};

TEST_P(MenuTitle, FitsTheBoardBetweenTheLeaves) {
    open(1280, 720);
    PlayerData::BindStore(&world.store());
    gametest::laterStart(world);
    gametest::chooseLanguage(world, GetParam());
    gametest::bootGame(world.app());
    ASSERT_TRUE(gametest::enterMenu(world, 1.f));
    engine::Object* title = gametest::node(world.app(), "Menu", "Banner/Title");
    ASSERT_NE(title, nullptr);
    auto* label = title->getComponent<engine::Label>();
    const engine::Rect box = label->rectTransform().screenRect();
    for (const char* leaf : {"Banner/LeafLeft", "Banner/LeafRight"}) {
        engine::Object* o = gametest::node(world.app(), "Menu", leaf);
        ASSERT_NE(o, nullptr) << leaf;
        EXPECT_FALSE(box.overlaps(engine::rectTransformOf(*o).screenRect())) << "the title's box reaches " << leaf;
    }
    const engine::Rect ink = screenRectOf(label->rectTransform(), label->textBounds());
    // The outline may reach a hair past the box; a letter may not.
    const float hair = 0.02f * box.width;
    EXPECT_GE(ink.xMin(), box.xMin() - hair);
    EXPECT_LE(ink.xMax(), box.xMax() + hair);
    for (const player::LabelProblem& p : player::checkLabels(world.app(), "", true))
        EXPECT_EQ(p.where.find("Banner/Title"), std::string::npos) << p.where << ": " << p.what;
}

INSTANTIATE_TEST_SUITE_P(Languages, MenuTitle,
                         ::testing::Values("tr", "en", "es", "de", "it", "fr", "zh", "ko", "ru", "ja"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
