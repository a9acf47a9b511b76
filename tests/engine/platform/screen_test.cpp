// The screen's resolution list, the current entry, and switching resolution and mode.
#include "engine/platform/screen.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/store/screen_memory.h"
#include "engine/store/settings_store.h"
#include "engine/testing/world.h"

using namespace engine;

namespace {

// A display whose answers the test sets, and which records what was applied.
struct ScriptedDisplay : Display {
    std::vector<Resolution> offered;
    Resolution now;
    FullScreenMode nowMode = FullScreenMode::Windowed;
    bool refuse = false;
    bool tracks = false;
    std::vector<std::pair<Resolution, FullScreenMode>> applied;

    std::vector<Resolution> modes() override { return offered; }
    Resolution current() override { return now; }
    FullScreenMode mode() override { return nowMode; }
    bool apply(const Resolution& r, FullScreenMode m) override {
        applied.emplace_back(r, m);
        if (refuse) return false;
        now = r;
        nowMode = m;
        return true;
    }
    bool tracksWindowSize() const override { return tracks; }
};

ScriptedDisplay& install(App& app, std::vector<Resolution> offered, Resolution now) {
    auto d = std::make_unique<ScriptedDisplay>();
    d->offered = std::move(offered);
    d->now = now;
    ScriptedDisplay& ref = *d;
    app.service<Screen>().setDisplay(std::move(d));
    return ref;
}

constexpr RefreshRate hz(std::uint32_t n, std::uint32_t d = 1) { return {n, d}; }

}  // namespace

TEST(RefreshRateTest, RatesCompareByValueNotByTerms) {
    EXPECT_NEAR(hz(60000, 1001).value(), 59.94, 1e-3);
    EXPECT_EQ(hz(120, 2), hz(60));
    EXPECT_FALSE(hz(60000, 1001) == hz(60));
    EXPECT_TRUE(hz(60000, 1001) < hz(60));
    EXPECT_EQ(hz(75, 0).value(), 0.0);  // no denominator: an unknown rate
    EXPECT_EQ(hz(75, 0), hz(0));
}

TEST(ScreenTest, ResolutionsLoseRepeatsAndComeSortedBySizeThenRate) {
    struct Case {
        const char* name;
        std::vector<Resolution> offered;
        std::vector<Resolution> expected;
    };
    const std::vector<Case> cases = {
        {"one mode per pixel format, largest first as drivers list them",
         {{1920, 1080, hz(60)}, {1920, 1080, hz(60)}, {1280, 720, hz(60)}, {1280, 720, hz(60)}, {800, 600, hz(75)}},
         {{800, 600, hz(75)}, {1280, 720, hz(60)}, {1920, 1080, hz(60)}}},
        {"same size at several rates keeps each rate, slowest first",
         {{800, 600, hz(75)}, {640, 480, hz(60)}, {800, 600, hz(60)}, {800, 600, hz(60000, 1001)}},
         {{640, 480, hz(60)}, {800, 600, hz(60000, 1001)}, {800, 600, hz(60)}, {800, 600, hz(75)}}},
        {"equal rates written differently are one entry",
         {{1024, 768, hz(120, 2)}, {1024, 768, hz(60)}},
         {{1024, 768, hz(120, 2)}}},
        {"same width sorts by height",
         {{1280, 1024, hz(60)}, {1280, 720, hz(60)}, {1280, 800, hz(60)}},
         {{1280, 720, hz(60)}, {1280, 800, hz(60)}, {1280, 1024, hz(60)}}},
        {"nonsense sizes are dropped", {{0, 600, hz(60)}, {800, -1, hz(60)}, {800, 600, hz(60)}}, {{800, 600, hz(60)}}},
    };
    for (const Case& c : cases) {
        engine::testing::World world;
        install(world.app(), c.offered, {800, 600, hz(60)});
        EXPECT_EQ(world.app().service<Screen>().resolutions(), c.expected) << c.name;
    }
}

TEST(ScreenTest, CurrentResolutionIsMarkedInTheList) {
    const std::vector<Resolution> offered = {{1920, 1080, hz(144)}, {1280, 720, hz(60)}, {1920, 1080, hz(60)}};
    struct Case {
        Resolution now;
        int index;
    };
    // Sorted list: 1280x720@60, 1920x1080@60, 1920x1080@144.
    for (Case c : {Case{{1920, 1080, hz(144)}, 2}, Case{{1920, 1080, hz(60)}, 1}, Case{{1920, 1080, hz(50)}, 1},
                   Case{{1280, 720, hz(60)}, 0}, Case{{1000, 700, hz(60)}, -1}}) {
        engine::testing::World world;
        install(world.app(), offered, c.now);
        EXPECT_EQ(world.app().service<Screen>().currentResolutionIndex(), c.index)
            << c.now.width << "x" << c.now.height << "@" << c.now.refreshRateRatio.value();
    }
}

