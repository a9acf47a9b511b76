#pragma once
// Screens and panels are trees of interface nodes in content/data; this builder makes any such
// tree. A scene builds a tree from a section of a content file and then only wires components to
// the nodes it finds by path.
//
// A node (every field but "name" may be left out; a default is what an empty rectangle has):
//
//   {"name": "Play",                   object name; the path segment in find()
//    "anchor": [1, 0],                 both anchors at once, or "anchorMin"/"anchorMax" (0..1 of the parent)
//    "pivot": [0.5, 0.5],              0..1 of the node's own rectangle
//    "position": [-220, 105],          anchored position (the pivot's offset from the anchor point)
//    "size": [340, 124],               size delta: the size, or with stretched anchors what the node adds
//                                      to the parent's span ([0, 0] fills the stretched area)
//    "rotation": 15, "scale": [1, 1],  degrees about the view axis; local scale
//    "sprite": "button_green",         a picture of content/sprites, or an object:
//              {"name": "bar_fill", "type": "simple" | "sliced" | "filled",
//               "border": [l, b, r, t],             nine-slice border (else the kit's, see below)
//               "fill": {"method": "horizontal" | "vertical" | "radial360",
//                        "origin": "left" | "right" | "bottom" | "top", "amount": 0, "clockwise": true},
//               "preserveAspect": true, "fillCenter": false,
//               "fit": "cover"}                      full-screen art: fills the rectangle at its own
//                                                    proportions, the excess cut ("stretch" by default)
//               "fitAlign": [0.5, 1]                 the point of the picture kept in place (the middle
//                                                    by default; here the top edge)
//              "" is an image whose picture the scene sets later
//    "color": "#RRGGBB" | "#RRGGBBAA", the image's tint (a node with a colour and no sprite is a plain
//                                      rectangle) or the text's colour
//    "text": {"key": "hub.play",       a strings.json key (see below), with optional
//             "args": ["3"],           fixed "{0}", "{1}" arguments
//             "value": "0",            or a text the scene replaces (numbers only: every shown word is a key)
//             "style": "button",       a named style of the kit, then any of its fields for this node:
//             "size": 54, "bold": true, "align": "left" | "center" | "right",
//             "valign": "top" | "middle" | "bottom", "wrap": true, "overflow": "truncate",
//             "shrink": 0.6}          a text too long for its box (another language) shrinks, to 60% at most
//    "button": true,                   a Button whose target graphic is the node's image
//    "raycast": true,                  takes the pointer (images and texts do not by default; buttons do)
//    "canvas": {"sortingOrder": 5},    a canvas of its own (true for the defaults)
//    "group": {"alpha": 1, "interactable": true, "blocksRaycasts": true},   a canvas group
//    "tag": "EggCounter", "active": false,
//    "children": [ ... ]}              in sibling order: later children draw on top
//
// A node has a sprite or a text, not both: put the text in a child. Every string of a node may
// name a variable, "${kind}", filled from the `vars` a scene passes (one template per row).
//
// The kit, content/data/screens.json, holds what every screen shares, each defined once:
// "styles" (the named text styles: "title", "counter", "button", "body", ...; a style is the
// text fields above plus "outline", "outlineWidth" and "underlay") and "borders" (the nine-slice
// border of each sliced picture; an image of such a picture is sliced unless its node says
// otherwise).
//
// Texts: a key is "group.key", the group being a top-level table of strings.json and the key an
// entry in it ("hub.play", "run.day"); every entry has all ten languages. The label follows a
// change of language at once (engine::LocalizedText).
//
// A bad node (an unknown sprite or style, a value of the wrong type, a sprite and a text on one
// node) is logged with its file and node path and left out with its children; the rest builds.
//
// Building a screen in a scene, and wiring it:
//
//     engine::Object& canvas = screens::makeCanvas(scene, "Canvas");
//     engine::Object* hud = screens::build(canvas, "gathering.json", "hud");
//     if (auto* day = screens::find<engine::Label>(hud, "Day/Count")) run.DayCountText = day;
//
// Setting a localized text with arguments at run time, from a component:
//
//     engine::setLocalizedText(*label, "run.day", {std::to_string(day)});   // engine/locale/localized_text.h
//     label->getComponent<engine::LocalizedText>()->setArgs({NumberFormatter::Format(gold)});
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <typeinfo>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/render/sprite.h"
#include "engine/ui/font_library.h"
#include "engine/ui/text_layout.h"
#include "game/scenes/content.h"

namespace engine {
class App;
class Scene;
}  // namespace engine

namespace game::screens {

using Vars = std::map<std::string, std::string>;

// A named text style of the kit, with the material its labels share.
struct TextStyle {
    float size = 36.f;
    engine::FontStyle fontStyle = engine::FontStyle::Normal;
    engine::Color color = engine::Color::white();
    engine::HorizontalAlignment align = engine::HorizontalAlignment::Center;
    engine::VerticalAlignment valign = engine::VerticalAlignment::Middle;
    bool wrap = false;
    engine::TextOverflow overflow = engine::TextOverflow::Overflow;
    float shrink = 0.f;                // a longer text may shrink to this share of its size to fit its box
    engine::FontMaterialPtr material;  // null: the font's own
};

// The kit of content/data/screens.json, read once per App.
class Kit {
public:
    explicit Kit(engine::App& app);
    const TextStyle* style(const std::string& name) const;
    // The kit's nine-slice border of a picture; none when it has none.
    engine::SpriteBorder border(const std::string& sprite) const;
    bool hasBorder(const std::string& sprite) const { return borders_.count(sprite) > 0; }

private:
    std::map<std::string, TextStyle> styles_;
    std::map<std::string, engine::SpriteBorder> borders_;
};
Kit& kit(engine::App& app);

// Builds one node and its subtree under `parent`; `where` names the node's place for messages
// ("hub.json: hud"). Null when the node is bad (logged; nothing of it is made).
engine::Object* buildNode(engine::Object& parent, const nlohmann::json& node, const std::string& where,
                          const Vars& vars = {});
// The node in `section` of content/data/<file>, built under `parent`.
engine::Object* build(engine::Object& parent, const std::string& file, const std::string& section,
                      const Vars& vars = {});
// The node a reader points at ("hub.json.panel"), for scenes that read the file's other sections too.
engine::Object* build(engine::Object& parent, const content::Reader& node, const Vars& vars = {});

// A screen-space canvas object at the scene's root (scaled from the 1920x1080 reference).
engine::Object& makeCanvas(engine::Scene& scene, const std::string& name, int sortingOrder = 0);

// The string tables (content/data/strings.json), loaded into the App's Localization once.
void ensureStrings(engine::App& app);

// The node at `path` below `root` ("Panel/Close"); null, with an error naming both, when missing.
engine::Object* findNode(engine::Object* root, const std::string& path);
// A component of that node; null, with an error, when the node or the component is missing.
template <class T>
T* find(engine::Object* root, const std::string& path) {
    engine::Object* o = findNode(root, path);
    if (!o) return nullptr;
    T* c = o->getComponent<T>();
    if (!c) engine::logError("Screen: node '", path, "' under '", root->name(), "' has no ", typeid(T).name());
    return c;
}

}  // namespace game::screens
