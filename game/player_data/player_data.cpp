/*
 * Keeps one table of statistics and one of skill levels in memory and mirrors each into the bound
 * store as "key:value" pieces joined by "|". A table is filled from its text on the first access
 * after a binding or a reset. A change is checked, the table loaded, the value put, the text
 * rebuilt, written and saved, and for statistics the event raised. Loading must come before a put,
 * because a save rewrites the entire text from the table and would lose entries not yet read. Both
 * texts are built in one shared buffer.
 */
#include "game/player_data/player_data.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/log_text.h"
#include "engine/store/settings_store.h"
#include "game/player_data/number_culture.h"

namespace {

const std::string kStatsKey(PlayerData::STATS_KEY);
const std::string kSkillsKey(PlayerData::SKILLS_KEY);

// An absent slot keeps value 0 and present false, which is how a statistic never set differs from
// one set to 0.
struct StatSlot {
    double value = 0;
    bool present = false;
    std::uint8_t length = 0;
    // The value as saved, kept so that a save formats only the values that changed.
    char text[22];
};

// Slots are indexed directly by the statistic's number, so a lookup needs no search. A statistic
// stands in order exactly once, from the moment its slot becomes present.
struct StatsTable {
    bool loaded = false;
    std::array<StatSlot, kPlayerStatCount> slots{};
    std::vector<PlayerStat> order;  // insertion order, which is the order of the saved text

    void clear() {
        // Resets just the slots listed in order. That covers every used one as long as slots are
        // filled through put.
        for (const PlayerStat s : order) slots[static_cast<std::size_t>(s)] = {};
        order.clear();
    }
    StatSlot& slot(PlayerStat s) { return slots[static_cast<std::size_t>(s)]; }
    void put(PlayerStat stat, double value) {
        static std::string scratch;
        StatSlot& s = slot(stat);
        if (!s.present) {
            s.present = true;
            // Only a first put appends. A later one keeps the statistic's place, so the saved text
            // does not change its order.
            order.push_back(stat);
        }
        s.value = value;
        scratch.clear();
        NumberCulture::Invariant().appendGeneral(scratch, value);
        s.length = static_cast<std::uint8_t>(scratch.size());
        // The text has no terminating zero; length marks its end. It fits because the longest
        // general form of a finite double is 22 characters: a sign, 15 digits, a point and an
        // exponent such as E-308.
        std::memcpy(s.text, scratch.data(), scratch.size());
    }
};

// is_transparent, together with std::equal_to<>, lets find take a string_view without building a
// std::string for each lookup.
struct StringHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

// index maps an id to its position in entries. Positions stay valid because entries are only
// appended or cleared all together; removing a single one would shift those after it.
struct SkillsTable {
    bool loaded = false;
    std::vector<std::pair<std::string, int>> entries;  // insertion order
    std::unordered_map<std::string, std::size_t, StringHash, std::equal_to<>> index;

