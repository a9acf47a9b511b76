// Frame cost of drawing, offscreen through SDL at 1920x1080: 1,000 world sprites (one shared
// texture, or eight content pictures interleaved by sorting order so batches break), and 300
// interface labels. Each iteration is one full frame: the App's step, every draw pass, a
// one-pixel read-back so the driver has finished the frame, and the present. The same sprites
// on the NullRenderDevice give the engine's own share (sorting, culling, batching, vertices).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "engine/backend/sdl/sdl_backend.h"
#include "engine/render/camera.h"
#include "engine/render/render_service.h"
#include "engine/render/sprite_cache.h"
#include "engine/render/sprite_renderer.h"
#include "engine/testing/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"

namespace {

using namespace engine;

// Members are destroyed in reverse order, so the backend goes before the world whose App it was
// initialised with. Keep world declared first.
struct Offscreen {
    // The driver variables have to be set before the backend starts, because SDL reads them when
    // its subsystems initialise.
    Offscreen() {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        world.app().setContentDir(TF_BUILD_CONTENT);
        BackendConfig cfg;
        cfg.width = 1920;
        cfg.height = 1080;
        cfg.hidden = true;
        // With vsync on, the present could wait for the display and the timings would show the
        // refresh rate instead of the drawing cost.
        cfg.vsync = false;
        // Callers check ok before the first frame(), which uses the backend's device and renderer.
        ok = backend.init(world.app(), cfg);
        Object& cam = world.app().createObject("Main Camera");
        cam.setTag("MainCamera");
        cam.transform().setPosition({0, 0, -10});
        cam.addComponent<Camera>();
    }
    void frame() {
        world.step();
        world.app().service<RenderService>().render(world.app());
        SDL_Rect one{0, 0, 1, 1};
        std::uint32_t px = 0;
        // The read comes before the present because SDL leaves the back buffer's contents
        // undefined afterwards. The pitch of 4 is one row of one RGBA pixel.
        SDL_RenderReadPixels(backend.device()->renderer(), &one, SDL_PIXELFORMAT_RGBA32, &px, 4);
        benchmark::DoNotOptimize(px);
        SDL_RenderPresent(backend.device()->renderer());
    }
    engine::testing::World world;
    SdlBackend backend;
    bool ok = false;
};

// pictures must lie between 1 and 8: it is the divisor that picks a name, and a larger value would
// index past the array. With 1, all the sprites share tree_1.
void addSprites(App& app, int count, int pictures) {
    const char* names[] = {"tree_1", "tree_2", "tree_3", "bush_1", "bush_2", "rock", "log", "flower"};
    SpriteCache& cache = app.service<SpriteCache>();
    // A fixed seed gives the SDL and the pixel-free benchmark the same sprites, so their
    // difference comes from the device and not from the scene.
    Random rnd(7);
    for (int i = 0; i < count; ++i) {
        Object& obj = app.createObject("Sprite");
        obj.transform().setPosition({rnd.range(-8.5f, 8.5f), rnd.range(-4.5f, 4.5f), 0});
        float s = rnd.range(0.4f, 0.9f);
        obj.transform().setLocalScale({s, s, 1});
        auto& sr = obj.addComponent<SpriteRenderer>();
        sr.sprite = cache.get(names[i % pictures]);
        // Drawn independently of the picture, so neighbours in drawing order often have different
        // textures when pictures is 8.
        sr.sortingOrder = rnd.range(0, 20);
    }
}

void worldSprites(benchmark::State& state) {
    Offscreen o;
    if (!o.ok) {
        state.SkipWithError("no SDL offscreen renderer");
        return;
    }
    addSprites(o.world.app(), static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (int i = 0; i < 3; ++i) o.frame();  // rasterise and upload first
    for (auto _ : state) o.frame();
    // Read from the last frame alone, not averaged; the sprites do not change between iterations.
    state.counters["draw_calls"] = o.world.app().service<RenderService>().lastFrame().worldDrawCalls;
}
// The pairs are sprite count, then picture count.
BENCHMARK(worldSprites)->Args({1000, 1})->Args({1000, 8})->Unit(benchmark::kMillisecond);

// No backend is initialised here, so there is no read-back or present to pay for. The content
// folder is still needed, since addSprites takes its pictures from the cache.
void worldPassWithoutPixels(benchmark::State& state) {
    engine::testing::World world;
    world.app().setContentDir(TF_BUILD_CONTENT);
    world.app().createObject("Main Camera").addComponent<Camera>();
    addSprites(world.app(), static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    RenderService& render = world.app().service<RenderService>();
    for (auto _ : state) {
        world.step();
        render.render(world.app());
    }
    state.counters["draw_calls"] = render.lastFrame().worldDrawCalls;
}
BENCHMARK(worldPassWithoutPixels)->Args({1000, 1})->Args({1000, 8})->Unit(benchmark::kMicrosecond);

void interfaceLabels(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Offscreen o;
    if (!o.ok) {
        state.SkipWithError("no SDL offscreen renderer");
        return;
    }
    Object& canvas = o.world.app().createObject("Canvas");
    canvas.addComponent<Canvas>();
    for (int i = 0; i < count; ++i) {
        Object& obj = o.world.app().createObject("Label", &canvas);
        auto& label = obj.addComponent<Label>();
        auto& rect = label.rectTransform();
        rect.setSizeDelta({300, 40});
        // Six columns 300 apart and rows 20 apart: label 7 is in column 1, row 1, at (-510, -480).
        // The 300 labels fill 50 rows, up to y 480. At 40 high, neighbouring rows overlap.
        rect.setAnchoredPosition(
            {-810.f + 300.f * static_cast<float>(i % 6), -500.f + 20.f * static_cast<float>(i / 6)});
        label.setFontSize(24);
        // The number makes the texts differ, so no label can reuse another's whole string: label 2
        // reads 1074, label 3 reads 1111. The bold tag adds markup to the work.
        label.setText("Gold " + std::to_string(1000 + i * 37) + " <b>x2</b>");
    }
    // Three untimed frames keep first-use work, such as preparing the glyphs, out of the
    // measurement.
    for (int i = 0; i < 3; ++i) o.frame();
    for (auto _ : state) o.frame();
}
BENCHMARK(interfaceLabels)->Arg(300)->Unit(benchmark::kMillisecond);

}  // namespace
