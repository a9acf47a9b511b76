// Picking a line's text for the language in force, splitting it into speaker and body, and what
// a typed name keeps.
#include "engine/locale/localization.h"
#include "story_test_support.h"

using namespace storytest;

namespace {

class VNText : public StoryTest {};

TEST_F(VNText, PicksTheFieldOfTheLocalesPrefix) {
    auto& locales = app().service<engine::Localization>();
    locales.setLocales({{"en-US", "English"}, {"zh-Hans", "中文"}, {"pt-BR", "Português"}, {"ru", "Русский"}});
    VNManager& vn = makePlayer({});
    Line l = line("Default");
    l.en = "English";
    l.zh = "中文";
    l.ru = "";  // left empty: the default shows
    Choice c = choice("Pick", -1);
    c.en = "Pick en";
    c.zh = "选";

    struct Case {
        const char* locale;  // empty: no selection
        const char* lineText;
        const char* choiceText;
    } cases[] = {
        {"", "Default", "Pick"},      {"en-US", "English", "Pick en"}, {"zh-Hans", "中文", "选"},
        {"pt-BR", "Default", "Pick"}, {"ru", "Default", "Pick"},
    };
    for (const Case& k : cases) {
        if (*k.locale) {
            ASSERT_TRUE(locales.setSelectedLocale(k.locale));
        } else {
            ASSERT_EQ(locales.selectedLocale(), nullptr);
        }
        EXPECT_EQ(vn.GetLocalizedText(l), k.lineText) << k.locale;
        EXPECT_EQ(vn.GetLocalizedChoice(c), k.choiceText) << k.locale;
    }
}

TEST_F(VNText, SplitsSpeakerAndBody) {
    VNManager& vn = makePlayer({});
    struct Case {
        const char* picked;
        const char* speaker;
        const char* body;
    } cases[] = {
        {"Guide| Hello {player}!", "Guide", "Hello James!"},
        {"A|B|C", "", "A|B|C"},
        {"|Only body", "", "Only body"},
        {"{player}|Hi", "James", "Hi"},
        {"  Nana  |  Tea?  ", "Nana", "Tea?"},
        {"\u3000No speaker\u3000", "", "No speaker"},  // ideographic spaces are white space too
    };
    for (const Case& k : cases) {
        const VNManager::ShownLine s = vn.SplitLine(k.picked);
        EXPECT_EQ(s.speaker, k.speaker) << k.picked;
        EXPECT_EQ(s.body, k.body) << k.picked;
    }
}

TEST_F(VNText, ReplacesEveryPlaceholderOnce) {
    VNManager& vn = makePlayer({});
    vn.playerName = "Ada";
    EXPECT_EQ(vn.ReplacePlayerName("{player}, {player}!"), "Ada, Ada!");
    EXPECT_EQ(vn.ReplacePlayerName("{playe} {player"), "{playe} {player");
}

// Names reach rich-text lines: brackets would become markup or another placeholder.
TEST_F(VNText, NamesLoseMarkupAndControlsAndKeepSixteenCharacters) {
    struct Case {
        const char* typed;
        const char* kept;
    } cases[] = {
        {"  Mira  ", "Mira"},
        {"<size=300>", "size=300"},
        {"{player}", "player"},
        {"<b>Ela</b>", "bEla/b"},
        {"Tab\tand\nnewline", "Tabandnewline"},
        {"ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJKLMNOP"},
        {"アイウエオカキクケコサシスセソタチツ", "アイウエオカキクケコサシスセソタ"},  // code points, not bytes
        {"Anna Maria Lopez X", "Anna Maria Lopez"},
        {"Anna Maria Lope Z", "Anna Maria Lope"},  // no trailing space after the cut
        {"<>{}", ""},
        {"   ", ""},
        {"\xff\xfeZoe", "Zoe"},  // broken bytes dropped
    };
    for (const Case& k : cases) EXPECT_EQ(VNManager::SanitizeName(k.typed), k.kept) << k.typed;
}

}  // namespace
