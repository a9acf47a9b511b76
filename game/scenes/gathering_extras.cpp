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

#include <functional>
#include <memory>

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
#include "game/scenes/content_bounds.h"
#include "game/scenes/content_fields.h"
#include "game/scenes/screen_builder.h"

namespace game::gathering_build {

using content::Reader;
using engine::Vec2;
using engine::Vec3;

namespace {

// Pictures of one animation, and looks of one list (clouds, leaves, trees, axes): each is a
// sprite kept for the scene.
constexpr std::size_t kMaxFrames = 64;
constexpr std::size_t kMaxLooks = 32;

// A picture drawn `width` world units wide at scale 1, whatever its pixel size (its own size when
// no width is given).
engine::SpritePtr sized(engine::App& app, const std::string& name, float width, Vec2 pivot = {0.5f, 0.5f}) {
    auto& cache = app.service<engine::SpriteCache>();
    // Fetched first only to learn its pixel width; the second fetch asks for pixel width / width
    // as its pixels per unit. A 200-pixel picture wanted 4 units wide gives 200 / 4 = 50.
    auto probe = cache.get(name, pivot);
    // Written as negated comparisons so that a NaN width ends here too, along with zero and
    // negative ones. Past this line the division has a positive number on both sides.
    if (!probe || !(probe->rect().width > 0.f) || !(width > 0.f)) return probe;
    return cache.get(name, pivot, probe->rect().width / width);
}

// Keeps one entry per name, in the given order, even when a picture is missing, so frame numbers
// in the settings keep pointing at the same place in the list.
std::vector<engine::SpritePtr> sizedAll(engine::App& app, const std::vector<std::string>& names, float width,
                                        Vec2 pivot = {0.5f, 0.5f}) {
    std::vector<engine::SpritePtr> out;
    for (const std::string& n : names) out.push_back(sized(app, n, width, pivot));
    return out;
}

std::shared_ptr<engine::SpriteAnimatorController> loopOf(const std::string& state,
                                                         std::vector<engine::SpritePtr> frames, float fps) {
    auto c = std::make_shared<engine::SpriteAnimatorController>();
    c->addState({state, std::move(frames), fps, true});
    return c;
}

engine::Prefab autoMouseTemplate(engine::App& app, const Reader& r, engine::LayerMask mask) {
    const float width = r.real("width", 0.f);
    // One copy of this is shared by every mouse made from the template: the lambda holds the
    // pointer, so the sprites and tuning live as long as the prefab does, and the pictures are
    // sized once and not at each spawn.
    struct Data {
        engine::SpritePtr walk, rest;
        engine::LayerMask mask;
        std::function<void(ZQ_AutoMouseHitController&)> tune;
        std::string layer;
        int order;
    };
    auto d = std::make_shared<Data>(Data{
        sized(app, r.text("sprite", ""), width), sized(app, r.text("restSprite", ""), width), mask,
        content::bind<ZQ_AutoMouseHitController>(r, {{"hitPulseScale", &ZQ_AutoMouseHitController::hitPulseScale},
                                                     {"hitPulseSpeed", &ZQ_AutoMouseHitController::hitPulseSpeed}}),
        r.text("layer", "Default"), r.integer("order", 0)});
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
                d->tune(mouse);
            }};
}

