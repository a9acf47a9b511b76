// A large interface frame without drawing: 2,000 images and 300 labels on one canvas, in 20
// panels, of which 50 images move each frame (drifting items, sparkles). What is measured is the
// frame step with the pointer over the canvas: the layout passes, the collection of what is
// drawn and where, and the pointer's raycast. Goal: under 0.2 ms a frame. The second benchmark
// leaves everything still, so its frame is the cost of an interface that did not change.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/null_render_device.h"
#include "engine/testing/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_service.h"

namespace {

using namespace engine;

constexpr int kPanels = 20;
constexpr int kImagesPerPanel = 100;
constexpr int kLabelsPerPanel = 15;
constexpr int kMoving = 50;

struct BigInterface {
    engine::testing::World world;
    std::vector<RectTransform*> moving;
    std::vector<Vec2> home;
    NullRenderDevice device;
    int frame = 0;

    BigInterface() {
        Log::get().setStderr(false);
        App& app = world.app();
        Object& canvas = app.createObject("Canvas");
        canvas.addComponent<Canvas>();
        for (int p = 0; p < kPanels; ++p) {
            Object& panel = app.createObject("Panel" + std::to_string(p), &canvas);
            RectTransform& pr = panel.addComponent<RectTransform>();
            pr.setSizeDelta({380, 200});
            pr.setAnchoredPosition(
                {-760.f + 390.f * static_cast<float>(p % 5), -330.f + 220.f * static_cast<float>(p / 5)});
            panel.addComponent<Image>().color();
            for (int i = 0; i < kImagesPerPanel - 1; ++i) {
                Object& o = app.createObject("Icon", &panel);
                RectTransform& r = o.addComponent<RectTransform>();
                r.setSizeDelta({30, 30});
                r.setAnchoredPosition(
                    {-170.f + 36.f * static_cast<float>(i % 10), -90.f + 18.f * static_cast<float>(i / 10)});
                Image& img = o.addComponent<Image>();
                img.raycastTarget = (i % 4) == 0;
                if (static_cast<int>(moving.size()) < kMoving && i % 40 == 0) {
                    moving.push_back(&r);
                    home.push_back(r.anchoredPosition());
                }
            }
            for (int i = 0; i < kLabelsPerPanel; ++i) {
                Object& o = app.createObject("Label", &panel);
                RectTransform& r = o.addComponent<RectTransform>();
                r.setSizeDelta({120, 24});
                r.setAnchoredPosition(
                    {-120.f + 120.f * static_cast<float>(i % 3), 60.f - 26.f * static_cast<float>(i / 3)});
                Label& l = o.addComponent<Label>();
                l.setFontSize(16);
                l.setText("Wood " + std::to_string(100 + i * 7));
            }
        }
        // Top up to exactly 50 moving images from the first panels.
        for (auto& o : app.activeScene().objects()) {
            if (static_cast<int>(moving.size()) >= kMoving) break;
            if (o->name() != "Icon") continue;
            auto* r = o->getComponent<RectTransform>();
            if (std::find(moving.begin(), moving.end(), r) != moving.end()) continue;
            moving.push_back(r);
            home.push_back(r->anchoredPosition());
        }
        world.pointerMove({700, 400});
        world.step();
        world.app().service<UiService>().drawInterface(device);  // glyphs made once
    }

    void move() {
        const float t = static_cast<float>(frame++) / 60.f;
        for (std::size_t i = 0; i < moving.size(); ++i)
            moving[i]->setAnchoredPosition(home[i] +
                                           Vec2{6.f * std::sin(t + static_cast<float>(i)), 4.f * std::cos(t)});
    }
};

void BM_Interface2000Images_50Moving(benchmark::State& state) {
    BigInterface ui;
    for (auto _ : state) {
        ui.move();
        ui.world.step();
    }
    state.counters["moving"] = static_cast<double>(ui.moving.size());
    state.counters["objects"] = static_cast<double>(ui.world.app().activeScene().objects().size());
}
BENCHMARK(BM_Interface2000Images_50Moving)->Unit(benchmark::kMicrosecond);

void BM_Interface2000Images_Still(benchmark::State& state) {
    BigInterface ui;
    for (auto _ : state) ui.world.step();
}
BENCHMARK(BM_Interface2000Images_Still)->Unit(benchmark::kMicrosecond);

// For scale: the same moving frame with the draw pass into a device that keeps nothing.
void BM_Interface2000Images_50MovingWithDraw(benchmark::State& state) {
    BigInterface ui;
    for (auto _ : state) {
        ui.move();
        ui.world.step();
        ui.world.app().service<UiService>().drawInterface(ui.device);
    }
}
BENCHMARK(BM_Interface2000Images_50MovingWithDraw)->Unit(benchmark::kMicrosecond);

}  // namespace
