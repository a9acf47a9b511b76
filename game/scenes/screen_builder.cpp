#include "game/scenes/screen_builder.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/app.h"
#include "engine/core/log_text.h"
#include "engine/locale/localization.h"
#include "engine/locale/localized_text.h"
#include "engine/render/sprite_cache.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/log_json.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_service.h"

namespace game::screens {

using nlohmann::json;

namespace {

// A node's `text.args`, for "{0}" to "{15}".
constexpr std::size_t kMaxArgs = 16;
// Levels of nodes below the one a build starts from (that one is level 1); the real screens nest
// 6 deep at most.
constexpr std::size_t kMaxNodeDepth = 32;
// Children of one node; the real screens have 13 at most.
constexpr std::size_t kMaxChildren = 256;
// Nodes of one build; the real screens have 38 at most.
constexpr std::size_t kMaxNodes = 2048;
// Bytes of a node's name shown in a message path.
constexpr std::size_t kNameInMessages = 64;
// A text's size in canvas units; the real screens use 80 at most.
constexpr float kMaxTextSize = 512.f;
// A canvas's sorting order; the real screens use 0 to 200.
constexpr float kMaxSortingOrder = 32767.f;

// What a node's fields are read with: where the node is, for messages, and the variables its
// strings are filled from.
struct Ctx {
    engine::App& app;
    const std::string& file;
    std::string where;  // "screen/Root/Panel" for a node, "styles.button" for a style
    const Vars* vars = nullptr;
    std::string parentPath;  // a node's parent's place; "" at the root of a build

