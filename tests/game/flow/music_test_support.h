#pragma once
// Clips made in memory and a headless world for the music players.
#include <cstdint>
#include <filesystem>
#include <fstream>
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

// A WAV file of `seconds` of a quiet tone at the mixer's rate in `dir`, as a clip that reads it
// when it is first wanted.
inline engine::AudioClipPtr fileClip(const std::filesystem::path& dir, const std::string& name, float seconds) {
    const auto frames = static_cast<std::uint32_t>(seconds * engine::AudioClip::kSampleRate);
    std::vector<std::uint8_t> b;
    auto put = [&](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    auto tag = [&](const char* t) { b.insert(b.end(), t, t + 4); };
    tag("RIFF"), put(36 + frames * 2, 4), tag("WAVE"), tag("fmt "), put(16, 4), put(1, 2), put(1, 2);
    put(engine::AudioClip::kSampleRate, 4), put(engine::AudioClip::kSampleRate * 2, 4), put(2, 2), put(16, 2);
    tag("data"), put(frames * 2, 4);
    for (std::uint32_t i = 0; i < frames; ++i) put(3277, 2);
    const std::filesystem::path path = dir / (name + ".wav");
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
    return engine::AudioClip::onDemand(path.string());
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
