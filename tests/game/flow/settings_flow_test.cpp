// The settings in the real game: a player's way through the menu's settings window into the hub
// and a run with their music, and the choices coming back in the next launch.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>

#include "engine/audio/audio_service.h"
#include "engine/backend/headless/headless_backend.h"
#include "engine/platform/screen.h"
#include "engine/store/settings_store.h"
#include "engine/testing/world.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "game/flow/audio_settings_controller.h"
#include "game/flow/graphics_settings.h"
#include "game/flow/hub_only_music.h"
#include "game/flow/loading_screen_controller.h"
#include "game/flow/random_background_music.h"
#include "game/flow/settings_window.h"
#include "game/player_data/player_data.h"
#include "game/scenes/flow_canvases.h"
#include "tests/game/game_test_support.h"

using engine::Object;

namespace {

// Starts from 99, a level none of these tests expects, so a parameter that getFloat does not fill
// in fails the check instead of passing as 0 dB.
float decibels(engine::App& app, const char* name) {
    float v = 99.f;
    app.service<engine::AudioService>().mixer().getFloat(name, &v);
    return v;
}

// Only the stem is kept, so a clip named "a/music_menu.ogg" compares as "music_menu" whatever its
// folder or extension. A source without a clip gives an empty string, which fails a name check
// without touching null.
std::string clipName(const engine::AudioSource& s) {
    return s.clip() ? std::filesystem::path(s.clip()->name()).stem().string() : std::string();
}

// Every source of the loaded scenes feeds Music or SFX, so both sliders reach every sound.
void expectNoSourceOnMaster(engine::App& app) {
    // EXPECT rather than ASSERT, so one run names every source that is on the wrong group.
    for (engine::AudioSource* s : app.findObjectsOfType<engine::AudioSource>(true))
        EXPECT_NE(s->outputGroup(), engine::AudioGroup::Master) << s->object().name();
}

// Boots the real game on a headless world. The world is a member, so it exists before SetUp and
// outlasts TearDown, and PlayerData lets go of the store while the store is still there. Nothing
// is stored beforehand, which makes each test a first start.
class SettingsFlow : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::get().setStderr(false);
        // A fixed seed makes the draws from the shared generator repeat from run to run.
        engine::Random::shared().initState(31);
        // Bound before the boot, so start-up code that reads PlayerData already finds this world's
        // store.
        PlayerData::BindStore(&world.store());
        gametest::bootGame(app());
    }
    void TearDown() override {
        PlayerData::BindStore(nullptr);
        engine::Log::get().setStderr(true);
    }
    engine::App& app() { return world.app(); }
    std::string scene() { return app().activeScene().name(); }
    Object* named(const std::string& name) { return gametest::named(app(), name); }
    // named() finds active objects only, so a hidden one counts as missing. That is reported as a
    // failure, and the empty rectangle lets the test go on without touching null.
    engine::Rect rectOf(const std::string& name) {
        Object* o = named(name);
        EXPECT_NE(o, nullptr) << name;
        return o ? o->getComponent<engine::RectTransform>()->screenRect() : engine::Rect{};
    }
    // Clicks a point on the screen instead of calling the button's handler, so anything lying over
    // the button would get the click. Panels, dialogue and the wipe therefore have to be gone
    // first.
    void press(const std::string& name) { world.click(rectOf(name).center()); }
    bool wipeClear() { return gametest::wipeClear(app()); }
    engine::testing::World world;
};