TEST(ScreenTest, ADisplayListingNothingOffersTheCurrentResolution) {
    engine::testing::World world;
    install(world.app(), {}, {1366, 768, hz(60)});
    auto& screen = world.app().service<Screen>();
    EXPECT_EQ(screen.resolutions(), (std::vector<Resolution>{{1366, 768, hz(60)}}));
    EXPECT_EQ(screen.currentResolutionIndex(), 0);
    EXPECT_TRUE(world.log().contains(LogLevel::Warning, "lists no resolutions"));
}

TEST(ScreenTest, HeadlessDisplayOffersThreeSizesAt60Hz) {
    engine::testing::World world;
    auto& screen = world.app().service<Screen>();
    EXPECT_EQ(screen.resolutions(),
              (std::vector<Resolution>{{1280, 720, hz(60)}, {1920, 1080, hz(60)}, {2560, 1440, hz(60)}}));
    EXPECT_EQ(screen.currentResolution(), (Resolution{1920, 1080, hz(60)}));
    EXPECT_FALSE(screen.fullScreen());

    // Applied changes stick, and the App's screen size follows at the next frame.
    ASSERT_TRUE(screen.setResolution(2560, 1440, FullScreenMode::FullScreenWindow, hz(60)));
    EXPECT_TRUE(screen.fullScreen());
    EXPECT_EQ(screen.currentResolutionIndex(), 2);
    world.step();
    EXPECT_EQ(world.app().screen().width, 2560);
    EXPECT_EQ(world.app().screen().height, 1440);
}

TEST(ScreenTest, SetResolutionPassesModeAndRateAndRefusesBadSizes) {
    engine::testing::World world;
    auto& display = install(world.app(), {{800, 600, hz(60)}, {800, 600, hz(75)}}, {800, 600, hz(60)});
    auto& screen = world.app().service<Screen>();

    EXPECT_TRUE(screen.setResolution(800, 600, FullScreenMode::FullScreenWindow, hz(75)));
    ASSERT_EQ(display.applied.size(), 1u);
    EXPECT_EQ(display.applied[0].first, (Resolution{800, 600, hz(75)}));
    EXPECT_EQ(display.applied[0].second, FullScreenMode::FullScreenWindow);
    EXPECT_TRUE(screen.fullScreen());
    world.step();
    EXPECT_EQ(world.app().screen().width, 800);

    for (auto [w, h] : {std::pair{0, 600}, {800, -5}, {20000, 600}}) {
        EXPECT_FALSE(screen.setResolution(w, h, FullScreenMode::Windowed, hz(60))) << w << "x" << h;
        EXPECT_TRUE(world.log().contains(LogLevel::Warning, std::to_string(w) + " x " + std::to_string(h)));
    }
    EXPECT_EQ(display.applied.size(), 1u);  // refused before reaching the platform

    // A platform refusal leaves the App's screen size as it was.
    display.refuse = true;
    EXPECT_FALSE(screen.setResolution(640, 480, FullScreenMode::Windowed, hz(60)));
    world.step();
    EXPECT_EQ(world.app().screen().width, 800);
}

TEST(ScreenTest, AWindowThatReportsItsOwnSizeKeepsTheAppScreen) {
    engine::testing::World world;
    auto& display = install(world.app(), {{800, 600, hz(60)}}, {800, 600, hz(60)});
    display.tracks = true;
    world.app().screen().width = 1234;
    ASSERT_TRUE(world.app().service<Screen>().setResolution(800, 600, FullScreenMode::Windowed, hz(60)));
    world.step();
    EXPECT_EQ(world.app().screen().width, 1234);  // the window's resize event sets it, not the Screen
}

