#pragma once
// The one SDL audio device: float stereo at the mixer's rate, its callback pulling from the
// mixer. Without a usable device (no sound server, or SDL's dummy driver in CI) the game runs
// silent and the mixer keeps moving with the frame time.
#include <cstdint>

namespace engine {

class AudioMixer;

class SdlAudioDevice {
public:
    SdlAudioDevice() = default;
    ~SdlAudioDevice() { close(); }
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    // Opens the default output and starts it. On failure logs one line and returns false.
    // The mixer must outlive the open device: close() before the mixer goes.
    bool open(AudioMixer& mixer);
    void close();
    bool isOpen() const { return device_ != 0; }

private:
    std::uint32_t device_ = 0;
    AudioMixer* mixer_ = nullptr;
    bool subsystem_ = false;
};

}  // namespace engine