TEST_F(SettingsFlow, MenuSettingsThenTheHubsPlaylistThenARunsOwnLoop) {
    PlayerData::Set(PlayerStat::VNIndex, 3);  // past the opening dialogue, which would cover the hub's Play
    ASSERT_TRUE(gametest::enterMenu(world, 0.f));
    expectNoSourceOnMaster(app());
    auto& mixer = app().service<engine::AudioService>().mixer();
    // 20·log10(0.8) = -1.9382 dB, the level of a slider standing at 0.8.
    EXPECT_NEAR(decibels(app(), "MusicVolume"), -1.9382f, 1e-3f) << "the stored volumes reached the mixer at launch";
    auto* menuMusic = RandomBackgroundMusic::instance.get();
    ASSERT_NE(menuMusic, nullptr);
    // A second handle that can be asked later whether the player still exists; the raw pointer
    // must not be used once the menu scene is gone.
    const engine::Ref<RandomBackgroundMusic> menuPlayer = menuMusic;
    EXPECT_EQ(clipName(*menuMusic->musicSource()), "music_menu");
    // This pointer is used again in the hub, in the run and back in the hub, so the test relies on
    // the one object outliving every scene change.
    HubOnlyMusic* levelMusic = HubOnlyMusic::instance.get();
    ASSERT_NE(levelMusic, nullptr);
    EXPECT_FALSE(levelMusic->audioSource()->isPlaying()) << "never both together";

    ASSERT_NE(named("FirstStartPanel"), nullptr) << "the first start asks for a screen size";
    press("OK");
    EXPECT_EQ(named("FirstStartPanel"), nullptr);

    press("Settings");
    ASSERT_NE(named("SettingsWindow"), nullptr);
    auto* toggle = named("Toggle")->getComponent<engine::Toggle>();
    EXPECT_FALSE(toggle->isOn()) << "shows the present, windowed mode";

    // A quarter along the music slider, all the way left on the effects one.
    engine::Rect music = named("SettingsWindow")
                             ->transform()
                             .find("Panel/Music/Slider/HandleArea")
                             ->object()
                             .getComponent<engine::RectTransform>()
                             ->screenRect();
    // The share is measured along HandleArea, so a click at 0.25 of its width sets the slider to
    // 0.25.
    world.click({music.xMin() + music.width * 0.25f, music.center().y});
    engine::Rect effects = named("SettingsWindow")
                               ->transform()
                               .find("Panel/Effects/Slider/HandleArea")
                               ->object()
                               .getComponent<engine::RectTransform>()
                               ->screenRect();
    // Ten pixels past the left end: the value stops at 0 instead of going negative, as the stored
    // 0.0 below confirms.
    world.click({effects.xMin() - 10.f, effects.center().y});
    // 20·log10(0.25) = -12.0412 dB. Zero has no finite logarithm, so the silent end of the slider
    // is the fixed floor of -80 dB.
    EXPECT_NEAR(decibels(app(), "MusicVolume"), -12.0412f, 0.01f);
    EXPECT_FLOAT_EQ(decibels(app(), "SFXVolume"), -80.f);

    // The first-start panel has a node of this name too; it closed at OK, so the first active one
    // is the settings window's.
    press("Dropdown");
    press("Item 0: 1280 x 720");
    world.step();
    EXPECT_EQ(app().screen().width, 1280);
    press("Toggle");
    EXPECT_TRUE(app().service<engine::Screen>().fullScreen());
    press("Close");
    EXPECT_EQ(named("SettingsWindow"), nullptr);
    {
        // A second store reads the file itself, not the running game's memory, so these checks
        // pass only if closing the window has already written the choices. The default of -1 is no
        // valid value, so a missing key fails.
        engine::SettingsStore onDisk;  // what a kill right now would leave
        onDisk.open(world.dataDir() / "settings.json");
        EXPECT_NEAR(onDisk.getFloat("MusicVolume", -1.0), 0.25, 0.01);
        EXPECT_EQ(onDisk.getFloat("SFXVolume", -1.0), 0.0);
        EXPECT_EQ(onDisk.getInt("ResolutionIndex", -1), 0);
    }

    press("Play");
    ASSERT_TRUE(world.runUntil([&] { return scene() == "HUBScene"; }, 300));
    world.step(2);
    expectNoSourceOnMaster(app());
    // The instance is read again because the menu's player is destroyed with its scene.
    auto* hubMusic = RandomBackgroundMusic::instance.get();
    ASSERT_NE(hubMusic, nullptr);
    EXPECT_FALSE(menuPlayer) << "the menu's player went with its scene; the hub brings its own";
    EXPECT_EQ(clipName(*hubMusic->musicSource()), "music_hub");
    // Only a rise in volume is asked for, not a level, so the check does not depend on the length
    // or curve of the fade.
    const float early = hubMusic->musicSource()->volume();
    world.run(0.3f);
    EXPECT_GT(hubMusic->musicSource()->volume(), early) << "fading in";
    EXPECT_FALSE(levelMusic->audioSource()->isPlaying());
    // Play is pressed only after the wipe has left the screen and no load is pending.
    ASSERT_TRUE(world.runUntil([&] { return wipeClear(); }, 200));

    press("Play");
    // Waits for any scene other than the hub, so the test does not fix which one a run starts in.
    ASSERT_TRUE(world.runUntil([&] { return scene() != "HUBScene"; }, 300));
    world.run(1.f);
    expectNoSourceOnMaster(app());
    EXPECT_EQ(RandomBackgroundMusic::instance.get(), nullptr) << "the run plays its own loop alone";
    EXPECT_TRUE(levelMusic->audioSource()->isPlaying());
    EXPECT_EQ(clipName(*levelMusic->audioSource()), "music_gathering");
    // The source saying that it plays is not enough; the mixer must hold a voice as well.
    EXPECT_GT(mixer.activeVoiceCount(), 0);

    LoadingScreenController& loading = *LoadingScreenController::Instance;
    // The next transition is asked for only after the present one has ended.
    ASSERT_TRUE(world.runUntil([&] { return !loading.isLoading(); }, 600));
    // Two readings tell a pause from a stop: the position in the hub must lie beyond this one, so
    // it was not rewound, and must then stand still for half a second.
    const float runTime = levelMusic->audioSource()->playbackTime();
    loading.LoadSceneWithTransition("HUBScene");
    ASSERT_TRUE(world.runUntil([&] { return scene() == "HUBScene"; }, 600));
    world.step(2);
    EXPECT_FALSE(levelMusic->audioSource()->isPlaying()) << "paused back in the hub";
    const float held = levelMusic->audioSource()->playbackTime();
    EXPECT_GT(held, runTime) << "it played on through the way back";
    world.run(0.5f);
    EXPECT_FLOAT_EQ(levelMusic->audioSource()->playbackTime(), held) << "holding its place";
    ASSERT_NE(RandomBackgroundMusic::instance.get(), nullptr);
    EXPECT_EQ(world.log().count(engine::LogLevel::Error), 0);
}

