// The settings window, the first-start screen-size panel and the music players, from
// content/data/settings.json:
//   "sortingOrder"  the settings canvas's place: above every scene, below the loading screen
//   "music"         "playlist" (clip names), the first track of the menu and of the hub
//                   ("menuFirstTrack", "hubFirstTrack") and the levels' "levelLoop"
//   "dropdownList"  the look of an open size list: "sprite", "itemHeight", "itemFontSize"
//   "window"        the settings window's tree; "firstStart" the first-start panel's tree
// Every source here feeds the Music group; the buttons sound like the menu's ("sounds" of
// menu.json).
#include "game/scenes/settings_screens.h"

#include "engine/audio/audio_service.h"
#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/render/sprite_cache.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "game/flow/audio_settings_controller.h"
#include "game/flow/graphics_settings.h"
#include "game/flow/hub_only_music.h"
#include "game/flow/menu_button_sounds.h"
#include "game/flow/modal_blocker.h"
#include "game/flow/random_background_music.h"
#include "game/flow/settings_window.h"
#include "game/scenes/content.h"
#include "game/scenes/content_bounds.h"
#include "game/scenes/content_fields.h"
#include "game/scenes/hub_parts.h"
#include "game/scenes/screen_builder.h"

namespace game {

using content::Reader;
using engine::Object;

namespace {

struct Data {
    nlohmann::json json = content::loadData("settings.json");
    Reader root{json, "settings.json"};
};

engine::AudioClipPtr clip(engine::App& app, const std::string& name) {
    if (name.empty()) return nullptr;
    engine::AudioClipPtr c = app.service<engine::AudioService>().clip(name);
    return c && !c->empty() ? c : nullptr;
}

// Music is read when it is first queued to play: a playlist holds its tracks unread, and only
// a file already found missing drops out of it here.
engine::AudioClipPtr track(engine::App& app, const std::string& name) {
    if (name.empty()) return nullptr;
    engine::AudioClipPtr c = app.service<engine::AudioService>().clips().getOnDemand(name);
    return c && !c->knownEmpty() ? c : nullptr;
}

engine::AudioSource& musicSource(Object& o) {
    auto& source = o.addComponent<engine::AudioSource>();
    source.playOnAwake = false;
    source.setOutputGroup(engine::AudioGroup::Music);
    return source;
}

void buttonSounds(Object& root) {
    const nlohmann::json data = content::loadData("menu.json");
    const Reader sounds = Reader(data, "menu.json").child("sounds");
    auto& source = root.addComponent<engine::AudioSource>();
    source.playOnAwake = false;
    source.setOutputGroup(engine::AudioGroup::SFX);
    const engine::AudioClipPtr hover = clip(root.app(), sounds.text("hover", "hover"));
    const engine::AudioClipPtr click = clip(root.app(), sounds.text("click", "click"));
    for (engine::Button* b : root.getComponentsInChildren<engine::Button>(true)) {
        auto& s = b->object().addComponent<MenuButtonSounds>();
        s.source = &source;
        s.hoverClip = hover;
        s.clickClip = click;
        s.volume = static_cast<float>(sounds.real("volume", 1.f));
    }
}

engine::Slider* makeSlider(Object* window, const std::string& path) {
    Object* node = screens::findNode(window, path);
    if (!node) return nullptr;
    auto& slider = node->addComponent<engine::Slider>();
    slider.fillRect = screens::find<engine::RectTransform>(node, "FillArea/Fill");
    slider.handleRect = screens::find<engine::RectTransform>(node, "HandleArea/Handle");
    slider.targetGraphic = screens::find<engine::Graphic>(node, "HandleArea/Handle");
    return &slider;
}

engine::Dropdown* makeDropdown(Object* root, const std::string& path, const Reader& look) {
    Object* node = screens::findNode(root, path);
    if (!node) return nullptr;
    auto& d = node->addComponent<engine::Dropdown>();
    d.captionText = screens::find<engine::Label>(node, "Caption");
    if (const std::string sprite = look.text("sprite", ""); !sprite.empty()) {
        const auto& kit = screens::kit(root->app());
        d.listSprite = root->app().service<engine::SpriteCache>().get(sprite, {0.5f, 0.5f}, 100.f, kit.border(sprite));
    }
    content::apply(look, d,
                   {{"itemHeight", &engine::Dropdown::itemHeight}, {"itemFontSize", &engine::Dropdown::itemFontSize}});
    return &d;
}

void buildSettingsCanvas(engine::App& app, const Reader& root) {
    Object& canvas = screens::makeCanvas(app.activeScene(), "SettingsCanvas", root.integer("sortingOrder", 800));
    canvas.setActive(false);  // the controllers start once every field is wired
    app.dontDestroyOnLoad(canvas);
    Object* window = screens::build(canvas, root.child("window"));

    auto& audio = canvas.addComponent<AudioSettingsController>();
    audio.audioMixer = &app.service<engine::AudioService>().mixer();
    auto& graphics = canvas.addComponent<GraphicsSettings>();
    auto& settings = canvas.addComponent<SettingsWindow>();
    settings.graphics = &graphics;
    if (window) {
        window->addComponent<ModalBlocker>();
        settings.window = window;
        audio.musicSlider = makeSlider(window, "Panel/Music/Slider");
        audio.sfxSlider = makeSlider(window, "Panel/Effects/Slider");
        if (engine::Dropdown* d = makeDropdown(window, "Panel/ScreenSize/Dropdown", root.child("dropdownList"))) {
            graphics.resolutionDropdown = d;
            d->onValueChanged.subscribe(graphics, [&graphics](int i) { graphics.OnResolutionDropdownChanged(i); });
        }
        if (Object* node = screens::findNode(window, "Panel/FullScreen/Toggle")) {
            auto& toggle = node->addComponent<engine::Toggle>();
            toggle.graphic = screens::find<engine::Graphic>(node, "Check");
            graphics.fullscreenToggle = &toggle;
            settings.fullscreenToggle = &toggle;
            toggle.onValueChanged.subscribe(graphics, [&graphics](bool on) { graphics.OnFullscreenToggleChanged(on); });
        }
        screens::onClick(window, "Panel/Close", settings, [&settings] { settings.Close(); });
        buttonSounds(*window);
    }
    canvas.setActive(true);
}

void buildLevelMusic(engine::App& app, const Reader& music) {
    Object& o = app.createObject("LevelMusic");
    o.setActive(false);
    app.dontDestroyOnLoad(o);
    engine::AudioSource& source = musicSource(o);
    source.setClip(track(app, music.text("levelLoop", "")));
    o.addComponent<HubOnlyMusic>();
    // The player wakes with the first scene: in the untitled scene the game starts in, it would
    // read the levels' loop and play it for the frames before the menu.
    app.sceneLoaded.subscribe(source, [&o](engine::Scene&) {
        if (!o.activeSelf()) o.setActive(true);
    });
}

void buildPlaylist(engine::Scene& scene, const Reader& music, const std::string& firstTrackKey) {
    engine::App& app = scene.app();
    Object& o = scene.createObject("BackgroundMusic");
    o.setActive(false);  // created once its playlist is in place
    musicSource(o);
    auto& player = o.addComponent<RandomBackgroundMusic>();
    // Each scene brings its own player, so a level plays its own loop alone.
    player.dontDestroyOnLoad = false;
    for (const std::string& name : content::boundedTexts(music, "playlist", content::kMaxNames))
        if (engine::AudioClipPtr c = track(app, name)) player.musicTracks.push_back(c);
    player.firstTrackOverride = track(app, music.text(firstTrackKey, ""));
    o.setActive(true);
}

}  // namespace

void createSettingsObjects(engine::App& app) {
    const Data d;
    buildSettingsCanvas(app, d.root);
    buildLevelMusic(app, d.root.child("music"));
}

void buildMenuSettings(engine::Scene& scene, Object& canvas, Object* menu) {
    const Data d;
    buildPlaylist(scene, d.root.child("music"), "menuFirstTrack");
    if (Object* panel = screens::build(canvas, d.root.child("firstStart"))) {
        // On the canvas, not on the panel: a hidden panel would never start it.
        auto& first = canvas.addComponent<GraphicsSettingsBeginning>();
        first.ResolutionPanel = panel;
        panel->addComponent<ModalBlocker>();
        if (engine::Dropdown* dd = makeDropdown(panel, "Panel/Dropdown", d.root.child("dropdownList"))) {
            first.resolutionDropdown = dd;
            dd->onValueChanged.subscribe(first, [&first](int i) { first.OnResolutionDropdownChanged(i); });
        }
        engine::Ref<Object> ref = panel;
        screens::onClick(panel, "Panel/OK", first, [ref] {
            if (ref) ref->setActive(false);
        });
        buttonSounds(*panel);
    }
    if (menu) wireSettingsButton(menu, "Settings");
}

void buildHubMusic(HubParts& parts) {
    const Data d;
    buildPlaylist(parts.scene, d.root.child("music"), "hubFirstTrack");
}

void wireSettingsButton(Object* root, const std::string& path) {
    auto* button = screens::find<engine::Button>(root, path);
    if (!button) return;
    button->onClick.subscribe(*button, [&app = root->app()] {
        if (auto* settings = app.findObjectOfType<SettingsWindow>())
            settings->Open();
        else
            engine::logWarning("Settings: no settings window to open");
    });
}

}  // namespace game
