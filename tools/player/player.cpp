/*
 * Plays the whole game through its own interface, with a simulated pointer and keys, and checks it
 * on each frame. Session sets up the app, then alternates hub visits (dialogue, selling, buying)
 * with runs of tree chopping until the goal is reached, the time is up or too much has gone wrong.
 * Time advances solely through step(), which moves the app by one fixed frame and then runs the
 * checks, so waits, clicks and drags are all built on it. Faults are gathered by problem(), and
 * the loops ask stopped() whether to go on. Object pointers come from the live scene and are
 * looked up again after a scene change.
 */
#include "tools/player/player.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "engine/backend/headless/headless_backend.h"
#include "engine/backend/sdl/sdl_backend.h"
#include "engine/backend/sdl/sdl_text.h"
#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/locale/localization.h"
#include "engine/platform/content_dir.h"
#include "engine/platform/input.h"
#include "engine/render/camera.h"
#include "engine/routine/routine.h"
#include "engine/store/settings_store.h"
#include "engine/tween/tween.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_service.h"
#include "game/flow/loading_screen_controller.h"
#include "game/flow/modal_blocker.h"
#include "game/flow/scene_transition.h"
#include "game/gathering/gathering_scene_ui.h"
#include "game/gathering/zq_spawn_manager.h"
#include "game/gathering/zq_tree_chop_controller.h"
#include "game/hub/hub_islands_manager.h"
#include "game/hub/hub_scene_ui.h"
#include "game/hub/island_lock_button.h"
#include "game/hub/offline_production_manager.h"
#include "game/hub/skill_button.h"
#include "game/hub/skill_tree_manager.h"
#include "game/hub/zq_animal_upgrade_manager.h"
#include "game/hub/zq_axe_upgrade_manager.h"
#include "game/hub/zq_hold_button.h"
#include "game/hub/zq_progress_manager.h"
#include "game/player_data/player_data.h"
#include "game/player_data/player_stat.h"
#include "game/scenes/flow_canvases.h"
#include "game/scenes/game_scenes.h"
#include "game/scenes/menu_scene.h"
#include "game/story/day_manager.h"
#include "game/story/number_culture_link.h"
#include "game/story/vn_manager.h"
#include "tools/player/label_check.h"

namespace player {

namespace {

using engine::Object;
using engine::Vec2;

// The game always advances by this fixed step, however long a frame takes to compute. Durations in
// seconds are turned into frame counts with it, so wait(0.5f) is 30 frames.
constexpr float kDt = 1.f / 60.f;
constexpr int kMaxProblems = 40;
// A person's sweep: the pointer crosses a 1920-pixel screen in about half a second.
constexpr float kPointerSpeed = 4000.f;
// The simulated wall clock starts here (2027-01-01T00:00:00Z) and runs with game time, so the
// farm's catch-up sees the time a player would have spent.
constexpr double kClockEpoch = 1798761600.0;
// Generous ceilings: a leak crosses them long before the machine notices.
constexpr int kMaxObjects = 40000;
// Compared with tweens and sequences added together.
constexpr int kMaxTweens = 4000;
constexpr int kMaxRoutines = 2000;

// What a purchase looks like to the player: where to click, what it costs, and its kind.
struct Offer {
    std::string kind;  // "skill", "island", "animal", "farm", "axe", "nextAxe"
    std::string what;
    double price = 0.0;
    int island = -1;  // the island that must be in view, or -1
    // Points into the live scene without owning anything, so an offer is good for one purchase
    // attempt. shop() builds the list anew for each turn.
    Object* target = nullptr;
    int order = 0;                        // ties between equal prices go by kind
    PlayerStat gives = PlayerStat::Gold;  // the statistic the purchase moves
};

// One playthrough session from set-up to teardown, holding the app, the store and the running
// totals. It changes process-wide state (the log, the bound store, the farm's clock, developer
// mode) that teardown() puts back, so two sessions must not overlap.
class Session {
public:
    explicit Session(const Options& o) : opt_(o) {}
    // run() has already torn down on the normal path. This second call covers leaving by an
    // exception and finds the app, store and log gone, so it repeats nothing that matters.
    ~Session() { teardown(); }

    Result run();

private:
    // Set-up and frames
    void setup();
    void teardown();
    void step();
    void wait(float seconds);
    bool waitUntil(const std::function<bool()>& pred, float seconds);
    void problem(const std::string& what);
    // True after 40 different problems or once giveUp_ is set, which happens when the game can't
    // be carried on. Loops test it so that a broken game ends soon instead of waiting out each
    // timeout.
    bool stopped() const { return static_cast<int>(result_.problems.size()) >= kMaxProblems || giveUp_; }
    void checkFrame();
    void checkCounts();
    void checkSave(const char* when);
    void checkHubGrowth();
    static int animalsOwned();
    void checkShownLabels();
    void sample();
    void shoot(const std::string& name);

    // Pointer and keys
    Object* named(const std::string& name);
    bool onScreen(Object& o);
    bool uncovered(Object& o);
    std::string whyNot(Object* o);
    bool bringIntoView(Object& node);
    Vec2 centreOf(Object& o);
    bool click(Object* o);
    bool clickNamed(const std::string& name);
    void movePointerTowards(Vec2 target);
    std::string scene() { return app_->activeScene().name(); }
    bool wipeClear();
    bool loadingDone();

    // Places
    void startAtMenu();
    void readDialogue();
    void visitHub();
    void answerDayButtons();
    void sellProducts();
    void shop();
    std::vector<Offer> offers();
    bool buy(const Offer& offer);
    bool goToIsland(int island);
    void openSkillTree();
    void closeSkillTree();
    bool openUpgradePanel(bool axe, int island);
    void closeUpgradePanel();
    void playARun();
    void resetForNewGame();
    bool goalReached();
    void pictureTheFinishedFarm();

    const Options opt_;
    Result result_;
    std::filesystem::path dataDir_;
    bool ownDataDir_ = false;
    std::unique_ptr<engine::SettingsStore> store_;
    std::unique_ptr<engine::App> app_;
    engine::HeadlessBackend headless_;
    std::unique_ptr<engine::SdlBackend> pictures_;  // only with a pictures folder
    std::set<std::string> shot_;
    std::shared_ptr<engine::CaptureSink> log_;
    engine::Subscription goldWatch_;
    std::chrono::steady_clock::time_point wallStart_;

