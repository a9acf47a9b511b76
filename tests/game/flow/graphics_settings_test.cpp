// Choosing the screen size: the list the screen's offer gives, what starting selects, what a
// choice and the full-screen toggle apply and store, stored indices that name no entry, and the
// first-start panel.
#include "game/flow/graphics_settings.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/platform/screen.h"
#include "engine/store/settings_store.h"
#include "engine/testing/world.h"
#include "engine/ui/label.h"

using engine::FullScreenMode;
using engine::RefreshRate;
using engine::Resolution;

namespace {

// These tests run the size filter on its own, then the settings components against a display that
// records what it is told to apply. A fixture test calls offer() first and start() second, since
// the component builds its list from the display it finds when it wakes. A choice travels from the
// dropdown's event into OnResolutionDropdownChanged, and its effects are read back from the
// display's record, the store and the log. Rates are kept as fractions, so two spellings of one
// rate stay distinguishable.
constexpr RefreshRate hz(std::uint32_t n, std::uint32_t d = 1) { return {n, d}; }

// A display whose offer the test sets, recording what is applied.
struct TestDisplay : engine::HeadlessDisplay {
    TestDisplay(std::vector<Resolution> modes, Resolution now, FullScreenMode mode)
        : HeadlessDisplay(std::move(modes), now, mode) {}
    // Recorded before forwarding, so a request counts whatever the base class returns. The base
    // call still has to happen for the headless display to take on the new size and mode.
    bool apply(const Resolution& r, FullScreenMode m) override {
        applied.emplace_back(r, m);
        return HeadlessDisplay::apply(r, m);
    }
    std::vector<std::pair<Resolution, FullScreenMode>> applied;
};

class GraphicsSettingsTest : public ::testing::Test {
protected:
    TestDisplay& offer(std::vector<Resolution> modes, Resolution now, FullScreenMode mode = FullScreenMode::Windowed) {
        auto d = std::make_unique<TestDisplay>(std::move(modes), now, mode);
        // Taken before the move below, which leaves `d` null. The Screen service owns the display
        // from then on.
        display = d.get();
        world.app().service<engine::Screen>().setDisplay(std::move(d));
        return *display;
    }
    template <class T>
    T& start() {
        world.store();  // the world's store becomes the App's
        engine::Object& o = world.app().createObject("Graphics");
        // Kept inactive while it is wired, so the component does not wake before its dropdown,
        // caption and panel are in place.
        o.setActive(false);
        T& g = o.addComponent<T>();
        engine::Object& d = world.app().createObject("Dropdown", &o);
        auto& dropdown = d.addComponent<engine::Dropdown>();
        dropdown.captionText = &world.app().createObject("Caption", &d).addComponent<engine::Label>();
        dropdown.onValueChanged.subscribe(g, [&g](int i) { g.OnResolutionDropdownChanged(i); });
        g.resolutionDropdown = &dropdown;
        // Resolved at compile time: only the first-start type gets a panel. It begins hidden, so a
        // test that finds it shown knows the component opened it.
        if constexpr (std::is_same_v<T, GraphicsSettingsBeginning>) {
            panel = &world.app().createObject("Panel", &o);
            panel->setActive(false);
            g.ResolutionPanel = panel;
        }
        o.setActive(true);
        world.step();
        return g;
    }
    // Reads the dropdown's own options rather than filteredResolutions, so it checks what the
    // player is offered.
    std::vector<std::string> labels(const ResolutionSettings& g) {
        std::vector<std::string> out;
        for (const auto& o : g.resolutionDropdown->options) out.push_back(o.text);
        return out;
    }
    engine::testing::World world;
    // A view of the newest display only. Each offer() replaces it, so read `applied` through this
    // pointer and not through a reference kept from an earlier offer().
    TestDisplay* display = nullptr;
    engine::Object* panel = nullptr;
};

TEST(ResolutionList, TheFastestRateOfEachSizeSortedByWidthThenHeight) {
    struct Case {
        const char* name;
        std::vector<Resolution> modes;
        std::vector<Resolution> kept;
    };
    // 60000/1001 is about 59.94 and beats 59, which fails if rates are cut to whole numbers. 120/2
    // equals 60/1, so the earlier entry stays. 800 x 900 comes before 1024 x 600 because height
    // only decides between equal widths.
    const Case cases[] = {
        {"two rates of one size",
         {{800, 600, hz(60)}, {800, 600, hz(75)}, {640, 480, hz(60)}},
         {{640, 480, hz(60)}, {800, 600, hz(75)}}},
        {"equal rates: the first listed", {{800, 600, hz(120, 2)}, {800, 600, hz(60)}}, {{800, 600, hz(120, 2)}}},
        {"width, then height",
         {{1024, 768, hz(60)}, {1024, 600, hz(60)}, {800, 900, hz(60)}},
         {{800, 900, hz(60)}, {1024, 600, hz(60)}, {1024, 768, hz(60)}}},
        {"a rate such as 59.94",
         {{1920, 1080, hz(60000, 1001)}, {1920, 1080, hz(59)}},
         {{1920, 1080, hz(60000, 1001)}}},
        {"one mode", {{1280, 720, hz(60)}}, {{1280, 720, hz(60)}}},
        {"none", {}, {}},
    };
    for (const Case& c : cases) {
        const auto kept = ResolutionSettings::Filter(c.modes);
        // Fatal, because the loop indexes both lists by the same count.
        ASSERT_EQ(kept.size(), c.kept.size()) << c.name;
        for (std::size_t i = 0; i < kept.size(); ++i) {
            EXPECT_EQ(kept[i].width, c.kept[i].width) << c.name;
            EXPECT_EQ(kept[i].height, c.kept[i].height) << c.name;
            // Comparing numerators tells 120/2 from 60/1, which a comparison of the computed rates
            // could not.
            EXPECT_EQ(kept[i].refreshRateRatio.numerator, c.kept[i].refreshRateRatio.numerator) << c.name;
        }
    }
    EXPECT_EQ(ResolutionSettings::Label({800, 600, hz(75)}), "800 x 600");
}

TEST_F(GraphicsSettingsTest, ChoosingAnEntryAppliesItInThePresentModeAndStoresIt) {
    for (FullScreenMode mode : {FullScreenMode::Windowed, FullScreenMode::FullScreenWindow}) {
        SCOPED_TRACE(mode == FullScreenMode::Windowed ? "windowed" : "full screen");
        // Three modes make two entries: 640 x 480 at index 0 and 800 x 600 at index 1, the latter
        // keeping 75 Hz. Choosing 1 must therefore apply the 75 Hz mode, although 60 Hz was listed
        // first.
        offer({{800, 600, hz(60)}, {800, 600, hz(75)}, {640, 480, hz(60)}}, {640, 480, hz(60)}, mode);
        auto& g = start<GraphicsSettings>();
        EXPECT_EQ(labels(g), (std::vector<std::string>{"640 x 480", "800 x 600"}));
        EXPECT_EQ(g.resolutionDropdown->value(), 0) << "the present size";
        EXPECT_TRUE(display->applied.empty()) << "starting applies nothing";
        EXPECT_FALSE(world.store().hasKey("ResolutionIndex")) << "nor writes the index";
        const auto saves = world.store().saveCount();
        g.resolutionDropdown->setValue(1);
        ASSERT_EQ(display->applied.size(), 1u);
        EXPECT_EQ(display->applied[0].first, (Resolution{800, 600, hz(75)}));
        EXPECT_EQ(display->applied[0].second, mode) << "never an exclusive mode";
        EXPECT_EQ(world.store().getInt("ResolutionIndex", -1), 1);
        EXPECT_GT(world.store().saveCount(), saves) << "saved at once";
        // The second pass expects no stored index and the present size selected, so the 1 stored
        // by this pass has to go.
        world.store().deleteAll();
    }
}

TEST_F(GraphicsSettingsTest, TheToggleReappliesTheShownEntryInTheNewMode) {
    offer({{1280, 720, hz(60)}, {1920, 1080, hz(60)}}, {1920, 1080, hz(60)});
    auto& g = start<GraphicsSettings>();
    for (bool on : {true, false}) {
        // Cleared on each pass, so a size of one means exactly one apply per toggle.
        display->applied.clear();
        g.OnFullscreenToggleChanged(on);
        ASSERT_EQ(display->applied.size(), 1u);
        // The present size is the second entry, so 1920 shows that the selected entry is reapplied
        // and not simply the first.
        EXPECT_EQ(display->applied[0].first.width, 1920);
        EXPECT_EQ(display->applied[0].second, on ? FullScreenMode::FullScreenWindow : FullScreenMode::Windowed);
        EXPECT_EQ(world.store().getInt("Fullscreen", -1), on ? 1 : 0);
    }
    g.ignoreEvent = true;
    display->applied.clear();
    g.OnFullscreenToggleChanged(true);
    EXPECT_TRUE(display->applied.empty()) << "muted while the list is set up";
}

// The stored index is shown when it names an entry; otherwise the present size's entry is shown
// with a warning, and nothing is applied or rewritten.
TEST_F(GraphicsSettingsTest, AStoredIndexThatNamesNoEntryShowsThePresentSize) {
    struct Case {
        const char* name;
        engine::SettingsStore::Value stored;
        int shown;
        int warnings;
    };
    // Sorted, the list is 1280 at index 0 and 1920 at index 1, and the present size is 1920. The
    // valid stored index is 0 on purpose: showing 0 can only come from the store, while 1 is the
    // fallback.
    const Case cases[] = {{"an entry", std::int64_t{0}, 0, 0},
                          {"negative", std::int64_t{-1}, 1, 1},
                          {"beyond", std::int64_t{99}, 1, 1},
                          {"a fraction", 1.5, 1, 1},
                          {"a text", std::string("big"), 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world.log().clear();
        // A new display for each case starts windowed with an empty record, undoing the toggle at
        // the end of the previous case.
        offer({{1280, 720, hz(60)}, {1920, 1080, hz(60)}}, {1920, 1080, hz(60)});
        if (auto* i = std::get_if<std::int64_t>(&c.stored))
            world.store().setInt("ResolutionIndex", *i);
        else if (auto* d = std::get_if<double>(&c.stored))
            world.store().setFloat("ResolutionIndex", *d);
        else
            world.store().setString("ResolutionIndex", std::get<std::string>(c.stored));
        auto& g = start<GraphicsSettings>();
        EXPECT_EQ(g.resolutionDropdown->value(), c.shown);
        EXPECT_EQ(g.resolutionDropdown->captionText->text(), c.shown ? "1920 x 1080" : "1280 x 720");
        EXPECT_TRUE(display->applied.empty());
        // The stored variant is compared whole, so both type and value must survive: 1.5 may not
        // turn into 1, nor the text into a number.
        EXPECT_EQ(world.store().values().at("ResolutionIndex"), c.stored) << "left as it was";
        EXPECT_EQ(world.log().count(engine::LogLevel::Warning), c.warnings);
        // The toggle applies what is shown, never an entry the player did not see.
        g.OnFullscreenToggleChanged(true);
        ASSERT_EQ(display->applied.size(), 1u);
        EXPECT_EQ(display->applied[0].first.width, c.shown ? 1920 : 1280);
    }
}

TEST_F(GraphicsSettingsTest, APresentSizeNotOfferedShowsTheFirstEntryAndOneModeGivesOneEntry) {
    // 1000 x 700 matches neither entry, so the selection falls back to index 0.
    offer({{1280, 720, hz(60)}, {1920, 1080, hz(60)}}, {1000, 700, hz(60)});
    EXPECT_EQ(start<GraphicsSettings>().resolutionDropdown->value(), 0);
    offer({{1600, 900, hz(60)}}, {1600, 900, hz(60)});
    EXPECT_EQ(labels(start<GraphicsSettings>()), (std::vector<std::string>{"1600 x 900"}));
}

TEST_F(GraphicsSettingsTest, AnIndexOutsideTheListIsRefusedAndAnEmptyListDoesNothing) {
    offer({{1280, 720, hz(60)}}, {1280, 720, hz(60)});
    auto& g = start<GraphicsSettings>();
    // With one entry only index 0 is valid, so 1 is the first index past the end. Each refusal
    // logs one warning, three in all.
    for (int bad : {-1, 1, 7}) g.ApplyResolution(bad, false);
    EXPECT_TRUE(display->applied.empty());
    EXPECT_EQ(world.log().count(engine::LogLevel::Warning), 3);

    world.log().clear();
    offer({}, {0, 0, hz(0)});  // lists nothing and reports no size
    auto& empty = start<GraphicsSettings>();
    EXPECT_TRUE(empty.filteredResolutions.empty());
    EXPECT_TRUE(labels(empty).empty());
    // On an empty list even index 0 names nothing.
    empty.ApplyResolution(0, true);
    empty.OnFullscreenToggleChanged(true);
    EXPECT_TRUE(display->applied.empty());
    EXPECT_EQ(world.store().getInt("Fullscreen", -1), 1) << "the choice is still stored";
}

TEST_F(GraphicsSettingsTest, TheFirstStartPanelShowsOnceAndAgainAfterAReset) {
    offer({{1280, 720, hz(60)}, {1920, 1080, hz(60)}}, {1920, 1080, hz(60)});
    struct Step {
        const char* name;
        bool reset;
        bool shows;
    };
    // The steps share one store and depend on their order. The first start finds no flag, shows
    // the panel and writes 1; the next finds 1 and keeps it shut; the reset removes the flag, so
    // the panel shows once more.
    for (const Step& s : {Step{"first start", false, true}, Step{"later start", false, false},
                          Step{"after a reset", true, true}, Step{"later again", false, false}}) {
        SCOPED_TRACE(s.name);
        if (s.reset) world.store().deleteAll();
        // Sampled after the reset, so a save made by deleteAll is not blamed on the component.
        const auto saves = world.store().saveCount();
        auto& g = start<GraphicsSettingsBeginning>();
        EXPECT_EQ(panel->activeSelf(), s.shows);
        EXPECT_EQ(world.store().getInt("ResolutionPanelActive", 0), 1);
        EXPECT_EQ(world.store().saveCount(), saves) << "written, not saved";
        EXPECT_EQ(labels(g).size(), 2u);
        EXPECT_FALSE(world.store().hasKey("ResolutionIndex"));
    }
    // A choice there applies and stores like the settings window's.
    auto& g = start<GraphicsSettingsBeginning>();
    // The present size sits at index 1, so 0 is a real change of value and fires the dropdown's
    // event.
    g.resolutionDropdown->setValue(0);
    ASSERT_FALSE(display->applied.empty());
    EXPECT_EQ(display->applied.back().first.width, 1280);
    EXPECT_EQ(world.store().getInt("ResolutionIndex", -1), 0);
}

}  // namespace
