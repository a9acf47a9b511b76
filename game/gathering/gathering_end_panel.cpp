// The run's end panel: the wood and Gold count up with rising coin sounds, then the player's
// balance counts from where the run started and the buttons pop in, some only from day 3 on.
#include <algorithm>

#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/tween/tweens.h"
#include "game/flow/loading_screen_link.h"
#include "game/gathering/gathering_scene_ui.h"
#include "game/player_data/number_culture.h"
#include "game/player_data/number_formatter.h"
#include "game/player_data/player_data.h"

namespace {

std::string general(double v) { return NumberCulture::Current().formatGeneral(v); }

std::string multiplierText(double m) {
    std::string text = "x";
    text += NumberFormatter::Format(m);
    return text;
}

// A count shown in a label; the tween is bound to the label, so it ends with its scene.
template <class T>
engine::Tween countInto(engine::Label& label, T from, T to, float duration) {
    // T sets how the count moves: an int count passes through whole numbers, a double count
    // through fractions, and both go through the same formatter.
    return engine::tween::to<T>([from] { return from; },
                                [ref = engine::Ref<engine::Label>(&label)](T v) {
                                    if (ref) ref->setText(NumberFormatter::Format(static_cast<double>(v)));
                                },
                                to, duration)
        .target(label);
}

}  // namespace

// Labels are optional, but the figures are logged either way. A tree's label shows its own
// statistic times ExtraMultiplayer, so 1.5 with 2 shows 3; the total multiplier is not part of it.
void GatheringSceneUI::SetMultiplierTexts() {
    const double total = PlayerData::Get(PlayerStat::TotalGoldMultiplier);
    if (totalGoldMultiplierText) totalGoldMultiplierText->setText(multiplierText(total));
    engine::logInfo("[MULTIPLIER] TotalGoldMultiplier: ", general(total));
    for (TreeUIData& t : trees) {
        const double m = PlayerData::Get(t.goldMultiplierStat) * static_cast<double>(t.ExtraMultiplayer);
        if (t.multiplierText) t.multiplierText->setText(multiplierText(m));
        engine::logInfo("[MULTIPLIER] Tree:", t.id, " Mult:", general(m));
    }
}

void GatheringSceneUI::AnimateResources() {
    // The wood the payout counted: a log landing later shows on the counters, not as paid.
    for (TreeUIData& t : trees)
        if (t.endGameText) countInto<int>(*t.endGameText, 0, t.paidCount, 0.4f);
}

// First link of a chain: the total counts up here, FinishGoldCount follows when it is done, and
// the balance count started there ends the coin sound. The earlier sound routine is stopped first
// so that two never play on one source.
void GatheringSceneUI::AnimateGold() {
    if (goldSoundRoutine_) stopRoutine(goldSoundRoutine_);
    goldSoundRoutine_ = startRoutine(PlayGoldCountingSound());

    // Used for the log alone; the label counts to paidTotal_.
    double sum = 0.0;
    for (TreeUIData& t : trees) {
        engine::logInfo("[ANIMATE GOLD] Tree:", t.id, " Gold:", general(t.paidGold));
        if (t.goldText) countInto<double>(*t.goldText, 0.0, t.paidGold, 0.3f);
        sum += t.paidGold;
    }
    // The Gold that was paid, not what the statistics would pay now.
    const double total = paidTotal_;
    engine::logInfo("[ANIMATE TOTAL] Base:", general(sum), " Mult:", general(paidMultiplier_),
                    " Final:", general(total));

    auto counter =
        engine::tween::to<double>([] { return 0.0; },
                                  [self = engine::Ref<GatheringSceneUI>(this)](double v) {
                                      if (!self) return;
                                      if (self->totalGoldText) self->totalGoldText->setText(NumberFormatter::Format(v));
                                      // Each step of the count raises the pitch by 0.05 up to 2,
                                      // so from 1 it takes 20 steps to reach the top.
                                      if (engine::AudioSource* coin = self->goldAudioSource_.get())
                                          coin->setPitch(std::clamp(coin->pitch() + 0.05f, self->minPitch, 2.f));
                                  },
                                  total, 0.3f);
    // Bound to the controller and not to the label, so the buttons and the balance still follow
    // when totalGoldText is not set.
    counter.target(*this).onComplete([self = engine::Ref<GatheringSceneUI>(this)] {
        if (self) self->FinishGoldCount();
    });
}

