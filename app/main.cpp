// Timberfarm: command line, backend choice and the frame loop.
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "engine/backend/headless/headless_backend.h"
#include "engine/backend/sdl/sdl_backend.h"
#include "engine/backend/sdl/sdl_text.h"
#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/core/log_text.h"
#include "engine/locale/localization.h"
#include "engine/platform/content_dir.h"
#include "engine/platform/paths.h"
#include "engine/store/data_folder_lock.h"
#include "engine/store/settings_store.h"
#include "game/player_data/player_data.h"
#include "game/scenes/flow_canvases.h"
#include "game/scenes/game_scenes.h"
#include "game/scenes/menu_scene.h"
#include "game/scenes/required_content.h"
#include "game/story/number_culture_link.h"

namespace {

// An empty string here means the option was not given, and run() tests for that to fall back to
// the default folder or start scene. The other defaults describe a launch with no arguments.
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
    // Kept apart from width and height because "--size 1280x720" leaves the same numbers as no
    // option at all, yet run() must treat the two differently when it decides about the last run's
    // window.
    bool sizeGiven = false;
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
                 "  --size WxH           window size (default: as last run, else 1280x720)\n"
                 "  --fullscreen         start full screen (default: as last run)\n"
                 "  --dev                show the developer panel in the main menu\n";
}

constexpr const char* kUsageLine = "Usage: timberfarm [options] (--help lists them)\n";

// The codes chooseAtLaunch takes: an offered code, or one whose first two letters name one ("en-GB").
bool offeredLanguage(const std::string& code) {
    // rfind with position 0 can only match at the start, so it serves as a prefix test: "en-GB" is
    // cut to "en", which begins the offered "en". A one-letter code skips that branch and has to
    // equal an offered code, as "e" would otherwise match both "en" and "es".
    for (const auto& l : engine::Localization::defaultLocales())
        if (l.code == code || (code.size() >= 2 && l.code.rfind(code.substr(0, 2), 0) == 0)) return true;
    return false;
}

std::string languageList() {
    std::string list;
    // The first code gets a leading space rather than a comma, so the caller's text "takes one of"
    // runs straight into the list without a space of its own.
    for (const auto& l : engine::Localization::defaultLocales()) list += (list.empty() ? " " : ", ") + l.code;
    return list;
}

