/*
 * Runs the ready-made property tweens on real objects and components and checks that each reaches
 * its value, leaves neighbouring values alone and ends with its owner. Transform tweens go through
 * a table of start, read and expected functions; interface and sprite tweens run side by side in
 * one world and are checked at several times. The last test covers lifetime, by killing through
 * the object and by destroying a component.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/testing/world.h"
#include "engine/tween/tweens.h"

using namespace engine;

namespace {

// A power of two, so frame times add up exactly: four steps make 0.5 s, the duration used by the
// value tests.
constexpr float kDt = 0.125f;

TEST(PropertyTest, TransformTweensMoveOnlyTheirProperty) {
    engine::testing::World world(kDt);
    Object& parent = world.app().createObject("parent");
    // The moved and turned parent makes world and local values differ, so a tween that wrote in
    // the wrong space would miss its target.
    parent.transform().setPosition({10.f, 0.f, 0.f});
    parent.transform().setLocalRotationZ(90.f);
    Object& o = world.app().createObject("o", &parent);
    o.transform().setLocalPosition({1.f, 1.f, 1.f});
    o.transform().setLocalScale({2.f, 2.f, 2.f});

    // The expected value is a function of the reading before the tween, which lets a case state
    // that the untouched axes keep whatever they had.
    struct Case {
        std::string what;
        std::function<Tween()> start;
        std::function<Vec3()> read;
        std::function<Vec3(Vec3 before)> expected;
    };
    Transform& tf = o.transform();
    const std::vector<Case> cases = {
        {"moveTo",
         [&] {
             return tween::moveTo(o, {3.f, 4.f, 5.f}, 0.5f);
         },
         [&] { return tf.position(); },
         [](Vec3) {
             return Vec3{3, 4, 5};
         }},
        {"moveX", [&] { return tween::moveX(o, -2.f, 0.5f); }, [&] { return tf.position(); },
         [](Vec3 b) {
             return Vec3{-2.f, b.y, b.z};
         }},
        {"localMoveY", [&] { return tween::localMoveY(o, 7.f, 0.5f); }, [&] { return tf.localPosition(); },
         [](Vec3 b) {
             return Vec3{b.x, 7.f, b.z};
         }},
        {"localMoveZ", [&] { return tween::localMoveZ(o, -4.f, 0.5f); }, [&] { return tf.localPosition(); },
         [](Vec3 b) {
             return Vec3{b.x, b.y, -4.f};
         }},
        {"scaleTo", [&] { return tween::scaleTo(o, 0.5f, 0.5f); }, [&] { return tf.localScale(); },
         [](Vec3) {
             return Vec3{0.5f, 0.5f, 0.5f};
         }},
        {"rotateZ (world)", [&] { return tween::rotateZ(o, 100.f, 0.5f); },
         [&] {
             // A single angle is put into x so that angle cases fit the same Vec3 comparison as
             // the others.
             return Vec3{tf.rotationZ(), 0, 0};
         },
         [](Vec3) {
             // The parent is turned by 90 degrees, so a world angle of 100 means a local angle of
             // 10.
             return Vec3{100.f, 0, 0};
         }},
        {"localRotateZ", [&] { return tween::localRotateZ(o, -45.f, 0.5f); },
         [&] {
             return Vec3{tf.localRotationZ(), 0, 0};
         },
         [](Vec3) {
             return Vec3{-45.f, 0, 0};
         }},
    };
    for (const Case& c : cases) {
        // Must be worked out before the tween starts. The cases share one object and build on each
        // other, so the starting values are those the previous case left behind.
        const Vec3 expected = c.expected(c.read());
        Tween t = c.start();
        world.step(4);
        EXPECT_FALSE(t.isActive()) << c.what;
        const Vec3 got = c.read();
        // A tolerance is needed because world values pass through the parent's rotation and pick
        // up rounding.
        EXPECT_NEAR(got.x, expected.x, 1e-4f) << c.what;
        EXPECT_NEAR(got.y, expected.y, 1e-4f) << c.what;
        EXPECT_NEAR(got.z, expected.z, 1e-4f) << c.what;
    }
}

TEST(PropertyTest, InterfaceAndSpriteTweensReachTheirValues) {
    engine::testing::World world(kDt);
    Object& panel = world.app().createObject("panel");
    RectTransform& rect = rectTransformOf(panel);
    Image& image = panel.addComponent<Image>();
    CanvasGroup& group = panel.addComponent<CanvasGroup>();
    Object& textObj = world.app().createObject("text");
    Label& label = textObj.addComponent<Label>();
    Object& worldText = world.app().createObject("damage");
    WorldLabel& damage = worldText.addComponent<WorldLabel>();
    Object& spriteObj = world.app().createObject("sprite");
    SpriteRenderer& sprite = spriteObj.addComponent<SpriteRenderer>();
    // A start that is not zero makes it visible if the delayed y tween writes too early or the x
    // tween disturbs y.
    rect.setAnchoredPosition({5.f, 6.f});
    image.fillAmount = 0.f;

    tween::anchorPosX(rect, 100.f, 0.5f);
    // Runs from 0.5 s to 1 s, after the x tween on the same rect has finished.
    tween::anchorPosY(rect, -50.f, 0.5f).delay(0.5f);
    tween::color(image, Color{1.f, 0.f, 0.f, 1.f}, 0.5f);
    tween::fillAmount(image, 1.f, 0.5f).ease(Ease::Linear);
    tween::fade(group, 0.25f, 0.5f);
    tween::fade(label, 0.f, 0.5f);
    tween::color(damage, Color{0.f, 1.f, 0.f, 0.5f}, 0.5f);
    tween::fade(sprite, 0.f, 0.5f);
    world.step(2);
    // 0.25 s of 0.5 s with linear easing is exactly half.
    EXPECT_NEAR(image.fillAmount, 0.5f, 1e-6f);
    EXPECT_NEAR(rect.anchoredPosition().y, 6.f, 1e-4f);
    world.step(2);
    EXPECT_NEAR(rect.anchoredPosition().x, 100.f, 1e-3f);
    EXPECT_EQ(image.color(), (Color{1.f, 0.f, 0.f, 1.f}));
    // Exact equality: the last frame has to land on the end value rather than near it.
    EXPECT_EQ(image.fillAmount, 1.f);
    EXPECT_EQ(group.alpha, 0.25f);
    EXPECT_EQ(label.color().a, 0.f);
    EXPECT_EQ(damage.color(), (Color{0.f, 1.f, 0.f, 0.5f}));
    // A fade changes alpha alone, so the sprite keeps its white.
    EXPECT_EQ(sprite.color, (Color{1.f, 1.f, 1.f, 0.f}));
    world.step(4);
    // Checked again after the y tween, which must keep the x it finds instead of writing back an
    // old position.
    EXPECT_NEAR(rect.anchoredPosition().x, 100.f, 1e-3f);
    EXPECT_NEAR(rect.anchoredPosition().y, -50.f, 1e-3f);

    tween::anchorPos(rect, {0.f, 0.f}, 0.5f);
    world.step(4);
    EXPECT_NEAR(rect.anchoredPosition().x, 0.f, 1e-3f);
    EXPECT_NEAR(rect.anchoredPosition().y, 0.f, 1e-3f);
}

TEST(PropertyTest, ComponentTweensStopWithTheirObjectOrComponent) {
    engine::testing::World world(kDt);
    Object& panel = world.app().createObject("panel");
    Image& image = panel.addComponent<Image>();
    CanvasGroup& group = panel.addComponent<CanvasGroup>();
    Object& other = world.app().createObject("other");
    SpriteRenderer& sprite = other.addComponent<SpriteRenderer>();
    Tween fade = tween::fade(image, 0.f, 1.f);
    Tween groupFade = tween::fade(group, 0.f, 1.f);
    Tween spriteFade = tween::fade(sprite, 0.f, 1.f);
    // At 0.25 s of 1 s all three fades are still running, so the kill count below is not reduced
    // by finished ones.
    world.step(2);
    // The fades target the image and the group, yet are found through the object that owns them.
    // The sprite belongs to another object and is not counted.
    EXPECT_EQ(tweens().kill(panel), 2) << "killing an object stops the tweens of its components";
    EXPECT_FALSE(fade.isActive());
    EXPECT_FALSE(groupFade.isActive());
    world.app().destroy(sprite);
    world.step(2);
    EXPECT_FALSE(spriteFade.isActive()) << "a destroyed component takes its tweens";
    // A tween that outlived its component should not surface as a logged error either.
    EXPECT_EQ(world.log().count(LogLevel::Error), 0);
}

}  // namespace
