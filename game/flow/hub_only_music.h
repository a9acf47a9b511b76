#pragma once
// The levels' own music: one looping clip that plays in every scene but the hub and the main
// menu, pauses there, and resumes where it stopped in the next level.
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/event.h"

class HubOnlyMusic : public engine::Component {
public:
    // How close to the clip's start a silent source counts as never started, in seconds.
    static constexpr float kStartMargin = 0.01f;

    std::string hubSceneName = "HUBScene";
    std::string mainMenuName = "MainMenu";

    static engine::Ref<HubOnlyMusic> instance;

    engine::AudioSource* audioSource() const { return audioSource_.get(); }

protected:
    void onCreate() override;
    void onDestroy() override;

private:
    void HandleScene(const std::string& sceneName);

    engine::Ref<engine::AudioSource> audioSource_;
    engine::Subscription sceneLoaded_;
};
