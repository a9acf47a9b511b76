#pragma once
// A headless player: it starts the real game on a data folder and plays it through the pointer
// and keys alone, as a person would, at a fixed time step, from one seed. In the menu it presses
// Play; it reads the dialogue through (typing a name, taking the first choice); in the hub it
// answers the day's pulsing buttons, sells what the farm made, then buys the cheapest thing it
// can afford, again and again; in a run it keeps the hit circle on the nearest standing tree and
// presses the end-run button once the field is bare. Every frame it checks the game: no error
// logged, every statistic finite, Gold never below zero, each purchase paid exactly once, object,
// tween and routine counts bounded, the save readable after each change, and the labels on show
// taken from complete translations and inside their boxes.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine {
class App;
}

namespace player {

enum class Goal {
    FirstDays,  // the opening, a few runs, the first purchases, the day-gated buttons
    Ending,     // the closing dialogue's last line
};

struct Options {
    std::uint32_t seed = 1;
    std::string language = "en";
    Goal goal = Goal::FirstDays;
    int firstDaysRuns = 3;
    // Empty: a fresh temporary folder, removed afterwards.
    std::filesystem::path dataDir;
    // The game's content folder; empty: installed beside the program, else the build's.
    std::filesystem::path contentDir;
    // One JSON line per run (and one for the ending); empty: none.
    std::filesystem::path logFile;
    std::string playerName = "Ada";
    // Give up after this much game time.
    double maxGameHours = 8.0;
    // Labels are checked this often (game seconds; 0: every frame), and after every click.
    double labelCheckSeconds = 0.0;
    bool checkLabels = true;
    // Games in a row on one App: each after the first starts from the developer panel's reset.
    int games = 1;
    // Stop starting new games after this much wall time (0: no limit).
    double wallLimitSeconds = 0.0;
    // Called every `sampleWallSeconds` of wall time with a JSON line of samples (memory, open
    // files, objects, tweens, routines).
    std::function<void(const std::string&)> onSample;
    double sampleWallSeconds = 60.0;
    // Pictures of the journey (the opening, a late run with helpers, the farm of the fifth
    // island, the completed skill tree, the closing) as journey_*.png here; empty: none. Needs
    // SDL's video (the offscreen driver is enough); frames are drawn only for the pictures.
    std::filesystem::path shotsDir;
    // Called after every frame (tests put faults into the game with it).
    std::function<void(engine::App&, long frame)> onFrame;
    // Echo progress lines (run ends, purchases) on standard output.
    bool verbose = false;
};

struct RunRecord {
    int run = 0;
    int day = 0;
    std::string level;
    double gameSeconds = 0.0;  // at the run's end
    double payout = 0.0;
    double goldAfterRun = 0.0;
    int purchasesBefore = 0;  // bought in the hub visit before this run
    double spentBefore = 0.0;
};

struct Result {
    bool reachedGoal = false;
    std::vector<std::string> problems;  // empty when every check held
    int games = 0;
    int runs = 0;
    int purchases = 0;
    std::map<std::string, int> purchasesByKind;
    std::vector<int> dialogueNodes;  // in the order they started, in the first game
    double gameSeconds = 0.0;
    double gameSecondsToEnding = 0.0;  // of the first game
    int runsToEnding = 0;
    long frames = 0;
    double wallSeconds = 0.0;
    int finishPresses = 0;   // runs ended early by the end-run button on a bare field
    int longestDrought = 0;  // most runs in a row with nothing bought before them
    int peakObjects = 0, peakTweens = 0, peakRoutines = 0;
    std::vector<RunRecord> history;  // the first game's runs
};

Result play(const Options& options);

}  // namespace player
