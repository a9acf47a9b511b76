// The first days of a new game as the headless player plays them, through the pointer and keys
// only: the opening with the name, three runs, the first purchases and the day-gated buttons,
// with the player's own checks at every frame.
#include "tools/player/player.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/ui/label.h"
#include "game/player_data/player_data.h"

namespace {

struct Case {
    const char* language;
    std::uint32_t seed;
};

class FirstDays : public ::testing::TestWithParam<Case> {};

bool played(const player::Result& r, int node) {
    return std::find(r.dialogueNodes.begin(), r.dialogueNodes.end(), node) != r.dialogueNodes.end();
}

TEST_P(FirstDays, OpeningThreeRunsFirstPurchasesAndTheDayButtons) {
    player::Options o;
    o.language = GetParam().language;
    o.seed = GetParam().seed;
    o.goal = player::Goal::FirstDays;
    o.firstDaysRuns = 3;
    const player::Result r = player::play(o);
    for (const std::string& p : r.problems) ADD_FAILURE() << p;
    EXPECT_TRUE(r.reachedGoal);
    EXPECT_EQ(r.runs, 3);
    ASSERT_EQ(r.history.size(), 3u);
    for (const player::RunRecord& run : r.history) EXPECT_GT(run.payout, 0.0) << "run " << run.run;
    EXPECT_EQ(r.history.back().day, 4) << "one day a run";
    // The opening, the notebook behind the day-2 skill-tree button, the grindstone of day 3.
    EXPECT_TRUE(played(r, 0));
    EXPECT_TRUE(played(r, 4));
    EXPECT_TRUE(played(r, 5));
    EXPECT_GT(r.purchasesByKind.count("skill") ? r.purchasesByKind.at("skill") : 0, 0);
    EXPECT_GT(r.purchasesByKind.count("animal") ? r.purchasesByKind.at("animal") : 0, 0);
    EXPECT_GT(r.purchases, 3);
}

INSTANTIATE_TEST_SUITE_P(Languages, FirstDays, ::testing::Values(Case{"en", 11}, Case{"ja", 12}),
                         [](const auto& info) { return std::string(info.param.language); });

// The same seed gives the same game: every run pays the same.
TEST(Player, TheSameSeedPlaysTheSameGame) {
    player::Options o;
    o.seed = 7;
    o.firstDaysRuns = 2;
    o.checkLabels = false;
    const player::Result a = player::play(o);
    const player::Result b = player::play(o);
    ASSERT_EQ(a.history.size(), 2u);
    ASSERT_EQ(b.history.size(), 2u);
    for (std::size_t i = 0; i < a.history.size(); ++i) {
        EXPECT_EQ(a.history[i].payout, b.history[i].payout) << "run " << i + 1;
        EXPECT_EQ(a.history[i].purchasesBefore, b.history[i].purchasesBefore) << "run " << i + 1;
    }
    EXPECT_EQ(a.frames, b.frames);
    EXPECT_EQ(a.purchases, b.purchases);
}

}  // namespace

// The player's checks catch what they are for: a fault put into the game mid-play is reported.
TEST(Player, ItsChecksCatchFaultsPutIntoTheGame) {
    struct Fault {
        const char* name;
        std::function<void(engine::App&, long)> inject;
        const char* reported;
    };
    const Fault faults[] = {
        {"an error line",
         [](engine::App&, long frame) {
             if (frame == 900) engine::logError("probe: something broke");
         },
         "error logged: probe: something broke"},
        {"Gold taken without a purchase",
         [](engine::App&, long frame) {
             if (frame == 900) PlayerData::Add(PlayerStat::Gold, 50);
             if (frame == 901) PlayerData::Add(PlayerStat::Gold, -50);
         },
         "with no purchase clicked"},
        {"a label of literal words",
         [](engine::App& app, long frame) {
             if (frame != 900) return;
             for (engine::Label* l : app.findObjectsOfType<engine::Label>())
                 if (l->text() == "Play" || l->object().name() == "Count") {
                     l->setText("Hello there");
                     return;
                 }
         },
         "\"Hello there\" does not come from a key"},
    };
    for (const Fault& f : faults) {
        SCOPED_TRACE(f.name);
        player::Options o;
        o.seed = 3;
        o.firstDaysRuns = 1;
        o.onFrame = f.inject;
        const player::Result r = player::play(o);
        bool found = false;
        for (const std::string& p : r.problems) found = found || p.find(f.reported) != std::string::npos;
        EXPECT_TRUE(found) << (r.problems.empty() ? "no problem reported" : r.problems.front());
    }
}
