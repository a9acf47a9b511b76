// The gathering run's scene: camera, meadow, the tree world with its templates (trees, logs,
// damage numbers), the hit circle, and the interface (built in gathering_hud.cpp). Everything
// visible or tunable comes from content/data/gathering.json and levels.json.
#include "game/scenes/gathering_scene.h"

#include <memory>

#include "engine/audio/audio_service.h"
#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/physics_2d.h"
#include "engine/render/camera.h"
#include "engine/render/render_service.h"
#include "engine/render/sprite_animator.h"
#include "engine/render/sprite_cache.h"
#include "engine/render/sprite_renderer.h"
#include "game/gathering/depth_sort_by_y.h"
#include "game/gathering/gathering_scene_ui.h"
#include "game/gathering/zq_log_fly_controller.h"
#include "game/gathering/zq_mouse_hit_area_controller.h"
#include "game/gathering/zq_resource_hud_controller.h"
#include "game/gathering/zq_spawn_manager.h"
#include "game/gathering/zq_tree_chop_controller.h"
#include "game/player_data/zq_game_manager.h"
#include "game/player_data/zq_tween_setup.h"
#include "game/scenes/gathering_build.h"
#include "game/scenes/gathering_extras.h"

namespace game {

using content::Reader;
using engine::Vec2;
using engine::Vec3;
namespace gb = gathering_build;

namespace {

std::vector<engine::AudioClipPtr> clips(engine::App& app, const std::vector<std::string>& names) {
    std::vector<engine::AudioClipPtr> out;
    for (const std::string& n : names)
        if (auto c = app.service<engine::AudioService>().clip(n); c && !c->empty()) out.push_back(c);
    return out;
}

engine::SpriteRenderer& spriteObject(engine::Object& o, engine::SpritePtr sprite, const std::string& layer, int order) {
    auto& sr = o.addComponent<engine::SpriteRenderer>();
    sr.sprite = std::move(sprite);
    sr.sortingLayerName = layer;
    sr.sortingOrder = order;
    return sr;
}

// The tree layer the hit sources search: named in the data, created if nobody has named it yet.
engine::LayerMask treeLayerMask(engine::App& app, const Reader& r, int& layerOut) {
    auto& layers = app.service<engine::Physics2D>().layers();
    const std::string name = r.text("name", "Tree");
    int layer = layers.nameToLayer(name);
    if (layer < 0) {
        layer = r.integer("index", 6);
        if (!layers.setName(layer, name)) {
            engine::logWarning("gathering.json: treeLayer: layer ", layer, " cannot be named '", name,
                               "'; trees go on the default layer");
            layer = 0;
        }
    }
    layerOut = layer;
    return engine::LayerMask::ofLayer(layer);
}

// What one tree type's objects are made of; shared by its templates' builders.
struct TreeKind {
    GatheringTreeType type;
    float scale = 1.f;
    Vec2 pivot{0.5f, 0.04f};
    Vec2 colliderOffset{0.f, 1.f};
    float colliderRadius = 0.6f;
    Vec2 axeLeft{-0.42f, 0.3f}, axeRight{0.42f, 0.3f};
    float axeScale = 0.5f;
    Vec2 damageTextOffset{0.f, 0.6f};
    int layer = 0;
    std::vector<engine::SpritePtr> looks, damaged, axes;
    std::vector<engine::AudioClipPtr> chops;
    engine::Prefab logPrefab, damageTextPrefab;
    float playerHitVolume = 0.35f, autoMouseHitVolume = 0.05f, hitCooldown = 0.12f;
    int maxVisualWood = 5;
};

engine::Prefab damageTextTemplate(float fontSize) {
    return {"DamageText", [fontSize](engine::Object& root) {
                auto& label = root.addComponent<engine::WorldLabel>();
                label.setFontSize(fontSize);
                label.setAlignment(engine::HorizontalAlignment::Center, engine::VerticalAlignment::Middle);
                label.setWordWrapping(false);
                label.sortingLayerName = "UI";
                label.sortingOrder = 100;
            }};
}

engine::Prefab logTemplate(engine::App& app, const GatheringTreeType& type, const Reader& r) {
    // Logs and product icons are drawn `iconSize` world units wide, whatever their pixel size.
    auto probe = gb::sprite(app, type.log);
    const float iconSize = r.real("iconSize", 0.64f);
    const float ppu = probe && probe->rect().width > 0.f && iconSize > 0.f ? probe->rect().width / iconSize : 100.f;
    auto look = app.service<engine::SpriteCache>().get(type.log, {0.5f, 0.5f}, ppu);
    auto sounds = clips(app, r.texts("arriveSounds"));
    ZQ_LogFlyController tuning;
    tuning.jumpHeight = r.real("jumpHeight", tuning.jumpHeight);
    tuning.jumpDuration = r.real("jumpDuration", tuning.jumpDuration);
    tuning.flyDuration = r.real("flyDuration", tuning.flyDuration);
    tuning.startScale = r.real("startScale", tuning.startScale);
    tuning.popScale = r.real("popScale", tuning.popScale);
    tuning.endScale = r.real("endScale", tuning.endScale);
    tuning.arriveVolume = r.real("arriveVolume", tuning.arriveVolume);
    tuning.globalSoundMinInterval = r.real("globalSoundMinInterval", tuning.globalSoundMinInterval);
    struct Data {
        engine::SpritePtr look;
        std::vector<engine::AudioClipPtr> sounds;
        float jumpHeight, jumpDuration, flyDuration, startScale, popScale, endScale, arriveVolume, interval;
        std::string tag;
    };
    auto d = std::make_shared<Data>(Data{look, sounds, tuning.jumpHeight, tuning.jumpDuration, tuning.flyDuration,
                                         tuning.startScale, tuning.popScale, tuning.endScale, tuning.arriveVolume,
                                         tuning.globalSoundMinInterval, type.id});
    return {"Log", [d](engine::Object& root) {
                spriteObject(root, d->look, "Effects", 10);
                auto& fly = root.addComponent<ZQ_LogFlyController>();
                fly.arriveSounds = d->sounds;
                fly.jumpHeight = d->jumpHeight;
                fly.jumpDuration = d->jumpDuration;
                fly.flyDuration = d->flyDuration;
                fly.startScale = d->startScale;
                fly.popScale = d->popScale;
                fly.endScale = d->endScale;
                fly.arriveVolume = d->arriveVolume;
                fly.globalSoundMinInterval = d->interval;
                fly.targetTag = d->tag;
            }};
}

engine::Prefab treeTemplate(std::shared_ptr<const TreeKind> k) {
    return {k->type.templateName, [k](engine::Object& root) {
                engine::App& app = root.app();
                root.setLayer(k->layer);
                root.transform().setLocalScale({k->scale, k->scale, 1.f});
                auto& collider = root.addComponent<engine::CircleCollider2D>();
                collider.offset = k->colliderOffset;
                collider.radius = k->colliderRadius;
                auto& source = root.addComponent<engine::AudioSource>();
                source.playOnAwake = false;
                source.setOutputGroup(engine::AudioGroup::SFX);

                engine::Object& visual = app.createObject("Visual", &root);
                auto& look = spriteObject(visual, k->looks.empty() ? nullptr : k->looks.front(), "Default", 0);
                auto axe = [&](const char* name, Vec2 at, bool mirrored) -> engine::SpriteRenderer& {
                    engine::Object& o = app.createObject(name, &root);
                    o.transform().setLocalPosition({at.x, at.y, 0.f});
                    o.transform().setLocalScale({k->axeScale, k->axeScale, 1.f});
                    auto& sr = spriteObject(o, k->axes.empty() ? nullptr : k->axes.front(), "Default", 1);
                    sr.flipX = mirrored;
                    return sr;
                };
                auto& left = axe("AxeLeft", k->axeLeft, true);
                auto& right = axe("AxeRight", k->axeRight, false);

                auto& chop = root.addComponent<ZQ_TreeChopController>();
                chop.treeObject = &visual;
                chop.axeLeft = &left.object();
                chop.axeRight = &right.object();
                chop.treeSpriteRenderer = &look;
                chop.TreeRandomSprite = k->type.randomSprite;
                chop.treeSprites = k->looks;
                chop.axeLeftSpriteRenderer = &left;
                chop.axeRightSpriteRenderer = &right;
                chop.axeSprites = k->axes;
                chop.sounds = k->chops;
                chop.WoodDropCount = k->type.woodCount;
                chop.ExtraWoodChance = k->type.extraWoodChance;
                chop.ExtraWoodAmount = k->type.extraWoodAmount;
                chop.woodPrefab = k->logPrefab;
                chop.treeHealthStat = k->type.health;
                chop.hitCooldown = k->hitCooldown;
                chop.oneDamageSprite = k->damaged.size() > 0 ? k->damaged[0] : nullptr;
                chop.twoDamageSprite = k->damaged.size() > 1 ? k->damaged[1] : chop.oneDamageSprite;
                chop.thereDamageSprite = k->damaged.size() > 2 ? k->damaged[2] : chop.twoDamageSprite;
                chop.damageTextPrefab = k->damageTextPrefab;
                chop.damageTextOffset = k->damageTextOffset;
                chop.playerHitVolume = k->playerHitVolume;
                chop.autoMouseHitVolume = k->autoMouseHitVolume;
                chop.maxVisualWood = k->maxVisualWood;

                auto& sort = root.addComponent<DepthSortByY>();
                sort.renderers = {{&look, 0}, {&left, 1}, {&right, 1}};
            }};
}

void buildField(engine::Scene& scene, const Reader& s, Vec2 view) {
    engine::App& app = scene.app();
    auto& sprites = app.service<engine::SpriteCache>();
    engine::Object& bg = scene.createObject("Background");
    bg.transform().setPosition({view.x, view.y, 0.f});  // the backdrop fills the view
    spriteObject(bg, sprites.get(s.text("background", "background_gathering")), "Background", 0);
    int i = 0;
    for (const Reader& d : s.array("decor")) {
        engine::Object& o = scene.createObject("Decor" + std::to_string(i++));
        const Vec2 at = d.vec2("at", {});
        const float scale = d.real("scale", 1.f);
        o.transform().setPosition({at.x, at.y, at.y});
        o.transform().setLocalScale({scale, scale, 1.f});
        // Decor pictures stand on their base, like the trees.
        spriteObject(o, gb::sprite(app, d.text("sprite", "grass_tuft"), {0.5f, 0.1f}), "Ground", 0);
    }
}

ZQ_SpawnManager& buildTreeWorld(engine::Scene& scene, const GatheringLevel& level, const Reader& s, int layer) {
    engine::App& app = scene.app();
    engine::Object& worldObj = scene.createObject("TreeWorld");
    auto& world = worldObj.addComponent<ZQ_SpawnManager>();
    const Reader w = s.child("world");
    world.minX = w.real("minX", world.minX);
    world.maxX = w.real("maxX", world.maxX);
    world.minYZ = w.real("minYZ", world.minYZ);
    world.maxYZ = w.real("maxYZ", world.maxYZ);
    world.respawnMinTime = w.real("respawnMinTime", world.respawnMinTime);
    world.respawnMaxTime = w.real("respawnMaxTime", world.respawnMaxTime);
    world.respawnNearRadius = w.real("respawnNearRadius", world.respawnNearRadius);
    world.minDistance = w.real("minDistance", world.minDistance);
    world.maxTryPerSpawn = w.integer("maxTryPerSpawn", world.maxTryPerSpawn);
    world.hardMinDistance = w.real("hardMinDistance", world.hardMinDistance);
    world.softMinDistance = w.real("softMinDistance", world.softMinDistance);
    world.gridCellSize = w.real("gridCellSize", world.gridCellSize);

    const Reader templates = s.child("templates");
    const Reader tree = s.child("tree");
    auto damageText = damageTextTemplate(s.child("damageText").real("fontSize", 0.46f));
    std::vector<engine::SpritePtr> axes;
    for (const std::string& n : tree.texts("axeSprites")) axes.push_back(gb::sprite(app, n, {0.5f, 0.08f}));
    auto chops = clips(app, tree.texts("chopSounds"));

    for (const GatheringTreeType& type : level.trees) {
        auto k = std::make_shared<TreeKind>();
        k->type = type;
        if (!templates.has(type.templateName))
            engine::logWarning("gathering.json: templates: no template '", type.templateName, "' for tree type '",
                               type.id, "'; using the defaults");
        const Reader t = templates.child(type.templateName);
        k->scale = t.real("scale", k->scale);
        k->pivot = t.vec2("pivot", k->pivot);
        k->colliderOffset = t.child("collider").vec2("offset", k->colliderOffset);
        k->colliderRadius = t.child("collider").real("radius", k->colliderRadius);
        k->axeLeft = t.vec2("axeLeft", k->axeLeft);
        k->axeRight = t.vec2("axeRight", k->axeRight);
        k->axeScale = t.real("axeScale", k->axeScale);
        k->damageTextOffset = t.vec2("damageTextOffset", k->damageTextOffset);
        k->layer = layer;
        for (const std::string& n : type.sprites) k->looks.push_back(gb::sprite(app, n, k->pivot));
        for (const std::string& n : type.damagedSprites) k->damaged.push_back(gb::sprite(app, n, k->pivot));
        k->axes = axes;
        k->chops = chops;
        k->logPrefab = logTemplate(app, type, s.child("log"));
        k->damageTextPrefab = damageText;
        k->playerHitVolume = tree.real("playerHitVolume", k->playerHitVolume);
        k->autoMouseHitVolume = tree.real("autoMouseHitVolume", k->autoMouseHitVolume);
        k->hitCooldown = tree.real("hitCooldown", k->hitCooldown);
        k->maxVisualWood = tree.integer("maxVisualWood", k->maxVisualWood);

        ZQ_SpawnManager::TreePrefabData data;
        data.treeStat = type.owned;
        data.instantRespawnChanceStat = type.instantRespawn;
        data.prefab = treeTemplate(k);
        data.maxSpawnLimit = type.maxSpawnLimit;
        world.treeTypes.push_back(std::move(data));
    }
    return world;
}

engine::Object& buildHitCircle(engine::Scene& scene, const Reader& r, engine::LayerMask mask) {
    engine::App& app = scene.app();
    engine::Object& o = scene.createObject("HitCircle");
    auto normal = gb::sprite(app, r.text("sprite", "hit_circle"));
    auto& sr = spriteObject(o, normal, "Effects", 50);
    auto rainbow = std::make_shared<engine::SpriteAnimatorController>();
    rainbow->addState({"Rainbow", {gb::sprite(app, r.text("rainbowSprite", "hit_circle_rainbow"))}, 12.f, true});
    auto& animator = o.addComponent<engine::SpriteAnimator>();
    animator.controller = rainbow;
    animator.setEnabled(false);
    auto& circle = o.addComponent<ZQ_MouseHitAreaController>();
    circle.treeLayer = mask;
    circle.radiusSprite = &sr;
    circle.DefaultSprite = normal;
    circle.hitPulseScale = r.real("hitPulseScale", circle.hitPulseScale);
    circle.hitPulseSpeed = r.real("hitPulseSpeed", circle.hitPulseSpeed);
    return o;
}

}  // namespace

void buildGatheringLevel(engine::Scene& scene, const GatheringLevel& level) {
    engine::App& app = scene.app();
    const nlohmann::json doc = content::loadData("gathering.json");
    const Reader s(doc, "gathering.json");

    // The statistics' defaults must be in place before anything reads them; a run started
    // straight from the command line has no earlier scene that brought the game manager.
    if (!app.findObjectOfType<ZQ_GameManager>(true)) {
        engine::Object& boot = scene.createObject("GameManager");
        boot.addComponent<ZQ_TweenSetup>();
        boot.addComponent<ZQ_GameManager>();
    }

    app.service<engine::RenderService>().setSortingLayers({"Background", "Ground", "Default", "Effects", "UI"});
    int layer = 0;
    const engine::LayerMask mask = treeLayerMask(app, s.child("treeLayer"), layer);

    engine::Object& cam = scene.createObject("Main Camera");
    cam.setTag("MainCamera");
    // The field is centred on the world origin, where the auto mice roam; the view looks at it
    // from a little above, so the sky strip shows over the trees.
    const Vec2 view = s.child("camera").vec2("position", {0.f, 0.f});
    cam.transform().setPosition({view.x, view.y, -10.f});
    auto& camera = cam.addComponent<engine::Camera>();
    camera.orthographicSize = s.child("camera").real("orthographicSize", 5.4f);
    camera.backgroundColor = s.child("camera").color("background", camera.backgroundColor);

    buildField(scene, s, view);
    gb::buildExtras(scene, s, buildTreeWorld(scene, level, s, layer), mask, layer);
    engine::Object& circle = buildHitCircle(scene, s.child("hitCircle"), mask);

    engine::Object& hudObj = scene.createObject("ResourceHUD");
    auto& counters = hudObj.addComponent<ZQ_ResourceHUDController>();
    engine::Object& runObj = scene.createObject("GatheringSceneUI");
    auto& run = runObj.addComponent<GatheringSceneUI>();
    run.mouseHitArea = &circle;
    gb::buildHud(scene, level, s, run, counters);
}

void registerGatheringScenes(engine::App& app) {
    const GatheringLevelTable table = readGatheringLevels();
    for (const GatheringLevel& level : table.levels)
        app.registerScene(level.name, [level](engine::Scene& scene) { buildGatheringLevel(scene, level); });
}

}  // namespace game
