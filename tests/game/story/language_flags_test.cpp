/*
 * Runs the language flags' staggered slide on a column of ten and checks position, alpha, scale
 * and clickability as frames pass. Column builds the panel inactive, sets the button and then
 * activates it, so the slide wakes with everything in place. Opening goes from flag 9 to flag 0,
 * closing from flag 0 to flag 9, and the reversal tests turn one into the other midway. Time scale
 * is 0 unless a test asks otherwise, so the slide has to move on unscaled time.
 */
#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "engine/testing/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/story/language_flags_stagger_slide.h"

using namespace engine;

namespace {

// A panel with ten flags 60 px apart, anchored at the panel's pivot, and optionally the language
// button below it.
struct Column {
    engine::testing::World world;
    LanguageFlagsStaggerSlide* slide = nullptr;
    std::vector<RectTransform*> flags;
    RectTransform* button = nullptr;

    explicit Column(bool withButton = true, float timeScale = 0.f) {
        App& app = world.app();
        app.time().timeScale = timeScale;
        Object& root = app.createObject("Root");
        rectTransformOf(root).setSizeDelta({400, 1000});
        Object& panel = app.createObject("Panel");
        panel.setActive(false);
        panel.transform().setParent(&root.transform());
        rectTransformOf(panel).setSizeDelta({100, 700});
        for (int i = 0; i < 10; ++i) {
            Object& f = app.createObject("Flag" + std::to_string(i));
            f.transform().setParent(&panel.transform());
            RectTransform& r = rectTransformOf(f);
            r.setSizeDelta({80, 50});
            r.setAnchoredPosition({0, 300.f - 60.f * i});
            flags.push_back(&r);
        }
        if (withButton) {
            Object& b = app.createObject("LanguageButton");
            b.transform().setParent(&root.transform());
            button = &rectTransformOf(b);
            button->setSizeDelta({100, 100});
            button->setAnchoredPosition({0, -420});  // top edge at -370 in the root, -370 in the panel
        }
        slide = &panel.addComponent<LanguageFlagsStaggerSlide>();
        if (button) slide->languageButton = button;
        panel.setActive(true);
    }
    // Column adds no CanvasGroup, so this relies on the slide having put one on the flag by the
    // time the panel is active.
    CanvasGroup& group(int i) { return *flags[i]->getComponent<CanvasGroup>(); }
    bool clickable(int i) { return group(i).interactable && group(i).blocksRaycasts; }
    // Compares exactly: the last frame of a move has to land on the end values, not just near
    // them.
    bool open(int i) {
        return flags[i]->anchoredPosition().y == slide->openPositions()[i].y && group(i).alpha == 1.f &&
               flags[i]->transform().localScale().x == 1.f;
    }
    bool closed(int i) {
        return flags[i]->anchoredPosition().y == slide->closedPositions()[i].y && group(i).alpha == 0.f &&
               flags[i]->transform().localScale().x == 0.95f;
    }
    // Steps until `pred`, returning the real seconds that took.
    float secondsUntil(const std::function<bool()>& pred) {
        const double t0 = world.app().time().unscaledTime;
        EXPECT_TRUE(world.runUntil(pred, 200));
        return static_cast<float>(world.app().time().unscaledTime - t0);
    }
};

}  // namespace

TEST(LanguageFlagsTest, StartsClosedInvisibleAndNotClickable) {
    Column c;
    EXPECT_FALSE(c.slide->isOpen());
    for (int i = 0; i < 10; ++i) {
        EXPECT_TRUE(c.closed(i)) << i;
        EXPECT_FALSE(c.clickable(i)) << i;
    }
}

// Closed is 220 below open, but not lower than 8 above the button's top edge. Flag 9 would go to
// -240 - 220 = -460 and is held at -370 + 8 = -362; flag 0 ends at 80, above that limit, with or
// without the button.
TEST(LanguageFlagsTest, ClosedPositionsKeepAboveTheButton) {
    struct Case {
        bool button;
        int flag;
        float closedY;
    } cases[] = {
        {false, 0, 300.f - 220.f},
        {false, 9, -240.f - 220.f},  // simply 220 px below
        {true, 0, 80.f},
        {true, 9, -362.f},  // the cut-off: 8 px above the top edge
    };
    for (const Case& k : cases) {
        Column c(k.button);
        EXPECT_FLOAT_EQ(c.slide->closedPositions()[k.flag].y, k.closedY) << k.button << " " << k.flag;
        EXPECT_FLOAT_EQ(c.slide->closedPositions()[k.flag].x, 0.f);
    }
}

