#include "game/scenes/menu_effects.h"

#include <string>
#include <vector>

#include "engine/audio/audio_service.h"
#include "engine/audio/audio_source.h"
#include "engine/core/app.h"
#include "engine/render/sprite_cache.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "game/effects/bg_floating_items.h"
#include "game/effects/cursor_set.h"
#include "game/effects/hover_button_sound_manager.h"
#include "game/effects/menu_backdrop_drift_fx.h"
#include "game/effects/menu_button_text_polish.h"
#include "game/effects/menu_soft_background.h"
#include "game/effects/new_hover_ui.h"
#include "game/effects/small_animators.h"
#include "game/effects/ui_button_sparkle_fx.h"
#include "game/effects/wandering_images.h"
#include "game/effects/wave_soft_color_text.h"
#include "game/flow/menu_button_sounds.h"
#include "game/scenes/content_bounds.h"
#include "game/scenes/screen_builder.h"

namespace game {

using content::Reader;
using engine::Object;

namespace {

// Names in one list of the effects (sprites, buttons, nodes): each is a picture loaded or a
// node looked up and given a component.
constexpr std::size_t kMaxNames = 64;

// Adds T to `o` while the node sleeps, so its scene data is in place when it wakes.
template <class T, class F>
T& wire(Object& o, F&& setup) {
    const bool was = o.activeSelf();
    o.setActive(false);
    T& c = o.addComponent<T>();
    setup(c);
    o.setActive(was);
    return c;
}

engine::SpritePtr sprite(engine::App& app, const std::string& name) {
    return app.service<engine::SpriteCache>().get(name);
}

std::vector<engine::SpritePtr> sprites(engine::App& app, const Reader& r, const std::string& key) {
    std::vector<engine::SpritePtr> out;
    for (const std::string& name : content::boundedTexts(r, key, kMaxNames))
        if (engine::SpritePtr s = sprite(app, name)) out.push_back(s);
    return out;
}

// The trail's dots under `trailPath` and the cursor picture; the head is the first child.
void placeCursor(Object* root, const Reader& r) {
    Object* trail = screens::findNode(root, r.text("trail", "Trail"));
    Object& owner = trail ? *trail : *root;
    wire<CursorSet>(owner, [&](CursorSet& c) {
        c.defaultCursor = sprite(root->app(), r.text("picture", "cursor_tip"));
        c.cursorVisibility = r.boolean("visible", c.cursorVisibility);
        c.cursorOffset = r.vec2("offset", c.cursorOffset);
        if (trail)
            for (engine::Transform* dot : trail->transform().children())
                if (auto* rect = dot->object().getComponent<engine::RectTransform>()) c.trailImages.push_back(rect);
    });
}

void placeButtons(Object* root, const Reader& fx) {
    engine::App& app = root->app();
    const std::vector<std::string> buttons = content::boundedTexts(fx, "buttons", kMaxNames);
    const std::string playing = fx.text("playingSparkles", "Play");
    const Reader sparkles = fx.child("sparkles");
    const Reader hover = fx.child("hover");
    const engine::AudioClipPtr hoverClip = app.service<engine::AudioService>().clip(hover.text("sound", "hover"));
    std::vector<engine::Ref<engine::Label>> texts;
    for (const std::string& path : buttons) {
        Object* b = screens::findNode(root, path);
        if (!b) continue;
        if (auto* text = screens::find<engine::Label>(root, path + "/Text")) texts.push_back(text);
        // The grow-and-sound replaces the menu's plain hover sound on this button.
        if (auto* plain = b->getComponent<MenuButtonSounds>()) plain->hoverClip = nullptr;
        auto& source = b->addComponent<engine::AudioSource>();
        source.playOnAwake = false;
        source.setOutputGroup(engine::AudioGroup::SFX);
        source.setClip(hoverClip);
        source.setVolume(hover.real("volume", source.volume()));
        wire<HoverButtonSoundManager>(*b, [&](HoverButtonSoundManager& h) {
            h.hoverScale = hover.real("scale", h.hoverScale);
            h.audioSource = &source;
        });
        auto& fxDots = wire<UIButtonSparkleFX>(*b, [&](UIButtonSparkleFX& s) {
            s.playOnEnable = path == playing;
            s.rate = sparkles.real("rate", s.rate);
            s.maxAlive = sparkles.integer("maxAlive", s.maxAlive);
            s.color = sparkles.color("color", s.color);
            s.bringToFront = sparkles.boolean("bringToFront", s.bringToFront);
        });
        if (path != playing) {
            auto& trigger = b->addComponent<engine::EventTrigger>();
            trigger.pointerEnter.subscribe(fxDots, [&fxDots](engine::PointerEvent&) { fxDots.Play(); });
            trigger.pointerExit.subscribe(fxDots, [&fxDots](engine::PointerEvent&) { fxDots.Stop(); });
        }
    }
    // Styles its labels before its first frame, so it needs nothing before waking.
    if (!texts.empty()) root->addComponent<MenuButtonTextPolish>().texts = texts;
}

}  // namespace

void placeMenuEffects(Object* root, const Reader& fx) {
    if (!root) return;
    engine::App& app = root->app();
    const Reader bg = fx.child("background");
    if (Object* sky = screens::findNode(root, bg.text("node", "Sky")))
        wire<MenuSoftBackground>(*sky, [&](MenuSoftBackground& s) {
            s.topColor = bg.color("topColor", s.topColor);
            s.bottomColor = bg.color("bottomColor", s.bottomColor);
            s.centerGlow = bg.color("centerGlow", s.centerGlow);
            s.centerStrength = bg.real("centerStrength", s.centerStrength);
            s.resolution = bg.integer("resolution", s.resolution);
        });
    const Reader drift = fx.child("backdrop");
    if (Object* area = screens::findNode(root, drift.text("node", "Backdrop")))
        wire<MenuBackdropDriftFX>(*area, [&](MenuBackdropDriftFX& d) { d.sprites = sprites(app, drift, "sprites"); });
    const Reader title = fx.child("title");
    if (auto* label = screens::find<engine::Label>(root, title.text("node", "Banner/Title")))
        wire<WaveSoftColorText>(label->object(), [&](WaveSoftColorText& w) {
            w.waveHeight = title.real("waveHeight", w.waveHeight);
            w.waveSpeed = title.real("waveSpeed", w.waveSpeed);
        });
    placeButtons(root, fx);

    const Reader clouds = fx.child("clouds");
    for (const std::string& path : content::boundedTexts(clouds, "nodes", kMaxNames))
        if (Object* cloud = screens::findNode(root, path))
            wire<FloatingUIImage>(*cloud, [&](FloatingUIImage& f) {
                f.moveArea = clouds.vec2("moveArea", f.moveArea);
                f.speed = clouds.real("speed", f.speed);
                f.minAlpha = clouds.real("minAlpha", f.minAlpha);
                f.maxAlpha = clouds.real("maxAlpha", f.maxAlpha);
            });

    const Reader grass = fx.child("grass");
    if (Object* band = screens::findNode(root, grass.text("node", "Grass"))) {
        auto& raw = band->addComponent<engine::RawImage>();
        raw.raycastTarget = false;
        if (auto tex = app.service<engine::SpriteCache>().texture(grass.text("picture", "ground_tile"))) {
            tex->setWrap(engine::TextureWrap::Repeat);
            raw.texture = tex;
        }
        const engine::Vec2 tiles = grass.vec2("tiles", {1.f, 1.f});
        raw.uvRect = {0.f, 0.f, tiles.x, tiles.y};
        const engine::Vec2 speed = grass.vec2("speed", {});
        wire<Scroller>(*band, [&](Scroller& s) {
            s._img = &raw;
            s._x = speed.x;
            s._y = speed.y;
        });
    }

    const Reader mascot = fx.child("mascot");
    if (Object* hen = screens::findNode(root, mascot.text("node", "Hen"))) {
        const std::vector<engine::SpritePtr> frames = sprites(app, mascot, "frames");
        wire<UISpriteSwitcher>(*hen, [&](UISpriteSwitcher& s) {
            if (!frames.empty()) s.spriteA = frames.front();
            if (frames.size() > 1) s.spriteB = frames[1];
            s.SetSpeed(mascot.real("secondsPerFrame", s.secondsPerFrame));
        });
    }

    const Reader ornaments = fx.child("ornaments");
    auto& slide = root->addComponent<FadeMoveRightImage>();
    for (const std::string& path : content::boundedTexts(ornaments, "nodes", kMaxNames))
        if (auto* img = screens::find<engine::Image>(root, path)) slide.images.push_back(img);
    slide.moveDistance = ornaments.real("moveDistance", slide.moveDistance);
    slide.duration = ornaments.real("duration", slide.duration);
    if (Object* play = screens::findNode(root, ornaments.text("pressed", "Play"))) {
        auto& trigger = play->addComponent<engine::EventTrigger>();
        trigger.pointerDown.subscribe(slide, [&slide](engine::PointerEvent&) { slide.Play(); });
    }
    placeCursor(root, fx.child("cursor"));
}

void placeHubEffects(Object& canvas, const Reader& fx) {
    Object* root = &canvas;
    // The trail is the effects' own node tree, laid over the hub's interface.
    if (fx.has("trail")) screens::build(canvas, fx.child("trail"));
    placeCursor(root, fx.child("cursor"));
    const Reader pulse = fx.child("pulse");
    for (const std::string& path : content::boundedTexts(pulse, "nodes", kMaxNames))
        if (Object* o = screens::findNode(root, path))
            wire<SmoothScalePulse>(*o, [&](SmoothScalePulse& p) {
                p.scaleAmount = pulse.real("scaleAmount", p.scaleAmount);
                p.speed = pulse.real("speed", p.speed);
            });
    const Reader hover = fx.child("hover");
    for (const std::string& path : content::boundedTexts(hover, "nodes", kMaxNames))
        if (Object* o = screens::findNode(root, path))
            wire<newHoverUI>(*o, [&](newHoverUI& h) { h.scaleMultiplier = hover.real("scale", h.scaleMultiplier); });
}

void placeSkillTreeEffects(Object* tree) {
    if (!tree) return;
    const nlohmann::json data = content::loadData("menu.json");
    const Reader fx = Reader(data, "menu.json").child("skillTreeEffects");
    const Reader items = fx.child("floating");
    std::vector<engine::SpritePtr> pictures = sprites(tree->app(), items, "sprites");
    Object* layer = screens::build(*tree, items.child("node"));
    if (!layer) return;
    layer->transform().setSiblingIndex(0);  // behind the tree's content
    wire<BgFloatingItems>(*layer, [&](BgFloatingItems& b) {
        b.sprites = std::move(pictures);
        b.opacity = items.real("opacity", b.opacity);
        b.spriteScale = items.real("scale", b.spriteScale);
    });
}

void placeHubEffects(Object& canvas) {
    const nlohmann::json data = content::loadData("menu.json");
    placeHubEffects(canvas, Reader(data, "menu.json").child("hubEffects"));
}

}  // namespace game
