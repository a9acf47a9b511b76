// The leaf wipe, the menu manager's Escape panel and buttons, the click blockers and the links.
#include "engine/platform/input.h"
#include "flow_test_support.h"
#include "game/flow/modal_blocker.h"
#include "game/flow/open_link.h"
#include "game/flow/scene_transition.h"
#include "game/flow/zq_main_menu_manager.h"

using engine::LogLevel;
using flow_test::FlowTest;
using flow_test::kFrame;
using flow_test::kSlack;
using flow_test::Timeline;

namespace {

class MenusTest : public FlowTest {
protected:
    // A wipe canvas as the game makes it: the leaf panel stretched over the canvas.
    SceneTransition& wipe() {
        // Kept inactive while it is built, so that leafPanel is set before SceneTransition wakes
        // and starts its first uncovering.
        engine::Object& root = app().createObject("TransitionCanvas");
        root.setActive(false);
        root.addComponent<engine::Canvas>().sortingOrder = 200;
        engine::Object& leaf = flow_test::uiRect(app(), "LeafPanel", &root, {0, 0}, {0, 0});
        auto& rect = *leaf.getComponent<engine::RectTransform>();
        // Anchored to the corners with zero extra size, the leaf is as large as the canvas at
        // every resolution.
        rect.setAnchors({0, 0}, {1, 1});
        leaf.addComponent<engine::Image>();
        auto& t = root.addComponent<SceneTransition>();
        t.leafPanel = &rect;
        root.setActive(true);
        return t;
    }
    // The leaf panel's screen rectangle against the screen.
    bool coversScreen(SceneTransition& t) {
        // Half a pixel of play on each side absorbs rounding from the canvas scaling.
        const engine::Rect r = t.leafPanel->screenRect();
        const auto& s = app().screen();
        return r.xMin() <= 0.5f && r.yMin() <= 0.5f && r.xMax() >= s.width - 0.5f && r.yMax() >= s.height - 0.5f;
    }
    // Only the space above the screen counts: the panel's lower edge must be at or past the top. A
    // leaf that left downwards would fail.
    bool offScreen(SceneTransition& t) { return t.leafPanel->screenRect().yMin() >= app().screen().height - 0.5f; }
};

TEST_F(MenusTest, TheWipeCoversAndUncoversWholeScreensOfEverySize) {
    struct Case {
        int width, height;
    };
    // The last size is 4:3 where the others are 16:9, so distances that fit only one shape would
    // leave a strip of leaf or of screen.
    for (const Case& c : {Case{1280, 720}, Case{1920, 1080}, Case{1024, 768}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        app().screen() = {c.width, c.height, 96.f};
        SceneTransition& t = wipe();
        w().step();
        // A wipe takes 0.7 s. This lets the uncovering at start come to an end before the next
        // wipe begins.
        w().run(0.8f);
        EXPECT_TRUE(offScreen(t)) << "uncovered when it first starts";
        t.CloseFromTop();
        w().run(0.75f);
        EXPECT_TRUE(coversScreen(t));
        t.OpenFromBottom();
        w().run(0.75f);
        EXPECT_TRUE(offScreen(t)) << "nothing left on screen";
        // The transition outlives scene changes, so it is removed by hand before the next size
        // makes its own.
        app().destroy(t.object());
        w().step();
    }
}

TEST_F(MenusTest, TheWipeFollowsAResizedWindow) {
    app().screen() = {1280, 720, 96.f};
    SceneTransition& t = wipe();
    w().run(0.8f);
    // Resized while the leaf is off screen. A distance kept from 720 would leave it too low for a
    // 1080 high screen once it opens again.
    app().screen() = {1920, 1080, 96.f};
    w().step();
    t.CloseFromTop();
    w().run(0.75f);
    EXPECT_TRUE(coversScreen(t));
    t.OpenFromBottom();
    w().run(0.75f);
    EXPECT_TRUE(offScreen(t));
}

TEST_F(MenusTest, LoadSceneCoversLoadsPausesAndUncovers) {
    SceneTransition& t = wipe();
    w().load("MainMenu");
    w().run(0.8f);
    t.LoadScene("HUBScene");
    Timeline tl;
    // Covering alone allows half a pixel, so y = 0 is asked for as well to catch the end of the
    // slide.
    tl.watch("covered", [&] { return coversScreen(t) && t.leafPanel->anchoredPosition().y == 0.f; });
    tl.watch("loaded", [&] { return app().activeScene().name() == "HUBScene"; });
    // Before the wipe the leaf also stands above y = 0. Asking for the new scene's name leaves out
    // that time, here and for "clear".
    tl.watch("rising",
             [&] { return app().activeScene().name() == "HUBScene" && t.leafPanel->anchoredPosition().y > 0.f; });
    tl.watch("clear", [&] { return app().activeScene().name() == "HUBScene" && offScreen(t); });
    // Covering, pause and uncovering take 0.7 + 0.1 + 0.7 = 1.5 s.
    tl.run(w(), 2.f);
    EXPECT_NEAR(tl.at("covered"), 0.7, kSlack);
    EXPECT_NEAR(tl.at("loaded"), tl.at("covered"), kSlack);
    EXPECT_NEAR(tl.at("rising") - tl.at("covered"), 0.1, kSlack);
    EXPECT_NEAR(tl.at("clear") - tl.at("rising"), 0.7, kSlack);

    // The name must be checked before the wipe starts. Otherwise the screen would be covered for a
    // scene that never comes.
    t.LoadScene("Nowhere");
    EXPECT_TRUE(w().log().contains(LogLevel::Warning, "'Nowhere'"));
    w().step();
    EXPECT_TRUE(offScreen(t)) << "an unknown scene covers nothing";
}

TEST_F(MenusTest, TwoTransitionsLiveOnAndEachUncovers) {
    SceneTransition& a = wipe();
    // The first transition has to survive this load and the next, the second only the next.
    w().load("MainMenu");
    SceneTransition& b = wipe();
    w().load("HUBScene");
    w().run(0.8f);
    EXPECT_TRUE(offScreen(a));
    EXPECT_TRUE(offScreen(b));
    EXPECT_EQ(app().findObjectsOfType<SceneTransition>().size(), 2u) << "both persistent";
}

// ---- the menu manager ----

class MenuManagerTest : public FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        engine::Object& o = app().createObject("Menu");
        // Inactive until both panels are assigned, so the manager doesn't wake without them.
        o.setActive(false);
        esc = &app().createObject("EscPanel");
        novel = &app().createObject("VisualNovel");
        menu = &o.addComponent<ZQ_MainMenuManager>();
        menu->escPanel = *esc;
        menu->VisualNovelPanel = *novel;
        o.setActive(true);
    }
    ZQ_MainMenuManager* menu = nullptr;
    engine::Object* esc = nullptr;
    engine::Object* novel = nullptr;
};

