/*
 * Collects fill time in currentTime_ frame by frame and sells through completeHold once it reaches
 * the hold duration. The pointer handlers only set isHolding_ and start or stop the loop sound;
 * update does the counting, so holding and auto-fill add to the same time. completeHold writes the
 * statistics first, then shows the popup and plays the sound, and ends in reset, which also drops
 * the hold. loop_ is set only while a hold sound exists, and stopLoop is the one place that
 * removes it.
 */
#include "game/hub/zq_hold_button.h"

#include <algorithm>

#include "engine/audio/audio_source.h"
#include "engine/core/app.h"
#include "engine/core/random.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "game/player_data/number_formatter.h"
#include "game/player_data/player_data.h"

using namespace engine;

AudioSource* ZQ_HoldButton::holdSource() const { return loop_.get(); }

void ZQ_HoldButton::update(float dt) {
    const float hold = PlayerData::GetFloat(holdDurationStat);
    if (!(hold > 0.f)) return;  // no hold duration (NaN included): no fill, no reward
    const float autoFill = PlayerData::GetFloat(autoFillDurationStat);
    const float count = PlayerData::GetFloat(rewardMultiplierStat);
    const bool autoFills = autoFill > 0.f;
    // Without auto-fill, letting go throws the partial fill away; with auto-fill the time gained
    // by holding is kept.
    if (!autoFills && !isHolding_) {
        if (currentTime_ > 0.f) reset();
        return;
    }
    if (!(count > 0.f)) return;  // nothing to sell: the fill keeps its level
    // Scaled so that auto-fill alone takes autoFill seconds: with hold 2 and autoFill 10, each
    // second adds 0.2. Holding adds a further 1 per second, so both together fill the button in 2
    // / 1.2, about 1.67 seconds.
    if (autoFills) currentTime_ += hold / autoFill * dt;
    if (isHolding_) {
        currentTime_ += dt;
        if (AudioSource* loop = loop_.get()) {
            const float p = std::clamp(currentTime_ / hold, 0.f, 1.f);
            // Squaring keeps the pitch low at first and lifts it near the end: half full gives
            // 0.95 + 0.25 * 0.25 = 1.0125 with the default pitches.
            loop->setPitch(minPitch + std::min(p * p, 1.f) * (maxPitch - minPitch));
        }
    }
    // The upper bound also matters when the hold duration shrinks during a fill: the old time may
    // then exceed the new duration.
    currentTime_ = std::clamp(currentTime_, 0.f, hold);
    setFill(currentTime_ / hold);
    if (currentTime_ >= hold) completeHold();
}

void ZQ_HoldButton::onPointerDown(PointerEvent&) {
    if (PlayerData::Get(rewardMultiplierStat) <= 0.0) return;
    isHolding_ = true;
    // A second press without a release between them keeps the running loop instead of adding
    // another source.
    if (holdSound && !loop_) {
        auto& source = object().addComponent<AudioSource>();
        source.playOnAwake = false;
        source.setClip(holdSound);
        source.setOutputGroup(holdMixerGroup);
        source.setVolume(holdVolume);
        source.setLoop(true);
        source.play();
        loop_ = &source;
    }
}

void ZQ_HoldButton::onPointerUp(PointerEvent&) {
    isHolding_ = false;
    stopLoop();
}

void ZQ_HoldButton::onPointerExit(PointerEvent&) {
    isHolding_ = false;
    stopLoop();
}

void ZQ_HoldButton::onDisable() {
    isHolding_ = false;
    stopLoop();
}

void ZQ_HoldButton::completeHold() {
    const float count = PlayerData::GetFloat(rewardMultiplierStat);
    if (!(count > 0.f)) {
        setCountTextToZero();
    } else {
        const double amount = PlayerData::Get(rewardAmountStat) * static_cast<double>(count);
        // The reward and the goods it pays for change in one save: a kill between two writes
        // would pay for the goods and keep them.
        const double paid = PlayerData::Get(rewardTargetStat) + amount;
        // When the reward goes into the same statistic that is sold, the second entry must carry
        // both changes. Selling 3 units at 2 each gives amount 6, paid 3 + 6 = 9 and left 9 - 3 =
        // 6; starting from the stored count would lose the reward.
        const double left = (rewardMultiplierStat == rewardTargetStat ? paid : PlayerData::Get(rewardMultiplierStat)) -
                            static_cast<double>(count);
        PlayerData::SetMany({{rewardTargetStat, paid}, {rewardMultiplierStat, left}});
        setCountTextToZero();
        showPopup(amount);
        playRewardSound();
        stopLoop();
    }
    // A player who keeps the pointer down presses again to sell again.
    reset();
}

