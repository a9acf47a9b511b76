#pragma once
// Hold-to-collect: while held, or by itself once the kind's auto-fill statistic is above zero, a
// fill grows; when it is full the kind's whole product count is sold at once for its reward,
// with a rising popup and a reward sound. A loop plays while held, its pitch rising with the
// fill. Every number comes from statistics named here, so one component serves every kind.
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/core/component.h"
#include "engine/render/sprite.h"
#include "game/player_data/player_stat.h"

namespace engine {
class AudioSource;
class Image;
class RectTransform;
struct FontAsset;
}  // namespace engine

class ZQ_HoldButton : public engine::Component {
public:
    // Hold
    PlayerStat holdDurationStat = PlayerStat::Gold;  // seconds of holding that fill the button
    // Reward
    PlayerStat rewardTargetStat = PlayerStat::Gold;
    PlayerStat rewardAmountStat = PlayerStat::Gold;      // reward per unit
    PlayerStat rewardMultiplierStat = PlayerStat::Gold;  // the product count sold and emptied
    // Auto Fill: seconds in which the fill completes by itself; 0 or less: none.
    PlayerStat autoFillDurationStat = PlayerStat::Gold;

    // Popup Sprite
    engine::SpritePtr popupSprite;
    engine::Ref<engine::RectTransform> popupSpawnPoint;
    engine::Vec2 popupSize{64.f, 64.f};
    float popupMoveY = 120.f;
    float popupDuration = 0.8f;
    // Popup Text
    engine::FontAsset* popupFont = nullptr;  // null: the default font
    engine::Color popupTextColor = engine::Color::white();
    int popupFontSize = 36;
    engine::Vec2 popupTextOffset{40.f, 0.f};

    // Optional UI
    engine::Ref<engine::Image> fillImage;
    // Multiplier UI: tag of the text that shows the product count.
    std::string multiplierTextTag;

    // Sound
    std::vector<engine::AudioClipPtr> rewardSounds;
    engine::AudioGroup mixerGroup = engine::AudioGroup::SFX;
    float soundVolume = 0.3f;
    // Hold Sound
    engine::AudioClipPtr holdSound;
    engine::AudioGroup holdMixerGroup = engine::AudioGroup::SFX;
    float holdVolume = 0.3f;
    float minPitch = 0.95f;
    float maxPitch = 1.2f;

    bool isHolding() const { return isHolding_; }
    float currentTime() const { return currentTime_; }
    // The loop's source while it plays, else null.
    engine::AudioSource* holdSource() const;

    bool handlesPointerEvents() const override { return true; }
    void onPointerDown(engine::PointerEvent& e) override;
    void onPointerUp(engine::PointerEvent& e) override;
    void onPointerExit(engine::PointerEvent& e) override;

protected:
    void update(float dt) override;
    // A button switched off while held lets go: no loop left playing, no press left standing.
    void onDisable() override;

private:
    void completeHold();
    void reset();
    void setFill(float amount);
    void stopLoop();
    void setCountTextToZero();
    void showPopup(double amount);
    void playRewardSound();

    bool isHolding_ = false;
    float currentTime_ = 0.f;
    engine::Ref<engine::AudioSource> loop_;
};
