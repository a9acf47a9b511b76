#pragma once
// Screens and panels are trees of interface nodes in content/data; this builder makes any such
// tree. A scene builds a tree from a section of a content file and then only wires components to
// the nodes it finds by path.
//
// A node:
//
//   {"name": "Play", "anchor": [1, 0], "pivot": [0.5, 0.5], "position": [-220, 105],
//    "size": [340, 124], "sprite": "button_green", "button": true,
//    "children": [{"name": "Label", "anchor": [0.5, 0.5], "text": {"key": "hub.play", "style": "button"}}]}
//
// The fields a node may have, what each takes and its default, are listed once: the table
// kNodeFields in screen_builder.cpp, which the builder reads by. A key not in it is logged and
// ignored.
//
// A node has a sprite or a text, not both: put the text in a child. Every string of a node may
// name a variable, "${kind}", filled from the `vars` a scene passes (one template per row).
//
// The kit, content/data/screens.json, holds what every screen shares, each defined once:
// "styles" (the named text styles: "title", "counter", "button", "body", ...; a style is the
// fields of a node's "text" but its key, value and args, plus "outline", "outlineWidth" and
// "underlay": {"color", "offset", "softness", "dilate"}) and "borders" (the nine-slice
// border of each sliced picture; an image of such a picture is sliced unless its node says
// otherwise).
//
// Texts: a key is "group.key", the group being a top-level table of strings.json and the key an
// entry in it ("hub.play", "run.day"); every entry has all ten languages. The label follows a
// change of language at once (engine::LocalizedText).
//
// A bad field (a value of the wrong type, an unknown sprite or style) is logged with its file,
// node path, field and a short preview of its value, and costs only that field: it keeps its
// default (an unknown sprite leaves an image without a picture, an unknown style the plain
// style), and the node is built with its children, so one typo never removes the way forward.
// Only a node that is not an object, one nested deeper than 32 levels, or more than 256 children
// of one node or 2,048 nodes of one build are left out, each with one line.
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

// Where a tree comes from, for messages: the content file and the place of the tree in it.
struct Place {
    std::string file;  // "story.json"
    std::string path;  // "choice"; the node names below it follow, "choice/Label"
};

// Builds one node and its subtree under `parent`. Null when the node cannot be a node (not an
// object; logged, nothing of it is made).
engine::Object* buildNode(engine::Object& parent, const nlohmann::json& node, const Place& where,
                          const Vars& vars = {});
// The node in `section` of content/data/<file>, built under `parent`.
engine::Object* build(engine::Object& parent, const std::string& file, const std::string& section,
                      const Vars& vars = {});
// The node a reader points at (the file "hub.json", the place "panel"), for scenes that read the
// file's other sections too.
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

// Subscribes `fn` to the click of the button at `path` below `root` for as long as `owner` lives;
// a missing node or button is logged as find logs it, and nothing is subscribed.
void onClick(engine::Object* root, const std::string& path, engine::Component& owner, std::function<void()> fn);

}  // namespace game::screens
