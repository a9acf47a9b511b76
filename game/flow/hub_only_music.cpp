/*
 * Keeps one music source alive across scene changes and plays or pauses it by the name of the
 * loaded scene. onCreate claims the static instance, then handles the scene already active; later
 * ones arrive through the sceneLoaded subscription.
 */
#include "game/flow/hub_only_music.h"

#include "engine/core/app.h"

engine::Ref<HubOnlyMusic> HubOnlyMusic::instance;

void HubOnlyMusic::onCreate() {
    if (HubOnlyMusic* other = instance.get(); other && other != this) {
        app().destroy(object());
        return;
    }
    instance = this;
    app().dontDestroyOnLoad(object());
    if (auto* source = getComponent<engine::AudioSource>()) {
        audioSource_ = source;
        source->setLoop(true);
        source->playOnAwake = false;
    }
    sceneLoaded_ = app().sceneLoaded.subscribe([this](engine::Scene& scene) { HandleScene(scene.name()); });
    HandleScene(app().activeScene().name());
}

void HubOnlyMusic::onDestroy() {
    if (instance.get() == this) sceneLoaded_.unsubscribe();
}

void HubOnlyMusic::HandleScene(const std::string& sceneName) {
    engine::AudioSource* source = audioSource_.get();
    if (!source) return;
    if (sceneName != hubSceneName && sceneName != mainMenuName) {
        // A paused source resumes here. One still silent at the clip's start had nothing to
        // resume, so it is played from the beginning.
        if (!source->isPlaying()) source->unPause();
        if (!source->isPlaying() && source->playbackTime() <= kStartMargin) {
            source->stop();
            source->play();
        }
    } else if (source->isPlaying()) {
        source->pause();
    }
}
