// gathering.json sections read here:
//   "autoMouse"    roamBounds, walk/rest sprites, width (world units at scale 1), hit pulse,
//                  drawing layer and order
//   "beam"         strike frames, frame rate, the frame that plays the strike sound, width,
//                  pivot, sounds, volume, delays, drawing layer and order
//   "drops"        spawnPoint (just under the view's top edge), check interval, horizontal range,
//                  vertical offset; "clover" and "rainbow": frames, size, collider, tuning
//   "cloverSkill"  cloud and leaf sprites with their pixels per unit, layout and motion tuning
//   "statusIcons"  the screen tree of the icons, treeSprites and treeStatsToCheck; the axe
//                  pictures are tree.axeSprites, the same list the trees swing
#include "game/scenes/gathering_extras.h"

#include <memory>

#include "engine/audio/audio_service.h"
#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/layer_mask.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_animator.h"
#include "engine/render/sprite_cache.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/image.h"
#include "game/gathering/clover_skill_vfx.h"
#include "game/gathering/drop_controllers.h"
#include "game/gathering/drop_spawners.h"
#include "game/gathering/run_status_icons.h"
#include "game/gathering/zq_auto_mouse_hit_controller.h"
#include "game/gathering/zq_beam.h"
#include "game/gathering/zq_spawn_manager.h"
#include "game/scenes/content.h"
#include "game/scenes/screen_builder.h"

