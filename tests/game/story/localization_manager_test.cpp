/*
 * Checks how a language choice reaches the screen: which group of labels shows, which locale is
 * selected, and which font and material the collected labels carry. Menu offers eight locales,
 * builds two labels under the manager's root and five group labels outside it, then wakes the
 * manager. A flag press switches the group at once and selects the first offered locale with that
 * language's prefix, if there is one; font changes follow the locale. Tests call settle before
 * judging a start, because the manager does nothing until the locale service is ready.
 */
#include "game/story/localization_manager.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/locale/localization.h"
#include "engine/testing/world.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_service.h"
#include "tests/engine/ui/split_face_engine.h"

using namespace engine;

namespace {

// Order matters: zh-CN stands before zh-TW, so a Chinese press picks it. Turkish, Spanish and
// Italian are left out, which gives the tests languages with a button and no locale.
const char* kLocales[] = {"en", "zh-CN", "zh-TW", "ko-KR", "ru", "ja", "de", "fr"};

struct Menu {
    engine::testing::World world;
    Localization& loc = world.app().service<Localization>();
    FontAsset latin{"Latin", {}, std::make_shared<FontMaterial>()};
    Object* root = nullptr;
    Label* collected[2] = {};
    Label* latinLabel = nullptr;
    Label* scripts[4] = {};  // zh, ja, ko, ru
    Button* buttons[10] = {};
    LocalizationManager* manager = nullptr;

    explicit Menu(const std::string& launch = "en", bool makeButtons = true) {
        std::vector<Locale> offered;
        for (const char* c : kLocales) offered.push_back({c, c});
        loc.setLocales(offered);
        loc.chooseAtLaunch(launch, {});
        latin.material->outlineWidth = 0.2f;
        App& app = world.app();
        Object& holder = app.createObject("Holder");
        holder.setActive(false);  // the manager wakes once every field is set
        root = &app.createObject("Root");
        auto label = [&](const std::string& name, Object* parent, bool active) {
            Object& o = app.createObject(name);
            if (parent) o.transform().setParent(&parent->transform());
            rectTransformOf(o);
            Label& l = o.addComponent<Label>();
            l.setText("Ab");
            o.setActive(active);
            return &l;
        };
        collected[0] = label("A", root, true);
        // Hidden from the start, to show that collecting and font changes reach inactive labels
        // too.
        collected[1] = label("B", root, false);
        latinLabel = label("Latin", nullptr, true);
        for (int i = 0; i < 4; ++i) scripts[i] = label("Script" + std::to_string(i), nullptr, false);
        auto& m = holder.addComponent<LocalizationManager>();
        // The empty second root and the null Latin text are entries the manager has to pass over.
        m.uiRoot = {root->ref(), Ref<Object>()};
        m.latinTexts = {latinLabel, nullptr};
        m.chiniseTexts = {scripts[0]};
        m.japaneseTexts = {scripts[1]};
        m.koreanTexts = {scripts[2]};
        m.russianTexts = {scripts[3]};
        m.latinFont = &latin;
        if (makeButtons) {
            // The slots follow the numbers of LanguageType, Turkish 0 to Japanese 9, because press
            // uses the enum value as the index. A change of order there has to be matched here.
            Ref<Button>* slots[10] = {&m._turkishButton, &m._englishButton, &m._spanishButton, &m._germanButton,
                                      &m._italianButton, &m._frenchButton,  &m._chiniseButton, &m._koreanButton,
                                      &m._russianButton, &m._japaneseButton};
            for (int i = 0; i < 10; ++i) {
                buttons[i] = &app.createObject("Flag" + std::to_string(i)).addComponent<Button>();
                *slots[i] = buttons[i];
            }
        }
        manager = &m;
        holder.setActive(true);
    }
    // Which groups show: latin, zh, ja, ko, ru.
    std::string shown() const {
        std::string s;
        s += latinLabel->object().activeSelf() ? 'L' : '-';
        const char marks[] = "CJKR";
        for (int i = 0; i < 4; ++i) s += scripts[i]->object().activeSelf() ? marks[i] : '-';
        return s;
    }
    const FontMaterial* material(int i) const { return collected[i]->fontSharedMaterial().get(); }
    // Raises the click event directly, with no pointer or layout. Needs a Menu made with buttons,
    // else the pointer is null.
    void press(LanguageType language) { buttons[static_cast<int>(language)]->onClick.raise(); }
    void settle() { world.step(3); }
};

}  // namespace

