/*
 * GatheringTest starts each test from a fixed random seed and offers builders that create objects
 * in the running app and return live references to them. Trees, logs and damage texts are
 * templates: their lambdas build an object only when it is instantiated. One string ties a run
 * together, being a log's target tag, a counter's tag and a run entry's id. Tests build the
 * pieces, adjust fields on the returned references, and then step the world.
 */
#pragma once
// A headless gathering run for the tests: a World whose settings store backs PlayerData, and
// builders for the pieces of a run (camera, tree templates, logs, counters, hit circle, run
// controller), wired the way the level scenes wire them.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/physics_2d.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_animator.h"
#include "engine/render/sprite_renderer.h"
#include "engine/testing/world.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "game/flow/loading_screen_link.h"
#include "game/gathering/gathering_scene_ui.h"
#include "game/gathering/zq_log_fly_controller.h"
#include "game/gathering/zq_mouse_hit_area_controller.h"
#include "game/gathering/zq_resource_hud_controller.h"
#include "game/gathering/zq_spawn_manager.h"
#include "game/gathering/zq_tree_chop_controller.h"
#include "game/player_data/number_formatter.h"
#include "game/player_data/player_data.h"
#include "tests/game/game_test_support.h"

namespace gtest_support {

// The layer's name, the trees' layer and the hit circle's mask all take this one index. If they
// differed, the circle would not find the trees.
constexpr int kTreeLayer = 6;

// A silent clip of `seconds`.
inline engine::AudioClipPtr silence(const std::string& name, float seconds) {
    // One channel, so the buffer length is simply seconds times the sample rate, with the fraction
    // cut off.
    return std::make_shared<engine::AudioClip>(
        name, 1, std::vector<float>(static_cast<std::size_t>(seconds * engine::AudioClip::kSampleRate), 0.f));
}

// The prepared save (tests/fixtures/helpers_save) as the world's settings file; before the world's
// store is first used.
inline void usePreparedSave(engine::testing::World& world) {
    // copy_file without options throws when the target exists or the source is missing, so this
    // works once per data directory.
    std::filesystem::copy_file(
        std::filesystem::path(TF_SOURCE_CONTENT).parent_path() / "tests/fixtures/helpers_save/settings.json",
        world.dataDir() / "settings.json");
}

// Holds the run back as the real loading screen does, so a test can play its run-start step.
class StandInLoadingScreen : public engine::Component, public LoadingScreenLink {
public:
    void LoadSceneWithTransition(const std::string&) override {}
    void LoadSceneWithoutTransition(const std::string&) override {}

    // One on a persistent object of the app.
    static void make(engine::App& app) {
        engine::Object& loading = app.createObject("LoadingScreen");
        loading.addComponent<StandInLoadingScreen>();
        // Keeps the object through scene loads, so a level loaded later still finds a loading
        // screen and waits for it.
        app.dontDestroyOnLoad(loading);
    }

protected:
    void onCreate() override { LoadingScreenLink::Publish(*this); }
};

// What a test may vary in a tree. The tag is handed to the tree's logs as their target, so it must
// match a counter's tag for the wood to arrive.
struct TreeOptions {
    std::string tag = "WoodTarget";
    bool withLog = true;
    bool withDamageText = true;
    float chopLength = 0.1f;  // seconds of the chop sound; 0 for none
    int maxVisualWood = 5;
};

class GatheringTest : public gametest::WorldTest {
protected:
    explicit GatheringTest(float dt = 1.f / 60.f) : WorldTest(dt) {}

    // The base set-up has to run first, since it provides the app used here.
    void SetUp() override {
        WorldTest::SetUp();
        app().service<engine::Physics2D>().layers().setName(kTreeLayer, "Tree");
        // The generator is shared by the whole process, so without a new seed a test's results
        // would depend on which tests ran before it.
        engine::Random::shared().initState(20240611u);
        // This is static and outlives each world, so it is cleared to stop one test's sound timing
        // from carrying over into the next.
        ZQ_LogFlyController::nextAllowedSoundTimeUnscaled = 0.f;
    }
    // A test that uses screenOf needs this first, because that helper converts through the main
    // camera.
    engine::Camera& camera(float size = 5.f) {
        engine::Object& o = app().createObject("Main Camera");
        o.setTag("MainCamera");
        o.transform().setPosition({0, 0, -10});
        auto& c = o.addComponent<engine::Camera>();
        c.orthographicSize = size;
        return c;
    }

    engine::Prefab logPrefab(const std::string& tag) {
        // The tag is captured by value because the lambda runs later, when a tree drops a log, and
        // the caller's string may be gone by then.
        return {"Log", [tag](engine::Object& root) {
                    auto& fly = root.addComponent<ZQ_LogFlyController>();
                    fly.targetTag = tag;
                    fly.arriveSounds = {silence("arrive", 0.05f)};
                }};
    }
    static engine::Prefab damageTextPrefab() {
        return {"DamageText", [](engine::Object& root) { root.addComponent<engine::WorldLabel>(); }};
    }

