/*
 * Turns a JSON font list into faces loaded by the engine and named fonts that refer to those faces
 * by index, then answers which face draws a given character. A load registers the faces first,
 * then the fonts, then the fallback list and the default font, because each step looks up names or
 * lists made by the one before. Lookups run through a cache that holds only for the current lists,
 * so a load empties it. Bad entries are logged and skipped one at a time; only unusable text or a
 * list that leaves no face at all makes a load fail, and a load from a file then turns to the
 * built-in list.
 */
#include "engine/ui/font_library.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/log.h"
#include "engine/core/log_text.h"
#include "engine/ui/log_json.h"

namespace engine {

// ---- FontMaterial ----

float* FontMaterial::floatSlot(std::string_view p) {
    // The one table of float property names: setting, reading and hasProperty all go through it,
    // so a new property needs a line here and nowhere else in this class. Null means the name is
    // not a float property, even if it is a colour.
    if (p == "_OutlineWidth") return &outlineWidth;
    if (p == "_UnderlayOffsetX") return &underlayOffsetX;
    if (p == "_UnderlayOffsetY") return &underlayOffsetY;
    if (p == "_UnderlaySoftness") return &underlaySoftness;
    if (p == "_UnderlayDilate") return &underlayDilate;
    return nullptr;
}

Color* FontMaterial::colorSlot(std::string_view p) {
    if (p == "_OutlineColor") return &outlineColor;
    if (p == "_UnderlayColor") return &underlayColor;
    return nullptr;
}

bool FontMaterial::hasProperty(std::string_view p) const {
    // The cast only lets a const method share the lookup; nothing is written through the pointers.
    auto* self = const_cast<FontMaterial*>(this);
    return self->floatSlot(p) || self->colorSlot(p);
}

void FontMaterial::setFloat(std::string_view p, float v) {
    if (float* f = floatSlot(p))
        *f = v;
    else
        logWarning("Font material '", name, "' has no float property ", p, "; ignored");
}

float FontMaterial::getFloat(std::string_view p) const {
    // Unlike setFloat, an unknown name is not logged here, so a 0 may mean either an unset value
    // or a wrong name.
    const float* f = const_cast<FontMaterial*>(this)->floatSlot(p);
    return f ? *f : 0.f;
}

void FontMaterial::setColor(std::string_view p, Color v) {
    if (Color* c = colorSlot(p))
        *c = v;
    else
        logWarning("Font material '", name, "' has no colour property ", p, "; ignored");
}

Color FontMaterial::getColor(std::string_view p) const {
    const Color* c = const_cast<FontMaterial*>(this)->colorSlot(p);
    return c ? *c : Color::clear();
}

void FontMaterial::enableKeyword(std::string_view k) {
    if (k == "UNDERLAY_ON")
        underlay = true;
    else
        logWarning("Font material '", name, "' has no keyword ", k, "; ignored");
}

void FontMaterial::disableKeyword(std::string_view k) {
    // Other keywords are ignored without a log, since they cannot have been on.
    if (k == "UNDERLAY_ON") underlay = false;
}

bool FontMaterial::isKeywordEnabled(std::string_view k) const { return k == "UNDERLAY_ON" && underlay; }

// ---- FontLibrary ----

namespace {
// Read by the same parser as a file. Its paths are absolute, so it works with the empty base
// directory that useBuiltIn passes.
constexpr const char* kBuiltIn = R"({
  "faces": [
    {"name": "DejaVu Sans", "file": "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
     "bold": "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"},
    {"name": "WenQuanYi Micro Hei", "file": "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"}
  ],
  "fonts": [{"name": "Default", "faces": ["DejaVu Sans", "WenQuanYi Micro Hei"]}],
  "fallback": ["DejaVu Sans", "WenQuanYi Micro Hei"],
  "default": "Default"
})";

std::string resolvePath(const std::string& file, const std::filesystem::path& base) {
    // An absent style variant has to stay empty; joined to the base it would become the
    // directory's path and look like a file to open. With base "content", "fonts/a.ttf" becomes a
    // path below content.
    if (file.empty()) return file;
    std::filesystem::path p(file);
    return p.is_absolute() ? file : (base / p).string();
}
}  // namespace

