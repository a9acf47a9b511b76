#pragma once
// The persistent loading screen that carries the player between the hub and the gathering
// levels. A load with transition slides the loading panel down over the screen, loads the target
// in the background behind it, pops in its pieces, holds them a second and slides everything out;
// a load without transition only loads. A gathering level then gets the start screen, whose end
// starts the run. One load runs at a time, and the loading canvas takes every click while it runs.
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "game/flow/loading_screen_link.h"

class LoadingScreenController : public engine::Component, public LoadingScreenLink {
public:
    static inline engine::Ref<LoadingScreenController> Instance;

    // Loading UI
    engine::Ref<engine::RectTransform> loadingImage;
    float moveDuration = 0.6f;
    // Loading Image
    engine::Ref<engine::Image> loadingImageGraphic;
    engine::Color normalColor{1.f, 1.f, 1.f, 1.f};
    engine::Color hubColor{0.f, 1.f, 0.f, 1.f};
    engine::Color AbiltyColor{0.f, 1.f, 0.f, 1.f};
    // Loading Text
    engine::Ref<engine::Label> loadingText;
    engine::Ref<engine::Label> DayCountText;
    engine::Vec2 embossOffset{3.f, -3.f};
    engine::Color embossColor{0.f, 0.f, 0.f, 1.f};
    // Hub Scene Settings
    std::string hubSceneName = "HUBScene";
    engine::Ref<engine::Label> hubLoadingText;
    std::string hubText = "Returning to Hub...";
    std::string abilityText = "Returning to Ability...";
    std::vector<engine::Ref<engine::Object>> hubImages;
    std::vector<engine::Ref<engine::Object>> AbilityImages;
    // Start Screen
    engine::Ref<engine::Object> startScreenPanel;
    engine::Ref<engine::RectTransform> startScreenText;
    float animationDuration = 0.5f;
    float startOffsetY = -200.f;
    // Hub Ability Panel
    bool openAbilityPanelAfterHub = false;
    std::function<void()> OnLoadingFinished;
    // Wave Animation
    float waveAmplitude = 10.f;
    float waveSpeed = 6.f;
    float waveOffset = 0.5f;
    // Axe & Tree Animation
    engine::Ref<engine::RectTransform> axeImage;
    engine::Ref<engine::RectTransform> treeImage;
    float axeHitDuration = 0.15f;
    float axeReturnDuration = 0.2f;
    float treeShakeAngle = 6.f;
    float treeShakeDuration = 0.25f;
    // Audio
    engine::Ref<engine::AudioSource> audioSource;
    engine::AudioClipPtr axeHitClip;

    // The full-canvas catcher shown while a load runs, so nothing behind takes a click.
    engine::Ref<engine::Object> clickBlocker;
    // Seams to the neighbours that land separately: the skill tree's refresh after its canvas
    // opens, and the showing of the auto mice at a run's start (called only when they are on).
    std::function<void()> refreshSkillTree;
    std::function<void()> showAutoMice;

    void LoadSceneWithTransition(const std::string& sceneName) override;
    void LoadSceneWithoutTransition(const std::string& sceneName) override;
    void ShowStartScreen(std::function<void()> onStartAnimationFinished);
    bool IsHubScene(const std::string& sceneName) const { return sceneName == hubSceneName; }

    // A load (or its start screen) is under way; another request is refused meanwhile.
    bool isLoading() const { return loading_; }
    engine::Label* embossText() const { return embossText_.get(); }
    engine::Vec2 axeStartPos() const { return axeStartPos_; }
    float offScreenTopY() const { return offScreenTopY_; }
    float offScreenBottomY() const { return offScreenBottomY_; }
    bool axeLoopRunning() const { return axeTween_.isActive(); }
    bool waveRunning() const;

    // The animations, for the routines (and for tests that drive them one by one).
    engine::Sequence PopIn(const std::vector<engine::Object*>& pieces);
    void StartWave();
    void StopWave();
    void StartAxeTreeAnimation();
    void StopAxeTreeAnimation();
    static void ResetTransform(engine::Object* piece);
    // Moves a text's characters for real time t, from its laid-out places.
    void WaveCharacters(engine::Label& text, double t) const;

protected:
    void onCreate() override;
    void start() override;

private:
    bool BeginLoad(const std::string& sceneName);
    engine::Routine LoadRoutine(std::string sceneName);
    engine::Routine LoadRoutineWithoutTransition(std::string sceneName);
    engine::Routine BackgroundLoad(std::string sceneName, bool& failed);
    engine::Routine WaveText(engine::Ref<engine::Label> text);
    void SetDayText();
    void ShowText(engine::Label& label, const std::string& text);
    void CreateEmbossText();
    void HideAllPieces();
    void RunStart();
    void EndLoad();
    std::vector<engine::Object*> GatheringPieces() const;

    float offScreenTopY_ = 0.f;
    float offScreenBottomY_ = 0.f;
    engine::Ref<engine::Label> embossText_;
    engine::RoutineHandle mainWaveRoutine_;
    engine::RoutineHandle embossWaveRoutine_;
    engine::Vec2 axeStartPos_;
    engine::Sequence axeTween_;
    std::unordered_map<const engine::Object*, float> recordedY_;
    bool loading_ = false;
    bool started_ = false;
};

class GoToHubButtonWithAbility : public engine::Component {
public:
    engine::Ref<engine::Button> button;
    void OnButtonPressed();

protected:
    void onCreate() override;
};
