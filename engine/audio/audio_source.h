#pragma once
// The sound source component: an AudioSourceState that plays into the App's mixer while its
// object is active.
#include "engine/audio/audio_source_state.h"
#include "engine/core/component.h"

namespace engine {

class AudioSource : public Component, public AudioSourceState {
public:
    // Plays the clip each time the source becomes enabled.
    bool playOnAwake = true;

protected:
    void onCreate() override;
    void onEnable() override;
    void onDisable() override;
};

}  // namespace engine
