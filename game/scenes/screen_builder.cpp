#include "game/scenes/screen_builder.h"

#include <optional>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/core/app.h"
#include "engine/locale/localization.h"
#include "engine/locale/localized_text.h"
#include "engine/render/sprite_cache.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_service.h"

namespace game::screens {

using nlohmann::json;

namespace {

// Collects what is wrong with a node; the first problem is the one reported.
struct Check {
    const Vars* vars = nullptr;  // filled into the node's texts as they are read
    std::string problem;
    bool ok() const { return problem.empty(); }
    void fail(std::string what) {
        if (problem.empty()) problem = std::move(what);
    }
};

bool isNumber(const json& v) { return v.is_number(); }

// One lookup per field: nodes are read at every scene load.
const json* field(const json& n, const char* key) {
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

std::optional<engine::Vec2> vec2(const json& n, const char* key, Check& c) {
    const json* f = field(n, key);
    if (!f) return std::nullopt;
    const json& v = *f;
    if (!v.is_array() || v.size() != 2 || !isNumber(v[0]) || !isNumber(v[1])) {
        c.fail(std::string("'") + key + "' is not two numbers");
        return std::nullopt;
    }
    return engine::Vec2{v[0].get<float>(), v[1].get<float>()};
}

std::optional<float> number(const json& n, const char* key, Check& c) {
    const json* f = field(n, key);
    if (!f) return std::nullopt;
    if (!f->is_number()) {
        c.fail(std::string("'") + key + "' is not a number");
        return std::nullopt;
    }
    return f->get<float>();
}

std::optional<bool> flag(const json& n, const char* key, Check& c) {
    const json* f = field(n, key);
    if (!f) return std::nullopt;
    if (!f->is_boolean()) {
        c.fail(std::string("'") + key + "' is not true or false");
        return std::nullopt;
    }
    return f->get<bool>();
}

std::optional<std::string> text(const json& n, const char* key, Check& c) {
    const json* f = field(n, key);
    if (!f) return std::nullopt;
    if (!f->is_string()) {
        c.fail(std::string("'") + key + "' is not a text");
        return std::nullopt;
    }
    std::string s = f->get<std::string>();
    if (c.vars && s.find("${") != std::string::npos) substitute(s, *c.vars);
    return s;
}

std::optional<engine::Color> color(const json& n, const char* key, Check& c) {
    auto t = text(n, key, c);
    if (!t) return std::nullopt;
    engine::Color out;
    if (!content::parseColor(*t, out)) {
        c.fail(std::string("'") + key + "' is not a colour (\"#RRGGBB\" or \"#RRGGBBAA\"): \"" + *t + "\"");
        return std::nullopt;
    }
    return out;
}

template <class E>
std::optional<E> choice(const json& n, const char* key, std::initializer_list<std::pair<const char*, E>> options,
                        Check& c) {
    auto t = text(n, key, c);
    if (!t) return std::nullopt;
    for (auto& [name, value] : options)
        if (*t == name) return value;
    std::string names;
    for (auto& o : options) names += std::string(names.empty() ? "" : ", ") + o.first;
    c.fail(std::string("'") + key + "' is \"" + *t + "\", not one of " + names);
    return std::nullopt;
}

std::optional<engine::SpriteBorder> readBorder(const json& n, Check& c) {
    const json* f = field(n, "border");
    if (!f) return std::nullopt;
    const json& v = *f;
    if (!v.is_array() || v.size() != 4) {
        c.fail("'border' is not four numbers (left, bottom, right, top)");
        return std::nullopt;
    }
    for (const json& e : v)
        if (!e.is_number()) {
            c.fail("'border' is not four numbers (left, bottom, right, top)");
            return std::nullopt;
        }
    return engine::SpriteBorder{v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), v[3].get<float>()};
}

// The text fields a style and a node's text share; a node's values override its style's.
void readTextFields(const json& n, TextStyle& s, Check& c) {
    if (auto v = number(n, "size", c)) s.size = *v;
    auto bold = flag(n, "bold", c);
    auto italic = flag(n, "italic", c);
    if (bold || italic) {
        const bool b = bold.value_or((static_cast<int>(s.fontStyle) & 1) != 0);
        const bool i = italic.value_or((static_cast<int>(s.fontStyle) & 2) != 0);
        s.fontStyle = static_cast<engine::FontStyle>((b ? 1 : 0) | (i ? 2 : 0));
    }
    if (auto v = color(n, "color", c)) s.color = *v;
    using H = engine::HorizontalAlignment;
    using V = engine::VerticalAlignment;
    using O = engine::TextOverflow;
    if (auto v = choice<H>(n, "align", {{"left", H::Left}, {"center", H::Center}, {"right", H::Right}}, c))
        s.align = *v;
    if (auto v = choice<V>(n, "valign", {{"top", V::Top}, {"middle", V::Middle}, {"bottom", V::Bottom}}, c))
        s.valign = *v;
    if (auto v = flag(n, "wrap", c)) s.wrap = *v;
    if (auto v = number(n, "shrink", c)) {
        if (*v < 0.f || *v > 1.f)
            c.fail("'shrink' is not between 0 and 1");
        else
            s.shrink = *v;
    }
    if (auto v = choice<O>(n, "overflow",
                           {{"overflow", O::Overflow}, {"truncate", O::Truncate}, {"ellipsis", O::Ellipsis}}, c))
        s.overflow = *v;
}

const std::unordered_set<std::string_view>& nodeFields() {
    static const std::unordered_set<std::string_view> f = {
        "name",  "anchor", "anchorMin", "anchorMax", "pivot",  "position", "size", "rotation", "scale",   "sprite",
        "color", "text",   "button",    "raycast",   "canvas", "group",    "tag",  "active",   "children"};
    return f;
}

// What a node makes, checked in full before anything is created.
struct Spec {
    std::string name;
    std::optional<engine::Vec2> anchorMin, anchorMax, pivot, position, size, scale;
    std::optional<float> rotation;
    bool hasImage = false;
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
};

void readSprite(engine::App& app, const json& n, Spec& s, Check& c) {
    const json& v = *field(n, "sprite");
    std::string name;
    const json* o = nullptr;
    if (v.is_string()) {
        name = v.get<std::string>();
        if (c.vars) substitute(name, *c.vars);
    } else if (v.is_object()) {
        o = &v;
        if (auto t = text(v, "name", c)) name = *t;
    } else {
        c.fail("'sprite' is neither a picture name nor an object");
        return;
    }
    s.hasImage = true;
    const Kit& k = kit(app);
    engine::SpriteBorder b = k.border(name);
    bool sliced = k.hasBorder(name);
    if (o)
        if (auto own = readBorder(*o, c)) {
            b = *own;
            sliced = true;
        }
    if (sliced) s.type = engine::Image::Type::Sliced;
    if (o) {
        using T = engine::Image::Type;
        if (auto t = choice<T>(*o, "type", {{"simple", T::Simple}, {"sliced", T::Sliced}, {"filled", T::Filled}}, c))
            s.type = *t;
        if (auto p = flag(*o, "preserveAspect", c)) s.preserveAspect = *p;
        if (auto f = choice<bool>(*o, "fit", {{"stretch", false}, {"cover", true}}, c)) s.cover = *f;
        if (o->contains("fitAlign")) s.coverAlign = vec2(*o, "fitAlign", c);
        if (auto p = flag(*o, "fillCenter", c)) s.fillCenter = *p;
        if (o->contains("fill")) {
            const json& f = (*o)["fill"];
            if (!f.is_object()) {
                c.fail("'fill' is not an object");
            } else {
                using M = engine::Image::FillMethod;
                if (auto m = choice<M>(
                        f, "method",
                        {{"horizontal", M::Horizontal}, {"vertical", M::Vertical}, {"radial360", M::Radial360}}, c))
                    s.fillMethod = *m;
                const bool radial = s.fillMethod == M::Radial360;
                if (auto origin = choice<int>(
                        f, "origin", {{"left", radial ? 3 : 0}, {"right", 1}, {"bottom", 0}, {"top", radial ? 2 : 1}},
                        c))
                    s.fillOrigin = *origin;
                if (auto a = number(f, "amount", c)) s.fillAmount = *a;
                if (auto cw = flag(f, "clockwise", c)) s.fillClockwise = *cw;
                if (!o->contains("type")) s.type = T::Filled;
            }
        }
    }
    if (!c.ok() || name.empty()) return;
    s.sprite = app.service<engine::SpriteCache>().get(name, {0.5f, 0.5f}, 100.f, b);
    if (!s.sprite) c.fail("no picture is called \"" + name + "\"");
}

void readText(engine::App& app, const json& n, Spec& s, Check& c) {
    const json& t = *field(n, "text");
    if (!t.is_object()) {
        c.fail("'text' is not an object (give it a \"key\")");
        return;
    }
    s.hasText = true;
    if (auto name = text(t, "style", c)) {
        if (const TextStyle* st = kit(app).style(*name))
            s.style = *st;
        else
            c.fail("no text style is called \"" + *name + "\"");
    }
    readTextFields(t, s.style, c);
    if (auto k = text(t, "key", c)) s.key = *k;
    if (auto v = text(t, "value", c)) s.value = *v;
    if (const json* args = field(t, "args")) {
        const json& a = *args;
        if (!a.is_array())
            c.fail("'args' is not a list");
        else
            for (const json& e : a) {
                if (e.is_string()) {
                    s.args.push_back(e.get<std::string>());
                    if (c.vars) substitute(s.args.back(), *c.vars);
                } else if (e.is_number())
                    s.args.push_back(e.dump());
                else
                    c.fail("an argument in 'args' is neither a text nor a number");
            }
    }
    if (!s.key.empty() && s.key.find('.') == std::string::npos)
        c.fail("text key \"" + s.key + "\" is not of the form \"group.key\"");
}

Spec readSpec(engine::App& app, const json& n, Check& c) {
    Spec s;
    if (auto name = text(n, "name", c)) s.name = *name;
    if (s.name.empty() && c.ok()) c.fail("a node needs a \"name\"");
    if (auto a = vec2(n, "anchor", c)) s.anchorMin = s.anchorMax = a;
    if (auto a = vec2(n, "anchorMin", c)) s.anchorMin = a;
    if (auto a = vec2(n, "anchorMax", c)) s.anchorMax = a;
    s.pivot = vec2(n, "pivot", c);
    s.position = vec2(n, "position", c);
    s.size = vec2(n, "size", c);
    s.scale = vec2(n, "scale", c);
    s.rotation = number(n, "rotation", c);
    s.color = color(n, "color", c);
    if (field(n, "sprite")) readSprite(app, n, s, c);
    if (field(n, "text")) readText(app, n, s, c);
    if (s.hasImage && s.hasText) c.fail("a node has either a sprite or a text; put the text in a child");
    if (s.color && !s.hasText) s.hasImage = true;
    if (auto b = flag(n, "button", c)) s.button = *b;
    if (s.button && !s.hasImage) c.fail("a button needs a sprite or a colour");
    s.raycast = flag(n, "raycast", c);
    if (const json* canvas = field(n, "canvas")) {
        const json& cv = *canvas;
        if (cv.is_boolean()) {
            if (cv.get<bool>()) s.canvasOrder = 0;
        } else if (cv.is_object()) {
            s.canvasOrder = static_cast<int>(number(cv, "sortingOrder", c).value_or(0.f));
        } else {
            c.fail("'canvas' is neither true nor an object");
        }
    }
    if (const json* group = field(n, "group")) {
        const json& g = *group;
        if (!g.is_object()) {
            c.fail("'group' is not an object");
        } else {
            s.group = true;
            s.groupAlpha = number(g, "alpha", c).value_or(1.f);
            s.groupInteractable = flag(g, "interactable", c).value_or(true);
            s.groupBlocks = flag(g, "blocksRaycasts", c).value_or(true);
        }
    }
    s.tag = text(n, "tag", c);
    s.active = flag(n, "active", c).value_or(true);
    if (const json* children = field(n, "children"); children && !children->is_array())
        c.fail("'children' is not a list");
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
        if (s.color) img.setColor(*s.color);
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

engine::Object* buildChecked(engine::Object& parent, const json& node, const std::string& file, const std::string& path,
                             const Vars* vars) {
    engine::App& app = parent.app();
    Check c;
    c.vars = vars;
    if (!node.is_object()) {
        engine::logError(file, ": ", path.empty() ? "(node)" : path, ": a node is not an object; left out");
        return nullptr;
    }
    Spec s = readSpec(app, node, c);
    const std::string here =
        path.empty() ? (s.name.empty() ? "(unnamed)" : s.name) : path + "/" + (s.name.empty() ? "(unnamed)" : s.name);
    if (!c.ok()) {
        engine::logError(file, ": ", here, ": ", c.problem, "; node left out");
        return nullptr;
    }
    for (auto it = node.begin(); it != node.end(); ++it)
        if (!nodeFields().count(it.key()))
            engine::logWarning(file, ": ", here, ": unknown field '", it.key(), "' ignored");
    engine::Object& o = make(parent, s);
    if (const json* children = field(node, "children"))
        for (const json& child : *children) buildChecked(o, child, file, here, vars);
    if (!s.active) o.setActive(false);
    return &o;
}

}  // namespace

Kit::Kit(engine::App& app) {
    const json& doc = content::data("screens.json");
    engine::FontAsset* font = app.service<engine::UiService>().fonts().defaultFont();
    if (doc.contains("styles") && doc["styles"].is_object()) {
        for (auto& [name, st] : doc["styles"].items()) {
            Check c;
            TextStyle s;
            if (!st.is_object())
                c.fail("not an object");
            else
                readTextFields(st, s, c);
            auto outline = st.is_object() ? color(st, "outline", c) : std::nullopt;
            auto width = st.is_object() ? number(st, "outlineWidth", c) : std::nullopt;
            const bool underlay = st.is_object() && st.contains("underlay");
            if (!c.ok()) {
                engine::logError("screens.json: styles.", name, ": ", c.problem, "; style left out");
                continue;
            }
            if (outline || width || underlay) {
                auto m = std::make_shared<engine::FontMaterial>(font && font->material ? *font->material
                                                                                       : engine::FontMaterial{});
                m->name = "Style " + name;
                m->outlineColor = outline.value_or(engine::Color::black());
                m->outlineWidth = width.value_or(0.f);
                if (underlay) {
                    const json& u = st["underlay"];
                    m->underlay = true;
                    if (auto uc = color(u, "color", c)) m->underlayColor = *uc;
                    if (auto off = vec2(u, "offset", c)) {
                        m->underlayOffsetX = off->x;
                        m->underlayOffsetY = off->y;
                    }
                    m->underlaySoftness = number(u, "softness", c).value_or(0.f);
                    m->underlayDilate = number(u, "dilate", c).value_or(0.f);
                    if (!c.ok()) engine::logError("screens.json: styles.", name, ".underlay: ", c.problem);
                }
                s.material = std::move(m);
            }
            styles_[name] = std::move(s);
        }
    } else {
        engine::logError("screens.json: no \"styles\" object; texts use the plain style");
    }
    if (doc.contains("borders") && doc["borders"].is_object()) {
        for (auto& [name, b] : doc["borders"].items()) {
            Check c;
            json wrapped = {{"border", b}};
            if (auto v = readBorder(wrapped, c))
                borders_[name] = *v;
            else
                engine::logError("screens.json: borders.", name, ": ", c.problem, "; left out");
        }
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

engine::Object* buildNode(engine::Object& parent, const json& node, const std::string& where, const Vars& vars) {
    ensureStrings(parent.app());
    const std::string file = where.substr(0, where.find(':'));
    const std::string path = where.find(": ") == std::string::npos ? std::string() : where.substr(where.find(": ") + 2);
    return buildChecked(parent, node, file, path, vars.empty() ? nullptr : &vars);
}

engine::Object* build(engine::Object& parent, const content::Reader& node, const Vars& vars) {
    // "hub.json.panel" -> file "hub.json", place "panel".
    const std::string& p = node.path();
    const auto cut = p.find(".json");
    const std::string file = cut == std::string::npos ? p : p.substr(0, cut + 5);
    const std::string place = cut == std::string::npos || cut + 6 > p.size() ? std::string() : p.substr(cut + 6);
    if (node.node().is_null()) {
        engine::logError(file, ": no screen '", place, "'; nothing built");
        return nullptr;
    }
    return buildNode(parent, node.node(), place.empty() ? file : file + ": " + place, vars);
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

}  // namespace game::screens