void ZQ_HoldButton::reset() {
    isHolding_ = false;
    currentTime_ = 0.f;
    stopLoop();
    setFill(0.f);
}

void ZQ_HoldButton::setFill(float amount) {
    if (Image* fill = fillImage.get()) fill->fillAmount = amount;
}

void ZQ_HoldButton::stopLoop() {
    if (AudioSource* loop = loop_.get()) {
        loop->stop();
        // Only the audio source is destroyed, not the button's object; the next hold adds a new
        // source.
        app().destroy(*loop);
    }
    loop_.reset();
}

void ZQ_HoldButton::setCountTextToZero() {
    if (multiplierTextTag.empty()) return;
    if (Object* o = app().findWithTag(multiplierTextTag))
        if (Label* label = o->getComponent<Label>()) label->setText("0");
}

void ZQ_HoldButton::showPopup(double amount) {
    RectTransform* parent = popupSpawnPoint.get();
    if (!popupSprite || !parent) return;

    Object& popup = app().createObject("RewardPopup", &parent->object());
    auto& rect = popup.addComponent<RectTransform>();
    rect.setAnchoredPosition({0.f, 0.f});
    // Starts at no size, so the first tween below makes it pop in.
    popup.transform().setLocalScale({0.f, 0.f, 0.f});

    Object& iconObject = app().createObject("Icon", &popup);
    auto& iconRect = iconObject.addComponent<RectTransform>();
    iconRect.setSizeDelta(popupSize);
    iconRect.setAnchoredPosition({0.f, 0.f});
    auto& icon = iconObject.addComponent<Image>();
    icon.sprite = popupSprite;
    // The popup must not catch the pointer, or it could cover the button and end a hold.
    icon.raycastTarget = false;

    Object& textObject = app().createObject("Text", &popup);
    auto& textRect = textObject.addComponent<RectTransform>();
    textRect.setSizeDelta({260.f, 60.f});  // left-aligned: room for "+999.9K" and more
    textRect.setAnchoredPosition(popupTextOffset);
    auto& text = textObject.addComponent<Label>();
    text.setFont(popupFont);
    text.setText("+" + NumberFormatter::Format(amount));
    text.setFontSize(static_cast<float>(popupFontSize));
    text.setFontStyle(FontStyle::Bold);
    text.setColor(popupTextColor);
    text.setOutlineColor(Color::black());
    text.setOutlineWidth(0.25f);
    text.setAlignment(HorizontalAlignment::Left, VerticalAlignment::Middle);
    text.setWordWrapping(false);
    text.setOverflow(TextOverflow::Overflow);
    text.raycastTarget = false;

    auto& group = popup.addComponent<CanvasGroup>();
    group.alpha = 1.f;

    const float rise = popupDuration;
    Sequence seq = tweens().sequence(popup);
    seq.append(tween::scaleTo(popup, 1.f, 0.12f).ease(Ease::OutBack));
    seq.join(tween::anchorPosY(rect, 60.f, 0.12f).ease(Ease::OutQuad));
    seq.appendInterval(0.05f);
    seq.append(tween::anchorPosY(rect, popupMoveY, rise).ease(Ease::OutQuad));
    // 0.17 is the end of the 0.12 pop and the 0.05 pause, so it has to change with them. With the
    // default duration of 0.8 the rise runs from 0.17 to 0.97, and the fade starts at 0.17 + 0.32
    // = 0.49 and lasts 0.48, ending together with the rise.
    seq.insert(0.17f + 0.4f * rise, tween::fade(group, 0.f, 0.6f * rise));
    seq.onComplete([done = Ref<Object>(popup)] {
        if (Object* o = done.get()) o->app().destroy(*o);
    });
}

void ZQ_HoldButton::playRewardSound() {
    if (rewardSounds.empty()) return;
    const AudioClipPtr& clip =
        rewardSounds[static_cast<std::size_t>(Random::shared().range(0, static_cast<int>(rewardSounds.size())))];
    if (!clip) return;
    // A separate object for each sound lets rewards overlap and keeps them playing when stopLoop
    // removes the hold source.
    Object& o = app().createObject("RewardAudio", &object());
    auto& source = o.addComponent<AudioSource>();
    source.playOnAwake = false;
    source.setClip(clip);
    source.setOutputGroup(mixerGroup);
    source.setVolume(soundVolume);
    source.setPitch(Random::shared().range(0.97f, 1.03f));
    source.play();
    tween::delayedCall(clip->length(), [done = Ref<Object>(o)] {
        if (Object* obj = done.get()) obj->app().destroy(*obj);
    }).target(o);
}
