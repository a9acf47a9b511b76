#pragma once
// Reading content/data tables: every bad value is logged with its file and field path, and the
// reader falls back to the default, so one typo never stops a scene from loading.
#include <cstddef>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace game::content {

// Loads content/data/<name> from the App's content folder; an unreadable file logs an error
// and gives an empty object. A value nested deeper than kMaxDepth is read as null (logged once per
// file): copying, comparing or writing out a JSON value recurses once per level, so no deeper value
// may reach the game.
inline constexpr std::size_t kMaxDepth = 128;  // the real files nest 13 deep at most
nlohmann::json loadData(const std::string& name);
// The same, read once per App and kept: scene builders read their files at every load, and the
// files do not change while the game runs.
const nlohmann::json& data(const std::string& name);
nlohmann::json loadFile(const std::filesystem::path& path);
// The same from text in memory; `name` is for the log.
nlohmann::json parseText(const std::string& text, const std::string& name);

// A position in a JSON document, for messages: the file "levels.json" and the place in it
// "levels[0].trees[1].health", together the path "levels.json.levels[0].trees[1].health".
class Reader {
public:
    Reader(const nlohmann::json& node, std::string file, std::string place = {})
        : node_(&node),
          file_(std::move(file)),
          place_(std::move(place)),
          path_(place_.empty() ? file_ : file_ + "." + place_) {}

    const nlohmann::json& node() const { return *node_; }
    const std::string& file() const { return file_; }
    const std::string& place() const { return place_; }
    const std::string& path() const { return path_; }
    bool has(const std::string& key) const { return node_->is_object() && node_->contains(key); }
    Reader child(const std::string& key) const;
    // The elements of an array field (none, with a warning, when it is not an array).
    std::vector<Reader> array(const std::string& key) const;

    double number(const std::string& key, double fallback) const;
    // A number within a float's finite range (1e300 would be infinite as a float).
    float real(const std::string& key, float fallback) const;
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
    // A key from the file may be any length: messages show its start.
    std::string placeOf(const std::string& key) const;
    const nlohmann::json* node_;
    std::string file_, place_, path_;
};

bool parseColor(const std::string& text, engine::Color& out);
// A number that a float holds as a finite value.
bool isReal(const nlohmann::json& v);

}  // namespace game::content