void FontLibrary::load(FontEngine& engine, const std::filesystem::path& fontsJson) {
    // Set before anything can fail, because useBuiltIn dereferences it.
    engine_ = &engine;
    std::ifstream in(fontsJson);
    if (!in) {
        logWarning("Font list ", fontsJson.string(), " cannot be read; using DejaVu Sans and WenQuanYi Micro Hei");
        useBuiltIn();
        return;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    // Relative face paths count from the folder of the list itself, not from the working
    // directory.
    if (!loadFromText(engine, ss.str(), fontsJson.parent_path(), fontsJson.string())) useBuiltIn();
}

void FontLibrary::useBuiltIn() { loadFromText(*engine_, kBuiltIn, {}, "the built-in font list"); }

int FontLibrary::addFace(const FaceSource& src) {
    // The name identifies a face: a second entry with a known name, in the same list or on a
    // reload, returns the face already loaded and its file is not looked at.
    if (auto it = faceByName_.find(src.name); it != faceByName_.end()) return it->second;
    int id = engine_->loadFace(src);
    if (id < 0) {
        unloaded_.insert(src.name);  // the engine has said why; the fonts naming it just do without
        return -1;
    }
    // The index is the engine's, not a count kept here, so it may lie beyond the end. With one
    // name stored and an index of 3 the list grows to 4, and the gaps keep empty names.
    if (static_cast<int>(faceNames_.size()) <= id) faceNames_.resize(id + 1);
    faceNames_[id] = src.name;
    faceByName_[src.name] = id;
    return id;
}

FontAsset& FontLibrary::addFont(const std::string& name, std::vector<int> faces) {
    // Each asset has its own allocation, so pointers to it stay valid when the vector grows. It
    // also gets a material at once, which lets the loader write into the material without a null
    // check.
    auto f = std::make_unique<FontAsset>();
    f->name = name;
    f->faces = std::move(faces);
    f->material = std::make_shared<FontMaterial>();
    f->material->name = name + " Material";
    fonts_.push_back(std::move(f));
    return *fonts_.back();
}

namespace {

// Reads fonts.json the way content tables are read: a value of the wrong type is logged with its
// file and field and the default is used, so a typo never stops the first label.
struct FontListReader {
    // Held by reference: the reader must not outlive the string it was made with.
    const std::string& what;

    // A font's own look: {"_OutlineWidth": 0.2, "_OutlineColor": [r, g, b, a], "keywords": ["UNDERLAY_ON"]},
    // colours as 0..1 components. Unknown or mistyped entries are logged and skipped.
    void readMaterial(const nlohmann::json& m, FontMaterial& out, const std::string& field) const {
        if (!m.is_object()) {
            bad(field, m, "an object", "the plain material");
            return;
        }
        for (const auto& [key, v] : m.items()) {
            const std::string where = field + "." + logText(key);
            if (key == "keywords") {
                if (!v.is_array()) {
                    bad(where, v, "a list", "none");
                    continue;
                }
                for (const auto& k : v)
                    if (k.is_string() && k.get<std::string>() == "UNDERLAY_ON")
                        out.enableKeyword("UNDERLAY_ON");
                    else
                        logWarning(what, ": ", where, ": ", logJson(k), " is not a known keyword; skipped");
            } else if (!out.hasProperty(key)) {
                logWarning(what, ": ", where, ": not a material property; skipped");
            } else if (v.is_number()) {
                // hasProperty accepts both kinds of name, so a number given for a colour gets this
                // far and is logged and ignored by setFloat. A list given for a float property
                // ends the same way in setColor.
                out.setFloat(key, v.get<float>());
            } else if (v.is_array() && (v.size() == 3 || v.size() == 4) &&
                       std::all_of(v.begin(), v.end(), [](const nlohmann::json& c) { return c.is_number(); })) {
                // Three components make an opaque colour: [1, 0.5, 0] is read as [1, 0.5, 0, 1].
                out.setColor(key, Color{v[0].get<float>(), v[1].get<float>(), v[2].get<float>(),
                                        v.size() == 4 ? v[3].get<float>() : 1.f});
            } else {
                bad(where, v, "a number or a colour [r, g, b, a]", "the plain value");
            }
        }
    }

    void bad(const std::string& field, const nlohmann::json& v, const char* wanted, const std::string& fallback) const {
        logWarning(what, ": ", field, ": expected ", wanted, ", found ", v.type_name(), "; using ", fallback);
    }
    std::string text(const nlohmann::json& obj, const char* key, const std::string& field) const {
        // A missing key is normal and silent; only a value of the wrong type is logged. The check
        // must also come first because operator[] on a const JSON object requires the key to
        // exist.
        if (!obj.is_object() || !obj.contains(key)) return {};
        const nlohmann::json& v = obj[key];
        if (v.is_string()) return v.get<std::string>();
        // Members of the top level have an empty field, and the test keeps their logged name from
        // starting with a dot.
        bad(field.empty() ? std::string(key) : field + "." + key, v, "a text", "none");
        return {};
    }
    int index(const nlohmann::json& obj, const std::string& field) const {
        if (!obj.contains("index")) return 0;
        const nlohmann::json& v = obj["index"];
        // Compared as 64 bits before narrowing, so a huge number cannot wrap into a valid index.
        // The range is 0 to 65535: 65536 is logged and becomes 0.
        if (v.is_number_integer() && v.get<std::int64_t>() >= 0 && v.get<std::int64_t>() < 1 << 16)
            return static_cast<int>(v.get<std::int64_t>());
        // Numbers that are negative, fractional or too large, such as -1 or 1.5, get a message
        // showing the value; other types get the usual one about the wrong type.
        if (v.is_number())
            logWarning(what, ": ", field, ".index: ", logJson(v), " is not a face number (0 or more); using 0");
        else
            bad(field + ".index", v, "a whole number", "0");
        return 0;
    }
    // An array member; a missing one is empty, another type is logged and empty.
    const nlohmann::json& array(const nlohmann::json& obj, const char* key, const std::string& field) const {
        // Static because the function returns a reference, which must stay valid after the call.
        static const nlohmann::json empty = nlohmann::json::array();
        if (!obj.is_object() || !obj.contains(key)) return empty;
        const nlohmann::json& v = obj[key];
        if (v.is_array()) return v;
        bad(field.empty() ? std::string(key) : field + "." + key, v, "a list", "an empty list");
        return empty;
    }
};

}  // namespace

// Rebuilds the face lists from the text. Text that is not a JSON object is refused before anything
// but the engine pointer changes, so the earlier fonts, fallback and default remain. The later
// failure, when no face is known, comes after the lists have been replaced.
bool FontLibrary::loadFromText(FontEngine& engine, std::string_view text, const std::filesystem::path& baseDir,
                               const std::string& what) {
    engine_ = &engine;
    // With exceptions turned off, a syntax error gives a discarded value, which is tested below.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        logError("Font list ", what, " is not valid JSON");
        return false;
    }
    const FontListReader read{what};
    // Assets are kept (labels point at them); a reload only gives them their new faces.
    fallback_.clear();
    // The cached answers were worked out from the old face lists and would hide the new ones.
    resolved_.clear();
    default_ = nullptr;
    const nlohmann::json& faces = read.array(j, "faces", "");
    for (std::size_t i = 0; i < faces.size(); ++i) {
        const auto& f = faces[i];
        const std::string field = "faces[" + std::to_string(i) + "]";
        if (!f.is_object() || !f.contains("name") || !f["name"].is_string() || !f.contains("file") ||
            !f["file"].is_string()) {
            logWarning(what, ": ", field, " needs a \"name\" and a \"file\" text; skipped");
            continue;
        }
        FaceSource src;
        src.name = f["name"].get<std::string>();
        src.file = resolvePath(f["file"].get<std::string>(), baseDir);
        src.index = read.index(f, field);
        src.boldFile = resolvePath(read.text(f, "bold", field), baseDir);
        src.italicFile = resolvePath(read.text(f, "italic", field), baseDir);
        src.boldItalicFile = resolvePath(read.text(f, "boldItalic", field), baseDir);
        // The result is not needed: a success is found later through faceByName_, a failure
        // through unloaded_.
        addFace(src);
    }
    // Turns face names into indices, keeping their order, since faceFor tries them in that order.
    // Names without a loaded face are dropped, so the result may be shorter than the list or
    // empty.
    auto faceList = [&](const nlohmann::json& names, const std::string& where) {
        std::vector<int> out;
        for (std::size_t i = 0; i < names.size(); ++i) {
            const nlohmann::json& n = names[i];
            if (!n.is_string()) {
                read.bad(where + "[" + std::to_string(i) + "]", n, "a face name", "nothing");
                continue;
            }
            auto it = faceByName_.find(n.get<std::string>());
            // The engine has already reported this face, so it is left out quietly. The warning
            // below is for names that were never listed, such as a misspelt one.
            if (it == faceByName_.end() && unloaded_.count(n.get<std::string>())) continue;
            if (it == faceByName_.end()) {
                logWarning("Font list ", what, ": ", where, " names the face '", logText(n.get<std::string>()),
                           "', which did not load; left out");
                continue;
            }
            out.push_back(it->second);
        }
        return out;
    };
    const nlohmann::json& fontList = read.array(j, "fonts", "");
    for (std::size_t i = 0; i < fontList.size(); ++i) {
        const auto& f = fontList[i];
        const std::string field = "fonts[" + std::to_string(i) + "]";
        if (!f.is_object() || !f.contains("name") || !f["name"].is_string()) {
            logWarning(what, ": ", field, (f.is_object() ? ".name" : ""), " needs a \"name\" text; skipped");
            continue;
        }
        std::string name = f["name"].get<std::string>();
        std::vector<int> list = faceList(read.array(f, "faces", field), field + ".faces");
        // A known name keeps its asset and only swaps the face list, so pointers held elsewhere
        // stay good. Two entries with one name in the same list therefore end as one font with the
        // faces of the later entry.
        FontAsset* font = find(name);
        if (font)
            font->faces = std::move(list);
        else
            font = &addFont(name, std::move(list));
        // Written into the font's existing material object, so whoever shares that material sees
        // the new values.
        if (f.contains("material")) read.readMaterial(f["material"], *font->material, field + ".material");
    }
    fallback_ = faceList(read.array(j, "fallback", ""), "fallback");
    // Without a usable fallback list each loaded face serves as one. They come in the order of the
    // hash map, which is not that of the file, so a list is needed where the order matters.
    if (fallback_.empty())
        for (const auto& [name, id] : faceByName_) fallback_.push_back(id);
    std::string def = read.text(j, "default", "");
    default_ = find(def);
    if (!default_) {
        if (!def.empty()) logWarning("Font list ", what, ": default font '", logText(def), "' is not listed");
        // From here on there is a default font: the first one known, or a new one built from the
        // fallback faces when there is none.
        default_ = fonts_.empty() ? &addFont("Default", fallback_) : fonts_.front().get();
    }
    // Faces from earlier loads count too, so a reload whose own faces all fail still succeeds if
    // older ones are present.
    if (faceByName_.empty()) {
        logError("Font list ", what, ": no face could be opened; text will not show");
        return false;
    }
    return true;
}

