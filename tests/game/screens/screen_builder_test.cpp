// The screen builder: node layout at two screen sizes, sibling order, find by path, bad nodes
// logged and left out while the rest builds, and texts by key that follow the language.
#include "game/scenes/screen_builder.h"

#include <gtest/gtest.h>

#include "engine/locale/localization.h"
#include "engine/locale/localized_text.h"
#include "engine/testing/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"

using engine::LogLevel;
using engine::Rect;
using engine::Vec2;
using nlohmann::json;
namespace screens = game::screens;

namespace {

struct ScreenBuilder : ::testing::Test {
    engine::testing::World w;
    engine::Object& canvas = screens::makeCanvas(w.app().activeScene(), "Canvas");

    engine::Object* build(const json& node) { return screens::buildNode(canvas, node, "test.json: screen"); }
    void resize(int width, int height) {
        w.app().screen().width = width;
        w.app().screen().height = height;
        w.step();
    }
};

void expectRect(const Rect& got, const Rect& want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 0.05f) << what;
    EXPECT_NEAR(got.y, want.y, 0.05f) << what;
    EXPECT_NEAR(got.width, want.width, 0.05f) << what;
    EXPECT_NEAR(got.height, want.height, 0.05f) << what;
}

}  // namespace

TEST_F(ScreenBuilder, AnchorsPivotAndSizeAtTwoScreenSizes) {
    engine::Object* root = build(json::parse(R"({
        "name": "Root", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0],
        "children": [
          {"name": "Corner", "anchor": [1, 1], "pivot": [1, 1], "position": [-20, -30], "size": [300, 80]},
          {"name": "Bar", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "position": [0, -10],
           "size": [-100, 120], "rotation": 0},
          {"name": "Low", "anchor": [0, 0], "pivot": [0.25, 0.75], "position": [150, 60], "size": [100, 40]}
        ]})"));
    ASSERT_NE(root, nullptr);
    // Canvas units are the 1920x1080 reference; 1280x720 shows them at 2/3 of a pixel.
    struct Size {
        int w, h;
        float scale;
    } sizes[] = {{1920, 1080, 1.f}, {1280, 720, 2.f / 3.f}};
    for (const Size& s : sizes) {
        resize(s.w, s.h);
        const float k = s.scale;
        const std::string at = std::to_string(s.w) + "x" + std::to_string(s.h);
        expectRect(screens::find<engine::RectTransform>(root, "Corner")->screenRect(),
                   {(1920 - 20 - 300) * k, (1080 - 30 - 80) * k, 300 * k, 80 * k}, "corner " + at);
        expectRect(screens::find<engine::RectTransform>(root, "Bar")->screenRect(),
                   {50 * k, (1080 - 10 - 120) * k, 1820 * k, 120 * k}, "bar " + at);
        expectRect(screens::find<engine::RectTransform>(root, "Low")->screenRect(),
                   {(150 - 25) * k, (60 - 30) * k, 100 * k, 40 * k}, "low " + at);
    }
}

TEST_F(ScreenBuilder, ChildrenKeepTheirOrderAndAreFoundByPath) {
    engine::Object* root = build(json::parse(R"({
        "name": "Panel", "sprite": "panel", "size": [600, 400],
        "children": [
          {"name": "Back", "color": "#102030"},
          {"name": "Tabs", "children": [{"name": "A"}, {"name": "B", "active": false}, {"name": "C"}]},
          {"name": "Close", "sprite": "button_round", "button": true, "tag": "CloseButton",
           "children": [{"name": "Icon", "sprite": {"name": "icon_close", "preserveAspect": true}}]}
        ]})"));
    ASSERT_NE(root, nullptr);
    std::vector<std::string> names;
    for (engine::Transform* t : root->transform().children()) names.push_back(t->object().name());
    EXPECT_EQ(names, (std::vector<std::string>{"Back", "Tabs", "Close"}));
    engine::Object* tabs = screens::findNode(root, "Tabs");
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->transform().child(1)->object().name(), "B");
    EXPECT_FALSE(tabs->transform().child(1)->object().activeSelf());
    EXPECT_EQ(tabs->transform().child(2)->siblingIndex(), 2);

    auto* close = screens::find<engine::Button>(root, "Close");
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->object().tag(), "CloseButton");
    EXPECT_EQ(close->targetGraphic.get(), close->getComponent<engine::Image>());
    EXPECT_TRUE(close->getComponent<engine::Image>()->raycastTarget) << "a button takes the pointer";
    auto* icon = screens::find<engine::Image>(root, "Close/Icon");
    ASSERT_NE(icon, nullptr);
    EXPECT_TRUE(icon->preserveAspect);
    EXPECT_FALSE(icon->raycastTarget) << "a plain image lets the pointer through";
    // The kit knows the panel's border, so its image is sliced.
    EXPECT_EQ(root->getComponent<engine::Image>()->type, engine::Image::Type::Sliced);
    EXPECT_EQ(screens::find<engine::Image>(root, "Back")->sprite, nullptr);

    EXPECT_EQ(screens::findNode(root, "Tabs/D"), nullptr);
    EXPECT_TRUE(w.log().contains(LogLevel::Error, "Tabs/D"));
}