// Makes the strike's one-shot animation and the object that carries it. The animation names an
// event on one frame, and the handler set on each instance turns that name into a call on its own
// beam, so the sound stays tied to the picture.
engine::Prefab beamTemplate(engine::App& app, const Reader& r, engine::LayerMask mask) {
    struct Data {
        std::shared_ptr<engine::SpriteAnimatorController> strike;
        engine::LayerMask mask;
        std::function<void(ZQ_Beam&)> tune;
        std::string layer;
        int order;
    };
    auto frames = sizedAll(app, content::boundedTexts(r, "frames", kMaxFrames), r.real("width", 0.f),
                           r.vec2("pivot", {0.5f, 0.5f}));
    // Reported but not fatal: the template is still made, and the sprite choice in the lambda then
    // falls back to null.
    if (frames.empty()) r.bad("frames", "no strike picture", "an invisible beam");
    const engine::AnimatorState plain;
    auto strike = std::make_shared<engine::SpriteAnimatorController>();
    // The false makes it play once, where loopOf passes true. The event's frame comes from
    // strikeFrame, or 0 when absent, and its name must match the one given to setEventHandler
    // below.
    strike->addState({"Strike",
                      frames,
                      r.real("framesPerSecond", plain.framesPerSecond),
                      false,
                      {{r.integer("strikeFrame", 0), "PlayHitSound"}}});
    auto d = std::make_shared<Data>(Data{strike, mask,
                                         content::bind<ZQ_Beam>(r, {{"sounds", &ZQ_Beam::hitSounds},
                                                                    {"volume", &ZQ_Beam::hitVolume},
                                                                    {"hitDelay", &ZQ_Beam::hitDelay},
                                                                    {"destroyDelay", &ZQ_Beam::destroyDelay}}),
                                         r.text("layer", "Default"), r.integer("order", 0)});
    return {"Beam", [d](engine::Object& root) {
                auto& sr = root.addComponent<engine::SpriteRenderer>();
                // The animator starts switched off, so the renderer needs a picture of its own
                // until then. states[0] exists because the state is added above even with no
                // frames.
                sr.sprite = d->strike->states[0].frames.empty() ? nullptr : d->strike->states[0].frames[0];
                sr.sortingLayerName = d->layer;
                sr.sortingOrder = d->order;
                root.addComponent<BeamColor>();
                auto& animator = root.addComponent<engine::SpriteAnimator>();
                animator.controller = d->strike;
                animator.setEnabled(false);  // the beam switches it on when it starts
                auto& beam = root.addComponent<ZQ_Beam>();
                beam.treeLayer = d->mask;
                d->tune(beam);
                // The controller is shared by all beams, so the handler is set per instance. It
                // holds a Ref and tests it, so an event arriving after the beam is gone does
                // nothing.
                animator.setEventHandler("PlayHitSound", [ref = engine::Ref<ZQ_Beam>(&beam)] {
                    if (ref) ref->PlayHitSound();
                });
            }};
}

// What both kinds of drop are made of.
struct DropLook {
    std::shared_ptr<engine::SpriteAnimatorController> shimmer;
    // The shimmer's first frame, kept apart so that a drop whose animator is off still shows a
    // picture.
    engine::SpritePtr first;
    float colliderRadius = 0.f;
    // The object layer given to setLayer. The settings key "layer" does not fill this but
    // sortingLayer, the drawing layer.
    int layer = 0;
    std::string sortingLayer;
    int order = 0;
};

// Reads the settings both kinds share once per template, so drops made later only copy from the
// result. The size is the width in world units at scale 1, and the height follows from the
// picture.
DropLook dropLook(engine::App& app, const Reader& r, int layer) {
    DropLook look;
    auto frames = sizedAll(app, content::boundedTexts(r, "frames", kMaxFrames), r.real("size", 0.f));
    if (frames.empty()) r.bad("frames", "no picture", "an invisible drop");
    // Must come before loopOf, which is given the list by move; read afterwards, the first frame
    // would be gone.
    look.first = frames.empty() ? nullptr : frames.front();
    const engine::AnimatorState plain;
    look.shimmer = loopOf("Shimmer", std::move(frames), r.real("framesPerSecond", plain.framesPerSecond));
    look.colliderRadius = r.real("colliderRadius", engine::CircleCollider2D{}.radius);
    look.layer = layer;
    look.sortingLayer = r.text("layer", "Default");
    look.order = r.integer("order", 0);
    return look;
}

// Furnishes a bare root with what both drops need. Both templates call it before adding their
// controller, so the collider, renderer and animator are already there, and it returns the root so
// that a caller can go on from it.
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
    using C = CloverDropController;
    auto look = std::make_shared<DropLook>(dropLook(app, r, layer));
    auto tune = content::bind<C>(r, {{"fallDistance", &C::fallDistance},
                                     {"fallDuration", &C::fallDuration},
                                     {"swayDistance", &C::swayDistance},
                                     {"swayDuration", &C::swayDuration},
                                     {"rotateAngle", &C::rotateAngle},
                                     {"hitScale", &C::hitScale},
                                     {"hitMoveUp", &C::hitMoveUp},
                                     {"hitDuration", &C::hitDuration},
                                     {"minAlpha", &C::minAlpha}});
    // Captures only the look and the tuning; r belongs to the caller and may be gone when the
    // first drop is made.
    return {"CloverDrop", [look, tune](engine::Object& root) {
                dropBody(root, *look);
                tune(root.addComponent<C>());
            }};
}

