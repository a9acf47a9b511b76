// The hub scene, from content/data/hub.json:
//   "camera"       orthographicSize and background colour
//   "sky"          the backdrop sprite, which follows the camera
//   "clouds"       sprite, at (camera-relative), scale; each drifts "drift" units over "seconds", to and fro
//   "islands"      spacing along x, y, scale, the island areas' tag, the walkable ellipse ("walkCentre"
//                  and "walkRadii" in island units before scaling, "walkPoints" on its outline) and the
//                  five sprites in island order (Chicken, Sheep, Goat, Cow, Pig)
//   "text"         interface colours: color, outline (and outlineWidth), dark, accent
//   "counters"     the Gold and XP counters (sprite, size, icon and place of each)
//   "spawnSpread"  base radius and growth per animal of the circle new animals are placed in
//   "bars"         the left column of production bars, one row per kind in island order
//   "islandSet"    the buy, hold and upgrade buttons the island in view shows along the bottom
//   "play", "panel" the play button, and the sliding panel with its tabs (the upgrade buttons open it)
//   "kinds"        per animal kind: "kind" (ProgressBarType name), "island", statistics (PlayerStat
//                  names), the product's target and counter tags, the animal and product templates,
//                  "spawnCosts" (Gold of the 1st, 2nd, ... animal; its length is the limit) and the
//                  panel's "card"
// The levels the play button starts are the level table's (content/data/levels.json).
#include "game/scenes/hub_scene.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_service.h"
#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/physics/collider_2d.h"
#include "engine/render/camera.h"
#include "engine/render/render_service.h"
#include "engine/render/sprite_animator.h"
#include "engine/render/sprite_cache.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "game/hub/animal_manager.h"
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
#include "game/scenes/gathering_levels.h"
#include "game/scenes/hub_dialogue.h"