    Vec2 pointer_{960.f, 540.f};
    // The Gold at the last change, from which the watch works out how much was gained or lost.
    double lastGold_ = 0.0;
    // The purchase being clicked: the Gold it may take, and what it took.
    const Offer* buying_ = nullptr;
    // One entry per fall of Gold while buying_ is set, as positive amounts. buy() checks the count
    // as well as the sum, so a price taken in two parts is noticed.
    std::vector<double> takenDuringPurchase_;
    bool resetting_ = false;
    // Far in the past, so the first frame already checks the labels.
    double lastLabelCheck_ = -1e9;
    double lastSample_ = -1e9;  // the first sample at the start
    // The texts already reported, without scene, run or time, so that a fault seen on each frame
    // takes up one place in the result.
    std::set<std::string> reported_;
    int purchasesThisVisit_ = 0;
    double spentThisVisit_ = 0.0;
    int drought_ = 0;
    bool giveUp_ = false;
    int gamesDone_ = 0;
    double gameStart_ = 0.0;
    int runsThisGame_ = 0;
    bool pastEnding_ = false;
    // Object counts of an earlier arrival, apart for a hub with the skill tree closed (0) and open
    // (1). Minus one means none was measured yet in this game.
    int hubBaseline_[2] = {-1, -1};
    int hubArrivals_ = 0;
    static constexpr int objectsPerAnimal_ =
        1;  // objects at a hub's arrival, less the farm's animals  // playing on after the closing, for the pictures
};

// ---- set-up and frames --------------------------------------------------------------------

void Session::setup() {
    // Without a given folder the session makes its own in the temporary directory, named by
    // process and seed so that parallel players don't share a save. It is emptied first, since a
    // process number can come round again and the game must start from nothing.
    if (opt_.dataDir.empty()) {
        dataDir_ = std::filesystem::temp_directory_path() /
                   ("timberfarm-player-" + std::to_string(::getpid()) + "-" + std::to_string(opt_.seed));
        std::filesystem::remove_all(dataDir_);
        ownDataDir_ = true;
    } else {
        dataDir_ = opt_.dataDir;
    }
    std::filesystem::create_directories(dataDir_);
    log_ = std::make_shared<engine::CaptureSink>();
    // The sink collects what the game logs, and checkFrame() turns errors into problems. Standard
    // error is switched off meanwhile to keep the report readable, and teardown() switches it on
    // again.
    engine::Log::get().addSink(log_);
    engine::Log::get().setStderr(false);

    app_ = std::make_unique<engine::App>();
    app_->setDataDir(dataDir_);
    // As the game does: content installed beside the program first, else the build's own.
    app_->setContentDir(
        opt_.contentDir.empty()
            ? engine::chooseContentDir({engine::installedContentDir(engine::executableDir()), TF_BUILD_CONTENT})
            : opt_.contentDir);
    store_ = std::make_unique<engine::SettingsStore>();
    store_->open(dataDir_ / "settings.json");
    // The app gets a bare pointer while store_ keeps ownership, so the store has to outlive the
    // app.
    app_->setStore(store_.get());
    PlayerData::BindStore(store_.get());

    auto& locale = app_->service<engine::Localization>();
    locale.loadTables(app_->contentDir() / "data" / "strings.json");
    locale.chooseAtLaunch(opt_.language, dataDir_);
    followSelectedLocaleInNumbers(*app_);

    engine::BackendConfig cfg;
    cfg.width = 1920;
    cfg.height = 1080;
    cfg.restoreScreenMode = false;  // the pictures at 1920x1080, whatever the video driver's desktop
    if (!opt_.shotsDir.empty()) {
        pictures_ = std::make_unique<engine::SdlBackend>();
        // Without video the session goes on headless: the problem is recorded, the backend is
        // dropped, and the empty pointer sends the code below into the headless set-up. The app
        // must exist by now, because problem() asks it for the scene and the time.
        if (!pictures_->init(*app_, cfg)) {
            problem("no SDL video for the pictures");
            pictures_.reset();
        }
        std::filesystem::create_directories(opt_.shotsDir);
    }
    if (!pictures_) {
        headless_.init(*app_, cfg);
        engine::installTextEngine(*app_);
    }

    engine::Random::shared().initState(opt_.seed);
    // The farm's clock is the fixed epoch plus unscaled game time: after 3600 game seconds it
    // reads 1798765200. The lambda holds a bare pointer to the app, so teardown() must put the
    // system clock back before the app is destroyed.
    OfflineProductionManager::DefaultClock = [app = app_.get()] { return kClockEpoch + app->time().unscaledTime; };
    game::setDeveloperMode(true);  // the reset between games is the developer panel's
    game::registerGameScenes(*app_);
    game::createStartupObjects(*app_);

    // Read before subscribing, so that the first change is measured against the Gold really held
    // and not against zero.
    lastGold_ = PlayerData::Get(PlayerStat::Gold);
    // Watches each change of Gold. With 100 held, a purchase for 30 gives a delta of -30, and 30
    // is added to the list if buying_ is set. A fall at another time is a problem, unless a reset
    // is wiping the save; gains pass without a check.
    goldWatch_ = PlayerData::OnStatChanged.subscribe([this](PlayerStat stat) {
        if (stat != PlayerStat::Gold) return;
        const double gold = PlayerData::Get(PlayerStat::Gold);
        const double delta = gold - lastGold_;
        lastGold_ = gold;
        if (opt_.verbose && std::getenv("TF_PLAYER_GOLD"))
            std::printf("    Gold %+.0f -> %.0f in %s at %.2f s\n", delta, gold, scene().c_str(), app_->time().time);
        if (delta >= 0.0 || resetting_) return;
        if (buying_)
            takenDuringPurchase_.push_back(-delta);
        else
            problem("Gold fell by " + std::to_string(-delta) + " with no purchase clicked");
    });
    // Started at the end of the set-up, so loading the tables and opening the backend don't count
    // towards the wall time or its limit.
    wallStart_ = std::chrono::steady_clock::now();
    game::enterFirstScene(*app_, game::startSceneName());
}

// Takes things down in the order of their use: first what calls into the session or the app, then
// the app, then the store. Each owned part is tested first, so a second call does no harm.
void Session::teardown() {
    goldWatch_.unsubscribe();
    if (pictures_) pictures_->shutdown();
    OfflineProductionManager::DefaultClock = OfflineProductionManager::SystemClock;
    if (app_) {
        // The app goes before the store because it holds a bare pointer to it. Saving comes after
        // that, so the file also has what was written to the store while the app closed down.
        app_.reset();
        pictures_.reset();
        if (store_) {
            store_->save();
            store_->flushSync();
        }
        PlayerData::BindStore(nullptr);
        store_.reset();
    }
    if (log_) {
        engine::Log::get().removeSink(log_);
        engine::Log::get().setStderr(true);
        log_.reset();
    }
    game::setDeveloperMode(false);
    // A folder given by the caller is kept with its save; the session removes just the one it
    // made. The error code keeps a failed removal from throwing, which matters when the destructor
    // is the caller.
    if (ownDataDir_) {
        std::error_code ec;
        std::filesystem::remove_all(dataDir_, ec);
        ownDataDir_ = false;
    }
}

void Session::problem(const std::string& what) {
    const std::string line = scene() + ", run " + std::to_string(result_.runs) + ", " +
                             std::to_string(static_cast<int>(app_->time().time)) + " s: " + what;
    // The bare text is compared, not the line with its run and time. A text with a changing number
    // in it, such as two different negative Gold values, therefore counts as two problems.
    if (!reported_.insert(what).second) return;  // the same fault once
    result_.problems.push_back(line);
    if (opt_.verbose) std::printf("PROBLEM %s\n", line.c_str());
}

// The one place where the app advances. All checks follow from here, so code that needs time to
// pass must go through step() or something built on it. The frame count is raised before onFrame,
// which sees 1 for the first frame.
void Session::step() {
    app_->step(kDt, kDt);
    ++result_.frames;
    if (opt_.onFrame) opt_.onFrame(*app_, result_.frames);
    checkFrame();
}

void Session::wait(float seconds) {
    // Rounded to whole frames and never less than one: 0.1 s is 6 frames, and a wait shorter than
    // a frame still lets the game react once.
    const int frames = std::max(1, static_cast<int>(std::lround(seconds / kDt)));
    for (int i = 0; i < frames && !stopped(); ++i) step();
}

// The condition is tested before each frame, so one that already holds costs no time, and once
// more after the last. False means either that the time ran out or that the session is stopping.
// The condition runs on many frames and should look up scene objects afresh if the scene can
// change meanwhile.
bool Session::waitUntil(const std::function<bool()>& pred, float seconds) {
    const int frames = static_cast<int>(seconds / kDt);
    for (int i = 0; i < frames; ++i) {
        if (pred()) return true;
        if (stopped()) return false;
        step();
    }
    return pred();
}

void Session::checkFrame() {
    for (const engine::LogEntry& e : log_->entries())
        if (e.level == engine::LogLevel::Error) problem("error logged: " + e.text);
    // Emptied after reading, so each entry is judged once and the sink doesn't grow over a long
    // session.
    log_->clear();
    for (std::size_t i = 0; i < kPlayerStatCount; ++i) {
        const auto stat = static_cast<PlayerStat>(i);
        const double v = PlayerData::Get(stat);
        // Infinity and NaN are caught on the frame they appear, before they can spread through
        // later sums into other statistics.
        if (!std::isfinite(v)) problem(std::string(PlayerStatName(stat)) + " is " + std::to_string(v));
    }
    if (PlayerData::Get(PlayerStat::Gold) < 0.0)
        problem("Gold is below zero: " + std::to_string(PlayerData::Get(PlayerStat::Gold)));
    const auto& tweens = engine::TweenManager::of(*app_);
    const int liveTweens = tweens.liveTweens() + tweens.liveSequences();
    const int routines = static_cast<int>(app_->routines().runningCount());
    result_.peakTweens = std::max(result_.peakTweens, liveTweens);
    result_.peakRoutines = std::max(result_.peakRoutines, routines);
    if (liveTweens > kMaxTweens) problem("tweens alive: " + std::to_string(liveTweens));
    if (routines > kMaxRoutines) problem("routines running: " + std::to_string(routines));
    // Counting walks through all the objects, so it is done once in 60 frames, which is one second
    // of game time.
    if (result_.frames % 60 == 0) checkCounts();
    const double now = app_->time().time;
    if (opt_.checkLabels && now - lastLabelCheck_ >= opt_.labelCheckSeconds) checkShownLabels();
    // Samples are spaced by wall time, since they show how the process fares while the game runs
    // far ahead of the clock. The clock is looked at on every 30th frame, and the first sample is
    // due at once because lastSample_ starts far in the past.
    if (opt_.onSample && result_.frames % 30 == 0 &&
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart_).count() - lastSample_ >=
            opt_.sampleWallSeconds)
        sample();
}

void Session::checkCounts() {
    int objects = 0;
    app_->forEachObject([&](Object&) { ++objects; });
    result_.peakObjects = std::max(result_.peakObjects, objects);
    if (objects > kMaxObjects) problem("objects alive: " + std::to_string(objects));
}

// Adds up the counts of the five animal kinds, numbered 0 to 4. checkHubGrowth() takes the sum off
// its object count, and sample() writes it out.
int Session::animalsOwned() {
    int animals = 0;
    for (std::int32_t k = 0; k < 5; ++k)
        animals += static_cast<int>(PlayerData::Get(GetAnimalCountStat(static_cast<ProgressBarType>(k))));
    return animals;
}

// Every arrival in the hub builds the same scene: apart from the animals bought, the object,
// tween and routine counts are the same each time. More means something of an earlier visit or
// run was left behind.
void Session::checkHubGrowth() {
    int objects = 0;
    app_->forEachObject([&](Object&) { ++objects; });
    const int animals = animalsOwned();
    // With 1250 objects and 7 animals the base is 1243, which should come out about the same on
    // later visits.
    const int base = objects - animals * objectsPerAnimal_;
    // The first arrival of a game (the opening, nothing bought) is set up differently.
    if (++hubArrivals_ <= 1) return;
    // Arriving by the end panel's Skills button opens the tree, with its own background pieces.
    int& baseline = hubBaseline_[named("SkillCanvas") ? 1 : 0];
    // The first measured arrival sets the baseline and later ones never raise it, so small leaks
    // add up until they show. From a base of 1243, a count of 1247 still passes and 1248 is
    // reported.
    if (baseline < 0)
        baseline = base;
    else if (base > baseline + 4)
        problem("the hub holds " + std::to_string(base - baseline) +
                " more objects than at an earlier arrival (besides the animals)");
}

void Session::checkShownLabels() {
    lastLabelCheck_ = app_->time().time;
    // Text bounds and boxes are compared next, so the layout has to be brought up to date first.
    app_->service<engine::UiService>().updateLayout();
    for (const LabelProblem& p : checkLabels(*app_, opt_.playerName, true)) problem(p.where + ": " + p.what);
}

// Reads the save back as a fresh start would: the file parses, and so does every statistic.
void Session::checkSave(const char* when) {
    // Reads the file as it lies on disk, without asking the store to write first. The game itself
    // must therefore have saved by the time a purchase or a run is over.
    std::ifstream in(dataDir_ / "settings.json", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions turned off, a broken file gives a discarded value, which is reported as a
    // problem instead of ending the session.
    const nlohmann::json saved = nlohmann::json::parse(text.str(), nullptr, false);
    if (saved.is_discarded() || !saved.is_object()) {
        problem(std::string("the save does not parse after ") + when);
        return;
    }
    const auto stats = saved.find("PLAYER_STATS_V01");
    if (stats == saved.end() || !stats->is_object() || !stats->contains("s")) {
        problem(std::string("the save has no statistics after ") + when);
        return;
    }
    // The statistics are one string of name and value pairs, such as "Gold:125|DayCount:3". Each
    // piece must have a colon and a finite number that reaches to its end: "Gold:12a" leaves the a
    // unread and is reported, and so is an empty piece between two bars.
    std::stringstream pairs((*stats)["s"].get<std::string>());
    std::string pair;
    int count = 0;
    while (std::getline(pairs, pair, '|')) {
        const auto colon = pair.find(':');
        char* end = nullptr;
        const double v = colon == std::string::npos ? NAN : std::strtod(pair.c_str() + colon + 1, &end);
        if (!std::isfinite(v) || !end || *end) problem(std::string("saved statistic '") + pair + "' after " + when);
        ++count;
    }
    // A string cut short can still hold pairs that read well, so their number is checked too.
    if (count < 100) problem(std::string("the save holds ") + std::to_string(count) + " statistics after " + when);
    const double savedGold = [&]() -> double {
        std::stringstream again((*stats)["s"].get<std::string>());
        std::string p;
        while (std::getline(again, p, '|'))
            if (p.rfind("Gold:", 0) == 0) return std::strtod(p.c_str() + 5, nullptr);
        return NAN;
    }();
    // The difference may be one millionth of the saved amount, since the text form can round: at
    // 5,000,000 Gold that is 5. Below 1 Gold the margin stays at 0.000001. The test is written as
    // "not within" so that NaN, the answer when no Gold entry was found, also counts as a
    // difference.
    if (!(std::fabs(savedGold - PlayerData::Get(PlayerStat::Gold)) <= 1e-6 * std::max(1.0, savedGold)))
        problem(std::string("the saved Gold differs from the game's after ") + when);
}

void Session::sample() {
    lastSample_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart_).count();
    if (!opt_.onSample) return;
    // The second number in statm is the resident memory in pages. With pages of 4096 bytes, 25,000
    // of them come out as 100,000 KiB below. Where /proc doesn't exist, memory and open files stay
    // at zero.
    long rssPages = 0;
    if (std::ifstream statm("/proc/self/statm"); statm) {
        long size = 0;
        statm >> size >> rssPages;
    }
    int files = 0;
    std::error_code ec;
    // One entry per open descriptor, including the one that reads this directory. Errors end the
    // loop through ec and don't throw.
    for (auto it = std::filesystem::directory_iterator("/proc/self/fd", ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec))
        ++files;
    int objects = 0;
    app_->forEachObject([&](Object&) { ++objects; });
    const auto& tweens = engine::TweenManager::of(*app_);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart_).count();
    nlohmann::json line = {{"wallSeconds", wall},
                           {"gameSeconds", app_->time().time},
                           {"game", gamesDone_ + 1},
                           {"scene", scene()},
                           {"rssKiB", rssPages * (::sysconf(_SC_PAGESIZE) / 1024)},
                           {"openFiles", files},
                           {"objects", objects},
                           {"tweens", tweens.liveTweens() + tweens.liveSequences()},
                           {"routines", app_->routines().runningCount()},
                           {"animals", animalsOwned()}};
    opt_.onSample(line.dump());
}

