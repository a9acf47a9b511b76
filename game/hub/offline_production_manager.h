#pragma once
// Catch-up production: while the player is away from the hub the farm does not exist, so when
// the hub is entered again every kind is credited the whole production cycles that fitted into
// the time away, times its animals. Time away is wall-clock time: the settings store keeps, under
// "OfflineTimeStamp", the UTC reading up to which the farm has produced: the moment the player
// last left the hub (scene change, pause, quit), entered it, or, while it runs, the last frame
// (on disk at most a second behind). A clock that went backwards credits nothing.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "game/player_data/player_stat.h"

namespace engine {
class Label;
class SettingsStore;
}  // namespace engine

class OfflineProductionManager : public engine::Component {
public:
    struct OfflineBarData {
        std::string barName;  // a label for people; unused at run time
        PlayerStat animalCountStat = PlayerStat::Gold;
        PlayerStat durationStat = PlayerStat::Gold;
        PlayerStat productStat = PlayerStat::Gold;
        engine::Ref<engine::Label> textUI;  // the kind's product counter, may be absent
    };

    static constexpr const char* kStampKey = "OfflineTimeStamp";
    // Readings before this (2020-01-01T00:00:00Z) are not wall-clock stamps: earlier versions
    // stored seconds of game time since the application started, which must not be mistaken
    // for a moment decades ago.
    static constexpr double kEarliestStamp = 1577836800.0;
    // While the hub runs, the stamp on disk is never older than this, so a killed session is
    // credited again for at most this long.
    static constexpr double kStampRefreshSeconds = 1.0;

    // Offline Production Bars
    std::vector<OfflineBarData> bars;
    static double SystemClock();
    // The clock new managers start with: the system clock, unless a simulation that runs
    // faster than real time (the headless player) sets its own before the hub is built.
    static inline std::function<double()> DefaultClock = SystemClock;

    // Seconds since 1970-01-01 UTC; the default clock unless a test sets another.
    std::function<double()> clock = DefaultClock;

    // Credits the cycles since the stored stamp and stores the clock's reading.
    void HandleOfflineProduction();

    // The stored stamp, when there is a usable one.
    static std::optional<double> ReadStamp(const engine::SettingsStore& store);

protected:
    void start() override;
    void update(float dt) override;
    void onDestroy() override;
    // Pausing counts as leaving: the stamp is stored, and the time paused is credited on resume.
    void onApplicationPause(bool paused) override;
    void onApplicationQuit() override;

private:
    void writeStamp(double now);

    // True once the first catch-up has run: until then the stored stamp still marks the time
    // away, and leaving must not overwrite it uncredited.
    bool caughtUp_ = false;
    // Set once the application quits: the store may be gone by the time objects are destroyed.
    bool quitting_ = false;
    double heldStamp_ = 0;     // the stamp last put into the store's memory
    double durableStamp_ = 0;  // the newest stamp known to be in the file
    std::uint64_t savesSeen_ = 0;
};
