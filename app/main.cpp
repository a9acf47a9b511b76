// Timberfarm: command line, backend choice and the frame loop.
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "engine/backend/headless/headless_backend.h"
#include "engine/backend/sdl/sdl_backend.h"
#include "engine/backend/sdl/sdl_text.h"
#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/locale/localization.h"
#include "engine/platform/paths.h"
#include "engine/store/settings_store.h"
#include "game/player_data/number_culture.h"
#include "game/player_data/player_data.h"
#include "game/scenes/flow_canvases.h"
#include "game/scenes/game_scenes.h"
#include "game/scenes/menu_scene.h"

namespace {

struct Options {
    std::string dataDir;
    std::string scene;
    std::string screenshot;
    std::string lang;
    long frames = 0;
    bool headless = false;
    bool help = false;
    bool fullscreen = false;
    bool dev = false;
    int width = 1280, height = 720;
};

void printHelp() {
    std::cout << "Usage: timberfarm [options]\n"
                 "  --help               show this help\n"
                 "  --data-dir DIR       keep saves and the log in DIR (default $XDG_DATA_HOME/timberfarm)\n"
                 "  --scene NAME         start in the named scene\n"
                 "  --lang CODE          interface language (tr, en, es, de, it, fr, zh, ko, ru, ja)\n"
                 "  --headless           run without a window\n"
                 "  --frames N           stop after N frames\n"
                 "  --screenshot FILE    write a PNG of the last frame (with --frames)\n"
                 "  --size WxH           window size (default 1280x720)\n"
                 "  --fullscreen         start full screen\n"
                 "  --dev                show the developer panel in the main menu\n";
}

bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                std::cerr << "timberfarm: " << a << " needs a value\n";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--headless") o.headless = true;
        else if (a == "--fullscreen") o.fullscreen = true;
        else if (a == "--dev") o.dev = true;
        else if (a == "--data-dir") { if (!value(o.dataDir)) return false; }
        else if (a == "--scene") { if (!value(o.scene)) return false; }
        else if (a == "--screenshot") { if (!value(o.screenshot)) return false; }
        else if (a == "--lang") { if (!value(o.lang)) return false; }
        else if (a == "--frames") {
            if (!value(v)) return false;
            char* end = nullptr;
            o.frames = std::strtol(v.c_str(), &end, 10);
            if (!end || *end || o.frames < 0) {
                std::cerr << "timberfarm: --frames takes a whole number\n";
                return false;
            }
        } else if (a == "--size") {
            if (!value(v)) return false;
            if (std::sscanf(v.c_str(), "%dx%d", &o.width, &o.height) != 2 || o.width < 320 || o.height < 200) {
                std::cerr << "timberfarm: --size takes WIDTHxHEIGHT, e.g. 1920x1080\n";
                return false;
            }
        } else {
            std::cerr << "timberfarm: unknown option " << a << " (see --help)\n";
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options opt;
    if (!parse(argc, argv, opt)) return 2;
    if (opt.help) {
        printHelp();
        return 0;
    }

    std::filesystem::path dataDir = opt.dataDir.empty() ? engine::defaultDataDir() : std::filesystem::absolute(opt.dataDir);
    engine::ensureDir(dataDir);
    engine::Log::get().setFile((dataDir / "timberfarm.log").string());

    // The store outlives the App, so destroy hooks that run at shutdown can still save.
    engine::SettingsStore store;
    auto appOwner = std::make_unique<engine::App>();
    engine::App& app = *appOwner;
    app.setDataDir(dataDir);
    std::filesystem::path content = TF_BUILD_CONTENT;
    if (!std::filesystem::exists(content)) content = TF_SOURCE_CONTENT;
    app.setContentDir(content);

    store.open(dataDir / "settings.json");
    app.setStore(&store);
    PlayerData::BindStore(&store);

    // The interface language drives the number conventions of every displayed amount.
    auto& locale = app.service<engine::Localization>();
    locale.loadTables(content / "data" / "strings.json");
    locale.chooseAtLaunch(opt.lang, dataDir);
    if (const engine::Locale* l = locale.selectedLocale()) NumberCulture::SetCurrentLanguageCode(l->code);
    locale.selectedLocaleChanged.subscribe([](const engine::Locale& l) { NumberCulture::SetCurrentLanguageCode(l.code); })
        .release();

    engine::BackendConfig cfg;
    cfg.width = opt.width;
    cfg.height = opt.height;
    cfg.fullscreen = opt.fullscreen;
    std::unique_ptr<engine::Backend> backend;
    if (opt.headless) backend = std::make_unique<engine::HeadlessBackend>();
    else backend = std::make_unique<engine::SdlBackend>();
    if (!backend->init(app, cfg)) {
        engine::logError("The ", backend->name(), " backend did not start",
                         opt.headless ? "" : " (--headless runs without a window)");
        return 1;
    }
    if (opt.headless) {
        // Text needs no window: headless runs measure labels with the real fonts too.
        engine::installTextEngine(app);
        if (!opt.screenshot.empty())
            engine::logWarning("--screenshot needs a window: no picture is drawn with --headless");
    }

    // A new field layout every launch; tests seed the generator themselves.
    engine::Random::shared().initState(static_cast<std::uint32_t>(
        std::chrono::system_clock::now().time_since_epoch().count()));
    game::setDeveloperMode(opt.dev);
    game::registerGameScenes(app);
    game::createStartupObjects(app);
    std::string scene = opt.scene.empty() ? game::startSceneName() : opt.scene;
    if (!app.hasScene(scene)) {
        engine::logError("Unknown scene '", scene, "'");
        return 2;
    }
    game::enterFirstScene(app, scene);
    int rc = engine::runLoop(app, *backend, opt.frames, opt.headless ? 1.f / 60.f : 0.f);
    if (!opt.screenshot.empty() && !opt.headless && !backend->saveScreenshot(app, opt.screenshot))
        engine::logError("Screenshot not written: ", opt.screenshot);
    backend->shutdown();
    appOwner.reset();
    store.save();
    store.flushSync();
    PlayerData::BindStore(nullptr);
    return rc;
}
