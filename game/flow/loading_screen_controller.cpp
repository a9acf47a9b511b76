/*
 * Changes scenes through a background load, with or without an animated loading panel, and leads
 * into the run's start screen when the new scene is not the hub. Both public load methods pass
 * BeginLoad, which sets loading_ and refuses a second request; their routines finish with EndLoad,
 * on failure too. LoadRoutine waits in turn for the panel, the load, the pop-in, a hold and the
 * slide-out. The object outlives scene changes, and Instance names the copy that stays.
 * GoToHubButtonWithAbility sets openAbilityPanelAfterHub to ask for the hub with its ability
 * panel.
 */
#include "game/flow/loading_screen_controller.h"

#include <memory>

#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/locale/localization.h"
#include "engine/locale/localized_text.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas.h"
#include "engine/ui/selectable.h"
#include "game/flow/day_number.h"
#include "game/player_data/number_culture.h"
#include "game/player_data/player_data.h"

using engine::Object;

namespace {

constexpr char kSkillCanvas[] = "SkillCanvas";
constexpr char kClickBlocker[] = "LoadingClickBlocker";
constexpr float kSkillCanvasDelay = 0.1f;
// Seconds the pieces stay in place between the pop-in and the slide-out.
constexpr float kHold = 1.f;

// An empty handle is passed over, so callers need no check for pieces that are not assigned or are
// gone.
void setShown(const engine::Ref<Object>& o, bool on) {
    if (Object* p = o.get()) p->setActive(on);
}

// The same for a handle to a component; it is the component's object that is switched.
template <class C>
void setShown(const engine::Ref<C>& c, bool on) {
    if (C* p = c.get()) p->object().setActive(on);
}

}  // namespace

void LoadingScreenController::ShowText(engine::Label& label, const std::string& text) {
    // Content names strings keys, which follow the language; a plain text is shown as it is.
    if (app().service<engine::Localization>().texts(text)) {
        engine::setLocalizedText(label, text);
        return;
    }
    // An earlier call may have left a key on this label. It is cleared before the plain text is
    // set, so that the old string does not return with a language change.
    if (auto* localized = label.getComponent<engine::LocalizedText>()) localized->setKey("");
    label.setText(text);
}

void LoadingScreenController::onCreate() {
    // Instance already belongs to another copy, so this one removes itself before it publishes or
    // changes anything.
    if (Instance && Instance.get() != this) {
        app().destroy(object());
        return;
    }
    Instance = this;
    LoadingScreenLink::Publish(*this);
    app().dontDestroyOnLoad(object());
    if (!loadingImage) engine::logError("LoadingScreenController: Yükleme görseli atanmamış! (loadingImage)");
    SetDayText();
}

void LoadingScreenController::start() {
    // A copy on its way out takes no part; the loading screen runs its start once, as it persists.
    if (started_ || Instance.get() != this) return;
    started_ = true;
    if (engine::RectTransform* panel = loadingImage.get()) {
        panel->object().setActive(false);
        // Kept from this moment on: a later change of the screen size does not move them.
        const float h = static_cast<float>(app().screen().height);
        // Screen height plus panel height puts the panel fully outside. With both at 1080 it waits
        // at 2160 above and leaves to -2160 below.
        offScreenTopY_ = h + panel->size().y;
        offScreenBottomY_ = -h - panel->size().y;
        panel->setAnchoredPosition({0.f, offScreenTopY_});
    }
    SetDayText();
    if (loadingText) CreateEmbossText();
    // The place StopAxeTreeAnimation returns the axe to.
    if (axeImage) axeStartPos_ = axeImage->anchoredPosition();
    if (engine::Label* hub = hubLoadingText.get()) {
        ShowText(*hub, hubText);
        hub->object().setActive(false);
    }
    for (auto& o : hubImages) setShown(o, false);
    for (auto& o : AbilityImages) setShown(o, false);
    setShown(startScreenPanel, false);

    // The catcher lies under everything else of the loading canvas, which draws above the scenes.
    if (engine::Canvas* canvas = object().getComponentInParent<engine::Canvas>()) {
        Object& blocker = app().createObject(kClickBlocker, &canvas->object());
        auto& rect = engine::rectTransformOf(blocker);
        rect.setAnchors({0.f, 0.f}, {1.f, 1.f});
        rect.setSizeDelta({0.f, 0.f});
        rect.setAnchoredPosition({0.f, 0.f});
        auto& image = blocker.addComponent<engine::Image>();
        // Fully transparent but still a raycast target, so it takes the clicks without being seen.
        image.setColor({0.f, 0.f, 0.f, 0.f});
        image.raycastTarget = true;
        blocker.transform().setAsFirstSibling();
        // Takes its state from loading_, since a load may have begun before this object's start
        // ran.
        blocker.setActive(loading_);
        clickBlocker = blocker;
    } else {
        engine::logWarning("LoadingScreenController: no canvas above it; clicks pass during loads");
    }
}

