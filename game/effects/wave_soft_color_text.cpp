/*
 * After the label's mesh is laid out each frame, shifts every visible character's four corners
 * along a sine wave and optionally tints them from the palette, then submits the changed vertices.
 */
#include "game/effects/wave_soft_color_text.h"

#include <algorithm>
#include <cmath>

#include "engine/core/time.h"

void WaveSoftColorText::onCreate() { text_ = getComponent<engine::Label>(); }

float WaveSoftColorText::offsetAt(int i, float t) const {
    return std::sin(0.3f * static_cast<float>(i) + t * waveSpeed) * waveHeight;
}

// Needs a non-empty palette, which lateUpdate checks.
engine::Color WaveSoftColorText::colorAt(int i, float t) const {
    // A single colour would make n zero and the wrap below divide by it.
    if (palette.size() == 1) return palette.front();
    const float n = static_cast<float>(palette.size() - 1);
    float x = 0.15f * static_cast<float>(i) + t * colorSpeed;
    // Wraps x into one there-and-back trip of length 2n, which the next line folds so colours run
    // forwards, then back. With three colours n is 2, and x = 3.5 gives p = 0.5, halfway between
    // the first two.
    x = x - 2.f * n * std::floor(x / (2.f * n));
    const float p = n - std::fabs(x - n);
    const auto lo = static_cast<std::size_t>(std::floor(p));
    const auto hi = std::min(static_cast<std::size_t>(std::ceil(p)), palette.size() - 1);
    const float f = p - std::floor(p);
    const engine::Color a = palette[std::min(lo, palette.size() - 1)], b = palette[hi];
    return {a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f, a.a + (b.a - a.a) * f};
}

void WaveSoftColorText::lateUpdate(float) {
    if (!text_) return;
    const float t = static_cast<float>(time().time);
    // Rebuilding restores the resting vertices; without it the added offsets would pile up frame
    // after frame.
    text_->forceMeshUpdate();
    engine::TextInfo& info = text_->textInfo();
    const bool recolour = !palette.empty();
    for (int i = 0; i < info.characterCount(); ++i) {
        engine::CharacterInfo& c = info.characters[static_cast<std::size_t>(i)];
        if (!c.isVisible) continue;
        const float w = offsetAt(i, t);
        const engine::Color colour = recolour ? colorAt(i, t) : engine::Color{};
        for (int k = 0; k < 4; ++k) {
            c.vertices[k].y += w;
            if (recolour) c.colors[k] = colour;
        }
    }
    text_->updateVertexData();
}