engine::Prefab rainbowDropTemplate(engine::App& app, const Reader& r, int layer) {
    using R = ZQ_RainbowDropController;
    auto look = std::make_shared<DropLook>(dropLook(app, r, layer));
    auto tune = content::bind<R>(r, {{"fallDistance", &R::fallDistance},
                                     {"fallDuration", &R::fallDuration},
                                     {"hitScale", &R::hitScale},
                                     {"hitMoveUp", &R::hitMoveUp},
                                     {"hitDuration", &R::hitDuration}});
    return {"RainbowDrop", [look, tune](engine::Object& root) {
                // Needs no null check, as dropBody has just added the animator. The clover
                // template does not switch its animator off.
                dropBody(root, *look).getComponent<engine::SpriteAnimator>()->setEnabled(false);  // it starts it
                tune(root.addComponent<R>());
            }};
}

// Builds the skill as a live scene object, unlike the drops, which are templates. The reference
// returned is what links the clover spawner to it, so it has to exist before buildDrops runs.
CloverSkillVFX& buildCloverSkill(engine::Scene& scene, const Reader& r) {
    engine::App& app = scene.app();
    using V = CloverSkillVFX;
    auto& skill = scene.createObject("CloverSkillVFX").addComponent<V>();
    auto& cache = app.service<engine::SpriteCache>();
    // One scale for all clouds rather than one width, so the pictures keep their relative sizes:
    // at 100, pictures 200 and 50 pixels wide come out 2 and 0.5 units wide.
    const float cloudPpu = r.real("cloudPixelsPerUnit", 100.f);
    for (const std::string& n : content::boundedTexts(r, "cloudSprites", kMaxLooks))
        skill.cloudSprites.push_back(cache.get(n, {0.5f, 0.5f}, cloudPpu));
    const float leafPpu = r.real("leafPixelsPerUnit", 100.f);
    for (const std::string& n : content::boundedTexts(r, "fallingSprites", kMaxLooks))
        skill.fallingCloverSprites.push_back(cache.get(n, {0.5f, 0.5f}, leafPpu));
    // maxFallingAlive is in this list and is set again after it with the limits 0 and 500. The
    // second read has to stay behind this call, or the unbounded value would win.
    content::apply(r, skill,
                   {{"bandHeight", &V::bandHeight},
                    {"topPadding", &V::topPadding},
                    {"sidePadding", &V::sidePadding},
                    {"edgeNoiseScale", &V::edgeNoiseScale},
                    {"edgeAmplitude", &V::edgeAmplitude},
                    {"edgeNoiseOffset", &V::edgeNoiseOffset},
                    {"cellSize", &V::cellSize},
                    {"jitter", &V::jitter},
                    {"fillChance", &V::fillChance},
                    {"topDensityBias", &V::topDensityBias},
                    {"scaleRange", &V::scaleRange},
                    {"globalScaleMultiplier", &V::globalScaleMultiplier},
                    {"randomRotationMax", &V::randomRotationMax},
                    {"sortingLayer", &V::sortingLayerName},
                    {"baseOrder", &V::baseOrder},
                    {"orderRange", &V::orderRange},
                    {"enableSway", &V::enableSway},
                    {"swayMaxAngle", &V::swayMaxAngle},
                    {"swaySpeed", &V::swaySpeed},
                    {"enableFalling", &V::enableFalling},
                    {"fallInterval", &V::fallInterval},
                    {"maxFallingAlive", &V::maxFallingAlive},
                    {"fallSpeed", &V::fallSpeed},
                    {"fallDrift", &V::fallDrift},
                    {"fallAlpha", &V::fallAlpha},
                    {"fallSwayAngle", &V::fallSwayAngle},
                    {"fallSwaySpeed", &V::fallSwaySpeed},
                    {"useFixedSeed", &V::useFixedSeed},
                    {"seed", &V::seed}});
    // Falling leaves alive at once: each is a sprite moved every frame.
    skill.maxFallingAlive = content::clampCount(r, "maxFallingAlive", skill.maxFallingAlive, 0, 500);
    return skill;
}

