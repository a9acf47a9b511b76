// The real main menu's language button and flags, headless: a flag press changes the language
// of every shown text and the number culture at once, closes the column, and is remembered for
// the next launch.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "engine/core/log.h"
#include "engine/locale/localization.h"
#include "engine/testing/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_service.h"
#include "game/effects/small_animators.h"
#include "game/player_data/number_culture.h"
#include "game/player_data/player_data.h"
#include "game/story/language_flags_stagger_slide.h"
#include "game/story/localization_manager.h"
#include "game/story/number_culture_link.h"
#include "game/story/vn_manager.h"
#include "tests/game/game_test_support.h"

using engine::Object;

namespace {

struct Game {
    engine::testing::World world;
    // `remembered`: the data folder's locale.txt from an earlier launch.
    explicit Game(const std::string& lang, const std::string& remembered = {}) {
        engine::Log::get().setStderr(false);
        PlayerData::BindStore(&world.store());
        if (!remembered.empty()) std::ofstream(world.dataDir() / "locale.txt", std::ios::binary) << remembered;
        gametest::chooseLanguage(world, lang);
        EXPECT_TRUE(gametest::startAtMenu(world));
    }
    ~Game() {
        PlayerData::BindStore(nullptr);
        engine::Log::get().setStderr(true);
    }
    engine::App& app() { return world.app(); }
    engine::Localization& loc() { return app().service<engine::Localization>(); }
    Object* named(const std::string& name) { return gametest::named(app(), name); }
    void press(const std::string& name) {
        gametest::press(world, name);
        world.step(2);
    }
    // The text the Play button shows.
    std::string playText() {
        Object* play = named("Play");
        if (!play) return {};
        auto* label = play->getComponentsInChildren<engine::Label>().front();
        return label->text();
    }
    LanguageFlagsStaggerSlide& slide() { return *app().findObjectOfType<LanguageFlagsStaggerSlide>(); }
};

}  // namespace

TEST(MenuLanguages, FlagsOpenAndAPressChangesTheLanguageAndClosesThem) {
    Game g("de");
    ASSERT_EQ(g.loc().selectedLocale()->code, "de");
    EXPECT_EQ(NumberCulture::Current().decimalSeparator(), ',');
    ASSERT_NE(g.app().findObjectOfType<LocalizationManager>(), nullptr);
    EXPECT_FALSE(g.slide().isOpen());
    g.press("ja");  // closed flags take no clicks
    EXPECT_EQ(g.loc().selectedLocale()->code, "de");

    g.press("LanguageButton");
    g.world.run(0.7f);
    EXPECT_TRUE(g.slide().isOpen());
    const std::string german = g.playText();
    g.press("ja");
    EXPECT_EQ(g.loc().selectedLocale()->code, "ja");
    EXPECT_FALSE(g.slide().isOpen()) << "a choice closes the column";
    EXPECT_EQ(g.playText(), g.loc().lookup("ui.play"));
    EXPECT_NE(g.playText(), german);
    EXPECT_EQ(NumberCulture::Current().decimalSeparator(), '.') << "numbers follow at once";

    g.press("Play");
    ASSERT_TRUE(g.world.runUntil([&] { return g.app().activeScene().name() == "HUBScene"; }, 600));
    g.world.run(1.f);
    EXPECT_EQ(g.loc().selectedLocale()->code, "ja");
    EXPECT_EQ(NumberCulture::Current().decimalSeparator(), '.');
    // The opening dialogue speaks through the Japanese pair, in the Japanese font; the main pair hides.
    auto* vn = g.app().findObjectOfType<VNManager>();
    ASSERT_NE(vn, nullptr);
    ASSERT_TRUE(vn->dialogueTextJA && vn->dialogueText);
    EXPECT_TRUE(vn->dialogueTextJA->object().activeSelf());
    EXPECT_FALSE(vn->dialogueText->object().activeSelf());
    EXPECT_EQ(vn->dialogueTextJA->font(), g.app().service<engine::UiService>().font("Japanese"));
    // Its continue marker flips between two frames.
    auto* blink = g.app().findObjectOfType<UISpriteSwitcher>(true);
    ASSERT_NE(blink, nullptr);
    EXPECT_TRUE(blink->spriteA && blink->spriteB);
}

TEST(MenuLanguages, TheChoiceSurvivesARestartAndTheCommandLineOverridesIt) {
    std::string remembered;
    {
        Game first("en");
        first.press("LanguageButton");
        first.world.run(0.7f);
        first.press("ko");
        ASSERT_EQ(first.loc().selectedLocale()->code, "ko");
        std::ifstream in(first.world.dataDir() / "locale.txt", std::ios::binary);
        remembered.assign(std::istreambuf_iterator<char>(in), {});
    }
    ASSERT_FALSE(remembered.empty());
    struct Case {
        const char* lang;
        const char* expected;
    } cases[] = {{"", "ko"}, {"ru", "ru"}};
    for (const Case& c : cases) {
        Game next(c.lang, remembered);  // a new launch on the same data folder
        EXPECT_EQ(next.loc().selectedLocale()->code, c.expected) << c.lang;
        EXPECT_EQ(next.playText(), next.loc().lookup("ui.play")) << c.lang;
    }
}
