#pragma once
// The run controller of a gathering scene: it starts the run (countdown, hit circle, end-run
// button), counts the time down, ends the run once (time up or the end-run button), stops the
// hit sources, waits until every log still in flight has landed, pays the run's wood out in
// Gold once and shows the end panel, which counts everything up and pops in its buttons.
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/ui/label.h"
#include "game/player_data/player_stat.h"

class GatheringSceneUI : public engine::Component {
public:
    struct TreeUIData {
        std::string id;    // the wood tag of its logs and of its counter
        int rawCount = 0;  // wood credited in this run; run-time
        engine::Ref<engine::Label> inGameText;
        engine::Ref<engine::Label> endGameText, goldText, multiplierText;
        PlayerStat goldMultiplierStat = PlayerStat::TreeGoldMultiplier;
        PlayerStat WoodValue = PlayerStat::TreeWoodValue;
        float ExtraMultiplayer = 1.f;
        // What the payout counted and paid for this wood; the end panel shows these.
        int paidCount = 0;
        double paidGold = 0.0;
    };

    static inline engine::Ref<GatheringSceneUI> Instance;
    // Seconds left in the run; kept after the run until the next countdown sets it.
    static inline float timeLeft = 0.f;

    engine::Ref<engine::Label> countdownText;
    engine::Ref<engine::Object> endGamePanel, backgroundPanel;
    engine::Ref<engine::Object> mouseHitArea;
    engine::Ref<engine::Object> endSessionBtn;
    engine::Ref<engine::Object> upgradeButton, tryAgainButton, abilitiesButton;
    engine::Ref<engine::Label> DayCountText;
    std::vector<TreeUIData> trees;
    engine::Ref<engine::Label> totalGoldText, totalGoldMultiplierText, totalPlayerGoldText;
    std::vector<engine::AudioClipPtr> goldCountSounds;
    float goldCountVolume = 0.5f;
    float minPitch = 0.95f;
    engine::AudioGroup sfxGroup = engine::AudioGroup::SFX;

    bool isCountdownRunning = false;

    void StartCountdown();
    void SkipCountdown();
    void AddTreeResource(const std::string& treeId, int amount);
    void SaveTotalEarning();
    // Hides every auto mouse that is shown; the stop step runs it.
    void DisableAutoMouse();

    // End panel
    void SetMultiplierTexts();
    void AnimateResources();
    void AnimateGold();
    void TryAgain();
    void LoadScene(const std::string& sceneName);
    void AddDay();

    float countdownTime() const { return countdownTime_; }
    double begginingGold() const { return begginingGold_; }
    bool endSequenceStarted() const { return endStarted_; }
    bool paid() const { return paid_; }
    double paidTotal() const { return paidTotal_; }
    engine::AudioSource* goldAudioSource() const { return goldAudioSource_.get(); }

protected:
    void onCreate() override;
    void start() override;

private:
    engine::Routine Countdown();
    void ShowTimeLeft();
    void RequestEnd();
    engine::Routine EndSequence();
    void OnCountdownFinished();
    void ActivateMouseControllers();
    bool SomethingStillArriving();
    engine::Routine ShowEndPanel();
    void ShowDayCount();
    engine::Routine PlayGoldCountingSound();
    void FinishGoldCount();
    void AnimateTotalPlayerGold();
    void AnimateButton(engine::Object* btn);

    float countdownTime_ = 0.f;
    engine::RoutineHandle countdownCoroutine_;
    engine::RoutineHandle goldSoundRoutine_;
    engine::Ref<engine::AudioSource> goldAudioSource_;
    double begginingGold_ = 0.0;
    double paidTotal_ = 0.0;
    double paidMultiplier_ = 1.0;
    bool endStarted_ = false;
    bool paid_ = false;
};
