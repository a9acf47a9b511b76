// A wipe that cannot be built costs its animation, never the way to the next scene: with its
// panel missing, or flow.json broken, Play in the real main menu still brings the hub.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/app.h"
#include "engine/testing/world.h"
#include "game/flow/scene_transition.h"
#include "tests/game/game_test_support.h"
#include "tools/player/player.h"

namespace {

namespace fs = std::filesystem;
using engine::LogLevel;

int linesSaying(const engine::CaptureSink& log, const std::string& needle) {
    int n = 0;
    for (const auto& e : log.entries()) n += e.text.find(needle) != std::string::npos;
    return n;
}

class BrokenWipe : public gametest::WorldTest {};

TEST_F(BrokenWipe, WithoutItsPanelTheWipeStillLoadsEachSceneAndSaysSoOnce) {
    app().registerScene("MainMenu", [](engine::Scene& s) { s.createObject("Menu"); });
    app().registerScene("HUBScene", [](engine::Scene& s) { s.createObject("Hub"); });
    engine::Object& canvas = app().createObject("TransitionCanvas");
    auto& wipe = canvas.addComponent<SceneTransition>();
    w().load("MainMenu");
    w().step();
    wipe.LoadScene("HUBScene");
    w().step(3);
    EXPECT_EQ(app().activeScene().name(), "HUBScene");
    wipe.LoadScene("MainMenu");
    w().step(3);
    EXPECT_EQ(app().activeScene().name(), "MainMenu");
    EXPECT_EQ(linesSaying(w().log(), "leafPanel is not set"), 1);
}

// The game's content with flow.json edited, from the start to the hub through Play.
class BrokenFlowFile : public gametest::WorldTest {
protected:
    void playFromTheMenu(const std::string& flowText) {
        const fs::path dir = w().dataDir() / "content";
        fs::copy(app().contentDir(), dir, fs::copy_options::recursive);
        std::ofstream(dir / "data" / "flow.json", std::ios::trunc) << flowText;
        app().setContentDir(dir);
        gametest::laterStart(w());
        gametest::bootGame(app());
        game::enterFirstScene(app(), "MainMenu");
        ASSERT_TRUE(w().runUntil([&] { return app().activeScene().name() == "MainMenu"; }, 300));
        w().run(1.5f);
        gametest::press(w(), "Play");
        EXPECT_TRUE(w().runUntil([&] { return app().activeScene().name() == "HUBScene"; }, 600))
            << "Play did not bring the hub";
        EXPECT_EQ(linesSaying(w().log(), "leafPanel is not set"), 1);
    }
    std::string flowFile() {
        std::ifstream in(fs::path(app().contentDir()) / "data" / "flow.json");
        return {std::istreambuf_iterator<char>(in), {}};
    }
};

TEST_F(BrokenFlowFile, ABadByteInFlowJsonStillLetsPlayBringTheHub) {
    std::string text = flowFile();
    text[0] = '#';
    playFromTheMenu(text);
}

TEST_F(BrokenFlowFile, AWipeWithoutItsScreenStillLetsPlayBringTheHub) {
    nlohmann::json flow = nlohmann::json::parse(flowFile());
    flow["wipe"].erase("screen");
    playFromTheMenu(flow.dump(1));
}

// The headless player meets the same content: it says what is wrong and counts it as a problem.
TEST_F(BrokenFlowFile, ThePlayerReportsAMissingWipeScreen) {
    nlohmann::json flow = nlohmann::json::parse(flowFile());
    flow["wipe"].erase("screen");
    const fs::path dir = w().dataDir() / "content";
    fs::copy(app().contentDir(), dir, fs::copy_options::recursive);
    std::ofstream(dir / "data" / "flow.json", std::ios::trunc) << flow.dump(1);
    player::Options o;
    o.contentDir = dir;
    o.maxGameHours = 0.02;
    o.checkLabels = false;
    const player::Result r = player::play(o);
    std::string all;
    for (const std::string& p : r.problems) all += p + "\n";
    EXPECT_NE(all.find("the scene wipe has no leaf panel"), std::string::npos) << all;
}

}  // namespace
