// The skill tree's layout as a player first sees it, headless with real font metrics: the roots
// near the middle of the first view, every label on screen readable at 1280x720, the tooltip
// clear of the neighbouring nodes' labels, and a value that never wraps in its middle.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/backend/sdl/sdl_text.h"
#include "engine/core/app.h"
#include "engine/locale/localization.h"
#include "engine/testing/world.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "game/hub/skill_button.h"
#include "game/hub/skill_tooltip.h"
#include "game/hub/skill_tree_manager.h"
#include "game/player_data/player_data.h"
#include "game/scenes/content.h"
#include "tests/game/game_test_support.h"

using engine::Label;
using engine::Object;
using engine::Rect;
using engine::Vec2;

namespace {

// The locale codes the tests go through, each one with a fresh load of the hub.
const char* const kLanguages[] = {"tr", "en", "es", "de", "it", "fr", "zh", "ko", "ru", "ja"};
constexpr float kReadable = 14.f;  // screen pixels of a label's letters at 1280x720

// Every measurement here is made in screen pixels, by scaling a rectangle's local units with the
// ratio of its drawn height to its own height. openTree reloads the hub in a given language, and
// the checks then read label ink, letter sizes and panel rectangles from the live scene. Since
// each openTree loads the scene anew, nodes, labels and panels are looked up again after it.
class SkillTreeLayout : public ::testing::Test {
protected:
    void SetUp() override {
        // The text engine goes in before the game boots, so the labels are laid out with real
        // glyph sizes from the start; the ink and point sizes below depend on it.
        engine::installTextEngine(world.app());
        // The expected middle of 640, 360 and the kReadable limit hold for this window size only.
        world.app().screen() = {1280, 720, 96.f};
        PlayerData::BindStore(&world.store());
        gametest::onQuietDayThree(world);
        gametest::bootGame(world.app());
    }
    void TearDown() override { gametest::leaveGame(); }

    Object* find(const std::string& name) { return gametest::anyNamed(world.app(), name); }
    Object* canvas() { return find("SkillCanvas"); }

    void openTree(const char* language) {
        // The language is chosen before the load, so the hub comes up in it.
        world.app().service<engine::Localization>().setSelectedLocale(language);
        world.load("HUBScene");
        world.run(0.5f);
        world.click(gametest::centreOf(find("SkillTreeButton")));
        world.step(2);
        // gtest's ASSERT macros need a function that returns void, which is why this helper and
        // the tooltip check return nothing.
        ASSERT_TRUE(canvas()->activeSelf());
    }

    static std::vector<std::string> ids(bool roots) {
        std::vector<std::string> out;
        const nlohmann::json doc = game::content::loadData("skills.json");
        for (const auto& n : doc["nodes"])
            if (!roots || n["requires"].empty()) out.push_back(n["id"].get<std::string>());
        return out;
    }

    // Screen pixels per local unit of a rectangle.
    static float pixelsPerUnit(engine::RectTransform& r) {
        const float h = r.rect().height;
        // A rectangle 50 units high drawn 75 pixels high gives 1.5. Only the height is compared,
        // so the scale is taken to be the same in both directions. A flat rectangle gives 0
        // instead of a division by zero, and its ink then has no width, so the readability check
        // passes over it.
        return h > 0.f ? r.screenRect().height / h : 0.f;
    }
    // The label's ink on screen.
    static Rect inkOnScreen(Label& l) {
        // The mesh is rebuilt first, so the bounds belong to the text the label holds now.
        l.forceMeshUpdate();
        engine::RectTransform& r = l.rectTransform();
        const Rect ink = l.textBounds(), box = r.rect(), screen = r.screenRect();
        const float k = pixelsPerUnit(r);
        // The ink's offset inside its box is scaled and added to the box's place on screen. With a
        // box starting at -50, ink at -30, a scale of 1.5 and the box drawn from pixel 100, the
        // ink starts at 100 + 20 * 1.5 = 130.
        return {screen.x + (ink.x - box.x) * k, screen.y + (ink.y - box.y) * k, ink.width * k, ink.height * k};
    }
    static bool overlap(const Rect& a, const Rect& b) {
        // The comparisons are strict, so rectangles that merely touch do not overlap: spans 0 to
        // 10 and 10 to 20 fail on 10 < 10.
        return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
    }
    Rect screen() {
        return {0.f, 0.f, static_cast<float>(world.app().screen().width),
                static_cast<float>(world.app().screen().height)};
    }

