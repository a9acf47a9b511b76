#pragma once
// The SDL2 backend: a window with an SDL_Renderer (vsync when the driver has it), events into
// the App, the frame drawn through the App's RenderService, PNG screenshots, the cursor, the
// screen's modes, the audio device and the SDL_ttf text engine. With SDL_VIDEODRIVER=offscreen it draws without a
// display. Shut it down (or destroy it) before the App it started on.
#include <SDL.h>

#include <memory>

#include "engine/backend/sdl/sdl_audio.h"
#include "engine/backend/sdl/sdl_cursor.h"
#include "engine/backend/sdl/sdl_input.h"
#include "engine/backend/sdl/sdl_render_device.h"
#include "engine/core/event.h"
#include "engine/platform/backend.h"
#include "engine/platform/present_pacing.h"

namespace engine {

class SdlDisplay;

class SdlBackend : public Backend {
public:
    ~SdlBackend() override;

    const char* name() const override { return "sdl"; }
    bool init(App& app, const BackendConfig& config) override;
    void pollEvents(App& app) override;
    void render(App& app) override;
    // Draws the current frame again and writes it as PNG.
    bool saveScreenshot(App& app, const std::string& pngPath) override;
    double now() const override;
    bool pacesFrames() const override { return vsync_ && pacing_.presentsWait() && !events_.minimized(); }
    void shutdown() override;

    SDL_Window* window() const { return window_; }
    SdlRenderDevice* device() const { return device_.get(); }

private:
    void refreshScreen(App& app);
    void checkVsync();
    // Judges the display's pace afresh, at the refresh rate of the screen the window is on now.
    void recheckVsync();

    App* app_ = nullptr;
    SDL_Window* window_ = nullptr;
    std::shared_ptr<SdlRenderDevice> device_;
    SdlCursor cursor_;
    SdlDisplay* display_ = nullptr;  // owned by the App's Screen
    SdlAudioDevice audio_;
    SdlEventMapper events_;
    // glFinish of the renderer's GL context when it draws offscreen: see render().
    void (*glFinish_)() = nullptr;
    bool vsync_ = false;
    PresentPacing pacing_{[this] { return now(); }};
    bool toldNotWaiting_ = false;
    Subscription sceneLoaded_;
    Uint32 screenMode_ = 0;  // the window's full-screen flags and display, to see a change of mode
    int displayIndex_ = 0;
    bool sdlStarted_ = false;
    bool imageStarted_ = false;
};

}  // namespace engine
