/*
 * Parses JSON content into documents of limited depth and reads typed fields out of them, with a
 * fallback for what is missing or wrong. Text or a file stream passes through one bounded parse,
 * and data() keeps the result per App. A Reader points into such a document without owning it, so
 * the document must outlive its readers. The field getters share a pattern: an absent key gives
 * the fallback silently, a present but unsuitable value gives it with a warning.
 */
#include "game/scenes/content.h"

#include <cmath>
#include <cstdint>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>
#include <utility>
#include <vector>

#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/core/log_text.h"
#include "engine/ui/log_json.h"

namespace game::content {

namespace {

// Builds the document from the parser's events, as the library's own builder does, but stops at
// kMaxDepth: a deeper value becomes null and its contents are passed over without being kept.
class BoundedBuilder {
public:
    using json = nlohmann::json;
    // Holds a reference, so the root must outlive the builder.
    explicit BoundedBuilder(json& root) : root_(root) {}

    std::size_t cut() const { return cut_; }

    bool null() { return put(nullptr); }
    bool boolean(bool v) { return put(v); }
    bool number_integer(json::number_integer_t v) { return put(v); }
    bool number_unsigned(json::number_unsigned_t v) { return put(v); }
    bool number_float(json::number_float_t v, const json::string_t&) { return put(v); }
    bool string(json::string_t& v) { return put(std::move(v)); }
    bool binary(json::binary_t&) { return put(nullptr); }  // JSON text has none
    bool start_object(std::size_t) { return open(json::object()); }
    bool start_array(std::size_t) { return open(json::array()); }
    bool end_object() { return close(); }
    bool end_array() { return close(); }
    bool key(json::string_t& k) {
        // Creates the member as null and remembers where its value goes. A repeated key finds the
        // same member, so the last value wins. Keys inside a cut value are ignored, or they would
        // land in the enclosing object.
        if (skipping_ == 0) slot_ = &(*open_.back())[k];
        return true;
    }
    // Returning false makes sax_parse report failure.
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }

private:
    // Stores a value in the innermost open container, or as the root, and returns its final
    // address so that a container can be filled in place. Growing an array may move its elements,
    // but none of them is open at that moment, so the pointers in open_ stay valid.
    json* place(json v) {
        if (open_.empty()) {
            root_ = std::move(v);
            return &root_;
        }
        json& parent = *open_.back();
        if (parent.is_array()) {
            parent.push_back(std::move(v));
            return &parent.back();
        }
        *slot_ = std::move(v);
        return slot_;
    }
    template <class V>
    bool put(V&& v) {
        if (skipping_ == 0) place(json(std::forward<V>(v)));
        return true;
    }
    bool open(json empty) {
        if (skipping_ > 0) {
            ++skipping_;
        } else if (open_.size() >= kMaxDepth) {
            // With 128 containers open, the 129th is stored as null and counted once. For a cut
            // [[1]], skipping_ goes 1, 2, 1, 0, after which the next sibling is kept again.
            place(nullptr);
            ++cut_;
            skipping_ = 1;
        } else {
            open_.push_back(place(std::move(empty)));
        }
        return true;
    }
    bool close() {
        // A cut container was never pushed, so its end must not pop open_.
        if (skipping_ > 0)
            --skipping_;
        else
            open_.pop_back();
        return true;
    }

    json& root_;
    std::vector<json*> open_;   // kMaxDepth at most
    json* slot_ = nullptr;      // the member the next value of the open object goes to
    std::size_t skipping_ = 0;  // levels open inside a value that was cut
    std::size_t cut_ = 0;
};

template <class Input>
nlohmann::json parseBounded(Input&& in, const std::string& name) {
    nlohmann::json doc;
    BoundedBuilder b(doc);
    if (!nlohmann::json::sax_parse(std::forward<Input>(in), &b)) {
        engine::logError("Content file is not valid JSON: ", engine::logText(name));
        // Drops whatever was built before the error, so callers never see half a document.
        return nlohmann::json::object();
    }
    if (b.cut() > 0)
        engine::logError("Content file ", engine::logText(name), ": ", b.cut(), b.cut() == 1 ? " value" : " values",
                         " nested deeper than ", kMaxDepth, " levels read as null");
    return doc;
}

}  // namespace

nlohmann::json parseText(const std::string& text, const std::string& name) { return parseBounded(text, name); }

