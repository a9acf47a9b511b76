// The screen builder: node layout at two screen sizes, sibling order, find by path, a bad field
// costing only its default, trees too deep cut with one line, and texts by key that follow the
// language.
#include "game/scenes/screen_builder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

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
namespace fs = std::filesystem;

namespace {

// A world with one canvas, on which the tests build small trees written as JSON. Lines logged for
// such a tree start with "test.json: screen/", from the place that build() passes on.
struct ScreenBuilder : ::testing::Test {
    engine::testing::World w;
    // Initialised from w, so it must stay declared after it: members are initialised in the order
    // of their declaration.
    engine::Object& canvas = screens::makeCanvas(w.app().activeScene(), "Canvas");

    engine::Object* build(const json& node) { return screens::buildNode(canvas, node, {"test.json", "screen"}); }
    // The step after the change gives the layout a frame to follow the new size before a test
    // reads any rectangle.
    void resize(int width, int height) {
        w.app().screen().width = width;
        w.app().screen().height = height;
        w.step();
    }
};

// The tolerance is needed because a scale of 2/3 has no exact float value.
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
        // The pivot is the top right corner: the right edge lies at 1920 - 20 = 1900, so x is
        // 1600, and the top at 1080 - 30 = 1050, so y is 970. Y grows upwards. At 1280x720 the
        // same box starts at about 1066.7 and 646.7.
        expectRect(screens::find<engine::RectTransform>(root, "Corner")->screenRect(),
                   {(1920 - 20 - 300) * k, (1080 - 30 - 80) * k, 300 * k, 80 * k}, "corner " + at);
        // Between stretched anchors the size is added to the anchored span: 1920 - 100 = 1820
        // wide, and centred by the pivot, which leaves 50 on either side. Vertically both anchors
        // are at 1, so 120 is the plain height.
        expectRect(screens::find<engine::RectTransform>(root, "Bar")->screenRect(),
                   {50 * k, (1080 - 10 - 120) * k, 1820 * k, 120 * k}, "bar " + at);
        // The pivot point sits at 150, 60. A quarter of the width, 25, lies to its left and three
        // quarters of the height, 30, below it, so the box starts at 125, 30.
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
    // C keeps index 2 although B before it is inactive: inactive nodes are built and hold their
    // place among their siblings.
    EXPECT_EQ(tabs->transform().child(2)->siblingIndex(), 2);

    auto* close = screens::find<engine::Button>(root, "Close");
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->object().tag(), "CloseButton");
    // The button's graphic is the image on its own node, not the icon on its child.
    EXPECT_EQ(close->targetGraphic.get(), close->getComponent<engine::Image>());
    EXPECT_TRUE(close->getComponent<engine::Image>()->raycastTarget) << "a button takes the pointer";
    auto* icon = screens::find<engine::Image>(root, "Close/Icon");
    ASSERT_NE(icon, nullptr);
    EXPECT_TRUE(icon->preserveAspect);
    EXPECT_FALSE(icon->raycastTarget) << "a plain image lets the pointer through";
    // The kit knows the panel's border, so its image is sliced.
    EXPECT_EQ(root->getComponent<engine::Image>()->type, engine::Image::Type::Sliced);
    // A node with a colour and no sprite still gets an image, one without a picture, so that it
    // can show as a plain coloured box.
    EXPECT_EQ(screens::find<engine::Image>(root, "Back")->sprite, nullptr);

    // A path that leads nowhere gives null and also an error naming the path, so a caller's
    // mistake shows in the log.
    EXPECT_EQ(screens::findNode(root, "Tabs/D"), nullptr);
    EXPECT_TRUE(w.log().contains(LogLevel::Error, "Tabs/D"));
}

