#pragma once
// A headless world for the scene-flow tests: a settings store behind PlayerData, three small
// scenes (a hub with an inactive "SkillCanvas", a level with a run controller, a menu without one)
// and a loading screen wired the way the game's loading canvas is, each piece optional.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/testing/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "game/flow/loading_screen_controller.h"
#include "game/gathering/gathering_scene_ui.h"
#include "game/player_data/player_data.h"
#include "tests/game/game_test_support.h"

namespace flow_test {

// A frame of the test world, and how far into its frame a timed step may start.
constexpr double kFrame = 1.0 / 60.0;
constexpr double kSlack = 3 * kFrame;

struct Pieces {
    bool loadingText = true;
    bool axe = true;
    bool tree = true;
    bool hubText = true;
    bool startScreen = true;
    int hubImages = 1;
    int abilityImages = 1;
};

inline engine::Object& uiRect(engine::App& app, const std::string& name, engine::Object* parent, engine::Vec2 at,
                              engine::Vec2 size) {
    engine::Object& o = app.createObject(name, parent);
    auto& r = engine::rectTransformOf(o);
    r.setSizeDelta(size);
    r.setAnchoredPosition(at);
    return o;
}

class FlowTest : public gametest::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        PlayerData::InitializeDefaults();
        app().registerScene("HUBScene", [this](engine::Scene& s) {
            s.createObject("Hub");
            if (hubHasSkillCanvas) s.createObject("SkillCanvas").setActive(false);
        });
        app().registerScene("Level1", [](engine::Scene& s) { s.createObject("Run").addComponent<GatheringSceneUI>(); });
        app().registerScene("MainMenu", [](engine::Scene& s) { s.createObject("Menu"); });
    }
    double now() { return app().time().time; }

    // The loading canvas: the controller on its root, the sliding panel with its pieces on it.
    LoadingScreenController& loadingScreen(const Pieces& p = {}) {
        engine::Object& root = app().createObject("LoadingCanvas");
        root.setActive(false);  // its components wake once every field is set
        root.addComponent<engine::Canvas>().sortingOrder = 100;
        engine::Object& panel = uiRect(app(), "LoadingImage", &root, {0, 0}, {1920, 1080});
        auto& rect = *panel.getComponent<engine::RectTransform>();
        rect.setAnchors({0, 0}, {1, 1});
        rect.setSizeDelta({0, 0});
        auto& tint = panel.addComponent<engine::Image>();
        engine::Object& day = uiRect(app(), "Day", &panel, {0, 400}, {300, 80});
        auto& dayText = day.addComponent<engine::Label>();

        auto& ls = root.addComponent<LoadingScreenController>();
        ls.loadingImage = &rect;
        ls.loadingImageGraphic = &tint;
        ls.DayCountText = &dayText;
        if (p.loadingText) {
            auto& t = uiRect(app(), "LoadingText", &panel, {0, 100}, {900, 120}).addComponent<engine::Label>();
            t.setText("Loading");
            ls.loadingText = &t;
        }
        if (p.axe)
            ls.axeImage = uiRect(app(), "Axe", &panel, {-120, -120}, {96, 96}).getComponent<engine::RectTransform>();
        if (p.tree)
            ls.treeImage = uiRect(app(), "Tree", &panel, {60, -120}, {160, 200}).getComponent<engine::RectTransform>();
        if (p.hubText) {
            auto& t = uiRect(app(), "HubText", &panel, {0, 100}, {900, 120}).addComponent<engine::Label>();
            ls.hubLoadingText = &t;
        }
        for (int i = 0; i < p.hubImages; ++i)
            ls.hubImages.push_back(uiRect(app(), "HubPicture", &panel, {0, -150}, {400, 300}));
        ls.hubImages.push_back(nullptr);  // empty entries are skipped
        for (int i = 0; i < p.abilityImages; ++i)
            ls.AbilityImages.push_back(uiRect(app(), "AbilityPicture", &panel, {0, -150}, {400, 300}));
        if (p.startScreen) {
            engine::Object& start = uiRect(app(), "StartScreen", &root, {0, 0}, {1920, 1080});
            ls.startScreenPanel = start;
            ls.startScreenText =
                uiRect(app(), "StartText", &start, {0, 0}, {600, 200}).getComponent<engine::RectTransform>();
        }
        ls.showAutoMice = [this] { ++autoMiceShown; };
        ls.refreshSkillTree = [this] {
            skillTreeRefreshedAt = now();
            engine::Object* canvas = app().find("SkillCanvas");
            skillCanvasOpenAtRefresh = canvas && canvas->activeSelf();
        };
        root.setActive(true);
        return ls;
    }

    bool active(const engine::Ref<engine::Object>& o) { return o && o->activeInHierarchy(); }
    template <class C>
    bool active(const engine::Ref<C>& c) {
        return c && c->object().activeInHierarchy();
    }

    bool hubHasSkillCanvas = true;
    int autoMiceShown = 0;
    double skillTreeRefreshedAt = -1.0;
    bool skillCanvasOpenAtRefresh = false;
};

// Steps frame by frame and notes the first moment each named condition holds.
class Timeline {
public:
    void watch(std::string name, std::function<bool()> when) { marks_.push_back({std::move(name), std::move(when)}); }
    void run(engine::testing::World& w, float seconds) {
        const double start = w.app().time().time;
        while (w.app().time().time - start < seconds) {
            w.step();
            for (Mark& m : marks_)
                if (m.at < 0.0 && m.when()) m.at = w.app().time().time - start;
        }
    }
    // Seconds from the start of run() to the first frame the condition held; -1 if never.
    double at(const std::string& name) const {
        for (const Mark& m : marks_)
            if (m.name == name) return m.at;
        ADD_FAILURE() << "no mark " << name;
        return -1.0;
    }

private:
    struct Mark {
        std::string name;
        std::function<bool()> when;
        double at = -1.0;
    };
    std::vector<Mark> marks_;
};

}  // namespace flow_test
