// The hub scene, from content/data/hub.json:
//   "camera", "sky", "clouds", "islands"  the world: the view, its backdrop and drifting clouds, and
//                  the islands (one per animal kind) in island order (Chicken, Sheep, Goat, Cow, Pig) with their
//                  walkable ellipses
//   "screen"       the interface tree: counters, the containers of the bars and island buttons, Play
//   "bar", "islandSet", "card"   the trees made once per animal kind (variables ${kind}, ${product},
//                  ${animal}, ${productTag}, ${textTag}); "bars" places the bar rows
//   "panel"        the sliding panel's tree; "panelMotion" and "tabs" tune its components
//   "farm", "hold" tuning of the production manager and of every hold button
//   "kinds"        per animal kind: "kind" (ProgressBarType name), "island", "productStat", the
//                  product's target and counter tags, its picture, the "chestMultipliers" of its
//                  chest's egg count (below 5 animals, below 10, and from 10), and the tuning of
//                  its "bar", "animal" and "hold" (keys are the components' field names)
// Texts are keys of the "hub" group of strings.json. The levels the play button starts are the
// level table's (content/data/levels.json). Panels of later features are built by their own
// files from the HubParts (hub_parts.h), the build record each call reads and extends: the
// islands' travel, locks and upgrade tabs (hub_islands.cpp), the skill tree (hub_skill_tree.cpp),
// the Escape menu, the music, and the dialogue with its day gates (hub_dialogue.cpp).
#include "game/scenes/hub_scene.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/physics/collider_2d.h"
#include "engine/render/camera.h"
#include "engine/render/render_service.h"
#include "engine/render/sprite_animator.h"
#include "engine/render/sprite_cache.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tweens.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "game/effects/view_cover.h"
#include "game/hub/animal_manager.h"
#include "game/hub/hub_islands_manager.h"
#include "game/hub/hub_scene_ui.h"
#include "game/hub/hub_updrade_panel.h"
#include "game/hub/item_manager.h"
#include "game/hub/offline_production_manager.h"
#include "game/hub/progress_bar_type.h"
#include "game/hub/zq_button_controller.h"
#include "game/hub/zq_hold_button.h"
#include "game/hub/zq_progress_manager.h"
#include "game/player_data/player_data.h"
#include "game/scenes/content.h"
#include "game/scenes/content_bounds.h"
#include "game/scenes/content_fields.h"
#include "game/scenes/gathering_levels.h"
#include "game/scenes/hub_dialogue.h"
#include "game/scenes/hub_islands.h"
#include "game/scenes/hub_parts.h"
#include "game/scenes/hub_skill_tree.h"
#include "game/scenes/menu_effects.h"
#include "game/scenes/menu_scene.h"
#include "game/scenes/screen_builder.h"
#include "game/scenes/settings_screens.h"