// Every false return has already printed its reason, so run() only has to turn it into exit code
// 2. --help does not end the loop: a bad option after it still fails the whole command line.
bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the next argument and moves i past it, so the loop does not read it again as an
        // option. The argument is taken whatever it looks like: "--scene --dev" asks for a scene
        // called "--dev" and leaves the developer panel off.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                std::cerr << "timberfarm: " << a << " needs a value\n";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h")
            o.help = true;
        else if (a == "--headless")
            o.headless = true;
        else if (a == "--fullscreen")
            o.fullscreen = true;
        else if (a == "--dev")
            o.dev = true;
        else if (a == "--data-dir") {
            if (!value(o.dataDir)) return false;
            if (o.dataDir.empty()) {
                // An empty name would quietly fall back to the default folder, someone else's saves.
                std::cerr << "timberfarm: --data-dir needs a folder, not an empty name\n" << kUsageLine;
                return false;
            }
        } else if (a == "--scene") {
            if (!value(o.scene)) return false;
        } else if (a == "--screenshot") {
            if (!value(o.screenshot)) return false;
        } else if (a == "--lang") {
            if (!value(o.lang)) return false;
            if (!offeredLanguage(o.lang)) {
                std::cerr << "timberfarm: --lang takes one of" << languageList() << ", not '" << engine::logText(o.lang)
                          << "'\n";
                return false;
            }
        } else if (a == "--frames") {
            if (!value(v)) return false;
            constexpr long kMaxFrames = 1'000'000'000;
            char* end = nullptr;
            // strtol sets errno on overflow but does not clear it on success, so a leftover ERANGE
            // would reject a good number.
            errno = 0;
            // An empty value never reaches strtol, which would report 0 for it. For "12x" the
            // result is 12 but end stops at the "x", and the *end test below rejects it.
            o.frames = v.empty() ? -1 : std::strtol(v.c_str(), &end, 10);
            if (v.empty() || !end || *end || errno == ERANGE || o.frames < 0 || o.frames > kMaxFrames) {
                std::cerr << "timberfarm: --frames takes a whole number from 0 to " << kMaxFrames << ", not '"
                          << engine::logText(v) << "'\n";
                return false;
            }
        } else if (a == "--size") {
            if (!value(v)) return false;
            o.sizeGiven = true;
            constexpr int kMaxSide = 16384;
            int used = 0;
            long w = 0, h = 0;
            // %5ld reads at most five characters a side, so the largest value is 99999 and a long
            // can't overflow before the range check. %n stores how much was read and is not
            // counted in the result: "1920x1080" gives 9, its full length, while "1920x1080p" also
            // gives 9 against a length of 10 and is refused.
            if (std::sscanf(v.c_str(), "%5ldx%5ld%n", &w, &h, &used) != 2 || used != static_cast<int>(v.size()) ||
                w < 320 || h < 200 || w > kMaxSide || h > kMaxSide) {
                std::cerr << "timberfarm: --size takes WIDTHxHEIGHT from 320x200 to " << kMaxSide << "x" << kMaxSide
                          << ", e.g. 1920x1080, not '" << engine::logText(v) << "'\n";
                return false;
            }
            o.width = static_cast<int>(w);
            o.height = static_cast<int>(h);
        } else {
            std::cerr << "timberfarm: unknown option " << engine::logText(a) << " (see --help)\n";
            return false;
        }
    }
    // Tested after the loop so that the two options clash in either order.
    if (o.headless && !o.screenshot.empty()) {
        std::cerr << "timberfarm: --screenshot needs the drawing backend, so it cannot be used with --headless\n";
        return false;
    }
    return true;
}

// SIGTERM and SIGINT end the game as closing its window does: the loop stops after the frame,
// the quit hooks store what they keep, and the store is flushed.
volatile std::sig_atomic_t gStopSignal = 0;

// A handler may interrupt the program anywhere, even inside an allocation or a log write, so it
// does nothing but store the number. Logging and quitting wait for pollEvents on the main loop.
extern "C" void onStopSignal(int sig) { gStopSignal = sig; }

// Wraps the real backend and passes each call through; only pollEvents adds something. Both the
// headless and the window backend are wrapped, so a stop signal works alike in each. A method
// later added to engine::Backend needs its forward here too, or the inner one is not reached.
class SignalAwareBackend : public engine::Backend {
public:
    explicit SignalAwareBackend(std::unique_ptr<engine::Backend> inner) : inner_(std::move(inner)) {}
    const char* name() const override { return inner_->name(); }
    bool init(engine::App& app, const engine::BackendConfig& config) override { return inner_->init(app, config); }
    void pollEvents(engine::App& app) override {
        inner_->pollEvents(app);
        // gStopSignal is never cleared, so without the quitRequested test a poll after the quit
        // would log and ask again. Running after the inner poll, it also stays silent when the
        // window was closed in the same frame.
        if (gStopSignal && !app.quitRequested()) {
            engine::logInfo("Signal ", static_cast<int>(gStopSignal), " received: closing as the window would");
            app.quit();
        }
    }
    void render(engine::App& app) override { inner_->render(app); }
    bool saveScreenshot(engine::App& app, const std::string& path) override {
        return inner_->saveScreenshot(app, path);
    }
    double now() const override { return inner_->now(); }
    bool pacesFrames() const override { return inner_->pacesFrames(); }
    void shutdown() override { inner_->shutdown(); }

private:
    std::unique_ptr<engine::Backend> inner_;
};

void installStopSignals() {
    struct sigaction sa {};
    sa.sa_handler = onStopSignal;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
}