    void clear() {
        entries.clear();
        index.clear();
    }
    void put(std::string_view id, int level) {
        if (const auto it = index.find(id); it != index.end()) {
            entries[it->second].second = level;
            return;
        }
        index.emplace(std::string(id), entries.size());
        entries.emplace_back(std::string(id), level);
    }
};

// Borrowed, not owned: a bound store must stay alive until another store or null is bound.
engine::SettingsStore* gStore = nullptr;
bool gWarnedNoStore = false;
StatsTable gStats;
SkillsTable gSkills;
// Holds one text at a time, so a built text has to go to the store before the other table's text
// is built.
std::string gText;  // reused by every save

bool isBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string_view trimBlanks(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
}

// A stored text for a log line: quoted, and cut (with its length) so a corrupt text cannot flood the log.
std::string shown(std::string_view s) { return '"' + engine::logText(s) + '"'; }

// Calls f for every piece between "|", empty pieces included.
template <class F>
void forEachPiece(std::string_view text, F&& f) {
    for (;;) {
        const std::size_t bar = text.find('|');
        // When no bar is left, find gives npos and substr returns all the remaining text as the
        // last piece. "a||b" gives "a", an empty piece and "b".
        f(text.substr(0, bar));
        if (bar == std::string_view::npos) return;
        text.remove_prefix(bar + 1);
    }
}

// Splits "key:value" at its one ":"; false for no ":" or more than one.
bool splitPair(std::string_view piece, std::string_view& key, std::string_view& value) {
    const std::size_t colon = piece.find(':');
    if (colon == std::string_view::npos || piece.find(':', colon + 1) != std::string_view::npos) {
        return false;
    }
    key = piece.substr(0, colon);
    value = piece.substr(colon + 1);
    return true;
}

// No store, a missing key and a value of another type all read as empty text, so callers see an
// empty table in each case.
std::string readText(const std::string& key, const char* what) {
    if (!gStore) return {};
    const auto& values = gStore->values();
    const auto it = values.find(key);
    if (it == values.end()) return {};
    if (const auto* text = std::get_if<std::string>(&it->second)) return *text;
    engine::logWarning("PlayerData: ", key, " holds a number, not a text; the ", what,
                       " start empty and the next save replaces it");
    return {};
}

// Writes the text into the store without saving it yet.
bool writeText(const std::string& key) {
    // Returns false when nothing was written, which tells callers not to save. The warning appears
    // once per binding, since BindStore clears its flag.
    if (!gStore) {
        if (!gWarnedNoStore) {
            engine::logWarning("PlayerData: no settings store bound; progress is kept in memory only");
            gWarnedNoStore = true;
        }
        return false;
    }
    gStore->setString(key, gText);
    return true;
}

void saveText(const std::string& key) {
    if (writeText(key)) gStore->save();
}

// A dropped entry of a loaded text, logged one by one up to a bound so a hostile text cannot
// flood the log; the file as it was is kept aside once any entry was dropped.
struct Drops {
    static constexpr int kLogged = 20;
    int count = 0;
    template <class... A>
    void note(A&&... a) {
        // The count goes on past the bound so that finish can report the rest: 25 drops give 20
        // lines and then "5 more entries".
        if (++count <= kLogged) engine::logWarning(std::forward<A>(a)...);
    }
    void finish(const std::string& key) {
        if (count == 0) return;
        if (count > kLogged)
            engine::logWarning("PlayerData: ", count - kLogged, " more entries of ", key, " were dropped");
        if (gStore)
            gStore->keepCopyAside(engine::detail::concat(
                count, " entries of ", key, " were dropped while loading, and the next save leaves them out"));
    }
};

// Runs at the start of each access to the statistics and returns at once when they are loaded.
// Values go through put, which writes their text anew, so a saved "1e3" is held as "1000".
void ensureStats() {
    if (gStats.loaded) return;
    // Loaded from here on, whatever the text holds.
    gStats.clear();
    gStats.loaded = true;
    const std::string text = readText(kStatsKey, "statistics");
    if (text.empty()) return;
    const NumberCulture invariant = NumberCulture::Invariant();
    Drops drops;
    forEachPiece(text, [&](std::string_view piece) {
        std::string_view name, value;
        if (!splitPair(piece, name, value)) return;
        const auto stat = PlayerStatFromName(trimBlanks(name));
        // A piece without exactly one ":" and a name that matches no statistic are passed over
        // without a note, so they do not count as drops.
        if (!stat) return;
        const auto number = invariant.parseDouble(value);
        if (!number) {
            // Only this entry is lost; the rest of the table still loads.
            drops.note("PlayerData: the value ", shown(value), " of ", PlayerStatName(*stat), " in ", kStatsKey,
                       " is not a number; that entry is skipped");
            return;
        }
        if (!std::isfinite(*number)) {
            // NaN compares false with everything: a price check would let every purchase through.
            drops.note("PlayerData: the value ", shown(value), " of ", PlayerStatName(*stat), " in ", kStatsKey,
                       " is not a finite number; that entry is skipped");
            return;
        }
        if (gStats.slot(*stat).present)
            drops.note("PlayerData: ", PlayerStatName(*stat), " appears again in ", kStatsKey, "; the value ",
                       gStats.slot(*stat).value, " is dropped for the later ", shown(value));
        // For a name that appears twice the later value wins, but it keeps the place of the first.
        gStats.put(*stat, *number);
    });
    drops.finish(kStatsKey);
}

// Guards the writers: the loader skips entries that are not finite, so such a value would be gone
// after a restart.
bool finiteOrRefused(PlayerStat stat, double value, const char* operation) {
    if (std::isfinite(value)) return true;
    engine::logError("PlayerData: ", operation, " of ", PlayerStatName(stat), " with ", value,
                     " refused: statistics hold finite numbers only");
    return false;
}

void buildStatsText() {
    // Sized once and filled by copies: the text is rebuilt on every change.
    std::size_t size = gStats.order.empty() ? 0 : gStats.order.size() * 2 - 1;  // ":" and "|"
    // Three entries need three ":" and two "|", which is 3 * 2 - 1 = 5 characters besides names
    // and values. The empty table is handled apart because 0 * 2 - 1 would wrap around in an
    // unsigned size.
    for (const PlayerStat stat : gStats.order) size += PlayerStatName(stat).size() + gStats.slot(stat).length;
    gText.resize(size);
    char* out = gText.data();
    for (const PlayerStat stat : gStats.order) {
        // A bar goes before each entry but the first. The size computed above must match what is
        // written here exactly, since the copies go through a raw pointer without a bounds check.
        if (out != gText.data()) *out++ = '|';
        const std::string_view name = PlayerStatName(stat);
        const StatSlot& s = gStats.slot(stat);
        out = std::copy(name.begin(), name.end(), out);
        *out++ = ':';
        out = std::copy(s.text, s.text + s.length, out);
    }
}

void saveStats() {
    buildStatsText();
    saveText(kStatsKey);
}

// Works like ensureStats, except that ids are kept exactly as stored: blanks around an id are part
// of it, while blanks around a level are trimmed by parseInt32.
void ensureSkills() {
    if (gSkills.loaded) return;
    gSkills.clear();
    gSkills.loaded = true;
    const std::string text = readText(kSkillsKey, "skill levels");
    if (text.empty()) return;
    const NumberCulture culture = NumberCulture::Current();
    Drops drops;
    forEachPiece(text, [&](std::string_view piece) {
        std::string_view id, level;
        if (!splitPair(piece, id, level)) return;
        // parseInt32 uses no separators, so the levels read the same whichever language is
        // selected.
        const auto parsed = culture.parseInt32(level);
        if (parsed.status != NumberCulture::IntStatus::Ok) {
            drops.note("PlayerData: the level ", shown(level), " of skill ", shown(id), " in ", kSkillsKey,
                       parsed.status == NumberCulture::IntStatus::OutOfRange ? " is outside the 32-bit range"
                                                                             : " is not a whole number",
                       "; that entry is skipped");
            return;
        }
        if (gSkills.index.count(id))
            drops.note("PlayerData: skill ", shown(id), " appears again in ", kSkillsKey, "; the level ",
                       gSkills.entries[gSkills.index.find(id)->second].second, " is dropped for the later ",
                       parsed.value);
        gSkills.put(id, parsed.value);
    });
    drops.finish(kSkillsKey);
}

void buildSkillsText() {
    gText.clear();
    char buf[16];
    bool first = true;
    for (const auto& [id, level] : gSkills.entries) {
        if (!first) gText += '|';
        first = false;
        gText += id;
        gText += ':';
        // The longest int, -2147483648, takes 11 characters, so the 16 of buf are enough.
        gText.append(buf, std::to_chars(buf, buf + sizeof buf, level).ptr);
    }
}

void saveSkills() {
    buildSkillsText();
    saveText(kSkillsKey);
}

// With such a character in the id, the text would split in the wrong place when it is loaded. The
// level is passed only for the log line.
bool validSkillId(std::string_view skillId, int level) {
    if (skillId.find_first_of(":|") == std::string_view::npos) return true;
    engine::logError("PlayerData: skill id ", shown(skillId),
                     " contains ':' or '|', which the saved skills text cannot hold; level ", level, " not stored");
    return false;
}

}  // namespace

