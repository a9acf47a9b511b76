// Typing a line: one character per wait, blips on every N-th letter, tags at once.
#include "engine/core/unicode.h"
#include "story_test_support.h"

using namespace storytest;

namespace {

class VNTyping : public StoryTest {
protected:
    // Plays `text` as the only line and records, frame by frame, each new state of the main
    // label and the label's text whenever a blip sounded.
    struct Trace {
        std::vector<std::string> states;
        std::vector<std::string> blipsAt;
    };
    Trace type(const std::string& text, int every) {
        VNManager& vn = makePlayer({Node{{line(text)}, {}}});
        vn.typeSounds = {blip()};
        vn.soundEveryXCharacters = every;
        Trace t;
        int sounds = 0;
        std::string last = "\x01";
        w().step();  // the first frame starts node 0
        for (int i = 0; i < 2000 && (vn.isTyping() || t.states.empty()); ++i) {
            if (body() != last) {
                last = body();
                t.states.push_back(last);
            }
            if (vn.typeSoundsPlayed() != sounds) {
                sounds = vn.typeSoundsPlayed();
                t.blipsAt.push_back(body());
            }
            w().step();
        }
        if (body() != last) t.states.push_back(body());
        return t;
    }
};

TEST_F(VNTyping, HelloWorldBlipsOnTheFourthAndEighthLetter) {
    const Trace t = type("Hello, world", 4);
    EXPECT_EQ(t.blipsAt, (std::vector<std::string>{"Hell", "Hello, wor"}));
    // Every character, the comma and the space too, is one step of its own.
    ASSERT_EQ(t.states.size(), 12u);
    EXPECT_EQ(t.states.front(), "H");
    EXPECT_EQ(t.states.back(), "Hello, world");
}

TEST_F(VNTyping, ATagArrivesAtOnceAndOnlyLettersAreTyped) {
    const Trace t = type("<b>Hi</b> yo", 1);
    // The closing tag comes with the space after it, in the same step.
    EXPECT_EQ(t.states, (std::vector<std::string>{"<b>H", "<b>Hi", "<b>Hi</b> ", "<b>Hi</b> y", "<b>Hi</b> yo"}));
    EXPECT_EQ(t.blipsAt.size(), 4u);
}

TEST_F(VNTyping, AnOpenBracketWithoutCloseIsAPlainCharacter) {
    const Trace t = type("a<b", 1);
    EXPECT_EQ(t.states, (std::vector<std::string>{"a", "a<", "a<b"}));
    EXPECT_EQ(t.blipsAt.size(), 3u) << "'<' is a symbol, not punctuation: it counts";
}

TEST_F(VNTyping, AJapaneseLineTypesOneCodePointAtATime) {
    const std::string text = "おはよう、{player}。";
    const Trace t = type(text, 1);
    const std::string full = "おはよう、James。";
    ASSERT_EQ(t.states.size(), engine::unicode::length(full));
    for (std::size_t i = 0; i < t.states.size(); ++i) EXPECT_EQ(engine::unicode::length(t.states[i]), i + 1);
    EXPECT_EQ(t.states.back(), full);
    EXPECT_EQ(t.blipsAt.size(), 4u + 5u) << "、 and 。 are punctuation and not counted";
}

TEST_F(VNTyping, EveryZeroCharactersIsSilent) {
    const Trace t = type("Hello, world", 0);
    EXPECT_TRUE(t.blipsAt.empty());
    EXPECT_EQ(t.states.back(), "Hello, world");
}

TEST_F(VNTyping, NoClipsPlayNothing) {
    VNManager& vn = makePlayer({Node{{line("Quiet please")}, {}}});
    w().step();
    typeOut(vn);
    EXPECT_EQ(vn.typeSoundsPlayed(), 0);
    EXPECT_EQ(body(), "Quiet please");
}

TEST_F(VNTyping, EachCharacterWaitsTheTypingSpeed) {
    VNManager& vn = makePlayer({Node{{line("abcdefghij")}, {}}});
    vn.typingSpeed = 0.1f;
    w().step();
    const double start = app().time().time;
    typeOut(vn);
    EXPECT_NEAR(app().time().time - start, 1.0, 2.0 * w().dt());
}

}  // namespace
