// Hold-to-collect: timings, the reward and its popup, the loop's pitch and letting go.
#include <cmath>
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/render/texture.h"
#include "game/hub/zq_hold_button.h"
#include "tests/game/hub/hub_test_support.h"

using namespace engine;

namespace {

// Holds a ZQ_HoldButton down with a simulated pointer and follows its fill, its looping sound and
// the sale at the end. Each test sets the statistics, builds the button, steps one frame and then
// presses at this point, the middle of the screen, where the button lies. The fill counts seconds
// up to the hold duration; holding adds one a second and the auto-fill adds hold / autoFill a
// second. A full fill turns the eggs into gold, count times reward, and lets go of the button.
constexpr Vec2 kCentre{960, 540};

class HoldTest : public hubtest::HubTest {
protected:
    ZQ_HoldButton& holdButton() {
        RectTransform& r = rect("Hold", {0, 0}, {200, 200});
        r.object().addComponent<Image>();
        auto& b = r.object().addComponent<ZQ_HoldButton>();
        b.holdDurationStat = PlayerStat::ChickenHoldButtonTimer;
        b.autoFillDurationStat = PlayerStat::ChickenOtoButtonTimer;
        b.rewardTargetStat = PlayerStat::Gold;
        b.rewardAmountStat = PlayerStat::ChickenHoldButtonReward;
        b.rewardMultiplierStat = PlayerStat::EggCount;
        b.fillImage = &filledImage("Ring");
        // The ring lies over the button and must not catch the pointer in its place.
        b.fillImage->raycastTarget = false;
        b.multiplierTextTag = "EggText";
        b.holdSound = loopClip();
        return b;
    }
    // A quarter of a second of silence, made in memory so that no sound file is needed.
    static AudioClipPtr loopClip() {
        return std::make_shared<AudioClip>("loop", 1, std::vector<float>(AudioClip::kSampleRate / 4, 0.f));
    }
    void press() {
        w().pointerMove(kCentre);
        w().pointerDown();
    }
    // With the default reward of 2, five eggs sell for 10 gold.
    void setStats(double hold, double autoFill, double count, double reward = 2) {
        PlayerData::Set(PlayerStat::ChickenHoldButtonTimer, hold);
        PlayerData::Set(PlayerStat::ChickenOtoButtonTimer, autoFill);
        PlayerData::Set(PlayerStat::EggCount, count);
        PlayerData::Set(PlayerStat::ChickenHoldButtonReward, reward);
    }
    double gold() { return PlayerData::Get(PlayerStat::Gold); }
};

TEST_F(HoldTest, SellingTakesTheHoldTheAutoFillOrBothTogether) {
    struct Case {
        double hold, autoFill;
        bool held;
        double seconds;
    };
    // In the last case the fill grows by 1 + 2/8 = 1.25 a second, so the 2 seconds needed are
    // reached after 2 / 1.25 = 1.6.
    const Case cases[] = {
        {2, 0, true, 2.0},   // holding alone
        {2, 8, false, 8.0},  // the auto-fill alone
        {2, 8, true, 1.6},   // 1 + 2/8 of fill a second
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.hold << " " << c.autoFill << " " << c.held);
        // Each case needs a new world: gold left from the case before would end the wait below at
        // once.
        TearDown();
        SetUp();
        setStats(c.hold, c.autoFill, 5);
        ZQ_HoldButton& b = holdButton();
        w().step();
        if (c.held) press();
        const double from = app().time().time;
        ASSERT_TRUE(w().runUntil([&] { return gold() > 0; }, 1000));
        // The sale falls on a frame, so the time may be off by up to one and a half frames at 60 a
        // second.
        EXPECT_NEAR(app().time().time - from, c.seconds, 1.5 / 60.0);
        EXPECT_EQ(gold(), 10);
        EXPECT_EQ(PlayerData::Get(PlayerStat::EggCount), 0);
        EXPECT_FALSE(b.isHolding());  // a sale lets go: holding on needs a new press
        EXPECT_EQ(b.fillImage->fillAmount, 0.f);
        EXPECT_EQ(b.holdSource(), nullptr);
    }
}

TEST_F(HoldTest, LettingGoBeforeTheEndDropsTheFill) {
    setStats(2, 0, 5);
    ZQ_HoldButton& b = holdButton();
    w().step();
    press();
    w().run(1.5f);
    // 1.5 of 2 seconds held.
    EXPECT_NEAR(b.fillImage->fillAmount, 0.75f, 0.02f);
    ASSERT_NE(b.holdSource(), nullptr);
    EXPECT_TRUE(b.holdSource()->isPlaying());
    w().pointerUp();
    w().step();
    EXPECT_EQ(b.currentTime(), 0.f);
    EXPECT_EQ(b.fillImage->fillAmount, 0.f);
    EXPECT_EQ(b.holdSource(), nullptr);
    EXPECT_EQ(gold(), 0);
}