    // A field that cannot be used: logged with what it holds (a bounded preview); the reader
    // keeps the field's default.
    void bad(std::string_view field, std::string_view problem, const json& found,
             std::string_view instead = "using the default") const {
        engine::logWarning(file, ": ", where, ": '", field, "' ", problem, ", found ", engine::logJson(found), "; ",
                           instead);
    }
    void note(std::string_view what) const { engine::logWarning(file, ": ", where, ": ", what); }
};

// One lookup per field: nodes are read at every scene load. Null when absent (or `n` is not an
// object).
const json* member(const json& n, const char* key) {
    if (!n.is_object()) return nullptr;
    auto it = n.find(key);
    return it == n.end() ? nullptr : &*it;
}

void substitute(std::string& s, const Vars& vars) {
    for (auto& [name, value] : vars) {
        const std::string mark = "${" + name + "}";
        for (auto at = s.find(mark); at != std::string::npos; at = s.find(mark, at + value.size()))
            s.replace(at, mark.size(), value);
    }
}

std::string joined(std::string_view a, std::string_view b) { return std::string(a) + "." + std::string(b); }

std::optional<engine::Vec2> vec2(const Ctx& c, std::string_view field, const json& v) {
    if (!v.is_array() || v.size() != 2 || !content::isReal(v[0]) || !content::isReal(v[1])) {
        c.bad(field, "is not two numbers", v);
        return std::nullopt;
    }
    return engine::Vec2{v[0].get<float>(), v[1].get<float>()};
}

std::optional<float> real(const Ctx& c, std::string_view field, const json& v) {
    if (!content::isReal(v)) {
        c.bad(field, "is not a number", v);
        return std::nullopt;
    }
    return v.get<float>();
}

std::optional<bool> flag(const Ctx& c, std::string_view field, const json& v) {
    if (!v.is_boolean()) {
        c.bad(field, "is not true or false", v);
        return std::nullopt;
    }
    return v.get<bool>();
}

std::optional<std::string> text(const Ctx& c, std::string_view field, const json& v) {
    if (!v.is_string()) {
        c.bad(field, "is not a text", v);
        return std::nullopt;
    }
    std::string s = v.get<std::string>();
    if (c.vars && s.find("${") != std::string::npos) substitute(s, *c.vars);
    return s;
}

std::optional<engine::Color> color(const Ctx& c, std::string_view field, const json& v) {
    engine::Color out;
    if (!v.is_string() || !content::parseColor(v.get<std::string>(), out)) {
        c.bad(field, "is not a colour (\"#RRGGBB\" or \"#RRGGBBAA\")", v);
        return std::nullopt;
    }
    return out;
}

template <class E>
std::optional<E> choice(const Ctx& c, std::string_view field, const json& v,
                        std::initializer_list<std::pair<const char*, E>> options) {
    if (v.is_string())
        for (auto& [name, value] : options)
            if (v.get_ref<const std::string&>() == name) return value;
    std::string names;
    for (auto& o : options) names += std::string(names.empty() ? "" : ", ") + o.first;
    c.bad(field, "is not one of " + names, v);
    return std::nullopt;
}

// A member's value read by `read` when the member is there.
template <class F>
auto optional(const Ctx& c, const json& n, const char* key, std::string_view prefix, F read)
    -> decltype(read(c, std::string_view{}, n)) {
    const json* v = member(n, key);
    if (!v) return std::nullopt;
    return prefix.empty() ? read(c, key, *v) : read(c, joined(prefix, key), *v);
}

std::optional<engine::SpriteBorder> readBorder(const Ctx& c, std::string_view field, const json& v) {
    bool ok = v.is_array() && v.size() == 4;
    for (std::size_t i = 0; ok && i < 4; ++i) ok = content::isReal(v[i]);
    if (!ok) {
        c.bad(field, "is not four numbers (left, bottom, right, top)", v);
        return std::nullopt;
    }
    return engine::SpriteBorder{v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), v[3].get<float>()};
}

// The text fields a style and a node's text share; a node's values override its style's. Each
// bad field keeps the value it had.
void readTextFields(const Ctx& c, const json& n, std::string_view prefix, TextStyle& s) {
    if (auto v = optional(c, n, "size", prefix, real)) {
        if (*v > 0.f && *v <= kMaxTextSize)
            s.size = *v;
        else
            c.bad(prefix.empty() ? "size" : joined(prefix, "size"), "is not above 0 and at most 512",
                  *member(n, "size"));
    }
    auto bold = optional(c, n, "bold", prefix, flag);
    auto italic = optional(c, n, "italic", prefix, flag);
    if (bold || italic) {
        const bool b = bold.value_or((static_cast<int>(s.fontStyle) & 1) != 0);
        const bool i = italic.value_or((static_cast<int>(s.fontStyle) & 2) != 0);
        s.fontStyle = static_cast<engine::FontStyle>((b ? 1 : 0) | (i ? 2 : 0));
    }
    if (auto v = optional(c, n, "color", prefix, color)) s.color = *v;
    using H = engine::HorizontalAlignment;
    using V = engine::VerticalAlignment;
    using O = engine::TextOverflow;
    if (const json* v = member(n, "align"))
        if (auto a = choice<H>(c, prefix.empty() ? "align" : joined(prefix, "align"), *v,
                               {{"left", H::Left}, {"center", H::Center}, {"right", H::Right}}))
            s.align = *a;
    if (const json* v = member(n, "valign"))
        if (auto a = choice<V>(c, prefix.empty() ? "valign" : joined(prefix, "valign"), *v,
                               {{"top", V::Top}, {"middle", V::Middle}, {"bottom", V::Bottom}}))
            s.valign = *a;
    if (auto v = optional(c, n, "wrap", prefix, flag)) s.wrap = *v;
    if (auto v = optional(c, n, "shrink", prefix, real)) {
        if (*v < 0.f || *v > 1.f)
            c.bad(prefix.empty() ? "shrink" : joined(prefix, "shrink"), "is not between 0 and 1", *member(n, "shrink"));
        else
            s.shrink = *v;
    }
    if (const json* v = member(n, "overflow"))
        if (auto o = choice<O>(c, prefix.empty() ? "overflow" : joined(prefix, "overflow"), *v,
                               {{"overflow", O::Overflow}, {"truncate", O::Truncate}, {"ellipsis", O::Ellipsis}}))
            s.overflow = *o;
}

// What a node makes, read in full before anything is created.
struct Spec {
    std::string name = "(unnamed)";
    std::optional<engine::Vec2> anchorMin, anchorMax, pivot, position, size, scale;
    std::optional<float> rotation;
    bool hasImage = false;
    bool clear = false;  // an image with nothing to show: it keeps the node's pointer, draws nothing
    engine::SpritePtr sprite;
    engine::Image::Type type = engine::Image::Type::Simple;
    engine::Image::FillMethod fillMethod = engine::Image::FillMethod::Radial360;
    int fillOrigin = 0;
    float fillAmount = 1.f;
    bool fillClockwise = true;
    bool preserveAspect = false;
    bool cover = false;
    std::optional<engine::Vec2> coverAlign;
    bool fillCenter = true;
    std::optional<engine::Color> color;
    bool hasText = false;
    TextStyle style;
    std::string key, value;
    std::vector<std::string> args;
    bool button = false;
    std::optional<bool> raycast;
    std::optional<int> canvasOrder;
    bool group = false;
    float groupAlpha = 1.f;
    bool groupInteractable = true, groupBlocks = true;
    std::optional<std::string> tag;
    bool active = true;
    const json* children = nullptr;
};

// A node's place in messages: its parent's and its name.
std::string placeOf(const std::string& parentPath, const std::string& name) {
    const std::string shown = engine::logText(name, kNameInMessages);
    return parentPath.empty() ? shown : parentPath + "/" + shown;
}

void readName(Ctx& c, const json& v, Spec& s) {
    auto name = text(c, "name", v);
    if (name && name->empty()) c.note("a node needs a \"name\"; built as \"(unnamed)\"");
    if (!name || name->empty()) return;
    s.name = *name;
    c.where = placeOf(c.parentPath, s.name);
}

void readSprite(Ctx& c, const json& v, Spec& s) {
    // A picture that cannot be had leaves the image without one, so the node keeps its place,
    // its button and its children.
    s.hasImage = true;
    std::string name;
    const json* o = nullptr;
    if (v.is_string()) {
        name = v.get<std::string>();
        if (c.vars) substitute(name, *c.vars);
    } else if (v.is_object()) {
        o = &v;
        if (auto t = optional(c, v, "name", "sprite", text)) name = *t;
    } else {
        c.bad("sprite", "is neither a picture's name nor an object", v, "the image has no picture");
        s.clear = true;
        return;
    }
    const Kit& k = kit(c.app);
    engine::SpriteBorder b = k.border(name);
    bool sliced = k.hasBorder(name);
    if (o)
        if (auto own = optional(c, *o, "border", "sprite", readBorder)) {
            b = *own;
            sliced = true;
        }
    if (sliced) s.type = engine::Image::Type::Sliced;
    if (o) {
        using T = engine::Image::Type;
        if (const json* t = member(*o, "type"))
            if (auto type = choice<T>(c, "sprite.type", *t,
                                      {{"simple", T::Simple}, {"sliced", T::Sliced}, {"filled", T::Filled}}))
                s.type = *type;
        if (auto p = optional(c, *o, "preserveAspect", "sprite", flag)) s.preserveAspect = *p;
        if (const json* f = member(*o, "fit"))
            if (auto fit = choice<bool>(c, "sprite.fit", *f, {{"stretch", false}, {"cover", true}})) s.cover = *fit;
        if (auto a = optional(c, *o, "fitAlign", "sprite", vec2)) s.coverAlign = *a;
        if (auto p = optional(c, *o, "fillCenter", "sprite", flag)) s.fillCenter = *p;
        if (const json* f = member(*o, "fill")) {
            using M = engine::Image::FillMethod;
            if (!f->is_object()) {
                c.bad("sprite.fill", "is not an object", *f);
            } else {
                if (const json* m = member(*f, "method"))
                    if (auto method = choice<M>(
                            c, "sprite.fill.method", *m,
                            {{"horizontal", M::Horizontal}, {"vertical", M::Vertical}, {"radial360", M::Radial360}}))
                        s.fillMethod = *method;
                const bool radial = s.fillMethod == M::Radial360;
                if (const json* origin = member(*f, "origin"))
                    if (auto at = choice<int>(
                            c, "sprite.fill.origin", *origin,
                            {{"left", radial ? 3 : 0}, {"right", 1}, {"bottom", 0}, {"top", radial ? 2 : 1}}))
                        s.fillOrigin = *at;
                if (auto a = optional(c, *f, "amount", "sprite.fill", real)) s.fillAmount = std::clamp(*a, 0.f, 1.f);
                if (auto cw = optional(c, *f, "clockwise", "sprite.fill", flag)) s.fillClockwise = *cw;
            }
            if (!member(*o, "type")) s.type = T::Filled;
        }
    }
    if (name.empty()) return;  // "": the scene sets the picture
    s.sprite = c.app.service<engine::SpriteCache>().get(name, {0.5f, 0.5f}, 100.f, b);
    if (!s.sprite) {
        c.note("'sprite': no picture is called \"" + engine::logText(name) + "\"; the image has no picture");
        s.clear = true;
    }
}

void readText(Ctx& c, const json& t, Spec& s) {
    if (!t.is_object()) {
        c.bad("text", "is not an object (give it a \"key\")", t, "the node has no text");
        return;
    }
    s.hasText = true;
    if (auto name = optional(c, t, "style", "text", text)) {
        if (const TextStyle* st = kit(c.app).style(*name))
            s.style = *st;
        else
            c.bad("text.style", "names no style of the kit", t["style"], "using the plain style");
    }
    readTextFields(c, t, "text", s.style);
    if (auto k = optional(c, t, "key", "text", text)) {
        if (!k->empty() && k->find('.') == std::string::npos)
            c.bad("text.key", "is not of the form \"group.key\"", t["key"], "the text is empty");
        else
            s.key = *k;
    }
    if (auto v = optional(c, t, "value", "text", text)) s.value = *v;
    if (const json* args = member(t, "args")) {
        if (!args->is_array() || args->size() > kMaxArgs) {
            c.bad("text.args", "is not a list of at most 16", *args, "the text has no arguments");
        } else {
            for (const json& e : *args) {
                if (e.is_string()) {
                    s.args.push_back(e.get<std::string>());
                    if (c.vars) substitute(s.args.back(), *c.vars);
                } else if (e.is_number()) {
                    s.args.push_back(e.dump());
                } else {
                    c.bad("text.args", "holds an argument that is neither a text nor a number", e, "using \"\"");
                    s.args.emplace_back();
                }
            }
        }
    }
}

void readCanvas(Ctx& c, const json& v, Spec& s) {
    if (v.is_boolean()) {
        if (v.get<bool>()) s.canvasOrder = 0;
    } else if (v.is_object()) {
        s.canvasOrder = 0;
        if (auto order = optional(c, v, "sortingOrder", "canvas", real)) {
            if (std::fabs(*order) <= kMaxSortingOrder)
                s.canvasOrder = static_cast<int>(*order);
            else
                c.bad("canvas.sortingOrder", "is not between -32767 and 32767", v["sortingOrder"]);
        }
    } else {
        c.bad("canvas", "is neither true nor an object", v, "the node has no canvas of its own");
    }
}

void readGroup(Ctx& c, const json& g, Spec& s) {
    if (!g.is_object()) {
        c.bad("group", "is not an object", g, "the node has no canvas group");
        return;
    }
    s.group = true;
    if (auto a = optional(c, g, "alpha", "group", real)) s.groupAlpha = std::clamp(*a, 0.f, 1.f);
    if (auto i = optional(c, g, "interactable", "group", flag)) s.groupInteractable = *i;
    if (auto b = optional(c, g, "blocksRaycasts", "group", flag)) s.groupBlocks = *b;
}

// The fields of a node, each once: what it takes and how it is read. A field that is absent
// keeps its default (what an empty rectangle has); a bad one is logged and keeps it too, so one
// typo never costs the node or its children. Read in this order: "name" first (the messages
// name the node), "anchor" before "anchorMin"/"anchorMax" (they override it). Any other key is
// logged and ignored.
using FieldReader = void (*)(Ctx&, const json&, Spec&);
struct NodeField {
    const char* key;
    FieldReader read;
};
const NodeField kNodeFields[] = {
    // "name": "Play": the object's name, the path segment in find(); the one field a node needs.
    {"name", readName},
    // "anchor": [1, 0]: both anchors at once, 0..1 of the parent.
    {"anchor", [](Ctx& c, const json& v, Spec& s) { s.anchorMin = s.anchorMax = vec2(c, "anchor", v); }},
    {"anchorMin",
     [](Ctx& c, const json& v, Spec& s) {
         if (auto a = vec2(c, "anchorMin", v)) s.anchorMin = a;
     }},
    {"anchorMax",
     [](Ctx& c, const json& v, Spec& s) {
         if (auto a = vec2(c, "anchorMax", v)) s.anchorMax = a;
     }},
    // "pivot": [0.5, 0.5]: 0..1 of the node's own rectangle.
    {"pivot", [](Ctx& c, const json& v, Spec& s) { s.pivot = vec2(c, "pivot", v); }},
    // "position": [-220, 105]: the pivot's offset from the anchor point.
    {"position", [](Ctx& c, const json& v, Spec& s) { s.position = vec2(c, "position", v); }},
    // "size": [340, 124]: the size, or with stretched anchors what the node adds to the parent's
    // span ([0, 0] fills the stretched area).
    {"size", [](Ctx& c, const json& v, Spec& s) { s.size = vec2(c, "size", v); }},
    // "rotation": 15: degrees about the view axis.
    {"rotation", [](Ctx& c, const json& v, Spec& s) { s.rotation = real(c, "rotation", v); }},
    // "scale": [1, 1]: the local scale.
    {"scale", [](Ctx& c, const json& v, Spec& s) { s.scale = vec2(c, "scale", v); }},
    // "sprite": "button_green": a picture of content/sprites ("" for one the scene sets later), or
    //   {"name": "bar_fill", "type": "simple" | "sliced" | "filled",
    //    "border": [l, b, r, t] (else the kit's),
    //    "fill": {"method": "horizontal" | "vertical" | "radial360",
    //             "origin": "left" | "right" | "bottom" | "top", "amount": 0, "clockwise": true},
    //    "preserveAspect": true, "fillCenter": false,
    //    "fit": "cover" (full-screen art: fills the rectangle at its own proportions, the excess
    //    cut; "stretch" by default), "fitAlign": [0.5, 1] (the point of the picture kept in place
    //    when it is cut: the middle by default, here the top edge)}.
    {"sprite", readSprite},
    // "color": "#RRGGBB" | "#RRGGBBAA": the image's tint (a colour without a sprite is a plain
    // rectangle) or the text's colour.
    {"color", [](Ctx& c, const json& v, Spec& s) { s.color = color(c, "color", v); }},
    // "text": {"key": "hub.play" (a strings.json key), "args": ["3"] (fixed "{0}", "{1}"), or
    //   "value": "0" (a text the scene replaces: numbers only, every shown word is a key),
    //   "style": "button" (a style of the kit), then any of its fields for this node: "size": 54,
    //   "bold": true, "italic": false, "color", "align": "left" | "center" | "right",
    //   "valign": "top" | "middle" | "bottom", "wrap": true, "overflow": "truncate" | "ellipsis",
    //   "shrink": 0.6 (a text too long for its box shrinks, to 60% at most)}.
    {"text", readText},
    // "button": true: a Button whose target graphic is the node's image.
    {"button", [](Ctx& c, const json& v, Spec& s) { s.button = flag(c, "button", v).value_or(false); }},
    // "raycast": true: takes the pointer (images and texts do not by default; buttons do).
    {"raycast", [](Ctx& c, const json& v, Spec& s) { s.raycast = flag(c, "raycast", v); }},
    // "canvas": {"sortingOrder": 5}: a canvas of its own (true for the defaults).
    {"canvas", readCanvas},
    // "group": {"alpha": 1, "interactable": true, "blocksRaycasts": true}: a canvas group.
    {"group", readGroup},
    // "tag": "EggCounter".
    {"tag", [](Ctx& c, const json& v, Spec& s) { s.tag = text(c, "tag", v); }},
    // "active": false.
    {"active", [](Ctx& c, const json& v, Spec& s) { s.active = flag(c, "active", v).value_or(true); }},
    // "children": [ ... ]: in sibling order, later children draw on top.
    {"children",
     [](Ctx& c, const json& v, Spec& s) {
         if (v.is_array())
             s.children = &v;
         else
             c.bad("children", "is not a list", v, "the node has no children");
     }},
};

bool isNodeField(std::string_view key) {
    for (const NodeField& f : kNodeFields)
        if (key == f.key) return true;
    return false;
}

Spec readSpec(Ctx& c, const json& n) {
    Spec s;
    c.where = placeOf(c.parentPath, s.name);
    if (!member(n, "name")) c.note("a node needs a \"name\"; built as \"(unnamed)\"");
    for (const NodeField& f : kNodeFields)
        if (const json* v = member(n, f.key)) f.read(c, *v, s);
    if (s.hasImage && s.hasText) {
        c.note("a node has either a sprite or a text, not both; the text is left out (put it in a child)");
        s.hasText = false;
    }
    if (s.color && !s.hasText) s.hasImage = true;
    if (s.button && !s.hasImage) {
        c.note("a button needs a sprite or a colour; it takes the pointer through a clear image");
        s.hasImage = s.clear = true;
    }
    // One line for a node's unknown keys, however many it has.
    std::string unknown;
    std::size_t more = 0;
    for (auto it = n.begin(); it != n.end(); ++it) {
        if (isNodeField(it.key())) continue;
        if (unknown.size() < engine::kLogTextLimit)
            unknown += (unknown.empty() ? "'" : ", '") + engine::logText(it.key(), kNameInMessages) + "'";
        else
            ++more;
    }
    if (!unknown.empty())
        c.note("unknown field " + unknown + (more ? " and " + std::to_string(more) + " more" : "") + " ignored");
    return s;
}

engine::Object& make(engine::Object& parent, const Spec& s) {
    engine::App& app = parent.app();
    engine::Object& o = app.createObject(s.name, &parent);
    if (s.tag) o.setTag(*s.tag);
    auto& r = engine::rectTransformOf(o);
    r.setAnchors(s.anchorMin.value_or(r.anchorMin()), s.anchorMax.value_or(r.anchorMax()));
    if (s.pivot) r.setPivot(*s.pivot);
    if (s.size) r.setSizeDelta(*s.size);
    r.setAnchoredPosition(s.position.value_or(engine::Vec2{}));
    if (s.rotation) o.transform().setLocalRotationZ(*s.rotation);
    if (s.scale) o.transform().setLocalScale({s.scale->x, s.scale->y, 1.f});
    if (s.canvasOrder) o.addComponent<engine::Canvas>().sortingOrder = *s.canvasOrder;
    if (s.group) {
        auto& g = o.addComponent<engine::CanvasGroup>();
        g.alpha = s.groupAlpha;
        g.interactable = s.groupInteractable;
        g.blocksRaycasts = s.groupBlocks;
    }
    if (s.hasImage) {
        auto& img = o.addComponent<engine::Image>();
        img.sprite = s.sprite;
        img.type = s.type;
        img.fillMethod = s.fillMethod;
        img.fillOrigin = s.fillOrigin;
        img.fillAmount = s.fillAmount;
        img.fillClockwise = s.fillClockwise;
        img.preserveAspect = s.preserveAspect;
        img.cover = s.cover;
        if (s.coverAlign) img.coverAlign = *s.coverAlign;
        img.fillCenter = s.fillCenter;
        if (s.clear)
            img.setColor(engine::Color::white().withAlpha(0.f));
        else if (s.color)
            img.setColor(*s.color);
        img.raycastTarget = s.raycast.value_or(s.button);
        if (s.button) o.addComponent<engine::Button>().targetGraphic = &img;
    } else if (s.hasText) {
        auto& l = o.addComponent<engine::Label>();
        l.raycastTarget = s.raycast.value_or(false);
        l.setFontSize(s.style.size);
        l.setFontStyle(s.style.fontStyle);
        l.setColor(s.color.value_or(s.style.color));
        l.setAlignment(s.style.align, s.style.valign);
        l.setWordWrapping(s.style.wrap);
        l.setOverflow(s.style.overflow);
        if (s.style.shrink > 0.f) l.setFontSizeMin(s.style.size * s.style.shrink);
        if (s.style.material) l.setFontSharedMaterial(s.style.material);
        if (!s.key.empty())
            engine::setLocalizedText(l, s.key, s.args);
        else
            l.setText(s.value);
    }
    return o;
}

// One call of build: the file its messages name and how much it has made.
struct Build {
    const std::string& file;
    const Vars* vars;
    std::size_t nodes = 0;
    bool full = false;
};

engine::Object* buildTree(Build& b, engine::Object& parent, const json& node, const std::string& parentPath,
                          std::size_t depth) {
    if (!node.is_object()) {
        engine::logError(b.file, ": ", parentPath.empty() ? "(root)" : parentPath, ": a node is not an object, found ",
                         engine::logJson(node), "; left out");
        return nullptr;
    }
    if (depth > kMaxNodeDepth) {
        // Deeper trees cost time and stack in the layout, which walks a node's parents.
        const json* name = member(node, "name");
        engine::logError(
            b.file, ": ", placeOf(parentPath, name && name->is_string() ? name->get<std::string>() : "(unnamed)"),
            ": nodes nest deeper than ", kMaxNodeDepth, " levels; this node and its children are left out");
        return nullptr;
    }
    if (b.nodes >= kMaxNodes) {
        if (!b.full)
            engine::logError(b.file, ": ", parentPath.empty() ? "(root)" : parentPath, ": a screen has more than ",
                             kMaxNodes, " nodes; the rest are left out");
        b.full = true;
        return nullptr;
    }
    ++b.nodes;
    Ctx c{parent.app(), b.file, {}, b.vars, parentPath};
    const Spec s = readSpec(c, node);
    engine::Object& o = make(parent, s);
    if (s.children) {
        if (s.children->size() > kMaxChildren)
            engine::logError(b.file, ": ", c.where, ": more than ", kMaxChildren, " children (", s.children->size(),
                             "); the rest are left out");
        std::size_t n = 0;
        for (const json& child : *s.children) {
            if (n++ == kMaxChildren) break;
            buildTree(b, o, child, c.where, depth + 1);
        }
    }
    if (!s.active) o.setActive(false);
    return &o;
}

}  // namespace

