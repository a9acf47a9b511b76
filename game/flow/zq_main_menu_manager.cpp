#include "game/flow/zq_main_menu_manager.h"

#include "engine/core/app.h"
#include "engine/core/log.h"
#include "game/player_data/player_data.h"

void ZQ_MainMenuManager::update(float) {
    if (app().input().getKeyDown(engine::Key::Escape)) ToggleEscPanel();
}

void ZQ_MainMenuManager::ToggleEscPanel() {
    if (VisualNovelPanel && VisualNovelPanel->activeSelf()) return;
    engine::Object* panel = escPanel.get();
    if (!panel) return;
    // Our own record decides, not the panel's state.
    isPanelOpen_ = !isPanelOpen_;
    panel->setActive(isPanelOpen_);
}

void ZQ_MainMenuManager::LoadLevel(const std::string& sceneName) { app().loadScene(sceneName); }

void ZQ_MainMenuManager::QuitGame() {
    engine::logInfo("Oyun kapatılıyor...");
    app().quit();
}

void ZQ_MainMenuManager::addMoney(int Gold) { PlayerData::Add(PlayerStat::Gold, static_cast<double>(Gold)); }
