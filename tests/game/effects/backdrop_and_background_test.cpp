// The menu's falling backdrop and its painted background.
#include <cmath>

#include "game/effects/menu_backdrop_drift_fx.h"
#include "game/effects/menu_soft_background.h"
#include "tests/game/effects/effects_test_support.h"

using namespace engine;
using Fx = MenuBackdropDriftFX;

namespace {

class BackdropTest : public fxtest::EffectsTest {
protected:
    // The area stretches over its parent: a panel of `size`.
    Fx& backdrop(Vec2 size = {1280, 720}) {
        // The panel's size decides how far items fall; the 10 by 10 given to the area below does
        // not count. add() wakes the component, so a first batch has spawned by the time this
        // returns.
        RectTransform& panel = rect("Panel", {0, 0}, size);
        RectTransform& r = rect("Backdrop", {0, 0}, {10, 10}, &panel.object());
        return add<Fx>(r.object(), [this](Fx& fx) { fx.sprites = {picture("leaf"), picture("log")}; });
    }
};

TEST_F(BackdropTest, FirstFrameHoldsElevenPlusElevenAboveTheTopEdge) {
    // Seeded before backdrop() because waking already draws random numbers for the first eleven
    // items.
    seed(7);
    canvas();
    Fx& fx = backdrop();
    EXPECT_EQ(fx.alive().size(), 11u) << "the enabling step";
    const float h = 720.f;
    w().step();
    ASSERT_EQ(fx.alive().size(), 22u);
    for (const Fx::FxItem& it : fx.alive()) {
        // Heights count from the middle of the area, so the top edge is at 360 and spawns lie
        // between 400 and 780. One frame at 55 px/s takes off at most 0.92, within the 1 px
        // allowed.
        const float y = it.rt->anchoredPosition().y;
        // Each fell for at most one frame at up to 55 px/s since its spawn.
        EXPECT_GE(y, h / 2 + 40 - 1) << "spawned at least 40 px above the top";
        EXPECT_LE(y, h / 2 + 420);
    }
}

TEST_F(BackdropTest, OpacityFadesInSwayStaysNearItsBaseAndItemsRecycleBelowTheEdge) {
    seed(11);
    canvas();
    Fx& fx = backdrop({1280, 200});  // a short area, so items cross it within a minute
    w().step();
    // A copy, because the record leaves alive() when the item is recycled and a reference into the
    // list would go stale. Its pointers stay usable, since the object is switched off and kept for
    // reuse.
    const Fx::FxItem first = fx.alive().front();
    EXPECT_LT(first.img->alpha(), first.baseAlpha * 0.1f) << "a fresh item starts faint";
    float lastX = first.rt->anchoredPosition().x;
    // 27 frames of 1/60 s make up the 0.45 s of the fade.
    for (int f = 0; f < 27; ++f) {
        w().step();
        const float x = first.rt->anchoredPosition().x;
        EXPECT_LT(std::fabs(x - lastX), 0.5f) << "the sway changes smoothly";
        lastX = x;
    }
    EXPECT_NEAR(first.img->alpha(), first.baseAlpha, 1e-4f) << "full after 0.45 s";
    // Follow the first item down until it is recycled.
    float before = first.rt->anchoredPosition().y;
    int frames = 0;
    // The height is saved ahead of each step, so after the loop before holds the last one in
    // flight, while the item keeps the one at which it was taken out, below -280. The cap of 3600
    // frames turns an item that never leaves into a failure instead of a hang.
    while (first.go->activeInHierarchy() && frames < 60 * 60) {
        before = first.rt->anchoredPosition().y;
        w().step();
        ++frames;
        for (const Fx::FxItem& it : fx.alive()) {
            EXPECT_LE(it.img->alpha(), Fx::ALPHA_HI + 1e-6f);
            EXPECT_LE(std::fabs(it.rt->anchoredPosition().x - it.baseX), it.xDrift * 1.01f + 1e-3f);
            EXPECT_GE(it.xDrift, Fx::X_DRIFT_LO);
            EXPECT_LE(it.xDrift, Fx::X_DRIFT_HI);
        }
    }
    ASSERT_FALSE(first.go->activeInHierarchy()) << "the first item left through the bottom";
    EXPECT_GE(before, -100.f - 180.f) << "still in flight 180 px below the edge";
    EXPECT_LT(first.rt->anchoredPosition().y, -100.f - 180.f);
    EXPECT_EQ(fx.alive().size(), 21u);
    w().step();
    EXPECT_EQ(fx.alive().size(), 22u) << "a new one in the next frame";
    EXPECT_LE(fx.madeCount(), 23u) << "items are reused, not made anew";
}

TEST_F(BackdropTest, AboutOneDrawInFiveFromTheMiddleBandIsPushedAside) {
    seed(2024);
    canvas();
    Fx& fx = backdrop();
    const float wdt = 1000.f;
    int inBand = 0, pushed = 0;
    for (int i = 0; i < 20000; ++i) {
        // Copies the shared generator without advancing it, so drawn is the number the method is
        // about to draw itself. This holds as long as the method draws its x first and over the
        // same range.
        Random replay = Random::shared();
        const float drawn = replay.range(-wdt / 2, wdt / 2);
        const float x = fx.PickXFullWidthSoftAvoid(wdt);
        EXPECT_GE(x, -wdt / 2);
        EXPECT_LE(x, wdt / 2);
        // The band here runs from -120 to 120, 24 percent of the width. That is about 4800 of
        // 20000 draws, hence the floor of 4000 below.
        if (drawn >= -wdt / 2 + 0.38f * wdt && drawn <= -wdt / 2 + 0.62f * wdt) {
            ++inBand;
            if (x != drawn) ++pushed;
        } else {
            EXPECT_EQ(x, drawn) << "outside the band a draw stands";
        }
    }
    ASSERT_GT(inBand, 4000);
    EXPECT_NEAR(static_cast<double>(pushed) / inBand, 0.18, 0.02);
}

TEST_F(BackdropTest, WithoutPicturesNothingSpawns) {
    canvas();
    RectTransform& r = rect("Backdrop", {0, 0}, {800, 600});
    // No setup, so sprites stays empty while the enabling and three steps get their chance to
    // spawn.
    Fx& fx = add<Fx>(r.object());
    w().step(3);
    EXPECT_TRUE(fx.alive().empty());
}

class SoftBackgroundTest : public fxtest::EffectsTest {};

TEST_F(SoftBackgroundTest, PaintsTheBlendAndTheGlow) {
    canvas();
    Image& img = rect("Background").object().addComponent<Image>();
    // An odd side gives a true middle pixel: 32 of 0 to 64 is exactly half, so the glow has its
    // full weight there and the two row colours blend evenly.
    MenuSoftBackground& bg = add<MenuSoftBackground>(img.object(), [](MenuSoftBackground& b) { b.resolution = 65; });
    const auto& tex = bg.texture();
    ASSERT_TRUE(tex);
    EXPECT_EQ(tex->width(), 65);
    EXPECT_EQ(img.sprite, bg.picture());
    EXPECT_EQ(img.type, Image::Type::Sliced);
    const Color c = tex->getPixel(32, 32), corner = tex->getPixel(0, 0), topCorner = tex->getPixel(64, 64);
    EXPECT_GT(c.g, corner.g) << "the centre glows lighter than both edges";
    EXPECT_GT(c.g, topCorner.g);
    EXPECT_GT(corner.g, topCorner.g) << "row 0, drawn at the bottom, carries the lighter top colour";
    // At a corner the glow weighs 0.01 of its strength: almost exactly the row colour.
    EXPECT_NEAR(corner.r, bg.topColor.r + (bg.centerGlow.r - bg.topColor.r) * 0.35f * (1 - 1.4f * std::sqrt(0.5f)),
                2.f / 255);
    // The glow's share here is 0.35 * 0.01 = 0.0035, less than one step of 1/255, so the plain top
    // colour fits the tolerance.
    EXPECT_NEAR(corner.g, bg.topColor.g, 2.f / 255);

    struct Case {
        float strength;
        int x, y;
        Color expect;
    };
    const Case cases[] = {
        {1.f, 32, 32, bg.centerGlow},  // the centre is the glow
        {0.f,
         32,
         32,
         {(bg.topColor.r + bg.bottomColor.r) / 2, (bg.topColor.g + bg.bottomColor.g) / 2,
          (bg.topColor.b + bg.bottomColor.b) / 2, 1}},  // a plain two-colour blend
    };
    for (const Case& k : cases) {
        bg.centerStrength = k.strength;
        bg.Generate();
        EXPECT_EQ(bg.texture(), tex) << "a colour change repaints the same texture";
        const Color p = tex->getPixel(k.x, k.y);
        EXPECT_NEAR(p.r, k.expect.r, 1.f / 255) << k.strength;
        EXPECT_NEAR(p.g, k.expect.g, 1.f / 255) << k.strength;
        EXPECT_NEAR(p.b, k.expect.b, 1.f / 255) << k.strength;
    }
}

TEST_F(SoftBackgroundTest, ANewResolutionMakesANewTextureAndAnOutOfRangeOneIsHeld) {
    canvas();
    Image& img = rect("Background").object().addComponent<Image>();
    MenuSoftBackground& bg = add<MenuSoftBackground>(img.object());
    // Held by value, so they still name the old texture and picture after bg has moved on to new
    // ones.
    const auto first = bg.texture();
    const auto firstPicture = bg.picture();
    EXPECT_EQ(first->width(), 256);
    struct Case {
        int asked, side;
    };
    // The side is held between 64 and 512: 128 stands, 1 and 0 are raised, 4096 is lowered. The
    // loop ends on 512, unlike the default 256, so the texture compared afterwards has to be a new
    // one.
    for (const Case k : {Case{128, 128}, Case{1, 64}, Case{0, 64}, Case{4096, 512}}) {
        bg.resolution = k.asked;
        bg.Generate();
        EXPECT_EQ(bg.texture()->width(), k.side) << k.asked;
        const Color p = bg.texture()->getPixel(k.side / 2, k.side / 2);
        EXPECT_FALSE(std::isnan(p.r)) << k.asked;
    }
    EXPECT_NE(bg.texture(), first);
    EXPECT_NE(bg.picture(), firstPicture);
    // The image must be handed the new picture as well, or it would go on showing the old one.
    EXPECT_EQ(img.sprite, bg.picture());
}

}  // namespace