// Draws the frame as it stands and keeps it, once per name.
void Session::shoot(const std::string& name) {
    // The name is marked as taken before the picture is drawn, so a picture that can't be written
    // is reported once and not tried again. Without a picture backend nothing is marked or drawn.
    if (!pictures_ || !shot_.insert(name).second) return;
    pictures_->render(*app_);
    const auto file = opt_.shotsDir / ("journey_" + name + ".png");
    if (!pictures_->saveScreenshot(*app_, file.string()))
        problem("picture not written: " + file.string());
    else if (opt_.verbose)
        std::printf("picture %s\n", file.c_str());
}

// ---- pointer and keys ---------------------------------------------------------------------

Object* Session::named(const std::string& name) {
    // Gives the first object of that name which is active along its whole parent chain, or null.
    // Since hidden ones don't count, callers also use it to ask whether something is open, as with
    // SkillCanvas.
    Object* found = nullptr;
    app_->forEachObject([&](Object& o) {
        if (!found && o.name() == name && o.activeInHierarchy() && !o.destroyed()) found = &o;
    });
    return found;
}

Vec2 Session::centreOf(Object& o) {
    // Something may have moved or appeared since the last layout, so positions are worked out
    // before the rectangle is read.
    app_->service<engine::UiService>().updateLayout();
    return engine::rectTransformOf(o).screenRect().center();
}