    // Every shown label of the tree with ink on screen has letters at least kReadable high.
    void labelsAreReadable(const std::string& where) {
        for (Label* l : canvas()->getComponentsInChildren<Label>()) {
            if (!l->object().activeInHierarchy() || l->text().empty()) continue;
            const Rect ink = inkOnScreen(*l);
            // Blank ink and labels wholly outside the window are passed over; a label that is
            // partly in view still counts.
            if (ink.width <= 0.f || !overlap(ink, screen())) continue;
            // The smallest letter decides, since point sizes can differ inside one label. With no
            // visible letter the huge starting value stays and the label passes.
            float smallest = 1e9f;
            for (const auto& c : l->textInfo().characters)
                if (c.isVisible) smallest = std::min(smallest, c.pointSize);
            // Point sizes are in local units, so they are scaled first: 28 units at 0.5 pixels per
            // unit is exactly 14 and passes, anything lower fails.
            if (smallest * pixelsPerUnit(l->rectTransform()) < kReadable) {
                ADD_FAILURE() << where << ": " << l->object().name() << " \"" << l->text() << "\" is "
                              << smallest * pixelsPerUnit(l->rectTransform()) << " px high";
                return;  // one label is enough to tell
            }
        }
    }

    // Hovers the node at its centre and near its corners; the panel covers no other node's info.
    void tooltipLeavesTheNeighboursAlone(SkillButton& node, const std::string& where) {
        // The frame is measured once, before the first hover, so all five points refer to the same
        // rectangle.
        const Rect frame = engine::rectTransformOf(node.object()).screenRect();
        for (const Vec2 f :
             {Vec2{0.5f, 0.5f}, Vec2{0.05f, 0.05f}, Vec2{0.95f, 0.05f}, Vec2{0.05f, 0.95f}, Vec2{0.95f, 0.95f}}) {
            // The fractions run across the node's frame: for a frame from 100 that is 200 wide,
            // 0.05 puts the pointer at 110 and 0.95 at 290, just inside the edges.
            world.pointerMove({frame.x + frame.width * f.x, frame.y + frame.height * f.y});
            world.step(2);
            Object* panel = find("InfoPanel");
            ASSERT_TRUE(panel && panel->activeInHierarchy()) << where << " " << node.skillId;
            const Rect covers = panel->getComponent<engine::RectTransform>()->screenRect();
            for (SkillButton* other : world.app().findObjectsOfType<SkillButton>()) {
                // The panel may cover the hovered node's own info; only the other nodes count.
                if (other == &node || !other->infoText) continue;
                if (overlap(covers, inkOnScreen(*other->infoText))) {
                    ADD_FAILURE() << where << ": hovering " << node.skillId << " at " << f.x << "," << f.y
                                  << " covers the info of " << other->skillId;
                    return;
                }
            }
            // The tooltip lies under the same canvas, so this pass also measures the tooltip's own
            // labels.
            labelsAreReadable(where + " with the tooltip of " + node.skillId);
        }
        // The pointer is parked in the corner of the window, so the next node does not start with
        // this one hovered.
        world.pointerMove({2.f, 2.f});
        world.step(2);
    }

    // Pans the content so the node sits at the middle of the screen.
    void bringToTheMiddle(SkillButton& node) {
        auto* content = find("Content")->getComponent<engine::RectTransform>();
        auto* parent = content->transform().parent()->object().getComponent<engine::RectTransform>();
        const Vec2 off = screen().center() - engine::rectTransformOf(node.object()).screenRect().center();
        // The offset is in screen pixels but the anchored position is in the parent's units, hence
        // the division. A node centred at 840 has to move -200 pixels, which is -100 units at 2
        // pixels per unit. The parent must have a height, or the scale would be 0.
        content->setAnchoredPosition(content->anchoredPosition() + off * (1.f / pixelsPerUnit(*parent)));
        world.step();
    }

    // Gives null both for an unknown name and for an object without a SkillButton, so the tests
    // assert on the result before using it.
    SkillButton* node(const std::string& id) {
        Object* o = find(id);
        return o ? o->getComponent<SkillButton>() : nullptr;
    }

