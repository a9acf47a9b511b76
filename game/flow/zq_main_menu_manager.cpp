#include "game/flow/zq_main_menu_manager.h"

#include "engine/core/app.h"
#include "engine/core/log.h"
#include "game/flow/modal_blocker.h"
#include "game/flow/settings_window.h"
#include "game/player_data/player_data.h"

void ZQ_MainMenuManager::update(float) {
    if (!app().input().getKeyDown(engine::Key::Escape)) return;
    // Escape steps back out of the window on top first: the settings window shuts and saves as
    // its close button does, and the panel under it stays as the player left it.
    if (auto* settings = app().findObjectOfType<SettingsWindow>(); settings && settings->isOpen()) {
        settings->Back();
        return;
    }
    if (ModalWindowOpen()) return;
    ToggleEscPanel();
}

bool ZQ_MainMenuManager::ModalWindowOpen() const {
    const engine::Object* panel = escPanel.get();
    for (const ModalBlocker* m : app().findObjectsOfType<ModalBlocker>())
        if (&m->object() != panel) return true;
    return false;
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
