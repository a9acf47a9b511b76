// The loading screen's pieces in motion: the emboss copy behind the loading text, the staggered
// pop-in, the wave through the text's characters, the axe striking the tree, and the reset.
#include <cmath>

#include "engine/core/app.h"
#include "engine/locale/localized_text.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas.h"
#include "game/flow/loading_screen_controller.h"

using engine::Object;

namespace {

// Seconds between the starts of two neighbouring pieces in PopIn.
constexpr float kPopStep = 0.08f;
constexpr float kPopScale = 0.35f;
constexpr float kPopFade = 0.25f;
constexpr float kAxeRaised = -30.f;
constexpr float kAxeStruck = 10.f;
// Seconds without motion at the end of each axe cycle.
constexpr float kAxeRest = 0.25f;

}  // namespace

// Needs loadingText to be set, as it is dereferenced unchecked; start() tests it before the call.
void LoadingScreenController::CreateEmbossText() {
    engine::Label& source = *loadingText;
    // The copy gets the same parent, so the copied anchors, pivot and size mean the same place and
    // only embossOffset separates the two.
    Object* parent = source.object().transform().parent() ? &source.object().transform().parent()->object() : nullptr;
    Object& copy = app().createObject("EmbossText", parent);
    copy.transform().setLocalScale(source.object().transform().localScale());
    auto& rect = engine::rectTransformOf(copy);
    const engine::RectTransform& from = source.rectTransform();
    rect.setAnchors(from.anchorMin(), from.anchorMax());
    rect.setPivot(from.pivot());
    rect.setSizeDelta(from.sizeDelta());
    rect.setAnchoredPosition(from.anchoredPosition() + embossOffset);

    // A new label with the loading text's settings: the engine has no object copy.
    auto& text = copy.addComponent<engine::Label>();
    text.setFont(source.font());
    text.setFontSize(source.fontSize());
    text.setFontStyle(source.fontStyle());
    text.setAlignment(source.horizontalAlignment(), source.verticalAlignment());
    text.setWordWrapping(source.wordWrapping());
    text.setOverflow(source.overflow());
    text.setRichText(source.richText());
    text.setText(source.text());
    // A text by key keeps its key, so the copy follows a language change with the text.
    if (auto* key = source.getComponent<engine::LocalizedText>(); key && !key->key().empty())
        engine::setLocalizedText(text, key->key(), key->args());
    text.setColor(embossColor);
    text.raycastTarget = false;
    // First among its siblings, so it is drawn before the loading text and lies behind it.
    copy.transform().setAsFirstSibling();
    copy.setActive(source.object().activeSelf());
    embossText_ = &text;
}

// Prepares the pieces and returns the sequence for the caller to await. The heights recorded here
// are what LoadRoutine later uses to slide the pieces out and put them back.
engine::Sequence LoadingScreenController::PopIn(const std::vector<Object*>& pieces) {
    // The keys are plain pointers, so entries of an earlier load are dropped rather than matched
    // against other objects.
    recordedY_.clear();
    for (Object* piece : pieces)
        if (auto* rect = piece->getComponent<engine::RectTransform>(); rect && !recordedY_.count(piece))
            recordedY_[piece] = rect->anchoredPosition().y;

    engine::Sequence seq = engine::tweens().sequence(object());
    seq.realTime();
    float at = 0.f;
    for (Object* piece : pieces) {
        // Scale and alpha go to zero before the piece is switched on, so it does not flash at full
        // size for a frame.
        piece->transform().setLocalScale({0.f, 0.f, 0.f});
        auto* group = piece->getComponent<engine::CanvasGroup>();
        if (!group) group = &piece->addComponent<engine::CanvasGroup>();
        group->alpha = 0.f;
        piece->setActive(true);
        // Inserted at a time rather than appended, so the pieces overlap: four of them start at 0,
        // 0.08, 0.16 and 0.24, and the last reaches full scale at 0.59 seconds.
        seq.insert(at, engine::tween::scaleTo(*piece, 1.f, kPopScale).ease(engine::Ease::OutBack));
        seq.insert(at, engine::tween::fade(*group, 1.f, kPopFade));
        at += kPopStep;
    }
    return seq;
}

// Adds to the corners as they stand, so the caller must lay the text out afresh before each call.
// With a positive waveSpeed, character i repeats what character 0 did waveOffset * i / waveSpeed
// seconds before. The time stays a double up to the sine, since a float would lose fine steps as
// the uptime grows.
void LoadingScreenController::WaveCharacters(engine::Label& text, double t) const {
    engine::TextInfo& info = text.textInfo();
    for (int i = 0; i < info.characterCount(); ++i) {
        engine::CharacterInfo& c = info.characters[static_cast<std::size_t>(i)];
        // A skipped character still uses up its index, so the wave runs on evenly across a space.
        if (!c.isVisible) continue;
        const float dy =
            static_cast<float>(std::sin(t * waveSpeed - static_cast<double>(waveOffset) * i)) * waveAmplitude;
        for (engine::Vec2& v : c.vertices) v.y += dy;
        c.origin.y += dy;
    }
    text.updateVertexData();
}

