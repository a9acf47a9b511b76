#include "game/player_data/zq_game_manager.h"

#include "engine/core/app.h"
#include "engine/store/settings_store.h"
#include "game/player_data/player_data.h"

void ZQ_GameManager::onCreate() { PlayerData::InitializeDefaults(); }

void ZQ_GameManager::start() { app().dontDestroyOnLoad(object()); }

void ZQ_GameManager::onApplicationPause(bool paused) {
    if (paused) flush();
}

void ZQ_GameManager::onApplicationQuit() { flush(); }

void ZQ_GameManager::flush() {
    if (engine::SettingsStore* store = app().store()) {
        store->save();
        // Pause and quit are the moments the process may vanish: make the save durable now.
        store->flushSync();
    }
}
