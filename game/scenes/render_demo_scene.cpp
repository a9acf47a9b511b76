/*
 * Registers a scene that is made wholly in code. Sorting layers and the camera come first, then
 * sprites from the cache, two textures painted pixel by pixel and one animated sprite. Each
 * picture goes through one helper, whose returned renderer lets the caller tint or animate it.
 */
#include "game/scenes/render_demo_scene.h"

#include <cmath>

#include "engine/core/app.h"
#include "engine/render/camera.h"
#include "engine/render/render_service.h"
#include "engine/render/sprite_animator.h"
#include "engine/render/sprite_cache.h"
#include "engine/render/sprite_renderer.h"

namespace {

using namespace engine;

SpriteRenderer& place(Scene& scene, const std::string& name, SpritePtr sprite, Vec3 pos, float scale,
                      const std::string& layer, int order) {
    Object& o = scene.createObject(name);
    o.transform().setPosition(pos);
    o.transform().setLocalScale({scale, scale, 1});
    auto& sr = o.addComponent<SpriteRenderer>();
    sr.sprite = std::move(sprite);
    sr.sortingLayerName = layer;
    sr.sortingOrder = order;
    return sr;
}

void build(Scene& scene) {
    App& app = scene.app();
    // Listed from back to front: "UI" sprites draw over "Default" ones whatever their order
    // number, which counts only within a layer.
    app.service<RenderService>().setSortingLayers({"Background", "Default", "UI"});
    SpriteCache& sprites = app.service<SpriteCache>();

    Object& cam = scene.createObject("Main Camera");
    cam.setTag("MainCamera");
    cam.transform().setPosition({0, 0, -10});
    cam.addComponent<Camera>().backgroundColor = Color::rgb8(30, 60, 40);

    place(scene, "Background", sprites.get("background_gathering"), {0, 0, 0}, 1.f, "Background", 0);
    const char* trees[] = {"tree_1", "tree_2", "tree_3", "tree_damaged_1", "tree_stump"};
    for (int i = 0; i < 5; ++i) {
        // Five trees, 3 units apart, run from x = -6 to x = 6. Even ones stand at y = -2.6 with
        // order 1, odd ones at -2.1 with order 0, so the lower trees overlap those behind them.
        float x = -6.f + 3.f * i;
        place(scene, "Tree", sprites.get(trees[i], {0.5f, 0.05f}), {x, -2.6f + 0.5f * (i % 2), 0}, 1.2f, "Default",
              i % 2 == 0 ? 1 : 0);
    }
    place(scene, "Rock", sprites.get("rock"), {-4.5f, -3.8f, 0}, 1.f, "Default", 2);
    place(scene, "Bush", sprites.get("bush_1"), {4.5f, -3.8f, 0}, 1.f, "Default", 2);

    // A run-time texture: a point-filtered checker, drawn over the world on the "UI" layer.
    auto checker = Texture2D::create(8, 8, TextureFilter::Point);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) checker->setPixel(x, y, (x + y) % 2 ? Color::white() : Color::rgb8(200, 40, 40));
    checker->apply();
    place(scene, "Checker", Sprite::create(checker, {0, 0, 8, 8}, {0.5f, 0.5f}, 8.f), {-7.5f, 3.5f, 0}, 1.f, "UI", 0);

    // A soft dot, bilinear, tinted and on top of the checker.
    auto dot = Texture2D::create(32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            // 15.5 is the middle of the indices 0 to 31. Pixel (15, 15) gets an alpha of about
            // 0.95; a corner has d of about 1.41, and the clamp turns its negative alpha into 0.
            float d = std::hypot(x - 15.5f, y - 15.5f) / 15.5f;
            dot->setPixel(x, y, Color::white().withAlpha(std::max(0.f, 1.f - d)));
        }
    dot->apply();
    place(scene, "Dot", Sprite::create(dot, {0, 0, 32, 32}), {-7.f, 3.f, 0}, 3.f, "UI", 1).color = Color::yellow();

    // An animated axe: three sprite swaps a third of a second apart.
    auto ctrl = std::make_shared<SpriteAnimatorController>();
    ctrl->addState({"Swing", {sprites.get("axe"), sprites.get("axe_gold"), sprites.get("log")}, 3.f, true});
    // Starts with the picture that is also the first frame of "Swing".
    auto& axe = place(scene, "Axe", sprites.get("axe"), {7.f, 3.f, 0}, 1.5f, "UI", 0);
    axe.object().addComponent<SpriteAnimator>().controller = ctrl;
}

}  // namespace

void registerRenderDemo(engine::App& app) { app.registerScene("RenderDemo", build); }
