#include "engine/backend/sdl/sdl_audio.h"

#include <SDL.h>

#include <cstring>

#include "engine/audio/audio_mixer.h"
#include "engine/core/log.h"

namespace engine {

namespace {
void SDLCALL pull(void* user, Uint8* stream, int len) {
    auto* mixer = static_cast<AudioMixer*>(user);
    mixer->mix(reinterpret_cast<float*>(stream), len / static_cast<int>(sizeof(float) * AudioMixer::kChannels));
}
}  // namespace

bool SdlAudioDevice::open(AudioMixer& mixer) {
    close();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        logWarning("Audio: no audio device (", SDL_GetError(), "); the game runs silent");
        return false;
    }
    subsystem_ = true;
    const char* driver = SDL_GetCurrentAudioDriver();
    // The dummy driver plays to nowhere on its own clock; frame time keeps tests deterministic.
    if (driver && std::strcmp(driver, "dummy") == 0) {
        logInfo("Audio: dummy audio driver; the game runs silent");
        close();
        return false;
    }
    SDL_AudioSpec want{};
    want.freq = AudioMixer::kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = AudioMixer::kChannels;
    want.samples = 1024;  // about 21 ms: short enough for clicks and chops to feel immediate
    want.callback = pull;
    want.userdata = &mixer;
    SDL_AudioSpec got{};
    // No allowed changes: SDL converts to whatever the hardware wants behind the callback.
    const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0);
    if (id == 0) {
        logWarning("Audio: no audio device (", SDL_GetError(), "); the game runs silent");
        close();
        return false;
    }
    device_ = id;
    mixer_ = &mixer;
    mixer.setDeviceAttached(true);
    SDL_PauseAudioDevice(id, 0);
    logInfo("Audio: playing through \"", driver ? driver : "?", "\" at ", got.freq, " Hz");
    return true;
}

void SdlAudioDevice::close() {
    if (device_ != 0) {
        SDL_CloseAudioDevice(device_);  // waits for the callback to finish
        device_ = 0;
    }
    if (mixer_) {
        mixer_->setDeviceAttached(false);
        mixer_ = nullptr;
    }
    if (subsystem_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        subsystem_ = false;
    }
}

}  // namespace engine
