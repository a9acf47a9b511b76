// timberfarm-player: plays the game headless from an empty data folder and reports what it saw.
//   timberfarm-player [--seed N] [--lang CODE] [--goal first-days|ending] [--runs N]
//                     [--data-dir DIR] [--content DIR] [--log FILE] [--samples FILE] [--games N]
//                     [--minutes M] [--sample-seconds S] [--max-hours H] [--no-labels] [--label-seconds S] [--shots
//                     DIR] [--verbose] [--help]
// Exit 0 when the goal was reached with every check holding (or after --help), 1 otherwise, 2 for a
// bad command line.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

#include "tools/player/player.h"

namespace {

const char* const kUsage =
    "usage: timberfarm-player [--seed N] [--lang CODE] [--goal first-days|ending] [--runs N]\n"
    "                         [--data-dir DIR] [--content DIR] [--log FILE] [--samples FILE] [--games N]\n"
    "                         [--minutes M] [--sample-seconds S] [--max-hours H] [--no-labels]\n"
    "                         [--label-seconds S] [--shots DIR] [--verbose] [--help]\n";

// The text must be used up to its last character: "12x" stops strtod at the x and fails, and an
// empty text fails because end never moves from its start. The comparison out >= 0 turns away
// negative numbers and NaN alike. The result is written to out even when the answer is false, so
// callers use it after a true answer.
bool number(const char* text, double& out) {
    char* end = nullptr;
    out = std::strtod(text, &end);
    return end && !*end && end != text && out >= 0;
}

}  // namespace

// Arguments are read left to right into the options, so a repeated option keeps its last value.
// Options that take a value step i past it themselves.
int main(int argc, char** argv) {
    player::Options o;
    std::string samples;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        double v = 0;
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (a == "--verbose") {
            o.verbose = true;
        } else if (a == "--no-labels") {
            o.checkLabels = false;
        } else if (!hasValue) {
            // Options that stand alone are tested above this branch, so a last argument that gets
            // here has nothing after it. The branches below can therefore read argv[i + 1] without
            // a test of their own.
            std::cerr << "timberfarm-player: unknown option or missing value: " << a << "\n" << kUsage;
            return 2;
        } else if (a == "--seed" && number(argv[i + 1], v)) {
            // A value that is no number makes the condition false, and the argument falls through
            // to the bad-option branch at the end.
            o.seed = static_cast<std::uint32_t>(v), ++i;
        } else if (a == "--lang") {
            o.language = argv[++i];
        } else if (a == "--goal") {
            const std::string g = argv[++i];
            if (g != "first-days" && g != "ending") {
                std::cerr << "timberfarm-player: --goal is first-days or ending\n";
                return 2;
            }
            o.goal = g == "ending" ? player::Goal::Ending : player::Goal::FirstDays;
        } else if (a == "--runs" && number(argv[i + 1], v)) {
            o.firstDaysRuns = static_cast<int>(v), ++i;
        } else if (a == "--content") {
            o.contentDir = argv[++i];
        } else if (a == "--shots") {
            o.shotsDir = argv[++i];
        } else if (a == "--data-dir") {
            o.dataDir = argv[++i];
        } else if (a == "--log") {
            o.logFile = argv[++i];
        } else if (a == "--samples") {
            samples = argv[++i];
        } else if (a == "--games" && number(argv[i + 1], v)) {
            o.games = static_cast<int>(v), ++i;
        } else if (a == "--minutes" && number(argv[i + 1], v)) {
            // Minutes on the command line become seconds here: --minutes 2 sets a limit of 120.
            o.wallLimitSeconds = v * 60.0, ++i;
        } else if (a == "--sample-seconds" && number(argv[i + 1], v) && v > 0) {
            o.sampleWallSeconds = v, ++i;
        } else if (a == "--label-seconds" && number(argv[i + 1], v)) {
            // Zero is accepted here, unlike for --sample-seconds, and makes the labels be checked
            // on each frame.
            o.labelCheckSeconds = v, ++i;
        } else if (a == "--max-hours" && number(argv[i + 1], v)) {
            o.maxGameHours = v, ++i;
        } else {
            std::cerr << "timberfarm-player: bad option or value: " << a << " " << argv[i + 1] << "\n";
            return 2;
        }
    }
    // The log is emptied once here because the session opens it in append mode for each record.
    if (!o.logFile.empty()) std::ofstream(o.logFile, std::ios::trunc);
    std::ofstream sampleOut;
    if (!samples.empty()) {
        sampleOut.open(samples, std::ios::trunc);
        // The callback holds sampleOut by reference, so the stream is declared outside the block
        // and outlives play(). Flushing after each line lets the file be followed during a long
        // game.
        o.onSample = [&](const std::string& line) { sampleOut << line << "\n" << std::flush; };
    }
    const player::Result r = player::play(o);
    std::printf("games %d, runs %d, purchases %d, frames %ld\n", r.games, r.runs, r.purchases, r.frames);
    for (const auto& [kind, n] : r.purchasesByKind) std::printf("  %s: %d\n", kind.c_str(), n);
    // The speed is game time over wall time: 7200 game seconds in 60 wall seconds print as 120x. A
    // wall time of zero prints 0 instead of dividing.
    std::printf("game time %.0f s (%.2f h), wall %.1f s, %.0fx real time\n", r.gameSeconds, r.gameSeconds / 3600.0,
                r.wallSeconds, r.wallSeconds > 0 ? r.gameSeconds / r.wallSeconds : 0.0);
    if (r.reachedGoal)
        std::printf("goal reached after %.0f s of play (%.2f h) and %d runs\n", r.gameSecondsToEnding,
                    r.gameSecondsToEnding / 3600.0, r.runsToEnding);
    std::printf("runs ended by the end-run button on a bare field: %d\n", r.finishPresses);
    std::printf("longest stretch of runs with nothing bought: %d\n", r.longestDrought);
    std::printf("peaks: %d objects, %d tweens, %d routines\n", r.peakObjects, r.peakTweens, r.peakRoutines);
    for (const std::string& p : r.problems) std::printf("PROBLEM: %s\n", p.c_str());
    // Reaching the goal is not enough for exit code 0: one recorded problem makes it 1.
    return r.reachedGoal && r.problems.empty() ? 0 : 1;
}
