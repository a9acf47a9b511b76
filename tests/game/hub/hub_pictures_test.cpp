// The hub's travel and upgrade screens drawn for real (SDL's offscreen driver): the lock sign
// with its requirement and with its price, the farm tab and the axe tab, in English, Japanese
// and Russian. With TF_PICTURES set to a folder, each picture is written there as a PNG.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/app.h"
#include "engine/core/random.h"
#include "engine/locale/localization.h"
#include "engine/testing/picture.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "game/player_data/number_culture.h"
#include "game/player_data/player_data.h"
#include "tests/game/game_test_support.h"

using engine::Object;

namespace {

// Loads the whole hub at 1920 by 1080, clicks through it as a player would, and checks texts and
// visibility before drawing it. A test picks a language, sets up a save with farmer(), loads the
// scene and lets it run for a moment so that it settles, then opens a panel with press(). Objects
// are addressed by paths, which node() resolves for the other helpers. picture() closes each
// check: it renders the frame and fails on any log entry above plain information.
class HubPictures : public engine::testing::PictureTest {
protected:
    void SetUp() override {
        engine::Log::get().setStderr(false);
        open(1920, 1080);
        // A fixed seed, so that random choices in the hub come out the same on each run.
        engine::Random::shared().initState(7);
        PlayerData::BindStore(&world.store());
        gametest::onDayThree();
        gametest::bootGame(world.app());
    }
    void TearDown() override {
        PlayerData::BindStore(nullptr);
        // The language code is shared by the whole program, not kept by the world, so it is put
        // back for the tests that follow.
        NumberCulture::SetCurrentLanguageCode("en");
        engine::Log::get().setStderr(true);
    }

