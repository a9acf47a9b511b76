#pragma once
// One look for the menu's button texts: an off-white face, a thin dark outline and a crisp,
// partly transparent shadow from the font material's underlay. Each label gets its own copy of
// the material, so the font's shared one stays untouched. Our glyph pictures carry the outline
// and the shadow in their own margins, so nothing clips them and no padding needs recomputing.
#include <vector>

#include "engine/core/component.h"
#include "engine/ui/label.h"

class MenuButtonTextPolish : public engine::Component {
public:
    std::vector<engine::Ref<engine::Label>> texts;
    bool overrideTextColor = true;
    engine::Color textColor = engine::Color::rgb8(245, 250, 246);
    engine::Color outlineColor = engine::Color::rgb8(18, 28, 24);
    float outlineWidth = 0.075f;
    engine::Color shadowColor = engine::Color::rgb8(0, 0, 0, 170);
    float shadowOffsetX = 0.18f;
    float shadowOffsetY = -0.28f;
    float shadowSoftness = 0.02f;
    float shadowDilate = 0.f;

    void Apply();

    void start() override { Apply(); }
};
