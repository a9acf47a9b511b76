#pragma once
// Clips made in memory and a headless world for the music players.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/app.h"
#include "engine/testing/world.h"

namespace music_test {

// A clip of `seconds` of a quiet constant tone, named for the messages.
inline engine::AudioClipPtr clip(const std::string& name, float seconds) {
    const auto frames = static_cast<std::size_t>(seconds * engine::AudioClip::kSampleRate);
    return std::make_shared<engine::AudioClip>(name, 1, std::vector<float>(frames, 0.1f));
}

// An object with an AudioSource and a T, woken once `setup` has filled T's fields, as a scene
// builder does.
template <class T, class F>
T* make(engine::App& app, const std::string& name, F&& setup) {
    engine::Object& o = app.createObject(name);
    o.setActive(false);
    auto& source = o.addComponent<engine::AudioSource>();
    source.playOnAwake = false;
    T& player = o.addComponent<T>();
    setup(player, source);
    o.setActive(true);
    return &player;
}

}  // namespace music_test