bool Session::onScreen(Object& o) {
    if (!o.activeInHierarchy() || o.destroyed()) return false;
    // Just the middle has to be on the screen, at least 2 pixels from the edge, because that is
    // the point click() aims at. A wide panel that is partly cut off still counts.
    const Vec2 c = centreOf(o);
    return c.x > 2.f && c.y > 2.f && c.x < app_->screen().width - 2.f && c.y < app_->screen().height - 2.f;
}

// What a hand over the object's middle would touch: the object itself (or a part of it), not
// something drawn over it.
bool Session::uncovered(Object& o) {
    engine::Graphic* top = app_->service<engine::UiService>().raycast(centreOf(o));
    if (!top) return true;  // nothing of the interface there: a world object (a tree, a farm)
    // Climbs from the topmost graphic to the root. If a button's caption is hit, its parent is the
    // button and the answer is true; a window lying over the button leads to another root or
    // branch and gives false.
    for (engine::Transform* t = &top->object().transform(); t; t = t->parent())
        if (&t->object() == &o) return true;
    return false;
}

// Why a click on the object would not reach it, for the problem line.
std::string Session::whyNot(Object* o) {
    // The questions follow the order of the tests in click(), with null first because the rest
    // look into the object. Called after a failed click, it describes the scene as it is then.
    if (!o) return "it is not there";
    if (!o->activeInHierarchy()) return "it is hidden";
    if (!onScreen(*o)) return "it is off the screen";
    if (engine::Graphic* top = app_->service<engine::UiService>().raycast(centreOf(*o)); top && !uncovered(*o)) {
        std::string modal;
        for (ModalBlocker* m : app_->findObjectsOfType<ModalBlocker>()) modal += " " + pathOf(m->object());
        return "'" + pathOf(top->object()) + "' lies over it" + (modal.empty() ? "" : ", for the open window" + modal);
    }
    return "it takes no click";
}

// A click as a hand makes it: over, down, up, each on its own frame.
bool Session::click(Object* o) {
    // The pointer stays where it is and no frame passes when the object can't be reached. A true
    // answer says that the click was made, not that the game acted on it, so callers check the
    // effect themselves.
    if (!o || !onScreen(*o) || !uncovered(*o)) return false;
    pointer_ = centreOf(*o);
    // Move, press and release get a frame each, so the game sees the pointer arrive and the button
    // change both ways. The object isn't used again after its middle is read, since the press may
    // destroy it.
    app_->input().setMousePosition(pointer_);
    step();
    app_->input().pressMouse(0);
    step();
    app_->input().releaseMouse(0);
    step();
    // A click often opens something that would be closed again before the next timed check, so the
    // labels are looked at right away.
    if (opt_.checkLabels) checkShownLabels();
    return true;
}

bool Session::clickNamed(const std::string& name) { return click(named(name)); }

void Session::movePointerTowards(Vec2 target) {
    const Vec2 d{target.x - pointer_.x, target.y - pointer_.y};
    const float len = std::sqrt(d.x * d.x + d.y * d.y);
    // One frame covers about 66.7 pixels, so a target 150 pixels away is reached on the third
    // call. Within that reach the pointer lands exactly on the target, which also avoids dividing
    // by a length of zero.
    const float reach = kPointerSpeed * kDt;
    if (len <= reach)
        pointer_ = target;
    else
        pointer_ = {pointer_.x + d.x / len * reach, pointer_.y + d.y / len * reach};
    app_->input().setMousePosition(pointer_);
}

bool Session::wipeClear() {
    auto* wipe = app_->findObjectOfType<SceneTransition>();
    // The panel has to lie wholly past the screen's height, give or take half a pixel, and no
    // scene may be waiting to load. Before that the wipe could cover the buttons and swallow a
    // click. A scene without a SceneTransition counts as not clear.
    return wipe && wipe->leafPanel->screenRect().yMin() >= static_cast<float>(app_->screen().height) - 0.5f &&
           !app_->loadPending();
}

bool Session::loadingDone() {
    LoadingScreenController* loading = LoadingScreenController::Instance.get();
    // A missing loading screen counts as finished, so only a pending scene or a loading screen
    // still at work holds the player back.
    return !app_->loadPending() && (!loading || !loading->isLoading());
}

// ---- the menu and the dialogue ------------------------------------------------------------

void Session::startAtMenu() {
    if (!waitUntil([&] { return scene() == "MainMenu" && wipeClear(); }, 10.f)) {
        problem("the main menu did not appear");
        return;
    }
    wait(0.5f);
    if (Object* ok = named("OK")) click(ok);  // the first start asks for a screen size
    wait(0.3f);
    if (!clickNamed("Play")) {
        problem("no Play button in the main menu");
        return;
    }
    // The scene's name changes before the wipe and the loading screen are gone, so all three are
    // awaited.
    if (!waitUntil([&] { return scene() == "HUBScene" && wipeClear() && loadingDone(); }, 20.f))
        problem("Play did not bring the hub");
}

void Session::readDialogue() {
    auto* vn = app_->findObjectOfType<VNManager>();
    // Does nothing without an open dialogue, so it can be called after any step that might start
    // one.
    if (!vn || !vn->isActive()) return;
    int lastNode = -1;
    for (int presses = 0; presses < 600 && vn->isActive() && !stopped(); ++presses) {
        // A node stays current over several presses, so it is recorded when it changes and not on
        // each turn. The list is kept for the first game alone.
        if (vn->currentNodeIndex() != lastNode) {
            lastNode = vn->currentNodeIndex();
            if (gamesDone_ == 0) result_.dialogueNodes.push_back(lastNode);
            if (opt_.verbose) std::printf("dialogue node %d\n", lastNode);
        }
        if (!vn->isTyping() && (lastNode == 0 || lastNode == 48)) shoot(lastNode == 0 ? "opening" : "closing");
        if (vn->askingForName()) {
            // The field is clicked first so that it receives the text, and Return confirms it.
            // Then the loop starts over, because the dialogue may have moved to another node.
            if (Object* field = named("Field")) click(field);
            app_->input().addText(opt_.playerName);
            step();
            app_->input().pressKey(engine::Key::Return);
            step();
            app_->input().releaseKey(engine::Key::Return);
            step();
            continue;
        }
        // Takes the first choice that is shown and can be pressed, so the same story always leads
        // down the same path.
        Object* choice = nullptr;
        if (Object* c = vn->choiceContainer.get())
            for (engine::Transform* t : c->transform().children())
                if (!choice && t->object().activeInHierarchy() && !t->object().destroyed())
                    if (auto* b = t->object().getComponentInChildren<engine::Button>())
                        if (b->interactable) choice = &b->object();
        if (choice) {
            click(choice);
            wait(0.1f);
            continue;
        }
        // Anywhere on the picture completes the line, or moves to the next.
        pointer_ = {app_->screen().width * 0.78f, app_->screen().height * 0.65f};
        app_->input().setMousePosition(pointer_);
        // While a line is being typed the press completes it, so a line can need two presses. The
        // wait of 15 frames leaves the game time to react before the state is read again.
        app_->input().pressMouse(0);
        step();
        app_->input().releaseMouse(0);
        wait(0.25f);
    }
    if (vn->isActive())
        problem("the dialogue did not end after 600 presses (node " + std::to_string(vn->currentNodeIndex()) + ")");
    wait(0.3f);
}

// ---- the hub --------------------------------------------------------------------------------

void Session::answerDayButtons() {
    auto* days = app_->findObjectOfType<DayManager>();
    if (!days) return;
    // A pulsing indicator asks for its button to be pressed. What opens may start a dialogue,
    // which has to be read to its end before the tree can be closed.
    if (days->isPulsing(days->SkillTreeIndicator) && days->SkillTreeButton) {
        click(days->SkillTreeButton.get());
        wait(0.3f);
        readDialogue();
        closeSkillTree();
    }
    if (days->isPulsing(days->AxeUpgradeIndicator) && days->AxeUpgradeButton) {
        click(days->AxeUpgradeButton.get());
        wait(0.3f);
        readDialogue();
        closeUpgradePanel();
    }
}

