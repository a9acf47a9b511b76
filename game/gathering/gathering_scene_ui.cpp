/*
 * Runs one gathering session from first frame to payout. StartCountdown() launches the Countdown()
 * routine, which lowers the shared timeLeft each frame; running out or SkipCountdown() leads to
 * RequestEnd(), whose endStarted_ flag lets a single EndSequence() through. That routine switches
 * the hit sources off, polls until nothing is still arriving, then pays and opens the end panel.
 * AddTreeResource() only gathers raw wood counts in trees; they become Gold in SaveTotalEarning(),
 * so the payout has to come after the last log.
 */
#include "game/gathering/gathering_scene_ui.h"

#include <algorithm>
#include <unordered_set>

#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/platform/cursor.h"
#include "engine/tween/tweens.h"
#include "game/flow/day_number.h"
#include "game/flow/loading_screen_link.h"
#include "game/gathering/number_text.h"
#include "game/gathering/zq_auto_mouse_hit_controller.h"
#include "game/gathering/zq_beam.h"
#include "game/gathering/zq_log_fly_controller.h"
#include "game/gathering/zq_mouse_hit_area_controller.h"
#include "game/gathering/zq_tree_chop_controller.h"
#include "game/player_data/number_culture.h"
#include "game/player_data/number_formatter.h"
#include "game/player_data/player_data.h"

namespace {

std::string general(double v) { return NumberCulture::Current().formatGeneral(v); }

// An unset reference is skipped, so a scene can leave out a panel or button without a check at
// each call.
void setShown(const engine::Ref<engine::Object>& o, bool shown) {
    if (o) o->setActive(shown);
}

}  // namespace

void GatheringSceneUI::onCreate() {
    Instance = this;
    LoadingScreenLink::PublishRun(*this, [this] { StartCountdown(); });
    // The run length is read once here; Countdown() copies it into timeLeft, so a later change of
    // the statistic does not alter this run.
    countdownTime_ = PlayerData::GetFloat(PlayerStat::RunTime);
    engine::logInfo("[AWAKE] RunTime: ", FormatGeneralFloat(countdownTime_));
    engine::logInfo("[AWAKE] Player Gold START: ", general(PlayerData::Get(PlayerStat::Gold)));
    if (countdownText) countdownText->setText(FormatRunTimeLabel(countdownTime_));
}

void GatheringSceneUI::start() {
    if (countdownText) countdownText->setColor(engine::Color::white());
    setShown(backgroundPanel, false);
    setShown(endGamePanel, false);
    ShowDayCount();
    // Taken before the payout, because SaveTotalEarning() raises the same statistic later.
    begginingGold_ = PlayerData::Get(PlayerStat::Gold);
    if (totalPlayerGoldText) totalPlayerGoldText->setText(NumberFormatter::Format(begginingGold_));
    SetMultiplierTexts();

    auto& coin = object().addComponent<engine::AudioSource>();
    coin.playOnAwake = false;
    coin.setLoop(false);
    coin.setOutputGroup(sfxGroup);
    coin.setPitch(1.f);
    goldAudioSource_ = &coin;

    // The buttons are hidden before the countdown can begin below: StartCountdown() shows
    // endSessionBtn, and hiding it afterwards would take away the button that ends the run.
    setShown(endSessionBtn, false);
    setShown(abilitiesButton, false);
    setShown(upgradeButton, false);
    setShown(tryAgainButton, false);
    // With a loading screen link present, the start is left to the callback published in
    // onCreate(); starting here as well would begin the run twice.
    if (!LoadingScreenLink::Instance()) StartCountdown();
}

void GatheringSceneUI::ShowDayCount() {
    if (DayCountText) showDayNumber(*DayCountText, general(PlayerData::Get(PlayerStat::DayCount)));
}

void GatheringSceneUI::StartCountdown() {
    // A second call replaces the running countdown. Two routines at once would both subtract from
    // timeLeft and the run would pass at double speed.
    if (countdownCoroutine_) stopRoutine(countdownCoroutine_);
    ActivateMouseControllers();
    countdownCoroutine_ = startRoutine(Countdown());
    setShown(endSessionBtn, true);
    isCountdownRunning = true;
}