namespace game::gathering_build {

using content::Reader;
using engine::Vec2;
using engine::Vec3;

namespace {

// A picture drawn `width` world units wide at scale 1, whatever its pixel size.
engine::SpritePtr sized(engine::App& app, const std::string& name, float width, Vec2 pivot = {0.5f, 0.5f}) {
    auto& cache = app.service<engine::SpriteCache>();
    auto probe = cache.get(name, pivot);
    const float ppu = probe && probe->rect().width > 0.f && width > 0.f ? probe->rect().width / width : 100.f;
    return cache.get(name, pivot, ppu);
}

std::vector<engine::SpritePtr> sizedAll(engine::App& app, const std::vector<std::string>& names, float width,
                                        Vec2 pivot = {0.5f, 0.5f}) {
    std::vector<engine::SpritePtr> out;
    for (const std::string& n : names) out.push_back(sized(app, n, width, pivot));
    return out;
}

std::vector<engine::AudioClipPtr> clips(engine::App& app, const std::vector<std::string>& names) {
    std::vector<engine::AudioClipPtr> out;
    for (const std::string& n : names)
        if (auto c = app.service<engine::AudioService>().clip(n); c && !c->empty()) out.push_back(c);
    return out;
}

std::shared_ptr<engine::SpriteAnimatorController> loopOf(const std::string& state,
                                                         std::vector<engine::SpritePtr> frames, float fps) {
    auto c = std::make_shared<engine::SpriteAnimatorController>();
    c->addState({state, std::move(frames), fps, true});
    return c;
}

engine::Prefab autoMouseTemplate(engine::App& app, const Reader& r, engine::LayerMask mask) {
    const float width = r.real("width", 2.f);
    const ZQ_AutoMouseHitController defaults;
    struct Data {
        engine::SpritePtr walk, rest;
        engine::LayerMask mask;
        float pulseScale, pulseSpeed;
        std::string layer;
        int order;
    };
    auto d = std::make_shared<Data>(Data{sized(app, r.text("sprite", "auto_mouse_walk"), width),
                                         sized(app, r.text("restSprite", "auto_mouse_rest"), width), mask,
                                         r.real("hitPulseScale", defaults.hitPulseScale),
                                         r.real("hitPulseSpeed", defaults.hitPulseSpeed), r.text("layer", "Effects"),
                                         r.integer("order", 20)});
    return {"AutoMouse", [d](engine::Object& root) {
                engine::Object& pic = root.app().createObject("Picture", &root);
                auto& sr = pic.addComponent<engine::SpriteRenderer>();
                sr.sprite = d->walk;
                sr.sortingLayerName = d->layer;
                sr.sortingOrder = d->order;
                auto& mouse = root.addComponent<ZQ_AutoMouseHitController>();
                mouse.treeLayer = d->mask;
                mouse.normalSprite = d->walk;
                mouse.waitSprite = d->rest;
                mouse.hitPulseScale = d->pulseScale;
                mouse.hitPulseSpeed = d->pulseSpeed;
            }};
}

engine::Prefab beamTemplate(engine::App& app, const Reader& r, engine::LayerMask mask) {
    const ZQ_Beam defaults;
    struct Data {
        std::shared_ptr<engine::SpriteAnimatorController> strike;
        std::vector<engine::AudioClipPtr> sounds;
        engine::LayerMask mask;
        float volume, hitDelay, destroyDelay;
        std::string layer;
        int order;
    };
    auto frames = sizedAll(app, r.texts("frames"), r.real("width", 2.f), r.vec2("pivot", {0.5f, 0.25f}));
    if (frames.empty()) r.bad("frames", "no strike picture", "an invisible beam");
    const int strikeFrame = r.integer("strikeFrame", 0);
    auto strike = std::make_shared<engine::SpriteAnimatorController>();
    strike->addState(
        {"Strike", frames, r.real("framesPerSecond", 8.f), false, {{strikeFrame, "PlayHitSound"}}});
    auto d = std::make_shared<Data>(Data{strike, clips(app, r.texts("sounds")), mask,
                                         r.real("volume", defaults.hitVolume), r.real("hitDelay", defaults.hitDelay),
                                         r.real("destroyDelay", defaults.destroyDelay), r.text("layer", "Effects"),
                                         r.integer("order", 30)});
    return {"Beam", [d](engine::Object& root) {
                auto& sr = root.addComponent<engine::SpriteRenderer>();
                sr.sprite = d->strike->states[0].frames.empty() ? nullptr : d->strike->states[0].frames[0];
                sr.sortingLayerName = d->layer;
                sr.sortingOrder = d->order;
                root.addComponent<BeamColor>();
                auto& animator = root.addComponent<engine::SpriteAnimator>();
                animator.controller = d->strike;
                animator.setEnabled(false);  // the beam switches it on when it starts
                auto& beam = root.addComponent<ZQ_Beam>();
                beam.treeLayer = d->mask;
                beam.hitSounds = d->sounds;
                beam.hitVolume = d->volume;
                beam.hitDelay = d->hitDelay;
                beam.destroyDelay = d->destroyDelay;
                animator.setEventHandler("PlayHitSound", [ref = engine::Ref<ZQ_Beam>(&beam)] {
                    if (ref) ref->PlayHitSound();
                });
            }};
}

// What both kinds of drop are made of.
struct DropLook {
    std::shared_ptr<engine::SpriteAnimatorController> shimmer;
    engine::SpritePtr first;
    float colliderRadius = 0.45f;
    int layer = 0;
    std::string sortingLayer;
    int order = 0;
};

DropLook dropLook(engine::App& app, const Reader& r, int layer) {
    DropLook look;
    auto frames = sizedAll(app, r.texts("frames"), r.real("size", 0.9f));
    if (frames.empty()) r.bad("frames", "no picture", "an invisible drop");
    look.first = frames.empty() ? nullptr : frames.front();
    look.shimmer = loopOf("Shimmer", std::move(frames), r.real("framesPerSecond", 6.f));
    look.colliderRadius = r.real("colliderRadius", look.colliderRadius);
    look.layer = layer;
    look.sortingLayer = r.text("layer", "Effects");
    look.order = r.integer("order", 40);
    return look;
}

engine::Object& dropBody(engine::Object& root, const DropLook& look) {
    root.setLayer(look.layer);
    root.addComponent<engine::CircleCollider2D>().radius = look.colliderRadius;
    auto& sr = root.addComponent<engine::SpriteRenderer>();
    sr.sprite = look.first;
    sr.sortingLayerName = look.sortingLayer;
    sr.sortingOrder = look.order;
    root.addComponent<engine::SpriteAnimator>().controller = look.shimmer;
    return root;
}

engine::Prefab cloverDropTemplate(engine::App& app, const Reader& r, int layer) {
    const CloverDropController d0;
    struct Data {
        DropLook look;
        float fallDistance, fallDuration, swayDistance, swayDuration, rotateAngle, hitScale, hitMoveUp, hitDuration,
            minAlpha;
    };
    auto d = std::make_shared<Data>(Data{
        dropLook(app, r, layer), r.real("fallDistance", d0.fallDistance), r.real("fallDuration", d0.fallDuration),
        r.real("swayDistance", d0.swayDistance), r.real("swayDuration", d0.swayDuration),
        r.real("rotateAngle", d0.rotateAngle), r.real("hitScale", d0.hitScale), r.real("hitMoveUp", d0.hitMoveUp),
        r.real("hitDuration", d0.hitDuration), r.real("minAlpha", d0.minAlpha)});
    return {"CloverDrop", [d](engine::Object& root) {
                dropBody(root, d->look);
                auto& c = root.addComponent<CloverDropController>();
                c.fallDistance = d->fallDistance;
                c.fallDuration = d->fallDuration;
                c.swayDistance = d->swayDistance;
                c.swayDuration = d->swayDuration;
                c.rotateAngle = d->rotateAngle;
                c.hitScale = d->hitScale;
                c.hitMoveUp = d->hitMoveUp;
                c.hitDuration = d->hitDuration;
                c.minAlpha = d->minAlpha;
            }};
}

engine::Prefab rainbowDropTemplate(engine::App& app, const Reader& r, int layer) {
    const ZQ_RainbowDropController d0;
    struct Data {
        DropLook look;
        float fallDistance, fallDuration, hitScale, hitMoveUp, hitDuration;
    };
    auto d = std::make_shared<Data>(Data{dropLook(app, r, layer), r.real("fallDistance", d0.fallDistance),
                                         r.real("fallDuration", d0.fallDuration), r.real("hitScale", d0.hitScale),
                                         r.real("hitMoveUp", d0.hitMoveUp), r.real("hitDuration", d0.hitDuration)});
    return {"RainbowDrop", [d](engine::Object& root) {
                dropBody(root, d->look).getComponent<engine::SpriteAnimator>()->setEnabled(false);  // it starts it
                auto& c = root.addComponent<ZQ_RainbowDropController>();
                c.fallDistance = d->fallDistance;
                c.fallDuration = d->fallDuration;
                c.hitScale = d->hitScale;
                c.hitMoveUp = d->hitMoveUp;
                c.hitDuration = d->hitDuration;
            }};
}

CloverSkillVFX& buildCloverSkill(engine::Scene& scene, const Reader& r) {
    engine::App& app = scene.app();
    auto& skill = scene.createObject("CloverSkillVFX").addComponent<CloverSkillVFX>();
    auto& cache = app.service<engine::SpriteCache>();
    const float cloudPpu = r.real("cloudPixelsPerUnit", 300.f);
    for (const std::string& n : r.texts("cloudSprites")) skill.cloudSprites.push_back(cache.get(n, {0.5f, 0.5f}, cloudPpu));
    const float leafPpu = r.real("leafPixelsPerUnit", 150.f);
    for (const std::string& n : r.texts("fallingSprites"))
        skill.fallingCloverSprites.push_back(cache.get(n, {0.5f, 0.5f}, leafPpu));
    skill.bandHeight = r.real("bandHeight", skill.bandHeight);
    skill.topPadding = r.real("topPadding", skill.topPadding);
    skill.sidePadding = r.real("sidePadding", skill.sidePadding);
    skill.edgeNoiseScale = r.real("edgeNoiseScale", skill.edgeNoiseScale);
    skill.edgeAmplitude = r.real("edgeAmplitude", skill.edgeAmplitude);
    skill.edgeNoiseOffset = r.real("edgeNoiseOffset", skill.edgeNoiseOffset);
    skill.cellSize = r.vec2("cellSize", skill.cellSize);
    skill.jitter = r.real("jitter", skill.jitter);
    skill.fillChance = r.real("fillChance", skill.fillChance);
    skill.topDensityBias = r.real("topDensityBias", skill.topDensityBias);
    skill.scaleRange = r.vec2("scaleRange", skill.scaleRange);
    skill.globalScaleMultiplier = r.real("globalScaleMultiplier", skill.globalScaleMultiplier);
    skill.randomRotationMax = r.real("randomRotationMax", skill.randomRotationMax);
    skill.sortingLayerName = r.text("sortingLayer", skill.sortingLayerName);
    skill.baseOrder = r.integer("baseOrder", skill.baseOrder);
    skill.orderRange = r.integer("orderRange", skill.orderRange);
    skill.enableSway = r.boolean("enableSway", skill.enableSway);
    skill.swayMaxAngle = r.real("swayMaxAngle", skill.swayMaxAngle);
    skill.swaySpeed = r.real("swaySpeed", skill.swaySpeed);
    skill.enableFalling = r.boolean("enableFalling", skill.enableFalling);
    skill.fallInterval = r.vec2("fallInterval", skill.fallInterval);
    skill.maxFallingAlive = r.integer("maxFallingAlive", skill.maxFallingAlive);
    skill.fallSpeed = r.vec2("fallSpeed", skill.fallSpeed);
    skill.fallDrift = r.vec2("fallDrift", skill.fallDrift);
    skill.fallAlpha = r.vec2("fallAlpha", skill.fallAlpha);
    skill.fallSwayAngle = r.real("fallSwayAngle", skill.fallSwayAngle);
    skill.fallSwaySpeed = r.real("fallSwaySpeed", skill.fallSwaySpeed);
    skill.useFixedSeed = r.boolean("useFixedSeed", skill.useFixedSeed);
    skill.seed = r.integer("seed", skill.seed);
    return skill;
}

template <class Spawner>
void readSpawner(Spawner& s, const Reader& r) {
    s.checkInterval = r.real("checkInterval", s.checkInterval);
    s.horizontalRange = r.real("horizontalRange", s.horizontalRange);
    s.verticalOffset = r.real("verticalOffset", s.verticalOffset);
}

void buildDrops(engine::Scene& scene, const Reader& r, CloverSkillVFX& skill, int layer) {
    engine::App& app = scene.app();
    engine::Object& point = scene.createObject("DropSpawnPoint");
    const Vec2 at = r.vec2("spawnPoint", {0.f, 0.f});
    point.transform().setPosition({at.x, at.y, 0.f});

    auto& clover = scene.createObject("CloverDropSpawner").addComponent<CloverDropSpawner>();
    clover.spawnPoint = &point;
    clover.cloverDropPrefab = cloverDropTemplate(app, r.child("clover"), layer);
    clover.cloverSkillVFX = &skill;
    readSpawner(clover, r);

    auto& rainbow = scene.createObject("RainbowDropSpawner").addComponent<ZQ_RainbowDropSpawner>();
    rainbow.spawnPoint = &point;
    rainbow.rainbowDropPrefab = rainbowDropTemplate(app, r.child("rainbow"), layer);
    readSpawner(rainbow, r);
}

void buildStatusIcons(engine::Scene& scene, const Reader& s) {
    engine::App& app = scene.app();
    const Reader r = s.child("statusIcons");
    // Its own canvas under the run's interface, so the end panel covers it.
    engine::Object& canvas = screens::makeCanvas(scene, "StatusCanvas", r.integer("sortingOrder", -1));
    engine::Object* root = screens::build(canvas, r.child("screen"));
    if (!root) return;
    auto& cache = app.service<engine::SpriteCache>();

    if (auto* image = screens::find<engine::Image>(root, "Tree")) {
        auto& trees = image->object().addComponent<ZQ_TreeIconManager>();
        trees.treeImage = image;
        for (const std::string& n : r.texts("treeSprites")) trees.treeSprites.push_back(cache.get(n));
        for (const std::string& n : r.texts("treeStatsToCheck")) {
            if (auto stat = PlayerStatFromName(n)) trees.treeStatsToCheck.push_back(*stat);
            else r.bad("treeStatsToCheck", "no statistic is called \"" + n + "\"", "left out");
        }
        trees.ApplyTreeSprite();
    }
    if (auto* image = screens::find<engine::Image>(root, "Axe")) {
        auto& axes = image->object().addComponent<ZQ_AxeIconManager>();
        axes.axeSprite = image;
        for (const std::string& n : s.child("tree").texts("axeSprites")) axes.axeSprites.push_back(cache.get(n));
        axes.ApplyAxeSprite();
    }
    if (engine::Object* frog = screens::findNode(root, "Frog")) frog->addComponent<ZQ_FrogChanceController>();
}

}  // namespace

void buildExtras(engine::Scene& scene, const Reader& s, ZQ_SpawnManager& world, engine::LayerMask treeLayer,
                 int layer) {
    engine::App& app = scene.app();
    const Reader mouse = s.child("autoMouse");
    world.autoMousePrefab = autoMouseTemplate(app, mouse, treeLayer);
    world.autoMouseRoamBounds = mouse.vec2("roamBounds", world.autoMouseRoamBounds);
    world.beamPrefab = beamTemplate(app, s.child("beam"), treeLayer);
    CloverSkillVFX& skill = buildCloverSkill(scene, s.child("cloverSkill"));
    buildDrops(scene, s.child("drops"), skill, layer);
    buildStatusIcons(scene, s);
}

}  // namespace game::gathering_build
