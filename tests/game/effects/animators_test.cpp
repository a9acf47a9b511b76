// Floating background items, the small animators, wandering images, the texture scroll and the
// cursor trail.
#include <cmath>

#include "engine/platform/cursor.h"
#include "game/effects/bg_floating_items.h"
#include "game/effects/cursor_set.h"
#include "game/effects/small_animators.h"
#include "game/effects/wandering_images.h"
#include "tests/game/effects/effects_test_support.h"

using namespace engine;

namespace {

// Adds nothing to EffectsTest; the tests lean on its add(), which fills a component's fields while
// its object sleeps and then wakes it. What a lambda sets is in place at the first enabling, while
// what a test sets later acts on a component that is already running.
class AnimatorsTest : public fxtest::EffectsTest {};

// The null in the middle makes the index visible: entries 0 and 2 alone get a state, yet the
// second name ends in _2, its place in sprites and not in states().
TEST_F(AnimatorsTest, FloatingItemsSkipEmptyEntriesKeepTheirIndexAndWrap) {
    canvas();
    RectTransform& small = rect("Background", {0, 0}, {10, 10});
    auto& items = add<BgFloatingItems>(small.object(), [this](BgFloatingItems& b) {
        b.sprites = {picture("a"), nullptr, picture("b")};
        b.scaleRandomness = 0.f;
    });
    ASSERT_EQ(items.states().size(), 2u);
    EXPECT_EQ(items.states()[0].t->name(), "BgFloat_a_0");
    EXPECT_EQ(items.states()[1].t->name(), "BgFloat_b_2");
    EXPECT_TRUE(items.states()[0].isUI);
    EXPECT_EQ(items.GetAreaSize(), (Vec2{1600, 900})) << "a rectangle of 10 by 10 is too small";
    for (const auto& s : items.states()) {
        EXPECT_FLOAT_EQ(s.t->transform().localScale().x, 1.2f) << "no randomness: exactly the scale";
        EXPECT_FLOAT_EQ(s.graphic->alpha(), 0.25f);
        EXPECT_FALSE(s.graphic->raycastTarget);
    }

    small.setSizeDelta({800, 600});
    EXPECT_EQ(items.GetAreaSize(), (Vec2{800, 600}));
    // states() gives read access, so the const is cast away to write into the component's own
    // record; changing a copy would leave the moving item as it was.
    BgFloatingItems::ItemState& s = const_cast<BgFloatingItems::ItemState&>(items.states()[0]);
    s.dir = {1, 0};
    s.speed = 30;
    // Keeps a new random direction from being picked during the step, which could turn the item
    // away from the edge.
    s.nextDirChange = 100;
    // One frame of 1/60 s at speed 30 adds 0.5, so 549.9 becomes 550.4 and crosses the limit. The
    // item comes out at exactly -550, without the 0.4 of overshoot.
    s.t->transform().setLocalPosition({549.9f, 0, 0});
    w().step();
    EXPECT_FLOAT_EQ(s.t->transform().localPosition().x, -550.f) << "past +550 it goes on at -(400 + 150)";

    // Off and on again: the items stay where they were, with new scale factors.
    items.scaleRandomness = 0.5f;
    Object* first = s.t;
    const Vec3 at = first->transform().localPosition();
    items.setEnabled(false);
    items.setEnabled(true);
    ASSERT_EQ(items.states().size(), 2u);
    EXPECT_EQ(items.states()[0].t, first);
    EXPECT_EQ(first->transform().localPosition(), at);
    EXPECT_NE(first->transform().localScale().x, 1.2f);
}

TEST_F(AnimatorsTest, FloatingItemsCanBeDestroyedOnDisable) {
    canvas();
    RectTransform& r = rect("Background", {0, 0}, {800, 600});
    auto& items = add<BgFloatingItems>(r.object(), [this](BgFloatingItems& b) {
        b.sprites = {picture("a"), picture("b")};
        b.destroySpawnedOnDisable = true;
    });
    // Taken while the list still holds it, because disabling empties states().
    Object* first = items.states()[0].t;
    items.setEnabled(false);
    EXPECT_TRUE(items.states().empty());
    EXPECT_TRUE(first->destroyed());
    items.setEnabled(true);
    EXPECT_EQ(items.states().size(), 2u) << "the next enabling rebuilds";
}

TEST_F(AnimatorsTest, SpriteSwitcherFlipsInRealTimeAndHoldsItsShortestPeriod) {
    canvas();
    const SpritePtr a = picture("a"), b = picture("b");
    Image& img = rect("Hen").object().addComponent<Image>();
    auto& sw = add<UISpriteSwitcher>(img.object(), [&](UISpriteSwitcher& s) {
        s.spriteA = a;
        s.spriteB = b;
    });
    EXPECT_EQ(img.sprite, a);
    // Zero is raised to 0.01 s, shorter than a frame of about 0.0167 s, so a switch is due at
    // every step. Only one may happen per step: two would bring the old sprite back and fail the
    // comparison below.
    sw.SetSpeed(0.f);
    EXPECT_FLOAT_EQ(sw.secondsPerFrame, 0.01f);
    for (int f = 0; f < 4; ++f) {
        const SpritePtr was = img.sprite;
        w().step();
        EXPECT_NE(img.sprite, was) << "a switch at every frame";
    }
    sw.SetPlaying(false);
    const SpritePtr held = img.sprite;
    w().step(3);
    EXPECT_EQ(img.sprite, held);

    // With spriteA left empty the image shows spriteB from the start, and one second of steps must
    // not blank it by flipping to the empty side.
    Image& onlyB = rect("Marker").object().addComponent<Image>();
    add<UISpriteSwitcher>(onlyB.object(), [&](UISpriteSwitcher& s) { s.spriteB = b; });
    EXPECT_EQ(onlyB.sprite, b);
    w().step(60);
    EXPECT_EQ(onlyB.sprite, b) << "one sprite never switches";
}

TEST_F(AnimatorsTest, FadeMoveRightSlidesFadesAndDestroysOnlyWhenAsked) {
    canvas();
    struct Case {
        bool destroy;
    };
    for (const Case k : {Case{true}, Case{false}}) {
        Image& img = rect("Leaf", {10, 20}).object().addComponent<Image>();
        auto& fade = add<FadeMoveRightImage>(app().createObject("Ornaments"), [&](FadeMoveRightImage& f) {
            f.images = {&img, nullptr};
            f.destroyOnComplete = k.destroy;
        });
        fade.Play();
        // The Ref turns false once its object is gone, so it can still be asked after the run. In
        // the destroying case img must not be touched any more, which is why its position and
        // alpha are read in the other branch.
        const engine::Ref<Object> leaf(&img.object());
        w().run(0.6f);
        if (k.destroy) {
            EXPECT_FALSE(leaf) << "the image went with its object";
            // Emptied so that the check sees just what the second Play logs. The list still has
            // two entries, neither usable, and that differs from the empty list that earns the
            // warning at the end.
            w().log().clear();
            fade.Play();  // the destroyed image is skipped without a word
            EXPECT_FALSE(w().log().contains("Images array"));
        } else {
            ASSERT_TRUE(leaf);
            EXPECT_FALSE(leaf->destroyed());
            // The slide covers 100 px to the right, 10 + 100 = 110, and leaves y alone.
            EXPECT_FLOAT_EQ(img.rectTransform().anchoredPosition().x, 110.f);
            EXPECT_FLOAT_EQ(img.rectTransform().anchoredPosition().y, 20.f);
            EXPECT_FLOAT_EQ(img.alpha(), 0.f);
        }
    }
    auto& empty = add<FadeMoveRightImage>(app().createObject("None"));
    empty.Play();
    EXPECT_TRUE(w().log().contains(LogLevel::Warning, "Images array boş!"));
}

TEST_F(AnimatorsTest, WanderingImagesStayInTheirAreaAndTheScrollerMovesAWidthInTenSeconds) {
    canvas();
    Image& cloud = rect("Cloud", {0, 0}, {50, 30}).object().addComponent<Image>();
    auto& wander = add<FloatingUIImage>(cloud.object(), [](FloatingUIImage& f) { f.speed = 400.f; });
    // 1800 frames are 30 s. The limits use ASSERT so that the first frame outside them ends the
    // test instead of repeating the failure; the small margins allow for float rounding.
    for (int f = 0; f < 60 * 30; ++f) {
        w().step();
        const Vec2 p = cloud.rectTransform().anchoredPosition();
        ASSERT_LE(std::fabs(p.x), 600.f + 1e-3f);
        ASSERT_LE(std::fabs(p.y), 300.f + 1e-3f);
        ASSERT_LE(std::fabs(cloud.transform().localRotationZ()), 3.f + 1e-4f);
        ASSERT_GE(cloud.alpha(), 0.3f - 1e-5f);
        ASSERT_LE(cloud.alpha(), 0.6f + 1e-5f);
        ASSERT_LE(std::fabs(wander.target().x), 600.f);
    }

    RawImage& grass = rect("Grass").object().addComponent<RawImage>();
    auto& scroll = add<Scroller>(grass.object(), [&](Scroller& s) {
        s._img = &grass;
        s._x = 0.1f;
    });
    // 0.1 per second for 10 s adds up to 1. The offset stays at 1 instead of wrapping to 0, and
    // the tolerance absorbs the error of summing 600 small steps.
    w().run(10.f);
    EXPECT_NEAR(grass.uvRect.x, 1.f, 1e-3f);
    EXPECT_FLOAT_EQ(grass.uvRect.width, 1.f);
    scroll._x = 0.f;
    w().run(1.f);
    EXPECT_NEAR(grass.uvRect.x, 1.f, 1e-3f);
}

TEST_F(AnimatorsTest, TrailClosesItsGapsByFrameTimeAndFadesFromYellowToWhite) {
    canvas();
    std::vector<Ref<RectTransform>> trail;
    for (int i = 0; i < 5; ++i) trail.push_back(&rect("Dot" + std::to_string(i), {}, {10, 10}));
    for (auto& r : trail) r->object().addComponent<Image>();
    w().pointerMove({100, 100});
    auto& set = add<CursorSet>(app().createObject("Cursor"), [&](CursorSet& c) {
        c.trailImages = trail;
        c.cursorVisibility = false;
    });
    w().step();  // start
    EXPECT_FALSE(app().service<CursorService>().visible());
    // Five images share the range evenly: saturation is 1 - i / 4, from full yellow at the head to
    // white at the tail.
    const float sats[] = {1.f, 0.75f, 0.5f, 0.25f, 0.f};
    for (int i = 0; i < 5; ++i) {
        float h, s, v;
        trail[i]->getComponent<Image>()->color().toHSV(h, s, v);
        EXPECT_NEAR(s, sats[i], 1e-4f) << i;
        EXPECT_FALSE(trail[i]->getComponent<Image>()->raycastTarget);
    }
    // The first frame already moved them; set a known start.
    struct Case {
        float dt, head, follower;
    };
    // The head closes 30 * dt of its gap and a follower 20 * dt, both capped at 1. At 1/60 s that
    // is 0.5 and 1/3; at 0.1 s it would be 3 and 2, so the cap makes them land on the goal instead
    // of shooting past it.
    for (const Case k : {Case{1.f / 60, 0.5f, 1.f / 3}, Case{1.f / 30, 1.f, 2.f / 3}, Case{0.1f, 1.f, 1.f}}) {
        auto before = set.points();
        app().step(k.dt, k.dt);
        const Vec3 goal{100 + 35, 100 - 50, 0};
        const auto& now = set.points();
        EXPECT_NEAR(now[0].x, before[0].x + (goal.x - before[0].x) * k.head, 1e-3f) << k.dt;
        // A follower aims at the point ahead of it as already moved in this frame, hence now[0]
        // and not before[0]. The points must be updated from the head backwards.
        EXPECT_NEAR(now[1].y, before[1].y + (now[0].y - before[1].y) * k.follower, 1e-3f) << k.dt;
    }
    w().step(120);
    for (const Vec3& p : set.points()) {
        EXPECT_NEAR(p.x, 135.f, 1e-2f) << "a still pointer gathers the trail at its offset";
        EXPECT_NEAR(p.y, 50.f, 1e-2f);
    }
    const Vec2 head = trail[0]->screenRect().center();
    EXPECT_NEAR(head.x, 135.f, 0.5f);
    EXPECT_NEAR(head.y, 50.f, 0.5f);

    // trail[4] was white as the tail of five, so yellow shows that the new set coloured it again.
    // This set leaves cursorVisibility at its default, and the cursor shows again although the
    // first set had hidden it.
    auto& one = add<CursorSet>(app().createObject("One"), [&](CursorSet& c) { c.trailImages = {trail[4]}; });
    w().step();
    EXPECT_EQ(trail[4]->getComponent<Image>()->color(), Color::fromHSV(1.f / 6, 1, 1)) << "a single image is yellow";
    EXPECT_TRUE(app().service<CursorService>().visible());
    auto& none = add<CursorSet>(app().createObject("None"));
    w().step(2);
    EXPECT_TRUE(none.points().empty());
    (void)one;
}

}  // namespace
