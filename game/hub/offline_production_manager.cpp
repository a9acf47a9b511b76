#include "game/hub/offline_production_manager.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <variant>
#include <vector>

#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/core/log_text.h"
#include "engine/core/math.h"
#include "engine/store/settings_store.h"
#include "engine/ui/label.h"
#include "game/hub/progress_bar_type.h"
#include "game/player_data/player_data.h"

using namespace engine;

double OfflineProductionManager::SystemClock() {
    // C++20 fixes the system clock's epoch to 1970-01-01 UTC.
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

std::optional<double> OfflineProductionManager::ReadStamp(const SettingsStore& store) {
    const auto& values = store.values();
    const auto it = values.find(kStampKey);
    if (it == values.end()) return std::nullopt;
    double stamp = 0.0;
    if (const double* f = std::get_if<double>(&it->second)) {
        stamp = *f;
    } else if (const std::int64_t* i = std::get_if<std::int64_t>(&it->second)) {
        stamp = static_cast<double>(*i);
    } else {
        // A reading too fine for the store's float may be kept as text.
        const std::string& text = std::get<std::string>(it->second);
        const auto [end, err] = std::from_chars(text.data(), text.data() + text.size(), stamp);
        if (err != std::errc() || end != text.data() + text.size()) {
            logWarning(kStampKey, " holds \"", logText(text), "\", which is not a time; the catch-up starts afresh");
            return std::nullopt;
        }
    }
    if (!std::isfinite(stamp) || stamp < kEarliestStamp) {
        logInfo(kStampKey, " holds ", stamp,
                ", a game-clock reading of an earlier version, not a wall-clock time; the catch-up starts afresh");
        return std::nullopt;
    }
    return stamp;
}

void OfflineProductionManager::start() { HandleOfflineProduction(); }

void OfflineProductionManager::HandleOfflineProduction() {
    SettingsStore* store = app().store();
    if (!store) {
        logWarning("OfflineProductionManager: no settings store; production away from the hub is not caught up");
        return;
    }
    const double now = clock ? clock() : SystemClock();
    if (!std::isfinite(now)) {
        logWarning("OfflineProductionManager: the clock reads ", now, "; nothing is caught up or stored");
        return;
    }
    const std::optional<double> stamp = ReadStamp(*store);
    const double elapsed = stamp ? now - *stamp : 0.0;  // below zero: the clock went back
    // The credits and the new stamp reach the file in one save: a kill between two writes would
    // credit the same time away again at the next start.
    std::vector<PlayerData::StatChange> credits;
    std::vector<std::size_t> credited;  // the records whose counter shows a new total
    if (elapsed > 0.0) {
        for (std::size_t i = 0; i < bars.size(); ++i) {
            const OfflineBarData& bar = bars[i];
            const int count = AnimalCountFromStat(PlayerData::Get(bar.animalCountStat));
            if (count <= 0) continue;
            const float duration = PlayerData::GetFloat(bar.durationStat);
            if (!(duration > 0.f) || !std::isfinite(duration)) continue;
            const double cycles = std::floor(elapsed / duration);
            if (cycles < 1.0) continue;
            // Two records crediting one statistic add up, as two additions would.
            double total = PlayerData::Get(bar.productStat);
            for (const PlayerData::StatChange& c : credits)
                if (c.stat == bar.productStat) total = c.value;
            total += count * cycles;
            if (!std::isfinite(total)) {
                logError("OfflineProductionManager: crediting ", PlayerStatName(bar.productStat), " would give ", total,
                         "; that kind is not credited");
                continue;
            }
            credits.push_back({bar.productStat, total});
            credited.push_back(i);
        }
    }
    if (credits.empty()) {
        writeStamp(now);
    } else {
        store->setFloat(kStampKey, now);
        heldStamp_ = now;
        const std::uint64_t before = store->saveCount();
        PlayerData::SetMany(credits);
        // PlayerData saves the store it is bound to; a store of its own still needs the stamp saved.
        if (store->saveCount() != before || store->save()) durableStamp_ = now;
        savesSeen_ = store->saveCount();
        for (const std::size_t i : credited) {
            const OfflineBarData& bar = bars[i];
            if (Label* text = bar.textUI.get()) {
                const double shown = math::roundHalfEven(PlayerData::GetFloat(bar.productStat));
                char buffer[64];
                std::snprintf(buffer, sizeof buffer, "%.0f", shown);
                text->setText(buffer);
            }
        }
    }
    caughtUp_ = true;
}

void OfflineProductionManager::writeStamp(double now) {
    SettingsStore* store = app().store();
    if (!store || !std::isfinite(now)) return;
    // The store's float is a double written in its shortest exact form, so it holds the reading
    // to the last bit; a text stamp is still read (ReadStamp), and this overwrites it.
    store->setFloat(kStampKey, now);
    heldStamp_ = now;
    if (store->save()) durableStamp_ = now;
    savesSeen_ = store->saveCount();
}

void OfflineProductionManager::update(float) {
    if (!caughtUp_ || quitting_) return;
    SettingsStore* store = app().store();
    if (!store) return;
    const double now = clock ? clock() : SystemClock();
    if (!std::isfinite(now)) return;
    // A save since the last frame wrote the stamp we held then: that much is on disk already.
    if (store->saveCount() != savesSeen_) {
        savesSeen_ = store->saveCount();
        durableStamp_ = heldStamp_;
    }
    // The live farm has produced up to now, so the stamp moves with it, in memory every frame
    // (the product credits' own saves carry it to disk) and saved by itself when none came for
    // a while: a kill then credits at most that while twice. Frames stepped while the window
    // was minimised move it too, so the catch-up on restoring counts only time not stepped.
    store->setFloat(kStampKey, now);
    heldStamp_ = now;
    if (!(now - durableStamp_ < kStampRefreshSeconds)) {
        if (store->save()) durableStamp_ = now;
        savesSeen_ = store->saveCount();
    }
}

void OfflineProductionManager::onDestroy() {
    // Before the first catch-up the stored stamp still marks the last time away: keep it.
    if (caughtUp_ && !quitting_) writeStamp(clock ? clock() : SystemClock());
}

void OfflineProductionManager::onApplicationPause(bool paused) {
    if (!caughtUp_) return;
    if (paused)
        writeStamp(clock ? clock() : SystemClock());
    else
        HandleOfflineProduction();
}

void OfflineProductionManager::onApplicationQuit() {
    if (caughtUp_) writeStamp(clock ? clock() : SystemClock());
    quitting_ = true;
}