    // A tree the way the level builder makes one: a collider on the tree layer, a sound source,
    // a visual child, two axes and the chop controller.
    engine::Prefab treePrefab(TreeOptions o = {}) {
        // The options are copied, but the sprites are read through the fixture, so the template
        // must not be used after its test has ended.
        return {"Tree", [o, this](engine::Object& root) {
                    engine::App& a = root.app();
                    root.setLayer(kTreeLayer);
                    auto& col = root.addComponent<engine::CircleCollider2D>();
                    // The circle sits above the tree's origin: for a tree at y = 2 it is centred
                    // on 2.5 and spans 2 to 3. Aim a pointer at the centre, because the origin
                    // lies on the rim.
                    col.offset = {0.f, 0.5f};
                    col.radius = 0.5f;
                    auto& src = root.addComponent<engine::AudioSource>();
                    src.playOnAwake = false;
                    engine::Object& visual = a.createObject("Visual", &root);
                    auto& look = visual.addComponent<engine::SpriteRenderer>();
                    engine::Object& left = a.createObject("AxeLeft", &root);
                    // The two axes mirror each other around the trunk, at the same height and half
                    // size.
                    left.transform().setLocalPosition({-0.4f, 0.3f, 0.f});
                    left.transform().setLocalScale({0.5f, 0.5f, 1.f});
                    engine::Object& right = a.createObject("AxeRight", &root);
                    right.transform().setLocalPosition({0.4f, 0.3f, 0.f});
                    right.transform().setLocalScale({0.5f, 0.5f, 1.f});
                    auto& chop = root.addComponent<ZQ_TreeChopController>();
                    chop.treeObject = &visual;
                    chop.axeLeft = &left;
                    chop.axeRight = &right;
                    chop.treeSpriteRenderer = &look;
                    // The healthy sprite and the three damage stages are separate sprites of
                    // different sizes, so a test can tell which one is shown.
                    chop.treeSprites = {healthy_};
                    chop.oneDamageSprite = damaged_[0];
                    chop.twoDamageSprite = damaged_[1];
                    chop.thereDamageSprite = damaged_[2];
                    // A length of 0 leaves the sound list empty instead of adding an empty clip.
                    // The two switches below likewise leave their template unset.
                    if (o.chopLength > 0.f) chop.sounds = {silence("chop", o.chopLength)};
                    if (o.withLog) chop.woodPrefab = logPrefab(o.tag);
                    if (o.withDamageText) chop.damageTextPrefab = damageTextPrefab();
                    chop.maxVisualWood = o.maxVisualWood;
                }};
    }

    // A tree placed by hand, outside any world.
    ZQ_TreeChopController& looseTree(engine::Vec3 at = {}, TreeOptions o = {}) {
        // The chop controller is on the template's root, so the lookup on the new object finds it.
        engine::Object& t = app().instantiate(treePrefab(o), at);
        return *t.getComponent<ZQ_TreeChopController>();
    }

    // The bounds and tree types are set after the component is added and take effect when the
    // field is filled on the first step, so further changes belong before that step.
    ZQ_SpawnManager& world(std::vector<ZQ_SpawnManager::TreePrefabData> types, float minX = -8.f, float maxX = 8.f,
                           float minY = -4.f, float maxY = 4.f) {
        engine::Object& o = app().createObject("TreeWorld");
        auto& m = o.addComponent<ZQ_SpawnManager>();
        m.minX = minX;
        m.maxX = maxX;
        m.minYZ = minY;
        m.maxYZ = maxY;
        m.treeTypes = std::move(types);
        return m;
    }
    // `owned` names the statistic that sets how many trees of this type stand in the field: with
    // Tree at 14, 14 are active after the first step.
    ZQ_SpawnManager::TreePrefabData treeType(PlayerStat owned = PlayerStat::Tree, TreeOptions o = {}) {
        ZQ_SpawnManager::TreePrefabData d;
        d.treeStat = owned;
        d.prefab = treePrefab(o);
        return d;
    }