// The code must begin with the language's two letters in lower case: en-GB matches English, EN and
// the lone e do not. Numbers outside 0 to 9 name no language, so 10 and -1 match nothing, not even
// the empty code.
TEST(LocalizationManagerTest, IsLocaleMatchComparesTheCodePrefix) {
    struct Case {
        const char* code;
        LanguageType language;
        bool match;
    } cases[] = {
        {"en", LanguageType::English, true},          {"en-GB", LanguageType::English, true},
        {"zh-Hans", LanguageType::Chinese, true},     {"ko-KR", LanguageType::Korean, true},
        {"EN", LanguageType::English, false},         {"e", LanguageType::English, false},
        {"de", LanguageType::English, false},         {"ja", LanguageType::Japanese, true},
        {"tr", static_cast<LanguageType>(10), false}, {"", static_cast<LanguageType>(-1), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LocalizationManager::IsLocaleMatch({c.code, ""}, c.language), c.match) << c.code;
}

// A launch in Chinese or Korean switches the group and leaves the fonts; the other three also get
// the Latin font, on a material that keeps the 0.2 outline.
TEST(LocalizationManagerTest, StartFollowsTheLaunchLocale) {
    struct Case {
        const char* launch;
        const char* shown;  // latin, zh, ja, ko, ru
        bool font;
    } cases[] = {
        {"ko-KR", "---K-", false}, {"ru", "----R", true},     {"ja", "--J--", true},
        {"de", "L----", true},     {"zh-TW", "-C---", false},
    };
    for (const Case& c : cases) {
        Menu s(c.launch);
        EXPECT_EQ(s.shown(), "L----") << "nothing happens before the locale service is ready: " << c.launch;
        s.settle();
        EXPECT_EQ(s.shown(), c.shown) << c.launch;
        EXPECT_EQ(s.collected[0]->font() == &s.latin, c.font) << c.launch;
        if (c.font) {
            EXPECT_FLOAT_EQ(s.material(0)->outlineWidth, 0.2f) << c.launch;
        }
    }
}

TEST(LocalizationManagerTest, KoreanPressAppliesTheFontOnTheEventAndAgainAfterTheWait) {
    Menu s("en");
    s.settle();
    const FontMaterial* atStart = s.material(0);
    s.press(LanguageType::Korean);
    EXPECT_EQ(s.shown(), "---K-") << "the groups switch at once";
    EXPECT_EQ(s.loc.selectedLocale()->code, "ko-KR");
    // Taken before a step, so this material comes from the selection event itself. A Korean press
    // applies the font although a Korean launch leaves it alone.
    const FontMaterial* onEvent = s.material(0);
    EXPECT_NE(onEvent, atStart);
    s.settle();
    EXPECT_NE(s.material(0), onEvent) << "applied again after the wait, with a fresh copy";
    EXPECT_EQ(s.collected[0]->font(), &s.latin);
}

// Starting in Korean leaves the fonts untouched, so the Latin font on a label proves that a press
// applied it. Italian has no locale here: the group turns to Latin while ko-KR stays selected. The
// second French press asks for the locale already selected and must not undo the first.
TEST(LocalizationManagerTest, PressesSelectTheFirstMatchingLocale) {
    struct Case {
        std::vector<LanguageType> presses;
        const char* locale;
        const char* shown;
        bool fontTouched;
    } cases[] = {
        {{LanguageType::Chinese}, "zh-CN", "-C---", false},                      // first of two listed; fonts alone
        {{LanguageType::Italian}, "ko-KR", "L----", false},                      // not offered: only the group
        {{LanguageType::Russian, LanguageType::Japanese}, "ja", "--J--", true},  // the later wins
        {{LanguageType::French, LanguageType::French}, "fr", "L----", true},
    };
    for (const Case& c : cases) {
        Menu s("ko-KR");  // starts in the Korean group, fonts as the scene set them
        s.settle();
        for (LanguageType l : c.presses) s.press(l);
        s.settle();
        EXPECT_EQ(s.loc.selectedLocale()->code, c.locale);
        EXPECT_EQ(s.shown(), c.shown) << c.locale;
        EXPECT_EQ(s.collected[0]->font() == &s.latin, c.fontTouched) << c.locale;
    }
}

TEST(LocalizationManagerTest, EveryCollectedLabelAndPartGetsItsOwnCopyAndInactiveOnesAreRebuilt) {
    Menu s("en");
    s.world.app().service<UiService>().setFontEngine(std::make_unique<uitest::SplitFaceEngine>());
    FontAsset* latin = s.world.app().service<UiService>().font("Latin");
    ASSERT_NE(latin, nullptr);
    // Set before the first step, so the manager's start already works with the service's font
    // instead of Menu's own.
    s.manager->latinFont = latin;
    s.settle();
    s.collected[1]->setText("Ab中文");  // inactive; its ideographs come from a second face
    s.collected[1]->forceMeshUpdate();
    ASSERT_EQ(s.collected[1]->subMeshParts().size(), 1u);
    Object& lateObject = s.world.app().createObject("Late");
    lateObject.transform().setParent(&s.root->transform());
    Label& lateLabel = lateObject.addComponent<Label>();

    // Weak, so watching the copy does not keep it alive. Round 0 stores the hidden label's new
    // material; by the check in round 1 the second application has to have dropped it.
    std::weak_ptr<FontMaterial> replaced;
    for (int round = 0; round < 2; ++round) {
        s.manager->ApplyFontByLocale(s.loc.findLocale("de"));
        if (round == 1) {
            EXPECT_TRUE(replaced.expired()) << "the copy a later application replaces is released";
        }
        replaced = s.collected[1]->fontSharedMaterial();
        for (int i = 0; i < 2; ++i) {
            const FontMaterial* m = s.material(i);
            EXPECT_NE(m, latin->material.get()) << "a copy, not the font's own";
            EXPECT_EQ(s.collected[i]->font(), latin);
        }
        EXPECT_NE(s.material(0), s.material(1)) << "a copy for every label";
        // The part for the second face shares its label's copy and font; otherwise the two halves
        // of the text could be drawn with different materials.
        TextPart& part = s.collected[1]->subMeshParts().front();
        EXPECT_EQ(part.font, latin);
        EXPECT_EQ(part.material.get(), s.material(1));
    }
    EXPECT_FALSE(s.collected[1]->object().activeSelf());
    EXPECT_EQ(s.collected[1]->textInfo().characters.size(), 4u) << "rebuilt while inactive";
    EXPECT_NE(lateLabel.font(), latin) << "made after the manager: not collected";
    EXPECT_EQ(s.manager->cachedTexts.size(), 2u);

    const FontMaterial* before = s.material(0);
    // Neither call may make a new copy, so the material pointer has to stay the same.
    s.manager->ApplyFontByLocale(s.loc.findLocale("zh-CN"));
    s.manager->ApplyFontByLocale(nullptr);
    EXPECT_EQ(s.material(0), before) << "Chinese and no locale leave fonts alone";
}