// Binary mode hands the parser the file's bytes unchanged.
nlohmann::json loadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        engine::logError("Content file missing: ", path.string());
        return nlohmann::json::object();
    }
    return parseBounded(in, path.string());
}

nlohmann::json loadData(const std::string& name) {
    engine::App* app = engine::App::current();
    // Without an App the path is relative to the working directory.
    std::filesystem::path dir = app ? app->contentDir() : std::filesystem::path("content");
    return loadFile(dir / "data" / name);
}

namespace {
struct DataCache : engine::Service {
    // A map keeps its elements in place, so references returned by data() survive later
    // insertions.
    std::map<std::string, nlohmann::json> files;
};
}  // namespace

const nlohmann::json& data(const std::string& name) {
    engine::App* app = engine::App::current();
    if (!app) {
        static nlohmann::json none = nlohmann::json::object();
        return none;
    }
    auto& cache = app->service<DataCache>().files;
    auto it = cache.find(name);
    // A failed load is cached too: its empty object is returned from then on, without another
    // attempt or log entry.
    if (it == cache.end()) it = cache.emplace(name, loadData(name)).first;
    return it->second;
}

// One static null that readers of missing fields can point at for the whole run.
const nlohmann::json& Reader::null() {
    static const nlohmann::json n;
    return n;
}

void Reader::bad(const std::string& key, const std::string& what, const std::string& fallback) const {
    engine::logWarning(path_, ".", engine::logText(key, 64), ": ", what, "; using ", fallback);
}

std::string Reader::placeOf(const std::string& key) const {
    const std::string shown = engine::logText(key, 64);
    return place_.empty() ? shown : place_ + "." + shown;
}

Reader Reader::child(const std::string& key) const {
    // On the null node has() is false for any key, so a chain such as child("a").number("b", 3)
    // gives 3 without a warning. The test is also needed because operator[] on a const document
    // requires the key to exist.
    if (!has(key)) return Reader(null(), file_, placeOf(key));
    return Reader((*node_)[key], file_, placeOf(key));
}

std::vector<Reader> Reader::array(const std::string& key) const {
    std::vector<Reader> out;
    if (!has(key)) return out;
    const auto& a = (*node_)[key];
    if (!a.is_array()) {
        bad(key, "expected a list", "none");
        return out;
    }
    for (std::size_t i = 0; i < a.size(); ++i)
        out.emplace_back(a[i], file_, placeOf(key) + "[" + std::to_string(i) + "]");
    return out;
}

double Reader::number(const std::string& key, double fallback) const {
    if (!has(key)) return fallback;
    const auto& v = (*node_)[key];
    // The type is tested first because get<double>() throws on a non-number.
    if (!v.is_number() || !std::isfinite(v.get<double>())) {
        // A stream prints 0.5, where std::to_string would give 0.500000.
        std::ostringstream f;
        f << fallback;
        bad(key, "expected a finite number, found " + engine::logJson(v), f.str());
        return fallback;
    }
    return v.get<double>();
}

// The range is compared as double, before any conversion: 1e39 is finite as a double but beyond a
// float's maximum of about 3.4e38, and is refused.
bool isReal(const nlohmann::json& v) {
    return v.is_number() && std::isfinite(v.get<double>()) &&
           std::fabs(v.get<double>()) <= static_cast<double>(std::numeric_limits<float>::max());
}

float Reader::real(const std::string& key, float fallback) const {
    if (!has(key)) return fallback;
    const auto& v = (*node_)[key];
    if (!isReal(v)) {
        std::ostringstream f;
        f << fallback;
        bad(key, "expected a finite number, found " + engine::logJson(v), f.str());
        return fallback;
    }
    return v.get<float>();
}

int Reader::integer(const std::string& key, int fallback) const {
    if (!has(key)) return fallback;
    const auto& v = (*node_)[key];
    // An unsigned value above the signed range reads as a negative one through get<long long>.
    const bool inRange = v.is_number_unsigned() ? v.get<std::uint64_t>() <= INT32_MAX
                                                : v.is_number_integer() && v.get<long long>() >= INT32_MIN &&
                                                      v.get<long long>() <= INT32_MAX;
    // Fractional notation is refused even for whole values: 5.0 is stored as a float. 3000000000
    // is refused because it exceeds 2147483647.
    if (!inRange) {
        bad(key, "expected a whole number, found " + engine::logJson(v), std::to_string(fallback));
        return fallback;
    }
    return v.get<int>();
}

