/*
 * Decorates built screens with visual and sound effects by looking nodes up by path and adding
 * effect components whose settings come from JSON. The menu's entry point takes a reader from its
 * caller, while the hub and skill tree ones can load menu.json themselves. Lookups happen once,
 * during the call, so the screen's nodes must exist beforehand; a path that finds nothing mostly
 * just skips that effect. Components are added without checking for earlier ones, so a second call
 * on the same screen would stack them. The menu and the hub share the cursor helper, and the
 * sprite list helper serves the menu and the skill tree.
 */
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
#include "game/scenes/content_fields.h"
#include "game/scenes/screen_builder.h"

namespace game {

using content::Reader;
using engine::Object;

namespace {

engine::SpritePtr sprite(engine::App& app, const std::string& name) {
    return app.service<engine::SpriteCache>().get(name);
}

// Keeps the order of the names but drops those that give no sprite, so positions can shift: of
// three names with the second missing, the third ends up at index 1. The result may be empty.
std::vector<engine::SpritePtr> sprites(engine::App& app, const Reader& r, const std::string& key) {
    std::vector<engine::SpritePtr> out;
    for (const std::string& name : content::boundedTexts(r, key, content::kMaxNames))
        if (engine::SpritePtr s = sprite(app, name)) out.push_back(s);
    return out;
}

// The trail's dots under `trailPath` and the cursor picture; the head is the first child.
void placeCursor(Object* root, const Reader& r) {
    // Without a trail node the component sits on the root itself and its list of trail images gets
    // nothing from here. The root must not be null, since it is dereferenced in that case.
    Object* trail = screens::findNode(root, r.text("trail", "Trail"));
    Object& owner = trail ? *trail : *root;
    auto& c = owner.addComponent<CursorSet>();
    content::apply(r, c,
                   {{"defaultCursor", &CursorSet::defaultCursor},
                    {"cursorVisibility", &CursorSet::cursorVisibility},
                    {"cursorOffset", &CursorSet::cursorOffset}});
    // Children are taken in sibling order, which is what makes the first child the head. Those
    // without a RectTransform are skipped, so the list can be shorter than the child count.
    if (trail)
        for (engine::Transform* dot : trail->transform().children())
            if (auto* rect = dot->object().getComponent<engine::RectTransform>()) c.trailImages.push_back(rect);
}

// Gives each listed button that is found its hover sound, growth and sparkles, all from the same
// settings. "playingSparkles" is compared with the whole path as text, so it must be spelled
// exactly as in "buttons"; otherwise no button sparkles from the start and all wait for the
// pointer.
void placeButtons(Object* root, const Reader& fx) {
    engine::App& app = root->app();
    const std::vector<std::string> buttons = content::boundedTexts(fx, "buttons", content::kMaxNames);
    const std::string playing = fx.text("playingSparkles", "Play");
    const Reader sparkles = fx.child("sparkles");
    const Reader hover = fx.child("hover");
    const engine::AudioClipPtr hoverClip = app.service<engine::AudioService>().clip(hover.text("sound", "hover"));
    std::vector<engine::Ref<engine::Label>> texts;
    for (const std::string& path : buttons) {
        Object* b = screens::findNode(root, path);
        if (!b) continue;
        // The label is looked up below the button, so "Play" leads to "Play/Text". A button
        // without one still gets the other effects and is only absent from the text polish.
        if (auto* text = screens::find<engine::Label>(root, path + "/Text")) texts.push_back(text);
        // The grow-and-sound replaces the menu's plain hover sound on this button.
        if (auto* plain = b->getComponent<MenuButtonSounds>()) plain->hoverClip = nullptr;
        auto& source = b->addComponent<engine::AudioSource>();
        source.playOnAwake = false;
        source.setOutputGroup(engine::AudioGroup::SFX);
        source.setClip(hoverClip);
        // The source's current volume is the fallback, so leaving "volume" out keeps the
        // component's own default.
        source.setVolume(hover.real("volume", source.volume()));
        auto& h = b->addComponent<HoverButtonSoundManager>();
        content::apply(hover, h, {{"hoverScale", &HoverButtonSoundManager::hoverScale}});
        h.audioSource = &source;
        auto& fxDots = b->addComponent<UIButtonSparkleFX>();
        fxDots.playOnEnable = path == playing;
        content::apply(sparkles, fxDots,
                       {{"rate", &UIButtonSparkleFX::rate},
                        {"maxAlive", &UIButtonSparkleFX::maxAlive},
                        {"color", &UIButtonSparkleFX::color},
                        {"bringToFront", &UIButtonSparkleFX::bringToFront}});
        // The button that sparkles on enable gets no trigger, because a pointer leaving it would
        // otherwise stop its sparkles. The lambdas refer to the component on the button, not to a
        // loop variable, so they stay valid after this pass ends.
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
        content::apply(bg, sky->addComponent<MenuSoftBackground>(),
                       {{"topColor", &MenuSoftBackground::topColor},
                        {"bottomColor", &MenuSoftBackground::bottomColor},
                        {"centerGlow", &MenuSoftBackground::centerGlow},
                        {"centerStrength", &MenuSoftBackground::centerStrength},
                        {"resolution", &MenuSoftBackground::resolution}});
    const Reader drift = fx.child("backdrop");
    if (Object* area = screens::findNode(root, drift.text("node", "Backdrop")))
        area->addComponent<MenuBackdropDriftFX>().sprites = sprites(app, drift, "sprites");
    const Reader title = fx.child("title");
    if (auto* label = screens::find<engine::Label>(root, title.text("node", "Banner/Title")))
        content::apply(title, label->object().addComponent<WaveSoftColorText>(),
                       {{"waveHeight", &WaveSoftColorText::waveHeight}, {"waveSpeed", &WaveSoftColorText::waveSpeed}});
    placeButtons(root, fx);

    const Reader clouds = fx.child("clouds");
    for (const std::string& path : content::boundedTexts(clouds, "nodes", content::kMaxNames))
        if (Object* cloud = screens::findNode(root, path))
            content::apply(clouds, cloud->addComponent<FloatingUIImage>(),
                           {{"moveArea", &FloatingUIImage::moveArea},
                            {"speed", &FloatingUIImage::speed},
                            {"minAlpha", &FloatingUIImage::minAlpha},
                            {"maxAlpha", &FloatingUIImage::maxAlpha}});

    const Reader grass = fx.child("grass");
    if (Object* band = screens::findNode(root, grass.text("node", "Grass"))) {
        auto& raw = band->addComponent<engine::RawImage>();
        raw.raycastTarget = false;
        if (auto tex = app.service<engine::SpriteCache>().texture(grass.text("picture", "ground_tile"))) {
            // Repeat is needed because the coordinates go past 1 as soon as "tiles" does: with {4,
            // 1} the picture is laid four times across the band. The mode is set on the texture
            // itself, not on this image alone.
            tex->setWrap(engine::TextureWrap::Repeat);
            raw.texture = tex;
        }
        const engine::Vec2 tiles = grass.vec2("tiles", {1.f, 1.f});
        raw.uvRect = {0.f, 0.f, tiles.x, tiles.y};
        auto& scroll = band->addComponent<Scroller>();
        scroll._img = &raw;
        content::apply(grass, scroll, {{"_x", &Scroller::_x}, {"_y", &Scroller::_y}});
    }

    const Reader mascot = fx.child("mascot");
    if (Object* hen = screens::findNode(root, mascot.text("node", "Hen"))) {
        // Only the first two sprites that loaded are used. If the first name fails, the second
        // picture becomes spriteA; with a single sprite spriteB keeps its default.
        const std::vector<engine::SpritePtr> frames = sprites(app, mascot, "frames");
        auto& s = hen->addComponent<UISpriteSwitcher>();
        if (!frames.empty()) s.spriteA = frames.front();
        if (frames.size() > 1) s.spriteB = frames[1];
        content::apply(mascot, s, {{"secondsPerFrame", &UISpriteSwitcher::secondsPerFrame}});
    }

    const Reader ornaments = fx.child("ornaments");
    // Added to the root even when no ornament is found, so the press handler below always has a
    // component to refer to.
    auto& slide = root->addComponent<FadeMoveRightImage>();
    for (const std::string& path : content::boundedTexts(ornaments, "nodes", content::kMaxNames))
        if (auto* img = screens::find<engine::Image>(root, path)) slide.images.push_back(img);
    content::apply(ornaments, slide,
                   {{"moveDistance", &FadeMoveRightImage::moveDistance}, {"duration", &FadeMoveRightImage::duration}});
    if (Object* play = screens::findNode(root, ornaments.text("pressed", "Play"))) {
        auto& trigger = play->addComponent<engine::EventTrigger>();
        // Reacts to the press itself, so the slide starts before the button is released.
        trigger.pointerDown.subscribe(slide, [&slide](engine::PointerEvent&) { slide.Play(); });
    }
    placeCursor(root, fx.child("cursor"));
}

void placeHubEffects(Object& canvas, const Reader& fx) {
    Object* root = &canvas;
    // The trail is the effects' own node tree, laid over the hub's interface.
    if (fx.has("trail")) screens::build(canvas, fx.child("trail"));
    // Has to follow the build of the trail, because the helper searches for the trail node once.
    // Run earlier, it would miss the new dots and fall back to the canvas.
    placeCursor(root, fx.child("cursor"));
    const Reader pulse = fx.child("pulse");
    for (const std::string& path : content::boundedTexts(pulse, "nodes", content::kMaxNames))
        if (Object* o = screens::findNode(root, path))
            content::apply(pulse, o->addComponent<SmoothScalePulse>(),
                           {{"scaleAmount", &SmoothScalePulse::scaleAmount}, {"speed", &SmoothScalePulse::speed}});
    const Reader hover = fx.child("hover");
    for (const std::string& path : content::boundedTexts(hover, "nodes", content::kMaxNames))
        if (Object* o = screens::findNode(root, path))
            content::apply(hover, o->addComponent<newHoverUI>(), {{"scaleMultiplier", &newHoverUI::scaleMultiplier}});
}

// Adds one layer of floating pictures to the tree. The layer takes sibling index 0 and moves the
// tree's other children up by one, so they should be found by path, as buildHubSkillTree does, and
// not by index. If the layer cannot be built, the tree is left without the effect.
void placeSkillTreeEffects(Object* tree) {
    if (!tree) return;
    const nlohmann::json data = content::loadData("menu.json");
    const Reader fx = Reader(data, "menu.json").child("skillTreeEffects");
    const Reader items = fx.child("floating");
    std::vector<engine::SpritePtr> pictures = sprites(tree->app(), items, "sprites");
    Object* layer = screens::build(*tree, items.child("node"));
    if (!layer) return;
    layer->transform().setSiblingIndex(0);  // behind the tree's content
    auto& floating = layer->addComponent<BgFloatingItems>();
    floating.sprites = std::move(pictures);
    content::apply(items, floating,
                   {{"opacity", &BgFloatingItems::opacity}, {"spriteScale", &BgFloatingItems::spriteScale}});
}

// Reads the "hubEffects" section and hands it to the overload above; the parsed document stays
// alive until that call returns.
void placeHubEffects(Object& canvas) {
    const nlohmann::json data = content::loadData("menu.json");
    placeHubEffects(canvas, Reader(data, "menu.json").child("hubEffects"));
}

}  // namespace game
