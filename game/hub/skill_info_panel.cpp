#include "game/hub/skill_info_panel.h"

#include <algorithm>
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

// The tree can close under the pointer (its last purchase, the closing dialogue), and then no
// pointer-exit comes: whatever hides the panel with its tree hides it for good, so the next
// opening does not show it riding the pointer with the last node's texts.
void SkillInfoPanel::onDisable() {
    if (!object().destroyed()) object().setActive(false);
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
    // Like a "0.##" pattern: the value's first 15 significant digits, rounded half away from
    // zero at the second decimal, without trailing zeros and without grouping.
    char buf[64];
    const double magnitude = std::fabs(value);
    const char* end = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific, 14).ptr;
    std::string digits;
    const char* p = buf;
    for (; p != end && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9') digits += *p;
    int exponent = 0;
    if (p != end) std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), end, exponent);
    // digits[i] stands for 10^(exponent - i); keep those down to 10^-2.
    const int keep = exponent + 3;
    std::string kept;  // the kept digits, the last one for 10^-2
    if (keep <= 0) {
        kept.push_back(keep == 0 && digits[0] >= '5' ? '1' : '0');
    } else {
        kept = digits.substr(0, std::min<std::size_t>(digits.size(), static_cast<std::size_t>(keep)));
        if (kept.size() < static_cast<std::size_t>(keep))
            kept.append(static_cast<std::size_t>(keep) - kept.size(), '0');
        if (static_cast<std::size_t>(keep) < digits.size() && digits[static_cast<std::size_t>(keep)] >= '5') {
            int i = static_cast<int>(kept.size()) - 1;
            for (; i >= 0 && kept[static_cast<std::size_t>(i)] == '9'; --i) kept[static_cast<std::size_t>(i)] = '0';
            if (i >= 0)
                ++kept[static_cast<std::size_t>(i)];
            else
                kept = "1" + kept;
        }
    }
    if (kept.size() < 3) kept = std::string(3 - kept.size(), '0') + kept;
    std::string whole = kept.substr(0, kept.size() - 2);
    std::string decimals = kept.substr(kept.size() - 2);
    const std::size_t nonZero = whole.find_first_not_of('0');
    whole = nonZero == std::string::npos ? "0" : whole.substr(nonZero);
    while (!decimals.empty() && decimals.back() == '0') decimals.pop_back();
    std::string out;
    if (value < 0 && (whole != "0" || !decimals.empty())) out += '-';
    out += whole;
    if (!decimals.empty()) {
        out += NumberCulture::Current().decimalSeparator();
        out += decimals;
    }
    return out;
}

void SkillInfoPanel::Show(const std::string& title, const std::string& description, double cost,
                          const std::string& levelTextValue, double oldValue, double newValue) {
    const std::string oldText = FormatValue(oldValue);
    if (engine::Label* l = titleText.get()) l->setText(title);
    if (engine::Label* l = levelText.get()) {
        const auto at = levelLine.find("{0}");
        l->setText(at == std::string::npos ? levelLine
                                           : levelLine.substr(0, at) + levelTextValue + levelLine.substr(at + 3));
    }
    if (isMaxLevel) {
        if (engine::Label* l = descriptionText.get()) l->setText(description + " : " + oldText);
        if (engine::Label* l = costText.get()) l->setText(kMaxText);
    } else {
        if (engine::Label* l = descriptionText.get())
            l->setText(description + " : " + oldText + kValueArrow + FormatValue(newValue));
        if (engine::Label* l = costText.get()) l->setText(NumberFormatter::Format(cost));
    }
    transform().setLocalScale({1.f, 1.f, 1.f});
    object().setActive(true);
}

void SkillInfoPanel::Hide() { object().setActive(false); }