    // Texts and number formats take their language from two separate places, and both must agree.
    void language(const std::string& code) {
        world.app().service<engine::Localization>().setSelectedLocale(code);
        NumberCulture::SetCurrentLanguageCode(code);
    }
    // A player some way into the game: the chicken island open with a few levels bought.
    void farmer(double chickens) {
        // The defaults come first, so that the values set after them stand. This also clears what
        // an earlier round of the same test had set.
        PlayerData::InitializeDefaults();
        PlayerData::Set(PlayerStat::ChickenLockButton, 1);
        PlayerData::Set(PlayerStat::ChickenCount, chickens);
        PlayerData::Set(PlayerStat::ChickenProgressBarDuration, 8);
        PlayerData::Set(PlayerStat::ChickenHoldButtonReward, 4);
        PlayerData::Set(PlayerStat::Gold, 1234);
    }
    // The part before the first slash is looked up in the whole app, the rest below that object:
    // "Panel/FarmTab/Roots" finds Panel, then "FarmTab/Roots" under it. Without a slash the whole
    // string is the name. Null if either lookup fails.
    Object* node(const std::string& path) {
        const std::size_t slash = path.find('/');
        Object* root = world.app().find(path.substr(0, slash));
        if (!root || slash == std::string::npos) return root;
        engine::Transform* t = root->transform().find(path.substr(slash + 1));
        return t ? &t->object() : nullptr;
    }
    void press(const std::string& path) {
        Object* o = node(path);
        ASSERT_TRUE(o && o->activeInHierarchy()) << path;
        // A real click at the object's centre on the screen, so something lying over the button
        // would make the test fail.
        world.click(engine::rectTransformOf(*o).screenRect().center());
    }
    std::string text(const std::string& path) {
        Object* o = node(path);
        auto* l = o ? o->getComponent<engine::Label>() : nullptr;
        // A missing object or label gives a text that no expected value matches, so the comparison
        // fails with a readable message and no crash.
        return l ? l->text() : "<none>";
    }
    bool shown(const std::string& path) {
        Object* o = node(path);
        return o && o->activeInHierarchy();
    }
    void picture(const std::string& name) {
        // One more frame brings layout and texts up to date before drawing.
        world.step();
        render();
        // The picture is rendered and the log checked even when no folder is set; only the saving
        // is skipped.
        if (const char* dir = std::getenv("TF_PICTURES")) {
            std::filesystem::create_directories(dir);
            EXPECT_TRUE(save(std::filesystem::path(dir) / name));
        }
        for (const auto& e : world.log().entries())
            if (e.level != engine::LogLevel::Info) ADD_FAILURE() << name << ": " << e.text;
    }
};

TEST_F(HubPictures, TheSheepIslandAsksForChickensFirst) {
    // Two chickens are short of the five needed, so the sign shows the requirement and not the
    // price.
    farmer(2);
    // Island 1 is the sheep island; the camera starts there, so no slide is needed.
    PlayerData::Set(PlayerStat::IslandIndex, 1);
    world.load("HUBScene");
    world.run(1.5f);
    EXPECT_TRUE(shown("SheepIslandButtons/Lock/Sign/Requirement"));
    EXPECT_EQ(text("SheepIslandButtons/Lock/Sign/Requirement"), "Needs 5 chickens");
    picture("hub_island_locked.png");
}

TEST_F(HubPictures, WithFiveChickensTheSheepIslandIsOffered) {
    // Past the five chickens needed, so the price takes the requirement's place on the sign.
    farmer(6);
    PlayerData::Set(PlayerStat::IslandIndex, 1);
    world.load("HUBScene");
    world.run(1.5f);
    EXPECT_TRUE(shown("SheepIslandButtons/Lock/Sign/Cost"));
    EXPECT_FALSE(shown("SheepIslandButtons/Lock/Sign/Requirement"));
    EXPECT_EQ(text("SheepIslandButtons/Lock/Sign/Cost"), "1.5K");
    picture("hub_island_offer.png");
}

TEST_F(HubPictures, TheFarmTabInThreeLanguages) {
    for (const char* code : {"en", "ja", "ru"}) {
        SCOPED_TRACE(code);
        language(code);
        farmer(4);
        world.load("HUBScene");
        world.run(1.f);
        press("ChickenUpgrade");
        world.run(0.8f);
        ASSERT_TRUE(shown("Panel/FarmTab"));
        EXPECT_EQ(text("Panel/FarmTab/Roots/Island0/Row0/Buy/Price"), "100");  // 8 s bought: level 2
        EXPECT_EQ(text("Panel/FarmTab/Roots/Island0/Row1/Buy/Price"), "80");
        // The panel's four tabs read at one size: none of them squeezed below its neighbours.
        for (const char* tab : {"Panel/AnimalsTabButton/Text", "Panel/GuideTabButton/Text", "Panel/FarmTabButton/Text",
                                "Panel/AxeTabButton/Text"}) {
            Object* o = node(tab);
            auto* label = o ? o->getComponent<engine::Label>() : nullptr;
            ASSERT_NE(label, nullptr) << tab;
            float used = 0.f;
            // A label that shrinks its text to fit draws characters smaller than its font size, so
            // the largest size drawn must equal the font size in each language.
            for (const engine::CharacterInfo& c : label->textInfo().characters) used = std::max(used, c.pointSize);
            EXPECT_FLOAT_EQ(used, label->fontSize()) << code << " " << tab << " \"" << label->text() << "\"";
        }
        const std::string suffix = std::string(code) == "en" ? "" : std::string("_") + code;
        picture("hub_farm_upgrades" + suffix + ".png");
        // picture() goes through the whole log, so an entry from this language would otherwise be
        // reported again for the next.
        world.log().clear();
    }
}

TEST_F(HubPictures, TheAxeTabInThreeLanguages) {
    for (const char* code : {"en", "ja", "ru"}) {
        SCOPED_TRACE(code);
        const bool english = std::string(code) == "en";
        language(code);
        // Resets the axe statistics as well, so the levels set for one language do not reach the
        // next.
        farmer(4);
        if (english) {  // the first axe at its top: the next axe is offered
            // All three statistics have to be at their top for the next axe to be offered; the
            // third row's price then reads MAX.
            PlayerData::Set(PlayerStat::AxeStrength, 6);
            PlayerData::Set(PlayerStat::AxeCriticalChance, 10);
            PlayerData::Set(PlayerStat::AxeCriticalDamage, 3);
        } else {  // the third axe in Russian, the fourth in Japanese, each with one level bought
            const bool russian = std::string(code) == "ru";
            PlayerData::Set(PlayerStat::AxeIndex, russian ? 2 : 3);
            // Only the strength is raised, so the axe is not at its top and the offer must stay
            // hidden. The price of the next level depends on the axe: 12K for the third, 240K for
            // the fourth.
            PlayerData::Set(PlayerStat::AxeStrength, russian ? 22 : 60);
        }
        world.load("HUBScene");
        world.run(1.f);
        press("AxeUpgradeButton");
        world.run(0.8f);
        ASSERT_TRUE(shown("Panel/AxeTab"));
        EXPECT_EQ(shown("Panel/AxeTab/NextAxe"), english);
        if (english) {
            EXPECT_EQ(text("Panel/AxeTab/NextAxe/Price"), "2K");
            EXPECT_EQ(text("Panel/AxeTab/Rows/Row2/Buy/Price"), "MAX");
        } else {
            EXPECT_EQ(text("Panel/AxeTab/Rows/Row0/Buy/Price"), std::string(code) == "ru" ? "12K" : "240K");
        }
        picture(english ? "hub_axe_upgrades.png" : std::string("hub_axe_upgrades_") + code + ".png");
        world.log().clear();
    }
}

}  // namespace