void GatheringSceneUI::ActivateMouseControllers() {
    // The search includes hidden circles, so inactive ones are passed over and just the first
    // active one is switched on. If none is active, the system cursor stays as it was.
    for (auto* circle : app().findObjectsOfType<ZQ_MouseHitAreaController>(true)) {
        if (!circle->object().activeInHierarchy()) continue;
        circle->SwitchOn();
        // The circle stands for the pointer while the run lasts; the stop step shows it again.
        app().service<engine::CursorService>().setVisible(false);
        return;
    }
}

engine::Routine GatheringSceneUI::Countdown() {
    if (LoadingScreenLink::Instance()) co_await engine::wait(0.2f);
    timeLeft = countdownTime_;
    while (true) {
        // Written as a negated comparison so that NaN ends the run too, as does a run time of 0 or
        // less on the first pass.
        if (!(timeLeft > 0.f)) {
            engine::logInfo("[COUNTDOWN] Finished");
            if (countdownText) countdownText->setText("00:00");
            RequestEnd();
            co_return;
        }
        // Held at 0, so the display never gets a negative time. The frame that reaches 0 still
        // draws it, and the next pass ends the run.
        timeLeft = std::max(timeLeft - time().deltaTime, 0.f);
        ShowTimeLeft();
        co_await engine::nextFrame();
    }
}

void GatheringSceneUI::ShowTimeLeft() {
    if (!countdownText) return;
    countdownText->setText(FormatCountdown(timeLeft));
    // The warning colour includes the limit itself: 5.01 is still white, 5.0 is red.
    countdownText->setColor(timeLeft <= 5.f ? engine::Color::red() : engine::Color::white());
}

void GatheringSceneUI::SkipCountdown() {
    // The routine is stopped before the label is written; otherwise its next frame would put the
    // remaining time back over "00:00".
    if (countdownCoroutine_) stopRoutine(countdownCoroutine_);
    countdownCoroutine_ = {};
    if (countdownText) {
        countdownText->setText("00:00");
        countdownText->setColor(engine::Color::white());
    }
    engine::logInfo("[COUNTDOWN] Finished");
    RequestEnd();
}

void GatheringSceneUI::RequestEnd() {
    if (endStarted_) return;  // one end per run, however it is asked for
    endStarted_ = true;
    startRoutine(EndSequence());
}

// The sources are stopped before the polling starts, so that new hits do not keep prolonging the
// wait. The check repeats every 0.1 seconds without a time limit, and the payout is not reached
// until it comes back false.
engine::Routine GatheringSceneUI::EndSequence() {
    co_await engine::wait(0.1f);
    OnCountdownFinished();
    engine::logInfo("[END] Waiting for remaining trees and flying logs to be collected");
    while (SomethingStillArriving()) co_await engine::wait(0.1f);
    engine::logInfo("[END] All trees and flying logs collected → show end panel");
    co_await ShowEndPanel();
}

void GatheringSceneUI::OnCountdownFinished() {
    engine::logInfo("[END] Countdown finished → Waiting for remaining trees to be collected");
    setShown(mouseHitArea, false);
    setShown(endSessionBtn, false);
    app().service<engine::CursorService>().setVisible(true);
    DisableAutoMouse();
    isCountdownRunning = false;
}

void GatheringSceneUI::DisableAutoMouse() {
    const auto mice = app().findObjectsOfType<ZQ_AutoMouseHitController>();
    for (ZQ_AutoMouseHitController* mouse : mice) mouse->object().setActive(false);
    engine::logInfo("[END] AutoMouse disabled. Count: ", mice.size());
}