    engine::Canvas& canvas() {
        // Made on first use and shared by the counters and labels. After a scene load the
        // reference is empty, so the next call creates a canvas in the new scene.
        if (!canvas_) canvas_ = &app().createObject("Canvas").addComponent<engine::Canvas>();
        return *canvas_;
    }
    // A counter labelled and tagged `tag`, at `at` on the canvas.
    engine::Label& counterLabel(const std::string& tag, engine::Vec2 at = {-700, 450}) {
        // The prefix matters: a run holds its payout back for an active untagged object named
        // exactly like one of its entries.
        engine::Object& o = app().createObject("Counter_" + tag, &canvas().object());
        o.setTag(tag);
        auto& r = engine::rectTransformOf(o);
        r.setSizeDelta({200, 80});
        r.setAnchoredPosition(at);
        return o.addComponent<engine::Label>();
    }
    // Makes one label per tag, left to right: three tags land at x = -700, -450 and -200.
    ZQ_ResourceHUDController& counters(const std::vector<std::string>& tags) {
        std::vector<ZQ_ResourceHUDController::ResourceUI> entries;
        float x = -700.f;
        for (const std::string& t : tags) {
            entries.push_back({t, &counterLabel(t, {x, 450})});
            x += 250.f;
        }
        // Through a template, so the entries are in place when the controller is created.
        engine::Object& o = app().instantiate({"ResourceHUD", [entries](engine::Object& root) {
                                                   root.addComponent<ZQ_ResourceHUDController>().resources = entries;
                                               }});
        return *o.getComponent<ZQ_ResourceHUDController>();
    }

    ZQ_MouseHitAreaController& hitCircle() {
        engine::Object& o = app().createObject("HitCircle");
        auto& sr = o.addComponent<engine::SpriteRenderer>();
        sr.sprite = healthy_;
        auto& c = o.addComponent<ZQ_MouseHitAreaController>();
        // Limits the circle to the tree layer, so colliders on other layers are not hit.
        c.treeLayer = engine::LayerMask::ofLayer(kTreeLayer);
        c.radiusSprite = &sr;
        c.DefaultSprite = healthy_;
        return c;
    }

    // A run controller with one entry per tag and labels for its displays.
    GatheringSceneUI& run(const std::vector<std::string>& tags, engine::Object* circle = nullptr) {
        GatheringSceneUI* made = nullptr;
        // Capturing by reference is fine here because the template is used once, inside this call.
        // The lambda fills `made` and wires the displays before instantiate returns, so the
        // controller has its labels from the start.
        app().instantiate({"GatheringSceneUI", [&](engine::Object& root) {
                               made = &root.addComponent<GatheringSceneUI>();
                               wireRun(*made, tags, circle);
                           }});
        return *made;
    }
    // Creates the displays and appends one entry per tag in the given order, so trees[i] belongs
    // to tags[i]. A null circle leaves the run without a hit area to switch.
    void wireRun(GatheringSceneUI& ui, const std::vector<std::string>& tags, engine::Object* circle) {
        auto text = [&](const std::string& n) { return &panelLabel(n); };
        ui.countdownText = text("Countdown");
        ui.DayCountText = text("Day");
        ui.totalGoldText = text("TotalGold");
        ui.totalGoldMultiplierText = text("TotalMult");
        ui.totalPlayerGoldText = text("PlayerGold");
        ui.endGamePanel = &app().createObject("EndPanel", &canvas().object());
        ui.endSessionBtn = &app().createObject("EndRun", &canvas().object());
        ui.upgradeButton = &app().createObject("Upgrade", &canvas().object());
        ui.tryAgainButton = &app().createObject("TryAgain", &canvas().object());
        ui.abilitiesButton = &app().createObject("Abilities", &canvas().object());
        ui.mouseHitArea = circle;
        for (const std::string& t : tags) {
            GatheringSceneUI::TreeUIData d;
            // The id is the bare tag, because AddTreeResource looks entries up by it. The label
            // objects get prefixed names, so none of them is taken for a pending wood object.
            d.id = t;
            d.endGameText = text("Wood_" + t);
            d.goldText = text("Gold_" + t);
            d.multiplierText = text("Mult_" + t);
            ui.trees.push_back(d);
        }
        ui.goldCountSounds = {silence("coin", 0.08f)};
    }
    engine::Label& panelLabel(const std::string& name) {
        engine::Object& o = app().createObject(name, &canvas().object());
        engine::rectTransformOf(o).setSizeDelta({300, 60});
        return o.addComponent<engine::Label>();
    }

    // Screen point of a world point through the main camera.
    engine::Vec2 screenOf(engine::Vec3 p) { return engine::Camera::main()->worldToScreenPoint(p).xy(); }

    engine::Ref<engine::Canvas> canvas_;  // a scene load takes it away
    // Built anew for each test, since the fixture itself is.
    engine::SpritePtr healthy_ = sprite(200, 200), damaged_[3] = {sprite(10, 10), sprite(20, 20), sprite(30, 30)};

    static engine::SpritePtr sprite(int w, int h) {
        auto tex = engine::Texture2D::create(w, h);
        return engine::Sprite::create(tex, {0, 0, static_cast<float>(w), static_cast<float>(h)});
    }
};

}  // namespace gtest_support