TEST_F(MenuManagerTest, EscapeTogglesThePanelByItsOwnRecord) {
    struct Case {
        const char* name;
        bool escStarts, novelActive;
        std::function<void(engine::Object&)> between;  // after the first Escape
        bool afterFirst, afterSecond;
    };
    // The manager keeps its own record of whether the panel is open and doesn't read the panel's
    // active state. In the last two cases the panel and the record disagree, and the record
    // decides what a press does.
    const std::vector<Case> cases = {
        {"dialogue open: nothing", false, true, {}, false, false},
        {"twice: open then closed", false, false, {}, true, false},
        {"closed elsewhere: inactive again, then open", false, false,
         [](engine::Object& panel) { panel.setActive(false); }, false, true},
        {"left active: stays, then closes", true, false, {}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world and a new menu for each case, as the record must start out as closed.
        TearDown();
        SetUp();
        esc->setActive(c.escStarts);
        novel->setActive(c.novelActive);
        w().key(engine::Key::Escape);
        // One press more than in the other cases. The first opens the panel, which is then hidden
        // behind the manager's back. The second only brings the record back to closed, and the
        // panel stays inactive. The third, below, opens it.
        if (c.between) {
            EXPECT_TRUE(esc->activeSelf());
            c.between(*esc);
            w().key(engine::Key::Escape);
        }
        EXPECT_EQ(esc->activeSelf(), c.afterFirst);
        EXPECT_EQ(menu->isPanelOpen(), c.afterFirst) << "the record follows the presses";
        w().key(engine::Key::Escape);
        // In the "left active" case the first press records an open panel that was already
        // showing, so it takes the second to hide it.
        EXPECT_EQ(esc->activeSelf(), c.afterSecond);
    }
}

TEST_F(MenuManagerTest, WithoutAnEscapePanelEscapeDoesNothing) {
    menu->escPanel = nullptr;
    menu->ToggleEscPanel();
    // The record must not flip either. If it did, it would claim a panel that doesn't exist is
    // open.
    EXPECT_FALSE(menu->isPanelOpen());
}

TEST_F(MenuManagerTest, AddMoneyAddsAnyAmountAndQuitQuits) {
    PlayerData::Set(PlayerStat::Gold, 100);
    menu->addMoney(250);
    EXPECT_DOUBLE_EQ(PlayerData::Get(PlayerStat::Gold), 350);
    // 350 - 400 = -50, with no floor at zero.
    menu->addMoney(-400);
    EXPECT_DOUBLE_EQ(PlayerData::Get(PlayerStat::Gold), -50) << "a negative amount lowers Gold";
    EXPECT_FALSE(app().quitRequested());
    menu->QuitGame();
    EXPECT_TRUE(app().quitRequested());
    EXPECT_TRUE(w().log().contains(LogLevel::Info, "Oyun kapatılıyor..."));
}

TEST_F(MenuManagerTest, LoadLevelLoadsAtOnce) {
    menu->LoadLevel("HUBScene");
    // A single step is enough, as this path has no wipe and no loading screen in front of it.
    w().step();
    EXPECT_EQ(app().activeScene().name(), "HUBScene");
}

// ---- click blockers ----

class BlockerTest : public FlowTest {
protected:
    engine::Object& canvas() {
        engine::Object& c = app().createObject("Canvas");
        c.addComponent<engine::Canvas>();
        return c;
    }
    // Counts direct children only, hidden ones too, so a blocker left over from an earlier showing
    // can't go unnoticed.
    int countNamed(engine::Object& parent, const std::string& name) {
        int n = 0;
        for (engine::Transform* ch : parent.transform().children()) n += ch->object().name() == name;
        return n;
    }
};

TEST_F(BlockerTest, AModalPanelReusesItsOneBlockerAndDrawsOverIt) {
    engine::Object& c = canvas();
    // As large as the screen, so a click that gets past the blocker would always hit this button.
    engine::Object& behind = flow_test::uiRect(app(), "Behind", &c, {0, 0}, {1920, 1080});
    int behindClicks = 0, panelClicks = 0;
    behind.addComponent<engine::Image>();
    behind.addComponent<engine::Button>().onClick.subscribe(behind, [&] { ++behindClicks; });
    engine::Object& panel = flow_test::uiRect(app(), "Panel", &c, {0, 0}, {400, 300});
    // The blocker is set up when the panel is shown, so the panel stays hidden until the test
    // shows it.
    panel.setActive(false);
    panel.addComponent<engine::Image>();
    panel.addComponent<engine::Button>().onClick.subscribe(panel, [&] { ++panelClicks; });
    auto& modal = panel.addComponent<ModalBlocker>();
    engine::Object& second = flow_test::uiRect(app(), "Second", &c, {0, 0}, {200, 200});
    second.setActive(false);
    auto& otherModal = second.addComponent<ModalBlocker>();

    // The second round shows the panel again and must find the blocker of the first, not make
    // another.
    for (int round = 0; round < 2; ++round) {
        panel.setActive(true);
        w().step();
        ASSERT_NE(modal.blocker(), nullptr);
        EXPECT_TRUE(modal.blocker()->activeSelf());
        EXPECT_EQ(countNamed(c, "Modal_UI_Blocker"), 1) << "one blocker, reused";
        // Later siblings draw on top. The panel must be last with its blocker right before it, so
        // the blocker covers everything but the panel. This holds although "Second" was added
        // after the panel.
        EXPECT_EQ(panel.transform().siblingIndex(), c.transform().childCount() - 1);
        EXPECT_EQ(modal.blocker()->transform().siblingIndex(), c.transform().childCount() - 2);
        // The panel is 400 x 300 in the middle of the screen, so this point lies well outside it
        // and the next one at its centre.
        w().click({100, 100});  // beside the panel
        w().click({960, 540});  // on it
        EXPECT_EQ(behindClicks, 0) << "a click beside the modal panel reaches nothing";
        EXPECT_EQ(panelClicks, round + 1);
        panel.setActive(false);
        // Hidden in the same call as the panel, without a step. A blocker left up would go on
        // swallowing clicks with nothing to close.
        EXPECT_FALSE(modal.blocker()->activeSelf());
    }
    second.setActive(true);
    // The first blocker is hidden by now but still counts, which makes two.
    EXPECT_EQ(countNamed(c, "Modal_UI_Blocker"), 2) << "one per panel";
    EXPECT_NE(otherModal.blocker(), modal.blocker());

    // Held by Ref to see it die. The blocker is a sibling of the panel, not a child, so destroying
    // the panel doesn't remove it by itself.
    engine::Ref<engine::Object> blocker = modal.blocker();
    app().destroy(panel);
    w().step();
    EXPECT_FALSE(blocker) << "goes with its panel";
}

TEST_F(BlockerTest, TheDataDeletedPopupHidesTwoSecondsAfterEachShowing) {
    engine::Object& c = canvas();
    engine::Object& popup = flow_test::uiRect(app(), "DataDeleted", &c, {0, 0}, {500, 200});
    popup.setActive(false);
    auto& lock = popup.addComponent<DataDeletedLock>();
    // Added after the popup, so the popup is last among its siblings only if showing it moves it
    // there.
    flow_test::uiRect(app(), "Later", &c, {0, 0}, {10, 10});

    popup.setActive(true);
    ASSERT_NE(lock.blocker(), nullptr);
    EXPECT_EQ(popup.transform().siblingIndex(), c.transform().childCount() - 1);
    w().run(1.5f);
    popup.setActive(false);
    // The first showing would have ended 0.5 s from here. If its timer ran on, the popup would be
    // gone long before the 1.9 s are over.
    popup.setActive(true);  // shown again before its time is over
    w().run(1.9f);
    EXPECT_TRUE(popup.activeSelf()) << "a full 2 s from the new showing";
    EXPECT_TRUE(lock.blocker()->activeSelf());
    // 1.9 + 0.15 = 2.05 s since the second showing, just past its end.
    w().run(0.15f);
    EXPECT_FALSE(popup.activeSelf());
    EXPECT_FALSE(lock.blocker()->activeSelf()) << "and its blocker with it";
    EXPECT_EQ(lock.blocker()->name(), "UI_Click_Blocker");
}

TEST_F(BlockerTest, WithoutACanvasTheBlockersLogAndThePanelStillShows) {
    // Created with no canvas above it, so neither component has a place to put its blocker.
    engine::Object& panel = app().createObject("Panel");
    panel.setActive(false);
    panel.addComponent<ModalBlocker>();
    engine::Object& popup = app().createObject("Popup");
    popup.setActive(false);
    popup.addComponent<DataDeletedLock>();
    panel.setActive(true);
    popup.setActive(true);
    EXPECT_TRUE(w().log().contains(LogLevel::Error, "ModalBlocker: Parent Canvas not found!"));
    EXPECT_TRUE(w().log().contains(LogLevel::Error, "DataDeletedLock: Parent Canvas not found!"));
    EXPECT_TRUE(panel.activeSelf());
    // The hiding must not depend on the blocker. Otherwise the popup would stay up for good.
    w().run(2.1f);
    EXPECT_FALSE(popup.activeSelf()) << "the auto-hide still runs";
}

// ---- links ----

TEST_F(FlowTest, LinksOpenOnlyPlainWebAddresses) {
    std::vector<std::string> opened;
    // Stands in for the system's launcher: notes the address and reports success.
    auto launch = [&](const std::string& u) {
        opened.push_back(u);
        return true;
    };
    engine::Object& o = app().createObject("Links");
    auto& button = o.addComponent<OpenURLButton>();
    auto& link = o.addComponent<OpenLink>();
    button.launcher = launch;
    link.launcher = launch;

    struct Case {
        std::string url;
        bool opens;
        const char* logged;  // a warning that contains this
    };
    // Blank addresses, two schemes other than web ones and a web address with a semicolon are
    // refused with a warning. The last two are plain and must reach the launcher unchanged.
    const std::vector<Case> cases = {
        {"", false, "OpenURLButton: URL is empty."},
        {"   ", false, "OpenURLButton: URL is empty."},
        {"javascript:alert(1)", false, "javascript:alert(1)"},
        {"file:///etc/passwd", false, "file:///etc/passwd"},
        {"https://timberfarm.example/a;rm", false, "https://timberfarm.example/a;rm"},
        {"https://timberfarm.example/", true, nullptr},
        {"https://timberfarm.example/privacy", true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        // 0 is the button with its stored url, 1 is the link that gets the address as an argument.
        // Both must keep to the same rules.
        for (int which = 0; which < 2; ++which) {
            // The text expected for a blank address names OpenURLButton, so OpenLink skips these
            // rows and gets its own check at the end.
            if (which == 1 && c.url.find_first_not_of(' ') == std::string::npos) continue;
            opened.clear();
            // Cleared for each run, or a warning from the row before could satisfy this one.
            w().log().clear();
            if (which == 0) {
                button.url = c.url;
                button.Open();
            } else {
                link.OpenWebsite(c.url);
            }
            EXPECT_EQ(opened, c.opens ? std::vector<std::string>{c.url} : std::vector<std::string>{});
            if (c.logged)
                EXPECT_TRUE(w().log().contains(LogLevel::Warning, c.logged));
            else
                EXPECT_EQ(w().log().count(LogLevel::Warning), 0);
        }
    }
    opened.clear();
    link.OpenWebsite("");
    EXPECT_TRUE(opened.empty()) << "a blank address goes nowhere";
    // The log was last cleared for a plain address that gave no warning, so the one counted here
    // belongs to the blank address.
    EXPECT_EQ(w().log().count(LogLevel::Warning), 1);
}

}  // namespace
