// The "Demo" scene: everything the interface and the sprites can show on one screen, built from
// content/data/demo.json.
#include "game/scenes/demo_scene.h"

#include <string>
#include <vector>

#include "engine/core/app.h"
#include "engine/locale/localization.h"
#include "engine/locale/localized_text.h"
#include "engine/render/camera.h"
#include "engine/render/render_service.h"
#include "engine/render/sprite_cache.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_service.h"
#include "game/scenes/content.h"
#include "game/scenes/screen_builder.h"

namespace game {

namespace {

using namespace engine;

// Creates the camera, the sprites and the damage number directly in the scene, outside the canvas.
// Only the trees and the damage text come from `data`; the rest is fixed here.
void buildWorld(Scene& scene, const content::Reader& data) {
    App& app = scene.app();
    SpriteCache& sprites = app.service<SpriteCache>();
    Object& cam = scene.createObject("Main Camera");
    cam.setTag("MainCamera");
    cam.transform().setPosition({0, 0, -10});
    Camera& camera = cam.addComponent<Camera>();
    camera.orthographicSize = 5.4f;

    // Makes one sprite object at z 0 and returns it, so that a caller can go on to scale or turn
    // it, as the background and the log do.
    auto place = [&](const std::string& name, SpritePtr sprite, Vec2 pos, const std::string& layer,
                     int order) -> Object& {
        Object& o = scene.createObject(name);
        o.transform().setPosition({pos.x, pos.y, 0});
        auto& sr = o.addComponent<SpriteRenderer>();
        sr.sprite = std::move(sprite);
        sr.sortingLayerName = layer;
        sr.sortingOrder = order;
        return o;
    };
    place("Background", sprites.get("background_gathering"), {0, 0}, "Default", -100)
        .transform()
        .setLocalScale({1.f, 1.f, 1});
    // An entry may leave out fields: the sprite is then "tree_1" and the order 0. The trees share
    // the background's layer, whose order of -100 keeps it behind them as long as their orders are
    // higher.
    for (const content::Reader& t : data.array("trees"))
        place("Tree", sprites.get(t.text("sprite", "tree_1"), {0.5f, 0.04f}), t.vec2("position", {}), "Default",
              t.integer("order", 0));
    // On the later layer, so it covers the tree though its order is lower.
    place("Flying log", sprites.get("log"), {4.0f, -2.9f}, "UI", -5).transform().setLocalRotationZ(25.f);

    // On the log's layer, with order 100 against the log's -5, so the text is drawn over the log
    // where they meet.
    Object& damage = scene.createObject("Damage");
    damage.transform().setPosition({6.6f, -2.2f, 0});
    WorldLabel& dl = damage.addComponent<WorldLabel>();
    dl.setText(data.text("damage", "+25"));
    dl.setFontSize(0.7f);
    dl.setFontStyle(FontStyle::Bold);
    dl.setColor(Color::rgb8(255, 213, 74));
    dl.setOutlineColor(Color::black().withAlpha(0.85f));
    dl.setOutlineWidth(0.23f);
    dl.sortingLayerName = "UI";
    dl.sortingOrder = 100;
}

// The interface is the "screen" tree of demo.json; this only wires the controls to it.
void buildInterface(Scene& scene, const content::Reader& data) {
    // Controls are found by their path in the built tree, and each block is skipped when its node
    // is absent, so renaming a node in demo.json silently drops its control. The handlers run
    // after this function has returned, so they capture copies and never its locals by reference.
    App& app = scene.app();
    Object& canvas = screens::makeCanvas(scene, "Canvas");
    Object* ui = screens::build(canvas, data.child("screen"));
    // Without a tree there is nothing to wire, and the canvas stays empty.
    if (!ui) return;
    const Color highlight = data.color("highlightColor", Color::yellow());

    Label* status = screens::find<Label>(ui, "Controls/Status");
    // Shows a localized message in the status label. The label is held through a Ref and looked up
    // on each call, so a missing or destroyed label makes this do nothing. The handlers below each
    // keep their own copy.
    auto say = [status = Ref<Label>(status)](const std::string& key, std::vector<std::string> args) {
        if (Label* l = status.get()) setLocalizedText(*l, key, std::move(args));
    };

    // Button: counts its clicks.
    if (auto* button = screens::find<Button>(ui, "Controls/Button")) {
        // The count is shared because it must outlive this function and stay one number even if
        // the handler is copied. It is raised before it is shown, so the first click reads 1.
        auto clicks = std::make_shared<int>(0);
        button->onClick.subscribe(*button, [say, clicks] { say("demo.clicked", {std::to_string(++*clicks)}); });
    }

    // Slider: the track, its fill and the coin handle.
    if (Object* track = screens::findNode(ui, "Controls/Slider")) {
        Slider& slider = track->addComponent<Slider>();
        // These paths start at the track, not at the root of the screen.
        slider.fillRect = screens::find<RectTransform>(track, "Fill Area/Fill");
        slider.handleRect = screens::find<RectTransform>(track, "Handle Area/Handle");
        slider.targetGraphic = screens::find<Image>(track, "Handle Area/Handle");
        // Set without notifying, and before the handler is added, so the status line does not
        // announce a volume at the start.
        slider.setValueWithoutNotify(0.8f);
        // Adding 0.5 before the cast rounds to the nearest whole percent: 0.256 gives 26.1 and
        // shows 26, where a plain cast would show 25.
        slider.onValueChanged.subscribe(
            slider, [say](float v) { say("demo.volume", {std::to_string(static_cast<int>(v * 100 + 0.5f))}); });
    }

    // Drop-down: the languages in their own names; picks the sample line to highlight.
    std::vector<Ref<Label>> lines;
    // Filled before the drop-down is set up, because its handler copies the list. Label i is
    // highlighted for option i, so the labels must stand in the same order as availableLocales().
    if (Object* list = screens::findNode(ui, "Languages/Lines"))
        for (Label* l : list->getComponentsInChildren<Label>()) lines.push_back(l);
    if (Object* box = screens::findNode(ui, "Controls/Dropdown")) {
        Dropdown& dropdown = box->addComponent<Dropdown>();
        dropdown.captionText = screens::find<Label>(box, "Caption");
        std::vector<std::string> names;
        for (const Locale& l : app.service<Localization>().availableLocales()) names.push_back(l.name);
        dropdown.addOptions(names);
        dropdown.listSprite =
            app.service<SpriteCache>().get("panel", {0.5f, 0.5f}, 100.f, screens::kit(app).border("panel"));
        // Takes the text colour of the name field; if that label is absent, the drop-down keeps
        // its own colour.
        if (Label* field = screens::find<Label>(ui, "Controls/Name Field/Text"))
            dropdown.itemTextColor = field->color();
        dropdown.listPadding = 24.f;
        // Selected after the options exist. No notification is sent, which is why highlightLine is
        // called by hand below.
        dropdown.setValueWithoutNotify(1);
        // Read before any line is highlighted. Lines that are not chosen get the first line's
        // colour, whatever their own was; with no first line it is white.
        const Color plain = lines.empty() || !lines.front() ? Color::white() : lines.front()->color();
        auto highlightLine = [lines, highlight, plain](int v) {
            for (std::size_t i = 0; i < lines.size(); ++i)
                if (Label* l = lines[i].get()) l->setColor(static_cast<int>(i) == v ? highlight : plain);
        };
        // Uses the value the drop-down actually holds, so the highlight agrees with it.
        highlightLine(dropdown.value());
        dropdown.onValueChanged.subscribe(dropdown, highlightLine);
    }

    // Toggle.
    if (Object* box = screens::findNode(ui, "Controls/Toggle")) {
        Toggle& toggle = box->addComponent<Toggle>();
        toggle.targetGraphic = box->getComponent<Image>();
        toggle.graphic = screens::find<Image>(box, "Check");
    }

    // Input field: greets on Return.
    if (Object* box = screens::findNode(ui, "Controls/Name Field")) {
        InputField& field = box->addComponent<InputField>();
        field.textComponent = screens::find<Label>(box, "Text");
        field.placeholder = screens::find<Label>(box, "Placeholder");
        field.characterLimit = 24;
        field.onSubmit.subscribe(field, [say](const std::string& name) {
            // Submitting an empty field leaves the status line as it was.
            if (!name.empty()) say("demo.greeting", {name});
        });
    }
}

void buildDemo(Scene& scene) {
    // The document is a named local, so it lives until both builders are done reading from it.
    // Nothing they leave behind refers to it.
    nlohmann::json doc = content::loadData("demo.json");
    content::Reader data(doc, "demo.json");
    buildWorld(scene, data);
    buildInterface(scene, data);
}

}  // namespace

// Only hands over the builder; demo.json is read when buildDemo runs.
void registerDemoScene(engine::App& app) { app.registerScene("Demo", buildDemo); }

}  // namespace game