// Only the flags are cleared here; the old entries are emptied by the next load. A null store is
// allowed.
void PlayerData::BindStore(engine::SettingsStore* store) {
    gStore = store;
    gWarnedNoStore = false;
    gStats.loaded = false;
    gSkills.loaded = false;
}

double PlayerData::Get(PlayerStat stat) {
    ensureStats();
    return gStats.slot(stat).value;  // an absent slot holds 0
}

void PlayerData::Set(PlayerStat stat, double value) {
    if (!finiteOrRefused(stat, value, "Set")) return;
    ensureStats();
    // put comes before the save, which builds its text from the table, and the event comes last. A
    // handler that calls Get or Set therefore meets a finished change.
    gStats.put(stat, value);
    saveStats();
    OnStatChanged.raise(stat);
}

void PlayerData::Add(PlayerStat stat, double amount) {
    if (!finiteOrRefused(stat, amount, "Add")) return;
    ensureStats();
    // The amount was checked first and the sum is checked as well, both before put, so a refused
    // Add leaves the old value, the store and the listeners untouched.
    const double sum = gStats.slot(stat).value + amount;
    if (!finiteOrRefused(stat, sum, "Add")) return;  // two huge finite numbers can overflow
    gStats.put(stat, sum);
    saveStats();
    OnStatChanged.raise(stat);
}

