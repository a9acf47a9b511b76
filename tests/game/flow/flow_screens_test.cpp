// The flow's screens drawn for real (SDL's offscreen driver, 1920x1080, the game's content): the
// main menu, the loading panel holding for a run and for the skill tree, and the hub's Escape
// panel. Each picture is checked at a few telling pixels; with TF_SCREENSHOT_DIR set the pictures
// are also written there (the docs/ screenshots come from this).
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "engine/backend/sdl/sdl_backend.h"
#include "engine/core/random.h"
#include "engine/store/settings_store.h"
#include "engine/testing/world.h"
#include "engine/ui/rect_transform.h"
#include "game/flow/loading_screen_controller.h"
#include "game/flow/scene_transition.h"
#include "game/player_data/player_data.h"
#include "game/scenes/flow_canvases.h"
#include "game/scenes/game_scenes.h"

namespace {

using engine::Color;

class FlowScreens : public ::testing::Test {
protected:
    FlowScreens() {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    void SetUp() override {
        engine::BackendConfig cfg;
        cfg.width = 1920;
        cfg.height = 1080;
        cfg.hidden = true;
        cfg.vsync = false;
        ASSERT_TRUE(backend.init(world.app(), cfg)) << SDL_GetError();
        engine::Random::shared().initState(77);
        PlayerData::BindStore(&world.store());
        world.store().setInt("ResolutionPanelActive", 1);  // not the first start: no screen-size panel
        game::registerGameScenes(world.app());
        game::createStartupObjects(world.app());
    }
    void TearDown() override {
        backend.shutdown();
        PlayerData::BindStore(nullptr);
    }
    engine::App& app() { return world.app(); }
    bool wipeClear() {
        auto* wipe = app().findObjectOfType<SceneTransition>();
        return wipe && wipe->leafPanel->screenRect().yMin() >= 1079.5f && !app().loadPending();
    }

    struct Picture {
        int width = 0, height = 0;
        std::vector<std::uint8_t> rgba;
        // From the bottom-left, like the screen.
        Color at(int x, int yUp) const {
            const std::uint8_t* p = &rgba[(static_cast<std::size_t>(height - 1 - yUp) * width + x) * 4];
            return Color::rgb8(p[0], p[1], p[2], p[3]);
        }
    };
    Picture shot(const std::string& name) {
        const std::filesystem::path path = world.dataDir() / name;
        EXPECT_TRUE(backend.saveScreenshot(app(), path.string()));
        if (const char* dir = std::getenv("TF_SCREENSHOT_DIR"))
            std::filesystem::copy_file(path, std::filesystem::path(dir) / name,
                                       std::filesystem::copy_options::overwrite_existing);
        Picture pic;
        SDL_Surface* raw = IMG_Load(path.string().c_str());
        EXPECT_NE(raw, nullptr);
        if (!raw) return pic;
        SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(raw);
        pic.width = s->w;
        pic.height = s->h;
        pic.rgba.resize(static_cast<std::size_t>(s->w) * s->h * 4);
        for (int y = 0; y < s->h; ++y)
            std::memcpy(&pic.rgba[static_cast<std::size_t>(y) * s->w * 4],
                        static_cast<std::uint8_t*>(s->pixels) + y * s->pitch, static_cast<std::size_t>(s->w) * 4);
        SDL_FreeSurface(s);
        return pic;
    }
    static bool near(Color a, Color b, float tolerance = 6.f / 255.f) {
        return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
    }

    engine::testing::World world;
    engine::SdlBackend backend;
};

TEST_F(FlowScreens, TheMenuTheLoadingPanelAndTheEscapePanelAsDrawn) {
    game::enterFirstScene(app(), "MainMenu");
    ASSERT_TRUE(world.runUntil([&] { return app().activeScene().name() == "MainMenu" && wipeClear(); }, 200));
    world.run(0.3f);
    Picture menu = shot("main_menu.png");
    ASSERT_EQ(menu.width, 1920);
    const Color sky = menu.at(1860, 900);
    EXPECT_GT(sky.b, sky.r) << "the sky, not the leaf curtain, in the top corner";
    const Color play = menu.at(1170, 560);
    EXPECT_GT(play.g, play.r) << "the green Play button in the middle";
    EXPECT_GT(play.g, play.b);

    // A run's load, holding: the wave and the axe loop run on the wheat-tinted panel.
    LoadingScreenController& ls = *LoadingScreenController::Instance;
    ls.LoadSceneWithTransition("Level1");
    ASSERT_TRUE(world.runUntil([&] { return ls.axeLoopRunning() && ls.waveRunning(); }, 200));
    world.run(0.3f);
    Picture gathering = shot("loading_gathering.png");
    const Color wheat = ls.normalColor;
    EXPECT_TRUE(near(gathering.at(300, 540), wheat)) << "the tinted panel covers the screen";
    EXPECT_TRUE(near(gathering.at(1600, 300), wheat));
    ASSERT_TRUE(world.runUntil([&] { return !ls.isLoading(); }, 300));

    // The way back to the hub with the skill tree: its own tint and picture.
    world.run(1.f);
    ls.openAbilityPanelAfterHub = true;
    ls.LoadSceneWithTransition("HUBScene");
    ASSERT_TRUE(world.runUntil(
        [&] { return ls.AbilityImages[0]->activeSelf() && ls.AbilityImages[0]->transform().localScale().x >= 1.f; },
        300));
    world.run(0.2f);
    Picture skills = shot("loading_skills.png");
    EXPECT_TRUE(near(skills.at(300, 540), ls.AbiltyColor));
    EXPECT_FALSE(near(skills.at(960, 496), ls.AbiltyColor)) << "the skill-tree picture's top node";
    ASSERT_TRUE(world.runUntil([&] { return !ls.isLoading(); }, 300));

    // The hub's Escape panel over the farm.
    world.run(0.5f);
    world.key(engine::Key::Escape);
    world.run(0.2f);
    Picture escape = shot("escape_panel.png");
    const Color face = escape.at(700, 540);
    EXPECT_TRUE(near(face, Color::rgb8(0xfb, 0xeb, 0xc6), 12.f / 255.f)) << "the panel's cream face";
    const Color shaded = escape.at(100, 540);
    EXPECT_LT(shaded.r + shaded.g + shaded.b, 2.4f) << "the farm behind is shaded";
}

}  // namespace
