#include "engine/audio/audio_service.h"

namespace engine {

AudioClipLibrary& AudioService::clips() {
    if (clips_.folder().empty())
        if (App* app = App::current(); app && !app->contentDir().empty())
            clips_.setFolder((app->contentDir() / "sounds").string());
    return clips_;
}

// Sound runs on real time: the game's time scale does not stretch it.
void AudioService::afterRoutines(App& app) { mixer_.advance(app.time().unscaledDeltaTime); }

}  // namespace engine