// What setResolution applies is remembered under the screen's own keys, never the game's.
TEST(ScreenMemory, AnAppliedModeIsRememberedUnderTheScreensOwnKeys) {
    engine::testing::World world;
    SettingsStore& store = world.store();
    install(world.app(), {{1280, 720, hz(60)}}, {1280, 720, hz(60)});
    Screen& screen = world.app().service<Screen>();
    EXPECT_FALSE(rememberedScreenMode(store).has_value());
    ASSERT_TRUE(screen.setResolution(1600, 900, FullScreenMode::FullScreenWindow, hz(60000, 1001)));
    auto m = rememberedScreenMode(store);
    ASSERT_TRUE(m.has_value());
    EXPECT_EQ(m->resolution, (Resolution{1600, 900, hz(60000, 1001)}));
    EXPECT_EQ(m->mode, FullScreenMode::FullScreenWindow);
    EXPECT_FALSE(store.hasKey("ResolutionIndex"));
    EXPECT_FALSE(store.hasKey("Fullscreen"));
    EXPECT_FALSE(screen.setResolution(0, 900, FullScreenMode::Windowed));
    EXPECT_EQ(rememberedScreenMode(store)->resolution.width, 1600) << "a refused size is not remembered";
}

// A backend starts with the remembered mode when its sides are 320..16384, shrunk to the desktop
// when it is larger (with one log line); otherwise the default window, with one log line.
TEST(ScreenMemory, ARememberedModeStartsTheWindowWithinTheDesktop) {
    struct Case {
        int width, height;
        bool starts;
        Resolution at;
        int warnings;
    };
    const Resolution desktop{2560, 1440, hz(60)};
    const Case cases[] = {{1280, 720, true, {1280, 720, hz(60)}, 0},
                          {2560, 1440, true, desktop, 0},
                          {320, 320, true, {320, 320, hz(60)}, 0},
                          {319, 600, false, {}, 1},
                          {1280, 200, false, {}, 1},
                          {2561, 1440, true, desktop, 1},
                          {2560, 1441, true, desktop, 1},
                          {3840, 2160, true, desktop, 1},
                          {20000, 20000, false, {}, 1}};
    for (const Case& c : cases)
        for (FullScreenMode mode : {FullScreenMode::Windowed, FullScreenMode::FullScreenWindow}) {
            SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
            engine::testing::World world;
            rememberScreenMode(world.store(), {{c.width, c.height, hz(60)}, mode});
            auto m = startScreenMode(&world.store(), desktop);
            ASSERT_EQ(m.has_value(), c.starts);
            if (m) {
                EXPECT_EQ(m->resolution, c.at);
                EXPECT_EQ(m->mode, mode) << "full screen or a window, as the player left it";
            }
            EXPECT_EQ(world.log().count(LogLevel::Warning), c.warnings);
        }
    engine::testing::World world;
    EXPECT_FALSE(startScreenMode(&world.store(), desktop).has_value()) << "nothing remembered";
    EXPECT_FALSE(startScreenMode(nullptr, desktop).has_value());
    EXPECT_EQ(world.log().count(LogLevel::Warning), 0);
}

// The default window on a desktop smaller than itself shrinks at its own shape.
TEST(ScreenMemory, TheDefaultWindowIsNeverLargerThanTheDesktop) {
    struct Case {
        Resolution window, desktop, want;
    };
    const auto size = [](int w, int h) {
        Resolution r;
        r.width = w;
        r.height = h;
        return r;
    };
    const Case cases[] = {{size(1280, 720), size(1920, 1080), size(1280, 720)},
                          {size(1280, 720), size(1024, 768), size(1024, 576)},
                          {size(1280, 720), size(1280, 600), size(1066, 600)},
                          {size(1280, 720), size(0, 0), size(1280, 720)}};
    for (const Case& c : cases) {
        const Resolution got = fitToDesktop(c.window, c.desktop);
        EXPECT_EQ(got.width, c.want.width) << c.desktop.width << " x " << c.desktop.height;
        EXPECT_EQ(got.height, c.want.height) << c.desktop.width << " x " << c.desktop.height;
    }
}

// The headless backend opens as the last run left the screen, unless the command line said.
TEST(ScreenMemory, TheHeadlessBackendStartsWithTheRememberedMode) {
    for (bool restore : {true, false}) {
        engine::testing::World world;
        rememberScreenMode(world.store(), {{1280, 720, hz(60)}, FullScreenMode::FullScreenWindow});
        BackendConfig cfg;
        cfg.width = 1920;
        cfg.height = 1080;
        cfg.restoreScreenMode = restore;
        HeadlessBackend backend;
        backend.init(world.app(), cfg);
        Screen& screen = world.app().service<Screen>();
        EXPECT_EQ(world.app().screen().width, restore ? 1280 : 1920);
        EXPECT_EQ(screen.currentResolution().width, restore ? 1280 : 1920);
        EXPECT_EQ(screen.fullScreen(), restore);
    }
}
