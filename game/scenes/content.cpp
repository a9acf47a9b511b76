#include "game/scenes/content.h"

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/core/app.h"
#include "engine/core/log.h"

namespace game::content {

nlohmann::json loadFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    if (!in) {
        engine::logError("Content file missing: ", path.string());
        return nlohmann::json::object();
    }
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded()) {
        engine::logError("Content file is not valid JSON: ", path.string());
        return nlohmann::json::object();
    }
    return j;
}

nlohmann::json loadData(const std::string& name) {
    engine::App* app = engine::App::current();
    std::filesystem::path dir = app ? app->contentDir() : std::filesystem::path("content");
    return loadFile(dir / "data" / name);
}

namespace {
struct DataCache : engine::Service {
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
    if (it == cache.end()) it = cache.emplace(name, loadData(name)).first;
    return it->second;
}

const nlohmann::json& Reader::null() {
    static const nlohmann::json n;
    return n;
}

void Reader::bad(const std::string& key, const std::string& what, const std::string& fallback) const {
    engine::logWarning(path_, ".", key, ": ", what, "; using ", fallback);
}

Reader Reader::child(const std::string& key) const {
    if (!has(key)) return Reader(null(), path_ + "." + key);
    return Reader((*node_)[key], path_ + "." + key);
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
        out.emplace_back(a[i], path_ + "." + key + "[" + std::to_string(i) + "]");
    return out;
}

double Reader::number(const std::string& key, double fallback) const {
    if (!has(key)) return fallback;
    const auto& v = (*node_)[key];
    if (!v.is_number() || !std::isfinite(v.get<double>())) {
        std::ostringstream f;
        f << fallback;
        bad(key, "expected a finite number, found " + v.dump(), f.str());
        return fallback;
    }
    return v.get<double>();
}

int Reader::integer(const std::string& key, int fallback) const {
    if (!has(key)) return fallback;
    const auto& v = (*node_)[key];
    if (!v.is_number_integer() || v.get<long long>() < INT32_MIN || v.get<long long>() > INT32_MAX) {
        bad(key, "expected a whole number, found " + v.dump(), std::to_string(fallback));
        return fallback;
    }
    return v.get<int>();
}

bool Reader::boolean(const std::string& key, bool fallback) const {
    if (!has(key)) return fallback;
    const auto& v = (*node_)[key];
    if (!v.is_boolean()) {
        bad(key, "expected true or false, found " + v.dump(), fallback ? "true" : "false");
        return fallback;
    }
    return v.get<bool>();
}

std::string Reader::text(const std::string& key, const std::string& fallback) const {
    if (!has(key)) return fallback;
    const auto& v = (*node_)[key];
    if (!v.is_string()) {
        bad(key, "expected a text, found " + v.dump(), "\"" + fallback + "\"");
        return fallback;
    }
    return v.get<std::string>();
}

engine::Vec2 Reader::vec2(const std::string& key, engine::Vec2 fallback) const {
    if (!has(key)) return fallback;
    const auto& v = (*node_)[key];
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) {
        bad(key, "expected [x, y], found " + v.dump(), "the default");
        return fallback;
    }
    return {v[0].get<float>(), v[1].get<float>()};
}

engine::Vec3 Reader::vec3(const std::string& key, engine::Vec3 fallback) const {
    if (!has(key)) return fallback;
    const auto& v = (*node_)[key];
    bool ok = v.is_array() && (v.size() == 2 || v.size() == 3);
    for (std::size_t i = 0; ok && i < v.size(); ++i) ok = v[i].is_number();
    if (!ok) {
        bad(key, "expected [x, y] or [x, y, z], found " + v.dump(), "the default");
        return fallback;
    }
    return {v[0].get<float>(), v[1].get<float>(), v.size() == 3 ? v[2].get<float>() : 0.f};
}

bool parseColor(const std::string& s, engine::Color& out) {
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
    unsigned vals[4] = {0, 0, 0, 255};
    for (std::size_t i = 0; i < (s.size() - 1) / 2; ++i) {
        unsigned v = 0;
        for (int k = 0; k < 2; ++k) {
            char c = s[1 + i * 2 + k];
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
    out = engine::Color::rgb8(static_cast<int>(vals[0]), static_cast<int>(vals[1]), static_cast<int>(vals[2]),
                              static_cast<int>(vals[3]));
    return true;
}

engine::Color Reader::color(const std::string& key, engine::Color fallback) const {
    if (!has(key)) return fallback;
    const auto& v = (*node_)[key];
    engine::Color c;
    if (!v.is_string() || !parseColor(v.get<std::string>(), c)) {
        bad(key, "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", found " + v.dump(), "the default");
        return fallback;
    }
    return c;
}

std::vector<double> Reader::numbers(const std::string& key) const {
    std::vector<double> out;
    for (const Reader& r : array(key)) {
        if (r.node().is_number() && std::isfinite(r.node().get<double>()))
            out.push_back(r.node().get<double>());
        else
            engine::logWarning(r.path(), ": expected a finite number, found ", r.node().dump(), "; skipped");
    }
    return out;
}

std::vector<std::string> Reader::texts(const std::string& key) const {
    std::vector<std::string> out;
    for (const Reader& r : array(key)) {
        if (r.node().is_string())
            out.push_back(r.node().get<std::string>());
        else
            engine::logWarning(r.path(), ": expected a text, found ", r.node().dump(), "; skipped");
    }
    return out;
}

}  // namespace game::content