    engine::testing::World world;
};

TEST_F(SkillTreeLayout, TheFirstViewShowsTheRootsNearTheMiddleInReadableLabels) {
    for (const char* code : kLanguages) {
        SCOPED_TRACE(code);
        openTree(code);
        Vec2 sum;
        int count = 0;
        for (const std::string& id : ids(true)) {
            SkillButton* s = node(id);
            ASSERT_NE(s, nullptr);
            ASSERT_TRUE(s->object().activeInHierarchy()) << id;
            const Rect frame = engine::rectTransformOf(s->object()).screenRect();
            sum = sum + frame.center();
            ++count;
            // For an upright rectangle two opposite corners inside the window are enough to show
            // that all of it is inside.
            EXPECT_TRUE(screen().contains({frame.x, frame.y}) && screen().contains({frame.xMax(), frame.yMax()}))
                << id << " is cut";
            const Rect ink = inkOnScreen(*s->infoText);
            EXPECT_TRUE(screen().contains({ink.x, ink.y}) && screen().contains({ink.xMax(), ink.yMax()}))
                << id << "'s info is cut";
        }
        // Guards the division below in case the data has no root.
        ASSERT_GT(count, 0);
        const Vec2 middle = sum * (1.f / static_cast<float>(count));
        // The tolerance is 15 percent of the window: 192 pixels across, so 448 to 832, and 108
        // pixels down, so 252 to 468.
        EXPECT_NEAR(middle.x, 640.f, 0.15f * 1280.f) << "the roots sit near the middle";
        EXPECT_NEAR(middle.y, 360.f, 0.15f * 720.f) << "the roots sit near the middle";
        labelsAreReadable("first view");
        // Hovering comes last, so the checks above see the view as it opens, without a tooltip.
        for (const std::string& id : ids(true)) tooltipLeavesTheNeighboursAlone(*node(id), "first view");
    }
}

TEST_F(SkillTreeLayout, AGrownTreeKeepsTheTooltipOffTheNeighboursAndItsValuesWhole) {
    // One level in every node means each requirement owns a level, so the whole tree can be shown.
    // The levels are saved before the first load and serve both loops below.
    for (const std::string& id : ids(false)) PlayerData::SetSkillLevel(id, 1);
    for (const char* code : {"en", "ru", "ja"}) {
        SCOPED_TRACE(code);
        openTree(code);
        for (const std::string& id : ids(false)) {
            SkillButton* s = node(id);
            ASSERT_NE(s, nullptr);
            // A node of the grown tree may lie outside the window, where the pointer could not
            // hover it.
            bringToTheMiddle(*s);
            tooltipLeavesTheNeighboursAlone(*s, id);
        }
    }
    // The value part of the description ("1 -> 0.92") stays on one line in every language.
    for (const char* code : kLanguages) {
        SCOPED_TRACE(code);
        openTree(code);
        // Starts empty for each language, because the label found before belongs to the previous
        // load of the scene.
        Label* description = nullptr;
        if (engine::Transform* t = canvas()->transform().find("Tree/Content/InfoPanel/Description"))
            description = t->object().getComponent<Label>();
        for (const std::string& id : ids(false)) {
            SkillButton* s = node(id);
            ASSERT_NE(s, nullptr);
            // The texts are written directly, without hovering, so each node's description can be
            // checked without panning to it.
            s->tooltip()->UpdateInfoTexts();
            if (!description) {
                // When the path leads to no label, the label is looked for by its object's name
                // under the panel.
                for (Label* l : find("InfoPanel")->getComponentsInChildren<Label>())
                    if (l->object().name() == "Description") description = l;
            }
            ASSERT_NE(description, nullptr);
            description->forceMeshUpdate();
            const std::string& text = description->text();
            // The last separator is taken, so an earlier one in the wording does no harm. In
            // "Speed : 1 -> 0.92" it is found at 5 and the value starts at 5 + 3 = 8.
            const std::size_t value = text.rfind(" : ");
            ASSERT_NE(value, std::string::npos) << text;
            int line = -1;
            for (const auto& c : description->textInfo().characters) {
                if (!c.isVisible || static_cast<std::size_t>(c.index) < value + 3) continue;
                // The first visible character of the value sets the line, and each later one must
                // be on it; -1 means none has been seen yet.
                if (line < 0) line = c.lineNumber;
                EXPECT_EQ(c.lineNumber, line) << id << ": \"" << text << "\" wraps inside its value";
            }
        }
    }
}

}  // namespace