// Declared ahead so that main can call it; the body sits in the unnamed namespace reopened below,
// which is the same one within this source file.
int run(int argc, char** argv, engine::SettingsStore& store, engine::DataFolderLock& lock);

}  // namespace

// The last line of defence: whatever escaped the game is logged, the progress already made is
// flushed, and the exit code says it went wrong.
int main(int argc, char** argv) {
    // Locals are destroyed in reverse order, so the store goes before the lock. Swapping these two
    // lines would free the folder for another copy while this store still exists.
    engine::DataFolderLock lock;  // released last, after the final save
    engine::SettingsStore store;  // outlives the App, so destroy hooks that run at shutdown can still save
    try {
        // If run() throws, its own locals, the App and backend among them, are destroyed before a
        // handler below is entered. What the destroy hooks put in the store is therefore there for
        // the save that follows.
        return run(argc, argv, store, lock);
    } catch (const std::exception& e) {
        engine::logError("Timberfarm stopped on an unexpected error: ", engine::logText(e.what()));
    } catch (...) {
        engine::logError("Timberfarm stopped on an unexpected error of unknown kind");
    }
    try {
        PlayerData::BindStore(nullptr);
        // Without the lock this process does not own the folder, and saving could overwrite
        // another copy's progress. This also covers an exception thrown before the lock was taken.
        if (lock.held()) {
            store.save();
            store.flushSync();
        }
    } catch (...) {
    }
    return 70;
}