bool Reader::boolean(const std::string& key, bool fallback) const {
    if (!has(key)) return fallback;
    const auto& v = (*node_)[key];
    if (!v.is_boolean()) {
        bad(key, "expected true or false, found " + engine::logJson(v), fallback ? "true" : "false");
        return fallback;
    }
    return v.get<bool>();
}

std::string Reader::text(const std::string& key, const std::string& fallback) const {
    if (!has(key)) return fallback;
    const auto& v = (*node_)[key];
    if (!v.is_string()) {
        bad(key, "expected a text, found " + engine::logJson(v), "\"" + fallback + "\"");
        return fallback;
    }
    return v.get<std::string>();
}

engine::Vec2 Reader::vec2(const std::string& key, engine::Vec2 fallback) const {
    if (!has(key)) return fallback;
    const auto& v = (*node_)[key];
    // The size test must precede v[0] and v[1], which need those elements to exist.
    if (!v.is_array() || v.size() != 2 || !isReal(v[0]) || !isReal(v[1])) {
        bad(key, "expected [x, y], found " + engine::logJson(v), "the default");
        return fallback;
    }
    return {v[0].get<float>(), v[1].get<float>()};
}

engine::Vec3 Reader::vec3(const std::string& key, engine::Vec3 fallback) const {
    if (!has(key)) return fallback;
    const auto& v = (*node_)[key];
    bool ok = v.is_array() && (v.size() == 2 || v.size() == 3);
    for (std::size_t i = 0; ok && i < v.size(); ++i) ok = isReal(v[i]);
    if (!ok) {
        bad(key, "expected [x, y] or [x, y, z], found " + engine::logJson(v), "the default");
        return fallback;
    }
    // With two elements z becomes 0, not the fallback's z: [3, 4] gives (3, 4, 0).
    return {v[0].get<float>(), v[1].get<float>(), v.size() == 3 ? v[2].get<float>() : 0.f};
}

bool parseColor(const std::string& s, engine::Color& out) {
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
    // Alpha starts at 255, so the short form is opaque.
    unsigned vals[4] = {0, 0, 0, 255};
    // Seven characters give three pairs, nine give four.
    for (std::size_t i = 0; i < (s.size() - 1) / 2; ++i) {
        unsigned v = 0;
        for (int k = 0; k < 2; ++k) {
            char c = s[1 + i * 2 + k];
            // Makes room for the next hex digit: "80" gives 8, then 8 * 16 + 0 = 128.
            v <<= 4;
            if (c >= '0' && c <= '9')
                v |= static_cast<unsigned>(c - '0');
            else if (c >= 'a' && c <= 'f')
                v |= static_cast<unsigned>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                v |= static_cast<unsigned>(c - 'A' + 10);
            else
                return false;
        }
        vals[i] = v;
    }
    // Written only after all digits have passed, so a failed parse leaves out unchanged.
    out = engine::Color::rgb8(static_cast<int>(vals[0]), static_cast<int>(vals[1]), static_cast<int>(vals[2]),
                              static_cast<int>(vals[3]));
    return true;
}

engine::Color Reader::color(const std::string& key, engine::Color fallback) const {
    if (!has(key)) return fallback;
    const auto& v = (*node_)[key];
    engine::Color c;
    if (!v.is_string() || !parseColor(v.get<std::string>(), c)) {
        bad(key, "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", found " + engine::logJson(v), "the default");
        return fallback;
    }
    return c;
}

// Bad elements are dropped, not replaced, so later ones move up: [1, "x", 3] gives {1, 3}. An
// index in the result need not match the index in the file.
std::vector<double> Reader::numbers(const std::string& key) const {
    std::vector<double> out;
    for (const Reader& r : array(key)) {
        if (r.node().is_number() && std::isfinite(r.node().get<double>()))
            out.push_back(r.node().get<double>());
        else
            engine::logWarning(r.path(), ": expected a finite number, found ", engine::logJson(r.node()), "; skipped");
    }
    return out;
}

// Drops elements the same way: ["a", 5, "b"] gives two texts.
std::vector<std::string> Reader::texts(const std::string& key) const {
    std::vector<std::string> out;
    for (const Reader& r : array(key)) {
        if (r.node().is_string())
            out.push_back(r.node().get<std::string>());
        else
            engine::logWarning(r.path(), ": expected a text, found ", engine::logJson(r.node()), "; skipped");
    }
    return out;
}

}  // namespace game::content