Kit::Kit(engine::App& app) {
    const std::string file = "screens.json";
    const json& doc = content::data(file);
    engine::FontAsset* font = app.service<engine::UiService>().fonts().defaultFont();
    const json* styles = member(doc, "styles");
    if (styles && styles->is_object()) {
        for (auto& [name, st] : styles->items()) {
            // A bad field of a style costs that field, not the style: its texts keep the rest.
            Ctx c{app, file, "styles." + engine::logText(name, kNameInMessages), nullptr, {}};
            TextStyle s;
            if (!st.is_object()) {
                engine::logWarning(file, ": ", c.where, ": is not an object, found ", engine::logJson(st),
                                   "; the style is the plain one");
                styles_[name] = s;
                continue;
            }
            readTextFields(c, st, "", s);
            auto outline = optional(c, st, "outline", "", color);
            auto width = optional(c, st, "outlineWidth", "", real);
            const json* underlay = member(st, "underlay");
            if (underlay && !underlay->is_object()) {
                c.bad("underlay", "is not an object", *underlay, "no underlay");
                underlay = nullptr;
            }
            if (outline || width || underlay) {
                auto m = std::make_shared<engine::FontMaterial>(font && font->material ? *font->material
                                                                                       : engine::FontMaterial{});
                m->name = "Style " + name;
                m->outlineColor = outline.value_or(engine::Color::black());
                m->outlineWidth = width.value_or(0.f);
                if (underlay) {
                    const json& u = *underlay;
                    m->underlay = true;
                    if (auto uc = optional(c, u, "color", "underlay", color)) m->underlayColor = *uc;
                    if (auto off = optional(c, u, "offset", "underlay", vec2)) {
                        m->underlayOffsetX = off->x;
                        m->underlayOffsetY = off->y;
                    }
                    m->underlaySoftness = optional(c, u, "softness", "underlay", real).value_or(0.f);
                    m->underlayDilate = optional(c, u, "dilate", "underlay", real).value_or(0.f);
                }
                s.material = std::move(m);
            }
            styles_[name] = std::move(s);
        }
    } else {
        engine::logError(file, ": no \"styles\" object; texts use the plain style");
    }
    if (const json* borders = member(doc, "borders"); borders && borders->is_object()) {
        const Ctx c{app, file, "borders", nullptr, {}};
        for (auto& [name, b] : borders->items())
            if (auto v = readBorder(c, engine::logText(name, kNameInMessages), b)) borders_[name] = *v;
    }
}

