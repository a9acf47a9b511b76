// The main menu, the opening dialogue, the hub and the skill tree drawn for real (SDL's offscreen
// driver) at 4:3, 16:10, 16:9 and 21:9 in languages of every script: full-screen art covers the
// screen at its own proportions, and the dialogue box and the menu's board keep a margin from the
// screen's edges. With TF_SCREENSHOT_DIR set the pictures are also written there.
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "engine/locale/localization.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/testing/picture.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/hub/skill_tree_manager.h"
#include "game/player_data/player_data.h"
#include "game/story/number_culture_link.h"
#include "game/story/vn_manager.h"
#include "tests/game/game_test_support.h"

using engine::Object;

namespace {

struct Shape {
    int width, height;
};

class WindowShapes : public engine::testing::PictureTest,
                     public ::testing::WithParamInterface<std::tuple<Shape, const char*>> {
protected:
    void SetUp() override {
        open(shape().width, shape().height);
        PlayerData::BindStore(&world.store());
        gametest::laterStart(world);
        gametest::chooseLanguage(world, std::get<1>(GetParam()));
        gametest::bootGame(app());
    }
    void TearDown() override { gametest::leaveGame(); }
    engine::App& app() { return world.app(); }
    Shape shape() const { return std::get<0>(GetParam()); }
    std::string suffix() const {
        return std::string("_") + std::get<1>(GetParam()) + "_" + std::to_string(shape().width) + "x" +
               std::to_string(shape().height) + ".png";
    }
    void picture(const std::string& screen) {
        const engine::testing::Picture pic = shot(screen + suffix());
        EXPECT_EQ(pic.width, shape().width);
    }

    // Every picture on show that spans the whole screen keeps its proportions.
    void expectArtCovers(const std::string& screen) {
        const engine::Rect all(0.f, 0.f, static_cast<float>(shape().width), static_cast<float>(shape().height));
        int spanning = 0;
        app().forEachObject([&](Object& o) {
            auto* img = o.getComponent<engine::Image>();
            if (!img || !img->sprite || !o.activeInHierarchy() || img->type != engine::Image::Type::Simple) return;
            const engine::Rect r = img->rectTransform().screenRect();
            if (r.width < all.width - 1.f || r.height < all.height - 1.f) return;
            ++spanning;
            EXPECT_TRUE(img->cover) << screen << ": " << o.name() << " is stretched to the screen's shape";
        });
        EXPECT_GT(spanning, 0) << screen;
    }
    // The hub's sky, a world picture, spans the camera's whole view.
    void expectSkyCoversTheView() {
        Object* sky = gametest::named(app(), "Sky");
        ASSERT_NE(sky, nullptr);
        const auto* sprite = sky->getComponent<engine::SpriteRenderer>();
        const engine::Camera* camera = engine::Camera::main();
        ASSERT_TRUE(sprite && camera);
        const engine::Rect b = sprite->bounds();
        const engine::Vec3 lo = camera->screenToWorldPoint({0.f, 0.f, 10.f});
        const engine::Vec3 hi =
            camera->screenToWorldPoint({static_cast<float>(shape().width), static_cast<float>(shape().height), 10.f});
        EXPECT_LE(b.xMin(), lo.x + 0.01f);
        EXPECT_GE(b.xMax(), hi.x - 0.01f);
        EXPECT_LE(b.yMin(), lo.y + 0.01f);
        EXPECT_GE(b.yMax(), hi.y - 0.01f);
        EXPECT_NEAR(sky->transform().lossyScale().x, sky->transform().lossyScale().y, 1e-4f) << "not stretched";
    }
    // A panel inside the screen with a margin of at least 1% of the screen's width on each side.
    void expectMargin(const std::string& root, const std::string& path) {
        Object* o = gametest::node(app(), root, path);
        ASSERT_NE(o, nullptr) << root << "/" << path;
        const engine::Rect r = engine::rectTransformOf(*o).screenRect();
        const float margin = 0.01f * static_cast<float>(shape().width);
        EXPECT_GE(r.xMin(), margin) << path << " reaches the left edge";
        EXPECT_LE(r.xMax(), shape().width - margin) << path << " reaches the right edge";
        EXPECT_GE(r.yMin(), 0.f) << path;
        EXPECT_LE(r.yMax(), static_cast<float>(shape().height)) << path;
    }
};

TEST_P(WindowShapes, TheMenuTheDialogueTheHubAndTheSkillTree) {
    ASSERT_TRUE(gametest::enterMenu(world, 1.f));
    picture("menu");
    expectArtCovers("menu");
    expectMargin("Menu", "Banner");

    // A first visit: the opening dialogue over its backdrop.
    world.load("HUBScene");
    ASSERT_TRUE(world.runUntil(
        [&] {
            auto* vn = app().findObjectOfType<VNManager>();
            return vn && vn->isActive() && !vn->isTyping();
        },
        60 * 20));
    picture("dialogue");
    expectArtCovers("dialogue");
    expectMargin("VisualNovelPanel", "Box");

    // A later day with no talk, then its skill tree.
    gametest::onQuietDayThree(world);
    world.load("HUBScene");
    world.run(1.5f);
    picture("hub");
    expectSkyCoversTheView();
    world.click(gametest::centreOf(gametest::named(app(), "SkillTreeButton")));
    world.run(1.f);
    ASSERT_NE(gametest::named(app(), "SkillCanvas"), nullptr);
    picture("skills");
    expectArtCovers("skills");
    EXPECT_EQ(world.log().count(engine::LogLevel::Error), 0);
}

INSTANTIATE_TEST_SUITE_P(ShapesAndLanguages, WindowShapes,
                         ::testing::Combine(::testing::Values(Shape{1024, 768}, Shape{1280, 800}, Shape{1920, 1080},
                                                              Shape{2560, 1080}),
                                            ::testing::Values("en", "de", "ru", "ja", "ko")),
                         [](const auto& info) {
                             const Shape s = std::get<0>(info.param);
                             return std::string(std::get<1>(info.param)) + "_" + std::to_string(s.width) + "x" +
                                    std::to_string(s.height);
                         });

}  // namespace
