/*
 * Plays the loading screen's animations one by one by calling the controller directly, and checks
 * scale, alpha, vertex heights, tilt and timing against worked-out values. The controller comes
 * from the fixture, and the world is stepped once before the animations are driven. The font size
 * and the strike sound are set ahead of that step. Timing is read by stepping frame by frame,
 * through a Timeline or a loop, so times are compared within kSlack. One case runs a whole load
 * instead, to see the pieces come back to rest.
 */
#include <cmath>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas.h"
#include "flow_test_support.h"

using flow_test::FlowTest;
using flow_test::kFrame;
using flow_test::kSlack;
using flow_test::Pieces;
using flow_test::Timeline;

namespace {

class LoadingAnimationsTest : public FlowTest {};

TEST_F(LoadingAnimationsTest, PiecesPopInStaggeredOnRealTime) {
    LoadingScreenController& ls = loadingScreen();
    w().step();
    struct Case {
        int pieces;
        double ends;
    };
    // The last piece starts 0.08 s after the one before it and takes 0.35 s itself. One piece ends
    // at 0.35 s, three end at 2 * 0.08 + 0.35 = 0.51 s.
    for (const Case& c : {Case{1, 0.35}, Case{3, 0.51}}) {
        SCOPED_TRACE(c.pieces);
        std::vector<engine::Object*> list;
        for (int i = 0; i < c.pieces; ++i) list.push_back(ls.hubImages[0].get());
        // The assignment replaces the list filled above, so the three-piece case animates three
        // different objects and not one hub image three times.
        if (c.pieces == 3) list = {&ls.loadingText->object(), &ls.axeImage->object(), &ls.treeImage->object()};
        engine::Sequence seq = ls.PopIn(list);
        // No frame has run since PopIn, so the start state must be set by the call itself.
        // Otherwise a piece would flash at full size before its turn.
        for (engine::Object* o : list) {
            EXPECT_TRUE(o->activeSelf());
            EXPECT_EQ(o->transform().localScale().x, 0.f);
            ASSERT_NE(o->getComponent<engine::CanvasGroup>(), nullptr);
            EXPECT_EQ(o->getComponent<engine::CanvasGroup>()->alpha, 0.f);
        }
        Timeline t;
        // The object pointer is copied into the watcher because k is gone by the time the timeline
        // runs.
        for (std::size_t k = 0; k < list.size(); ++k)
            t.watch("grows" + std::to_string(k), [o = list[k]] { return o->transform().localScale().x > 0.f; });
        t.watch("done", [&] { return !seq.isActive(); });
        // 0.8 s outlasts the longer case, which ends at 0.51 s.
        t.run(w(), 0.8f);
        for (std::size_t k = 0; k < list.size(); ++k)
            EXPECT_NEAR(t.at("grows" + std::to_string(k)), 0.08 * static_cast<double>(k), kSlack) << k;
        EXPECT_NEAR(t.at("done"), c.ends, kSlack);
        for (engine::Object* o : list) {
            EXPECT_FLOAT_EQ(o->transform().localScale().x, 1.f);
            EXPECT_FLOAT_EQ(o->getComponent<engine::CanvasGroup>()->alpha, 1.f);
        }
    }
}

TEST_F(LoadingAnimationsTest, TheEmbossCopyIsABlackOffsetLabelBehindTheText) {
    LoadingScreenController& ls = loadingScreen();
    // Set before the first step so that the copy has a particular size to take over, which is
    // checked below.
    ls.loadingText->setFontSize(72.f);
    w().step();
    engine::Label* copy = ls.embossText();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->object().name(), "EmbossText");
    EXPECT_EQ(copy->text(), "Loading");
    EXPECT_EQ(copy->color(), engine::Color(0.f, 0.f, 0.f, 1.f));
    EXPECT_FALSE(copy->raycastTarget);
    EXPECT_FLOAT_EQ(copy->fontSize(), 72.f);
    const engine::RectTransform& from = ls.loadingText->rectTransform();
    const engine::RectTransform& rect = copy->rectTransform();
    // y grows upwards, so this is 3 to the right and 3 down.
    EXPECT_EQ(rect.anchoredPosition(), from.anchoredPosition() + engine::Vec2(3.f, -3.f));
    EXPECT_EQ(rect.sizeDelta(), from.sizeDelta());
    EXPECT_EQ(rect.pivot(), from.pivot());
    EXPECT_EQ(copy->object().transform().siblingIndex(), 0) << "drawn behind every sibling";
    EXPECT_EQ(copy->object().transform().parent(), ls.loadingText->object().transform().parent());

