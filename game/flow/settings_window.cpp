/*
 * Shows and hides the settings window, refreshing its controls from the current state on opening
 * and saving the store on closing.
 */
#include "game/flow/settings_window.h"

#include "engine/core/app.h"
#include "engine/platform/screen.h"
#include "engine/store/settings_store.h"

void SettingsWindow::Open() {
    // Set without notifying, so that showing the current mode doesn't count as the player changing
    // it.
    if (engine::Toggle* t = fullscreenToggle.get())
        t->setIsOnWithoutNotify(app().service<engine::Screen>().fullScreen());
    // The first-start panel may have stored a size since the list was built.
    if (GraphicsSettings* g = graphics.get()) g->ShowSelection();
    if (engine::Object* w = window.get()) w->setActive(true);
}

void SettingsWindow::Close() {
    if (engine::Object* w = window.get()) w->setActive(false);
    if (engine::SettingsStore* store = app().store()) store->save();
}

void SettingsWindow::Back() {
    // An expanded resolution list takes the first Back; the window closes on the next.
    if (GraphicsSettings* g = graphics.get())
        if (engine::Dropdown* list = g->resolutionDropdown.get(); list && list->isExpanded()) {
            list->hide();
            return;
        }
    Close();
}

bool SettingsWindow::isOpen() const {
    const engine::Object* w = window.get();
    return w && w->activeSelf();
}