// Tells whether wood may still be credited. The cheap checks come first, and the walk over all
// objects runs only when no log is flying and no beam or swing is pending.
bool GatheringSceneUI::SomethingStillArriving() {
    if (!app().findObjectsOfType<ZQ_LogFlyController>().empty()) return true;
    // A beam made before the stop still strikes, and what it fells is paid.
    if (ZQ_Beam::pendingStrikes() > 0) return true;
    // A swing under way when the run stopped may still fell a tree and throw logs.
    if (ZQ_TreeChopController::swingsInFlight() > 0) return true;
    // Looks for active, untagged objects whose name equals a tree id, such as an object named like
    // one of the entries in trees. The ids go into a set so that the scene is walked once rather
    // than once per tree type.
    std::unordered_set<std::string> ids;
    for (const TreeUIData& t : trees) ids.insert(t.id);
    bool found = false;
    app().forEachObject([&](engine::Object& o) {
        if (!found && !o.destroyed() && o.activeInHierarchy() && o.tag() == "Untagged" && ids.count(o.name()))
            found = true;
    });
    return found;
}

engine::Routine GatheringSceneUI::ShowEndPanel() {
    engine::logInfo("[END PANEL] SaveTotalEarning çağrılıyor");
    // Paid before the first wait, so the paid figures are already fixed when the panel and its
    // counts appear.
    SaveTotalEarning();
    co_await engine::wait(0.1f);
    setShown(backgroundPanel, true);
    setShown(endGamePanel, true);
    if (endGamePanel) {
        // The panel pops in rather than appearing flat; it is settled long before the counts.
        endGamePanel->transform().setLocalScale({0.7f, 0.7f, 1.f});
        engine::tween::scaleTo(*endGamePanel, 1.f, 0.3f).ease(engine::Ease::OutBack);
    }
    ShowDayCount();
    co_await engine::wait(1.0f);
    AnimateResources();
    AnimateGold();
}

// Turns the raw counts into Gold. Each call adds to the player's Gold, so paying once per run
// rests on the endStarted_ check in RequestEnd().
void GatheringSceneUI::SaveTotalEarning() {
    engine::logInfo("===== SAVE TOTAL EARNING START =====");
    double sum = 0.0;
    for (TreeUIData& t : trees) {
        // With a gold multiplier of 2, an extra factor of 1.5, a wood value of 3 and 10 wood, m is
        // 3 and gold is 3 * (3 * 10) = 90. A total multiplier of 1.2 then makes 108 of it.
        const double m = PlayerData::Get(t.goldMultiplierStat) * static_cast<double>(t.ExtraMultiplayer);
        const double gold = PlayerData::Get(t.WoodValue) * (m * t.rawCount);
        // Copies what was paid, so wood credited later changes rawCount but not these figures.
        // paidGold is the amount before the total multiplier, which is kept apart in
        // paidMultiplier_.
        t.paidCount = t.rawCount;
        t.paidGold = gold;
        sum += gold;
    }
    const double totalMultiplier = PlayerData::Get(PlayerStat::TotalGoldMultiplier);
    const double total = sum * totalMultiplier;
    engine::logInfo("[TOTAL MULT] ", general(totalMultiplier));
    engine::logInfo("[FINAL FLOAT] ", general(total));
    const double before = PlayerData::Get(PlayerStat::Gold);
    PlayerData::Add(PlayerStat::Gold, total);
    paidTotal_ = total;
    paidMultiplier_ = totalMultiplier;
    paid_ = true;
    engine::logInfo("[PLAYER GOLD] Before:", general(before), " +", general(total),
                    " = After:", general(PlayerData::Get(PlayerStat::Gold)));
    engine::logInfo("===== SAVE TOTAL EARNING END =====");
}

void GatheringSceneUI::AddTreeResource(const std::string& treeId, int amount) {
    auto it = std::find_if(trees.begin(), trees.end(), [&](const TreeUIData& t) { return t.id == treeId; });
    if (it == trees.end()) {
        engine::logWarning("[ADD TREE] Tree bulunamadı: ", treeId);
        return;
    }
    // Added as double and then saturated: one more wood on a count of 2147483647 stays there,
    // where an int sum would overflow.
    it->rawCount = engine::math::saturateToInt(static_cast<double>(it->rawCount) + amount);
    if (it->inGameText) it->inGameText->setText(NumberFormatter::Format(it->rawCount));
    engine::logInfo("[ADD TREE] ", treeId, " +", amount, " → RAW:", it->rawCount);
}
