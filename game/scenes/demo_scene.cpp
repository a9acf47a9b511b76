// The "Demo" scene: everything the interface and the sprites can show on one screen, built from
// content/data/demo.json.
#include "game/scenes/demo_scene.h"

#include <string>
#include <vector>

#include "engine/core/app.h"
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

namespace game {

namespace {

using namespace engine;

std::string fill(std::string pattern, const std::string& value) {
    auto at = pattern.find("{0}");
    if (at != std::string::npos) pattern.replace(at, 3, value);
    return pattern;
}

// Insets from the art's notes, as (left, bottom, right, top).
SpritePtr sliced(App& app, const std::string& name, float left, float bottom, float right, float top) {
    return app.service<SpriteCache>().get(name, {0.5f, 0.5f}, 100.f, SpriteBorder{left, bottom, right, top});
}

RectTransform& rect(App& app, Object& parent, const std::string& name, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot,
                    Vec2 pos, Vec2 size) {
    Object& o = app.createObject(name, &parent);
    RectTransform& r = o.addComponent<RectTransform>();
    r.setAnchors(anchorMin, anchorMax);
    r.setPivot(pivot);
    r.setSizeDelta(size);
    r.setAnchoredPosition(pos);
    return r;
}

RectTransform& fillParent(App& app, Object& parent, const std::string& name, Vec2 inset = {}) {
    return rect(app, parent, name, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-2 * inset.x, -2 * inset.y});
}

Image& image(Object& o, SpritePtr sprite, Image::Type type = Image::Type::Simple) {
    Image& img = o.addComponent<Image>();
    img.sprite = std::move(sprite);
    img.type = type;
    return img;
}

struct TextStyle {
    Color color = Color::white();
    FontMaterialPtr material;
};

Label& label(Object& o, const std::string& text, float size, const TextStyle& style,
             HorizontalAlignment h = HorizontalAlignment::Center) {
    Label& l = o.addComponent<Label>();
    l.setText(text);
    l.setFontSize(size);
    l.setColor(style.color);
    l.setAlignment(h, VerticalAlignment::Middle);
    l.setWordWrapping(false);
    l.raycastTarget = false;
    if (style.material) l.setFontSharedMaterial(style.material);
    return l;
}

TextStyle readStyle(const content::Reader& r, const FontMaterialPtr& base) {
    TextStyle s;
    s.color = r.color("color", Color::white());
    s.material = std::make_shared<FontMaterial>(base ? *base : FontMaterial{});
    s.material->name = "Demo Text";
    s.material->setFloat("_OutlineWidth", r.real("outlineWidth", 0.1f));
    s.material->setColor("_OutlineColor", r.color("outlineColor", Color::black()));
    s.material->enableKeyword("UNDERLAY_ON");
    s.material->setColor("_UnderlayColor", r.color("underlayColor", {0, 0, 0, 0.5f}));
    Vec2 off = r.vec2("underlayOffset", {0.2f, -0.3f});
    s.material->setFloat("_UnderlayOffsetX", off.x);
    s.material->setFloat("_UnderlayOffsetY", off.y);
    s.material->setFloat("_UnderlaySoftness", r.real("underlaySoftness", 0.f));
    s.material->setFloat("_UnderlayDilate", r.real("underlayDilate", 0.f));
    return s;
}

void buildWorld(Scene& scene, const content::Reader& data) {
    App& app = scene.app();
    SpriteCache& sprites = app.service<SpriteCache>();
    Object& cam = scene.createObject("Main Camera");
    cam.setTag("MainCamera");
    cam.transform().setPosition({0, 0, -10});
    Camera& camera = cam.addComponent<Camera>();
    camera.orthographicSize = 5.4f;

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
    for (const content::Reader& t : data.array("trees"))
        place("Tree", sprites.get(t.text("sprite", "tree_1"), {0.5f, 0.04f}), t.vec2("position", {}), "Default",
              t.integer("order", 0));
    // On the later layer, so it covers the tree though its order is lower.
    place("Flying log", sprites.get("log"), {4.0f, -2.9f}, "UI", -5).transform().setLocalRotationZ(25.f);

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

void buildInterface(Scene& scene, const content::Reader& data) {
    App& app = scene.app();
    UiService& ui = app.service<UiService>();
    SpriteCache& sprites = app.service<SpriteCache>();
    FontAsset* font = ui.fonts().defaultFont();
    TextStyle style = readStyle(data.child("textStyle"), font ? font->material : nullptr);
    TextStyle dark{Color::rgb8(40, 30, 20), nullptr};
    Color highlight = data.color("highlightColor", Color::yellow());

    Object& canvasObj = scene.createObject("Canvas");
    canvasObj.addComponent<Canvas>();

    // The language panel: a sliced dark panel with a line per language.
    RectTransform& panel = rect(app, canvasObj, "Languages", {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {40, 40}, {1060, 900});
    image(panel.object(), sliced(app, "panel_dark", 40, 40, 40, 40), Image::Type::Sliced);
    RectTransform& title = rect(app, panel.object(), "Title", {0, 1}, {1, 1}, {0.5f, 1}, {0, -40}, {-100, 70});
    label(title.object(), data.text("title", "Timberfarm"), 40, style);
    std::vector<Ref<Label>> lines;
    std::vector<std::string> texts = data.texts("lines");
    for (std::size_t i = 0; i < texts.size(); ++i) {
        RectTransform& r = rect(app, panel.object(), "Line " + std::to_string(i), {0, 1}, {1, 1}, {0.5f, 1},
                                {0, -130.f - 72.f * i}, {-100, 64});
        lines.push_back(&label(r.object(), texts[i], 36, style, HorizontalAlignment::Left));
    }

    // The controls column on the right.
    Object& column = rect(app, canvasObj, "Controls", {1, 1}, {1, 1}, {1, 1}, {-60, -60}, {640, 640}).object();
    TextStyle onButton = style;

    RectTransform& status = rect(app, column, "Status", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 60});
    Ref<Label> statusLabel =
        &label(status.object(), fill(data.text("greeting", "Hello, {0}!"), "Timberfarm"), 32, style);

    // Button: counts its clicks.
    RectTransform& buttonRect = rect(app, column, "Button", {0, 1}, {0, 1}, {0, 1}, {0, -80}, {300, 110});
    Image& buttonImage = image(buttonRect.object(), sliced(app, "button_green", 40, 44, 40, 40), Image::Type::Sliced);
    Button& button = buttonRect.object().addComponent<Button>();
    button.targetGraphic = &buttonImage;
    RectTransform& buttonText = fillParent(app, buttonRect.object(), "Text");
    buttonText.setAnchoredPosition({0, 5});
    label(buttonText.object(), data.text("button", "Chop!"), 40, onButton).setFontStyle(FontStyle::Bold);
    std::string clicked = data.text("clicked", "Chopped {0} times");
    auto clicks = std::make_shared<int>(0);
    button.onClick.subscribe(button, [statusLabel, clicked, clicks] {
        if (Label* l = statusLabel.get()) l->setText(fill(clicked, std::to_string(++*clicks)));
    });

    // Radial fill beside the button.
    RectTransform& hold = rect(app, column, "Hold", {1, 1}, {1, 1}, {1, 1}, {0, -55}, {160, 160});
    image(hold.object(), sprites.get("button_hold"));
    Image& ring =
        image(fillParent(app, hold.object(), "Ring").object(), sprites.get("button_hold_ring"), Image::Type::Filled);
    ring.fillMethod = Image::FillMethod::Radial360;
    ring.fillOrigin = Image::Origin360Top;
    ring.fillAmount = 0.65f;

    // Slider: a sliced track, a fill and a coin handle.
    RectTransform& sliderRect = rect(app, column, "Slider", {0, 1}, {1, 1}, {0.5f, 1}, {0, -250}, {-40, 48});
    image(sliderRect.object(), sliced(app, "bar_bg", 24, 20, 24, 20), Image::Type::Sliced);
    RectTransform& fillArea = fillParent(app, sliderRect.object(), "Fill Area");
    RectTransform& fillRect = rect(app, fillArea.object(), "Fill", {0, 0}, {0, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    image(fillRect.object(), sliced(app, "bar_fill", 24, 20, 24, 20), Image::Type::Sliced);
    RectTransform& handleArea = fillParent(app, sliderRect.object(), "Handle Area");
    RectTransform& handle = rect(app, handleArea.object(), "Handle", {0, 0}, {0, 1}, {0.5f, 0.5f}, {0, 0}, {64, 16});
    Image& coin = image(handle.object(), sprites.get("icon_gold"));
    coin.preserveAspect = true;
    Slider& slider = sliderRect.object().addComponent<Slider>();
    slider.fillRect = &fillRect;
    slider.handleRect = &handle;
    slider.targetGraphic = &coin;
    slider.setValueWithoutNotify(0.8f);
    std::string volume = data.text("volume", "Volume {0}%");
    slider.onValueChanged.subscribe(slider, [statusLabel, volume](float v) {
        if (Label* l = statusLabel.get()) l->setText(fill(volume, std::to_string(static_cast<int>(v * 100 + 0.5f))));
    });

    // Drop-down: picks the language line to highlight.
    RectTransform& ddRect = rect(app, column, "Dropdown", {0, 1}, {0, 1}, {0, 1}, {0, -330}, {380, 100});
    image(ddRect.object(), sliced(app, "button_blue", 40, 44, 40, 40), Image::Type::Sliced);
    RectTransform& caption = fillParent(app, ddRect.object(), "Caption", {36, 0});
    caption.setAnchoredPosition({0, 5});
    Label& captionLabel = label(caption.object(), "", 34, onButton, HorizontalAlignment::Left);
    Dropdown& dropdown = ddRect.object().addComponent<Dropdown>();
    dropdown.captionText = &captionLabel;
    dropdown.addOptions(data.texts("languages"));
    dropdown.listSprite = sliced(app, "panel", 40, 40, 40, 40);
    dropdown.itemTextColor = dark.color;
    dropdown.listPadding = 24.f;
    dropdown.setValueWithoutNotify(1);
    auto highlightLine = [lines, highlight, plain = style.color](int v) {
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (Label* l = lines[i].get()) l->setColor(static_cast<int>(i) == v ? highlight : plain);
    };
    highlightLine(dropdown.value());
    dropdown.onValueChanged.subscribe(dropdown, highlightLine);

    // Toggle with a label.
    RectTransform& toggleRect = rect(app, column, "Toggle", {1, 1}, {1, 1}, {1, 1}, {0, -335}, {90, 90});
    Image& toggleBox = image(toggleRect.object(), sprites.get("button_round"));
    Image& check = image(fillParent(app, toggleRect.object(), "Check", {14, 14}).object(), sprites.get("icon_play"));
    Toggle& toggle = toggleRect.object().addComponent<Toggle>();
    toggle.targetGraphic = &toggleBox;
    toggle.graphic = &check;
    RectTransform& toggleText = rect(app, column, "Toggle Label", {1, 1}, {1, 1}, {1, 1}, {-100, -355}, {140, 50});
    label(toggleText.object(), data.text("sound", "Sound"), 32, style, HorizontalAlignment::Right);

    // Input field: greets on Return.
    RectTransform& fieldRect = rect(app, column, "Name Field", {0, 1}, {1, 1}, {0.5f, 1}, {0, -470}, {0, 90});
    image(fieldRect.object(), sliced(app, "panel", 40, 40, 40, 40), Image::Type::Sliced);
    RectTransform& placeholder = fillParent(app, fieldRect.object(), "Placeholder", {34, 0});
    Label& placeholderLabel = label(placeholder.object(), data.text("placeholder", "Your name…"), 32,
                                    {Color::rgb8(120, 100, 80), nullptr}, HorizontalAlignment::Left);
    placeholderLabel.setFontStyle(FontStyle::Italic);
    RectTransform& fieldText = fillParent(app, fieldRect.object(), "Text", {34, 0});
    Label& fieldLabel = label(fieldText.object(), "", 32, dark, HorizontalAlignment::Left);
    InputField& field = fieldRect.object().addComponent<InputField>();
    field.textComponent = &fieldLabel;
    field.placeholder = &placeholderLabel;
    field.characterLimit = 24;
    std::string greeting = data.text("greeting", "Hello, {0}!");
    field.onSubmit.subscribe(field, [statusLabel, greeting](const std::string& name) {
        if (Label* l = statusLabel.get(); l && !name.empty()) l->setText(fill(greeting, name));
    });
}

void buildDemo(Scene& scene) {
    nlohmann::json doc = content::loadData("demo.json");
    content::Reader data(doc, "demo.json");
    buildWorld(scene, data);
    buildInterface(scene, data);
}

}  // namespace

void registerDemoScene(engine::App& app) { app.registerScene("Demo", buildDemo); }

}  // namespace game
