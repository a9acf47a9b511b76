// Which effects count real time (they move while the game is paused) and which scaled time; and
// that each effect draws from the shared generator in its own fixed order, so a re-seed replays
// the game's whole sequence.
#include <cmath>
#include <functional>
#include <numbers>

#include "game/effects/bg_floating_items.h"
#include "game/effects/cursor_set.h"
#include "game/effects/hover_button_sound_manager.h"
#include "game/effects/menu_backdrop_drift_fx.h"
#include "game/effects/small_animators.h"
#include "game/effects/ui_button_sparkle_fx.h"
#include "game/effects/wandering_images.h"
#include "game/effects/wave_soft_color_text.h"
#include "tests/game/effects/effects_test_support.h"

using namespace engine;

namespace {

// Both tests build many effects one after another in a single world, so each part has to leave it
// fit for the next: the first resets the time scale for each case, the second silences effects
// that could draw from the shared generator during a later step.
class TimeAndDrawsTest : public fxtest::EffectsTest {};

TEST_F(TimeAndDrawsTest, AtTimeScaleZeroRealTimeEffectsMoveAndScaledOnesStand) {
    canvas();
    struct Case {
        const char* name;
        bool realTime;
        // Builds the effect and returns a reading of what it moves.
        std::function<std::function<float()>()> make;
    };
    // Each entry builds its effect and hands back a reader. The loop below runs it for a moment,
    // pauses the scaled time and compares two readings taken during the pause.
    const Case cases[] = {
        {"backdrop", true,
         [&] {
             RectTransform& r = rect("Backdrop", {}, {800, 600});
             auto& fx =
                 add<MenuBackdropDriftFX>(r.object(), [&](MenuBackdropDriftFX& b) { b.sprites = {picture("leaf")}; });
             // The captured fx is itself a reference, so the reader refers to the component and
             // not to a local of the lambda that has already returned.
             return std::function<float()>([&fx] { return fx.alive().front().rt->anchoredPosition().y; });
         }},
        {"sparkles", true,
         [&] {
             auto& fx = add<UIButtonSparkleFX>(rect("Play").object());
             // Live and pooled dots together grow with each new dot. The 13 steps of a case take
             // about 0.22 s, shorter than the shortest default life of 0.35 s, so no dot is reused
             // yet and the sum keeps rising.
             return std::function<float()>([&fx] { return static_cast<float>(fx.alive().size() + fx.pooled()); });
         }},
        {"switcher", true,
         [&] {
             Image& img = rect("Hen").object().addComponent<Image>();
             auto& sw = add<UISpriteSwitcher>(img.object(), [&](UISpriteSwitcher& s) {
                 s.spriteA = picture("a");
                 s.spriteB = picture("b");
                 // Ten paused steps are 0.167 s, a little over three periods of 0.05 s. The
                 // reading has two values only, so it differs after an odd number of switches and
                 // not after an even one; changing the period or the step count can upset this
                 // case.
                 s.secondsPerFrame = 0.05f;
             });
             return std::function<float()>([&sw] { return sw.showingA() ? 1.f : 0.f; });
         }},
        {"hover", true,
         [&] {
             RectTransform& r = rect("Button");
             auto& h = add<HoverButtonSoundManager>(r.object());
             PointerEvent e;
             // The hover starts by a direct call. The growth must still be under way when the
             // pause begins, or the scale would stand still for the wrong reason.
             h.onPointerEnter(e);
             return std::function<float()>([&r] { return r.transform().localScale().x; });
         }},
        {"floating items", false,
         [&] {
             auto& items = add<BgFloatingItems>(rect("Bg", {}, {800, 600}).object(),
                                                [&](BgFloatingItems& b) { b.sprites = {picture("acorn")}; });
             return std::function<float()>([&items] { return items.states()[0].t->transform().localPosition().x; });
         }},
        {"wave", false,
         [&] {
             Label& l = label("Title");
             l.setText("Timber");
             add<WaveSoftColorText>(l.object());
             return std::function<float()>([&l] { return l.textInfo().characters[1].vertices[0].y; });
         }},
        {"pulse", false,
         [&] {
             RectTransform& r = rect("PlayPulse");
             add<SmoothScalePulse>(r.object());
             return std::function<float()>([&r] { return r.transform().localScale().x; });
         }},
        {"fade tweens", false,
         [&] {
             Image& img = rect("Leaf").object().addComponent<Image>();
             auto& f = add<FadeMoveRightImage>(app().createObject("Ornaments"),
                                               [&](FadeMoveRightImage& fm) { fm.images = {&img}; });
             // The tween has to be running before the pause; a tween that was not started would
             // stand still anyway and prove nothing.
             f.Play();
             return std::function<float()>([&img] { return img.rectTransform().anchoredPosition().x; });
         }},
        {"wandering image", false,
         [&] {
             Image& img = rect("Cloud").object().addComponent<Image>();
             add<FloatingUIImage>(img.object());
             // Position and alpha are added up so that one reading notices a change in either.
             return std::function<float()>([&img] { return img.rectTransform().anchoredPosition().x + img.alpha(); });
         }},
        {"scroller", false,
         [&] {
             RawImage& raw = rect("Grass").object().addComponent<RawImage>();
             add<Scroller>(raw.object(), [&](Scroller& s) {
                 s._img = &raw;
                 // A speed other than zero, so that standing still can only come from the paused
                 // time.
                 s._x = 0.1f;
             });
             return std::function<float()>([&raw] { return raw.uvRect.x; });
         }},
        {"trail", false,
         [&] {
             RectTransform& dot = rect("Dot");
             // The pointer starts here and jumps to (400, 300) during the pause. That gives the
             // trail a distance to cover, which it must not do while scaled time stands.
             w().pointerMove({10, 10});
             auto& c = add<CursorSet>(app().createObject("Cursor"), [&](CursorSet& cs) { cs.trailImages = {&dot}; });
             return std::function<float()>([&c] { return c.points().empty() ? 0.f : c.points()[0].x; });
         }},
    };
    for (const Case& k : cases) {
        // The case before left the scale at zero; without this the next effect would be built and
        // started in a paused world.
        app().time().timeScale = 1.f;
        auto read = k.make();
        w().step(2);  // awake, started and running
        app().time().timeScale = 0.f;
        w().pointerMove({400, 300});
        // The first reading waits for one paused frame, so a change caused by the switch itself is
        // not taken for movement.
        w().step();  // the first paused frame
        const float before = read();
        w().step(10);
        const float after = read();
        if (k.realTime)
            EXPECT_NE(after, before) << k.name << " counts real time";
        else
            EXPECT_EQ(after, before) << k.name << " counts scaled time";
    }
    app().time().timeScale = 1.f;
}

// The draws of one backdrop spawn, one floating item, one sparkle, one pulse and one wandering
// image, replayed on a copy of the generator.
TEST_F(TimeAndDrawsTest, EachEffectDrawsInItsOwnOrder) {
    canvas();
    // A fixed seed makes the run repeatable, including the branches that depend on a drawn value.
    seed(99);
    {
        // A copy of the shared generator, taken before the effect exists. The effect advances the
        // shared one, and the copy then yields the same numbers, provided the draws below are made
        // in the effect's order, with the same kind and range.
        Random r = Random::shared();
        RectTransform& panel = rect("Panel", {}, {1000, 800});
        RectTransform& area = rect("Backdrop", {}, {}, &panel.object());
        MenuBackdropDriftFX::FxItem first;
        auto& fx = add<MenuBackdropDriftFX>(area.object(), [&](MenuBackdropDriftFX& b) {
            b.sprites = {picture("a"), picture("b"), picture("c")};
        });
        first = fx.alive().front();
        const int index = r.range(0, 3);
        const float k = r.value() * 1.f;
        // Squaring k leans the sizes towards the small end: k = 0.5 gives 64 + 19 = 83 and k = 1
        // gives 140, before the random factor.
        const float size = r.range(0.95f, 1.08f) * (64 + 76 * k * k);
        // Half the panel's height is 400, so the item is born 40 to 420 above the top edge.
        const float y = 400 + r.range(40.f, 420.f);
        float x = r.range(-500.f, 500.f);
        // The band runs from -120 to 120. The chance is drawn only for an x inside it, because &&
        // stops early, so the number of draws depends on x. A push of 150 takes x = 50 to 200 or
        // -100; its length is drawn before its side.
        if (x >= -500 + 380 && x <= -500 + 620 && r.value() < 0.18f) {
            const float push = r.range(100.f, 220.f);
            x = std::clamp(x + (r.value() < 0.5f ? -push : push), -500.f, 500.f);
        }
        // Declarators in one declaration are evaluated from left to right, so the seed is drawn
        // before the phase. Arguments of a single call would have no such order.
        const float seedV = r.range(0.f, 999.f), phase = r.range(0.f, 999.f);
        EXPECT_EQ(first.img->sprite, fx.sprites[static_cast<std::size_t>(index)]);
        EXPECT_FLOAT_EQ(first.rt->sizeDelta().x, size);
        EXPECT_FLOAT_EQ(first.rt->anchoredPosition().y, y);
        EXPECT_FLOAT_EQ(first.baseX, x) << "the first spawn has nobody to keep away from";
        EXPECT_FLOAT_EQ(first.noiseSeed, seedV);
        EXPECT_FLOAT_EQ(first.noisePhase, phase);
        // Later blocks copy the generator and then step the world. An effect still running could
        // draw in between and shift their sequence.
        area.object().setActive(false);
    }
    {
        Random r = Random::shared();
        auto& items = add<BgFloatingItems>(rect("Bg", {}, {800, 600}).object(),
                                           [&](BgFloatingItems& b) { b.sprites = {picture("seed")}; });
        const auto& s = items.states()[0];
        Vec2 d = r.insideUnitCircle();
        // The drawn point is scaled to length 1 and serves only as a direction.
        d = d * (1.f / d.length());
        const float speed = r.range(10.f, 30.f), next = r.range(2.5f, 6.f), rot = r.range(-6.f, 6.f);
        // The result is dropped but the draw must be made, or x and y below would each get the
        // wrong number.
        r.range(0.9f, 1.1f);
        const float x = r.range(-400.f, 400.f), y = r.range(-300.f, 300.f);
        const float scale = 1.2f * r.range(0.9f, 1.1f);  // the enabling after the creation draws it anew
        EXPECT_FLOAT_EQ(s.dir.x, d.x);
        EXPECT_FLOAT_EQ(s.speed, speed);
        EXPECT_FLOAT_EQ(s.nextDirChange, next);
        EXPECT_FLOAT_EQ(s.rotSpeed, rot);
        EXPECT_FLOAT_EQ(s.t->transform().localScale().x, scale);
        EXPECT_FLOAT_EQ(s.t->transform().localPosition().x, x);
        EXPECT_FLOAT_EQ(s.t->transform().localPosition().y, y);
        items.setEnabled(false);
    }
    {
        auto& fx =
            add<UIButtonSparkleFX>(rect("Play", {}, {200, 100}).object(), [](UIButtonSparkleFX& s) { s.rate = 60.f; });
        // Here the copy is taken after the effect is added, because the dot's draws come with the
        // step.
        Random r = Random::shared();
        w().step();  // one dot: dt × 60 = 1
        ASSERT_EQ(fx.alive().size(), 1u);
        const auto& p = fx.alive().front();
        const float life = 0.35f + 0.55f * r.value();
        const float size = 2.5f + 4.f * r.value();
        const float theta = r.value() * 2.f * std::numbers::pi_v<float>;
        const float c = std::cos(theta), s = std::sin(theta);
        const Vec2 j = r.insideUnitCircle();
        const float v = 18.f * (0.5f + r.value());
        const Vec2 q = r.insideUnitCircle();
        // The distance from the centre to the outline along theta, plus 3. For theta = 0 it is
        // min(100 / 1, 50 / 0.0001) = 100, so 103; the floor of 1e-4 keeps a direction along an
        // axis from dividing by zero.
        const float dist = 3.f + std::min(100.f / std::max(std::fabs(c), 1e-4f), 50.f / std::max(std::fabs(s), 1e-4f));
        EXPECT_FLOAT_EQ(p.life, life);
        EXPECT_FLOAT_EQ(p.startSize, size);
        EXPECT_NEAR(p.vel.x, c * v + q.x * v * 0.25f, 1e-4f);
        // There is no velocity term: a dot is still at its birth point in the frame that made it.
        EXPECT_NEAR(p.rt->anchoredPosition().x, c * dist + j.x * 4.f, 1e-4f);
        EXPECT_NEAR(p.rt->anchoredPosition().y, s * dist + j.y * 4.f, 1e-4f);
        fx.object().setActive(false);
    }
    {
        Random r = Random::shared();
        RectTransform& pulse = rect("Pulse");
        add<SmoothScalePulse>(pulse.object());
        const float offset = r.range(0.f, 100.f);
        w().step();
        const float t = static_cast<float>(app().time().time);
        EXPECT_NEAR(pulse.transform().localScale().x, 1.f + 0.1f * std::sin(t * 2.f + offset), 1e-5f);
    }
    {
        Random r = Random::shared();
        auto& wander = add<FloatingUIImage>(rect("Cloud").object());
        w().step();  // start
        // Two draws come before the target and must be used up, though their values are not
        // checked.
        r.range(0.f, 100.f);
        r.range(0.f, 100.f);
        const float x = r.range(-600.f, 600.f), y = r.range(-300.f, 300.f);
        EXPECT_EQ(wander.target(), (Vec2{x, y}));
    }
}

}  // namespace
