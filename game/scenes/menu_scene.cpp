// The main menu, from content/data/menu.json:
//   "menu"          the backdrop, title banner, Play, Quit and the link buttons
//   "languages"     the language button and its flag column (game/scenes/menu_languages.h)
//   "escape"        the Escape panel (Resume, Quit); a modal panel
//   "developer"     the developer panel, built only with --dev: cheat field, Gold buttons, resets
//   "dataDeleted"   the popup a reset shows; it hides itself
//   "links"         node path under the menu -> web address of that link button
//   "developerGold" node path under the developer panel -> the Gold that button adds
//   "sounds"        the buttons' "click" and "hover" sounds and their volume (SFX group)
// The hub's Escape panel comes from the same file ("hubMenuButton", "hubEscape").
#include "game/scenes/menu_scene.h"

#include <string>

#include "engine/audio/audio_service.h"
#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/locale/localized_text.h"
#include "engine/ui/input_field.h"
#include "engine/ui/label.h"
#include "engine/ui/selectable.h"
#include "game/flow/menu_button_sounds.h"
#include "game/flow/modal_blocker.h"
#include "game/flow/open_link.h"
#include "game/flow/scene_transition.h"
#include "game/flow/zq_main_menu_manager.h"
#include "game/player_data/cheat_panel.h"
#include "game/player_data/reset_tools.h"
#include "game/scenes/content.h"
#include "game/scenes/hub_parts.h"
#include "game/scenes/menu_effects.h"
#include "game/scenes/menu_languages.h"
#include "game/scenes/screen_builder.h"
#include "game/scenes/settings_screens.h"

