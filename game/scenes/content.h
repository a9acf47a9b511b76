#pragma once
// Reading content/data tables: every bad value is logged with its file and field path, and the
// reader falls back to the default, so one typo never stops a scene from loading.
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace game::content {

// Loads content/data/<name> from the App's content folder; an unreadable file logs an error
// and gives an empty object.
nlohmann::json loadData(const std::string& name);
// The same, read once per App and kept: scene builders read their files at every load, and the
// files do not change while the game runs.
const nlohmann::json& data(const std::string& name);
nlohmann::json loadFile(const std::filesystem::path& path);

// A position in a JSON document, for messages: "levels.json: levels[0].trees[1].health".
class Reader {
public:
    Reader(const nlohmann::json& node, std::string path) : node_(&node), path_(std::move(path)) {}

    const nlohmann::json& node() const { return *node_; }
    const std::string& path() const { return path_; }
    bool has(const std::string& key) const { return node_->is_object() && node_->contains(key); }
    Reader child(const std::string& key) const;
    // The elements of an array field (none, with a warning, when it is not an array).
    std::vector<Reader> array(const std::string& key) const;

    double number(const std::string& key, double fallback) const;
    float real(const std::string& key, float fallback) const { return static_cast<float>(number(key, fallback)); }
    int integer(const std::string& key, int fallback) const;
    bool boolean(const std::string& key, bool fallback) const;
    std::string text(const std::string& key, const std::string& fallback) const;
    engine::Vec2 vec2(const std::string& key, engine::Vec2 fallback) const;
    engine::Vec3 vec3(const std::string& key, engine::Vec3 fallback) const;
    // "#RRGGBB" or "#RRGGBBAA".
    engine::Color color(const std::string& key, engine::Color fallback) const;
    std::vector<double> numbers(const std::string& key) const;
    std::vector<std::string> texts(const std::string& key) const;

    // Logs "<path>.<key>: <what>; using <fallback>".
    void bad(const std::string& key, const std::string& what, const std::string& fallback) const;

private:
    static const nlohmann::json& null();
    const nlohmann::json* node_;
    std::string path_;
};

bool parseColor(const std::string& text, engine::Color& out);

}  // namespace game::content
