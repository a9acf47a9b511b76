/*
 * Keeps a count and a label per wood tag. onCreate zeroes the entries and builds a map from tag to
 * position in resources, which the lookups by tag then use; entries must therefore not be removed
 * or reordered afterwards.
 */
#include "game/gathering/zq_resource_hud_controller.h"

#include "engine/core/app.h"
#include "engine/core/log.h"
#include "game/player_data/number_formatter.h"

engine::RectTransform* ZQ_ResourceHUDController::ResourceUI::Rect() const {
    return text ? &text->rectTransform() : nullptr;
}

void ZQ_ResourceHUDController::onCreate() {
    // A second controller removes itself before building its map, so the first stays the shared
    // Instance.
    if (Instance && Instance.get() != this) {
        app().destroy(object());
        return;
    }
    Instance = this;
    resourceDict_.clear();
    for (std::size_t i = 0; i < resources.size(); ++i) {
        ResourceUI& r = resources[i];
        r.count = 0;
        if (r.text) r.text->setText("0");
        // The first entry with a tag wins; a repeated one stays at 0.
        if (resourceDict_.count(r.targetTag)) {
            engine::logWarning("Aynı tag iki kere eklenmiş: ", r.targetTag);
            continue;
        }
        resourceDict_.emplace(r.targetTag, i);
    }
}

const ZQ_ResourceHUDController::ResourceUI* ZQ_ResourceHUDController::find(const std::string& targetTag) const {
    auto it = resourceDict_.find(targetTag);
    return it == resourceDict_.end() ? nullptr : &resources[it->second];
}

void ZQ_ResourceHUDController::AddByTag(const std::string& targetTag, int amount) {
    auto it = resourceDict_.find(targetTag);
    if (it == resourceDict_.end()) {
        engine::logWarning("Resource bulunamadı: ", targetTag);
        return;
    }
    ResourceUI& r = resources[it->second];
    // Added as double and then clamped, so a count at 2147483647 stays there instead of wrapping
    // to a negative number.
    r.count = engine::math::saturateToInt(static_cast<double>(r.count) + amount);
    if (r.text) r.text->setText(NumberFormatter::Format(r.count));
}

engine::RectTransform* ZQ_ResourceHUDController::GetRectByTag(const std::string& targetTag) {
    auto it = resourceDict_.find(targetTag);
    if (it == resourceDict_.end()) {
        engine::logWarning("Rect bulunamadı: ", targetTag);
        return nullptr;
    }
    return resources[it->second].Rect();
}
