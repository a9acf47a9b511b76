/*
 * Moves a column of flags between two recorded poses, one flag after another. Creation fills in
 * unset references, records both poses and snaps to the starting one; after that SetOpen() runs
 * one sequence that launches a separate move per flag. Positions and canvas groups are matched to
 * `flags` by index, so the list must keep its length and order once recorded.
 */
#include "game/story/language_flags_stagger_slide.h"

#include <algorithm>

#include "engine/core/time.h"

using engine::Vec2;
using engine::Vec3;

void LanguageFlagsStaggerSlide::onCreate() {
    if (!panel) panel = object().getComponent<engine::RectTransform>();
    if (flags.empty() && panel) {
        for (engine::Transform* child : panel->object().transform().children())
            if (auto* rect = engine::rectOf(child->object())) flags.emplace_back(rect);
    }
    // Recording comes first: it takes the flags' current positions as the open ones, which a
    // closed start then overwrites.
    Cache();
    ApplyImmediate(!startClosed);
}

void LanguageFlagsStaggerSlide::Cache() {
    bool hasCutOff = false;
    float cutOff = 0.f;
    if (languageButton && panel) {
        engine::RectTransform& button = *languageButton;
        // Local y counts from the pivot: a button 60 high with pivot 0.5 has its top at 30. World
        // space then carries that point over into the panel's own space.
        const Vec3 top{0.f, button.size().y * (1.f - button.pivot().y), 0.f};
        const Vec3 world = button.transform().transformPoint(top);
        cutOff = panel->transform().inverseTransformPoint(world).y + hideAboveButtonPadding;
        hasCutOff = true;
    }
    openPos_.clear();
    closedPos_.clear();
    cgs_.clear();
    for (const auto& ref : flags) {
        engine::RectTransform* flag = ref.get();
        Vec2 open = flag ? flag->anchoredPosition() : Vec2{};
        Vec2 closed{open.x, open.y + hiddenOffsetY};
        // y grows upwards, so the larger value is the higher one: a flag open at 100 would drop to
        // -120, but a cut-off of -40 stops it at -40.
        if (hasCutOff) closed.y = std::max(closed.y, cutOff);
        openPos_.push_back(open);
        closedPos_.push_back(closed);
        engine::CanvasGroup* group = nullptr;
        if (flag) {
            group = flag->getComponent<engine::CanvasGroup>();
            if (!group) group = &flag->object().addComponent<engine::CanvasGroup>();
        }
        // A missing flag still gets an entry, a null one, to keep the indexes aligned.
        cgs_.emplace_back(group);
    }
}

void LanguageFlagsStaggerSlide::setClickable(std::size_t index, bool on) {
    if (engine::CanvasGroup* group = cgs_[index].get()) {
        group->blocksRaycasts = on;
        group->interactable = on;
    }
}

void LanguageFlagsStaggerSlide::ApplyImmediate(bool open) {
    isOpen_ = open;
    const float scale = open ? 1.f : closedScale;
    for (std::size_t i = 0; i < flags.size(); ++i) {
        engine::RectTransform* flag = flags[i].get();
        if (!flag) continue;
        flag->setAnchoredPosition(open ? openPos_[i] : closedPos_[i]);
        flag->transform().setLocalScale({scale, scale, 1.f});
        if (engine::CanvasGroup* group = cgs_[i].get()) group->alpha = open ? 1.f : closedAlpha;
        setClickable(i, open);
    }
}

void LanguageFlagsStaggerSlide::SetOpen(bool open) {
    if (routine_) stopRoutine(routine_);
    routine_ = startRoutine(Animate(open));
}

engine::Routine LanguageFlagsStaggerSlide::Animate(bool open) {
    // Set at the start of the sequence, so a Toggle() in mid-animation reverses it.
    isOpen_ = open;
    const std::size_t n = flags.size();
    for (std::size_t k = 0; k < n; ++k) {
        const std::size_t i = open ? n - 1 - k : k;
        // Each flag's move is its own routine: stopping this sequence leaves moving flags moving.
        startRoutine(AnimOne(i, open));
        co_await engine::waitReal(stagger);
    }
    // The last flag is still moving here. With three flags and the default times the launches fall
    // at about 0, 0.05 and 0.10 s, and animating() turns false near 0.29 s.
    co_await engine::waitReal(itemDuration + 0.02f);
    routine_ = {};
}

engine::Routine LanguageFlagsStaggerSlide::AnimOne(std::size_t index, bool open) {
    engine::RectTransform* flag = flags[index].get();
    if (!flag) co_return;
    // The flag may be destroyed while this routine waits; the reference is tested after each wait,
    // before the raw pointer is used again.
    engine::Ref<engine::RectTransform> ref = flag;
    // Starting from the current pose rather than the opposite recorded one lets a reversal
    // continue without a jump.
    const Vec2 fromPos = flag->anchoredPosition();
    const Vec3 fromScale = flag->transform().localScale();
    engine::CanvasGroup* group = cgs_[index].get();
    const float fromAlpha = group ? group->alpha : 1.f;
    const Vec2 toPos = open ? openPos_[index] : closedPos_[index];
    const float s1 = open ? 1.f : closedScale;
    const Vec3 toScale{s1, s1, 1.f};
    const float toAlpha = open ? 1.f : closedAlpha;
    // An opening flag takes clicks from its first frame, while a closing one keeps them until its
    // move ends.
    if (open) setClickable(index, true);
    auto apply = [&](float s) {
        flag->setAnchoredPosition(fromPos + (toPos - fromPos) * s);
        flag->transform().setLocalScale(fromScale + (toScale - fromScale) * s);
        if (group) group->alpha = fromAlpha + (toAlpha - fromAlpha) * s;
    };
    float t = 0.f;
    while (t < itemDuration) {
        t += time().unscaledDeltaTime;
        const float k = std::clamp(t / itemDuration, 0.f, 1.f);
        // Smoothstep easing: a quarter of the time covers about 0.16 of the way, half the time
        // exactly half.
        apply(k * k * (3.f - 2.f * k));
        co_await engine::nextFrame();
        if (!ref) co_return;
    }
    // With an itemDuration of 0 the loop never runs, and this call alone puts the flag in place.
    apply(1.f);
    // An opening also leaves its flag clickable when it ends: a closing move started before a
    // reversal may end after this opening began and would otherwise leave an open, dead flag.
    setClickable(index, open);
}