// Puts each broken node in the same place, Root/Group, and gives it children of its own. The node
// must be built with the default for its bad field, its children must follow, and one log line
// must say where the trouble is.
TEST_F(ScreenBuilder, ABadFieldCostsItsDefaultAndTheNodeIsBuiltWithItsChildren) {
    struct Case {
        const char* node;
        const char* name;    // the node as built
        const char* logged;  // the field and the value the line shows
        std::function<void(engine::Object&)> check;
    } cases[] = {
        {R"({"name": "Pic", "sprite": "no_such_picture", "button": true})", "Pic", "no_such_picture",
         [](engine::Object& o) {
             auto* img = o.getComponent<engine::Image>();
             ASSERT_NE(img, nullptr);
             EXPECT_EQ(img->sprite, nullptr) << "no picture";
             EXPECT_EQ(img->color().a, 0.f) << "and nothing drawn in its place";
             ASSERT_NE(o.getComponent<engine::Button>(), nullptr) << "the button stays";
             // The image is fully transparent here and must still take the pointer, or the button
             // could not be pressed.
             EXPECT_TRUE(img->raycastTarget);
         }},
        {R"({"name": "Styled", "text": {"key": "demo.sound", "style": "shouting"}})", "Styled", "\"shouting\"",
         [](engine::Object& o) {
             auto* l = o.getComponent<engine::Label>();
             ASSERT_NE(l, nullptr);
             // Compared with a default TextStyle and not with a number, so the test holds if the
             // default size is changed.
             EXPECT_FLOAT_EQ(l->fontSize(), screens::TextStyle{}.size) << "the plain style";
         }},
        {R"({"name": "Sized", "size": "big", "position": [10, 20]})", "Sized",
         "'size' is not two numbers, found \"big\"",
         [](engine::Object& o) {
             // A size that cannot be read leaves the value of a freshly made RectTransform.
             EXPECT_EQ(engine::rectTransformOf(o).sizeDelta().x, engine::RectTransform{}.sizeDelta().x);
             EXPECT_EQ(engine::rectTransformOf(o).anchoredPosition().x, 10.f) << "the other fields still count";
         }},
        {R"({"name": "Stretched", "anchorMin": [0, 0], "anchorMax": [1e300, 1]})", "Stretched", "'anchorMax'",
         [](engine::Object& o) { EXPECT_EQ(engine::rectTransformOf(o).anchorMin().x, 0.f); }},
        {R"({"name": "Both", "sprite": "panel", "text": {"key": "demo.sound"}})", "Both", "either a sprite or a text",
         [](engine::Object& o) { EXPECT_NE(o.getComponent<engine::Image>(), nullptr); }},
        {R"({"name": "Tinted", "color": "greenish", "sprite": "panel"})", "Tinted", "'color' is not a colour",
         [](engine::Object& o) { EXPECT_EQ(o.getComponent<engine::Image>()->color().r, 1.f) << "untinted"; }},
        {R"({"name": "Keyless", "text": {"key": "sound", "style": "button"}})", "Keyless", "'text.key'",
         [](engine::Object& o) { EXPECT_NE(o.getComponent<engine::Label>(), nullptr); }},
        {R"({"name": "Filled", "sprite": {"name": "bar_fill", "fill": {"method": "spiral", "amount": 0.5}}})", "Filled",
         "\"spiral\"",
         [](engine::Object& o) {
             auto* img = o.getComponent<engine::Image>();
             ASSERT_NE(img, nullptr);
             EXPECT_NE(img->sprite, nullptr);
             // The unknown method does not take the rest of the fill with it: the amount beside it
             // is still applied.
             EXPECT_EQ(img->fillAmount, 0.5f);
         }},
        {R"({"size": [1, 2]})", "(unnamed)", "needs a \"name\"", [](engine::Object&) {}},
        {R"({"name": "Grouped", "group": {"alpha": "half"}, "canvas": {"sortingOrder": 1e300}})", "Grouped",
         "'group.alpha'",
         [](engine::Object& o) {
             ASSERT_NE(o.getComponent<engine::CanvasGroup>(), nullptr);
             // Two fields are bad in this node, the alpha and the canvas order; the group must
             // still exist and be fully opaque.
             EXPECT_EQ(o.getComponent<engine::CanvasGroup>()->alpha, 1.f);
         }},
    };
    for (const Case& c : cases) {
        json tree = json::parse(R"({"name": "Root", "children": [{"name": "Group", "children": []}]})");
        json node = json::parse(c.node);
        // Replaces any children of the case's node, so the check further down can look for
        // Kid/Grandchild whatever the case is.
        node["children"] = json::parse(R"([{"name": "Kid", "children": [{"name": "Grandchild"}]}])");
        tree["children"][0]["children"].push_back(std::move(node));
        w.log().clear();
        engine::Object* root = build(tree);
        ASSERT_NE(root, nullptr) << c.node;
        engine::Object* built = screens::findNode(root, std::string("Group/") + c.name);
        ASSERT_NE(built, nullptr) << c.node << ": the node is built";
        EXPECT_NE(screens::findNode(built, "Kid/Grandchild"), nullptr) << c.node << ": with its children";
        c.check(*built);
        // Both fragments must be in the same line: a path in one entry and a value in another
        // would not help whoever has to correct the file.
        bool named = false;
        for (const auto& e : w.log().entries())
            named = named || (e.text.find(std::string("test.json: screen/Root/Group/") + c.name) != std::string::npos &&
                              e.text.find(c.logged) != std::string::npos);
        EXPECT_TRUE(named) << c.node << ": a line names the file, the node path, the field and its value";
        // Detached, destroyed and followed by a step, so the next case does not build beside this
        // tree.
        root->transform().setParent(nullptr);
        w.app().destroy(*root);
        w.step();
    }
}