// Staggers the buttons: abilities at once, upgrade after 0.1 seconds, try again after 0.2. The
// first and last need day 3 or later, and the last reads the day only when its delay has passed.
void GatheringSceneUI::FinishGoldCount() {
    AnimateTotalPlayerGold();
    if (PlayerData::Get(PlayerStat::DayCount) >= 3) AnimateButton(abilitiesButton.get());
    // Delayed on real time and bound to this controller, so they never touch a panel whose
    // scene has been left.
    engine::tween::delayedCall(0.1f,
                               [self = engine::Ref<GatheringSceneUI>(this)] {
                                   if (self) self->AnimateButton(self->upgradeButton.get());
                               })
        .realTime()
        .target(*this);
    engine::tween::delayedCall(0.2f,
                               [self = engine::Ref<GatheringSceneUI>(this)] {
                                   if (self && PlayerData::Get(PlayerStat::DayCount) >= 3)
                                       self->AnimateButton(self->tryAgainButton.get());
                               })
        .realTime()
        .target(*this);
}

// The target is the Gold statistic as it stands at this call, so Gold added during the count is
// not shown by it. The count starts from begginingGold_, copied at the same moment.
void GatheringSceneUI::AnimateTotalPlayerGold() {
    auto tween = engine::tween::to<double>([from = begginingGold_] { return from; },
                                           [self = engine::Ref<GatheringSceneUI>(this)](double v) {
                                               if (self && self->totalPlayerGoldText)
                                                   self->totalPlayerGoldText->setText(NumberFormatter::Format(v));
                                           },
                                           PlayerData::Get(PlayerStat::Gold), 0.7f);
    tween.ease(engine::Ease::OutCubic).target(*this).onComplete([self = engine::Ref<GatheringSceneUI>(this)] {
        if (!self) return;
        // The coin sound runs through both counts, about 0.3 and then 0.7 seconds. Stopping the
        // source alone would not be enough, as the routine would start the next clip.
        if (self->goldSoundRoutine_) self->stopRoutine(self->goldSoundRoutine_);
        if (engine::AudioSource* coin = self->goldAudioSource_.get()) coin->stop();
    });
}

// Scale goes to 0 before the button is activated, so it never shows at full size ahead of its
// pop-in. A button that is not set is skipped.
void GatheringSceneUI::AnimateButton(engine::Object* btn) {
    if (!btn) return;
    btn->transform().setLocalScale({0.f, 0.f, 0.f});
    btn->setActive(true);
    engine::tween::scaleTo(*btn, 1.f, 0.35f).ease(engine::Ease::OutBack);
}

// Plays randomly picked clips one after another and has no end of its own: AnimateTotalPlayerGold
// stops it when the balance is reached, or AnimateGold when it starts anew. With no clips it
// finishes at once.
engine::Routine GatheringSceneUI::PlayGoldCountingSound() {
    if (goldCountSounds.empty()) co_return;
    auto& rng = engine::Random::shared();
    while (true) {
        // The size as upper bound relies on the integer range leaving that bound out.
        const engine::AudioClipPtr& clip = goldCountSounds[rng.range(0, static_cast<int>(goldCountSounds.size()))];
        float length = 0.f;
        if (engine::AudioSource* coin = goldAudioSource_.get(); coin && clip) {
            coin->setClip(clip);
            coin->setVolume(goldCountVolume);
            coin->play();
            length = clip->length();
        }
        co_await engine::wait(length);
    }
}

// Reloads the scene now active, through the loading link without a transition when there is one,
// and directly otherwise.
void GatheringSceneUI::TryAgain() {
    const std::string scene = app().activeScene().name();
    if (LoadingScreenLink* loader = LoadingScreenLink::Instance()) {
        loader->LoadSceneWithoutTransition(scene);
        return;
    }
    engine::logWarning("LoadingScreenController bulunamadı, direkt sahne yükleniyor!");
    app().loadScene(scene);
}

// Same fallback as TryAgain, but the loading link plays its transition.
void GatheringSceneUI::LoadScene(const std::string& sceneName) {
    if (LoadingScreenLink* loader = LoadingScreenLink::Instance()) {
        loader->LoadSceneWithTransition(sceneName);
        return;
    }
    engine::logWarning("LoadingScreenController bulunamadı, direkt sahne yükleniyor!");
    app().loadScene(sceneName);
}

// FinishGoldCount tests this same statistic, so when it is called matters: going from 2 to 3
// before the gold count ends brings in the day 3 buttons on this panel already.
void GatheringSceneUI::AddDay() { PlayerData::Add(PlayerStat::DayCount, 1.0); }
