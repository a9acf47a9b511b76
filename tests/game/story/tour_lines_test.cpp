// The tour over the first hub: its first line names the free sign by the word the sign shows, in
// every language, and the name plate stands on the speaker's side of the box.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/platform/input.h"
#include "engine/testing/world.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_service.h"
#include "game/player_data/player_data.h"
#include "game/story/vn_manager.h"
#include "tests/game/game_test_support.h"

namespace {

// A file that cannot be opened yields an empty stream, on which parse throws, so a wrong path
// fails the test instead of giving empty data.
nlohmann::json readContent(const std::string& file) {
    std::ifstream in(std::string(TF_SOURCE_CONTENT) + "/data/" + file);
    return nlohmann::json::parse(in);
}

// Compares the content files directly, without a world. The const lookups need every key to be
// present, including each language code on both sides.
TEST(TourLines, TheFirstStepIsSaidWithTheSignsOwnWord) {
    const nlohmann::json free = readContent("strings.json")["islands"]["free"];
    const nlohmann::json dialogue = readContent("dialogue.json");
    const nlohmann::json* tour = nullptr;
    // The node is found by its "index" field, not by its place in the array. `tour` points into
    // `dialogue`, which must therefore outlive it.
    for (const auto& n : dialogue["nodes"])
        if (n["index"] == 2) tour = &n;
    ASSERT_NE(tour, nullptr);
    // The match is an exact, case-sensitive substring, so a translation that inflects or
    // recapitalises the sign's word fails and is reported with its code.
    for (const char* code : {"tr", "en", "es", "de", "it", "fr", "zh", "ko", "ru", "ja"}) {
        const std::string first = (*tour)["lines"][0][code];
        EXPECT_NE(first.find(free[code].get<std::string>()), std::string::npos) << code << ": " << first;
    }
}

// Plays the dialogue that starts on the first hub, doing one thing per pass according to what the
// player is waiting for, and measures the plate on the way.
TEST(TourLines, TheNamePlateStandsOnTheSpeakersSide) {
    engine::testing::World world;
    PlayerData::BindStore(&world.store());
    gametest::bootGame(world.app());
    world.load("HUBScene");
    auto* vn = world.app().findObjectOfType<VNManager>();
    ASSERT_NE(vn, nullptr);
    int left = 0, right = 0;
    // The loop ends with the dialogue; 400 passes bound it if the dialogue gets stuck.
    for (int i = 0; i < 400 && vn->isActive(); ++i) {
        world.app().service<engine::UiService>().updateLayout();
        if (vn->askingForName()) {
            world.input().addText("Ada");
            // The typed text gets a frame of its own before Return confirms it.
            world.step();
            world.key(engine::Key::Return);
        } else if (engine::Object* c = vn->choiceContainer.get(); c && !c->transform().children().empty()) {
            // The first choice: the tour.
            world.click(engine::rectTransformOf(c->transform().child(0)->object()).screenRect().center());
        } else {
            // A line still typing is not measured: the click below completes it, and a later pass
            // measures it before clicking on.
            if (!vn->isTyping() && vn->nameplateRect) {
                const auto& line = vn->nodes[static_cast<std::size_t>(vn->currentNodeIndex())]
                                       .lines[static_cast<std::size_t>(vn->lineIndex())];
                const engine::Transform* box = vn->nameplateRect->transform().parent();
                ASSERT_NE(box, nullptr);
                const float plate = vn->nameplateRect->screenRect().center().x;
                const float middle = engine::rectTransformOf(box->object()).screenRect().center().x;
                // Zero counts as left. For x = -500, onRight is false and the plate's centre must
                // not be right of the box's middle.
                const bool onRight = line.characterPosition.x > 0.f;
                EXPECT_EQ(plate > middle, onRight) << "node " << vn->currentNodeIndex() << " line " << vn->lineIndex();
                ++(onRight ? right : left);
            }
            world.click({1500.f, 700.f});
        }
        world.step(3);
    }
    // Without these two checks the test would also pass if no plate was ever measured, or if every
    // speaker stood on one side.
    EXPECT_GT(left, 0);
    EXPECT_GT(right, 0);
    // The store belongs to the local `world`, so PlayerData lets go of it before the world is
    // destroyed.
    PlayerData::BindStore(nullptr);
}

}  // namespace
