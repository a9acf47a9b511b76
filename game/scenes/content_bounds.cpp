/*
 * Keeps numbers and list lengths from content inside a range given by the caller. boundedCount and
 * clampCount do this for one number, before or after it was read. The three list readers first ask
 * listTooLong, which also logs the warning, and pass a list of acceptable length straight to the
 * Reader's own method.
 */
#include "game/scenes/content_bounds.h"

#include <nlohmann/json.hpp>

namespace game::content {

// An absent key returns `fallback` unclamped, so the caller must pass one already in range. `lo`
// must not exceed `hi`.
int boundedCount(const Reader& r, const std::string& key, int fallback, int lo, int hi) {
    if (!r.has(key)) return fallback;
    const nlohmann::json& v = r.node()[key];
    if (!v.is_number_integer()) return r.integer(key, fallback);
    // Compared as a double, so a number past 64 bits still reads as too large.
    const double n = v.get<double>();
    if (n < lo || n > hi) {
        const int clamp = n < lo ? lo : hi;
        r.bad(key, v.dump() + " is " + (n < lo ? "less than " : "more than ") + std::to_string(clamp),
              std::to_string(clamp));
        return clamp;
    }
    // The range check has passed, so the value fits an int and the cast loses nothing.
    return static_cast<int>(v.get<long long>());
}

int clampCount(const Reader& r, const std::string& key, int value, int lo, int hi) {
    if (value >= lo && value <= hi) return value;
    const int clamp = value < lo ? lo : hi;
    r.bad(key, std::to_string(value) + " is " + (value < lo ? "less than " : "more than ") + std::to_string(clamp),
          std::to_string(clamp));
    return clamp;
}

bool listTooLong(const Reader& r, const std::string& key, std::size_t most) {
    if (!r.has(key)) return false;
    const nlohmann::json& a = r.node()[key];
    // A field that is no list counts as not too long, which leaves it to the Reader call that
    // follows in the callers.
    if (!a.is_array() || a.size() <= most) return false;
    r.bad(key, std::to_string(a.size()) + " entries are more than " + std::to_string(most),
          "the first " + std::to_string(most));
    return true;
}

namespace {

// The field with only its first `most` elements, under the same path, so the messages about
// its entries read as the reader's own.
nlohmann::json firstOf(const Reader& r, const std::string& key, std::size_t most) {
    // Call only after listTooLong returned true: the iterator arithmetic needs at least `most`
    // elements.
    const nlohmann::json& a = r.node()[key];
    nlohmann::json cut = nlohmann::json::object();
    cut[key] = nlohmann::json(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(most));
    return cut;
}

}  // namespace

std::vector<Reader> boundedArray(const Reader& r, const std::string& key, std::size_t most) {
    if (!listTooLong(r, key, most)) return r.array(key);
    const nlohmann::json& a = r.node()[key];
    std::vector<Reader> out;
    out.reserve(most);
    // Built on the original elements, since a local cut copy would be gone once the readers are
    // returned. Entry 2 of "nodes" under path "a" becomes "a.nodes[2]".
    for (std::size_t i = 0; i < most; ++i) out.emplace_back(a[i], r.path() + "." + key + "[" + std::to_string(i) + "]");
    return out;
}

std::vector<std::string> boundedTexts(const Reader& r, const std::string& key, std::size_t most) {
    if (!listTooLong(r, key, most)) return r.texts(key);
    const nlohmann::json cut = firstOf(r, key, most);
    return Reader(cut, r.path()).texts(key);
}

std::vector<double> boundedNumbers(const Reader& r, const std::string& key, std::size_t most) {
    if (!listTooLong(r, key, most)) return r.numbers(key);
    // A named local, so the cut list outlives the temporary Reader working on it.
    const nlohmann::json cut = firstOf(r, key, most);
    return Reader(cut, r.path()).numbers(key);
}

}  // namespace game::content
