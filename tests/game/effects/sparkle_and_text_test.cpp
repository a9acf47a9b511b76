// Button sparkles, the waving title and the button text look.
#include <cmath>
#include <vector>

#include "game/effects/menu_button_text_polish.h"
#include "game/effects/ui_button_sparkle_fx.h"
#include "game/effects/wave_soft_color_text.h"
#include "tests/game/effects/effects_test_support.h"

using namespace engine;

namespace {

// Every sparkle effect here sits on a 200 by 100 element, so the outline lies 100 from the centre
// sideways and 50 up and down. The outline test depends on those two numbers.
class SparkleTest : public fxtest::EffectsTest {
protected:
    UIButtonSparkleFX& sparkles(const std::function<void(UIButtonSparkleFX&)>& setup = {}, Vec2 pivot = {0.5f, 0.5f}) {
        RectTransform& r = rect("Play", {0, 0}, {200, 100});
        r.setPivot(pivot);
        return add<UIButtonSparkleFX>(r.object(), setup);
    }
};

TEST_F(SparkleTest, SeventyASecondAtSixtyFramesAndTheCapDropsWhatDoesNotFit) {
    canvas();
    // A life of 5 s outlasts the 60 steps, which make one second. No dot dies meanwhile, so the
    // live count equals the number emitted; the tolerance of 1 covers the fraction of a dot
    // carried between frames.
    auto& fx = sparkles([](UIButtonSparkleFX& s) { s.lifetimeRange = {5, 5}; });
    w().step(60);
    EXPECT_NEAR(static_cast<double>(fx.alive().size()), 70.0, 1.0);

    auto& capped = sparkles([](UIButtonSparkleFX& s) {
        s.maxAlive = 8;
        s.lifetimeRange = {0.5f, 0.5f};
    });
    // At 70 a second a frame brings about 1.17 dots, so 20 frames would bring 23 and the cap of 8
    // is met after about 7. Only 0.33 s has passed, less than the life of 0.5 s, so none has left
    // yet.
    w().step(20);
    EXPECT_EQ(capped.alive().size(), 8u);
    w().step(12);  // the first eight die at 0.5 s; emission resumes without a backlog
    EXPECT_LE(capped.alive().size(), 8u);
    EXPECT_GE(capped.alive().size(), 1u);
    // A dead dot goes to the pool and is used again, so live and pooled together count the dots
    // that were ever created.
    EXPECT_LE(capped.alive().size() + capped.pooled(), 8u) << "never more dots made than were alive at once";
}

TEST_F(SparkleTest, ADotOfNoLifeShowsOnceAndStopLetsTheLiveOnesFinish) {
    canvas();
    auto& fx = sparkles([](UIButtonSparkleFX& s) { s.lifetimeRange = {0, 0}; });
    // One frame is worth 70 / 60 = 1.17 dots: one is born and the rest is carried over.
    w().step();
    ASSERT_EQ(fx.alive().size(), 1u) << "born and shown in its frame";
    // The dot's object is kept now because its entry leaves the list when it dies. The object
    // itself stays in the pool, so it can still be asked whether it is active.
    Object* dot = &fx.alive().front().rt->object();
    // Without the stop the next step would emit again, and the list would not be empty.
    fx.Stop();
    w().step();
    EXPECT_TRUE(fx.alive().empty());
    EXPECT_FALSE(dot->activeSelf()) << "recycled at the next step";

    auto& slow = sparkles([](UIButtonSparkleFX& s) { s.lifetimeRange = {0.5f, 0.5f}; });
    w().step(6);
    slow.Stop();
    const std::size_t live = slow.alive().size();
    ASSERT_GT(live, 0u);
    // The same front dot is compared before and after one step. It is about 0.1 s old with a life
    // of 0.5 s, so it cannot die in between and give its place to another.
    const float alphaBefore = slow.alive().front().img->alpha();
    w().step();
    EXPECT_LE(slow.alive().size(), live) << "no new dots";
    EXPECT_LT(slow.alive().front().img->alpha(), alphaBefore) << "the live ones fade";
    // Thirty steps are 0.5 s, a whole life, and even the youngest dot is already a step old.
    w().step(30);
    EXPECT_TRUE(slow.alive().empty());
}

// Without radius and jitter a dot is born on the outline itself, along axes too, and around the
// element's centre whatever its pivot.
TEST_F(SparkleTest, DotsAreBornOnTheOutlineAroundTheCentre) {
    canvas();
    for (const Vec2 pivot : {Vec2{0.5f, 0.5f}, Vec2{0.f, 0.f}, Vec2{1.f, 0.3f}}) {
        auto& fx = sparkles(
            [](UIButtonSparkleFX& s) {
                // With radius, jitter and drift at zero nothing moves a dot off its birth point,
                // and the long life keeps them all for the check.
                s.radius = 0;
                s.jitter = 0;
                s.driftSpeed = 0;
                s.lifetimeRange = {5, 5};
            },
            pivot);
        w().step(30);
        // About 35 dots are due after 30 frames. The lower bound makes sure the loop below has
        // something to check.
        ASSERT_GT(fx.alive().size(), 20u);
        for (const auto& p : fx.alive()) {
            const Vec2 at = p.rt->anchoredPosition();
            // The larger of |x| / 100 and |y| / 50 is 1 exactly on the outline: (100, 20) gives
            // max(1, 0.4) = 1, while (50, 25), halfway in, gives 0.5. The same test serves all
            // three pivots because positions are measured from the centre.
            EXPECT_NEAR(std::max(std::fabs(at.x) / 100.f, std::fabs(at.y) / 50.f), 1.f, 1e-3f)
                << "pivot " << pivot.x << "," << pivot.y << " at " << at.x << "," << at.y;
        }
    }
}

TEST_F(SparkleTest, WithoutARectangleItWarnsAndSwitchesOff) {
    Object& o = app().createObject("Plain");
    auto& fx = add<UIButtonSparkleFX>(o);
    EXPECT_FALSE(fx.enabled());
    EXPECT_TRUE(w().log().contains("must sit on an interface element"));
}

class WaveTest : public fxtest::EffectsTest {
protected:
    struct Plain {
        std::vector<CharacterInfo> chars;
    };
    // Returns a copy of the characters from a freshly built mesh. The wave moves the label's own
    // vertices, so a reference would follow them and each difference would come out as zero.
    Plain plain(Label& l) {
        l.forceMeshUpdate();
        return {l.textInfo().characters};
    }
};

TEST_F(WaveTest, VisibleLettersBobByTheirIndexAndBlanksStay) {
    canvas();
    struct Case {
        const char* text;
    };
    // A blank between letters, four characters of several bytes each, and no text at all. The
    // second shows that letters are counted as characters, not bytes.
    for (const Case k : {Case{"a b"}, Case{"木材农场"}, Case{""}}) {
        Label& l = label(std::string("Title_") + k.text);
        l.rectTransform().setSizeDelta({600, 100});
        l.setText(k.text);
        const auto before = plain(l);
        auto& wave = add<WaveSoftColorText>(l.object());
        w().step();
        // Read after the step, so it is the same time the wave used in that frame.
        const float t = static_cast<float>(app().time().time);
        const auto& now = l.textInfo().characters;
        ASSERT_EQ(now.size(), before.chars.size()) << k.text;
        int shown = 0;
        for (const auto& c : before.chars) shown += c.isVisible ? 1 : 0;
        EXPECT_EQ(shown, std::string(k.text) == "a b" ? 2 : (*k.text ? 4 : 0)) << k.text;
        for (std::size_t i = 0; i < now.size(); ++i) {
            const float dy = now[i].vertices[0].y - before.chars[i].vertices[0].y;
            if (!before.chars[i].isVisible) {
                EXPECT_EQ(dy, 0.f) << k.text << " blank " << i;
                continue;
            }
            // The index counts blanks too: in "a b" the b is character 2, so its phase is 0.6
            // ahead of the a, not 0.3. The height swings by 8 either way.
            EXPECT_NEAR(dy, std::sin(0.3f * i + t * 3.f) * 8.f, 1e-3f) << k.text << " char " << i;
            EXPECT_EQ(now[i].colors[2], wave.colorAt(static_cast<int>(i), t));
        }
        // Switched off so that this label and its wave do not run on during the next case.
        l.object().setActive(false);
    }
}

TEST_F(WaveTest, ThePaletteGoesBackAndForthFromItsFirstColourAtTimeZero) {
    canvas();
    Label& l = label("Title");
    auto& wave = add<WaveSoftColorText>(l.object());
    EXPECT_FLOAT_EQ(wave.offsetAt(0, 0.f), 0.f);
    EXPECT_EQ(wave.colorAt(0, 0.f), wave.palette[0]);
    EXPECT_NEAR(wave.offsetAt(2, 0.f), std::sin(0.6f) * 8.f, 1e-5f) << "the second letter of \"a b\"";
    struct Case {
        float t;
        std::size_t entry;
    };
    // 0.6 steps a second over 3 steps and back: entry 3 at 5 s, entry 0 again at 10 s.
    for (const Case k : {Case{5.f, 3}, Case{10.f, 0}, Case{1.6666667f, 1}}) {
        // At these times the position falls on a whole step, for example 1.6666667 × 0.6 = 1, so
        // the colour is the entry itself and not a blend of two. The small tolerance is for the
        // rounding of that product.
        const Color c = wave.colorAt(0, k.t), e = wave.palette[k.entry];
        EXPECT_NEAR(c.r, e.r, 1e-4f) << k.t;
        EXPECT_NEAR(c.b, e.b, 1e-4f) << k.t;
    }
    wave.palette = {{0.1f, 0.2f, 0.3f, 1.f}};
    EXPECT_EQ(wave.colorAt(5, 3.f), wave.palette[0]) << "one colour is used as it stands";
}

class PolishTest : public fxtest::EffectsTest {};

TEST_F(PolishTest, EachLabelGetsItsOwnStyledMaterial) {
    canvas();
    Label& a = label("A");
    Label& b = label("B");
    a.setColor({0.2f, 0.3f, 0.4f, 1});
    b.setColor({0.2f, 0.3f, 0.4f, 1});
    // A copy of the pointer, so the original material can still be reached after the labels have
    // moved to their own.
    const FontMaterialPtr shared = a.fontSharedMaterial();
    ASSERT_TRUE(shared);
    // The number is copied as well: comparing the material with itself later would hide a change
    // made in place.
    const float sharedOutline = shared->outlineWidth;
    struct Case {
        bool override;
        Color expect;
    };
    // The order matters. Without the override the labels must still show their own colour, and the
    // second case replaces it for good.
    for (const Case k : {Case{false, {0.2f, 0.3f, 0.4f, 1}}, Case{true, Color::rgb8(245, 250, 246)}}) {
        auto& polish = add<MenuButtonTextPolish>(app().createObject("Polish"), [&](MenuButtonTextPolish& p) {
            p.texts = {&a, nullptr, &b};  // an empty entry is skipped
            p.overrideTextColor = k.override;
        });
        w().step();
        for (Label* l : {&a, &b}) {
            EXPECT_EQ(l->color(), k.expect) << k.override;
            const FontMaterialPtr& m = l->fontSharedMaterial();
            EXPECT_NE(m, shared);
            EXPECT_FLOAT_EQ(m->outlineWidth, 0.075f);
            EXPECT_EQ(m->outlineColor, Color::rgb8(18, 28, 24));
            EXPECT_TRUE(m->isKeywordEnabled("UNDERLAY_ON"));
            EXPECT_NEAR(m->underlayColor.a, 170.f / 255, 1e-6f);
            EXPECT_FLOAT_EQ(m->underlayOffsetX, 0.18f);
            EXPECT_FLOAT_EQ(m->underlayOffsetY, -0.28f);
            EXPECT_FLOAT_EQ(m->underlaySoftness, 0.02f);
        }
        // Two labels on one styled copy would pass the checks above, so the copies are compared
        // with each other too.
        EXPECT_NE(a.fontSharedMaterial(), b.fontSharedMaterial());
        polish.texts.clear();
        polish.Apply();  // an empty list does nothing
    }
    EXPECT_FLOAT_EQ(shared->outlineWidth, sharedOutline) << "the font's shared material stays untouched";
}

}  // namespace
