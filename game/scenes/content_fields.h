#pragma once
// Component tuning from content in one step: one list of (content key, field) pairs per
// component. A key the node has sets its field; a key it lacks leaves the field at the default
// of the component's header, so no default is written twice. A value of the wrong kind is logged
// once with its file and path and leaves the default too.
//
//     content::apply(r.child("hold"), hold, {{"popupMoveY", &ZQ_HoldButton::popupMoveY},
//                                            {"rewardSounds", &ZQ_HoldButton::rewardSounds}});
//
// For a template made many times, bind() reads (and reports) once and applies on every copy.
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/math.h"
#include "engine/render/sprite.h"
#include "game/player_data/player_stat.h"
#include "game/scenes/content.h"

namespace game::content {

// A statistic by its name; a missing or unknown name is logged and leaves `fallback`.
PlayerStat stat(const Reader& r, const std::string& key, PlayerStat fallback);
// Sounds by name; names without a readable clip are left out.
std::vector<engine::AudioClipPtr> clips(const std::vector<std::string>& names);

// One value of a field's kind, or none (logged) when the node's value is not of that kind.
std::optional<float> readValue(const Reader& r, const std::string& key, const float*);
std::optional<double> readValue(const Reader& r, const std::string& key, const double*);
std::optional<int> readValue(const Reader& r, const std::string& key, const int*);
std::optional<bool> readValue(const Reader& r, const std::string& key, const bool*);
std::optional<std::string> readValue(const Reader& r, const std::string& key, const std::string*);
std::optional<engine::Vec2> readValue(const Reader& r, const std::string& key, const engine::Vec2*);
std::optional<engine::Color> readValue(const Reader& r, const std::string& key, const engine::Color*);
std::optional<PlayerStat> readValue(const Reader& r, const std::string& key, const PlayerStat*);
std::optional<std::vector<double>> readValue(const Reader& r, const std::string& key, const std::vector<double>*);
// A picture of content/sprites (sliced by the screen kit's border when it has one).
std::optional<engine::SpritePtr> readValue(const Reader& r, const std::string& key, const engine::SpritePtr*);
std::optional<engine::AudioClipPtr> readValue(const Reader& r, const std::string& key, const engine::AudioClipPtr*);
std::optional<std::vector<engine::AudioClipPtr>> readValue(const Reader& r, const std::string& key,
                                                           const std::vector<engine::AudioClipPtr>*);

template <class T>
struct Field {
    using Member = std::variant<float T::*, double T::*, int T::*, bool T::*, std::string T::*, engine::Vec2 T::*,
                                engine::Color T::*, PlayerStat T::*, std::vector<double> T::*, engine::SpritePtr T::*,
                                engine::AudioClipPtr T::*, std::vector<engine::AudioClipPtr> T::*>;
    const char* key;
    Member member;
};

template <class T>
std::function<void(T&)> bind(const Reader& r, std::initializer_list<Field<T>> fields) {
    std::vector<std::function<void(T&)>> setters;
    for (const Field<T>& f : fields) {
        const std::string key = f.key;
        if (!r.has(key)) continue;
        std::visit(
            [&](auto member) {
                using V = std::decay_t<decltype(std::declval<T&>().*member)>;
                if (std::optional<V> v = readValue(r, key, static_cast<const V*>(nullptr)))
                    setters.push_back([member, value = std::move(*v)](T& t) { t.*member = value; });
            },
            f.member);
    }
    return [setters = std::move(setters)](T& t) {
        for (const auto& set : setters) set(t);
    };
}

template <class T>
void apply(const Reader& r, T& target, std::initializer_list<Field<T>> fields) {
    bind(r, fields)(target);
}

}  // namespace game::content