    ls.loadingText->setText("Changed");
    w().step();
    EXPECT_EQ(copy->text(), "Loading") << "never updated later";
}

TEST_F(LoadingAnimationsTest, TheWaveRunsFromFirstToLastCharacter) {
    LoadingScreenController& ls = loadingScreen();
    w().step();
    engine::Label& text = *ls.loadingText;
    // Lays the text out afresh and returns the height of the first vertex of each character, which
    // is the unmoved reference for the wave.
    auto baseY = [&](const std::string& s) {
        text.setText(s);
        text.forceMeshUpdate();
        std::vector<float> ys;
        for (const engine::CharacterInfo& c : text.textInfo().characters) ys.push_back(c.vertices[0].y);
        return ys;
    };
    // Returns only what one WaveCharacters call adds at time t. baseY rebuilds the mesh first, so
    // an offset from an earlier call can't leak into the result.
    auto waved = [&](const std::string& s, double t) {
        std::vector<float> base = baseY(s), dy;
        ls.WaveCharacters(text, t);
        const auto& chars = text.textInfo().characters;
        for (std::size_t i = 0; i < chars.size(); ++i) dy.push_back(chars[i].vertices[0].y - base[i]);
        return dy;
    };
    // The phase is 6t = 1.8 rad, less 0.5 per character. The first letter is lifted by 10 *
    // sin(1.8) = 9.74, and the seventh is lowered by 10 * sin(-1.2) = -9.32.
    const double t = 0.3;
    std::vector<float> dy = waved("Loading", t);
    ASSERT_EQ(dy.size(), 7u);
    for (std::size_t i = 0; i < dy.size(); ++i)
        EXPECT_NEAR(dy[i], std::sin(t * 6.0 - 0.5 * static_cast<double>(i)) * 10.0, 1e-4) << i;

    // A space keeps its index: the word after it is 0.5 rad later than without it.
    std::vector<float> spaced = waved("ab cd", t), packed = waved("abcd", t);
    // Both checks look at the 'c'. With the space it has index 3 and moves by 10 * sin(0.3) =
    // 2.96, without it index 2 and 10 * sin(0.8) = 7.17.
    EXPECT_NEAR(spaced[3], std::sin(t * 6.0 - 1.5) * 10.0, 1e-4);
    EXPECT_NEAR(packed[2], std::sin(t * 6.0 - 1.0) * 10.0, 1e-4);

    // Without an offset the index drops out of the phase, so the whole text moves as one and the
    // first letter can stand for the rest.
    ls.waveOffset = 0.f;
    dy = waved("Loading", t);
    for (float d : dy) EXPECT_NEAR(d, dy.front(), 1e-4) << "all together";
}

TEST_F(LoadingAnimationsTest, TheWaveNeverAddsUpAndWaitsOnAnEmptyText) {
    LoadingScreenController& ls = loadingScreen();
    w().step();
    engine::Label& text = *ls.loadingText;
    // No load runs here to show the panel and the text, so both are made active by hand.
    ls.loadingImage->object().setActive(true);
    text.object().setActive(true);
    text.forceMeshUpdate();
    // Taken before the wave starts. All 90 frames are compared with this one height, so offsets
    // piling up from frame to frame would soon leave the 1e-3 tolerance.
    const float laidOut = text.textInfo().characters[0].vertices[0].y;
    ls.StartWave();
    for (int frame = 0; frame < 90; ++frame) {
        w().step();
        // The wave runs on real time since startup, not on the time since StartWave. Character 0
        // has no phase shift, which leaves sin(6t).
        const double t = app().time().realtimeSinceStartup();
        EXPECT_NEAR(text.textInfo().characters[0].vertices[0].y - laidOut, std::sin(t * 6.0) * 10.0, 1e-3) << frame;
    }
    // There is no character to move now. The wave has to stay alive through these frames and pick
    // up the next text without a new StartWave.
    text.setText("");
    w().step(3);
    EXPECT_TRUE(ls.waveRunning()) << "an empty text only waits";
    text.setText("Back");
    w().step(2);
    EXPECT_EQ(text.textInfo().characterCount(), 4);
    ls.StopWave();
    EXPECT_FALSE(ls.waveRunning());
}