bool Session::goToIsland(int island) {
    auto* islands = app_->findObjectOfType<HubIslandsManager>();
    if (!islands) return false;
    // Each arrow click moves on by one island, so going from index 0 to 3 takes three turns. The
    // index is read again every time, and the limit of 8 ends the loop if a click has no effect.
    for (int tries = 0; tries < 8 && islands->islandIndex != island; ++tries) {
        const char* arrow = islands->islandIndex < island ? "Right" : "Left";
        if (!clickNamed(arrow)) {
            closeUpgradePanel();  // the panel lies over the arrows
            if (!clickNamed(arrow)) return false;
        }
        wait(1.2f);  // the camera slides over
    }
    return islands->islandIndex == island;
}

void Session::sellProducts() {
    auto* islands = app_->findObjectOfType<HubIslandsManager>();
    if (!islands) return;
    for (int island = 0; island < HubIslandsManager::kIslandCount && !stopped(); ++island) {
        // A lock statistic of 1 means the island is open.
        if (PlayerData::Get(HubIslandsManager::LockStat(island)) != 1.0) continue;
        // Hidden buttons are included here, to learn whether anything is in stock at all before
        // the camera moves. The second search, after the move, takes active buttons that are on
        // the screen.
        std::vector<ZQ_HoldButton*> holds;
        for (ZQ_HoldButton* h : app_->findObjectsOfType<ZQ_HoldButton>(true))
            if (PlayerData::Get(h->rewardMultiplierStat) > 0.0) holds.push_back(h);
        if (holds.empty()) continue;
        if (!goToIsland(island)) continue;
        for (ZQ_HoldButton* h : app_->findObjectsOfType<ZQ_HoldButton>()) {
            if (PlayerData::Get(h->rewardMultiplierStat) <= 0.0 || !onScreen(h->object())) continue;
            pointer_ = centreOf(h->object());
            app_->input().setMousePosition(pointer_);
            step();
            app_->input().pressMouse(0);
            // The hold lasts until the stock is gone, or for the button's own hold time plus two
            // seconds. With a hold time of 1.5 s the player lets go after 3.5 s at the latest and
            // moves on to the next button.
            const PlayerStat product = h->rewardMultiplierStat;
            const float hold = std::max(0.1f, PlayerData::GetFloat(h->holdDurationStat));
            waitUntil([&] { return PlayerData::Get(product) <= 0.0; }, hold + 2.f);
            app_->input().releaseMouse(0);
            step();
        }
    }
}

std::vector<Offer> Session::offers() {
    std::vector<Offer> out;
    const double gold = PlayerData::Get(PlayerStat::Gold);
    auto* days = app_->findObjectOfType<DayManager>();
    // Skills and axe upgrades become offers once their buttons are shown in the hub, since the
    // player has no way to reach them earlier.
    const bool treeButton = days && days->SkillTreeButton && days->SkillTreeButton->activeSelf();
    const bool axeButton = days && days->AxeUpgradeButton && days->AxeUpgradeButton->activeSelf();
    if (treeButton)
        for (SkillButton* s : app_->findObjectsOfType<SkillButton>(true)) {
            // What the node shows once the tree is open: its stored level and its needs.
            const int level = PlayerData::GetSkillLevel(s->skillId);
            if (s->IsBroken() || level >= s->MaxLevel()) continue;
            // One level in each required skill is enough; empty entries in the list are passed
            // over.
            bool needsMet = true;
            for (const auto& need : s->requiredSkills)
                if (need && PlayerData::GetSkillLevel(need->skillId) <= 0) needsMet = false;
            const auto* tree = SkillTreeManager::Instance.get();
            const bool finishNode = tree && std::any_of(tree->FinishGameSkills.begin(), tree->FinishGameSkills.end(),
                                                        [&](const auto& f) { return f.get() == s; });
            if (!needsMet || (finishNode && !s->object().activeSelf())) continue;
            // The stored level is also the index of the next price: at level 2 with costs 10, 20
            // and 40 the offer is 40.
            out.push_back(
                {"skill", s->skillId, s->xpCostsPerLevel[static_cast<std::size_t>(level)], -1, &s->object(), 0});
            out.back().gives = s->targetStat_SkillButton;
        }
    for (IslandLockButton* lock : app_->findObjectsOfType<IslandLockButton>(true)) {
        if (lock->locked || lock->refused() || PlayerData::Get(lock->lockStat) == 1.0) continue;
        if (lock->requiredValue > 0 && PlayerData::Get(lock->SkillTreeRequirementStat) < lock->requiredValue) continue;
        int island = -1;
        // The lock knows its statistic but not its island, so the index is found by comparing
        // statistics. Index 2 is written as "island 3" in reports.
        for (int i = 0; i < HubIslandsManager::kIslandCount; ++i)
            if (HubIslandsManager::LockStat(i) == lock->lockStat) island = i;
        out.push_back({"island", "island " + std::to_string(island + 1), static_cast<double>(lock->cost), island,
                       &lock->object(), 1});
        out.back().gives = lock->lockStat;
    }
    if (auto* farm = app_->findObjectOfType<ZQ_ProgressManager>())
        for (auto& bar : farm->progressBars) {
            // The index points at the price of the next animal. Once it reaches the number of
            // prices, the kind is sold out.
            if (!bar.spawnButton || bar.currentCostIndex >= static_cast<int>(bar.spawnCosts.size())) continue;
            if (PlayerData::Get(HubIslandsManager::LockStat(bar.requiredIslandIndex)) != 1.0) continue;
            out.push_back({"animal", std::string(ProgressBarTypeName(bar.barType)),
                           bar.spawnCosts[static_cast<std::size_t>(bar.currentCostIndex)], bar.requiredIslandIndex,
                           &bar.spawnButton->object(), 2});
            out.back().gives = GetAnimalCountStat(bar.barType);
        }
    if (auto* upgrades = app_->findObjectOfType<ZQ_AnimalUpgradeManager>(true))
        for (std::size_t island = 0; island < upgrades->animalUpgradeGroups.size(); ++island) {
            if (PlayerData::Get(HubIslandsManager::LockStat(static_cast<int>(island))) != 1.0) continue;
            for (auto& entry : upgrades->animalUpgradeGroups[island].entries)
                for (std::size_t k = 0; k < entry.buttons.size() && k < entry.stats.size(); ++k) {
                    // Buttons and statistics are matched by position, and the loop ends with the
                    // shorter list. The level is checked against the number of costs before it is
                    // used as an index.
                    const AnimalStatUpgrade& row = entry.stats[k];
                    const int level = row.CurrentLevel();
                    if (!entry.buttons[k] || row.IsMaxedAt(level) || level >= static_cast<int>(row.costs.size()))
                        continue;
                    out.push_back({"farm", std::string(PlayerStatName(row.stat)),
                                   row.costs[static_cast<std::size_t>(level)], static_cast<int>(island),
                                   entry.buttons[k]->button ? &entry.buttons[k]->button->object() : nullptr, 3});
                    out.back().gives = row.stat;
                }
        }
    if (auto* axe = app_->findObjectOfType<ZQ_AxeUpgradeManager>(true); axe && axeButton) {
        const int index = axe->AxeIndex();
        if (index < static_cast<int>(axe->axeUpgradeGroups.size())) {
            const AxeUpgradeGroup& group = axe->axeUpgradeGroups[static_cast<std::size_t>(index)];
            for (std::size_t k = 0; k < group.stats.size() && k < axe->upgradeButtons.size(); ++k) {
                const AxeStatUpgrade& row = group.stats[k];
                const int level = row.CurrentLevel();
                if (!axe->upgradeButtons[k] || row.IsMaxedAt(level) || level >= static_cast<int>(row.costs.size()))
                    continue;
                out.push_back({"axe", std::string(PlayerStatName(row.stat)), row.costs[static_cast<std::size_t>(level)],
                               -1, axe->upgradeButtons[k]->button ? &axe->upgradeButtons[k]->button->object() : nullptr,
                               4});
                out.back().gives = row.stat;
            }
            // The next axe is offered when this one is fully upgraded and both a further group and
            // a price exist. At index 0 that is "axe 2" for the first price in the list.
            if (group.AllMaxed() && index + 1 < static_cast<int>(axe->axeUpgradeGroups.size()) &&
                index < static_cast<int>(axe->axeIndexUpgradeCosts.size()) && axe->axeUpgradeButton) {
                out.push_back({"nextAxe", "axe " + std::to_string(index + 2),
                               static_cast<double>(axe->axeIndexUpgradeCosts[static_cast<std::size_t>(index)]), -1,
                               axe->axeUpgradeButton.get(), 5});
                out.back().gives = PlayerStat::AxeIndex;
            }
        }
    }
    // Offers without a target are rows whose button isn't set. They go out together with those
    // that cost more than the Gold at hand, so whatever is left can be tried.
    std::erase_if(out, [&](const Offer& o) { return o.price > gold || !o.target; });
    // Cheapest first, and at the same price by order: a skill for 50 comes before an animal for
    // 50, and both come after an axe upgrade for 40. The stable sort keeps equal entries as they
    // were found, which keeps a game repeatable.
    std::stable_sort(out.begin(), out.end(), [](const Offer& a, const Offer& b) {
        return a.price != b.price ? a.price < b.price : a.order < b.order;
    });
    return out;
}

