#include "game/hub/skill_info_panel.h"

#include <charconv>
#include <cmath>

#include "engine/core/app.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "game/player_data/number_culture.h"
#include "game/player_data/number_formatter.h"

void SkillInfoPanel::onCreate() {
    rect_ = &engine::rectTransformOf(object());
    object().setActive(false);
}

void SkillInfoPanel::update(float) {
    engine::Transform* parent = transform().parent();
    if (!parent) return;
    auto* parentRect = parent->object().getComponent<engine::RectTransform>();
    if (!parentRect) return;
    engine::Vec2 local;
    if (!engine::screenPointToLocalPointInRectangle(*parentRect, app().input().mousePosition(), local)) return;
    const engine::Vec2 at = local + pointerOffset;
    transform().setLocalPosition({at.x, at.y, 0.f});
}

std::string SkillInfoPanel::FormatValue(double value) {
    if (!std::isfinite(value)) return NumberCulture::Current().formatGeneral(value);
    char buf[400];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 2);
    std::string out(buf, res.ptr);
    // "0.##": the decimals that are not zero, and the point only when one is left.
    while (!out.empty() && out.back() == '0') out.pop_back();
    if (!out.empty() && out.back() == '.') out.pop_back();
    if (out == "-0") out = "0";
    for (char& c : out)
        if (c == '.') c = NumberCulture::Current().decimalSeparator();
    return out;
}

void SkillInfoPanel::Show(const std::string& title, const std::string& description, double cost,
                          const std::string& levelTextValue, double oldValue, double newValue) {
    const std::string oldText = FormatValue(oldValue);
    if (engine::Label* l = titleText.get()) l->setText(title);
    if (engine::Label* l = levelText.get()) l->setText(levelPrefix + levelTextValue);
    if (isMaxLevel) {
        if (engine::Label* l = descriptionText.get()) l->setText(description + " : " + oldText);
        if (engine::Label* l = costText.get()) l->setText(kMaxText);
    } else {
        if (engine::Label* l = descriptionText.get())
            l->setText(description + " : " + oldText + " -> " + FormatValue(newValue));
        if (engine::Label* l = costText.get()) l->setText(NumberFormatter::Format(cost));
    }
    transform().setLocalScale({1.f, 1.f, 1.f});
    object().setActive(true);
}

void SkillInfoPanel::Hide() { object().setActive(false); }