// One launch of the game on a data folder, as main() runs it on the headless display.
class Launch {
public:
    // The store is opened first and handed to the app and PlayerData before the backend starts and
    // the game boots, so everything that reads settings at launch sees the folder's saved values.
    explicit Launch(const std::filesystem::path& dir) {
        store_.open(dir / "settings.json");
        app_ = std::make_unique<engine::App>();
        app_->setDataDir(dir);
        app_->setContentDir(TF_BUILD_CONTENT);
        app_->setStore(&store_);
        PlayerData::BindStore(&store_);
        engine::BackendConfig cfg;
        // The size the window is asked for when nothing is remembered. The second launch ends up
        // 1280 wide despite it, so that width can only come from the store.
        cfg.width = 1920;
        cfg.height = 1080;
        backend_.init(*app_, cfg);
        gametest::bootGame(*app_);
        game::enterFirstScene(*app_, "MainMenu");
        // Ten frames are a sixth of a second. The wipe need not have cleared, because the test
        // calls the controllers directly instead of clicking.
        for (int i = 0; i < 10; ++i) app_->step(1.f / 60.f, 1.f / 60.f);
    }
    // The order matters: the app hears of the quit while everything still exists, and is destroyed
    // before the save, so whatever it stores on its way out is in the file. The flush finishes the
    // writing before another Launch opens the same folder.
    ~Launch() {
        app_->notifyQuit();
        backend_.shutdown();
        app_.reset();
        store_.save();
        store_.flushSync();
        PlayerData::BindStore(nullptr);
    }
    engine::App& app() { return *app_; }

private:
    // Declared first and so destroyed last: the app keeps a pointer to it.
    engine::SettingsStore store_;
    std::unique_ptr<engine::App> app_;
    engine::HeadlessBackend backend_;
};

