#pragma once
// One sound source: a clip played with volume, pitch and looping into an output group, plus any
// number of overlapping one-shots. Independent of the scene model, so it can be tested alone;
// the AudioSource component wraps one.
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"

namespace engine {

class AudioSourceState {
public:
    static constexpr float kMinPitch = 0.05f;
    static constexpr float kMaxPitch = 4.f;
    // Overlapping one-shots per source; a further one replaces the oldest.
    static constexpr int kMaxOneShots = 32;

    explicit AudioSourceState(AudioMixer* mixer = nullptr);
    ~AudioSourceState();
    AudioSourceState(const AudioSourceState&) = delete;
    AudioSourceState& operator=(const AudioSourceState&) = delete;

    // Registers with `mixer` (leaving the previous one); nullptr detaches. A detached source
    // keeps its settings but is silent and its play head stands still.
    void attach(AudioMixer* mixer);
    AudioMixer* mixer() const { return mixer_; }

    const AudioClipPtr& clip() const { return clip_; }
    // Putting on a different clip stops the current one and rewinds to its start.
    void setClip(AudioClipPtr clip);
    float volume() const { return volume_; }
    void setVolume(float v);  // kept within [0, 1]
    // Playback speed; 2 plays an octave up in half the time. Applies to the one-shots too.
    float pitch() const { return pitch_; }
    void setPitch(float p);  // kept within [kMinPitch, kMaxPitch]
    bool loop() const { return loop_; }
    void setLoop(bool on);
    AudioGroup outputGroup() const { return group_; }
    void setOutputGroup(AudioGroup g);

    // Plays the clip: from the start when it is already playing, from where it stands when it
    // is paused (like unPause), else from the position last set (0 after a stop or an end).
    void play();
    // Plays `clip` once over whatever the source is playing, at volume() * volumeScale.
    void playOneShot(AudioClipPtr clip, float volumeScale = 1.f);
    // Stops the clip and every one-shot; the position goes back to 0.
    void stop();
    // Pause holds the clip and the one-shots where they are; unPause carries on from there.
    void pause();
    void unPause();
    // True while the clip or a one-shot sounds (not while paused).
    bool isPlaying() const;
    bool isPaused() const;

    // Position of the clip's play head in seconds of the clip.
    float playbackTime() const;
    // Moves the play head, kept within the clip; playing, paused or stopped.
    void setPlaybackTime(float seconds);

private:
    friend class AudioMixer;
    enum class State { Stopped, Playing, Paused };
    struct OneShot {
        AudioClip::SamplesPtr samples;
        double position = 0.0;  // in frames of the clip
        float volumeScale = 1.f;
    };

    std::unique_lock<std::mutex> lock() const;
    // Mixer side, called with the mixer's lock held.
    void render(float* out, int frames, float groupGain);
    int voicesSounding() const;

    AudioMixer* mixer_ = nullptr;
    AudioClipPtr clip_;
    // The samples the clip plays from, taken when it starts: the mixer reads these, never the clip.
    AudioClip::SamplesPtr playing_;
    float volume_ = 1.f;
    float pitch_ = 1.f;
    bool loop_ = false;
    AudioGroup group_ = AudioGroup::Master;
    State state_ = State::Stopped;
    double position_ = 0.0;  // in frames of the clip
    std::vector<OneShot> oneShots_;
    bool oneShotsPaused_ = false;
};

}  // namespace engine
