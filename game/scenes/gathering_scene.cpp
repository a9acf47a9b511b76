// The gathering run's scene: camera, meadow, the tree world with its templates (trees, logs,
// damage numbers), the hit circle, and the interface (built in gathering_hud.cpp). Everything
// visible or tunable comes from content/data/gathering.json and levels.json.
#include "game/scenes/gathering_scene.h"

#include <algorithm>
#include <functional>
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
#include "game/effects/view_cover.h"
#include "game/gathering/depth_sort_by_y.h"
#include "game/gathering/gathering_scene_ui.h"
#include "game/gathering/zq_log_fly_controller.h"
#include "game/gathering/zq_mouse_hit_area_controller.h"
#include "game/gathering/zq_resource_hud_controller.h"
#include "game/gathering/zq_spawn_manager.h"
#include "game/gathering/zq_tree_chop_controller.h"
#include "game/player_data/zq_game_manager.h"
#include "game/player_data/zq_tween_setup.h"
#include "game/scenes/content_bounds.h"
#include "game/scenes/content_fields.h"
#include "game/scenes/gathering_build.h"
#include "game/scenes/gathering_extras.h"

namespace game {

using content::Reader;
using engine::Vec2;
using engine::Vec3;
namespace gb = gathering_build;

namespace {

// Adds the renderer and hands it back, so a caller can go on setting it up or keep a pointer to
// it, as the axes and the hit circle do. `layer` has to be one of the names buildGatheringLevel
// registers with setSortingLayers.
engine::SpriteRenderer& spriteObject(engine::Object& o, engine::SpritePtr sprite, const std::string& layer, int order) {
    auto& sr = o.addComponent<engine::SpriteRenderer>();
    sr.sprite = std::move(sprite);
    sr.sortingLayerName = layer;
    sr.sortingOrder = order;
    return sr;
}

// Logs a felled tree throws at most: each is an object with its own flight.
constexpr int kMaxVisualWood = 100;

// The tree layer the hit sources search: named in the data, created if nobody has named it yet.
engine::LayerMask treeLayerMask(engine::App& app, const Reader& r, int& layerOut) {
    // The name is looked up first and the data's index counts only when nobody holds that name
    // yet. With neither field given, "Tree" is searched for, and if it is unknown, layer 6
    // receives that name.
    auto& layers = app.service<engine::Physics2D>().layers();
    const std::string name = r.text("name", "Tree");
    int layer = layers.nameToLayer(name);
    if (layer < 0) {
        layer = r.integer("index", 6);
        if (!layers.setName(layer, name)) {
            engine::logWarning("gathering.json: treeLayer: layer ", layer, " cannot be named '", name,
                               "'; trees go on the default layer");
            // Both results below are made from this number, so after a refused name the trees and
            // the searches still agree, now on layer 0, where other objects may be found as well.
            layer = 0;
        }
    }
    // The number goes to the trees through TreeKind::layer and the mask to the hit sources. They
    // must describe the same layer, or the hits would search where no tree stands.
    layerOut = layer;
    return engine::LayerMask::ofLayer(layer);
}

// What one tree type's objects are made of; shared by its templates' builders.
struct TreeKind {
    // The values set here double as fallbacks: buildTreeWorld passes each field's present value as
    // the default of its read, so changing one changes every template that leaves the field out.
    GatheringTreeType type;
    float scale = 1.f;
    // A pivot near the bottom edge puts the object's position at the foot of the trunk: 0.04 of a
    // picture 200 pixels high is 8 pixels up.
    Vec2 pivot{0.5f, 0.04f};
    Vec2 colliderOffset{0.f, 1.f};
    float colliderRadius = 0.6f;
    Vec2 axeLeft{-0.42f, 0.3f}, axeRight{0.42f, 0.3f};
    float axeScale = 0.5f;
    int layer = 0;
    // Any of these lists may be empty when the data names no pictures, so treeTemplate checks
    // before it takes an element.
    std::vector<engine::SpritePtr> looks, damaged, axes;
    engine::Prefab logPrefab, damageTextPrefab;
    // The chop controller's tuning ("tree" of gathering.json), read once for every tree.
    std::function<void(ZQ_TreeChopController&)> tuning;
};

// The font size is captured by value, so the builder needs nothing from the JSON when a number
// appears during the run. One such prefab serves all tree types of the level.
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
    // Zero stands for "no size given" and leads to the fixed 100 pixels per unit below.
    const float iconSize = r.real("iconSize", 0.f);
    // Pixels per unit is the picture's width over the wanted width: 64 pixels at an iconSize of
    // 0.5 give 128, and 64 / 128 is 0.5 units again. The tests before the division cover a missing
    // picture, an empty one and a size of zero or less.
    const float ppu = probe && probe->rect().width > 0.f && iconSize > 0.f ? probe->rect().width / iconSize : 100.f;
    auto look = app.service<engine::SpriteCache>().get(type.log, {0.5f, 0.5f}, ppu);
    auto tuning = content::bind<ZQ_LogFlyController>(
        r, {{"jumpHeight", &ZQ_LogFlyController::jumpHeight},
            {"jumpDuration", &ZQ_LogFlyController::jumpDuration},
            {"flyDuration", &ZQ_LogFlyController::flyDuration},
            {"startScale", &ZQ_LogFlyController::startScale},
            {"popScale", &ZQ_LogFlyController::popScale},
            {"endScale", &ZQ_LogFlyController::endScale},
            {"arriveSounds", &ZQ_LogFlyController::arriveSounds},
            {"arriveVolume", &ZQ_LogFlyController::arriveVolume},
            {"globalSoundMinInterval", &ZQ_LogFlyController::globalSoundMinInterval}});
    // The picture, the tuning and the id are captured as copies because logs are made during the
    // run, when the `type` reference may no longer be valid. The id becomes the log's targetTag,
    // the tag its counter shares.
    return {"Log", [look, tuning, tag = type.id](engine::Object& root) {
                spriteObject(root, look, "Effects", 10);
                auto& fly = root.addComponent<ZQ_LogFlyController>();
                tuning(fly);
                fly.targetTag = tag;
            }};
}

// The prefab shares ownership of the kind, which keeps it alive after buildTreeWorld returns. All
// trees of a type read the same object, hence the const: a change made through one tree would show
// in the others.
engine::Prefab treeTemplate(std::shared_ptr<const TreeKind> k) {
    return {k->type.templateName, [k](engine::Object& root) {
                engine::App& app = root.app();
                root.setLayer(k->layer);
                // The children inherit this scale, so the axes' offsets and size are relative to
                // the tree: an axeScale of 0.5 under a scale of 1.2 shows the axe at 0.6.
                root.transform().setLocalScale({k->scale, k->scale, 1.f});
                auto& collider = root.addComponent<engine::CircleCollider2D>();
                collider.offset = k->colliderOffset;
                collider.radius = k->colliderRadius;
                auto& source = root.addComponent<engine::AudioSource>();
                // A tree that spawns must stay silent; its sounds belong to the chops.
                source.playOnAwake = false;
                source.setOutputGroup(engine::AudioGroup::SFX);

                // The picture sits on a child of its own, so the controller can handle it as
                // treeObject apart from the root, which carries the collider, the sound source and
                // the controller itself.
                engine::Object& visual = app.createObject("Visual", &root);
                auto& look = spriteObject(visual, k->looks.empty() ? nullptr : k->looks.front(), "Default", 0);
                auto axe = [&](const char* name, Vec2 at, bool mirrored) -> engine::SpriteRenderer& {
                    engine::Object& o = app.createObject(name, &root);
                    o.transform().setLocalPosition({at.x, at.y, 0.f});
                    o.transform().setLocalScale({k->axeScale, k->axeScale, 1.f});
                    // Order 1 draws the axe over the tree's picture, which has order 0 in the same
                    // sorting layer. The first look is just the starting one; the controller
                    // receives the whole list below.
                    auto& sr = spriteObject(o, k->axes.empty() ? nullptr : k->axes.front(), "Default", 1);
                    sr.flipX = mirrored;
                    return sr;
                };
                auto& left = axe("AxeLeft", k->axeLeft, true);
                auto& right = axe("AxeRight", k->axeRight, false);

                // The controller comes after the children because it takes pointers to them. They
                // belong to the same tree, so each copy is wired to its own picture and axes and
                // not to those of another copy.
                auto& chop = root.addComponent<ZQ_TreeChopController>();
                k->tuning(chop);
                chop.treeObject = &visual;
                chop.axeLeft = &left.object();
                chop.axeRight = &right.object();
                chop.treeSpriteRenderer = &look;
                // Stays without a value when the level's entry names no such statistic.
                chop.TreeRandomSprite = k->type.randomSprite;
                chop.treeSprites = k->looks;
                chop.axeLeftSpriteRenderer = &left;
                chop.axeRightSpriteRenderer = &right;
                chop.axeSprites = k->axes;
                chop.WoodDropCount = k->type.woodCount;
                chop.ExtraWoodChance = k->type.extraWoodChance;
                chop.ExtraWoodAmount = k->type.extraWoodAmount;
                chop.woodPrefab = k->logPrefab;
                chop.treeHealthStat = k->type.health;
                // Missing damage pictures repeat the step before them: with one picture all three
                // stages show it, with two the third stage shows the second, and with none all
                // three are null.
                chop.oneDamageSprite = k->damaged.size() > 0 ? k->damaged[0] : nullptr;
                chop.twoDamageSprite = k->damaged.size() > 1 ? k->damaged[1] : chop.oneDamageSprite;
                chop.thereDamageSprite = k->damaged.size() > 2 ? k->damaged[2] : chop.twoDamageSprite;
                chop.damageTextPrefab = k->damageTextPrefab;

                auto& sort = root.addComponent<DepthSortByY>();
                // The numbers repeat the sorting orders given above, tree 0 and axes 1. Keep them
                // in step, or the axes could end up level with the trunk or behind it.
                sort.renderers = {{&look, 0}, {&left, 1}, {&right, 1}};
            }};
}

void buildField(engine::Scene& scene, const Reader& s, Vec2 view) {
    engine::App& app = scene.app();
    auto& sprites = app.service<engine::SpriteCache>();
    engine::Object& bg = scene.createObject("Background");
    bg.transform().setPosition({view.x, view.y, 0.f});  // the backdrop fills the view
    spriteObject(bg, sprites.get(s.text("background", "")), "Background", 0);
    bg.addComponent<ViewCover>();
    int i = 0;
    // Decor pieces: 256 at most, each an object for the whole run.
    for (const Reader& d : content::boundedArray(s, "decor", 256)) {
        engine::Object& o = scene.createObject("Decor" + std::to_string(i++));
        const Vec2 at = d.vec2("at", {});
        const float scale = d.real("scale", 1.f);
        // The height is repeated as depth: a piece at (3, 2) gets z 2 and lies farther from the
        // camera, at z -10, than a piece at y -1.
        o.transform().setPosition({at.x, at.y, at.y});
        o.transform().setLocalScale({scale, scale, 1.f});
        // Decor pictures stand on their base, like the trees.
        spriteObject(o, gb::sprite(app, d.text("sprite", ""), {0.5f, 0.1f}), "Ground", 0);
    }
}

// Creates the spawner and gives it one entry per tree type of the level. The trees themselves are
// not made here; each entry holds a prefab from which they are built later.
ZQ_SpawnManager& buildTreeWorld(engine::Scene& scene, const GatheringLevel& level, const Reader& s, int layer) {
    engine::App& app = scene.app();
    engine::Object& worldObj = scene.createObject("TreeWorld");
    auto& world = worldObj.addComponent<ZQ_SpawnManager>();
    content::apply(s.child("world"), world,
                   {{"minX", &ZQ_SpawnManager::minX},
                    {"maxX", &ZQ_SpawnManager::maxX},
                    {"minYZ", &ZQ_SpawnManager::minYZ},
                    {"maxYZ", &ZQ_SpawnManager::maxYZ},
                    {"respawnMinTime", &ZQ_SpawnManager::respawnMinTime},
                    {"respawnMaxTime", &ZQ_SpawnManager::respawnMaxTime},
                    {"respawnNearRadius", &ZQ_SpawnManager::respawnNearRadius},
                    {"minDistance", &ZQ_SpawnManager::minDistance},
                    {"maxTryPerSpawn", &ZQ_SpawnManager::maxTryPerSpawn},
                    {"hardMinDistance", &ZQ_SpawnManager::hardMinDistance},
                    {"softMinDistance", &ZQ_SpawnManager::softMinDistance},
                    {"gridCellSize", &ZQ_SpawnManager::gridCellSize}});
    // Placement tries per spawn: every try scans the grid, and a spawn happens within a frame.
    world.maxTryPerSpawn = content::clampCount(s.child("world"), "maxTryPerSpawn", world.maxTryPerSpawn, 1, 1000);

    const Reader templates = s.child("templates");
    const Reader tree = s.child("tree");
    // Called for its message, and the result is dropped. The limit itself is kept by the clamp in
    // `tuning` below, where 250 becomes 100 and 0 becomes 1.
    if (tree.has("maxVisualWood") && tree.node()["maxVisualWood"].is_number_integer())
        content::boundedCount(tree, "maxVisualWood", 1, 1, kMaxVisualWood);  // said once, applied per tree
    auto damageText = damageTextTemplate(s.child("damageText").real("fontSize", 0.46f));
    // Loaded once ahead of the loop, as the axes are the same for all tree types; each kind then
    // holds a copy of the pointers.
    std::vector<engine::SpritePtr> axes;
    // The axes' looks, one per axe level.
    for (const std::string& n : content::boundedTexts(tree, "axeSprites", 32))
        axes.push_back(gb::sprite(app, n, {0.5f, 0.08f}));

    for (const GatheringTreeType& type : level.trees) {
        // Each type needs a new object, since its prefab keeps pointing at it. One object reused
        // across the loop would leave all types looking like the last.
        auto k = std::make_shared<TreeKind>();
        k->type = type;
        // An unknown template name is no reason to drop the type: the reads below then find
        // nothing and leave TreeKind's own values in place.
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
        k->layer = layer;
        for (const std::string& n : type.sprites) k->looks.push_back(gb::sprite(app, n, k->pivot));
        // Damaged looks take the same pivot as the whole ones, so a tree does not shift on its
        // spot when the controller swaps the picture.
        for (const std::string& n : type.damagedSprites) k->damaged.push_back(gb::sprite(app, n, k->pivot));
        k->axes = axes;
        k->logPrefab = logTemplate(app, type, s.child("log"));
        k->damageTextPrefab = damageText;
        // One list for the controller: the shared "tree" tuning, then the template's own offset.
        auto shared = content::bind<ZQ_TreeChopController>(
            tree, {{"chopSounds", &ZQ_TreeChopController::sounds},
                   {"playerHitVolume", &ZQ_TreeChopController::playerHitVolume},
                   {"autoMouseHitVolume", &ZQ_TreeChopController::autoMouseHitVolume},
                   {"hitCooldown", &ZQ_TreeChopController::hitCooldown},
                   {"maxVisualWood", &ZQ_TreeChopController::maxVisualWood}});
        auto own =
            content::bind<ZQ_TreeChopController>(t, {{"damageTextOffset", &ZQ_TreeChopController::damageTextOffset}});
        // The clamp must follow `shared`, which writes maxVisualWood straight from the data. Both
        // binders are captured by value, because the function runs again for each tree built
        // later.
        k->tuning = [shared, own](ZQ_TreeChopController& chop) {
            shared(chop);
            own(chop);
            chop.maxVisualWood = std::clamp(chop.maxVisualWood, 1, kMaxVisualWood);
        };

        ZQ_SpawnManager::TreePrefabData data;
        data.treeStat = type.owned;
        data.instantRespawnChanceStat = type.instantRespawn;
        // The template's name is read from the kind right away, so `type` has to be filled in by
        // this point.
        data.prefab = treeTemplate(k);
        data.maxSpawnLimit = type.maxSpawnLimit;
        world.treeTypes.push_back(std::move(data));
    }
    // The spawner is a component of the "TreeWorld" object, so the reference outlives this
    // function; buildGatheringLevel passes it on to buildExtras.
    return world;
}

engine::Object& buildHitCircle(engine::Scene& scene, const Reader& r, engine::LayerMask mask) {
    engine::App& app = scene.app();
    engine::Object& o = scene.createObject("HitCircle");
    auto normal = gb::sprite(app, r.text("sprite", ""));
    auto& sr = spriteObject(o, normal, "Effects", 50);
    auto rainbow = std::make_shared<engine::SpriteAnimatorController>();
    rainbow->addState({"Rainbow", {gb::sprite(app, r.text("rainbowSprite", ""))}, 12.f, true});
    auto& animator = o.addComponent<engine::SpriteAnimator>();
    animator.controller = rainbow;
    // The animator starts switched off, so the renderer keeps showing the plain sprite it was
    // given above until the rainbow is wanted.
    animator.setEnabled(false);
    auto& circle = o.addComponent<ZQ_MouseHitAreaController>();
    circle.treeLayer = mask;
    circle.radiusSprite = &sr;
    // Kept apart from the renderer's current sprite, which the rainbow animation replaces while it
    // plays.
    circle.DefaultSprite = normal;
    content::apply(r, circle,
                   {{"hitPulseScale", &ZQ_MouseHitAreaController::hitPulseScale},
                    {"hitPulseSpeed", &ZQ_MouseHitAreaController::hitPulseSpeed}});
    return o;
}

}  // namespace