TEST_F(ScreenBuilder, BadNodesAreLoggedWithFileAndPathAndLeftOut) {
    struct Case {
        const char* node;
        const char* logged;
    } cases[] = {
        {R"({"name": "Pic", "sprite": "no_such_picture"})", "no_such_picture"},
        {R"({"name": "Styled", "text": {"key": "demo.sound", "style": "shouting"}})", "shouting"},
        {R"({"name": "Sized", "size": "big"})", "'size' is not two numbers"},
        {R"({"name": "Both", "sprite": "panel", "text": {"key": "demo.sound"}})", "either a sprite or a text"},
        {R"({"name": "Tinted", "color": "greenish"})", "not a colour"},
        {R"({"name": "Keyless", "text": {"key": "sound"}})", "group.key"},
        {R"({"name": "Filled", "sprite": {"name": "bar_fill", "fill": {"method": "spiral"}}})", "spiral"},
        {R"({"size": [1, 2]})", "needs a \"name\""},
    };
    for (const Case& c : cases) {
        json tree = json::parse(R"({"name": "Root", "children": [{"name": "Before"}, {"name": "Group", "children": []},
                                                                 {"name": "After"}]})");
        tree["children"][1]["children"].push_back(json::parse(c.node));
        tree["children"][1]["children"].push_back(json::parse(R"({"name": "Sibling"})"));
        w.log().clear();
        engine::Object* root = build(tree);
        ASSERT_NE(root, nullptr) << c.node;
        engine::Object* group = screens::findNode(root, "Group");
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(group->transform().childCount(), 1) << c.node << ": left out";
        EXPECT_EQ(group->transform().child(0)->object().name(), "Sibling") << c.node;
        EXPECT_NE(screens::findNode(root, "After"), nullptr) << c.node << ": the rest builds";
        bool named = false;
        for (const auto& e : w.log().entries())
            if (e.level == LogLevel::Error && e.text.find("test.json: screen/Root/Group/") != std::string::npos &&
                e.text.find(c.logged) != std::string::npos && e.text.find("left out") != std::string::npos)
                named = true;
        EXPECT_TRUE(named) << c.node << ": one error names the file, the node path and the fault";
        root->transform().setParent(nullptr);
        w.app().destroy(*root);
        w.step();
    }
}

TEST_F(ScreenBuilder, TextsComeFromKeysWithArgumentsAndTheirStyle) {
    engine::Object* root = build(json::parse(R"({
        "name": "Root", "children": [
          {"name": "Greeting", "size": [600, 60], "text": {"key": "demo.greeting", "args": ["Ada"], "style": "button",
           "align": "left", "size": 30}},
          {"name": "Count", "size": [200, 60], "text": {"value": "0", "style": "counter"}}
        ]})"));
    ASSERT_NE(root, nullptr);
    auto* greeting = screens::find<engine::Label>(root, "Greeting");
    ASSERT_NE(greeting, nullptr);
    EXPECT_EQ(greeting->text(), "Hello, Ada!");
    EXPECT_FLOAT_EQ(greeting->fontSize(), 30.f) << "the node's size overrides its style's";
    EXPECT_EQ(greeting->horizontalAlignment(), engine::HorizontalAlignment::Left);
    EXPECT_EQ(greeting->fontStyle(), engine::FontStyle::Bold) << "from the style";
    const screens::TextStyle* button = screens::kit(w.app()).style("button");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(greeting->fontSharedMaterial(), button->material) << "labels of a style share its material";
    EXPECT_FALSE(greeting->raycastTarget);
    EXPECT_EQ(screens::find<engine::Label>(root, "Count")->text(), "0");

    engine::setLocalizedText(*greeting, "demo.clicked", {"7"});
    EXPECT_EQ(greeting->text(), "Chopped 7 times");
}

TEST_F(ScreenBuilder, VariablesFillOneTemplatePerRow) {
    const json row = json::parse(R"({"name": "${kind}Row", "sprite": "${icon}", "size": [60, 60]})");
    screens::buildNode(canvas, row, "test.json: rows", {{"kind", "Hen"}, {"icon", "product_egg"}});
    screens::buildNode(canvas, row, "test.json: rows", {{"kind", "Cow"}, {"icon", "product_milk"}});
    auto* hen = screens::find<engine::Image>(&canvas, "HenRow");
    auto* cow = screens::find<engine::Image>(&canvas, "CowRow");
    ASSERT_NE(hen, nullptr);
    ASSERT_NE(cow, nullptr);
    EXPECT_EQ(hen->sprite->name(), "product_egg");
    EXPECT_EQ(cow->sprite->name(), "product_milk");
}

TEST_F(ScreenBuilder, AnOpenScreenFollowsTheSelectedLanguage) {
    engine::Object* root = build(json::parse(R"({"name": "Root", "children": [
        {"name": "Chop", "size": [300, 80], "text": {"key": "demo.button", "style": "button"}},
        {"name": "Hello", "size": [600, 80], "text": {"key": "demo.greeting", "args": ["Ada"], "style": "body"}}]})"));
    ASSERT_NE(root, nullptr);
    auto& loc = w.app().service<engine::Localization>();
    loc.chooseAtLaunch("en", {});
    loc.setSelectedLocale("en");
    auto* chop = screens::find<engine::Label>(root, "Chop");
    auto* hello = screens::find<engine::Label>(root, "Hello");
    struct {
        const char* code;
        const char* chop;
        const char* hello;
    } cases[] = {
        {"de", "Hacken!", "Hallo, Ada!"}, {"ja", "切る！", "こんにちは、Ada！"}, {"en", "Chop!", "Hello, Ada!"}};
    for (auto& c : cases) {
        ASSERT_TRUE(loc.setSelectedLocale(c.code));
        EXPECT_EQ(chop->text(), c.chop) << c.code;
        EXPECT_EQ(hello->text(), c.hello) << c.code;
    }
}
