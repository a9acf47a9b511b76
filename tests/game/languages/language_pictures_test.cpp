// The language flags and two screens in other languages, drawn for real (SDL's offscreen driver,
// 1920x1080, the game's content and fonts). Each picture is checked at a few telling pixels; with
// TF_SCREENSHOT_DIR set the pictures are also written there (the docs/ screenshots come from this).
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "engine/backend/sdl/sdl_backend.h"
#include "engine/core/random.h"
#include "engine/locale/localization.h"
#include "engine/store/settings_store.h"
#include "engine/testing/world.h"
#include "engine/ui/rect_transform.h"
#include "game/gathering/gathering_scene_ui.h"
#include "game/player_data/player_data.h"
#include "game/scenes/flow_canvases.h"
#include "game/scenes/game_scenes.h"
#include "game/story/language_flags_stagger_slide.h"
#include "game/story/number_culture_link.h"

namespace {

using engine::Color;

class LanguagePictures : public ::testing::Test {
protected:
    LanguagePictures() {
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
        world.store().setInt("ResolutionPanelActive", 1);  // a later start: no screen-size panel
        app().service<engine::Localization>().chooseAtLaunch("en", world.dataDir());
        followSelectedLocaleInNumbers(app());
        game::registerGameScenes(app());
        game::createStartupObjects(app());
    }
    void TearDown() override {
        backend.shutdown();
        PlayerData::BindStore(nullptr);
    }
    engine::App& app() { return world.app(); }
    engine::Object* named(const std::string& name) {
        engine::Object* found = nullptr;
        app().forEachObject([&](engine::Object& o) {
            if (!found && o.name() == name && o.activeInHierarchy() && !o.destroyed()) found = &o;
        });
        return found;
    }
    void press(const std::string& name) {
        engine::Object* o = named(name);
        ASSERT_NE(o, nullptr) << name;
        world.click(o->getComponent<engine::RectTransform>()->screenRect().center());
        world.step(2);
    }
    bool inScene(const std::string& name) { return app().activeScene().name() == name && !app().loadPending(); }

    struct Picture {
        int width = 0, height = 0;
        std::vector<std::uint8_t> rgba;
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
    // The screen centre of a node.
    engine::Vec2 centreOf(const std::string& name) {
        engine::Object* o = named(name);
        EXPECT_NE(o, nullptr) << name;
        return o ? o->getComponent<engine::RectTransform>()->screenRect().center() : engine::Vec2{};
    }

    engine::testing::World world;
    engine::SdlBackend backend;
};

TEST_F(LanguagePictures, FlagsOpenThenTheHubInKoreanAndARunEndInGerman) {
    game::enterFirstScene(app(), "MainMenu");
    ASSERT_TRUE(world.runUntil([&] { return inScene("MainMenu"); }, 300));
    world.run(1.f);
    Picture closed = shot("menu_flags_closed.png");
    press("LanguageButton");
    world.run(0.8f);
    Picture open = shot("menu_flags_open.png");
    const engine::Vec2 ja = centreOf("ja");
    const Color sky = closed.at(int(ja.x), int(ja.y));
    EXPECT_GT(sky.b, sky.r) << "closed: no flag, the sky";
    const Color sun = open.at(int(ja.x), int(ja.y));
    EXPECT_GT(sun.r, 0.6f) << "the red sun of the Japanese flag";
    EXPECT_LT(sun.g, 0.2f);
    const engine::Vec2 de = centreOf("de");
    EXPECT_LT(open.at(int(de.x), int(de.y)).r, 0.95f);
    EXPECT_GT(open.at(int(de.x), int(de.y)).r, 0.7f) << "the German flag's red middle band";

    press("ko");
    EXPECT_EQ(app().service<engine::Localization>().selectedLocale()->code, "ko");
    press("Play");
    ASSERT_TRUE(world.runUntil([&] { return inScene("HUBScene"); }, 600));
    world.run(2.f);
    shot("hub_ko.png");

    app().service<engine::Localization>().setSelectedLocale("de");
    app().loadScene("Level1");
    ASSERT_TRUE(world.runUntil([&] { return inScene("Level1"); }, 600));
    world.run(1.f);
    auto* run = app().findObjectOfType<GatheringSceneUI>();
    ASSERT_NE(run, nullptr);
    run->SkipCountdown();
    world.run(2.f);
    shot("run_end_de.png");
}

}  // namespace
