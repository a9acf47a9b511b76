// The dialogue start button's condition and the button text style.
#include "game/story/vn_button_click.h"
#include "story_test_support.h"

using namespace storytest;

namespace {

class VNButtons : public StoryTest {};

// The condition is equality, not a minimum: with 2 required, day 3 is refused just as day 1 is,
// and 2.5 is not rounded to fit.
TEST_F(VNButtons, StartsOnlyWhileTheStatisticHasTheValue) {
    PlayerData::Set(PlayerStat::VNIndex, 3);
    // Five identical nodes make indices 0 to 4 valid, so startIndex 4 is the last one.
    VNManager& vn = makePlayer(std::vector<Node>(5, Node{{line("Nana|The notebook.")}, {}}));
    w().step();
    auto& click = canvas().addComponent<VNButtonClick>();
    click.vnManager = &vn;
    click.startIndex = 4;
    click.requiredStat = PlayerStat::DayCount;
    click.requiredValue = 2.f;

    struct Case {
        double day;
        bool starts;
        const char* info;  // the line written when it does not
    } cases[] = {
        {2, true, nullptr},
        {3, false, "Şart sağlanmadı! DayCount = 3 (Gerekli: 2)"},
        {1, false, "Şart sağlanmadı! DayCount = 1 (Gerekli: 2)"},
        {2.5, false, "Şart sağlanmadı! DayCount = 2.5 (Gerekli: 2)"},
    };
    for (const Case& k : cases) {
        // A successful start moves the index to 4. Putting it back to 3 for each case lets the
        // later check tell a start (4) from a refusal (3).
        PlayerData::Set(PlayerStat::VNIndex, 3);
        // Emptied for each case, so that a message left by an earlier one cannot satisfy the
        // check.
        w().log().clear();
        PlayerData::Set(PlayerStat::DayCount, k.day);
        click.OnClickStartVN();
        EXPECT_EQ(PlayerData::Get(PlayerStat::VNIndex), k.starts ? 4.0 : 3.0) << k.day;
        EXPECT_EQ(vn.isActive(), k.starts) << k.day;
        if (k.info) {
            EXPECT_TRUE(w().log().contains(engine::LogLevel::Info, k.info)) << k.day;
        }
        // Ends the dialogue that a matching case started; otherwise the next case would find the
        // player still active and fail.
        vn.StartVN(-1);
    }
}

// BeamRainbowColor is not written here, so it reads as 0 and meets the required 0; node 2, the
// last of three, starts.
TEST_F(VNButtons, AStatisticNeverSetMeetsZero) {
    PlayerData::Set(PlayerStat::VNIndex, 1);
    VNManager& vn = makePlayer(std::vector<Node>(3, Node{{line("x")}, {}}));
    w().step();
    auto& click = canvas().addComponent<VNButtonClick>();
    click.vnManager = &vn;
    click.startIndex = 2;
    click.requiredStat = PlayerStat::BeamRainbowColor;
    click.requiredValue = 0.f;
    click.OnClickStartVN();
    EXPECT_EQ(vn.currentNodeIndex(), 2);
}

// vnManager is left unset, and the click has to end in a logged warning rather than a crash.
TEST_F(VNButtons, WithoutAPlayerItWarns) {
    auto& click = canvas().addComponent<VNButtonClick>();
    click.OnClickStartVN();
    EXPECT_TRUE(w().log().contains(engine::LogLevel::Warning, "VNManager atanmamış!"));
}

TEST_F(VNButtons, TheTextStyleFollowsThePointer) {
    engine::Button& b = button("Choice", canvas(), {0, 0}, {400, 100});
    engine::Label& text = label("Text", b.object(), {}, {380, 80});
    // Black is none of the style's colours, so white after one step proves that the style itself
    // painted the label.
    text.setColor(engine::Color::black());
    auto& style = b.object().addComponent<ButtonStyle>();
    w().step();
    const engine::Color white{1, 1, 1, 1}, yellow{1.f, 0.92156863f, 0.015686275f, 1.f}, red{1, 0, 0, 1};
    EXPECT_EQ(text.color(), white) << "found on the children and painted at rest";
    EXPECT_EQ(style.buttonText.get(), &text);

    // The first point is the button's centre; at 400 by 100 it reaches 200 to each side and 50 up
    // and down, which leaves the second point well outside.
    const engine::Vec2 on{960, 540}, off{1700, 900};
    // Each step starts from the state the one before it left, so the order matters. A held button
    // turns white once the pointer leaves it, and a release over it returns to yellow, not white.
    struct Step {
        const char* what;
        std::function<void()> act;
        engine::Color expect;
    } steps[] = {
        {"enter", [&] { w().pointerMove(on); }, yellow},       {"press", [&] { w().pointerDown(); }, red},
        {"drag off", [&] { w().pointerMove(off); }, white},    {"release off", [&] { w().pointerUp(); }, white},
        {"enter again", [&] { w().pointerMove(on); }, yellow}, {"press again", [&] { w().pointerDown(); }, red},
        {"release over", [&] { w().pointerUp(); }, yellow},    {"leave", [&] { w().pointerMove(off); }, white},
    };
    for (const Step& s : steps) {
        s.act();
        // The pointer change takes effect during a frame, so the colour is read after a step.
        w().step();
        EXPECT_EQ(text.color(), s.expect) << s.what;
    }
}

}  // namespace
