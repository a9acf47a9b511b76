#pragma once
// Opens and closes the settings window. Opening shows the present screen mode on the full-screen
// toggle and the stored size in the list (without applying anything); closing saves the settings store, so volume
// changes are on disk from then on.
#include "engine/core/component.h"
#include "engine/ui/toggle.h"
#include "game/flow/graphics_settings.h"

class SettingsWindow : public engine::Component {
public:
    engine::Ref<engine::Object> window;
    engine::Ref<engine::Toggle> fullscreenToggle;
    engine::Ref<GraphicsSettings> graphics;

    void Open();
    void Close();
    // Escape's step back: an open size list shuts first, then the window (saving, as Close).
    void Back();
    bool isOpen() const;
};