void Session::openSkillTree() {
    Object* canvas = named("SkillCanvas");
    if (canvas) return;
    // The upgrade panel can cover the tree's button, so it is closed before the click.
    closeUpgradePanel();
    auto* days = app_->findObjectOfType<DayManager>();
    if (days && days->SkillTreeButton) click(days->SkillTreeButton.get());
    wait(0.5f);
    readDialogue();
}

// Drags the tree's background until the node sits well inside the screen, as a hand pans a map.
bool Session::bringIntoView(Object& node) {
    const float w = static_cast<float>(app_->screen().width), h = static_cast<float>(app_->screen().height);
    for (int tries = 0; tries < 4; ++tries) {
        if (!node.activeInHierarchy()) return false;
        const Vec2 at = centreOf(node);
        // On a 1920x1080 screen the node has to lie between 192 and 1728 across and between 108
        // and 864 in height, with nothing over it. A node already there needs no drag.
        if (at.x > 0.1f * w && at.x < 0.9f * w && at.y > 0.1f * h && at.y < 0.8f * h && uncovered(node)) return true;
        // A grip on the background: a point whose topmost graphic is the tree's own.
        Object* tree = named("Tree");
        if (!tree) return false;
        // Minus one stands for "no grip found yet" and also ends both loops once a point is found.
        // The grid goes in steps of a twentieth of the screen, and a point on a node or another
        // graphic won't do, as the press would go to that instead.
        Vec2 grip{-1.f, -1.f};
        for (float gy = 0.2f; gy < 0.8f && grip.x < 0; gy += 0.05f)
            for (float gx = 0.1f; gx < 0.9f && grip.x < 0; gx += 0.05f) {
                engine::Graphic* top = app_->service<engine::UiService>().raycast({gx * w, gy * h});
                if (top && &top->object() == tree) grip = {gx * w, gy * h};
            }
        if (grip.x < 0) return false;
        const Vec2 goal{0.5f * w, 0.45f * h};
        // The pointer travels by the distance the node is missing: a node at x 2400 with its goal
        // at 960 needs a pull of 1440 to the left. It goes in 20 steps of 72 pixels, one per
        // frame, so the game sees a drag and not a jump.
        const Vec2 move{goal.x - at.x, goal.y - at.y};
        pointer_ = grip;
        app_->input().setMousePosition(pointer_);
        step();
        app_->input().pressMouse(0);
        step();
        for (int i = 1; i <= 20; ++i) {
            pointer_ = {grip.x + move.x * i / 20.f, grip.y + move.y * i / 20.f};
            app_->input().setMousePosition(pointer_);
            step();
        }
        wait(0.2f);  // hold still, so the release throws nothing
        app_->input().releaseMouse(0);
        wait(0.5f);
    }
    return false;
}

void Session::closeSkillTree() {
    Object* canvas = named("SkillCanvas");
    if (!canvas) return;
    if (engine::Transform* close = canvas->transform().find("Top/Close")) click(&close->object());
    wait(0.5f);
}

bool Session::openUpgradePanel(bool axe, int island) {
    auto* hub = app_->findObjectOfType<HubSceneUI>();
    if (!hub || !hub->panel) return false;
    Object& panel = hub->panel->object();
    const std::string tab = axe ? "AxeTab" : "FarmTab";
    // The tab being active isn't enough, because the panel can be active while it sits off the
    // screen. Both have to hold, before the click and again after it.
    auto tabShown = [&] {
        engine::Transform* t = panel.transform().find(tab);
        return t && t->object().activeInHierarchy() && onScreen(panel);
    };
    if (tabShown()) return true;
    if (axe) {
        auto* days = app_->findObjectOfType<DayManager>();
        if (!days || !days->AxeUpgradeButton) return false;
        // With the panel already open on the other tab, a click on this tab's button is enough.
        // Otherwise it is opened from the hub.
        if (onScreen(panel))
            clickNamed("AxeTabButton");
        else
            click(days->AxeUpgradeButton.get());
    } else {
        if (onScreen(panel)) {
            clickNamed("FarmTabButton");
        } else {
            auto* farm = app_->findObjectOfType<ZQ_ProgressManager>();
            Object* opener = nullptr;
            if (farm)
                for (auto& bar : farm->progressBars)
                    if (bar.requiredIslandIndex == island && bar.UpgaradeButton && onScreen(*bar.UpgaradeButton))
                        opener = bar.UpgaradeButton.get();
            // The farm's panel opens from a button beside an animal bar, and it must be one of
            // this island's bars on the screen. buy() goes to the island before it comes here for
            // that reason.
            if (!opener) return false;
            click(opener);
        }
    }
    wait(0.6f);
    readDialogue();
    return tabShown();
}

void Session::closeUpgradePanel() {
    auto* hub = app_->findObjectOfType<HubSceneUI>();
    // With the panel off the screen there is nothing to close and no time passes, so callers
    // needn't ask first.
    if (!hub || !hub->panel || !onScreen(hub->panel->object())) return;
    if (engine::Transform* close = hub->panel->object().transform().find("Close")) click(&close->object());
    wait(0.6f);
}

