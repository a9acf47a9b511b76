#include "engine/audio/audio_source.h"

#include "engine/audio/audio_service.h"

namespace engine {

void AudioSource::onCreate() { attach(&app().service<AudioService>().mixer()); }

void AudioSource::onEnable() {
    if (playOnAwake) play();
}

// A disabled or inactive source falls silent and starts over when it is enabled again.
void AudioSource::onDisable() { stop(); }

}  // namespace engine
