// The settings window at 1920x1080 and the first-start panel at 1280x720, drawn for real (SDL's
// offscreen driver) and checked at telling pixels; with TF_SCREENSHOT_DIR set the pictures are
// written there (the docs/ screenshots come from this). With SDL's dummy audio driver the game
// runs silent and says so once.
#include <gtest/gtest.h>

#include "engine/audio/audio_service.h"
#include "engine/core/random.h"
#include "engine/testing/picture.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "game/flow/random_background_music.h"
#include "game/flow/settings_window.h"
#include "game/player_data/player_data.h"
#include "tests/game/game_test_support.h"

namespace {

using engine::Color;
using engine::testing::Picture;

// Boots the game in a drawn window and compares layout with picture: rectOf() gives a node's place
// on the screen, shot() the frame's pixels, and the tests sample at offsets from those rectangles,
// so most sample points move with the layout. Whatever a test wants stored must be set before
// start(), which boots the game.
class SettingsScreens : public engine::testing::PictureTest {
protected:
    // The game in a window of that size, up to the uncovered main menu.
    void start(int width, int height) {
        // The window is opened before the boot, so the game's canvases are laid out at this size
        // from the beginning.
        open(width, height);
        engine::Random::shared().initState(77);
        PlayerData::BindStore(&world.store());
        gametest::bootGame(world.app());
        // The default settling time of 0.3 s lets the menu's entrance finish before a picture is
        // taken.
        ASSERT_TRUE(gametest::enterMenu(world));
    }
    void TearDown() override { PlayerData::BindStore(nullptr); }
    engine::Rect rectOf(const std::string& path) {
        // The search goes on until a SettingsCanvas holding the path turns up. Hidden nodes are
        // found too, unlike with named(); a missing path is a failure and gives an empty
        // rectangle.
        engine::Transform* t = nullptr;
        world.app().forEachObject([&](engine::Object& o) {
            if (!t && o.name() == "SettingsCanvas") t = o.transform().find(path);
        });
        EXPECT_NE(t, nullptr) << path;
        return t ? t->object().getComponent<engine::RectTransform>()->screenRect() : engine::Rect{};
    }
};

TEST_F(SettingsScreens, TheSettingsWindowAsDrawn) {
    // Set before the boot, so the first-start panel does not lie over the window in the picture.
    gametest::laterStart(world);
    start(1920, 1080);
    world.app().findObjectOfType<SettingsWindow>()->Open();
    world.run(0.2f);
    Picture pic = shot("settings.png");
    ASSERT_EQ(pic.width, 1920);
    const engine::Rect fill = rectOf("SettingsWindow/Panel/Music/Slider/FillArea/Fill");
    const engine::Rect track = rectOf("SettingsWindow/Panel/Music/Slider/Background");
    EXPECT_NEAR(fill.width / track.width, 0.8f, 0.01f) << "the stored 0.8";
    // Sixty pixels in is clear of the fill's left edge. Comparing two channels tells the hue
    // without fixing the exact shade.
    const Color green = pic.at(static_cast<int>(fill.xMin() + 60), static_cast<int>(fill.center().y));
    EXPECT_GT(green.g, green.r) << "the green fill";
    // The fill covers 0.8 of the track, so the last fifth is bare; 20 pixels from the end lies in
    // it on any track wider than 100 pixels.
    const Color dark = pic.at(static_cast<int>(track.xMax() - 20), static_cast<int>(track.center().y));
    // Channels run from 0 to 1 and their sum from 0 to 3, so this asks for an average below a
    // third.
    EXPECT_LT(dark.r + dark.g + dark.b, 1.f) << "the dark track beyond the fill";
    const engine::Rect close = rectOf("SettingsWindow/Panel/Close");
    const Color button = pic.at(static_cast<int>(close.xMin() + 40), static_cast<int>(close.center().y));
    EXPECT_GT(button.g, button.b) << "the green Close button";
    // A fixed point near the left edge at half height, outside the settings panel.
    const Color shaded = pic.at(60, 540);
    EXPECT_LT(shaded.r + shaded.g + shaded.b, 2.f) << "the menu behind is shaded";
}

TEST_F(SettingsScreens, TheFirstStartPanelAsDrawn) {
    // No laterStart() here: without the stored answer the panel comes up by itself.
    start(1280, 720);
    Picture pic = shot("first_start_resolution.png");
    ASSERT_EQ(pic.width, 1280);
    engine::Transform* dropdown = nullptr;
    world.app().forEachObject([&](engine::Object& o) {
        if (!dropdown && o.name() == "FirstStartPanel" && o.activeInHierarchy())
            dropdown = o.transform().find("Panel/Dropdown");
    });
    ASSERT_NE(dropdown, nullptr) << "the panel shows on the first start";
    const engine::Rect d = dropdown->object().getComponent<engine::RectTransform>()->screenRect();
    const Color face = pic.at(static_cast<int>(d.xMin() + 30), static_cast<int>(d.center().y));
    // More than 2.6 of 3 is an average above 0.86 per channel, close to white.
    EXPECT_GT(face.r + face.g + face.b, 2.6f) << "the drop-down's light face";
    auto* caption = dropdown->object().transform().find("Caption")->object().getComponent<engine::Label>();
    EXPECT_EQ(caption->text(), "1280 x 720") << "the present window size";
}

TEST_F(SettingsScreens, TheDummyAudioDriverRunsSilentWithOneLogLine) {
    gametest::laterStart(world);
    start(1280, 720);
    int lines = 0;
    // rfind with position 0 can match only at the start of the text, so this counts the entries
    // beginning with "Audio:".
    for (const auto& e : world.log().entries()) lines += e.text.rfind("Audio:", 0) == 0;
    EXPECT_EQ(lines, 1);
    auto& mixer = world.app().service<engine::AudioService>().mixer();
    EXPECT_FALSE(mixer.deviceAttached());
    auto* music = RandomBackgroundMusic::instance.get();
    ASSERT_NE(music, nullptr);
    // No device pulls the sound here, so a position that moves on shows the frames themselves
    // drive playback.
    const float t = music->musicSource()->playbackTime();
    world.run(0.5f);
    EXPECT_GT(music->musicSource()->playbackTime(), t) << "the music moves on with the frames";
    EXPECT_EQ(world.log().count(engine::LogLevel::Error), 0);
}

}  // namespace