// The handle is taken by value and so lives in the routine's own frame. The label can go away
// during a wait, which is why it is tested again before use.
engine::Routine LoadingScreenController::WaveText(engine::Ref<engine::Label> text) {
    if (!text) co_return;
    text->forceMeshUpdate();
    while (text) {
        if (!text->object().activeInHierarchy()) co_await engine::nextFrame();
        if (!text) co_return;
        // Back to the laid-out places, so the displacement never adds up from frame to frame.
        text->forceMeshUpdate();
        // The wait inside this branch matters: without it an empty text would keep the loop
        // running and never give the frame back.
        if (text->textInfo().characterCount() == 0) {
            co_await engine::nextFrame();
            continue;
        }
        WaveCharacters(*text, time().realtimeSinceStartup());
        co_await engine::nextFrame();
    }
}

void LoadingScreenController::StartWave() {
    // Overwriting the handles of running routines would leave them with nothing to stop them by.
    StopWave();
    mainWaveRoutine_ = startRoutine(WaveText(loadingText));
    // An empty embossText_ is fine, as the routine then ends at its first test.
    embossWaveRoutine_ = startRoutine(WaveText(embossText_));
}

void LoadingScreenController::StopWave() {
    if (mainWaveRoutine_) stopRoutine(mainWaveRoutine_);
    if (embossWaveRoutine_) stopRoutine(embossWaveRoutine_);
}

// A handle stays set after its routine was stopped or has ended, so the handle alone proves
// nothing and the scheduler is asked as well.
bool LoadingScreenController::waveRunning() const {
    auto& r = app().routines();
    return (mainWaveRoutine_ && r.isRunning(mainWaveRoutine_)) ||
           (embossWaveRoutine_ && r.isRunning(embossWaveRoutine_));
}

// One cycle is the swing to kAxeStruck, the hit, the return and a rest. Without an axe nothing
// starts, the tree's shake included.
void LoadingScreenController::StartAxeTreeAnimation() {
    engine::RectTransform* axe = axeImage.get();
    if (!axe) return;
    axe->transform().setLocalRotationZ(kAxeRaised);
    if (treeImage) treeImage->transform().setLocalRotationZ(0.f);

    engine::Object& axeObject = axe->object();
    axeTween_ = engine::tweens().sequence(object());
    // Repeats without end, until StopAxeTreeAnimation kills it.
    axeTween_.realTime().loops(-1, engine::Loop::Restart);
    axeTween_.append(engine::tween::localRotateZ(axeObject, kAxeStruck, axeHitDuration).ease(engine::Ease::OutSine));
    // Placed after the swing, so sound and shake fall on the moment of impact. The shake is a
    // tween of its own and does not hold up the axe's return; its two legs of half the duration,
    // there and back, add up to treeShakeDuration.
    axeTween_.appendCallback([this] {
        if (audioSource && axeHitClip) audioSource->playOneShot(axeHitClip);
        if (engine::RectTransform* tree = treeImage.get())
            engine::tween::localRotateZ(tree->object(), treeShakeAngle, treeShakeDuration * 0.5f)
                .ease(engine::Ease::InOutSine)
                .loops(2, engine::Loop::Yoyo);
    });
    axeTween_.append(engine::tween::localRotateZ(axeObject, 0.f, axeReturnDuration).ease(engine::Ease::OutSine));
    axeTween_.appendInterval(kAxeRest);
}

void LoadingScreenController::StopAxeTreeAnimation() {
    // Killed before the resets below, since a running sequence would turn the axe again. The test
    // lets callers stop an animation that was never started.
    if (axeTween_.isActive()) axeTween_.kill(false);
    if (treeImage) treeImage->transform().setLocalRotationZ(0.f);
    if (engine::RectTransform* axe = axeImage.get()) {
        axe->setAnchoredPosition(axeStartPos_);
        axe->transform().setLocalRotationZ(0.f);
    }
}

// Sets scale and alpha, the two things PopIn animates, to their full values. Position and the
// active state are left alone, so a hidden piece stays hidden.
void LoadingScreenController::ResetTransform(Object* piece) {
    if (!piece) return;
    piece->transform().setLocalScale({1.f, 1.f, 1.f});
    if (auto* group = piece->getComponent<engine::CanvasGroup>()) group->alpha = 1.f;
}
