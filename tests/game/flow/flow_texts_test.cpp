// The texts of the menu, the loading screen and the settings window: every key the screens name
// has all ten languages, and in every language each text fits its box (with the game's fonts) at
// 1280x720.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "engine/backend/sdl/sdl_text.h"
#include "engine/locale/localization.h"
#include "engine/locale/localized_text.h"
#include "engine/testing/world.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "game/flow/loading_screen_controller.h"
#include "game/player_data/player_data.h"
#include "game/scenes/content.h"
#include "game/scenes/menu_scene.h"
#include "game/scenes/screen_builder.h"
#include "tests/game/game_test_support.h"

namespace {

// Two tests read the flow's texts from opposite ends. One gathers keys from the screens' JSON data
// and looks each up in the Localization service; the other loads the built menu, switches the
// locale and measures what the labels hold. The fixture's boot and string loading must come first
// for both. Both loop over the codes below, so a language added here is at once required of every
// key and every box.
const char* const kLanguages[] = {"tr", "en", "es", "de", "it", "fr", "zh", "ko", "ru", "ja"};

// Walks the whole tree, but takes a key only where "text" is an object with a "key" in it. From
// {"text": {"key": "A"}, "items": [{"text": "B"}]} it collects A and passes over the plain string
// B. The set folds a key used by several screens into one.
void collectKeys(const nlohmann::json& n, std::set<std::string>& keys) {
    if (n.is_object()) {
        if (n.contains("text") && n["text"].is_object() && n["text"].contains("key"))
            keys.insert(n["text"]["key"].get<std::string>());
        for (auto& [k, v] : n.items()) collectKeys(v, keys);
    } else if (n.is_array()) {
        for (auto& v : n) collectKeys(v, keys);
    }
}

class FlowTexts : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::get().setStderr(false);
        engine::installTextEngine(world.app());
        // Set ahead of the boot and the scene load, so the screens are laid out at this size.
        app().screen() = {1280, 720, 96.f};
        PlayerData::BindStore(&world.store());
        game::setDeveloperMode(true);
        gametest::bootGame(app());
        game::screens::ensureStrings(app());
    }
    void TearDown() override {
        game::setDeveloperMode(false);
        PlayerData::BindStore(nullptr);
        engine::Log::get().setStderr(true);
    }
    engine::App& app() { return world.app(); }
    engine::testing::World world;
};

TEST_F(FlowTexts, EveryKeyOfTheFlowScreensHasTenLanguages) {
    std::set<std::string> keys;
    for (const char* file : {"menu.json", "flow.json", "settings.json"})
        collectKeys(game::content::loadData(file), keys);
    const nlohmann::json flow = game::content::loadData("flow.json");
    // These two are bare strings under "loading", without the "text"/"key" shape, so collectKeys
    // passes over them and they are added by hand.
    keys.insert(flow["loading"]["hubText"].get<std::string>());
    keys.insert(flow["loading"]["abilityText"].get<std::string>());
    EXPECT_GE(keys.size(), 15u) << "the screens name their texts by key";
    auto& locale = app().service<engine::Localization>();
    for (const std::string& key : keys) {
        const auto* texts = locale.texts(key);
        // Fatal, because the loop below dereferences the pointer.
        ASSERT_NE(texts, nullptr) << key;
        for (const char* code : kLanguages) {
            auto it = texts->find(code);
            EXPECT_TRUE(it != texts->end() && !it->second.empty()) << key << " has no " << code;
        }
    }
}

TEST_F(FlowTexts, EveryTextFitsItsBoxInEveryLanguage) {
    auto& locale = app().service<engine::Localization>();
    LoadingScreenController& ls = *LoadingScreenController::Instance;
    world.load("MainMenu");
    world.step();
    // Each label shown by key, every piece included (inactive ones too), in turn in each language.
    auto check = [&](const std::string& code, const std::string& where) {
        int checked = 0;
        app().forEachObject([&](engine::Object& o) {
            auto* key = o.getComponent<engine::LocalizedText>();
            auto* label = o.getComponent<engine::Label>();
            if (!key || !label || key->key().empty()) return;
            // The bounds are read with no frame in between, so the layout has to be brought up to
            // date here.
            label->forceMeshUpdate();
            const engine::Rect ink = label->textBounds();
            const engine::Vec2 box = label->rectTransform().size();
            // One unit of slack absorbs rounding: a box 200 wide accepts ink up to 201.
            EXPECT_LE(ink.width, box.x + 1.f) << code << " " << where << " " << key->key() << ": \"" << label->text()
                                              << "\" is wider than " << o.name();
            EXPECT_LE(ink.height, box.y + 1.f) << code << " " << key->key() << " is taller than " << o.name();
            ++checked;
        });
        return checked;
    };
    for (const char* code : kLanguages) {
        ASSERT_TRUE(locale.setSelectedLocale(code));
        world.step();
        // The count keeps the test from passing on nothing, as it would if the labels lost their
        // keys or the scene came up empty.
        EXPECT_GE(check(code, "menu"), 15);
        // The hub texts take turns on their one label.
        for (const std::string& text : {ls.hubText, ls.abilityText}) {
            engine::setLocalizedText(*ls.hubLoadingText, text);
            check(code, "loading");
        }
    }
}

}  // namespace