bool Session::buy(const Offer& offer) {
    if (offer.kind == "skill") {
        openSkillTree();
        if (!bringIntoView(*offer.target)) return false;
    } else {
        // Everything outside the tree needs the tree closed, then the right island, and then the
        // panel open for farm and axe or closed for islands and animals. The order matters, since
        // an open window would take the clicks meant for the arrows.
        closeSkillTree();
        if (offer.island >= 0 && !goToIsland(offer.island)) return false;
        if (offer.kind == "farm" && !openUpgradePanel(false, offer.island)) return false;
        if ((offer.kind == "axe" || offer.kind == "nextAxe") && !openUpgradePanel(true, -1)) return false;
        if (offer.kind == "island" || offer.kind == "animal") closeUpgradePanel();
    }
    if (stopped()) return false;
    const double before = PlayerData::Get(PlayerStat::Gold);
    const double price = offer.price;
    const int skillBefore = offer.kind == "skill" ? PlayerData::GetSkillLevel(offer.what) : 0;
    std::vector<double> statsBefore(kPlayerStatCount);
    for (std::size_t i = 0; i < kPlayerStatCount; ++i) statsBefore[i] = PlayerData::Get(static_cast<PlayerStat>(i));
    // Marks the time in which Gold may fall. It lasts through the click and the 0.1 s after it, so
    // a payment a few frames late still counts, and it is cleared before the first return because
    // the offer belongs to the caller.
    buying_ = &offer;
    takenDuringPurchase_.clear();
    const bool clicked = click(offer.target);
    wait(0.1f);
    buying_ = nullptr;
    if (!clicked) {
        problem("the " + offer.kind + " offer '" + offer.what + "' cannot be clicked: " + whyNot(offer.target));
        return false;
    }
    // Paid once: one fall of Gold by the price (none for a free one), and something delivered.
    const bool paidRight = price == 0.0 ? takenDuringPurchase_.empty()
                                        : takenDuringPurchase_.size() == 1 &&
                                              std::fabs(takenDuringPurchase_[0] - price) <= 1e-6 * std::max(1.0, price);
    // Delivered once: the statistic the offer moves has moved (a count, a lock or the axe by
    // exactly one), and a skill is one level up.
    const double gaveBefore = statsBefore[static_cast<std::size_t>(offer.gives)];
    const double gaveAfter = PlayerData::Get(offer.gives);
    bool delivered = gaveAfter != gaveBefore;
    // These statistics are counts, so the purchase has to add exactly one: going from 3 to 5
    // animals is reported just like staying at 3.
    if (offer.kind == "animal" || offer.kind == "nextAxe") delivered = gaveAfter == gaveBefore + 1.0;
    if (offer.kind == "island") delivered = gaveAfter == 1.0;
    if (offer.kind == "skill") delivered = PlayerData::GetSkillLevel(offer.what) == skillBefore + 1;
    if (paidRight && !delivered) {
        problem("buying " + offer.kind + " '" + offer.what + "' at " + std::to_string(price) + " did not deliver it (" +
                std::string(PlayerStatName(offer.gives)) + " " + std::to_string(gaveBefore) + " -> " +
                std::to_string(gaveAfter) + ")");
        return false;
    }
    if (!paidRight) {
        std::string taken;
        for (double t : takenDuringPurchase_) taken += " " + std::to_string(t);
        problem("buying " + offer.kind + " '" + offer.what + "' at " + std::to_string(price) +
                " took:" + (taken.empty() ? " nothing" : taken) + " (Gold " + std::to_string(before) + ")");
        return false;
    }
    // Counted after payment and delivery have both been confirmed, so the totals hold completed
    // purchases alone.
    ++result_.purchases;
    ++result_.purchasesByKind[offer.kind];
    ++purchasesThisVisit_;
    spentThisVisit_ += price;
    if (opt_.verbose) std::printf("  bought %s %s for %.0f\n", offer.kind.c_str(), offer.what.c_str(), price);
    checkSave("a purchase");
    return true;
}

void Session::shop() {
    // Offers that didn't work out, by kind and name. Without this list the cheapest of them would
    // be chosen again on each turn; the next visit starts with an empty list and tries them once
    // more.
    std::set<std::string> failed;
    for (int n = 0; n < 400 && !stopped() && (pastEnding_ || !(opt_.goal == Goal::Ending && goalReached())); ++n) {
        answerDayButtons();
        // Worked out again for each turn, as a purchase changes the Gold, the next price and what
        // is unlocked, and may replace the objects an offer points to.
        std::vector<Offer> all = offers();
        std::erase_if(all, [&](const Offer& o) { return failed.count(o.kind + o.what); });
        if (all.empty()) break;
        if (!buy(all.front())) failed.insert(all.front().kind + all.front().what);
        readDialogue();  // the tree's completion starts the closing
    }
    closeSkillTree();
    closeUpgradePanel();
}

void Session::visitHub() {
    if (!waitUntil([&] { return scene() == "HUBScene" && loadingDone(); }, 30.f)) {
        problem("the hub did not finish loading");
        return;
    }
    wait(0.5f);
    // Has to come before anything is opened or bought, or the count would include pieces of this
    // visit.
    checkHubGrowth();
    readDialogue();
    answerDayButtons();
    // Started anew for each visit; the run that follows stores these numbers in its record as what
    // was bought before it.
    purchasesThisVisit_ = 0;
    spentThisVisit_ = 0.0;
    // Selling comes before shopping so that the Gold it brings can be spent on this visit.
    sellProducts();
    shop();
}

// ---- a run ----------------------------------------------------------------------------------

void Session::playARun() {
    readDialogue();
    auto* hub = app_->findObjectOfType<HubSceneUI>();
    Object* play = hub ? named("Play") : nullptr;
    if (!play || !click(play)) {
        problem("no Play button in the hub");
        // Without a way into a run the game can't continue, so the session gives up instead of
        // trying again until the time limit.
        giveUp_ = true;
        return;
    }
    if (!waitUntil([&] { return scene() != "HUBScene" && GatheringSceneUI::Instance; }, 30.f)) {
        problem("Play did not start a run");
        giveUp_ = true;
        return;
    }
    // Kept now, because the record is written after the run, when the scene may be changing.
    const std::string level = scene();
    if (!waitUntil([&] { return GatheringSceneUI::Instance && GatheringSceneUI::Instance->isCountdownRunning; }, 30.f))
        problem("the run's countdown did not start");

    // Sweep: the nearest standing tree, until the field is bare or the time is up.
    float bare = 0.f;
    bool ended = false;
    // At most 36,000 frames, ten minutes of game time, in case a run never ends. The interface and
    // the camera are fetched again on each frame because the scene can close under the loop.
    for (int frame = 0; frame < 60 * 600 && !stopped(); ++frame) {
        GatheringSceneUI* ui = GatheringSceneUI::Instance.get();
        if (!ui || ui->endSequenceStarted()) break;
        engine::Camera* cam = engine::Camera::main();
        Vec2 best{};
        float bestDistance = 1e30f;
        for (ZQ_TreeChopController* tree : app_->findObjectsOfType<ZQ_TreeChopController>()) {
            if (!cam) break;
            const Vec2 at = cam->worldToScreenPoint(tree->object().transform().position()).xy();
            // The distance is measured on the screen and left squared, which is enough for
            // comparing. If bestDistance still has its huge starting value, no tree is standing.
            const float dx = at.x - pointer_.x, dy = at.y - pointer_.y;
            const float d = dx * dx + dy * dy;
            if (d < bestDistance) {
                bestDistance = d;
                best = at;
            }
        }
        if (std::getenv("TF_PLAYER_SWEEP") && frame % 30 == 0)
            std::printf("    sweep %d: trees %zu cam %d pointer %.0f,%.0f best %.0f,%.0f left %.1f\n", frame,
                        app_->findObjectsOfType<ZQ_TreeChopController>().size(), cam != nullptr, pointer_.x, pointer_.y,
                        best.x, best.y, GatheringSceneUI::timeLeft);
        if (level != "Level1" && frame == 150 && PlayerData::Get(PlayerStat::AutoMouseCount) >= 3 &&
            PlayerData::Get(PlayerStat::BeamCount) >= 3)
            shoot("late_run");
        if (bestDistance < 1e30f) {
            bare = 0.f;
            movePointerTowards(best);
        } else {
            bare += kDt;
        }
        // Half a second without a tree is asked for, so that a short gap between trees doesn't end
        // the run. The button gets a single try, and the loop then goes on without a step, as
        // click() has already played its frames.
        if (bare > 0.5f && !ended) {
            if (ui->endSessionBtn && ui->endSessionBtn->activeInHierarchy()) {
                if (click(ui->endSessionBtn.get())) ++result_.finishPresses;
                ended = true;
                continue;
            }
        }
        step();
    }
    if (!waitUntil([&] { return GatheringSceneUI::Instance && GatheringSceneUI::Instance->paid(); }, 60.f)) {
        problem("the run was never paid out");
        giveUp_ = true;
        return;
    }
    GatheringSceneUI* ui = GatheringSceneUI::Instance.get();
    RunRecord rec;
    rec.run = ++result_.runs;
    ++runsThisGame_;
    rec.level = level;
    rec.payout = ui->paidTotal();
    rec.purchasesBefore = purchasesThisVisit_;
    rec.spentBefore = spentThisVisit_;
    // Counts the runs in a row before which nothing was bought. Purchases of 0, 2, 0 and 0 give 1,
    // 0, 1 and 2, so the longest stretch is 2.
    drought_ = purchasesThisVisit_ > 0 ? 0 : drought_ + 1;
    result_.longestDrought = std::max(result_.longestDrought, drought_);
    checkSave("a run");

    // The end panel counts up and pops its buttons in; Skills when a skill is affordable.
    Object* leave = nullptr;
    // The button has to have grown to nearly full size before it is clicked. A timeout isn't
    // reported here: the click below then fails and reports it.
    waitUntil(
        [&] {
            Object* up = ui->upgradeButton.get();
            return up && up->activeInHierarchy() && up->transform().localScale().x > 0.95f;
        },
        20.f);
    wait(0.5f);
    // Now and then the way to the skill tree, which opens it on arrival.
    const bool viaSkills = PlayerData::Get(PlayerStat::DayCount) >= 3 && result_.runs % 4 == 0;
    // From day 3 on, runs 4, 8, 12 and so forth leave through the skills button if there is one,
    // so both ways back to the hub get used.
    leave = viaSkills && ui->abilitiesButton ? ui->abilitiesButton.get() : ui->upgradeButton.get();
    if (!click(leave)) {
        problem("the end panel has no button to leave by");
        giveUp_ = true;
        return;
    }
    rec.day = static_cast<int>(PlayerData::Get(PlayerStat::DayCount));
    rec.gameSeconds = app_->time().time - gameStart_;
    rec.goldAfterRun = PlayerData::Get(PlayerStat::Gold);
    // The first game's runs are kept for the caller; later games (a soak) go to the log only,
    // so the player's own memory stays flat however long it plays.
    if (gamesDone_ == 0) result_.history.push_back(rec);
    if (opt_.verbose)
        std::printf("run %d (%s) day %d at %.0f s: +%.0f Gold, now %.0f; %d bought before it\n", rec.run, level.c_str(),
                    rec.day, rec.gameSeconds, rec.payout, rec.goldAfterRun, rec.purchasesBefore);
    if (!opt_.logFile.empty()) {
        // Opened and closed for each record, so finished runs are on disk even if the process is
        // stopped in the middle of a game.
        std::ofstream out(opt_.logFile, std::ios::app);
        out << nlohmann::json{{"game", gamesDone_ + 1},
                              {"run", rec.run},
                              {"day", rec.day},
                              {"level", rec.level},
                              {"gameSeconds", rec.gameSeconds},
                              {"payout", rec.payout},
                              {"gold", rec.goldAfterRun},
                              {"purchases", rec.purchasesBefore},
                              {"spent", rec.spentBefore},
                              {"purchasesTotal", result_.purchases}}
                   .dump()
            << "\n";
    }
    if (!waitUntil([&] { return scene() == "HUBScene"; }, 30.f)) problem("the end panel did not lead to the hub");
}

