/*
 * Walks the label list once per Apply call and gives each live label its own duplicate of its font
 * material, with the outline and underlay values written into it. The source is whatever material
 * the label holds at that moment, so a repeated call duplicates the earlier duplicate and
 * overwrites the same properties.
 */
#include "game/effects/menu_button_text_polish.h"

#include <memory>

void MenuButtonTextPolish::Apply() {
    for (const auto& ref : texts) {
        engine::Label* label = ref.get();
        if (!label) continue;
        if (overrideTextColor) label->setColor(textColor);
        const engine::FontMaterialPtr& current = label->fontSharedMaterial();
        // The colour is already set by now, so a label without a material still gets its text
        // colour.
        if (!current) continue;
        auto copy = std::make_shared<engine::FontMaterial>(*current);
        if (copy->hasProperty("_OutlineWidth")) copy->setFloat("_OutlineWidth", outlineWidth);
        if (copy->hasProperty("_OutlineColor")) copy->setColor("_OutlineColor", outlineColor);
        copy->enableKeyword("UNDERLAY_ON");
        if (copy->hasProperty("_UnderlayColor")) copy->setColor("_UnderlayColor", shadowColor);
        if (copy->hasProperty("_UnderlayOffsetX")) copy->setFloat("_UnderlayOffsetX", shadowOffsetX);
        if (copy->hasProperty("_UnderlayOffsetY")) copy->setFloat("_UnderlayOffsetY", shadowOffsetY);
        if (copy->hasProperty("_UnderlaySoftness")) copy->setFloat("_UnderlaySoftness", shadowSoftness);
        if (copy->hasProperty("_UnderlayDilate")) copy->setFloat("_UnderlayDilate", shadowDilate);
        label->setFontSharedMaterial(std::move(copy));
    }
}
