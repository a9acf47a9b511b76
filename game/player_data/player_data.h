#pragma once
// The player's progress: a double per statistic and a level per skill, kept in memory and
// mirrored as two texts in the settings store. Every change rewrites its text and saves the
// store at once, so a killed application loses nothing; statistic changes are announced after
// the save through OnStatChanged. Main thread only.
#include <initializer_list>
#include <span>
#include <string_view>

#include "engine/core/event.h"
#include "game/player_data/player_stat.h"

namespace engine {
class SettingsStore;
}

class PlayerData {
public:
    PlayerData() = delete;

    static constexpr std::string_view STATS_KEY = "PLAYER_STATS_V01";
    static constexpr std::string_view SKILLS_KEY = "PLAYER_SKILLS_V01";

    // The store the texts live in (the App's, or a test's). Binding drops both loaded tables,
    // so the next access reads this store. Without a store the tables live in memory only.
    static void BindStore(engine::SettingsStore* store);

    // 0 for a statistic never set; reading never inserts.
    static double Get(PlayerStat stat);
    // The statistic narrowed to single precision, as the readers that compare or round floats take it.
    static float GetFloat(PlayerStat stat) { return static_cast<float>(Get(stat)); }
    // Stores, saves, then raises OnStatChanged, even when the value is unchanged.
    static void Set(PlayerStat stat, double value);
    // An absent statistic counts from 0; nothing clamps the result.
    static void Add(PlayerStat stat, double amount);
    // Inserts every missing default in table order and saves once, without events.
    static void InitializeDefaults();

    static int GetSkillLevel(std::string_view skillId);
    // No event. An identifier holding ":" or "|" would not survive a reload: refused and logged.
    static void SetSkillLevel(std::string_view skillId, int level);

    // One purchase, one save: every statistic (set, not added) and skill level below reaches the
    // store in a single write, so a kill keeps all of it or none. OnStatChanged follows for each
    // statistic in the order given, once the save is done.
    struct StatChange {
        PlayerStat stat;
        double value;
    };
    struct SkillChange {
        std::string_view id;
        int level;
    };
    static void SetMany(std::span<const StatChange> stats, std::span<const SkillChange> skills = {});
    static void SetMany(std::initializer_list<StatChange> stats, std::initializer_list<SkillChange> skills = {}) {
        SetMany(std::span<const StatChange>(stats.begin(), stats.size()),
                std::span<const SkillChange>(skills.begin(), skills.size()));
    }

    // Deletes every key of the settings store (other features' keys too), saves it and drops
    // both tables, so every statistic reads 0 until InitializeDefaults runs again. Handlers stay.
    static void ResetAllPlayerData();

    // Raised with the changed statistic once Get returns the new value and the store is saved.
    static inline engine::Event<PlayerStat> OnStatChanged;
};