TEST_F(HoldTest, TheSaleAddsTheRewardAndPopsTheAmount) {
    setStats(2, 0, 7, 180);
    Label& counter = label("EggCounter", "EggText");
    counter.setText("7");
    ZQ_HoldButton& b = holdButton();
    b.popupSprite = Sprite::create(Texture2D::create(4, 4), {0, 0, 4, 4});
    // The popup becomes a child of its spawn point, here the button itself, which is where it is
    // looked up below.
    b.popupSpawnPoint = b.getComponent<RectTransform>();
    w().step();
    press();
    w().run(2.05f);
    EXPECT_EQ(gold(), 1260);
    EXPECT_EQ(PlayerData::Get(PlayerStat::EggCount), 0);
    EXPECT_EQ(counter.text(), "0");
    Transform* popup = b.transform().find("RewardPopup");
    ASSERT_NE(popup, nullptr);
    Transform* text = popup->find("Text");
    ASSERT_NE(text, nullptr);
    // 7 eggs at 180 make 1260, and the short form cuts 1.26K to 1.2K instead of rounding it up.
    EXPECT_EQ(text->object().getComponent<Label>()->text(), "+1.2K");
    w().run(1.f);  // the popup lives 0.97 s
    EXPECT_EQ(b.transform().find("RewardPopup"), nullptr);
}

TEST_F(HoldTest, TheLoopRisesInPitchWithTheFill) {
    setStats(2, 0, 5);
    ZQ_HoldButton& b = holdButton();
    w().step();
    press();
    w().step();
    ASSERT_NE(b.holdSource(), nullptr);
    // The expected pitches fit 0.95 + 0.25 * fill * fill: 0.95 at the start, 1.0125 at half and
    // 1.2 when full.
    EXPECT_NEAR(b.holdSource()->pitch(), 0.95f, 0.001f);
    w().run(1.f - w().dt());
    EXPECT_NEAR(b.holdSource()->pitch(), 1.0125f, 0.001f);
    // Stops two frames short of the full 2 seconds, because the sale would take the source away.
    w().run(1.f - 2 * w().dt());
    EXPECT_NEAR(b.holdSource()->pitch(), 1.2f, 0.01f);
}

TEST_F(HoldTest, APressWithNothingToSellIsIgnoredAndTheAutoFillWaits) {
    setStats(2, 8, 0);
    ZQ_HoldButton& b = holdButton();
    w().step();
    press();
    w().step();
    EXPECT_FALSE(b.isHolding());
    EXPECT_EQ(b.holdSource(), nullptr);
    // The pointer is up before there are eggs, so from here on the auto-fill works alone: 4 s at
    // 2/8 a second make 1.
    w().pointerUp();
    PlayerData::Set(PlayerStat::EggCount, 3);
    w().run(4.f);
    const float half = b.currentTime();
    EXPECT_NEAR(half, 1.f, 0.02f);
    PlayerData::Set(PlayerStat::EggCount, 0);
    w().run(2.f);
    EXPECT_EQ(b.currentTime(), half);  // frozen while there is nothing to sell
    PlayerData::Set(PlayerStat::EggCount, 3);
    // The second half needs 4 s more; the extra 0.05 s allows for frame rounding. Three eggs at 2
    // gold make 6.
    w().run(4.05f);
    EXPECT_EQ(gold(), 6);
}

TEST_F(HoldTest, CountsBeyondSinglePrecisionSellWhatAFloatHolds) {
    // 16777217 is 2^24 + 1, the first whole number a float cannot hold. It becomes 16777216, and
    // the egg that was not paid for must stay in the count.
    setStats(2, 0, 16777217, 1);
    holdButton();
    w().step();
    press();
    w().run(2.05f);
    EXPECT_EQ(gold(), 16777216);
    EXPECT_EQ(PlayerData::Get(PlayerStat::EggCount), 1);
}

TEST_F(HoldTest, SwitchingTheButtonOffWhileHeldLetsGo) {
    setStats(2, 0, 5);
    ZQ_HoldButton& b = holdButton();
    w().step();
    press();
    w().run(0.5f);
    ASSERT_TRUE(b.isHolding());
    AudioSource* loop = b.holdSource();
    ASSERT_NE(loop, nullptr);
    EXPECT_TRUE(loop->isPlaying());
    b.object().setActive(false);
    // Checked before another frame is stepped: switching off lets go at once.
    EXPECT_FALSE(b.isHolding());
    EXPECT_EQ(b.holdSource(), nullptr);
    w().step();
    b.object().setActive(true);
    // Longer than the 2 s hold, and with no auto-fill only a hold that carried on could sell.
    w().run(3.f);
    EXPECT_EQ(gold(), 0);  // the pointer still down does not count as a new press
}

TEST_F(HoldTest, NoHoldDurationMeansNoFillAndNoSale) {
    setStats(0, 8, 5);
    ZQ_HoldButton& b = holdButton();
    w().step();
    press();
    // Longer than the 8 s auto-fill, which must not sell either when the hold duration is zero.
    w().run(9.f);
    EXPECT_EQ(gold(), 0);
    EXPECT_EQ(b.currentTime(), 0.f);
    ASSERT_NE(b.holdSource(), nullptr);  // the loop still plays until the pointer lets go
    w().pointerUp();
    w().step();
    EXPECT_EQ(b.holdSource(), nullptr);
}

}  // namespace