TEST(LanguageFlagsTest, OpeningStaggersFromTheLastFlagInRealTime) {
    Column c;  // time scale 0
    const float frame = c.world.dt();
    c.slide->Toggle();
    EXPECT_TRUE(c.clickable(9)) << "the last flag starts at once, clickable from its start";
    EXPECT_FALSE(c.clickable(8));
    // The waits are chained, each counted from the end of the one before. Nine gaps of 0.05 s
    // bring flag 0 to its start at 0.45 s, and its own move takes 0.12 s; two frames of slack
    // cover the stepping.
    EXPECT_NEAR(c.secondsUntil([&] { return c.clickable(0); }), 0.45f, 2 * frame) << "the first flag starts";
    EXPECT_NEAR(c.secondsUntil([&] { return c.open(0); }), 0.12f, 2 * frame) << "and arrives at 0.57 s";
    EXPECT_TRUE(c.slide->animating());
    EXPECT_NEAR(c.secondsUntil([&] { return !c.slide->animating(); }), 0.07f, 2 * frame) << "ends at 0.64 s";
    for (int i = 0; i < 10; ++i) EXPECT_TRUE(c.open(i) && c.clickable(i)) << i;
}

TEST(LanguageFlagsTest, ClosingKeepsAFlagClickableUntilItsMoveEnds) {
    Column c(true, 1.f);
    c.slide->SetOpen(true);
    c.world.runUntil([&] { return !c.slide->animating(); });
    c.slide->Toggle();
    int frames = 0;
    for (; !c.closed(0) && frames < 100; ++frames) {
        EXPECT_TRUE(c.clickable(0)) << "clickable while it moves away, frame " << frames;
        c.world.step();
    }
    // Without this a flag that closed at once would skip the loop and its checks.
    EXPECT_GT(frames, 5);
    // Clicks may last one frame beyond the one in which the flag lands.
    c.world.step();
    EXPECT_FALSE(c.clickable(0)) << "and not once its move has ended";
    c.world.runUntil([&] { return !c.slide->animating(); });
    for (int i = 0; i < 10; ++i) EXPECT_TRUE(c.closed(i) && !c.clickable(i)) << i;
}

TEST(LanguageFlagsTest, ReversalMidOpeningClosesFromTheFirstFlagAtOnce) {
    Column c;
    c.slide->Toggle();
    c.world.step(12);  // 0.2 s: flags 9..6 on their way or there
    const float y9 = c.flags[9]->anchoredPosition().y;
    c.slide->Toggle();
    EXPECT_FALSE(c.slide->isOpen());
    c.world.step();
    EXPECT_LT(c.flags[0]->anchoredPosition().y, c.slide->openPositions()[0].y + 1e-3f);
    // Flag 1 would have started eight gaps in, at 0.40 s, and the reversal came at 0.2 s.
    EXPECT_FALSE(c.clickable(1)) << "the closing started with flag 0; flag 1 never opened";
    EXPECT_EQ(c.flags[9]->anchoredPosition().y, y9) << "flag 9 waits for its turn to close";
    c.world.runUntil([&] { return !c.slide->animating(); }, 200);
    c.world.step(10);
    for (int i = 0; i < 10; ++i) EXPECT_TRUE(c.closed(i) && !c.clickable(i)) << i;
}

// The opening starts with flags 9 and 8 while their closing moves still run. An old move that ends
// later must not switch off their clicks or pull them back, which the ten extra frames would show.
TEST(LanguageFlagsTest, ReopeningWhileTheLastFlagsCloseLeavesThemClickable) {
    Column c;
    c.slide->SetOpen(true);
    c.world.runUntil([&] { return !c.slide->animating(); });
    c.slide->Toggle();
    c.world.step(28);  // 0.46 s: flags 8 and 9 are still closing when the opening starts with them
    c.slide->Toggle();
    c.world.runUntil([&] { return !c.slide->animating(); });
    c.world.step(10);
    for (int i = 0; i < 10; ++i) {
        EXPECT_TRUE(c.open(i)) << i;
        EXPECT_TRUE(c.clickable(i)) << i;
    }
}