template <class Spawner>
void readSpawner(Spawner& s, const Reader& r) {
    // Read from the drops section itself, not from its clover or rainbow part, so both spawners
    // get the same interval, range and offset.
    content::apply(r, s,
                   {{"checkInterval", &Spawner::checkInterval},
                    {"horizontalRange", &Spawner::horizontalRange},
                    {"verticalOffset", &Spawner::verticalOffset}});
}

void buildDrops(engine::Scene& scene, const Reader& r, CloverSkillVFX& skill, int layer) {
    engine::App& app = scene.app();
    // One point serves both spawners, so moving it in the settings moves both kinds of drop. A
    // missing spawnPoint leaves it at the origin.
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

// Takes the whole settings and not just the statusIcons section, because the axe pictures are read
// from the tree section.
void buildStatusIcons(engine::Scene& scene, const Reader& s) {
    engine::App& app = scene.app();
    const Reader r = s.child("statusIcons");
    // Its own canvas under the run's interface, so the end panel covers it.
    engine::Object& canvas = screens::makeCanvas(scene, "StatusCanvas", r.integer("sortingOrder", 0));
    engine::Object* root = screens::build(canvas, r.child("screen"));
    if (!root) return;
    auto& cache = app.service<engine::SpriteCache>();

    // Each icon is looked up on its own, so a layout may leave one out without losing the others.
    // The manager goes on the image's own object.
    if (auto* image = screens::find<engine::Image>(root, "Tree")) {
        auto& trees = image->object().addComponent<ZQ_TreeIconManager>();
        trees.treeImage = image;
        for (const std::string& n : content::boundedTexts(r, "treeSprites", kMaxLooks))
            trees.treeSprites.push_back(cache.get(n));
        // An unknown name is reported and passed over while the rest are kept: three names with a
        // bad second one leave two statistics, in their order.
        for (const std::string& n : content::boundedTexts(r, "treeStatsToCheck", kMaxLooks)) {
            if (auto stat = PlayerStatFromName(n))
                trees.treeStatsToCheck.push_back(*stat);
            else
                r.bad("treeStatsToCheck", "no statistic is called \"" + n + "\"", "left out");
        }
        // Has to follow both loops; called earlier it would run on empty lists.
        trees.ApplyTreeSprite();
    }
    if (auto* image = screens::find<engine::Image>(root, "Axe")) {
        auto& axes = image->object().addComponent<ZQ_AxeIconManager>();
        axes.axeSprite = image;
        for (const std::string& n : content::boundedTexts(s.child("tree"), "axeSprites", kMaxLooks))
            axes.axeSprites.push_back(cache.get(n));
        axes.ApplyAxeSprite();
    }
    if (engine::Object* frog = screens::findNode(root, "Frog")) frog->addComponent<ZQ_FrogChanceController>();
}

}  // namespace

// Hands the mouse and beam templates to the tree world and builds the rest into the scene at once.
// treeLayer is the mask the mouse and beam get as their treeLayer, while layer is the object layer
// the drops are put on.
void buildExtras(engine::Scene& scene, const Reader& s, ZQ_SpawnManager& world, engine::LayerMask treeLayer,
                 int layer) {
    engine::App& app = scene.app();
    const Reader mouse = s.child("autoMouse");
    world.autoMousePrefab = autoMouseTemplate(app, mouse, treeLayer);
    // The roaming area sits in the mouse's section but is kept by the world, so it is applied here
    // and not in the template's tuning.
    content::apply(mouse, world, {{"roamBounds", &ZQ_SpawnManager::autoMouseRoamBounds}});
    world.beamPrefab = beamTemplate(app, s.child("beam"), treeLayer);
    CloverSkillVFX& skill = buildCloverSkill(scene, s.child("cloverSkill"));
    buildDrops(scene, s.child("drops"), skill, layer);
    buildStatusIcons(scene, s);
}

}  // namespace game::gathering_build
