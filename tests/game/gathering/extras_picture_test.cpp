// The run's extras as drawn: the first level with the prepared save on SDL's offscreen driver at
// 1920x1080, started as the loading screen starts a run. The mice, a beam, the drops and the
// status icons are on screen, then the clover band after a catch. The pictures are written to
// the build's shots/ folder (docs/gathering_extras.png and docs/gathering_clover.png come from
// there).
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "engine/testing/picture.h"
#include "game/gathering/clover_skill_vfx.h"
#include "game/gathering/drop_controllers.h"
#include "game/gathering/zq_auto_mouse_hit_controller.h"
#include "game/gathering/zq_beam.h"
#include "game/scenes/gathering_scene.h"
#include "gathering_test_support.h"

namespace {

using engine::Vec3;
using engine::testing::Picture;

class ExtrasPicture : public engine::testing::PictureTest {
protected:
    static constexpr int kWidth = 1920, kHeight = 1080;
    void SetUp() override {
        engine::Log::get().setStderr(false);
        gtest_support::usePreparedSave(world);
        PlayerData::BindStore(&world.store());
        open(kWidth, kHeight);
        shots_ = std::filesystem::path(TF_BUILD_CONTENT).parent_path() / "shots";
        std::filesystem::create_directories(shots_);
    }
    void TearDown() override {
        PlayerData::BindStore(nullptr);
        engine::Log::get().setStderr(true);
    }
    void frame() {
        world.step();
        render();
    }
    Picture shoot(const std::string& name) {
        EXPECT_TRUE(save(shots_ / name));
        return readBack();
    }
    static bool near(engine::Color a, engine::Color b, float tolerance = 12.f / 255.f) {
        return engine::testing::nearColour(a, b, tolerance);
    }
    std::filesystem::path shots_;
};

TEST_F(ExtrasPicture, MiceBeamsDropsAndIconsThenTheCloverBand) {
    engine::App& app = world.app();
    gtest_support::StandInLoadingScreen::make(app);
    game::registerGatheringScenes(app);
    engine::Random::shared().initState(777u);
    world.load("Level1");
    frame();
    GatheringSceneUI::Instance->StartCountdown();
    ASSERT_EQ(ZQ_AutoMouseHitController::ShowAutoMice(app), 6);

    // Play on until a beam is striking and a drop of each kind is falling in view.
    engine::Camera* cam = engine::Camera::main();
    auto inView = [&](const engine::Object& o) {
        const Vec3 v = cam->worldToViewportPoint(o.transform().position());
        return v.x > 0.05f && v.x < 0.95f && v.y > 0.1f && v.y < 0.9f;
    };
    auto ready = [&] {
        bool beam = false, clover = false, rainbow = false;
        for (auto* b : app.findObjectsOfType<ZQ_Beam>()) beam |= b->struck() && inView(b->object());
        for (auto* d : app.findObjectsOfType<CloverDropController>()) clover |= inView(d->object());
        for (auto* d : app.findObjectsOfType<ZQ_RainbowDropController>()) rainbow |= inView(d->object());
        return beam && clover && rainbow;
    };
    world.pointerMove({1500.f, 250.f});
    int frames = 0;
    while (!ready() && frames < 60 * 9) {
        frame();
        ++frames;
    }
    ASSERT_TRUE(ready()) << "a striking beam and both drops in view within the run";
    Picture pic = shoot("gathering_extras.png");

    int miceSeen = 0;
    const engine::Color fur = engine::Color::rgb8(0x8d, 0x87, 0x99);
    for (auto* m : app.findObjectsOfType<ZQ_AutoMouseHitController>()) {
        // A spot of plain fur on the body, behind the middle (the picture is 2 units wide at scale 1).
        const Vec3 p = m->transform().position() + Vec3{-0.4f, -0.28f, 0.f} * m->radius();
        if (near(pic.at(cam->worldToScreenPoint(p).xy()), fur)) ++miceSeen;
    }
    EXPECT_GE(miceSeen, 4) << "most mice show their fur where they stand (a tree or a drop may cover one)";
    for (auto* b : app.findObjectsOfType<ZQ_Beam>())
        if (b->struck() && inView(b->object())) {
            const engine::Color c = pic.at(cam->worldToScreenPoint(b->transform().position()).xy());
            EXPECT_GT(c.r + c.g + c.b, 2.6f) << "the strike is bright white and yellow";
        }

    // Catch a clover drop: the band pops in along the top of the view.
    auto* skill = app.findObjectOfType<CloverSkillVFX>();
    ASSERT_NE(skill, nullptr);
    frames = 0;
    while (!skill->running() && frames < 60 * 6) {
        if (auto* d = app.findObjectOfType<CloverDropController>())
            world.pointerMove(cam->worldToScreenPoint(d->transform().position()).xy());
        frame();
        ++frames;
    }
    ASSERT_TRUE(skill->running()) << "a clover drop was caught";
    world.pointerMove({960.f, 300.f});
    for (int i = 0; i < 160; ++i) frame();  // the pop-ins end; the first leaves fall out of the band
    Picture band = shoot("gathering_clover.png");
    int white = 0, samples = 0;
    for (int x = 20; x < kWidth; x += 40) {
        // Between the counters, the countdown and the day badge.
        if ((x > 30 && x < 270) || (x > 790 && x < 1130) || (x > 1650 && x < 1890)) continue;
        const engine::Color c = band.at({static_cast<float>(x), kHeight - 90.f});
        ++samples;
        if (c.b > 0.9f && c.r > 0.8f && c.g > 0.85f) ++white;
    }
    EXPECT_GE(white, samples * 8 / 10) << "clouds cover the top edge: " << white << " of " << samples;
    EXPECT_FALSE(skill->falling().empty()) << "clover leaves are falling";
    EXPECT_GT(skill->bandCloudCount(), 200);
}

}  // namespace
