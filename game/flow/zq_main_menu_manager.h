#pragma once
// A scene's Escape panel, toggled by the Escape key and by buttons, and the menu's button
// operations: load a scene, quit, and the developer's Gold button. Nothing is paused. An open
// settings window takes Escape first (it closes), and another modal window keeps it (the panel
// stays as it is).
#include <string>

#include "engine/core/component.h"

class ZQ_MainMenuManager : public engine::Component {
public:
    // ESC Panel
    engine::Ref<engine::Object> escPanel;
    // VisualNovel Panel: while it is active, Escape does nothing
    engine::Ref<engine::Object> VisualNovelPanel;

    void ToggleEscPanel();
    void LoadLevel(const std::string& sceneName);
    void QuitGame();
    void addMoney(int Gold);

    bool isPanelOpen() const { return isPanelOpen_; }
    // Whether a modal window other than the Escape panel is open.
    bool ModalWindowOpen() const;

protected:
    void update(float dt) override;

private:
    bool isPanelOpen_ = false;
};
