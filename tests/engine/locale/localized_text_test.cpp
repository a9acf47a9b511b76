// Labels bound to a key: they follow a language change at once in an open scene, fill their
// arguments, and fall back to English (or the key) with one log line per gap.
#include "engine/locale/localized_text.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/locale/localization.h"
#include "engine/testing/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/label.h"

using namespace engine;

namespace {

// Member order matters: w is built first because loc and canvas are references into its app, and
// the constructor body then uses all three.
struct LocalizedLabels : ::testing::Test {
    engine::testing::World w;
    Localization& loc = w.app().service<Localization>();
    Object& canvas = w.app().createObject("Canvas");

    LocalizedLabels() {
        canvas.addComponent<Canvas>();
        auto file = w.dataDir() / "strings.json";
        // Each key has its own gap: "day" has all three languages, "gold" lacks Japanese, and
        // "finish" has German only.
        std::ofstream(file) << R"({"run": {"day": {"en": "Day {0}", "de": "Tag {0}", "ja": "{0}日目"},
                                           "gold": {"en": "{0} of {1} Gold", "de": "{0} von {1} Gold"},
                                           "finish": {"de": "Fertig"}}})";
        loc.loadTables(file);
        loc.chooseAtLaunch("en", {});
    }
    Label& label(const std::string& name, Object* parent = nullptr) {
        Object& o = w.app().createObject(name, parent ? parent : &canvas);
        return o.addComponent<Label>();
    }
    // Counts the matches instead of asking whether there is one, so a warning repeated for each
    // label or lookup shows up.
    int warningsAbout(const std::string& what) {
        int n = 0;
        for (const auto& e : w.log().entries())
            if (e.level == LogLevel::Warning && e.text.find(what) != std::string::npos) ++n;
        return n;
    }
};

}  // namespace

TEST_F(LocalizedLabels, FollowALanguageChangeAtOnceInAnOpenScene) {
    Label& day = label("Day");
    setLocalizedText(day, "run.day", {"3"});
    Object& hidden = w.app().createObject("Hidden", &canvas);
    hidden.setActive(false);
    Label& later = label("Later", &hidden);
    // The label's parent is already inactive here, so binding and later language changes have to
    // work without the label being active.
    setLocalizedText(later, "run.gold", {"5", "9"});
    w.step(3);
    EXPECT_EQ(day.text(), "Day 3");
    EXPECT_EQ(later.text(), "5 of 9 Gold");

    ASSERT_TRUE(loc.setSelectedLocale("de"));
    EXPECT_EQ(day.text(), "Tag 3") << "no frame needed";
    EXPECT_EQ(later.text(), "5 von 9 Gold") << "an inactive label is right when it shows";
    // Only the argument changes; the label is formatted again from the German text at once, with
    // no step.
    day.getComponent<LocalizedText>()->setArg(0, "4");
    EXPECT_EQ(day.text(), "Tag 4");
    loc.setSelectedLocale("ja");
    EXPECT_EQ(day.text(), "4日目");
    hidden.setActive(true);
    w.step();
    EXPECT_EQ(later.text(), "5 of 9 Gold") << "no Japanese text: English";
}

TEST_F(LocalizedLabels, GapsFallBackWithOneLogLineEach) {
    // The tables hold no French at all, so each lookup goes on to English and then to the key
    // itself.
    loc.setSelectedLocale("fr");
    Label& a = label("A");
    Label& b = label("B");
    setLocalizedText(a, "run.day", {"2"});
    setLocalizedText(b, "run.day", {"2"});
    EXPECT_EQ(a.text(), "Day 2");
    EXPECT_EQ(warningsAbout("'run.day' has no 'fr' text; using English"), 1) << "once, however many labels";

    // Binding a label that is already bound replaces its key, so the same two labels serve for the
    // next gap.
    setLocalizedText(a, "run.nothing");
    setLocalizedText(b, "run.nothing");
    EXPECT_EQ(a.text(), "run.nothing");
    EXPECT_EQ(warningsAbout("no text has the key 'run.nothing'"), 1);

    setLocalizedText(a, "run.finish");
    EXPECT_EQ(a.text(), "run.finish") << "neither French nor English: the key";
    EXPECT_EQ(warningsAbout("'run.finish' has no 'fr' text; showing the key"), 1);
    // The gap belonged to French; the same binding finds its German text as soon as the language
    // changes.
    loc.setSelectedLocale("de");
    EXPECT_EQ(a.text(), "Fertig");
}

TEST(LocalizationFormat, FillsEveryNumberedPlace) {
    EXPECT_EQ(Localization::format("{0}/{1} ({0})", {"3", "10"}), "3/10 (3)");
    // One argument fills only place 0, so places 1 and 2 are left as written.
    EXPECT_EQ(Localization::format("{1} {2}", {"a"}), "{1} {2}") << "missing arguments stay visible";
    // Filled-in text is not scanned for places, so an argument that contains braces comes out
    // unchanged.
    EXPECT_EQ(Localization::format("{0}", {"{0}"}), "{0}") << "an argument is not read again";
}
