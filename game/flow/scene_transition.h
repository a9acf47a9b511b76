#pragma once
// The leaf-curtain wipe: a persistent panel that covers the screen by sliding down from above,
// loads a scene at once behind it and uncovers the new scene by sliding on upward. It uncovers
// the screen when it first starts. Each slide moves by the height of the panel's canvas, read at
// that moment, so a resized window is still covered and left clear. Without a panel (broken
// content) scenes still change, at once and without the animation.
#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/tween/tween.h"
#include "engine/ui/rect_transform.h"

class SceneTransition : public engine::Component {
public:
    engine::Ref<engine::RectTransform> leafPanel;
    float duration = 0.7f;
    engine::Ease ease = engine::Ease::InOutCubic;

    void LoadScene(const std::string& sceneName);
    void CloseFromTop(std::function<void()> onComplete = {});
    void OpenFromBottom();

    // The distance of a slide: the canvas height in canvas units.
    float SlideDistance() const;

protected:
    void onCreate() override;
    void start() override;

private:
    engine::Routine UncoverAfterLoad();
    void sayNoPanel();
    engine::Tween slide_;
    bool saidNoPanel_ = false;
};