// Each of these fields, broken, once removed a node a player needs to go on: the choice button of
// the opening dialogue, every button text of the kit's button style, the run's end panel, the
// skill tree's close button.
TEST(ScreenBuilderContent, OneBadFieldNeverRemovesTheWayForward) {
    // The broken file and the one that is built can differ: in the second case a style in
    // screens.json is spoiled and the choice of story.json, which uses it, is built. The section
    // lists the keys from the top of buildFile down to the tree, so {"screen", "top"} means the
    // object at /screen/top.
    struct Case {
        const char* file;
        const char* pointer;  // the field broken
        json value;
        const char* buildFile;  // the screen that needs it
        std::vector<std::string> section;
    } cases[] = {
        {"story.json", "/choice/sprite", "no_such_picture", "story.json", {"choice"}},
        {"screens.json", "/styles/button/size", "big", "story.json", {"choice"}},
        {"gathering.json", "/screen/anchorMax", json::array({"x", 1}), "gathering.json", {"screen"}},
        {"skills.json", "/screen/top/size", json::object(), "skills.json", {"screen", "top"}},
    };
    const fs::path real = TF_BUILD_CONTENT;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + c.pointer);
        // A content folder of its own with the one file changed.
        const fs::path dir = fs::temp_directory_path() / ("tf_builder_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
        // Everything except "data" is linked, which saves copying it. The data files must be real
        // copies, because writing through a link would change the content the other tests use.
        for (const auto& e : fs::directory_iterator(real))
            if (e.path().filename() != "data") fs::create_directory_symlink(e.path(), dir / e.path().filename());
        for (const auto& e : fs::directory_iterator(real / "data"))
            fs::copy_file(e.path(), dir / "data" / e.path().filename());
        json doc = json::parse(std::ifstream(real / "data" / c.file));
        // The pointer addresses one field inside the document, and assigning to it leaves the
        // fields around it as they were.
        doc[json::json_pointer(c.pointer)] = c.value;
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before the world below reads it.
        std::ofstream(dir / "data" / c.file) << doc.dump(1);
        {
            // Lives in an inner scope, so the world is gone before its content folder is removed.
            engine::testing::World w;
            // Set before the canvas and the reader are made, so that both work from the changed
            // copy.
            w.app().setContentDir(dir);
            engine::Object& canvas = screens::makeCanvas(w.app().activeScene(), "Canvas");
            game::content::Reader at(game::content::data(c.buildFile), c.buildFile);
            // Read from the undamaged content: this tree is the list of nodes that must exist in
            // spite of the broken field.
            json tree = json::parse(std::ifstream(real / "data" / c.buildFile));
            for (const std::string& key : c.section) {
                at = at.child(key);
                // The explicit json makes a copy of the child before tree, which owns that child,
                // is replaced by it.
                tree = json(tree[key]);
            }
            engine::Object* screen = screens::build(canvas, at);
            EXPECT_NE(screen, nullptr);
            // Every node of the real tree is there.
            std::vector<std::pair<const json*, std::string>> open{{&tree, ""}};
            int nodes = 0;
            while (!open.empty()) {
                // Copied out, not bound by reference, since pop_back destroys the entry on the
                // next line.
                auto [node, path] = open.back();
                open.pop_back();
                if (!path.empty() && screen) {
                    EXPECT_NE(screens::findNode(screen, path), nullptr) << path;
                    ++nodes;
                }
                if (node->contains("children"))
                    for (const json& child : (*node)["children"])
                        open.emplace_back(&child, (path.empty() ? "" : path + "/") + child["name"].get<std::string>());
            }
            // Guards against a walk that found no children and so checked nothing.
            EXPECT_GT(nodes, 0);
            if (c.file == std::string("screens.json")) {
                const auto* label = screen ? screens::find<engine::Label>(screen, "Text") : nullptr;
                EXPECT_TRUE(label && label->fontSharedMaterial()) << "the style keeps its other fields";
            }
            // The last part of the pointer is the field's own name: "/styles/button/size" gives
            // "size".
            const std::string field = std::string(c.pointer).substr(std::string(c.pointer).find_last_of('/') + 1);
            bool named = false;
            for (const auto& e : w.log().entries())
                named = named || (e.text.find(c.file) != std::string::npos && e.text.find(field) != std::string::npos);
            EXPECT_TRUE(named) << "the bad field is named";
        }
        fs::remove_all(dir);
    }
}

