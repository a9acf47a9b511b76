// Hover scaling and the interface sounds: real time, the later change wins, the sound replays
// from its start, and the centre stays put whatever the pivot.
#include <cmath>

#include "engine/audio/audio_service.h"
#include "engine/audio/audio_source.h"
#include "game/effects/button_sound_manager.h"
#include "game/effects/hover_button_sound_manager.h"
#include "game/effects/new_hover_ui.h"
#include "tests/game/hub/hub_test_support.h"

using namespace engine;

namespace {

class HoverTest : public hubtest::HubTest {
protected:
    AudioSource& source(const char* clip) {
        AudioSource& s = app().createObject("Sound").addComponent<AudioSource>();
        s.playOnAwake = false;
        s.setClip(app().service<AudioService>().clip(clip));
        return s;
    }
    Vec2 centre(const RectTransform& r) { return r.screenRect().center(); }
    void moveTo(Vec2 p) {
        w().pointerMove(p);
        w().step();
    }
};

TEST_F(HoverTest, HoverScalingCountsRealTimeAndTheLaterChangeWins) {
    RectTransform& r = rect("Button", {0, 0}, {200, 100});
    r.object().addComponent<Image>();
    r.transform().setLocalScale({2, 2, 1});
    auto& grow = r.object().addComponent<HoverButtonSoundManager>();
    AudioSource& sound = source("hover");
    grow.audioSource = &sound;
    app().time().timeScale = 0.f;  // a paused game
    moveTo(centre(r));
    EXPECT_TRUE(sound.isPlaying());
    w().step(10);
    EXPECT_FLOAT_EQ(r.transform().localScale().x, 2.16f) << "1.08 of the rest scale, in 0.12 s of real time";
    EXPECT_FLOAT_EQ(r.transform().localScale().z, 1.08f);

    // In and out within one frame: the exit comes last and the button rests.
    moveTo({5, 5});
    w().step(12);
    PointerEvent e;
    grow.onPointerEnter(e);
    grow.onPointerExit(e);
    w().step(12);
    EXPECT_FLOAT_EQ(r.transform().localScale().x, 2.f);
    // Leaving half-way through the growth takes a full change back from where it stopped.
    moveTo(centre(r));
    w().step(2);
    const float partial = r.transform().localScale().x;
    ASSERT_GT(partial, 2.f);
    moveTo({5, 5});
    w().step(5);
    EXPECT_GT(r.transform().localScale().x, 2.f) << "still shrinking after 6 of its 7 frames";
    w().step(3);
    EXPECT_FLOAT_EQ(r.transform().localScale().x, 2.f);
    app().time().timeScale = 1.f;
}

TEST_F(HoverTest, EachEntryReplaysTheSoundFromItsStart) {
    RectTransform& r = rect("Button", {0, 0}, {200, 100});
    r.object().addComponent<Image>();
    auto& grow = r.object().addComponent<HoverButtonSoundManager>();
    AudioSource& sound = source("hover");
    grow.audioSource = &sound;
    moveTo(centre(r));
    w().step(2);
    const float into = sound.playbackTime();
    ASSERT_GT(into, 0.f);
    moveTo({5, 5});
    moveTo(centre(r));
    EXPECT_TRUE(sound.isPlaying());
    EXPECT_LT(sound.playbackTime(), into);
}

TEST_F(HoverTest, TheClickSoundRestartsAndIsSilentWithoutASource) {
    auto& clicks = app().createObject("Clicks").addComponent<ButtonSoundManager>();
    clicks.PlayClickSound();  // no source: nothing, and nothing logged
    EXPECT_EQ(w().log().count(LogLevel::Warning), 0);
    AudioSource& s = source("click");
    clicks.sfxSource = &s;
    clicks.PlayClickSound();
    w().step(2);
    const float into = s.playbackTime();
    s.pause();
    clicks.PlayClickSound();
    EXPECT_TRUE(s.isPlaying());
    EXPECT_LT(s.playbackTime(), into);
}

TEST_F(HoverTest, GrowingAboutTheCentreWhateverThePivot) {
    struct Case {
        Vec2 pivot, shift;  // shift of the anchored position at the full hover scale
    };
    // Half the size times (s - 1), towards the pivot's far side: 200 x 100 at 1.02.
    for (const Case c : {Case{{0.5f, 0.5f}, {0, 0}}, Case{{0, 0}, {-2.f, -1.f}}, Case{{1, 1}, {2.f, 1.f}}}) {
        RectTransform& r = rect("Card", {300, 200}, {200, 100});
        r.setPivot(c.pivot);
        r.object().addComponent<Image>();
        const Vec2 base = r.anchoredPosition();
        r.object().addComponent<newHoverUI>();
        const Vec2 centreBefore = centre(r);
        moveTo(centre(r));
        w().step(10);
        EXPECT_FLOAT_EQ(r.transform().localScale().x, 1.02f);
        EXPECT_NEAR(r.anchoredPosition().x, base.x + c.shift.x, 1e-3f);
        EXPECT_NEAR(r.anchoredPosition().y, base.y + c.shift.y, 1e-3f);
        EXPECT_NEAR(centre(r).x, centreBefore.x, 0.01f);
        EXPECT_NEAR(centre(r).y, centreBefore.y, 0.01f);
        moveTo({5, 5});
        w().step(10);
        EXPECT_EQ(r.anchoredPosition(), base);
        app().destroy(r.object());
        w().step();
    }
}

TEST_F(HoverTest, AFirstHoverPutsAMovedRectangleBackWhereItWasMade) {
    RectTransform& r = rect("Card", {100, 50}, {200, 100});
    r.object().addComponent<Image>();
    r.object().addComponent<newHoverUI>();
    r.setAnchoredPosition({160, 50});  // a layout moved it since
    moveTo(centre(r));
    w().step(10);
    EXPECT_NEAR(r.anchoredPosition().x, 100.f, 1e-3f);
}

}  // namespace
