#pragma once
// The App's audio: the mixer every AudioSource plays into and the game's clip library. Without
// an audio device it moves the mixer on by each frame's real time, so clips end on time headless.
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/core/app.h"

namespace engine {

class AudioService : public Service {
public:
    AudioMixer& mixer() { return mixer_; }
    // Clips by name; the folder is <content dir>/sounds unless set otherwise first.
    AudioClipLibrary& clips();
    AudioClipPtr clip(const std::string& name) { return clips().get(name); }

    void afterRoutines(App& app) override;
    void onApplicationPause(App&, bool paused) override { mixer_.setPaused(paused); }

private:
    AudioMixer mixer_;
    AudioClipLibrary clips_;
};

}  // namespace engine
