#pragma once
// The skill tree's one info panel: follows the pointer while shown and writes what a node's
// tooltip hands it.
#include <string>

#include "engine/core/component.h"

namespace engine {
class Label;
class RectTransform;
}  // namespace engine

class SkillInfoPanel : public engine::Component {
public:
    engine::Ref<engine::Label> titleText;
    engine::Ref<engine::Label> descriptionText;
    engine::Ref<engine::Label> costText;
    engine::Ref<engine::Label> levelText;

    bool isMaxLevel = false;  // set by the tooltip before each show

    engine::Vec2 pointerOffset{120.f, 250.f};  // from the pointer, in the parent's units
    std::string levelLine = "Level: {0}";      // in the interface language; {0} takes "2/5"
    static constexpr const char* kMaxText = "MAX";
    // Between the value now and after the next level: non-breaking spaces keep "1 -> 0.92" on
    // one line when the description wraps.
    static constexpr const char* kValueArrow = "\u00A0->\u00A0";

    void Show(const std::string& title, const std::string& description, double cost, const std::string& levelText,
              double oldValue, double newValue);
    void Hide();

    // A value with at most two decimals, none when they are zero, in the current culture.
    static std::string FormatValue(double value);

protected:
    void onCreate() override;
    void onDisable() override;
    void update(float dt) override;

private:
    engine::Ref<engine::RectTransform> rect_;
};
