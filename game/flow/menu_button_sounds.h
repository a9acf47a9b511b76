#pragma once
// The menus' button sounds: "hover" when the pointer comes over a button, "click" when it is
// clicked, played once on a shared source of the SFX group.
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"

class MenuButtonSounds : public engine::Component {
public:
    engine::Ref<engine::AudioSource> source;
    engine::AudioClipPtr hoverClip;
    engine::AudioClipPtr clickClip;
    float volume = 1.f;

    bool handlesPointerEvents() const override { return true; }
    void onPointerEnter(engine::PointerEvent&) override { play(hoverClip); }
    void onPointerClick(engine::PointerEvent&) override { play(clickClip); }

private:
    void play(const engine::AudioClipPtr& clip) {
        if (engine::AudioSource* s = source.get(); s && clip) s->playOneShot(clip, volume);
    }
};