void LoadingScreenController::SetDayText() {
    if (engine::Label* day = DayCountText.get())
        showDayNumber(*day, NumberCulture::Current().formatGeneral(PlayerData::Get(PlayerStat::DayCount)));
}

// The gate for both kinds of load. It changes state only when it returns true, and the caller must
// then see to it that EndLoad runs, or every later request is refused.
bool LoadingScreenController::BeginLoad(const std::string& sceneName) {
    if (loading_) {
        engine::logWarning("LoadingScreenController: a load is under way; '", sceneName, "' is not loaded");
        return false;
    }
    if (!app().hasScene(sceneName)) {
        engine::logWarning("LoadingScreenController: there is no scene named '", sceneName, "' to load");
        return false;
    }
    loading_ = true;
    setShown(clickBlocker, true);
    return true;
}

void LoadingScreenController::EndLoad() {
    // Cleared before the callback runs, so OnLoadingFinished can itself ask for the next load.
    loading_ = false;
    setShown(clickBlocker, false);
    if (OnLoadingFinished) OnLoadingFinished();
}

void LoadingScreenController::LoadSceneWithTransition(const std::string& sceneName) {
    // A request that fails for want of the scene must not leave the flag behind for a later hub
    // load. During a load the flag belongs to that load and is left alone.
    if (!loading_ && !app().hasScene(sceneName)) openAbilityPanelAfterHub = false;
    if (!BeginLoad(sceneName)) return;
    startRoutine(LoadRoutine(sceneName));
}

void LoadingScreenController::LoadSceneWithoutTransition(const std::string& sceneName) {
    if (!BeginLoad(sceneName)) return;
    startRoutine(LoadRoutineWithoutTransition(sceneName));
}

// The name is copied because the routine goes on after the caller has returned. The failed
// reference points at a local of the awaiting routine, which stays alive across its co_await.
engine::Routine LoadingScreenController::BackgroundLoad(std::string sceneName, bool& failed) {
    std::shared_ptr<engine::AsyncLoad> op = app().loadSceneAsync(sceneName);
    // Activation is held back until progress reaches 0.9. A failed load leaves the waiting loop
    // too, and ends the routine without activating anything.
    op->allowSceneActivation = false;
    while (!op->failed() && op->progress() < 0.9f) co_await engine::nextFrame();
    failed = op->failed();
    if (failed) co_return;
    op->allowSceneActivation = true;
    // Leaves a frame for the activation, since LoadRoutine goes on to search the active scene.
    co_await engine::nextFrame();
}

// Switches off what an earlier load may have left on, so that only the pieces chosen for this load
// pop in.
void LoadingScreenController::HideAllPieces() {
    setShown(loadingText, false);
    setShown(embossText_, false);
    setShown(hubLoadingText, false);
    setShown(axeImage, false);
    setShown(treeImage, false);
    for (auto& o : hubImages) setShown(o, false);
    for (auto& o : AbilityImages) setShown(o, false);
}

// The order is the pop-in order. A missing piece is left out of the list, so it leaves no gap in
// the timing.
std::vector<Object*> LoadingScreenController::GatheringPieces() const {
    std::vector<Object*> out;
    if (loadingText) out.push_back(&loadingText->object());
    if (embossText_) out.push_back(&embossText_->object());
    if (axeImage) out.push_back(&axeImage->object());
    if (treeImage) out.push_back(&treeImage->object());
    return out;
}

