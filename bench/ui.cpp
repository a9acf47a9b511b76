// Frame cost of the interface with 300 labels on one canvas: layout (rectangles, and text only
// when it changed) plus building and submitting the draw through a NullRenderDevice. The text
// goes through the fixed-width engine here (benchmarks do not link SDL), so glyph rasterising is
// cheap; the steady frames reuse the atlas either way.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/null_render_device.h"
#include "engine/testing/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_service.h"

namespace {

using namespace engine;

constexpr int kLabels = 300;

struct Scene300 {
    engine::testing::World world;
    std::vector<Label*> labels;
    NullRenderDevice device;

    explicit Scene300(bool outline) {
        Log::get().setStderr(false);
        App& app = world.app();
        Object& canvas = app.createObject("Canvas");
        canvas.addComponent<Canvas>();
        auto material = std::make_shared<FontMaterial>();
        material->outlineWidth = 0.1f;
        material->underlay = true;
        material->underlayOffsetX = 0.2f;
        material->underlayOffsetY = -0.3f;
        for (int i = 0; i < kLabels; ++i) {
            Object& o = app.createObject("Label", &canvas);
            RectTransform& r = o.addComponent<RectTransform>();
            r.setAnchors({0, 1}, {0, 1});
            r.setPivot({0, 1});
            r.setSizeDelta({300, 40});
            r.setAnchoredPosition({10.f + 320.f * (i % 6), -10.f - 21.f * (i / 6)});
            Label& l = o.addComponent<Label>();
            l.setFontSize(18);
            l.setText("Gold <color=#FFD54A>" + std::to_string(1000 + i * 37) + "</color> wood");
            if (outline) l.setFontSharedMaterial(material);
            labels.push_back(&l);
        }
        frame();
    }
    void frame() {
        world.step();
        world.app().service<UiService>().drawInterface(device);
    }
};

void BM_Ui300Labels_Steady(benchmark::State& state) {
    Scene300 s(state.range(0) != 0);
    s.device.resetCounts();
    const int uploadsBefore = s.world.app().service<UiService>().atlas().uploads();
    for (auto _ : state) s.frame();
    state.counters["atlasUploads"] = s.world.app().service<UiService>().atlas().uploads() - uploadsBefore;
    state.counters["drawCalls"] = s.world.app().service<UiService>().lastDrawCalls();
    state.counters["triangles/frame"] =
        static_cast<double>(s.device.counts().triangles) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Ui300Labels_Steady)->Arg(0)->Arg(1)->ArgName("outline")->Unit(benchmark::kMicrosecond);

// Every label gets a new text each frame, as counters that all tick at once.
void BM_Ui300Labels_AllTextsChange(benchmark::State& state) {
    Scene300 s(state.range(0) != 0);
    int n = 0;
    for (auto _ : state) {
        ++n;
        for (std::size_t i = 0; i < s.labels.size(); ++i)
            s.labels[i]->setText("Gold <color=#FFD54A>" + std::to_string(n * 7 + static_cast<int>(i)) +
                                 "</color> wood");
        s.frame();
    }
}
BENCHMARK(BM_Ui300Labels_AllTextsChange)->Arg(0)->Arg(1)->ArgName("outline")->Unit(benchmark::kMicrosecond);

}  // namespace
