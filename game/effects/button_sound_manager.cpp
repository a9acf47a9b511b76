#include "game/effects/button_sound_manager.h"

void ButtonSoundManager::PlayClickSound() {
    engine::AudioSource* source = sfxSource.get();
    if (!source) return;
    source->stop();  // a paused or playing click starts over
    source->play();
}