namespace game {

using content::Reader;
using engine::Object;

namespace {

// Read when the main menu is built, so a change made while the menu is up shows at its next load.
bool g_developerMode = false;

// Gives every button under `root` the menu's sounds on one shared source.
void addButtonSounds(Object& root, const Reader& sounds, engine::AudioSource& source) {
    auto& audio = root.app().service<engine::AudioService>();
    auto clip = [&](const char* key) {
        // The key doubles as the default name: without a "hover" entry the clip called "hover" is
        // asked for. A clip that is absent or empty becomes null.
        engine::AudioClipPtr c = audio.clip(sounds.text(key, key));
        return c && !c->empty() ? c : nullptr;
    };
    const engine::AudioClipPtr hover = clip("hover"), click = clip("click");
    const float volume = sounds.real("volume", 1.f);
    for (engine::Button* b : root.getComponentsInChildren<engine::Button>(true)) {
        auto& s = b->object().addComponent<MenuButtonSounds>();
        s.source = &source;
        s.hoverClip = hover;
        s.clickClip = click;
        s.volume = volume;
    }
}

// Adds a new source at each call, so it is called once per canvas and the result shared by that
// canvas's buttons.
engine::AudioSource& sfxSource(Object& o) {
    auto& source = o.addComponent<engine::AudioSource>();
    source.playOnAwake = false;
    source.setOutputGroup(engine::AudioGroup::SFX);
    return source;
}

template <class F>
void onClick(Object* root, const std::string& path, engine::Component& owner, F&& fn) {
    // A path without a button subscribes nothing. Callers pass as owner the component their
    // handler captures by reference, so a new handler should keep the two the same.
    if (auto* b = screens::find<engine::Button>(root, path)) b->onClick.subscribe(owner, std::forward<F>(fn));
}

// The persistent wipe when there is one; a direct load otherwise.
void wipeTo(engine::App& app, ZQ_MainMenuManager& menu, const std::string& scene) {
    // The return below keeps the scene from being loaded a second time by the fallback.
    if (auto* wipe = app.findObjectOfType<SceneTransition>()) {
        wipe->LoadScene(scene);
        return;
    }
    engine::logWarning("No scene transition; loading '", scene, "' directly");
    menu.LoadLevel(scene);
}

void buildDeveloperPanel(Object& canvas, const Reader& root, ZQ_MainMenuManager& menu, Object* dataDeleted) {
    Object* dev = screens::build(canvas, root.child("developer"));
    if (!dev) return;
    // The cheat component is added only along with its field, so it starts with an input to read.
    if (Object* field = screens::findNode(dev, "CheatField")) {
        auto& input = field->addComponent<engine::InputField>();
        input.textComponent = screens::find<engine::Label>(field, "Text");
        input.placeholder = screens::find<engine::Label>(field, "Placeholder");
        dev->addComponent<CheatPanel>().inputField = &input;
    }
    const Reader gold = root.child("developerGold");
    // items() would also walk an array, with its indices as keys, so only an object is taken as a
    // table of paths.
    if (gold.node().is_object())
        for (auto& [path, value] : gold.node().items()) {
            // Captured by value below, because this local ends with each pass of the loop while
            // the click handler lives on.
            const int amount = gold.integer(path, 0);
            onClick(dev, path, menu, [&menu, amount] { menu.addMoney(amount); });
            // The caption gets the amount as its argument, with a plus sign put before positive
            // ones: 500 shows as "+500", -200 as "-200" and 0 as "0".
            if (auto* text = screens::find<engine::Label>(dev, path + "/Text"))
                if (auto* key = text->getComponent<engine::LocalizedText>())
                    key->setArgs({(amount > 0 ? "+" : "") + std::to_string(amount)});
        }
    auto& resets = dev->addComponent<ResetSaveButton>();
    auto& wipe = dev->addComponent<ResetPlayerData>();
    engine::Ref<Object> popup = dataDeleted;
    // The popup is null when its section did not build, hence the check; the resets work without
    // it. Both handlers hold their own copy of this lambda, since they outlive the function.
    auto show = [popup] {
        if (popup) popup->setActive(true);
    };
    // The reset comes first, so the popup appears only once ResetSave has returned.
    onClick(dev, "ResetSave", resets, [&resets, show] {
        resets.ResetSave();
        show();
    });
    onClick(dev, "ResetAll", wipe, [&wipe, show] {
        wipe.ResetAllData();
        show();
    });
}

void buildMenu(engine::Scene& scene) {
    engine::App& app = scene.app();
    const nlohmann::json data = content::loadData("menu.json");
    const Reader root(data, "menu.json");

    Object& canvas = screens::makeCanvas(scene, "Canvas");
    // Later siblings draw on top, so the order of these builds matters: the Escape panel lies over
    // the menu and the popup over both, unless a node has a canvas of its own.
    Object* menuUi = screens::build(canvas, root.child("menu"));
    Object* esc = screens::build(canvas, root.child("escape"));
    buildLanguageMenu(canvas, root.child("languages"));
    Object* popup = screens::build(canvas, root.child("dataDeleted"));

    // The manager has an object of its own, so it exists even when the menu or the Escape panel
    // could not be built. The handlers below all rely on it.
    Object& managerObject = scene.createObject("MainMenuManager");
    auto& menu = managerObject.addComponent<ZQ_MainMenuManager>();
    if (esc) {
        esc->addComponent<ModalBlocker>();
        menu.escPanel = esc;
        // Resume uses the same toggle that opens the panel. It sits on the panel itself, so a
        // click on it finds the panel open.
        onClick(esc, "Panel/Resume", menu, [&menu] { menu.ToggleEscPanel(); });
        onClick(esc, "Panel/Quit", menu, [&menu] { menu.QuitGame(); });
    }
    if (popup) popup->addComponent<DataDeletedLock>();
    if (menuUi) {
        onClick(menuUi, "Play", menu, [&app, &menu] { wipeTo(app, menu, "HUBScene"); });
        onClick(menuUi, "Quit", menu, [&menu] { menu.QuitGame(); });
        const Reader links = root.child("links");
        if (links.node().is_object())
            for (auto& [path, value] : links.node().items()) {
                Object* node = screens::findNode(menuUi, path);
                // A path that names no node costs only that link; findNode has already logged it.
                if (!node) continue;
                auto& link = node->addComponent<OpenURLButton>();
                link.url = links.text(path, "");
                // The handler belongs to the link component just added to this node, and each link
                // carries its own address.
                onClick(menuUi, path, link, [&link] { link.Open(); });
            }
    }
    if (g_developerMode) buildDeveloperPanel(canvas, root, menu, popup);
    // Reaches only buttons that already exist under the canvas, so it follows the builds above,
    // the developer panel's included. A screen added after this call gets no sounds from it.
    addButtonSounds(canvas, root.child("sounds"), sfxSource(canvas));
    buildMenuSettings(scene, canvas, menuUi);
    placeMenuEffects(menuUi, root.child("effects"));
}

}  // namespace

void setDeveloperMode(bool on) { g_developerMode = on; }
bool developerMode() { return g_developerMode; }

// Nothing is built here: buildMenu runs when the scene is loaded. The name must match the one the
// hub's Escape panel passes to wipeTo.
void registerMenuScene(engine::App& app) { app.registerScene("MainMenu", buildMenu); }

void buildHubEscapePanel(HubParts& parts) {
    engine::Scene& scene = parts.scene;
    engine::App& app = scene.app();
    const nlohmann::json data = content::loadData("menu.json");
    const Reader root(data, "menu.json");
    // Sorting order 50 puts this canvas above those of a lower order, whatever order they were
    // made in.
    Object& canvas = screens::makeCanvas(scene, "EscapeCanvas", 50);
    Object* button = screens::build(canvas, root.child("hubMenuButton"));
    Object* esc = screens::build(canvas, root.child("hubEscape"));

    Object& managerObject = scene.createObject("HubMenuManager");
    auto& menu = managerObject.addComponent<ZQ_MainMenuManager>();
    // Set whether or not the panel builds, so the record has a manager even when "hubEscape" is
    // absent from the file.
    parts.escapeMenu = &menu;
    // The built root is itself the button here, so its component is taken directly instead of
    // through a path.
    if (button)
        if (auto* b = button->getComponent<engine::Button>())
            b->onClick.subscribe(menu, [&menu] { menu.ToggleEscPanel(); });
    if (esc) {
        esc->addComponent<ModalBlocker>();
        menu.escPanel = esc;
        onClick(esc, "Panel/Resume", menu, [&menu] { menu.ToggleEscPanel(); });
        onClick(esc, "Panel/MainMenu", menu, [&app, &menu] { wipeTo(app, menu, "MainMenu"); });
        wireSettingsButton(esc, "Panel/Settings");
        onClick(esc, "Panel/Quit", menu, [&menu] { menu.QuitGame(); });
    }
    // This canvas gets its own source, and buttons on the hub's other canvases are not touched.
    addButtonSounds(canvas, root.child("sounds"), sfxSource(canvas));
}

}  // namespace game