engine::Routine LoadingScreenController::LoadRoutine(std::string sceneName) {
    const bool isHub = IsHubScene(sceneName);
    if (engine::RectTransform* panel = loadingImage.get()) {
        panel->object().setActive(true);
        panel->setAnchoredPosition({0.f, offScreenTopY_});
    }
    SetDayText();
    HideAllPieces();
    if (engine::Image* tint = loadingImageGraphic.get())
        tint->setColor(isHub ? (openAbilityPanelAfterHub ? AbiltyColor : hubColor) : normalColor);

    // Awaited before the load begins, so the scene changes behind a panel already in place.
    if (engine::RectTransform* panel = loadingImage.get())
        co_await engine::tween::anchorPosY(*panel, 0.f, moveDuration).ease(engine::Ease::OutCubic);

    bool failed = false;
    co_await BackgroundLoad(sceneName, failed);
    if (failed) {
        engine::logWarning("LoadingScreenController: '", sceneName, "' could not be loaded");
        // HideAllPieces has already run and nothing has popped in yet, so only the panel is left
        // to hide.
        setShown(loadingImage, false);
        openAbilityPanelAfterHub = false;
        EndLoad();
        co_return;
    }

    // Held by handle across the frames of the load; a piece that goes away is skipped.
    std::vector<engine::Ref<Object>> popupList;
    if (isHub && openAbilityPanelAfterHub) {
        if (engine::Label* text = hubLoadingText.get()) {
            ShowText(*text, abilityText);
            popupList.emplace_back(&text->object());
        }
        for (auto& o : AbilityImages)
            if (o) popupList.push_back(o);
        co_await engine::wait(kSkillCanvasDelay);
        engine::Ref<Object> skillCanvas;
        for (Object* root : app().activeScene().rootObjects())
            if (root->name() == kSkillCanvas) {
                skillCanvas = root;
                break;
            }
        // The search may find nothing, in which case the load goes on without the skill tree.
        if (skillCanvas) {
            skillCanvas->setActive(true);
            // The refresh comes a frame after the canvas is switched on, so it works on one that
            // is already active.
            co_await engine::nextFrame();
            if (refreshSkillTree) refreshSkillTree();
        }
    } else if (isHub) {
        if (engine::Label* text = hubLoadingText.get()) {
            ShowText(*text, hubText);
            popupList.emplace_back(&text->object());
        }
        for (auto& o : hubImages)
            if (o) popupList.push_back(o);
    } else {
        for (Object* o : GatheringPieces()) popupList.emplace_back(o);
    }
    // Resolves the handles anew at each call. The pointers it returns hold only until the next
    // wait, as a piece may be destroyed in between.
    auto living = [&popupList] {
        std::vector<Object*> out;
        for (auto& o : popupList)
            if (Object* p = o.get()) out.push_back(p);
        return out;
    };

    // Has to come before the slide-out, which reads the heights PopIn records.
    if (!living().empty()) co_await PopIn(living());
    // Started after the pop-in, and only for the pieces that GatheringPieces supplies.
    if (!isHub) {
        StartWave();
        StartAxeTreeAnimation();
    }
    co_await engine::wait(kHold);

    // Everything is inserted at 0 with the same duration, so panel and pieces leave together.
    engine::Sequence out = engine::tweens().sequence(object());
    out.realTime();
    if (engine::RectTransform* panel = loadingImage.get())
        out.insert(0.f, engine::tween::anchorPosY(*panel, offScreenBottomY_, moveDuration).ease(engine::Ease::InCubic));
    for (Object* piece : living()) {
        auto it = recordedY_.find(piece);
        auto* rect = piece->getComponent<engine::RectTransform>();
        // A piece without a recorded height stays where it is; the restoring loop below skips it
        // by the same test.
        if (it == recordedY_.end() || !rect) continue;
        // Measured from the recorded height: a piece at 40 ends at -110.
        out.insert(0.f, engine::tween::anchorPosY(*rect, it->second - 150.f, moveDuration).ease(engine::Ease::InCubic));
    }
    co_await out;

    // Without this the next PopIn would record the lowered heights, and the pieces would sink by
    // another 150 with each load.
    for (Object* piece : living()) {
        auto it = recordedY_.find(piece);
        auto* rect = piece->getComponent<engine::RectTransform>();
        if (it != recordedY_.end() && rect) rect->setAnchoredPosition({rect->anchoredPosition().x, it->second});
    }
    StopWave();
    if (!isHub) StopAxeTreeAnimation();
    setShown(loadingImage, false);
    for (Object* piece : living()) piece->setActive(false);

    // With no start panel, RunStart runs within this call, before EndLoad clears loading_;
    // otherwise it runs once the start animation has finished.
    if (!isHub) ShowStartScreen([this] { RunStart(); });
    // The request is used up by this load, so the next visit to the hub shows the usual pieces.
    openAbilityPanelAfterHub = false;
    EndLoad();
}