FontAsset* FontLibrary::find(const std::string& name) const {
    // Exact match, capitals included. The library owns the asset and removes none, so the pointer
    // is good for as long as the library lives.
    for (const auto& f : fonts_)
        if (f->name == name) return f.get();
    return nullptr;
}

const std::string& FontLibrary::faceName(int face) const {
    // Gives the returned reference something lasting to point at for an index out of range.
    static const std::string none;
    return face >= 0 && face < static_cast<int>(faceNames_.size()) ? faceNames_[face] : none;
}

int FontLibrary::faceFor(const FontAsset* font, char32_t cp) {
    // Before the first load there is nothing to ask, and the miss is not cached.
    if (!engine_) return -1;
    if (!font) font = default_;
    // Position in the list plus one, which leaves 0 for no listed font. Fonts are only appended,
    // so a slot does not change its meaning.
    std::uint64_t slot = 0;
    for (std::size_t i = 0; i < fonts_.size(); ++i)
        if (fonts_[i].get() == font) slot = i + 1;
    // Slot in the upper 32 bits, character in the lower: the second font and U+0041 give
    // 0x200000041.
    std::uint64_t key = (slot << 32) | cp;
    if (auto it = resolved_.find(key); it != resolved_.end()) return it->second;
    int face = -1;
    if (font)
        for (int f : font->faces)
            if (engine_->hasGlyph(f, cp)) {
                face = f;
                break;
            }
    if (face < 0)
        for (int f : fallback_)
            if (engine_->hasGlyph(f, cp)) {
                face = f;
                break;
            }
    // insert reports true only for a new character, so one missing from several fonts is still
    // logged once, and a reload does not repeat it.
    if (face < 0 && reportedMissing_.insert(cp).second)
        logWarning("No font has a glyph for U+", std::hex, static_cast<unsigned>(cp), std::dec, "; drawn as a box");
    // A miss is stored as well; otherwise text with an unsupported character would search each
    // face again on every call.
    resolved_[key] = face;
    return face;
}

}  // namespace engine