const TextStyle* Kit::style(const std::string& name) const {
    auto it = styles_.find(name);
    return it == styles_.end() ? nullptr : &it->second;
}

engine::SpriteBorder Kit::border(const std::string& sprite) const {
    auto it = borders_.find(sprite);
    return it == borders_.end() ? engine::SpriteBorder{} : it->second;
}

namespace {
struct KitService : engine::Service {
    std::unique_ptr<Kit> kit;
};
}  // namespace

Kit& kit(engine::App& app) {
    auto& s = app.service<KitService>();
    if (!s.kit) s.kit = std::make_unique<Kit>(app);
    return *s.kit;
}

engine::Object* buildNode(engine::Object& parent, const json& node, const Place& where, const Vars& vars) {
    ensureStrings(parent.app());
    Build b{where.file, vars.empty() ? nullptr : &vars};
    return buildTree(b, parent, node, where.path, 1);
}

engine::Object* build(engine::Object& parent, const content::Reader& node, const Vars& vars) {
    if (node.node().is_null()) {
        engine::logError(node.file(), ": no screen '", node.place(), "'; nothing built");
        return nullptr;
    }
    return buildNode(parent, node.node(), {node.file(), node.place()}, vars);
}

engine::Object* build(engine::Object& parent, const std::string& file, const std::string& section, const Vars& vars) {
    const json& doc = content::data(file);
    const content::Reader root(doc, file);
    return build(parent, root.child(section), vars);
}