// Each launch lives in its own block, so its destructor has saved before the next one reads the
// folder.
TEST(SettingsAcrossLaunches, VolumesAndTheScreenModeComeBack) {
    engine::Log::get().setStderr(false);
    auto log = std::make_shared<engine::CaptureSink>();
    engine::Log::get().addSink(log);
    // The process id keeps test processes running side by side out of each other's folder;
    // clearing it first removes what an earlier process with the same id left.
    const auto dir = std::filesystem::temp_directory_path() / ("timberfarm-launches-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    {
        Launch first(dir);
        auto* audio = first.app().findObjectOfType<AudioSettingsController>();
        auto* graphics = first.app().findObjectOfType<GraphicsSettings>();
        ASSERT_TRUE(audio && graphics);
        // The sliders move while the window is still closed, so their listeners must work without
        // it being opened.
        audio->musicSlider->setValue(0.25f);
        audio->sfxSlider->setValue(0.f);
        auto* window = first.app().findObjectOfType<SettingsWindow>();
        window->Open();
        graphics->resolutionDropdown->setValue(0);  // 1280 x 720
        graphics->fullscreenToggle->setIsOn(true);
        window->Close();
    }
    {
        Launch second(dir);
        // No window is opened in this launch: the mixer must have its levels from the start-up
        // alone.
        EXPECT_NEAR(decibels(second.app(), "MusicVolume"), -12.0412f, 1e-3f);
        EXPECT_FLOAT_EQ(decibels(second.app(), "SFXVolume"), -80.f);
        engine::Screen& screen = second.app().service<engine::Screen>();
        EXPECT_EQ(screen.currentResolution().width, 1280);
        EXPECT_EQ(screen.currentResolution().height, 720);
        EXPECT_TRUE(screen.fullScreen());
        EXPECT_EQ(second.app().screen().width, 1280);
        EXPECT_EQ(second.app().findObjectOfType<GraphicsSettings>()->resolutionDropdown->value(), 0);
    }
    {
        // Edited while no Launch is alive, since a live one would save its own values over this
        // when it ends.
        engine::SettingsStore edit;  // a size from a bigger desktop than this one
        edit.open(dir / "settings.json");
        edit.setInt("Screen.Width", 5120);
        edit.save();
        edit.flushSync();
    }
    // Drops the lines of the first two launches, so the counts below belong to the third alone.
    log->clear();
    {
        Launch third(dir);
        EXPECT_EQ(third.app().screen().width, third.app().service<engine::Screen>().display().desktop().width)
            << "full screen at the desktop's size";
        EXPECT_TRUE(third.app().service<engine::Screen>().fullScreen());
        int lines = 0;
        // The comparison adds 1 for each entry holding the text, so exactly one entry may mention
        // it.
        for (const auto& e : log->entries()) lines += e.text.find("remembered size") != std::string::npos;
        EXPECT_EQ(lines, 1);
        for (const auto& e : log->entries())
            if (e.level == engine::LogLevel::Error) ADD_FAILURE() << e.text;
    }
    // The log is shared by the whole process, so the sink is taken off and the console switched
    // back on for the tests that follow.
    engine::Log::get().removeSink(log);
    engine::Log::get().setStderr(true);
    std::filesystem::remove_all(dir);
}

}  // namespace
