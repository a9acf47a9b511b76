/*
 * Moves one panel over the screen and away again around a scene change. LoadScene covers, and the
 * end of that slide loads the scene and starts a routine that uncovers after a short pause. Both
 * slides share slide_ and kill the running one first, so two tweens don't pull at the panel
 * together.
 */
#include "game/flow/scene_transition.h"

#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas.h"

namespace {
constexpr float kPauseBeforeUncover = 0.1f;  // real seconds
}

// The component must outlive the load it starts, because its own routine uncovers the new scene.
void SceneTransition::onCreate() { app().dontDestroyOnLoad(object()); }

void SceneTransition::start() {
    if (!leafPanel) {
        sayNoPanel();
        return;
    }
    OpenFromBottom();
}

void SceneTransition::sayNoPanel() {
    if (saidNoPanel_) return;
    saidNoPanel_ = true;
    engine::logError("SceneTransition: leafPanel is not set; scenes change without the wipe");
}

float SceneTransition::SlideDistance() const {
    engine::RectTransform* panel = leafPanel.get();
    if (!panel) return 0.f;
    if (engine::Canvas* canvas = panel->canvas()) return canvas->canvasSize().y;
    return static_cast<float>(app().screen().height);
}

void SceneTransition::OpenFromBottom() {
    engine::RectTransform* panel = leafPanel.get();
    if (!panel) return;
    slide_.kill();
    // On a canvas 1080 high, y runs from 0 to 1080 here with the pivot on the bottom edge, and
    // from 1080 back to 0 in CloseFromTop with the pivot on the top edge.
    panel->setPivot({0.5f, 0.f});
    panel->setAnchoredPosition({0.f, 0.f});
    slide_ = engine::tween::anchorPosY(*panel, SlideDistance(), duration).ease(ease);
}

void SceneTransition::CloseFromTop(std::function<void()> onComplete) {
    engine::RectTransform* panel = leafPanel.get();
    if (!panel) {
        // Without its panel the wipe only costs the animation, never the way to the next scene.
        sayNoPanel();
        slide_.kill();
        if (onComplete) onComplete();
        return;
    }
    slide_.kill();
    panel->setPivot({0.5f, 1.f});
    panel->setAnchoredPosition({0.f, SlideDistance()});
    slide_ = engine::tween::anchorPosY(*panel, 0.f, duration).ease(ease);
    if (onComplete) slide_.onComplete(std::move(onComplete));
}

void SceneTransition::LoadScene(const std::string& sceneName) {
    // Checked before the slide, so an unknown name never leaves the screen covered.
    if (!app().hasScene(sceneName)) {
        engine::logWarning("SceneTransition: there is no scene named '", sceneName, "' to load");
        return;
    }
    // sceneName is captured by value, since the callback may run after LoadScene has returned.
    CloseFromTop([this, sceneName] {
        app().loadScene(sceneName);
        startRoutine(UncoverAfterLoad());
    });
}

engine::Routine SceneTransition::UncoverAfterLoad() {
    co_await engine::waitReal(kPauseBeforeUncover);
    OpenFromBottom();
}