// The order of the steps matters: statistics first, then the sorting and tree layers that later
// objects refer to, then the world, and last the interface, which is handed objects made before
// it.
void buildGatheringLevel(engine::Scene& scene, const GatheringLevel& level) {
    engine::App& app = scene.app();
    const nlohmann::json& doc = content::data("gathering.json");
    const Reader s(doc, "gathering.json");

    // The statistics' defaults must be in place before anything reads them; a run started
    // straight from the command line has no earlier scene that brought the game manager.
    if (!app.findObjectOfType<ZQ_GameManager>(true)) {
        engine::Object& boot = scene.createObject("GameManager");
        boot.addComponent<ZQ_TweenSetup>();
        boot.addComponent<ZQ_GameManager>();
    }

    // Listed from back to front. These are the names spriteObject and the damage text use, so a
    // layer renamed here has to be renamed there too.
    app.service<engine::RenderService>().setSortingLayers({"Background", "Ground", "Default", "Effects", "UI"});
    int layer = 0;
    const engine::LayerMask mask = treeLayerMask(app, s.child("treeLayer"), layer);

    engine::Object& cam = scene.createObject("Main Camera");
    cam.setTag("MainCamera");
    // The field is centred on the world origin, where the auto mice roam; the view looks at it
    // from a little above, so the sky strip shows over the trees.
    const Vec2 view = s.child("camera").vec2("position", {0.f, 0.f});
    // The camera stands at z -10, in front of the field around z 0. Without a position in the data
    // it looks at the world origin.
    cam.transform().setPosition({view.x, view.y, -10.f});
    auto& camera = cam.addComponent<engine::Camera>();
    content::apply(
        s.child("camera"), camera,
        {{"orthographicSize", &engine::Camera::orthographicSize}, {"background", &engine::Camera::backgroundColor}});

    buildField(scene, s, view);
    // The inner call runs first, so the spawner and its tree types are complete before the extras
    // receive them. The extras get the same mask and layer as the trees.
    gb::buildExtras(scene, s, buildTreeWorld(scene, level, s, layer), mask, layer);
    engine::Object& circle = buildHitCircle(scene, s.child("hitCircle"), mask);

    engine::Object& hudObj = scene.createObject("ResourceHUD");
    auto& counters = hudObj.addComponent<ZQ_ResourceHUDController>();
    engine::Object& runObj = scene.createObject("GatheringSceneUI");
    auto& run = runObj.addComponent<GatheringSceneUI>();
    // The run is given the circle's whole object, not its controller, so the circle must be built
    // before this point.
    run.mouseHitArea = &circle;
    gb::buildHud(scene, level, s, run, counters);
}

void registerGatheringScenes(engine::App& app) {
    const GatheringLevelTable table = readGatheringLevels();
    // Each level is copied into its builder, because `table` is gone once this function returns
    // while the builders run later, when a scene is loaded. An empty table registers nothing.
    for (const GatheringLevel& level : table.levels)
        app.registerScene(level.name, [level](engine::Scene& scene) { buildGatheringLevel(scene, level); });
}

}  // namespace game
