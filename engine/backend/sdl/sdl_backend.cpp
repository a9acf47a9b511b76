#include "engine/backend/sdl/sdl_backend.h"

#include <SDL_image.h>

#include <optional>

#include "engine/audio/audio_service.h"
#include "engine/backend/headless/world_pointer.h"
#include "engine/backend/sdl/sdl_display.h"
#include "engine/backend/sdl/sdl_text.h"
#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/platform/cursor.h"
#include "engine/platform/screen.h"
#include "engine/render/render_service.h"
#include "engine/store/screen_memory.h"

namespace engine {

SdlBackend::~SdlBackend() { shutdown(); }

bool SdlBackend::init(App& app, const BackendConfig& config) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        logError("SDL video could not start: ", SDL_GetError());
        return false;
    }
    sdlStarted_ = true;
    if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) logWarning("SDL_image has no PNG support: ", IMG_GetError());
    imageStarted_ = true;

    std::optional<ScreenMode> remembered;
    // The default window (no size on the command line) never opens larger than the desktop.
    Resolution size{config.width, config.height, {}};
    if (config.restoreScreenMode) {
        const Resolution desktop = SdlDisplay().desktop();
        remembered = startScreenMode(app.store(), desktop);
        size = fitToDesktop(remembered ? remembered->resolution : size, desktop);
    }
    const int width = size.width;
    const int height = size.height;
    const bool full = remembered ? remembered->mode == FullScreenMode::FullScreenWindow : config.fullscreen;
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (full) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (config.hidden) flags |= SDL_WINDOW_HIDDEN;
    window_ =
        SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!window_) {
        logError("SDL: the window could not be made: ", SDL_GetError());
        shutdown();
        return false;
    }
    Uint32 rflags = SDL_RENDERER_ACCELERATED;
    if (config.vsync) rflags |= SDL_RENDERER_PRESENTVSYNC;
    SDL_Renderer* renderer = SDL_CreateRenderer(window_, -1, rflags);
    if (!renderer) {
        logWarning("SDL: no accelerated renderer (", SDL_GetError(), "); drawing in software");
        renderer = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer) {
        logError("SDL: no renderer at all: ", SDL_GetError());
        shutdown();
        return false;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    logInfo("SDL: ", SDL_GetCurrentVideoDriver(), " video, ", info.name, " renderer, vsync ", vsync_ ? "on" : "off");
    device_ = std::make_shared<SdlRenderDevice>(renderer);
    if (SDL_strcmp(SDL_GetCurrentVideoDriver(), "offscreen") == 0 && SDL_strncmp(info.name, "opengl", 6) == 0)
        glFinish_ = reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFinish"));

    app_ = &app;
    app.setBackend(this);
    refreshScreen(app);
    app.service<RenderService>().setDevice(device_);
    app.service<CursorService>().attach(&cursor_);
    auto display = std::make_unique<SdlDisplay>(window_);
    display_ = display.get();
    app.service<Screen>().setDisplay(std::move(display));
    rememberAppliedScreenModes(app);
    // A full-screen window covers the desktop; the display keeps the size the player chose.
    if (remembered && full) display_->apply(remembered->resolution, FullScreenMode::FullScreenWindow);
    audio_.open(app.service<AudioService>().mixer());  // logs and runs silent without a device
    installTextEngine(app);
    installWorldPointer(app);
    SDL_StartTextInput();
    return true;
}

void SdlBackend::refreshScreen(App& app) {
    if (!device_) return;
    device_->refreshSize();
    app.screen().width = device_->width();
    app.screen().height = device_->height();
    float ddpi = 0.f;
    int display = window_ ? SDL_GetWindowDisplayIndex(window_) : 0;
    if (SDL_GetDisplayDPI(display < 0 ? 0 : display, &ddpi, nullptr, nullptr) == 0 && ddpi > 0.f)
        app.screen().dpi = ddpi;
}

void SdlBackend::pollEvents(App& app) {
    SDL_Event e;
    bool resized = false;
    while (SDL_PollEvent(&e)) resized |= events_.apply(app, e, window_);
    if (resized) refreshScreen(app);
}

void SdlBackend::render(App& app) {
    if (!device_ || !device_->renderer() || events_.minimized()) return;
    app.service<RenderService>().render(app);
    SDL_RenderPresent(device_->renderer());
    // Presenting to an offscreen surface neither submits the frame nor waits for it, so a
    // software GL driver bins frame after frame into new command stores (64 KB per texture
    // change), and keeps every store it ever made: 70 MB for frames nobody sees. Finishing
    // each frame keeps it to one store.
    if (glFinish_) glFinish_();
    if (vsync_ && !vsyncChecked_) checkVsync();
}

void SdlBackend::checkVsync() {
    // Some drivers (offscreen ones, some compositors) accept vsync yet present at once; the loop
    // must then pace the frames itself. 30 presents well under the refresh period tell.
    constexpr int kSamples = 30;
    double t = now();
    if (presents_ == 0) firstPresent_ = t;
    if (++presents_ <= kSamples) return;
    vsyncChecked_ = true;
    SDL_DisplayMode mode{};
    int display = SDL_GetWindowDisplayIndex(window_);
    int hz = SDL_GetDesktopDisplayMode(display < 0 ? 0 : display, &mode) == 0 && mode.refresh_rate > 0
                 ? mode.refresh_rate
                 : 60;
    double mean = (t - firstPresent_) / kSamples;
    if (mean < 0.75 / hz) {
        vsync_ = false;
        logInfo("SDL: presents do not wait for the display (", mean * 1000.0,
                " ms apart); the frame loop paces itself");
    }
}

bool SdlBackend::saveScreenshot(App& app, const std::string& pngPath) {
    if (!device_ || !device_->renderer()) return false;
    // What was presented is gone from the back buffer on most drivers, so the frame is drawn
    // again from the same state.
    app.service<RenderService>().render(app);
    std::vector<std::uint8_t> px;
    int w = 0, h = 0;
    if (!device_->readPixels(px, w, h)) return false;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(px.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        logError("Screenshot: ", SDL_GetError());
        return false;
    }
    int rc = IMG_SavePNG(s, pngPath.c_str());
    SDL_FreeSurface(s);
    if (rc != 0) {
        logError("Screenshot '", pngPath, "' could not be written: ", IMG_GetError());
        return false;
    }
    logInfo("Screenshot written: ", pngPath, " (", w, "x", h, ")");
    return true;
}

double SdlBackend::now() const {
    static const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    return static_cast<double>(SDL_GetPerformanceCounter()) / freq;
}

void SdlBackend::shutdown() {
    audio_.close();
    if (app_ && App::current() == app_) {
        // Leave the App drawing to nothing rather than to a device whose renderer is gone.
        if (auto* r = app_->findService<RenderService>(); r && r->sharedDevice() == device_) r->setDevice(nullptr);
        if (auto* c = app_->findService<CursorService>()) c->attach(nullptr);
        if (auto* sc = app_->findService<Screen>(); sc && &sc->display() == display_) display_->attachWindow(nullptr);
        if (app_->backend() == this) app_->setBackend(nullptr);
    }
    app_ = nullptr;
    display_ = nullptr;
    glFinish_ = nullptr;
    if (device_) {
        device_->release();
        device_.reset();
    }
    cursor_.release();
    if (window_) {
        SDL_StopTextInput();
        SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
    if (imageStarted_) IMG_Quit();
    imageStarted_ = false;
    if (sdlStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    sdlStarted_ = false;
}

}  // namespace engine
