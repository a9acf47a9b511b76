// Random save texts, valid and broken: loading never fails, and a save of what was loaded reads
// back as the same table. Bounded and seeded, so every run checks the same texts.
#include <array>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "tests/game/player_data/player_data_fixture.h"

namespace {

// Draws save texts from one random sequence. Adding, removing or reordering a draw changes the
// texts that come after it, so a failing text may no longer appear under the same seed.
class Generator {
public:
    explicit Generator(std::uint64_t seed) : rng_(seed) {}

    // Gives 0 to n - 1; n must be at least 1, as the distribution needs a range that is not empty.
    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    bool chance(int percent) { return below(100) < percent; }

    // The length runs from 0 to maxLength inclusive. It picks single bytes, so a character of
    // several bytes in the alphabet may come out in halves.
    std::string pick(std::string_view alphabet, int maxLength) {
        std::string s;
        for (int n = below(maxLength + 1); n > 0; --n)
            s += alphabet[static_cast<std::size_t>(below(static_cast<int>(alphabet.size())))];
        return s;
    }
    // May contain zero bytes as well as '|' and ':', so one piece can turn into several entries.
    std::string bytes(int maxLength) {
        std::string s;
        for (int n = below(maxLength + 1); n > 0; --n) s += static_cast<char>(below(256));
        return s;
    }
    std::string blanks() { return chance(80) ? "" : pick(" \t", 2); }

    // A number in one of the written or accepted forms, at most 15 significant digits so that
    // its saved form is exact.
    std::string number() {
        switch (below(10)) {
            case 0:
                return std::array<const char*, 6>{"NaN", "Infinity", "-Infinity", "nan", "+infinity", "-NaN"}[below(6)];
            case 1:
                return pick("0123456789.,eE+- ", 8);  // mostly not numbers
            default:
                break;
        }
        std::string s = blanks();
        if (chance(30)) s += chance(50) ? '-' : '+';
        // Up to 8 whole and 6 decimal digits, 14 at most, which stays within what the saved form
        // can hold.
        const int whole = below(9), fraction = below(7);
        for (int i = 0; i < whole; ++i) {
            s += static_cast<char>('0' + below(10));
            if (i + 1 < whole && chance(10)) s += ',';
        }
        if (fraction > 0 || whole == 0) s += '.';
        // With no whole digits at least one decimal is written, so the result is something like
        // ".7" and not a lone point.
        for (int i = 0; i < fraction || (whole == 0 && i == 0); ++i) s += static_cast<char>('0' + below(10));
        if (chance(40)) {
            s += chance(50) ? 'e' : 'E';
            if (chance(60)) s += chance(50) ? '-' : '+';
            // Mostly 0 to 29; one time in ten up to 339, enough to pass the range of double at
            // either end.
            s += std::to_string(below(chance(10) ? 340 : 30));
        }
        return s + blanks();
    }

    std::string statName() {
        std::string name(PlayerStatName(static_cast<PlayerStat>(below(static_cast<int>(kPlayerStatCount)))));
        // Flipping bit 0x20 switches the case of an ASCII letter, as in 'G' (0x47) to 'g' (0x67).
        if (chance(5)) name[0] = static_cast<char>(name[0] ^ 0x20);  // wrong case
        return blanks() + name + blanks();
    }

    std::string statsText() {
        std::string text;
        // Between 0 and 39 entries with names drawn independently, so the same statistic can
        // appear more than once in a text.
        const int n = below(40);
        for (int i = 0; i < n; ++i) {
            if (i) text += '|';
            switch (below(12)) {
                case 0:
                    text += pick("GoldXP:|,.0123456789 eE+-", 12);
                    break;
                case 1:
                    text += bytes(10);
                    break;
                case 2:
                    // One field too many, to see what the loader makes of a second colon.
                    text += statName() + ":" + number() + ":" + number();
                    break;
                default:
                    text += statName() + ":" + number();
                    break;
            }
        }
        return text;
    }