bool Session::goalReached() {
    // Counts the runs of the current game, not of the whole session, so each game in a row has to
    // play its own.
    if (opt_.goal == Goal::FirstDays) return runsThisGame_ >= opt_.firstDaysRuns;
    auto* vn = app_->findObjectOfType<VNManager>();
    return PlayerData::Get(PlayerStat::VNIndex) >= 49.0 && (!vn || !vn->isActive());
}

// The developer panel's save reset, from the main menu, as a tester starts over.
void Session::resetForNewGame() {
    waitUntil([&] { return loadingDone(); }, 10.f);
    app_->input().pressKey(engine::Key::Escape);
    step();
    app_->input().releaseKey(engine::Key::Escape);
    wait(0.5f);
    if (!clickNamed("MainMenu")) {
        problem("no way back to the main menu for a new game");
        giveUp_ = true;
        return;
    }
    if (!waitUntil([&] { return scene() == "MainMenu" && wipeClear(); }, 20.f)) {
        problem("the main menu did not come back");
        giveUp_ = true;
        return;
    }
    wait(0.5f);
    if (Object* ok = named("OK")) click(ok);  // the size question comes back after a reset
    wait(0.3f);
    // The reset takes the Gold away without a purchase. This flag keeps the watch from reporting
    // it and must stay set until the wait is over.
    resetting_ = true;
    Object* resetButton = named("ResetSave");
    // Asked before the click, because the reset changes the menu and the reason couldn't be found
    // out afterwards.
    const std::string why = whyNot(resetButton);
    const bool reset = click(resetButton);
    wait(2.5f);  // the data-deleted note holds the menu for two seconds
    resetting_ = false;
    lastGold_ = PlayerData::Get(PlayerStat::Gold);
    if (!reset) {
        problem("the developer panel's reset cannot be clicked: " + why);
        giveUp_ = true;
        return;
    }
    if (Object* ok = named("OK")) click(ok);
    wait(0.3f);
}

// After the ending: a few more days until the fifth island's farm is full, then its picture and
// the completed skill tree's.
void Session::pictureTheFinishedFarm() {
    auto* farm = app_->findObjectOfType<ZQ_ProgressManager>();
    auto pigsFull = [&] {
        // Fetched anew each time, since the hub is left and built again between the extra runs.
        farm = app_->findObjectOfType<ZQ_ProgressManager>();
        if (!farm) return false;
        for (auto& bar : farm->progressBars)
            if (bar.barType == ProgressBarType::Pig)
                return bar.currentCostIndex >= static_cast<int>(bar.spawnCosts.size());
        return false;
    };
    // The goal is already reached here, and shop() would stop before its first purchase without
    // this flag.
    pastEnding_ = true;
    for (int extra = 0; extra < 40 && !pigsFull() && !stopped(); ++extra) {
        playARun();
        visitHub();
    }
    closeSkillTree();
    closeUpgradePanel();
    // Islands are numbered from zero, so 4 is the fifth.
    if (goToIsland(4)) {
        wait(4.f);  // the animals wander out
        shoot("island5_farm");
    }
    openSkillTree();
    wait(1.f);
    shoot("skill_tree");
    closeSkillTree();
    pastEnding_ = false;
}

Result Session::run() {
    setup();
    for (int game = 0; game < opt_.games && !stopped(); ++game) {
        if (game > 0) {
            const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart_).count();
            // The wall limit is looked at between games, so a game that has begun is played to its
            // end. Zero turns the limit off.
            if (opt_.wallLimitSeconds > 0 && wall >= opt_.wallLimitSeconds) break;
            resetForNewGame();
            if (stopped()) break;
        }
        // The app's clock runs on through all games, so each game's time is measured from its own
        // start. The hub baselines are forgotten as well, because a new farm starts with other
        // objects.
        gameStart_ = app_->time().time;
        runsThisGame_ = 0;
        hubArrivals_ = 0;
        hubBaseline_[0] = hubBaseline_[1] = -1;
        startAtMenu();
        readDialogue();
        while (!stopped()) {
            visitHub();  // after the last run of the first days too: its purchases count
            if (stopped() || goalReached()) break;
            if (app_->time().time - gameStart_ > opt_.maxGameHours * 3600.0) {
                problem("the goal was not reached in " + std::to_string(opt_.maxGameHours) + " hours of play");
                break;
            }
            playARun();
        }
        if (goalReached()) {
            ++gamesDone_;
            // Taken before the pictures, whose extra days would otherwise be added to the time and
            // the runs in the log.
            const double endingSeconds = app_->time().time - gameStart_;
            const int endingRuns = runsThisGame_;
            // The goal and its figures come from the first game. Later games add to the totals and
            // to the list of problems.
            if (game == 0) {
                result_.reachedGoal = true;
                result_.gameSecondsToEnding = app_->time().time - gameStart_;
                result_.runsToEnding = runsThisGame_;
                if (pictures_) pictureTheFinishedFarm();
            }
            if (!opt_.logFile.empty() && opt_.goal == Goal::Ending) {
                std::ofstream out(opt_.logFile, std::ios::app);
                out << nlohmann::json{{"game", gamesDone_},
                                      {"ending", true},
                                      {"gameSeconds", endingSeconds},
                                      {"runs", endingRuns},
                                      {"gold", PlayerData::Get(PlayerStat::Gold)}}
                           .dump()
                    << "\n";
            }
        }
    }
    result_.games = gamesDone_;
    // The clock has to be read before teardown(), which destroys the app.
    result_.gameSeconds = app_->time().time;
    result_.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart_).count();
    teardown();
    return result_;
}

}  // namespace

// Each call builds its own session, so no totals or reported faults carry over from an earlier
// one.
Result play(const Options& options) {
    Session session(options);
    return session.run();
}

}  // namespace player
