// Buttons, toggles, sliders, drop-downs and input fields driven by a scripted pointer and keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/testing/world.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/event_system.h"
#include "engine/ui/input_field.h"
#include "engine/ui/label.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "tests/engine/ui/ui_test_support.h"

using namespace engine;
using uitest::makeCanvas;
using uitest::makeImage;
using uitest::makeRect;

namespace {
// The screen point where a control placed at {0, 0} has its centre. Other points are offsets from
// it with y upwards: a control at {0, 100} is clicked at {960, 640}.
constexpr Vec2 kCentre{960, 540};

// Compares channel by channel with a small tolerance, since a tint may be read at the end of a
// gradual change. The text names the state in a failure message.
void expectColor(Color got, Color want, const char* what) {
    EXPECT_NEAR(got.r, want.r, 1e-3f) << what;
    EXPECT_NEAR(got.g, want.g, 1e-3f) << what;
    EXPECT_NEAR(got.b, want.b, 1e-3f) << what;
    EXPECT_NEAR(got.a, want.a, 1e-3f) << what;
}
}  // namespace

TEST(Controls, ButtonTintsItsGraphicByState) {
    engine::testing::World w;
    Canvas& c = makeCanvas(w.app());
    Image& img = makeImage(w.app(), c.object(), "Button", {0, 0}, {200, 80});
    img.setColor({0.2f, 0.6f, 1.f, 1.f});
    Button& b = img.object().addComponent<Button>();
    b.colors.highlightedColor = {0.5f, 0.5f, 0.5f, 1.f};
    b.colors.pressedColor = {0.25f, 0.25f, 0.25f, 1.f};
    b.colors.disabledColor = {0.1f, 0.1f, 0.1f, 0.5f};
    w.step();
    expectColor(img.tint(), b.colors.normalColor, "normal");
    w.pointerMove(kCentre);
    // Leaves time for the tint to settle before it is read; the same wait follows each later
    // change of state.
    w.run(0.2f);
    expectColor(img.tint(), b.colors.highlightedColor, "highlighted");
    w.pointerDown();
    w.run(0.2f);
    expectColor(img.tint(), b.colors.pressedColor, "pressed");
    w.pointerUp();
    w.step();
    // The pointer still rests on the button here, so the disabled colour has to win over the
    // highlighted one.
    b.interactable = false;
    w.run(0.2f);
    expectColor(img.tint(), b.colors.disabledColor, "disabled");
    // A new colour for the state shows without a state change.
    b.interactable = true;
    w.pointerMove({10, 10});
    w.run(0.2f);
    b.colors.normalColor = {0.35f, 0.35f, 0.35f, 1.f};
    // The press above may have left the button selected. Giving both states the same colour makes
    // the check hold for either of them.
    b.colors.selectedColor = b.colors.normalColor;
    w.run(0.2f);
    expectColor(img.tint(), b.colors.normalColor, "new normal colour");
    // The state colours go into the tint only. The image's own colour must come through every
    // change untouched.
    expectColor(img.color(), {0.2f, 0.6f, 1.f, 1.f}, "the graphic keeps its own colour");
}

TEST(Controls, GroupThatIsNotInteractableDisablesButtons) {
    engine::testing::World w;
    Canvas& c = makeCanvas(w.app());
    Image& img = makeImage(w.app(), c.object(), "Button", {0, 0}, {200, 80});
    Button& b = img.object().addComponent<Button>();
    int clicks = 0;
    auto sub = b.onClick.subscribe([&] { ++clicks; });
    auto& group = c.object().addComponent<CanvasGroup>();
    // The group sits on the canvas, above the button, whose own flag is not touched.
    // isInteractable() has to take the group into account.
    group.interactable = false;
    w.step();
    w.click(kCentre);
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(b.isInteractable());
    group.interactable = true;
    // Clicked without a step after the change: the group's flag must take effect for the very next
    // click.
    w.click(kCentre);
    EXPECT_EQ(clicks, 1);
}