namespace game {

using content::Reader;
using engine::Color;
using engine::Object;
using engine::SpritePtr;
using engine::Vec2;
using engine::Vec3;

namespace {

constexpr Vec2 kCentre{0.5f, 0.5f};
constexpr Vec2 kTopLeft{0.f, 1.f};
constexpr Vec2 kBottom{0.5f, 0.f};
constexpr Vec2 kBottomRight{1.f, 0.f};
constexpr Vec2 kRight{1.f, 0.5f};
constexpr int kIslands = 5;

// The pieces' nine-slice borders (left, bottom, right, top), as the sprites are drawn.
constexpr engine::SpriteBorder kCounterBorder{40, 38, 40, 38};
constexpr engine::SpriteBorder kPanelBorder{40, 40, 40, 40};
constexpr engine::SpriteBorder kButtonBorder{40, 44, 40, 40};
constexpr engine::SpriteBorder kBuyBorder{36, 40, 36, 36};
constexpr engine::SpriteBorder kTabBorder{28, 6, 28, 28};

struct Look {
    engine::App* app;
    Color text, outline, dark, accent;
    float outlineWidth;
    SpritePtr pic(const std::string& name, engine::SpriteBorder border = {}) const {
        return app->service<engine::SpriteCache>().get(name, kCentre, 100.f, border);
    }
};

Object& rect(Object& parent, const std::string& name, Vec2 anchor, Vec2 at, Vec2 size) {
    Object& o = parent.app().createObject(name, &parent);
    auto& r = engine::rectTransformOf(o);
    r.setAnchors(anchor, anchor);
    r.setSizeDelta(size);
    r.setAnchoredPosition(at);
    return o;
}

engine::Image& image(Object& parent, const std::string& name, SpritePtr pic, Vec2 anchor, Vec2 at, Vec2 size) {
    auto& img = rect(parent, name, anchor, at, size).addComponent<engine::Image>();
    const bool sliced = pic && (pic->border().left > 0 || pic->border().top > 0);
    img.sprite = std::move(pic);
    img.raycastTarget = false;
    if (sliced) img.type = engine::Image::Type::Sliced;
    return img;
}

engine::Label& label(Object& parent, const std::string& name, const std::string& text, Vec2 anchor, Vec2 at, Vec2 size,
                     float fontSize, const Look& look, bool onWood = true,
                     engine::HorizontalAlignment align = engine::HorizontalAlignment::Center) {
    auto& l = rect(parent, name, anchor, at, size).addComponent<engine::Label>();
    l.raycastTarget = false;
    l.setText(text);
    l.setFontSize(fontSize);
    l.setFontStyle(engine::FontStyle::Bold);
    l.setAlignment(align, engine::VerticalAlignment::Middle);
    l.setWordWrapping(!onWood);
    // Light text with a dark outline on the wooden pieces; plain dark text on the panel's face.
    l.setColor(onWood ? look.text : look.dark);
    if (onWood) {
        l.setOutlineColor(look.outline);
        l.setOutlineWidth(look.outlineWidth);
    }
    return l;
}

engine::Button& button(Object& parent, const std::string& name, SpritePtr pic, Vec2 anchor, Vec2 at, Vec2 size) {
    engine::Image& bg = image(parent, name, std::move(pic), anchor, at, size);
    bg.raycastTarget = true;
    auto& b = bg.object().addComponent<engine::Button>();
    b.targetGraphic = &bg;
    return b;
}

PlayerStat statOf(const Reader& r, const std::string& key, PlayerStat fallback) {
    const std::string name = r.text(key, "");
    if (auto s = PlayerStatFromName(name)) return *s;
    r.bad(key, name.empty() ? "missing" : "no statistic is called \"" + name + "\"",
          std::string(PlayerStatName(fallback)));
    return fallback;
}

std::vector<engine::AudioClipPtr> clips(engine::App& app, const std::vector<std::string>& names) {
    std::vector<engine::AudioClipPtr> out;
    for (const std::string& n : names)
        if (auto c = app.service<engine::AudioService>().clip(n); c && !c->empty()) out.push_back(c);
    return out;
}

struct AnimalLook {
    SpritePtr standing, sleeping;
    float scale = 0.7f, speed = 1.f, sleepDuration = 5.f, minMoveDistance = 0.5f, soundVolume = 0.3f;
    std::vector<engine::AudioClipPtr> sounds;
};

struct ProductLook {
    SpritePtr sprite;
    float baseScale = 0.3f, popScale = 0.35f, flyDuration = 0.8f, arcHeight = 1.2f;
};

struct Kind {
    ProgressBarType type = ProgressBarType::Chicken;
    int island = 0;
    std::string barText;
    PlayerStat duration, product, hold, autoFill, reward;
    std::string productTag, textTag;
    AnimalLook animal;
    ProductLook productLook;
    std::vector<double> costs;
    std::string cardName, cardText;
};

Kind readKind(engine::App& app, const Reader& r) {
    Kind k;
    const std::string kind = r.text("kind", "Chicken");
    bool known = false;
    for (std::size_t i = 0; i < kProgressBarTypeNames.size(); ++i)
        if (kProgressBarTypeNames[i] == kind) {
            k.type = static_cast<ProgressBarType>(i);
            known = true;
        }
    if (!known) r.bad("kind", "no animal kind is called \"" + kind + "\"", "Chicken");
    k.island = r.integer("island", 0);
    if (k.island < 0 || k.island >= kIslands) {
        r.bad("island", "expected 0 to 4, found " + std::to_string(k.island), "0");
        k.island = 0;
    }
    k.barText = r.text("barText", kind);
    k.duration = statOf(r, "durationStat", PlayerStat::ChickenProgressBarDuration);
    k.product = statOf(r, "productStat", PlayerStat::EggCount);
    k.hold = statOf(r, "holdStat", PlayerStat::ChickenHoldButtonTimer);
    k.autoFill = statOf(r, "autoFillStat", PlayerStat::ChickenOtoButtonTimer);
    k.reward = statOf(r, "rewardStat", PlayerStat::ChickenHoldButtonReward);
    k.productTag = r.text("productTag", kind + "Counter");
    k.textTag = r.text("textTag", kind + "Text");

    auto& sprites = app.service<engine::SpriteCache>();
    const Reader a = r.child("animal");
    const Vec2 feet{0.5f, 0.07f};  // the animals stand on their feet
    k.animal.standing = sprites.get(a.text("sprite", "chicken"), feet);
    k.animal.sleeping = sprites.get(a.text("sleepSprite", "chicken_sleep"), feet);
    k.animal.scale = a.real("scale", 0.7f);
    k.animal.speed = a.real("speed", 1.f);
    k.animal.sleepDuration = a.real("sleepDuration", 5.f);
    k.animal.minMoveDistance = a.real("minMoveDistance", 0.5f);
    k.animal.soundVolume = a.real("soundVolume", 0.3f);
    k.animal.sounds = clips(app, a.texts("sounds"));

    const Reader p = r.child("product");
    k.productLook.sprite = sprites.get(p.text("sprite", "product_egg"));
    k.productLook.baseScale = p.real("baseScale", 0.3f);
    k.productLook.popScale = p.real("popScale", 0.35f);
    k.productLook.flyDuration = p.real("flyDuration", 0.8f);
    k.productLook.arcHeight = p.real("arcHeight", 1.2f);

    k.costs = r.numbers("spawnCosts");
    const Reader card = r.child("card");
    k.cardName = card.text("name", kind);
    k.cardText = card.text("text", "");
    return k;
}

std::shared_ptr<const engine::SpriteAnimatorController> sleepController(const AnimalLook& look) {
    using engine::AnimatorCondition;
    auto c = std::make_shared<engine::SpriteAnimatorController>();
    c->addBool("Sleep");
    c->addState({"Walk", {look.standing}, 12.f, true});
    c->addState({"Sleep", {look.sleeping}, 12.f, true});
    c->addTransition({"Walk", "Sleep", {{"Sleep", AnimatorCondition::Mode::If}}});
    c->addTransition({"Sleep", "Walk", {{"Sleep", AnimatorCondition::Mode::IfNot}}});
    return c;
}

engine::Prefab productTemplate(const std::string& name, const ProductLook& look) {
    return {name, [sprite = look.sprite](Object& root) {
                auto& sr = root.addComponent<engine::SpriteRenderer>();
                sr.sprite = sprite;
                sr.sortingOrder = 20;  // over the animals and the islands
            }};
}

engine::Prefab animalTemplate(const Kind& k) {
    auto controller = sleepController(k.animal);
    const engine::Prefab product = productTemplate(std::string(ProgressBarTypeName(k.type)) + "Product", k.productLook);
    return {std::string(ProgressBarTypeName(k.type)), [k, controller, product](Object& root) {
                root.transform().setLocalScale({k.animal.scale, k.animal.scale, 1.f});
                root.addComponent<engine::SpriteRenderer>().sprite = k.animal.standing;
                root.addComponent<engine::SpriteAnimator>().controller = controller;
                auto& a = root.addComponent<AnimalManager>();
                a.speed = k.animal.speed;
                a.sleepDuration = k.animal.sleepDuration;
                a.minMoveDistance = k.animal.minMoveDistance;
                a.productPrefab = product;
                a.productStat = k.product;
                a.baseScale = k.productLook.baseScale;
                a.popScale = k.productLook.popScale;
                a.flyDuration = k.productLook.flyDuration;
                a.arcHeight = k.productLook.arcHeight;
                a.productTargetTag = k.productTag;
                a.productTextTag = k.textTag;
                a.productFlySounds = k.animal.sounds;
                a.soundVolume = k.animal.soundVolume;
                a.requiredIslandIndex = k.island;
            }};
}

// The world: camera, sky, clouds and the five islands with their walkable areas. Returns the
// spawn points of the islands.
std::array<Object*, kIslands> buildWorld(engine::Scene& scene, const Reader& root, int inView) {
    engine::App& app = scene.app();
    auto& sprites = app.service<engine::SpriteCache>();
    const Reader cam = root.child("camera");
    const Reader isl = root.child("islands");
    const float spacing = isl.real("spacing", 20.f);

    Object& camera = scene.createObject("Main Camera");
    camera.setTag("MainCamera");
    camera.transform().setPosition({spacing * static_cast<float>(inView), 0.f, -10.f});
    auto& c = camera.addComponent<engine::Camera>();
    c.orthographicSize = cam.real("orthographicSize", 5.4f);
    c.backgroundColor = cam.color("background", Color::rgb8(143, 211, 244));

    // The sky and the clouds belong to the view, so they stay put while the camera travels.
    const Reader sky = root.child("sky");
    Object& skyObject = scene.createObject("Sky", &camera);
    skyObject.transform().setLocalPosition({0.f, 0.f, 10.f});
    auto& skySprite = skyObject.addComponent<engine::SpriteRenderer>();
    skySprite.sprite = sprites.get(sky.text("sprite", "sky_hub"));
    skySprite.sortingLayerName = "Background";
    for (const Reader& cl : root.array("clouds")) {
        Object& cloud = scene.createObject("Cloud", &camera);
        const Vec2 at = cl.vec2("at", {0.f, 3.f});
        const float s = cl.real("scale", 1.f);
        cloud.transform().setLocalPosition({at.x, at.y, 9.f});
        cloud.transform().setLocalScale({s, s, 1.f});
        auto& sr = cloud.addComponent<engine::SpriteRenderer>();
        sr.sprite = sprites.get(cl.text("sprite", "cloud_1"));
        sr.sortingLayerName = "Background";
        sr.sortingOrder = 1;
        const float seconds = cl.real("seconds", 12.f);
        if (seconds > 0.f)
            engine::tween::localMoveX(cloud, at.x + cl.real("drift", 1.f), seconds)
                .ease(engine::Ease::InOutSine)
                .loops(-1, engine::Loop::Yoyo);
    }

    const float y = isl.real("y", -0.75f);
    const float scale = isl.real("scale", 1.3f);
    const Vec2 walkCentre = isl.vec2("walkCentre", {0.f, 0.45f}) * scale;
    const Vec2 walkRadii = isl.vec2("walkRadii", {2.9f, 0.9f}) * scale;
    const int points = std::max(8, isl.integer("walkPoints", 24));
    const std::string tag = isl.text("tag", "IslandArea");
    std::vector<std::string> names = isl.texts("sprites");
    if (names.size() != kIslands) {
        isl.bad("sprites", "expected five island sprites, found " + std::to_string(names.size()), "island_1..island_5");
        names = {"island_1", "island_2", "island_3", "island_4", "island_5"};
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

Object& counter(Object& canvas, const std::string& name, const Look& look, const Reader& c, const Reader& which,
                engine::Label*& text) {
    const Vec2 size = c.vec2("size", {250, 84});
    engine::Image& bg = image(canvas, name, look.pic(c.text("sprite", "counter_bg"), kCounterBorder), kTopLeft,
                              which.vec2("at", {160, -70}), size);
    image(bg.object(), "Icon", look.pic(which.text("icon", "icon_gold")), kCentre, {-size.x * 0.5f + 44.f, 2.f},
          {60, 60});
    text = &label(bg.object(), "Count", "0", kCentre, {30.f, 2.f}, {size.x - 96.f, size.y - 16.f}, 42, look);
    return bg.object();
}

void iconButton(engine::Button& b, const Look& look, const std::string& icon, Vec2 size) {
    image(b.object(), "Icon", look.pic(icon), kCentre, {0.f, 4.f}, size * 0.55f);
}

// What the builder hands the farm's managers for one kind.
struct KindWidgets {
    ZQ_ProgressManager::ProgressBarData bar;
    engine::Label* productCount = nullptr;
    Object* islandSet = nullptr;
};

KindWidgets kindWidgets(Object& canvas, const Look& look, const Reader& root, const Kind& k, HubSceneUI& hub,
                        ZQ_ProgressManager& farm) {
    KindWidgets w;
    const std::string kind(ProgressBarTypeName(k.type));
    ZQ_ProgressManager::ProgressBarData& bar = w.bar;
    bar.barType = k.type;
    bar.requiredIslandIndex = k.island;
    bar.durationStat = k.duration;
    bar.animalPrefabs = {animalTemplate(k)};
    bar.spawnCosts = k.costs;

    // The production bar, in the left column at its island's row.
    const Reader b = root.child("bars");
    const Vec2 row = b.vec2("first", {250, -180}) + b.vec2("step", {0, -86}) * static_cast<float>(k.island);
    engine::Image& panel = image(canvas, kind + "Bar", look.pic(b.text("panelSprite", "counter_bg"), kCounterBorder),
                                 kTopLeft, row, b.vec2("panelSize", {440, 76}));
    image(panel.object(), "Icon", look.pic(k.productLook.sprite ? k.productLook.sprite->name() : "product_egg"),
          kCentre, b.vec2("iconAt", {-178, 2}), b.vec2("iconSize", {56, 56}));
    const Vec2 barAt = b.vec2("barAt", {45, 0}), barSize = b.vec2("barSize", {300, 40});
    engine::Image& track =
        image(panel.object(), "Slider", look.pic(b.text("trackSprite", "bar_bg")), kCentre, barAt, barSize);
    engine::Image& fill =
        image(panel.object(), "Fill", look.pic(b.text("fillSprite", "bar_fill")), kCentre, barAt, barSize);
    fill.type = engine::Image::Type::Filled;
    fill.fillMethod = engine::Image::FillMethod::Horizontal;
    fill.fillOrigin = engine::Image::Left;
    fill.fillAmount = 0.f;
    label(panel.object(), "Name", k.barText, kCentre, barAt, barSize, 26, look);
    bar.fillImage = &fill;
    bar.Slider = &track.object();
    bar.Panel = &panel.object();

    // The island's buttons along the bottom.
    const Reader set = root.child("islandSet");
    Object& group = rect(canvas, kind + "IslandButtons", kBottom, {0.f, 0.f}, {10.f, 10.f});
    w.islandSet = &group;
    engine::RectTransform& groupRect = *group.getComponent<engine::RectTransform>();
    groupRect.setPivot(kBottom);

    const Reader buy = set.child("buy");
    const Vec2 buySize = buy.vec2("size", {290, 110});
    engine::Button& buyButton = button(group, "Buy", look.pic(buy.text("sprite", "button_buy"), kBuyBorder), kBottom,
                                       buy.vec2("at", {-330, 125}), buySize);
    image(buyButton.object(), "Animal", k.animal.standing, kCentre, {-buySize.x * 0.5f + 58.f, 6.f}, {84, 72});
    engine::Image& coin =
        image(buyButton.object(), "Coin", look.pic(buy.text("coin", "icon_gold")), kCentre, {-22.f, 5.f}, {46, 46});
    engine::Label& cost = label(buyButton.object(), "Cost", "0", kCentre, {60.f, 5.f}, {150, 70}, 40, look);
    engine::Image& countBg = image(group, "CountBg", look.pic(buy.text("countSprite", "counter_bg"), kCounterBorder),
                                   kBottom, buy.vec2("countAt", {-330, 225}), buy.vec2("countSize", {170, 60}));
    engine::Label& count = label(countBg.object(), "Count", "0/0", kCentre, {0.f, 2.f}, {150, 50}, 32, look);
    bar.spawnButton = &buyButton;
    bar.buttonTextCost = &cost;
    bar.buttonTextCount = &count;
    bar.coinImage = &coin.object();
    static constexpr std::array<void (ZQ_ProgressManager::*)(), 5> kBuy = {
        &ZQ_ProgressManager::SpawnChickenButton, &ZQ_ProgressManager::SpawnCowButton,
        &ZQ_ProgressManager::SpawnSheepButton, &ZQ_ProgressManager::SpawnPigButton,
        &ZQ_ProgressManager::SpawnGoatButton};
    buyButton.onClick.subscribe(farm, [&farm, spawn = kBuy[static_cast<std::size_t>(k.type)]] { (farm.*spawn)(); });

    const Reader h = set.child("hold");
    const Vec2 holdAt = h.vec2("at", {0, 130});
    engine::Image& holdBg =
        image(group, "Hold", look.pic(h.text("sprite", "button_hold")), kBottom, holdAt, h.vec2("size", {190, 190}));
    holdBg.raycastTarget = true;
    engine::Image& ring = image(holdBg.object(), "Ring", look.pic(h.text("ring", "button_hold_ring")), kCentre,
                                {0.f, 0.f}, h.vec2("size", {190, 190}));
    ring.type = engine::Image::Type::Filled;
    ring.fillMethod = engine::Image::FillMethod::Radial360;
    ring.fillOrigin = engine::Image::Origin360Top;
    ring.fillClockwise = true;
    ring.fillAmount = 0.f;
    const Vec2 counterSize = h.vec2("counterSize", {210, 70});
    engine::Image& pill =
        image(group, "ProductCounter", look.pic(h.text("counterSprite", "counter_bg"), kCounterBorder), kBottom,
              h.vec2("counterAt", {0, 275}), counterSize);
    engine::Image& target =
        image(pill.object(), "Icon", k.productLook.sprite, kCentre, {-counterSize.x * 0.5f + 40.f, 2.f}, {52, 52});
    target.object().setTag(k.productTag);
    engine::Label& products = label(pill.object(), "Count", "0", kCentre, {24.f, 2.f},
                                    {counterSize.x - 80.f, counterSize.y - 12.f}, 36, look);
    products.object().setTag(k.textTag);
    w.productCount = &products;

    auto& hold = holdBg.object().addComponent<ZQ_HoldButton>();
    hold.holdDurationStat = k.hold;
    hold.rewardTargetStat = PlayerStat::Gold;
    hold.rewardAmountStat = k.reward;
    hold.rewardMultiplierStat = k.product;
    hold.autoFillDurationStat = k.autoFill;
    hold.popupSprite = look.pic(h.text("popupSprite", "icon_gold"));
    hold.popupSpawnPoint = holdBg.object().getComponent<engine::RectTransform>();
    hold.popupSize = h.vec2("popupSize", {64, 64});
    hold.popupMoveY = h.real("popupMoveY", 120.f);
    hold.popupTextColor = h.color("popupTextColor", Color::white());
    hold.popupFontSize = h.integer("popupFontSize", 36);
    hold.popupTextOffset = h.vec2("popupTextOffset", {40, 0});
    hold.fillImage = &ring;
    hold.multiplierTextTag = k.textTag;
    hold.rewardSounds = clips(canvas.app(), h.texts("rewardSounds"));
    hold.soundVolume = h.real("soundVolume", 0.3f);
    if (auto loop = clips(canvas.app(), {h.text("holdSound", "hover")}); !loop.empty()) hold.holdSound = loop.front();
    hold.holdVolume = h.real("holdVolume", 0.3f);

    const Reader up = set.child("upgrade");
    const Vec2 upSize = up.vec2("size", {120, 120});
    engine::Button& upgrade = button(group, "Upgrade", look.pic(up.text("sprite", "button_round")), kBottom,
                                     up.vec2("at", {250, 130}), upSize);
    iconButton(upgrade, look, up.text("icon", "icon_upgrade"), upSize);
    upgrade.onClick.subscribe(hub, [&hub] { hub.TogglePanel(); });
    bar.UpgaradeButton = &upgrade.object();
    return w;
}

// The sliding panel: an animal browser and a short guide, under two tabs.
void buildPanel(Object& canvas, const Look& look, const Reader& root, const std::vector<Kind>& kinds, HubSceneUI& hub) {
    const Reader p = root.child("panel");
    const Vec2 size = p.vec2("size", {660, 680});
    engine::Image& panel = image(canvas, "Panel", look.pic(p.text("sprite", "panel"), kPanelBorder), kRight,
                                 p.vec2("closePos", {420, 30}), size);
    panel.raycastTarget = true;  // the farm behind it does not take the clicks
    hub.panel = panel.object().getComponent<engine::RectTransform>();
    hub.openPos = p.vec2("openPos", {-360, 30});
    hub.closePos = p.vec2("closePos", {420, 30});
    hub.duration = p.real("duration", 0.4f);

    const Reader close = p.child("close");
    const Vec2 closeSize = close.vec2("size", {90, 90});
    engine::Button& closeButton = button(panel.object(), "Close", look.pic(close.text("sprite", "button_round")),
                                         kCentre, close.vec2("at", {290, 310}), closeSize);
    iconButton(closeButton, look, close.text("icon", "icon_close"), closeSize);
    closeButton.onClick.subscribe(hub, [&hub] { hub.TogglePanel(); });

    // Tab 0: one card per animal kind, stepped with the arrows.
    Object& animals = rect(panel.object(), "AnimalsTab", kCentre, {0.f, 0.f}, size);
    const Reader prev = p.child("preview");
    engine::Image& preview =
        image(animals, "Preview", nullptr, kCentre, prev.vec2("at", {0, 140}), prev.vec2("size", {280, 240}));
    preview.preserveAspect = true;
    auto& items = animals.addComponent<ItemManager>();
    items.previewImage = &preview;
    const Vec2 cardTextSize = p.vec2("cardTextSize", {560, 200});
    for (const Kind& k : kinds) {
        Object& card = rect(animals, std::string(ProgressBarTypeName(k.type)) + "Card", kCentre, {0.f, 0.f}, size);
        engine::Label& title =
            label(card, "Title", k.cardName, kCentre, p.vec2("cardTitleAt", {0, -20}), {560, 70}, 48, look, false);
        title.setColor(look.accent);
        label(card, "Text", k.cardText, kCentre, p.vec2("cardTextAt", {0, -150}), cardTextSize, 30, look, false);
        items.items.push_back({&card, k.animal.standing});
    }
    if (!kinds.empty()) preview.sprite = kinds.front().animal.standing;
    const Reader arrows = p.child("arrows");
    const Vec2 arrowAt = arrows.vec2("at", {230, 140}), arrowSize = arrows.vec2("size", {96, 96});
    engine::Button& left = button(animals, "Previous", look.pic(arrows.text("left", "arrow_left")), kCentre,
                                  {-arrowAt.x, arrowAt.y}, arrowSize);
    engine::Button& right =
        button(animals, "Next", look.pic(arrows.text("right", "arrow_right")), kCentre, arrowAt, arrowSize);
    left.onClick.subscribe(items, [&items] { items.DecreaseIndex(); });
    right.onClick.subscribe(items, [&items] { items.IncreaseIndex(); });

    // Tab 1: how the farm works.
    Object& guide = rect(panel.object(), "GuideTab", kCentre, {0.f, 0.f}, size);
    float y = p.real("guideTop", 230.f);
    const float lineStep = p.real("guideStep", 120.f);
    for (const std::string& line : p.texts("guide")) {
        label(guide, "Line", line, kCentre, {0.f, y}, {size.x - 110.f, lineStep - 10.f}, 30, look, false,
              engine::HorizontalAlignment::Left);
        y -= lineStep;
    }

    const Reader tabs = p.child("tabs");
    auto& bar = panel.object().addComponent<HubUpdradePanel>();
    bar.activeButtonBgImage = look.pic(tabs.text("active", "tab_active"), kTabBorder);
    bar.passiveButtonBgImage = look.pic(tabs.text("passive", "tab"), kTabBorder);
    const std::vector<std::string> names = tabs.texts("names");
    const Vec2 tabSize = tabs.vec2("size", {200, 80});
    Vec2 tabAt = tabs.vec2("first", {-200, 377});
    Object* contents[] = {&animals, &guide};
    for (std::size_t i = 0; i < 2; ++i) {
        engine::Button& tab = button(panel.object(), "Tab", bar.passiveButtonBgImage, kCentre, tabAt, tabSize);
        label(tab.object(), "Text", i < names.size() ? names[i] : "", kCentre, {0.f, -4.f}, tabSize, 30, look);
        bar.buttons.emplace_back(&tab);
        bar.objects.emplace_back(contents[i]);
        tabAt += tabs.vec2("step", {210, 0});
    }
}

}  // namespace

void buildHubScene(engine::Scene& scene) {
    engine::App& app = scene.app();
    app.service<engine::RenderService>().setSortingLayers({"Background", "Default", "UI"});
    const nlohmann::json data = content::loadData("hub.json");
    const Reader root(data, "hub.json");

    std::vector<Kind> kinds;
    for (const Reader& r : root.array("kinds")) kinds.push_back(readKind(app, r));

    // The interface layer first: it fills in the first-run defaults before anything reads them.
    Object& ui = scene.createObject("HubSceneUI");
    auto& hub = ui.addComponent<HubSceneUI>();
    for (const GatheringLevel& level : readGatheringLevels().levels)
        hub.treeLevels.push_back({level.unlockStat, level.name});

    // The island in view; the island navigation takes this over once the player can travel.
    const int inView = std::clamp(IslandInView(), 0, kIslands - 1);
    const std::array<Object*, kIslands> spawns = buildWorld(scene, root, inView);

    const Reader text = root.child("text");
    const Look look{&app,
                    text.color("color", Color::rgb8(255, 248, 230)),
                    text.color("outline", Color::rgb8(59, 36, 18)),
                    text.color("dark", Color::rgb8(90, 53, 23)),
                    text.color("accent", Color::rgb8(199, 96, 26)),
                    text.real("outlineWidth", 0.22f)};

    Object& canvas = scene.createObject("Canvas");
    canvas.addComponent<engine::Canvas>();
    const Reader counters = root.child("counters");
    engine::Label* gold = nullptr;
    engine::Label* xp = nullptr;
    counter(canvas, "GoldCounter", look, counters, counters.child("gold"), gold);
    counter(canvas, "XPCounter", look, counters, counters.child("xp"), xp);
    hub.goldText = gold;
    hub.xpText = xp;

    Object& farmObject = scene.createObject("ProgressManager");
    auto& farm = farmObject.addComponent<ZQ_ProgressManager>();
    const Reader spread = root.child("spawnSpread");
    farm.baseSpawnRadius = spread.real("base", 0.6f);
    farm.extraRadiusPerAnimal = spread.real("perAnimal", 0.12f);
    auto& offline = farmObject.addComponent<OfflineProductionManager>();
    for (const Kind& k : kinds) {
        KindWidgets w = kindWidgets(canvas, look, root, k, hub, farm);
        w.bar.animalSpawnPoint = spawns[static_cast<std::size_t>(k.island)];
        w.islandSet->setActive(k.island == inView);
        farm.progressBars.push_back(std::move(w.bar));
        offline.bars.push_back({k.cardName, GetAnimalCountStat(k.type), k.duration, k.product, w.productCount});
    }

    const Reader play = root.child("play");
    const Vec2 playSize = play.vec2("size", {340, 124});
    engine::Button& playButton = button(canvas, "Play", look.pic(play.text("sprite", "button_green"), kButtonBorder),
                                        kBottomRight, play.vec2("at", {-220, 105}), playSize);
    image(playButton.object(), "Icon", look.pic(play.text("icon", "icon_play")), kCentre,
          {-playSize.x * 0.5f + 70.f, 6.f}, {72, 72});
    label(playButton.object(), "Text", play.text("text", "Play"), kCentre, {36.f, 6.f}, {playSize.x - 130.f, 90.f}, 54,
          look);
    playButton.onClick.subscribe(hub, [&hub] { hub.LoadUnlockedTreeLevel(); });
    // Without an open level the play button would only log; it shows once there is one.
    auto& gates = canvas.addComponent<ZQ_ButtonController>();
    gates.statButtons.push_back(
        {hub.treeLevels.empty() ? PlayerStat::Tree : hub.treeLevels.front().unlockStat, {&playButton.object()}});

    buildPanel(canvas, look, root, kinds, hub);
    buildHubDialogue(scene);
}

void registerHubScene(engine::App& app) { app.registerScene("HUBScene", buildHubScene); }

}  // namespace game