namespace {

// Exit code 2 stands for a command line that can't be followed (bad option, unusable folder name,
// unknown scene), 1 for a start that failed or a screenshot not written, and otherwise the loop's
// own result is returned.
int run(int argc, char** argv, engine::SettingsStore& store, engine::DataFolderLock& lock) {
    Options opt;
    if (!parse(argc, argv, opt)) return 2;
    // Answered before the data folder is created or locked, so --help works while another copy is
    // running and leaves nothing on disk.
    if (opt.help) {
        printHelp();
        return 0;
    }

    std::error_code pathError;
    // A relative name is fixed against the current folder once, here: "saves" given in /opt/t
    // becomes /opt/t/saves. The default branch never touches pathError, so the test below can only
    // fail for a name the user gave.
    std::filesystem::path dataDir =
        opt.dataDir.empty() ? engine::defaultDataDir() : std::filesystem::absolute(opt.dataDir, pathError);
    if (pathError) {
        std::cerr << "timberfarm: --data-dir '" << engine::logText(opt.dataDir)
                  << "' cannot be used: " << pathError.message() << "\n";
        return 2;
    }
    engine::ensureDir(dataDir);
    // One copy per data folder: a second would save over the first one's progress. The log opens
    // before anything is said, so a copy started from a desktop menu leaves its reason there too.
    const std::string logFile = (dataDir / "timberfarm.log").string();
    std::string lockProblem;
    // There are three outcomes: the lock is taken; another copy holds it, which ends this start;
    // or it fails for another reason, and the game goes on with locked false.
    const bool locked = lock.acquire(dataDir, lockProblem);
    if (!locked && lock.heldElsewhere()) {
        engine::Log::get().setFile(logFile, false);  // the other copy's log: one line added, never moved
        engine::logError("Timberfarm cannot start: ", lockProblem,
                         ". Close the other copy, or give this one another folder with --data-dir.");
        return 1;
    }
    engine::Log::get().setFile(logFile);
    // A folder this user cannot write (read-only, another user's) still plays, from what it holds.
    if (!locked)
        engine::logError("The data folder ", dataDir.string(), " cannot be used for saving: ", lockProblem,
                         ". This session plays without saving.");

    // Held by pointer so the App can be destroyed by hand at the end, before the final save,
    // instead of at the closing brace.
    auto appOwner = std::make_unique<engine::App>();
    engine::App& app = *appOwner;
    app.setDataDir(dataDir);
    // An installed game reads the content installed beside it; a build runs from its own tree.
    const std::filesystem::path content = engine::chooseContentDir(
        {engine::installedContentDir(engine::executableDir()), TF_BUILD_CONTENT, TF_SOURCE_CONTENT});
    engine::logInfo("Content from ", content.string());
    app.setContentDir(content);
    if (auto problem = game::unusableRequiredContent(content)) {
        // Dividing by "" adds a trailing separator, so the problem text, which follows directly,
        // reads as a path below the content folder.
        engine::logError("Timberfarm cannot start: the content file ", (content / "").string(),
                         engine::logText(*problem),
                         ". The game needs it to go anywhere; reinstall the game or restore the file.");
        return 1;
    }

    store.open(dataDir / "settings.json", locked);
    app.setStore(&store);
    // PlayerData reaches the store through this static binding, not through the App, so it has to
    // be set before the startup objects and scenes are created. Each way out must unbind it while
    // the store is still alive.
    PlayerData::BindStore(&store);

    // The interface language drives the number conventions of every displayed amount.
    auto& locale = app.service<engine::Localization>();
    locale.loadTables(content / "data" / "strings.json");
    locale.chooseAtLaunch(opt.lang, dataDir);
    followSelectedLocaleInNumbers(app);

    engine::BackendConfig cfg;
    cfg.width = opt.width;
    cfg.height = opt.height;
    cfg.fullscreen = opt.fullscreen;
    // The last run's window is restored only if neither option was given. "--size 1280x720" turns
    // this off although it repeats the default numbers.
    cfg.restoreScreenMode = !opt.sizeGiven && !opt.fullscreen;
    std::unique_ptr<engine::Backend> backend;
    if (opt.headless)
        backend = std::make_unique<SignalAwareBackend>(std::make_unique<engine::HeadlessBackend>());
    else
        backend = std::make_unique<SignalAwareBackend>(std::make_unique<engine::SdlBackend>());
    if (!backend->init(app, cfg)) {
        engine::logError("The ", backend->name(), " backend did not start",
                         opt.headless ? "" : " (--headless runs without a window)");
        return 1;
    }
    // A signal that arrives after this but before the loop is not lost: the flag stays set and the
    // first poll acts on it.
    installStopSignals();  // after the backend, whose library may install handlers of its own
    if (opt.headless) {
        // Text needs no window: headless runs measure labels with the real fonts too.
        engine::installTextEngine(app);
    }

    // A new field layout every launch; tests seed the generator themselves.
    engine::Random::shared().initState(
        static_cast<std::uint32_t>(std::chrono::system_clock::now().time_since_epoch().count()));
    game::setDeveloperMode(opt.dev);
    game::registerGameScenes(app);
    game::createStartupObjects(app);
    std::string scene = opt.scene.empty() ? game::startSceneName() : opt.scene;
    // Has to follow registerGameScenes, since a scene not yet registered would be reported as
    // unknown.
    if (!app.hasScene(scene)) {
        engine::logError("Unknown scene '", engine::logText(scene), "'");
        return 2;
    }
    game::enterFirstScene(app, scene);
    int rc = engine::runLoop(app, *backend, opt.frames, opt.headless ? 1.f / 60.f : 0.f);
    // The picture must be taken before shutdown, while the backend is still up. A failed write
    // turns only a 0 into 1, so an error code from the loop is kept.
    if (!opt.screenshot.empty() && !opt.headless && !backend->saveScreenshot(app, opt.screenshot)) {
        engine::logError("Screenshot not written: ", engine::logText(opt.screenshot));
        if (rc == 0) rc = 1;
    }
    backend->shutdown();
    // The order matters from here: destroying the App runs hooks that may still write through
    // PlayerData, then the store is saved, then flushed, and only then is the binding dropped.
    // Saving earlier would miss what the hooks wrote.
    appOwner.reset();
    store.save();
    store.flushSync();
    PlayerData::BindStore(nullptr);
    return rc;
}

}  // namespace
