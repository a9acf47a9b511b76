/*
 * Restores two linear volumes and passes later changes on to the mixer and the settings store.
 * start() reads the stored values, sets the sliders without notice, applies the values, and only
 * then subscribes to slider moves. From there each move runs through Apply, which works with
 * either the mixer or the store absent.
 */
#include "game/flow/audio_settings_controller.h"

#include <algorithm>
#include <cmath>
#include <variant>

#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/store/settings_store.h"

float AudioSettingsController::ToDecibels(float value) {
    // The threshold also keeps zero and negative values away from log10, which has no finite
    // result for them. A value of 0.5 gives about -6 dB, and 1 gives 0 dB.
    return value <= kSilentValue ? engine::AudioMixer::kSilenceDb : 20.f * std::log10(value);
}

float AudioSettingsController::ReadStored(const char* key) const {
    const engine::SettingsStore* store = app().store();
    if (!store) return kDefaultVolume;
    const auto it = store->values().find(key);
    if (it == store->values().end()) return kDefaultVolume;
    double v = 0.0;
    if (const auto* d = std::get_if<double>(&it->second))
        v = *d;
    else if (const auto* i = std::get_if<std::int64_t>(&it->second))
        v = static_cast<double>(*i);
    else {
        engine::logWarning("Settings: \"", key, "\" holds a text, not a volume; using ", kDefaultVolume);
        return kDefaultVolume;
    }
    // Tested before the range, since a NaN compares false with both bounds and would pass as
    // valid.
    if (!std::isfinite(v)) {
        engine::logWarning("Settings: \"", key, "\" is not a finite number; using ", kDefaultVolume);
        return kDefaultVolume;
    }
    if (v < 0.0 || v > 1.0) {
        const double clamped = std::clamp(v, 0.0, 1.0);
        engine::logWarning("Settings: \"", key, "\" is ", v, ", outside 0..1; using ", clamped);
        return static_cast<float>(clamped);
    }
    return static_cast<float>(v);
}

void AudioSettingsController::start() {
    const float music = ReadStored(MUSIC_KEY);
    const float sfx = ReadStored(SFX_KEY);
    if (auto* s = musicSlider.get()) s->setValueWithoutNotify(music);
    if (auto* s = sfxSlider.get()) s->setValueWithoutNotify(sfx);
    // The sliders were set silently, so the mixer gets its values here. A default or a clamped
    // value is also written to the store this way.
    SetMusicVolume(music);
    SetSFXVolume(sfx);
    if (auto* s = musicSlider.get()) s->onValueChanged.subscribe(*this, [this](float v) { SetMusicVolume(v); });
    if (auto* s = sfxSlider.get()) s->onValueChanged.subscribe(*this, [this](float v) { SetSFXVolume(v); });
}

void AudioSettingsController::SetMusicVolume(float value) { Apply(MUSIC_KEY, value); }
void AudioSettingsController::SetSFXVolume(float value) { Apply(SFX_KEY, value); }

void AudioSettingsController::Apply(const char* key, float value) {
    if (audioMixer) audioMixer->setFloat(key, ToDecibels(value));
    // Saved when the settings window closes, and flushed at pause and quit.
    if (engine::SettingsStore* store = app().store()) store->setFloat(key, value);
}
