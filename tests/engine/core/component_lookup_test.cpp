// Finding components by type: by the exact type, by a base (a Derived found as a Base), by an
// interface beside the component base, a type nobody has; and the scene-wide finds with their
// inactive objects and disabled components left out or taken in.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/app.h"
#include "engine/testing/world.h"

using namespace engine;

namespace {

struct Base : Component {};
struct Derived : Base {};
struct Other : Component {};
struct Missing : Component {};
struct Interface {
    virtual ~Interface() = default;
    int value = 7;
};
struct WithInterface : Component, Interface {};

TEST(ComponentLookup, ByExactTypeBaseInterfaceAndMissingType) {
    engine::testing::World world;
    Object& o = world.app().createObject("o");
    Other& other = o.addComponent<Other>();
    Derived& derived = o.addComponent<Derived>();
    WithInterface& with = o.addComponent<WithInterface>();
    Object& both = world.app().createObject("both");
    Base& base = both.addComponent<Base>();
    Derived& second = both.addComponent<Derived>();
    // Twice: the first meeting of a pair is worked out, the second read from what was learned.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        EXPECT_EQ(o.getComponent<Other>(), &other);
        EXPECT_EQ(o.getComponent<Derived>(), &derived);
        EXPECT_EQ(o.getComponent<const Derived>(), &derived);
        EXPECT_EQ(o.getComponent<Base>(), static_cast<Base*>(&derived));
        EXPECT_EQ(o.getComponent<Component>(), &other);
        EXPECT_EQ(o.getComponent<Missing>(), nullptr);
        Interface* face = o.getComponent<Interface>();
        ASSERT_EQ(face, static_cast<Interface*>(&with));
        EXPECT_EQ(face->value, 7);
        EXPECT_EQ(o.getComponents<Base>(), std::vector<Base*>{&derived});
        EXPECT_EQ(both.getComponent<Base>(), &base);
        EXPECT_EQ(both.getComponent<Derived>(), &second);
        EXPECT_EQ(both.getComponents<Base>(), (std::vector<Base*>{&base, &second}));
        EXPECT_EQ(both.getComponents<Component>().size(), 2u);
    }
    // What the lookups learned: a Derived is a Base, not a Missing.
    EXPECT_EQ(detail::typeMatches<Base>[derived.concreteType()].load(), detail::kMatchYes);
    EXPECT_EQ(detail::typeMatches<Missing>[derived.concreteType()].load(), detail::kMatchNo);
    EXPECT_EQ(derived.concreteType(), second.concreteType());
    EXPECT_NE(derived.concreteType(), base.concreteType());
}

TEST(ComponentLookup, ScenesFindsLeaveOutOrTakeInInactiveAndDisabled) {
    engine::testing::World world;
    App& app = world.app();
    Object& on = app.createObject("on");
    Derived& shown = on.addComponent<Derived>();
    Object& off = app.createObject("off");
    Derived& hidden = off.addComponent<Derived>();
    off.setActive(false);
    Object& quiet = app.createObject("quiet");
    Base& disabled = quiet.addComponent<Base>();
    disabled.setEnabled(false);
    Object& child = app.createObject("child", &off);
    Other& deep = child.addComponent<Other>();

    EXPECT_EQ(app.findObjectsOfType<Base>(), std::vector<Base*>{&shown});
    EXPECT_EQ(app.findObjectsOfType<Base>(true), (std::vector<Base*>{&shown, &hidden, &disabled}));
    EXPECT_EQ(app.findObjectsOfType<Derived>(true), (std::vector<Derived*>{&shown, &hidden}));
    EXPECT_EQ(app.findObjectOfType<Base>(), &shown);
    EXPECT_EQ(app.findObjectOfType<Other>(), nullptr);
    EXPECT_EQ(app.findObjectOfType<Other>(true), &deep);
    EXPECT_EQ(app.findObjectOfType<Missing>(true), nullptr);
    EXPECT_EQ(off.getComponentInChildren<Other>(), nullptr);
    EXPECT_EQ(off.getComponentInChildren<Other>(true), &deep);
    EXPECT_EQ(child.getComponentInParent<Base>(), static_cast<Base*>(&hidden));
}

}  // namespace