engine::Object& makeCanvas(engine::Scene& scene, const std::string& name, int sortingOrder) {
    engine::Object& o = scene.createObject(name);
    auto& canvas = o.addComponent<engine::Canvas>();
    canvas.sortingOrder = sortingOrder;
    // Every screen is laid out on 1920x1080; a 4:3 or 21:9 window adds room rather than cutting.
    canvas.screenMatch = engine::Canvas::ScreenMatch::Expand;
    return o;
}

void ensureStrings(engine::App& app) {
    auto& locale = app.service<engine::Localization>();
    if (!locale.hasTables()) locale.loadTables(app.contentDir() / "data" / "strings.json");
}

engine::Object* findNode(engine::Object* root, const std::string& path) {
    if (!root) {
        engine::logError("Screen: no screen to find '", path, "' in");
        return nullptr;
    }
    engine::Transform* t = root->transform().find(path);
    if (!t) {
        engine::logError("Screen: no node '", path, "' under '", root->name(), "'");
        return nullptr;
    }
    return &t->object();
}

void onClick(engine::Object* root, const std::string& path, engine::Component& owner, std::function<void()> fn) {
    if (auto* b = find<engine::Button>(root, path)) b->onClick.subscribe(owner, std::move(fn));
}

}  // namespace game::screens
