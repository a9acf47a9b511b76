#pragma once
// A label's letters bob on a travelling sine wave and take soft colours that flow along the
// text, back and forth through the palette. Every frame starts from a fresh layout, so text
// changes show at once and nothing accumulates. Corners and colours are per character whatever
// face draws it, so fallback (CJK) glyphs wave too.
#include <vector>

#include "engine/core/component.h"
#include "engine/ui/label.h"

class WaveSoftColorText : public engine::Component {
public:
    float waveHeight = 8.f;   // canvas units
    float waveSpeed = 3.f;    // radians per second of scaled time
    float colorSpeed = 0.6f;  // palette steps per second
    // None keeps the glyphs' own colours (wave only); one colour is used as it stands.
    std::vector<engine::Color> palette{
        {0.95f, 0.85f, 0.6f, 1.f}, {0.7f, 0.9f, 0.7f, 1.f}, {0.7f, 0.8f, 0.95f, 1.f}, {0.9f, 0.7f, 0.8f, 1.f}};

    // The wave's offset and colour for character i at scaled time t.
    float offsetAt(int i, float t) const;
    engine::Color colorAt(int i, float t) const;

    void onCreate() override;
    void lateUpdate(float dt) override;

private:
    engine::Label* text_ = nullptr;
};