    std::string skillId() {
        switch (below(6)) {
            case 0:
                return "";
            case 1:
                return bytes(6);
            default:
                // The last two bytes of the alphabet form one UTF-8 character, and picking them
                // singly also yields invalid sequences.
                return pick("abc_ 1\xC3\xA9", 6);
        }
    }
    std::string level() {
        switch (below(6)) {
            case 0:
                return pick("0123456789-+ .,", 12);
            case 1:
                // Reaches past the range of a 32-bit int on both sides, about 2.1 billion, so many
                // of these levels cannot be stored as they stand.
                return std::to_string(std::uniform_int_distribution<long long>(-5'000'000'000, 5'000'000'000)(rng_));
            default:
                return blanks() + std::to_string(below(100)) + blanks();
        }
    }
    std::string skillsText() {
        std::string text;
        const int n = below(30);
        for (int i = 0; i < n; ++i) {
            if (i) text += '|';
            text += chance(10) ? bytes(8) : skillId() + ":" + level();
        }
        return text;
    }

private:
    std::mt19937_64 rng_;
};

// Lets NaN match NaN, which == would not; zeros of either sign also count as equal.
bool same(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

// The index is the enum value, so element 0 is Gold, which the test below relies on.
std::array<double, kPlayerStatCount> allStats() {
    std::array<double, kPlayerStatCount> v{};
    for (std::size_t i = 0; i < kPlayerStatCount; ++i) v[i] = PlayerData::Get(static_cast<PlayerStat>(i));
    return v;
}

TEST_F(PlayerDataTest, FuzzedStatisticsTextsLoadSaveAndReloadToTheSameTable) {
    Generator gen(0x5eed'0001);
    for (int round = 0; round < 1500; ++round) {
        const std::string text = gen.statsText();
        // Rebinds the store too, so the next Get reads this text and not the table left from the
        // previous round.
        storeTexts(text);
        const auto loaded = allStats();
        // Saving needs a change; setting Gold to what it reads keeps every value.
        PlayerData::Set(PlayerStat::Gold, loaded[0]);
        const std::string saved = statsText();

        restart();
        const auto reloaded = allStats();
        // The reload is compared with the first load, not with the random text, because broken
        // entries have no value to expect.
        for (std::size_t i = 0; i < kPlayerStatCount; ++i) {
            ASSERT_TRUE(same(loaded[i], reloaded[i]))
                << PlayerStatName(static_cast<PlayerStat>(i)) << " from \"" << text << "\" saved as \"" << saved << '"';
        }
        // Saving the reloaded table must give the same text again, so repeated launches do not
        // slowly change a save.
        PlayerData::Set(PlayerStat::Gold, reloaded[0]);
        ASSERT_EQ(statsText(), saved) << "from \"" << text << '"';
    }
}

TEST_F(PlayerDataTest, FuzzedSkillsTextsLoadSaveAndReloadToTheSameTable) {
    Generator gen(0x5eed'0002);
    for (int round = 0; round < 1500; ++round) {
        const std::string text = gen.skillsText();
        storeTexts("", &text);
        // Every identifier that could have been loaded, as the loader would cut it.
        std::vector<std::string> ids;
        // Without a further bar, bar - start is still a huge count and substr stops at the end of
        // the text. The name ends at the first colon, and a piece without one names no skill.
        for (std::size_t start = 0;;) {
            const std::size_t bar = text.find('|', start);
            const std::string piece = text.substr(start, bar - start);
            if (const std::size_t colon = piece.find(':'); colon != std::string::npos)
                ids.push_back(piece.substr(0, colon));
            if (bar == std::string::npos) break;
            start = bar + 1;
        }
        std::vector<int> loaded;
        // Read before the save below, so these are the levels as loaded; a repeated identifier is
        // simply read twice.
        for (const auto& id : ids) loaded.push_back(PlayerData::GetSkillLevel(id));
        // Writes back the level it already has, only to cause a save; the same call after the
        // restart keeps the two saved texts comparable.
        PlayerData::SetSkillLevel("probe", PlayerData::GetSkillLevel("probe"));
        const std::string saved = skillsText();

        restart();
        for (std::size_t i = 0; i < ids.size(); ++i) {
            ASSERT_EQ(PlayerData::GetSkillLevel(ids[i]), loaded[i]) << "from \"" << text << '"';
        }
        PlayerData::SetSkillLevel("probe", PlayerData::GetSkillLevel("probe"));
        ASSERT_EQ(skillsText(), saved) << "from \"" << text << '"';
    }
}

}  // namespace