namespace game {

using content::Reader;
using engine::Color;
using engine::Object;
using engine::SpritePtr;
using engine::Vec2;
using engine::Vec3;

namespace {

constexpr int kIslands = HubIslandsManager::kIslandCount;

// One animal kind of the "kinds" table, as the wiring needs it.
struct Kind {
    explicit Kind(Reader reader) : r(std::move(reader)) {}
    ProgressBarType type = ProgressBarType::Chicken;
    int island = 0;
    PlayerStat product = PlayerStat::EggCount;
    std::string productTag, textTag, productSprite;
    std::array<float, 3> chestMultipliers = ZQ_ProgressManager::ProgressBarData{}.chestMultipliers;
    Reader r;
    std::string name() const { return std::string(ProgressBarTypeName(type)); }
    screens::Vars vars() const {
        return {{"kind", name()},
                {"product", productSprite},
                {"animal", r.child("animal").text("sprite", "")},
                {"productTag", productTag},
                {"textTag", textTag}};
    }
};

Kind readKind(const Reader& r) {
    Kind k(r);
    const std::string kind = r.text("kind", "");
    bool known = false;
    for (std::size_t i = 0; i < kProgressBarTypeNames.size(); ++i)
        if (kProgressBarTypeNames[i] == kind) {
            k.type = static_cast<ProgressBarType>(i);
            known = true;
        }
    if (!known) r.bad("kind", "no animal kind is called \"" + kind + "\"", std::string(kProgressBarTypeNames[0]));
    k.island = r.integer("island", 0);
    if (k.island < 0 || k.island >= kIslands) {
        r.bad("island", "expected 0 to " + std::to_string(kIslands - 1) + ", found " + std::to_string(k.island), "0");
        k.island = 0;
    }
    k.product = content::stat(r, "productStat", k.product);
    k.productTag = r.text("productTag", kind + "Counter");
    k.textTag = r.text("textTag", kind + "Text");
    k.productSprite = r.text("product", "");
    // Exactly three: below 5 animals, below 10, and from 10 on.
    const std::vector<double> chest = r.numbers("chestMultipliers");
    if (chest.size() == k.chestMultipliers.size()) {
        for (std::size_t i = 0; i < chest.size(); ++i) k.chestMultipliers[i] = static_cast<float>(chest[i]);
    } else {
        r.bad("chestMultipliers", "expected 3 numbers, found " + std::to_string(chest.size()),
              "the default multipliers");
    }
    return k;
}

std::shared_ptr<const engine::SpriteAnimatorController> sleepController(SpritePtr standing, SpritePtr sleeping) {
    using engine::AnimatorCondition;
    auto c = std::make_shared<engine::SpriteAnimatorController>();
    c->addBool("Sleep");
    c->addState({"Walk", {std::move(standing)}, 12.f, true});
    c->addState({"Sleep", {std::move(sleeping)}, 12.f, true});
    c->addTransition({"Walk", "Sleep", {{"Sleep", AnimatorCondition::Mode::If}}});
    c->addTransition({"Sleep", "Walk", {{"Sleep", AnimatorCondition::Mode::IfNot}}});
    return c;
}

engine::Prefab productTemplate(const std::string& name, SpritePtr sprite) {
    return {name, [sprite = std::move(sprite)](Object& root) {
                auto& sr = root.addComponent<engine::SpriteRenderer>();
                sr.sprite = sprite;
                sr.sortingOrder = 20;  // over the animals and the islands
            }};
}

// The kind's animal: its sprites stand on their feet (the "animalPivot"), and its AnimalManager
// takes the kind's "animal" tuning, read once for every animal bought later.
engine::Prefab animalTemplate(engine::App& app, const Reader& root, const Kind& k) {
    auto& sprites = app.service<engine::SpriteCache>();
    const Reader a = k.r.child("animal");
    const Vec2 feet = root.vec2("animalPivot", {0.5f, 0.5f});
    SpritePtr standing = sprites.get(a.text("sprite", ""), feet);
    SpritePtr sleeping = sprites.get(a.text("sleepSprite", ""), feet);
    const float scale = a.real("scale", 1.f);
    auto controller = sleepController(standing, sleeping);
    engine::Prefab product = productTemplate(k.name() + "Product", sprites.get(k.productSprite));
    auto tuning = content::bind<AnimalManager>(a, {{"speed", &AnimalManager::speed},
                                                   {"sleepDuration", &AnimalManager::sleepDuration},
                                                   {"minMoveDistance", &AnimalManager::minMoveDistance},
                                                   {"baseScale", &AnimalManager::baseScale},
                                                   {"popScale", &AnimalManager::popScale},
                                                   {"flyDuration", &AnimalManager::flyDuration},
                                                   {"arcHeight", &AnimalManager::arcHeight},
                                                   {"uiAddDelay", &AnimalManager::uiAddDelay},
                                                   {"productFlySounds", &AnimalManager::productFlySounds},
                                                   {"soundVolume", &AnimalManager::soundVolume},
                                                   {"maxSimultaneousSounds", &AnimalManager::maxSimultaneousSounds}});
    return {k.name(), [k, scale, standing, controller, product, tuning](Object& root) {
                root.transform().setLocalScale({scale, scale, 1.f});
                root.addComponent<engine::SpriteRenderer>().sprite = standing;
                root.addComponent<engine::SpriteAnimator>().controller = controller;
                auto& animal = root.addComponent<AnimalManager>();
                tuning(animal);
                animal.productPrefab = product;
                animal.productStat = k.product;
                animal.productTargetTag = k.productTag;
                animal.productTextTag = k.textTag;
                animal.requiredIslandIndex = k.island;
            }};
}

// The world: camera, sky, clouds and the islands with their walkable areas. Returns the
// spawn points of the islands.
std::array<Object*, kIslands> buildWorld(engine::Scene& scene, const Reader& root) {
    engine::App& app = scene.app();
    auto& sprites = app.service<engine::SpriteCache>();
    const Reader cam = root.child("camera");
    const Reader isl = root.child("islands");
    const float spacing = isl.real("spacing", 0.f);

    Object& camera = scene.createObject("Main Camera");
    camera.setTag("MainCamera");
    camera.transform().setPosition({0.f, 0.f, -10.f});  // the camera manager puts it on the island in view
    auto& c = camera.addComponent<engine::Camera>();
    content::apply(
        cam, c,
        {{"orthographicSize", &engine::Camera::orthographicSize}, {"background", &engine::Camera::backgroundColor}});

    // The sky and the clouds belong to the view, so they stay put while the camera travels.
    const Reader sky = root.child("sky");
    Object& skyObject = scene.createObject("Sky", &camera);
    skyObject.transform().setLocalPosition({0.f, 0.f, 10.f});
    auto& skySprite = skyObject.addComponent<engine::SpriteRenderer>();
    skySprite.sprite = sprites.get(sky.text("sprite", ""));
    skySprite.sortingLayerName = "Background";
    skyObject.addComponent<ViewCover>();
    // Clouds: 64 at most, each a sprite and a tween for the whole visit.
    for (const Reader& cl : content::boundedArray(root, "clouds", 64)) {
        Object& cloud = scene.createObject("Cloud", &camera);
        const Vec2 at = cl.vec2("at", {});
        const float s = cl.real("scale", 1.f);
        cloud.transform().setLocalPosition({at.x, at.y, 9.f});
        cloud.transform().setLocalScale({s, s, 1.f});
        auto& sr = cloud.addComponent<engine::SpriteRenderer>();
        sr.sprite = sprites.get(cl.text("sprite", ""));
        sr.sortingLayerName = "Background";
        sr.sortingOrder = 1;
        const float seconds = cl.real("seconds", 0.f);
        if (seconds > 0.f)
            engine::tween::localMoveX(cloud, at.x + cl.real("drift", 0.f), seconds)
                .ease(engine::Ease::InOutSine)
                .loops(-1, engine::Loop::Yoyo);
    }

    const float y = isl.real("y", 0.f);
    const float scale = isl.real("scale", 1.f);
    const Vec2 walkCentre = isl.vec2("walkCentre", {}) * scale;
    const Vec2 walkRadii = isl.vec2("walkRadii", {1.f, 1.f}) * scale;
    // Corners of each walkable ellipse, 8 to 256: every animal's walk tests against them.
    const int points = content::boundedCount(isl, "walkPoints", 8, 8, 256);
    // The animals look their island up by their default tag.
    const std::string tag = AnimalManager::kIslandTag;
    std::vector<std::string> names = isl.texts("sprites");
    if (names.size() != kIslands) {
        isl.bad("sprites",
                "expected " + std::to_string(kIslands) + " island sprites, found " + std::to_string(names.size()),
                "no picture for the missing ones");
        names.resize(kIslands);
    }
    std::array<Object*, kIslands> spawns{};
    for (int i = 0; i < kIslands; ++i) {
        const float x = spacing * static_cast<float>(i);
        Object& island = scene.createObject("Island" + std::to_string(i));
        island.transform().setPosition({x, y, 0.f});
        island.transform().setLocalScale({scale, scale, 1.f});
        island.addComponent<engine::SpriteRenderer>().sprite = sprites.get(names[static_cast<std::size_t>(i)]);

        // The walkable grass: an ellipse inside the decor on the island's rim.
        Object& area = scene.createObject("IslandArea" + std::to_string(i));
        area.setTag(tag);
        area.transform().setPosition({x + walkCentre.x, y + walkCentre.y, 0.f});
        auto& shape = area.addComponent<engine::PolygonCollider2D>();
        for (int p = 0; p < points; ++p) {
            const float a = 2.f * engine::kPi * static_cast<float>(p) / static_cast<float>(points);
            shape.points.push_back({std::cos(a) * walkRadii.x, std::sin(a) * walkRadii.y});
        }
        Object& spawn = scene.createObject("AnimalSpawn" + std::to_string(i));
        spawn.transform().setPosition({x + walkCentre.x, y + walkCentre.y, 0.f});
        spawns[static_cast<std::size_t>(i)] = &spawn;
    }
    return spawns;
}

// A kind's bar, its buttons along the bottom and its hold button, wired into the farm.
void buildKind(HubParts& parts, const Reader& root, const Kind& k, const std::array<Object*, kIslands>& spawns,
               OfflineProductionManager& offline) {
    engine::App& app = parts.scene.app();
    ZQ_ProgressManager& farm = parts.farm;
    ZQ_ProgressManager::ProgressBarData bar;
    bar.barType = k.type;
    bar.requiredIslandIndex = k.island;
    bar.chestMultipliers = k.chestMultipliers;
    content::apply(k.r.child("bar"), bar,
                   {{"durationStat", &ZQ_ProgressManager::ProgressBarData::durationStat},
                    {"spawnCosts", &ZQ_ProgressManager::ProgressBarData::spawnCosts}});
    bar.animalPrefabs = {animalTemplate(app, root, k)};
    bar.animalSpawnPoint = spawns[static_cast<std::size_t>(k.island)];

    // The production bar, in the left column at its island's row. Its icon is where the kind's
    // products fly: it stays active for the whole visit, so every island produces, in view or not.
    const Reader rows = root.child("bars");
    if (Object* panel = parts.barColumn ? screens::build(*parts.barColumn, root.child("bar"), k.vars()) : nullptr) {
        engine::rectTransformOf(*panel).setAnchoredPosition(rows.vec2("first", {}) +
                                                            rows.vec2("step", {}) * static_cast<float>(k.island));
        bar.fillImage = screens::find<engine::Image>(panel, "Fill");
        bar.Slider = screens::findNode(panel, "Slider");
        bar.Panel = panel;
    }

    Object* sets = screens::findNode(parts.screen, "IslandSets");
    Object* set = sets ? screens::build(*sets, root.child("islandSet"), k.vars()) : nullptr;
    engine::Label* productCount = nullptr;
    HubParts::Island& island = parts.islands[static_cast<std::size_t>(k.island)];
    island.buttons = set;
    island.animalSprite = k.r.child("animal").text("sprite", "");
    if (set) {
        bar.spawnButton = screens::find<engine::Button>(set, "Buy");
        bar.buttonTextCost = screens::find<engine::Label>(set, "Buy/Cost");
        bar.buttonTextCount = screens::find<engine::Label>(set, "CountBg/Count");
        bar.coinImage = screens::findNode(set, "Buy/Coin");
        if (engine::Button* buy = bar.spawnButton.get()) {
            static constexpr std::array<void (ZQ_ProgressManager::*)(), kAnimalKindCount> kBuy = {
                &ZQ_ProgressManager::SpawnChickenButton, &ZQ_ProgressManager::SpawnCowButton,
                &ZQ_ProgressManager::SpawnSheepButton, &ZQ_ProgressManager::SpawnPigButton,
                &ZQ_ProgressManager::SpawnGoatButton};
            buy->onClick.subscribe(farm, [&farm, spawn = kBuy[static_cast<std::size_t>(k.type)]] { (farm.*spawn)(); });
        }
        productCount = screens::find<engine::Label>(set, "ProductCounter/Count");
        if (Object* holdNode = screens::findNode(set, "Hold")) {
            auto& hold = holdNode->addComponent<ZQ_HoldButton>();
            content::apply(root.child("hold"), hold,
                           {{"holdSound", &ZQ_HoldButton::holdSound},
                            {"holdVolume", &ZQ_HoldButton::holdVolume},
                            {"rewardSounds", &ZQ_HoldButton::rewardSounds},
                            {"soundVolume", &ZQ_HoldButton::soundVolume},
                            {"minPitch", &ZQ_HoldButton::minPitch},
                            {"maxPitch", &ZQ_HoldButton::maxPitch},
                            {"popupSprite", &ZQ_HoldButton::popupSprite},
                            {"popupSize", &ZQ_HoldButton::popupSize},
                            {"popupMoveY", &ZQ_HoldButton::popupMoveY},
                            {"popupDuration", &ZQ_HoldButton::popupDuration},
                            {"popupTextColor", &ZQ_HoldButton::popupTextColor},
                            {"popupFontSize", &ZQ_HoldButton::popupFontSize},
                            {"popupTextOffset", &ZQ_HoldButton::popupTextOffset}});
            content::apply(k.r.child("hold"), hold,
                           {{"holdDurationStat", &ZQ_HoldButton::holdDurationStat},
                            {"autoFillDurationStat", &ZQ_HoldButton::autoFillDurationStat},
                            {"rewardTargetStat", &ZQ_HoldButton::rewardTargetStat},
                            {"rewardAmountStat", &ZQ_HoldButton::rewardAmountStat}});
            hold.rewardMultiplierStat = k.product;
            hold.multiplierTextTag = k.textTag;
            hold.popupSpawnPoint = holdNode->getComponent<engine::RectTransform>();
            hold.fillImage = screens::find<engine::Image>(holdNode, "Ring");
        }
    }
    offline.bars.push_back({k.name(), GetAnimalCountStat(k.type), bar.durationStat, k.product, productCount});
    farm.progressBars.push_back(std::move(bar));
}

// The sliding panel: an animal browser and a short guide, under two tabs.
void buildPanel(HubParts& parts, const Reader& root, const std::vector<Kind>& kinds) {
    engine::App& app = parts.scene.app();
    HubSceneUI& hub = parts.hub;
    Object* panel = screens::build(parts.canvas, root.child("panel"));
    if (!panel) return;
    auto& rect = engine::rectTransformOf(*panel);
    hub.panel = &rect;
    hub.closePos = rect.anchoredPosition();  // the panel is built where it rests, closed
    parts.panel = panel;
    content::apply(root.child("panelMotion"), hub,
                   {{"openPos", &HubSceneUI::openPos}, {"duration", &HubSceneUI::duration}});
    if (auto* close = screens::find<engine::Button>(panel, "Close"))
        close->onClick.subscribe(hub, [&hub] { hub.TogglePanel(); });

    // Tab 0: one card per animal kind, stepped with the arrows.
    Object* animals = screens::findNode(panel, "AnimalsTab");
    if (animals) {
        auto& items = animals->addComponent<ItemManager>();
        items.previewImage = screens::find<engine::Image>(animals, "Preview");
        const Vec2 feet = root.vec2("animalPivot", {0.5f, 0.5f});
        Object* cards = screens::findNode(animals, "Cards");
        for (const Kind& k : kinds) {
            Object* card = cards ? screens::build(*cards, root.child("card"), k.vars()) : nullptr;
            if (card)
                items.items.push_back(
                    {card, app.service<engine::SpriteCache>().get(k.r.child("animal").text("sprite", ""), feet)});
        }
        if (engine::Image* preview = items.previewImage.get(); preview && !items.items.empty())
            preview->sprite = items.items.front().image;
        if (auto* left = screens::find<engine::Button>(animals, "Previous"))
            left->onClick.subscribe(items, [&items] { items.DecreaseIndex(); });
        if (auto* right = screens::find<engine::Button>(animals, "Next"))
            right->onClick.subscribe(items, [&items] { items.IncreaseIndex(); });
    }

    // Tab 1: how the farm works.
    auto& tabs = panel->addComponent<HubUpdradePanel>();
    parts.tabs = &tabs;
    content::apply(root.child("tabs"), tabs,
                   {{"activeButtonBgImage", &HubUpdradePanel::activeButtonBgImage},
                    {"passiveButtonBgImage", &HubUpdradePanel::passiveButtonBgImage}});
    const std::pair<const char*, const char*> pages[] = {{"AnimalsTabButton", "AnimalsTab"},
                                                         {"GuideTabButton", "GuideTab"}};
    for (const auto& [button, page] : pages) {
        tabs.buttons.emplace_back(screens::find<engine::Button>(panel, button));
        tabs.objects.emplace_back(screens::findNode(panel, page));
    }
}

}  // namespace

void buildHubScene(engine::Scene& scene) {
    engine::App& app = scene.app();
    app.service<engine::RenderService>().setSortingLayers({"Background", "Default", "UI"});
    const nlohmann::json& data = content::data("hub.json");
    const Reader root(data, "hub.json");

    std::vector<Kind> kinds;
    // Animal kinds: 16 at most, each a bar, a card, a hold button and a catch-up record.
    for (const Reader& r : content::boundedArray(root, "kinds", 16)) kinds.push_back(readKind(r));

    // The interface layer first: it fills in the first-run defaults before anything reads them.
    Object& ui = scene.createObject("HubSceneUI");
    auto& hub = ui.addComponent<HubSceneUI>();
    for (const GatheringLevel& level : readGatheringLevels().levels)
        hub.treeLevels.push_back({level.unlockStat, level.name});

    const std::array<Object*, kIslands> spawns = buildWorld(scene, root);

    Object& canvas = screens::makeCanvas(scene, "Canvas");
    Object* screen = screens::build(canvas, root.child("screen"));
    hub.goldText = screens::find<engine::Label>(screen, "GoldCounter/Count");
    hub.xpText = screens::find<engine::Label>(screen, "XPCounter/Count");

    Object& farmObject = scene.createObject("ProgressManager");
    auto& farm = farmObject.addComponent<ZQ_ProgressManager>();
    content::apply(root.child("farm"), farm,
                   {{"baseSpawnRadius", &ZQ_ProgressManager::baseSpawnRadius},
                    {"extraRadiusPerAnimal", &ZQ_ProgressManager::extraRadiusPerAnimal}});
    auto& offline = farmObject.addComponent<OfflineProductionManager>();

    HubParts parts{scene, canvas, screen, hub, farm};
    parts.barColumn = screens::findNode(screen, "Bars");
    for (const Kind& k : kinds) buildKind(parts, root, k, spawns, offline);

    if (auto* play = screens::find<engine::Button>(screen, "Play")) {
        play->onClick.subscribe(hub, [&hub] { hub.LoadUnlockedTreeLevel(); });
        // Without an open level the play button would only log; it shows once there is one.
        auto& gates = canvas.addComponent<ZQ_ButtonController>();
        gates.statButtons.push_back(
            {hub.treeLevels.empty() ? PlayerStat::Tree : hub.treeLevels.front().unlockStat, {&play->object()}});
    }

    buildPanel(parts, root, kinds);
    buildHubIslands(parts, root);
    buildHubSkillTree(parts);
    buildHubEscapePanel(parts);
    buildHubMusic(parts);
    placeHubEffects(canvas);
    buildHubDialogue(parts);
}

void registerHubScene(engine::App& app) { app.registerScene("HUBScene", buildHubScene); }

}  // namespace game