// Loads with the panel hidden and nothing animated. What follows the load only brings the pieces
// back to a resting state for the next transition.
engine::Routine LoadingScreenController::LoadRoutineWithoutTransition(std::string sceneName) {
    const bool isHub = IsHubScene(sceneName);
    if (loadingImage) loadingImage->object().setActive(false);
    SetDayText();

    bool failed = false;
    co_await BackgroundLoad(sceneName, failed);
    if (failed) {
        engine::logWarning("LoadingScreenController: '", sceneName, "' could not be loaded");
        EndLoad();
        co_return;
    }

    // Stopped before the resets further down, so that no routine goes on moving the characters.
    StopWave();
    if (!isHub)
        StopAxeTreeAnimation();
    else {
        setShown(hubLoadingText, false);
        for (auto& o : hubImages) setShown(o, false);
        for (auto& o : AbilityImages) setShown(o, false);
    }
    if (loadingImage) ResetTransform(&loadingImage->object());
    if (loadingText) ResetTransform(&loadingText->object());
    if (embossText_) ResetTransform(&embossText_->object());
    if (hubLoadingText) ResetTransform(&hubLoadingText->object());
    if (axeImage) ResetTransform(&axeImage->object());
    if (treeImage) ResetTransform(&treeImage->object());
    // Entries may be empty; ResetTransform accepts a null piece.
    for (auto& o : hubImages) ResetTransform(o.get());
    for (auto& o : AbilityImages) ResetTransform(o.get());

    if (!isHub) ShowStartScreen([this] { RunStart(); });
    EndLoad();
}

void LoadingScreenController::ShowStartScreen(std::function<void()> onStartAnimationFinished) {
    Object* panel = startScreenPanel.get();
    if (!panel) {
        // Nothing to show, but the run must still start.
        if (onStartAnimationFinished) onStartAnimationFinished();
        return;
    }
    // Holds the panel by handle, because it may be gone by the time the animation ends. The
    // callback is moved only here, after the branch above has had its chance to call it.
    auto finish = [panelRef = startScreenPanel, done = std::move(onStartAnimationFinished)] {
        if (panelRef) panelRef->setActive(false);
        if (done) done();
    };
    panel->setActive(true);
    if (engine::RectTransform* text = startScreenText.get()) {
        // The offset is applied along x in spite of its name: the text starts startOffsetY to the
        // side and slides to 0.
        text->setAnchoredPosition({startOffsetY, 0.f});
        engine::tween::anchorPosX(*text, 0.f, animationDuration)
            .ease(engine::Ease::OutBack)
            .onComplete(std::move(finish));
    } else {
        // With no text to animate, the same time passes before the panel closes and the run
        // starts.
        engine::tween::delayedCall(animationDuration, std::move(finish)).target(object());
    }
}

// A scene without a run controller only gives a warning, and the auto mice are still considered.
void LoadingScreenController::RunStart() {
    if (!LoadingScreenLink::StartRunCountdown())
        engine::logWarning("LoadingScreenController: '", app().activeScene().name(),
                           "' has no run controller; no countdown to start");
    // The stat is a number used as a switch: 1 or more means on.
    if (PlayerData::Get(PlayerStat::AutoMouseHitEnable) >= 1.0 && showAutoMice) showAutoMice();
}

// ---- GoToHubButtonWithAbility ----

void GoToHubButtonWithAbility::onCreate() {
    // An assigned button takes precedence over one found on this object.
    engine::Button* b = button ? button.get() : getComponent<engine::Button>();
    if (!b) {
        engine::logWarning("GoToHubButtonWithAbility: no button on '", object().name(), "'");
        return;
    }
    button = b;
    b->onClick.subscribe(*this, [this] { OnButtonPressed(); });
}

void GoToHubButtonWithAbility::OnButtonPressed() {
    // Looked up at each press, so the button uses whichever loader is present at that moment.
    LoadingScreenController* loader = LoadingScreenController::Instance.get();
    if (!loader) {
        engine::logWarning("LoadingScreenController sahnede bulunamadı!");
        return;
    }
    // A refused request must not change the flag of the load under way.
    if (!loader->isLoading()) loader->openAbilityPanelAfterHub = true;
    // The flag has to be set before this call, since LoadRoutine reads it for the panel's colour
    // early on. If the scene is unknown, the call clears it again.
    loader->LoadSceneWithTransition("HUBScene");
}