TEST(Controls, ToggleFlipsOnClick) {
    engine::testing::World w;
    Canvas& c = makeCanvas(w.app());
    Image& box = makeImage(w.app(), c.object(), "Toggle", {0, 0}, {60, 60});
    // The mark lies over the middle of the box, so a click at the centre has to get through to the
    // toggle on its parent.
    Image& check = makeImage(w.app(), box.object(), "Check", {0, 0}, {40, 40});
    Toggle& t = box.object().addComponent<Toggle>();
    t.graphic = &check;
    std::vector<bool> seen;
    auto sub = t.onValueChanged.subscribe([&](bool on) { seen.push_back(on); });
    w.step();
    w.click(kCentre);
    w.click(kCentre);
    // The first click reports false, so a new toggle starts switched on.
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
    t.setIsOnWithoutNotify(false);
    // The mark follows the silent change at once, with no frame in between, while the list of
    // reported values stays at two.
    EXPECT_FALSE(check.enabled());
    EXPECT_EQ(seen.size(), 2u);
}

TEST(Controls, SliderFollowsThePressAndTheDrag) {
    engine::testing::World w;
    Canvas& c = makeCanvas(w.app());
    RectTransform& root =
        makeRect(w.app(), c.object(), "Slider", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 40});
    root.object().addComponent<Image>();
    // Stretched over the whole slider without a margin, so the fill's share of the area is also
    // its share of the slider's 400 units.
    RectTransform& area = makeRect(w.app(), root.object(), "Fill Area", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    // The size delta is zero, so the anchors alone give the fill its width. The slider moves the
    // right anchor to show the value.
    RectTransform& fill = makeRect(w.app(), area.object(), "Fill", {0, 0}, {0, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    fill.object().addComponent<Image>();
    Slider& s = root.object().addComponent<Slider>();
    s.fillRect = &fill;
    s.setMinValue(10);
    s.setMaxValue(20);
    std::vector<float> seen;
    // Subscribed after the limits are set, so a change of value caused by setting them would not
    // be in the list.
    auto sub = s.onValueChanged.subscribe([&](float v) { seen.push_back(v); });
    w.step();
    // The slider's left edge is at 960 - 200 = 760. A press 300 further along is at 300 / 400 =
    // 0.75, and 10 + 0.75 * 10 gives 17.5.
    w.click({960 - 200 + 300, 540});  // three quarters along
    EXPECT_NEAR(s.value(), 17.5f, 1e-3f);
    EXPECT_NEAR(fill.anchorMax().x, 0.75f, 1e-4f);
    EXPECT_NEAR(fill.screenRect().width, 300, 0.01f);
    // Rounds the present value at once, 17.5 to 18, and reports it like any other change.
    s.setWholeNumbers(true);
    EXPECT_FLOAT_EQ(s.value(), 18.f);
    // A press 40 units along is at a tenth of the range, which gives 11. The value jumps there on
    // the press, before any drag.
    w.pointerMove({960 - 200 + 40, 540});
    w.pointerDown();
    w.step();
    w.pointerMove({2000, 540});  // past the end: clamped
    w.step();
    w.pointerUp();
    w.step();
    EXPECT_FLOAT_EQ(s.value(), 20.f);
    // Each change is reported once, in order. The release adds no entry, because the value is
    // already 20.
    EXPECT_EQ(seen, (std::vector<float>{17.5f, 18.f, 11.f, 20.f}));
}

TEST(Controls, DropdownOpensAListAndPicksAnOption) {
    engine::testing::World w;
    Canvas& c = makeCanvas(w.app());
    Image& img = makeImage(w.app(), c.object(), "Dropdown", {0, 100}, {300, 50});
    Object& caption = w.app().createObject("Label", &img.object());
    rectTransformOf(caption).setAnchors({0, 0}, {1, 1});
    rectTransformOf(caption).setSizeDelta({0, 0});
    Label& label = caption.addComponent<Label>();
    Dropdown& d = img.object().addComponent<Dropdown>();
    d.captionText = &label;
    d.addOptions({"Windowed", "Full screen", "Borderless"});
    // Puts the name of the chosen option, the first one at this point, into the caption.
    d.refreshShownValue();
    std::vector<int> seen;
    auto sub = d.onValueChanged.subscribe([&](int v) { seen.push_back(v); });
    w.step();
    EXPECT_EQ(label.text(), "Windowed");

    w.click({960, 640});
    ASSERT_TRUE(d.isExpanded());
    // Items are named by their index from zero and their text, so the third option is number 2.
    Object* item = w.app().find("Item 2: Borderless");
    ASSERT_NE(item, nullptr);
    // Copied before the click, because picking an option removes the list and its items.
    Rect r = item->getComponent<RectTransform>()->screenRect();
    // The drop-down is 50 high and centred at 640, so its lower edge is at 615. One unit of slack
    // is allowed.
    EXPECT_LT(r.yMax(), 640 - 25 + 1) << "the list hangs below the drop-down";
    w.click(r.center());
    EXPECT_FALSE(d.isExpanded());
    EXPECT_EQ(d.value(), 2);
    EXPECT_EQ(label.text(), "Borderless");
    EXPECT_EQ(seen, (std::vector<int>{2}));
    // Closing removes the list object and does not merely hide it. The second opening below
    // therefore needs a new one.
    EXPECT_EQ(w.app().find("Dropdown List"), nullptr);

    // A click beside the open list closes it and changes nothing.
    w.click({960, 640});
    ASSERT_TRUE(d.isExpanded());
    w.click({50, 1000});
    EXPECT_FALSE(d.isExpanded());
    EXPECT_EQ(d.value(), 2);
}

TEST(Controls, InputFieldTypesSubmitsAndEnds) {
    engine::testing::World w;
    Canvas& c = makeCanvas(w.app());
    Image& img = makeImage(w.app(), c.object(), "Field", {0, 0}, {400, 60});
    Object& textObj = w.app().createObject("Text", &img.object());
    rectTransformOf(textObj).setAnchors({0, 0}, {1, 1});
    rectTransformOf(textObj).setSizeDelta({-20, 0});
    Label& text = textObj.addComponent<Label>();
    InputField& f = img.object().addComponent<InputField>();
    f.textComponent = &text;
    f.characterLimit = 6;
    // One list for each event, so that the order and the number of reports can be checked
    // separately.
    std::vector<std::string> changed, submitted, ended;
    auto s1 = f.onValueChanged.subscribe([&](const std::string& t) { changed.push_back(t); });
    auto s2 = f.onSubmit.subscribe([&](const std::string& t) { submitted.push_back(t); });
    auto s3 = f.onEndEdit.subscribe([&](const std::string& t) { ended.push_back(t); });
    w.step();
    w.input().addText("x");
    w.step();
    // The letter must not be kept for later either: after the focus comes, the text is exactly
    // what was typed since.
    EXPECT_EQ(f.text(), "") << "typing needs focus";

    w.click(kCentre);
    EXPECT_TRUE(f.isFocused());
    w.input().addText("Şeker");
    w.step();
    EXPECT_EQ(f.text(), "Şeker");
    EXPECT_EQ(text.text(), "Şeker");
    // Takes one character off the end, leaving four. Of the next four typed, only two fit under
    // the limit of six, and the rest are dropped.
    w.key(Key::Backspace);
    w.input().addText("<b>x");  // the limit is six characters; tags are plain text here
    w.step();
    EXPECT_EQ(f.text(), "Şeke<b");
    // The limit counts characters and not bytes: the first letter takes two bytes in UTF-8, so
    // these six characters are seven bytes long.
    EXPECT_EQ(text.textInfo().characterCount(), 6);
    // Return submits, ends the edit and drops the focus, so both lists get the same text once.
    w.key(Key::Return);
    EXPECT_FALSE(f.isFocused());
    EXPECT_EQ(submitted, (std::vector<std::string>{"Şeke<b"}));
    EXPECT_EQ(ended, (std::vector<std::string>{"Şeke<b"}));
    // The removal is reported by itself before the new text is added, although both are entered
    // ahead of the same step.
    EXPECT_EQ(changed, (std::vector<std::string>{"Şeker", "Şeke", "Şeke<b"}));

    // Focus leaves with the selection: an end of edit without a submit.
    w.click(kCentre);
    ASSERT_TRUE(f.isFocused());
    w.click({10, 10});
    EXPECT_FALSE(f.isFocused());
    // The second entry comes from losing the focus. The submit list must not have grown with it.
    EXPECT_EQ(ended.size(), 2u);
    EXPECT_EQ(submitted.size(), 1u);
}