TEST_F(ScreenBuilder, ATreeNestedTooDeepIsCutWithOneLineNamingFileAndPath) {
    // Ten thousand levels, built from the leaf up by moves (a copy recurses once per level).
    json node = {{"name", "L9999"}};
    for (int level = 9998; level >= 0; --level) {
        json parent = {{"name", "L" + std::to_string(level)}, {"children", json::array()}};
        parent["children"].push_back(std::move(node));
        node = std::move(parent);
    }
    w.log().clear();
    engine::Object* root = build(node);
    ASSERT_NE(root, nullptr);
    std::string path;
    // The root L0 is not part of the path, so L1 to L31 below it make 32 levels.
    for (int level = 1; level < 32; ++level) path += (path.empty() ? "L" : "/L") + std::to_string(level);
    EXPECT_NE(screens::findNode(root, path), nullptr) << "32 levels are built";
    EXPECT_EQ(screens::findNode(root, path + "/L32"), nullptr) << "the 33rd is not";
    // The 9,968 levels from L32 down are cut together, at their topmost node, and must cost a
    // single line.
    int lines = 0;
    for (const auto& e : w.log().entries())
        if (e.level == LogLevel::Error && e.text.find("deeper than 32") != std::string::npos) {
            ++lines;
            EXPECT_NE(e.text.find("test.json: screen/L0/L1/L2/"), std::string::npos) << e.text.substr(0, 300);
            // The path in the line has to reach the first node left out, L32, so the place of the
            // cut can be found in the file.
            EXPECT_NE(e.text.find("/L31/L32"), std::string::npos) << e.text.substr(0, 300);
        }
    EXPECT_EQ(lines, 1);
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
    // Compares the pointers' targets: the label must use the very material of the style, although
    // its own size differs from the style's.
    EXPECT_EQ(greeting->fontSharedMaterial(), button->material) << "labels of a style share its material";
    EXPECT_FALSE(greeting->raycastTarget);
    EXPECT_EQ(screens::find<engine::Label>(root, "Count")->text(), "0");

    // Changes both the key and the argument on a label that is already built; its text must follow
    // at once, without a step.
    engine::setLocalizedText(*greeting, "demo.clicked", {"7"});
    EXPECT_EQ(greeting->text(), "Chopped 7 times");
}

TEST_F(ScreenBuilder, VariablesFillOneTemplatePerRow) {
    // One constant template serves both rows. With kind set to Hen, "${kind}Row" becomes "HenRow",
    // and the sprite name is filled in the same way.
    const json row = json::parse(R"({"name": "${kind}Row", "sprite": "${icon}", "size": [60, 60]})");
    screens::buildNode(canvas, row, {"test.json", "rows"}, {{"kind", "Hen"}, {"icon", "product_egg"}});
    screens::buildNode(canvas, row, {"test.json", "rows"}, {{"kind", "Cow"}, {"icon", "product_milk"}});
    // The rows were built straight onto the canvas, so the search starts there.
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
    // Starts from a fixed language, so the result does not depend on the language of the machine
    // running the test.
    loc.chooseAtLaunch("en", {});
    loc.setSelectedLocale("en");
    // Looked up once and kept through the changes below: the open labels themselves must change
    // their text, with no rebuilding of the screen.
    auto* chop = screens::find<engine::Label>(root, "Chop");
    auto* hello = screens::find<engine::Label>(root, "Hello");
    // Ends with English again, which shows that a language can be returned to and not just left.
    struct {
        const char* code;
        const char* chop;
        const char* hello;
    } cases[] = {
        {"de", "Hacken!", "Hallo, Ada!"}, {"ja", "切る！", "こんにちは、Ada！"}, {"en", "Chop!", "Hello, Ada!"}};
    for (auto& c : cases) {
        ASSERT_TRUE(loc.setSelectedLocale(c.code));
        EXPECT_EQ(chop->text(), c.chop) << c.code;
        // The argument given when the label was built must survive each change and be put into the
        // new language's sentence.
        EXPECT_EQ(hello->text(), c.hello) << c.code;
    }
}