void PlayerData::InitializeDefaults() {
    ensureStats();
    for (const PlayerStatDefault& d : PlayerStatDefaults()) {
        // Presence decides, not the value: a statistic the player brought down to 0 keeps its 0
        // and does not get its default back.
        if (!gStats.slot(d.stat).present) gStats.put(d.stat, d.value);
    }
    saveStats();
}

// An unknown id reads as level 0 and is not inserted.
int PlayerData::GetSkillLevel(std::string_view skillId) {
    ensureSkills();
    const auto it = gSkills.index.find(skillId);
    return it == gSkills.index.end() ? 0 : gSkills.entries[it->second].second;
}

void PlayerData::SetSkillLevel(std::string_view skillId, int level) {
    if (!validSkillId(skillId, level)) return;
    ensureSkills();
    gSkills.put(skillId, level);
    saveSkills();
}

// All checks run before the first put, so a refused call changes neither table nor the store. The
// texts are then written one after the other, followed by a single save and the events.
void PlayerData::SetMany(std::span<const StatChange> stats, std::span<const SkillChange> skills) {
    for (const SkillChange& c : skills) {
        if (!validSkillId(c.id, c.level)) return;  // nothing of a purchase is stored unless all of it can be
    }
    for (const StatChange& c : stats) {
        if (!finiteOrRefused(c.stat, c.value, "SetMany")) return;
    }
    ensureStats();
    for (const StatChange& c : stats) gStats.put(c.stat, c.value);
    bool written = true;
    if (stats.size() > 0) {
        buildStatsText();
        // The statistics text must be handed over here, because buildSkillsText below reuses
        // gText.
        written = writeText(kStatsKey);
    }
    if (skills.size() > 0) {
        ensureSkills();
        for (const SkillChange& c : skills) gSkills.put(c.id, c.level);
        buildSkillsText();
        // writeText stands on the left of && so that it runs whatever the first write returned.
        written = writeText(kSkillsKey) && written;
    }
    if (written && gStore) gStore->save();
    // One event per given entry, so a statistic listed twice is announced twice; Get then returns
    // its later value both times.
    for (const StatChange& c : stats) OnStatChanged.raise(c.stat);
}

// Both tables are reloaded on next access and come up empty, with or without a store. No
// OnStatChanged is raised, so listeners are not told that the values dropped to 0.
void PlayerData::ResetAllPlayerData() {
    if (gStore) {
        gStore->deleteAll();
        gStore->save();
    }
    gStats.loaded = false;
    gSkills.loaded = false;
    engine::logInfo("Player data reset.");
}