TEST_F(LoadingAnimationsTest, TheAxeStrikesTheTreeEverySixTenthsOfASecond) {
    LoadingScreenController& ls = loadingScreen();
    auto& source = ls.object().addComponent<engine::AudioSource>();
    // The source must be silent until the first strike, as a playing source is what counts as a
    // strike below.
    source.playOnAwake = false;
    ls.audioSource = &source;
    // A twentieth of a second of samples, far shorter than the 0.6 s cycle, so the source falls
    // silent between strikes and the next one can be told apart.
    ls.axeHitClip =
        std::make_shared<engine::AudioClip>("chop", 1, std::vector<float>(engine::AudioClip::kSampleRate / 20, 0.25f));
    w().step();
    ls.axeImage->setAnchoredPosition({-100.f, -100.f});
    ls.axeImage->object().setActive(true);
    ls.treeImage->object().setActive(true);
    ls.StartAxeTreeAnimation();
    engine::Transform& axe = ls.axeImage->transform();
    engine::Transform& tree = ls.treeImage->transform();
    // The axe is drawn back by the start call itself, before a frame has run.
    EXPECT_FLOAT_EQ(axe.localRotationZ(), -30.f);

    // Sample each frame: the strikes (axe at +10 and the sound starting) and the tree's tilt.
    std::vector<double> strikes;
    float maxTilt = 0.f;
    bool sounding = false;
    const double start = app().time().time;
    // Strikes fall at 0.15, 0.75 and 1.35 s. A fourth would come at 1.95 s, after the loop ends.
    while (app().time().time - start < 1.85) {
        w().step();
        maxTilt = std::max(maxTilt, tree.localRotationZ());
        const bool now = source.isPlaying();
        // Only the change from silent to playing counts, so a chop that sounds for several frames
        // is one strike.
        if (now && !sounding) strikes.push_back(app().time().time - start);
        sounding = now;
    }
    ASSERT_EQ(strikes.size(), 3u) << "three cycles in 1.85 s";
    EXPECT_NEAR(strikes[0], 0.15, kSlack);
    EXPECT_NEAR(strikes[1] - strikes[0], 0.6, kSlack);
    EXPECT_NEAR(strikes[2] - strikes[1], 0.6, kSlack);
    // The tilt is sampled once a frame and may miss the exact peak, hence the wide tolerance.
    EXPECT_NEAR(maxTilt, 6.f, 0.3f);

    ls.StopAxeTreeAnimation();
    w().step();
    EXPECT_FALSE(ls.axeLoopRunning());
    EXPECT_EQ(axe.localRotationZ(), 0.f);
    EXPECT_EQ(ls.axeImage->anchoredPosition(), ls.axeStartPos()) << "back where it stood at start";
}

TEST_F(LoadingAnimationsTest, AfterAGatheringLoadTheAxeAndTreeRestHidden) {
    LoadingScreenController& ls = loadingScreen();
    w().step();
    // Read before the load, as the animation moves both the axe and the text away from these
    // places.
    const engine::Vec2 rest = ls.axeImage->anchoredPosition();
    const float textY = ls.loadingText->rectTransform().anchoredPosition().y;
    ls.LoadSceneWithTransition("Level1");
    ASSERT_TRUE(w().runUntil([&] { return ls.axeLoopRunning(); }, 200));
    // The first strike comes 0.15 s into the loop, so by now the axe and tree have been moved and
    // their rest pose must really be restored.
    w().run(0.4f);
    ASSERT_TRUE(w().runUntil([&] { return !ls.isLoading(); }, 200));
    EXPECT_EQ(ls.axeImage->anchoredPosition(), rest);
    EXPECT_EQ(ls.axeImage->transform().localRotationZ(), 0.f);
    EXPECT_EQ(ls.treeImage->transform().localRotationZ(), 0.f);
    EXPECT_FALSE(ls.axeImage->object().activeSelf());
    EXPECT_FALSE(ls.treeImage->object().activeSelf());
    EXPECT_FLOAT_EQ(ls.loadingText->rectTransform().anchoredPosition().y, textY) << "back for the next pop-in";
}

TEST_F(LoadingAnimationsTest, ResetGivesScaleAndAlphaBackWithoutShowing) {
    LoadingScreenController& ls = loadingScreen();
    w().step();
    engine::Object& piece = ls.treeImage->object();
    piece.setActive(false);
    piece.transform().setLocalScale({0.f, 0.f, 0.f});
    piece.addComponent<engine::CanvasGroup>().alpha = 0.f;
    const engine::Vec2 at = ls.treeImage->anchoredPosition();
    // The piece is hidden at zero scale and alpha, as before a pop-in. The reset must touch
    // neither its active state nor its place.
    LoadingScreenController::ResetTransform(&piece);
    EXPECT_EQ(piece.transform().localScale(), engine::Vec3(1.f, 1.f, 1.f));
    EXPECT_EQ(piece.getComponent<engine::CanvasGroup>()->alpha, 1.f);
    EXPECT_FALSE(piece.activeSelf());
    EXPECT_EQ(ls.treeImage->anchoredPosition(), at);
}

}  // namespace
