/*
 * Turns JSON values into typed component fields, looking up statistics, pictures and sounds by
 * name. The readValue overloads serve bind() in the header, which picks one by the field's type
 * and calls it for keys the node has. Each checks the kind of the JSON value before converting it.
 * An empty optional means that bind() stores no setter, so the field keeps the value it had.
 * Pictures and sounds come from services of the current App, so without one they yield nothing.
 */
#include "game/scenes/content_fields.h"

#include <cmath>
#include <cstdint>

#include "engine/audio/audio_service.h"
#include "engine/core/app.h"
#include "engine/core/log_text.h"
#include "engine/render/sprite_cache.h"
#include "engine/ui/log_json.h"
#include "game/scenes/screen_builder.h"

namespace game::content {

namespace {
// The key must exist: indexing a const JSON object with a missing key is undefined. bind() checks
// has() before any readValue call.
const nlohmann::json& at(const Reader& r, const std::string& key) { return r.node()[key]; }
// The kind is tested first because get<double>() throws on a value that is not a number.
bool finite(const nlohmann::json& v) { return v.is_number() && std::isfinite(v.get<double>()); }
template <class V>
std::optional<V> wrong(const Reader& r, const std::string& key, const std::string& expected) {
    // Logs the value found and returns the empty optional, so a caller can report and give up in
    // one return statement.
    r.bad(key, "expected " + expected + ", found " + engine::logJson(at(r, key)), "the default");
    return std::nullopt;
}
}  // namespace

PlayerStat stat(const Reader& r, const std::string& key, PlayerStat fallback) {
    // An absent key and an empty text both end up as an empty name, and both are reported as
    // "missing".
    const std::string name = r.text(key, "");
    if (auto s = PlayerStatFromName(name)) return *s;
    r.bad(key, name.empty() ? "missing" : "no statistic is called \"" + engine::logText(name) + "\"",
          std::string(PlayerStatName(fallback)));
    return fallback;
}

std::vector<engine::AudioClipPtr> clips(const std::vector<std::string>& names) {
    std::vector<engine::AudioClipPtr> out;
    engine::App* app = engine::App::current();
    if (!app) return out;
    // Order and duplicates are kept but unreadable names are dropped, so the result can be shorter
    // than `names` and its positions need not match.
    for (const std::string& n : names)
        if (auto c = app->service<engine::AudioService>().clip(n); c && !c->empty()) out.push_back(c);
    return out;
}

// The unnamed pointer only selects the overload by type. bind() passes null, so no overload may
// read through it.
std::optional<float> readValue(const Reader& r, const std::string& key, const float*) {
    if (!isReal(at(r, key))) return wrong<float>(r, key, "a finite number");
    return r.real(key, 0.f);
}
std::optional<double> readValue(const Reader& r, const std::string& key, const double*) {
    if (!finite(at(r, key))) return wrong<double>(r, key, "a finite number");
    return r.number(key, 0.0);
}
std::optional<int> readValue(const Reader& r, const std::string& key, const int*) {
    const auto& v = at(r, key);
    // Unsigned values are compared as unsigned, because 18446744073709551615 read as int64_t would
    // turn into -1 and pass. A number written as 3.0 is stored as a float and is refused.
    const bool fits = v.is_number_unsigned() ? v.get<std::uint64_t>() <= INT32_MAX
                                             : v.is_number_integer() && v.get<std::int64_t>() >= INT32_MIN &&
                                                   v.get<std::int64_t>() <= INT32_MAX;
    if (!fits) return wrong<int>(r, key, "a whole number from -2147483648 to 2147483647");
    return v.get<int>();
}
std::optional<bool> readValue(const Reader& r, const std::string& key, const bool*) {
    if (!at(r, key).is_boolean()) return wrong<bool>(r, key, "true or false");
    return r.boolean(key, false);
}
std::optional<std::string> readValue(const Reader& r, const std::string& key, const std::string*) {
    if (!at(r, key).is_string()) return wrong<std::string>(r, key, "a text");
    return r.text(key, "");
}
std::optional<engine::Vec2> readValue(const Reader& r, const std::string& key, const engine::Vec2*) {
    const auto& v = at(r, key);
    // Exactly two elements are required; a list of one or three is refused whole rather than
    // filled up or cut.
    if (!v.is_array() || v.size() != 2 || !isReal(v[0]) || !isReal(v[1])) return wrong<engine::Vec2>(r, key, "[x, y]");
    return r.vec2(key, {});
}
std::optional<engine::Color> readValue(const Reader& r, const std::string& key, const engine::Color*) {
    engine::Color c;
    if (!at(r, key).is_string() || !parseColor(at(r, key).get<std::string>(), c))
        return wrong<engine::Color>(r, key, "a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
    return c;
}
std::optional<PlayerStat> readValue(const Reader& r, const std::string& key, const PlayerStat*) {
    if (!at(r, key).is_string()) return wrong<PlayerStat>(r, key, "a statistic's name");
    if (auto s = PlayerStatFromName(at(r, key).get<std::string>())) return *s;
    // A text that names no statistic gets its own message, apart from the one for a value that is
    // not text.
    r.bad(key, "no statistic is called " + engine::logJson(at(r, key)), "the default");
    return std::nullopt;
}
std::optional<std::vector<double>> readValue(const Reader& r, const std::string& key, const std::vector<double>*) {
    const auto& v = at(r, key);
    bool ok = v.is_array();
    // Stops at the first bad element, and one bad element rejects the whole list. An empty list
    // passes and replaces the field's default with an empty one.
    for (std::size_t i = 0; ok && i < v.size(); ++i) ok = finite(v[i]);
    if (!ok) return wrong<std::vector<double>>(r, key, "a list of numbers");
    return r.numbers(key);
}
std::optional<engine::SpritePtr> readValue(const Reader& r, const std::string& key, const engine::SpritePtr*) {
    engine::App* app = engine::App::current();
    // Checked before the App, so a value of the wrong kind is logged even when no App is running.
    if (!at(r, key).is_string()) return wrong<engine::SpritePtr>(r, key, "a picture's name");
    if (!app) return std::nullopt;
    const std::string name = at(r, key).get<std::string>();
    engine::SpritePtr s =
        app->service<engine::SpriteCache>().get(name, {0.5f, 0.5f}, 100.f, screens::kit(*app).border(name));
    if (!s) return std::nullopt;  // the sprite cache names what it looked for
    return s;
}
std::optional<engine::AudioClipPtr> readValue(const Reader& r, const std::string& key, const engine::AudioClipPtr*) {
    if (!at(r, key).is_string()) return wrong<engine::AudioClipPtr>(r, key, "a sound's name");
    // Shares the lookup with the list version. An empty result means no App or no usable clip, and
    // the field then keeps its default.
    auto c = clips({at(r, key).get<std::string>()});
    if (c.empty()) return std::nullopt;
    return c.front();
}
std::optional<std::vector<engine::AudioClipPtr>> readValue(const Reader& r, const std::string& key,
                                                           const std::vector<engine::AudioClipPtr>*) {
    const auto& v = at(r, key);
    bool ok = v.is_array();
    for (std::size_t i = 0; ok && i < v.size(); ++i) ok = v[i].is_string();
    if (!ok) return wrong<std::vector<engine::AudioClipPtr>>(r, key, "a list of sound names");
    // Only the kind of the entries is strict here. Of three names with one unreadable, two clips
    // are set; if none is readable, the field becomes an empty list instead of keeping its
    // default.
    return clips(r.texts(key));
}

}  // namespace game::content
