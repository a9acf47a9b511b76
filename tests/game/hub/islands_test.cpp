// Island navigation, lock signs and unlocks.
#include <cmath>
#include <limits>
#include <string>

#include "game/hub/hub_islands_manager.h"
#include "game/hub/island_lock_button.h"
#include "game/hub/zq_animal_upgrade_manager.h"
#include "tests/game/hub/upgrade_test_support.h"

using namespace engine;

namespace {

constexpr PlayerStat kLocks[] = {PlayerStat::ChickenLockButton, PlayerStat::SheepLockButton, PlayerStat::GoatLockButton,
                                 PlayerStat::CowLockButton, PlayerStat::PigLockButton};

// Tests build lock signs and an islands manager out of bare components, set the player's
// statistics, and then call w().step() so that the components take them in. After that step a
// check without another one in between proves that the change happened inside the call itself, not
// a frame later.
class IslandsTest : public hubtest::UpgradeTest {
protected:
    // Borrowed pointers into the scene. They let a test look at each part of one sign, and they
    // must not be used once the sign's object has been destroyed.
    struct Sign {
        IslandLockButton* lock;
        Button* button;
        Image* image;
        Label* cost;
        Label* requirement;
        Image* coin;
    };

    // A lock sign: a button with its image, the price with its coin and a requirement line.
    Sign sign(PlayerStat lockStat, int cost, int required = 0, PlayerStat requirement = PlayerStat::ChickenCount,
              ZQ_AnimalUpgradeManager* panel = nullptr, bool locked = false) {
        Sign s{};
        // The lambda fills s by reference and has to finish before the return, because the callers
        // use the pointers straight away.
        made("Lock", [&](Object& o) {
            s.image = &o.addComponent<Image>();
            s.button = &o.addComponent<Button>();
            s.cost = &label("Cost");
            s.requirement = &label("Requirement");
            s.coin = &rect("Coin").object().addComponent<Image>();
            s.lock = &o.addComponent<IslandLockButton>();
            // The component's fields are filled in before the caller's first step, so the sign
            // starts with its price, requirement and references in place.
            s.lock->lockStat = lockStat;
            s.lock->cost = cost;
            s.lock->requiredValue = required;
            s.lock->SkillTreeRequirementStat = requirement;
            s.lock->costText = s.cost;
            s.lock->requirementText = s.requirement;
            s.lock->goldImage = s.coin;
            s.lock->animalUpgradeUI = panel;
            s.lock->locked = locked;
        });
        return s;
    }

    // Index i means the same island in both arrays and in the stored IslandIndex: 0 chicken, 1
    // sheep, 2 goat, 3 cow, 4 pig.
    struct Islands {
        HubIslandsManager* manager;
        Object* sets[5];
        Object* locks[5];
    };
    Islands islands(ZQ_AnimalUpgradeManager* panel = nullptr) {
        Islands is{};
        made("Islands", [&](Object& o) {
            for (int i = 0; i < 5; ++i) {
                is.sets[i] = &rect("Set" + std::to_string(i)).object();
                is.locks[i] = &rect("Lock" + std::to_string(i)).object();
            }
            auto& m = o.addComponent<HubIslandsManager>();
            // These ten assignments tie the array positions to the named fields. Swapping two of
            // them would make the digit strings in the tests point at the wrong island.
            m.chickenIslandsButtons = is.sets[0];
            m.sheepIslandsButtons = is.sets[1];
            m.goatIslandsButtons = is.sets[2];
            m.cowIslandsButtons = is.sets[3];
            m.pigIslandsButtons = is.sets[4];
            m.chickenLockButton = is.locks[0];
            m.sheepLockButton = is.locks[1];
            m.goatLockButton = is.locks[2];
            m.cowLockButton = is.locks[3];
            m.pigLockButton = is.locks[4];
            m.animalUpgradeUI = panel;
            is.manager = &m;
        });
        return is;
    }
    // Writes one digit for each object, in index order, so "00100" means that just the object at
    // index 2 is active. It reads the object's own flag. The parameter is a reference to an array
    // of exactly five, so an array of another size does not compile.
    static std::string shown(Object* const (&objects)[5]) {
        std::string s;
        for (Object* o : objects) s += o->activeSelf() ? '1' : '0';
        return s;
    }
};

// The lock state is asked in three places that have to agree: the sign itself, the manager's lock
// object for the current island, and the static IsAnimalLocked query.
TEST_F(IslandsTest, OnlyALockStatisticOfExactlyOneOpensTheIsland) {
    struct Case {
        double value;
        bool open;
    };
    // Each value rules out a looser comparison: rounding would accept 0.999, "at least 1" would
    // accept 2, and a tolerance of a millionth would accept 1.0000001.
    for (const Case c : {Case{0.999, false}, {1, true}, {2, false}, {0, false}, {1.0000001, false}}) {
        SCOPED_TRACE(c.value);
        // Index 2 is the goat island, the one whose statistic varies here, so a closed lock shows
        // as "00100". The other four lock objects stay hidden although their islands are closed
        // too.
        PlayerData::Set(PlayerStat::IslandIndex, 2);
        PlayerData::Set(PlayerStat::GoatLockButton, c.value);
        Sign s = sign(PlayerStat::GoatLockButton, 10);
        Islands is = islands();
        w().step();
        EXPECT_EQ(s.lock->object().activeSelf(), !c.open);
        EXPECT_EQ(shown(is.locks), c.open ? "00000" : "00100");
        EXPECT_EQ(ZQ_AnimalUpgradeManager::IsAnimalLocked(2), !c.open);
        // Sign and manager both go before the next value is tried, with a step in between, so that
        // nothing left from one case can answer for the next.
        app().destroy(s.lock->object());
        app().destroy(is.manager->object());
        w().step();
    }
}

// The sign has two faces. With the requirement met it shows price and coin and the button works;
// otherwise just the requirement line shows and the button is inert. The limit is "at least": with
// 5 required, 12 passes as well as 5.
TEST_F(IslandsTest, TheRequirementIsMetInSinglePrecision) {
    struct Case {
        double requirement;
        bool met;
    };
    // 4.9999999 is 5 as a float; 4.99 is not.
    for (const Case c : {Case{4.9999999, true}, {4.99, false}, {5, true}, {0, false}, {12, true}}) {
        SCOPED_TRACE(c.requirement);
        PlayerData::Set(PlayerStat::ChickenCount, c.requirement);
        Sign s = sign(PlayerStat::SheepLockButton, 1000, 5, PlayerStat::ChickenCount);
        w().step();
        EXPECT_EQ(s.cost->object().activeSelf(), c.met);
        EXPECT_EQ(s.coin->object().activeSelf(), c.met);
        EXPECT_EQ(s.requirement->object().activeSelf(), !c.met);
        EXPECT_EQ(s.button->interactable, c.met);
        // An unmet requirement does not dim the image. The lower alpha belongs to signs whose
        // locked flag is set.
        EXPECT_EQ(s.image->color().a, 1.f);
        // The price text is written in the unmet cases too, while its label is hidden.
        EXPECT_EQ(s.cost->text(), "1K");
        app().destroy(s.lock->object());
        w().step();
    }
}

// Gold is 500 against a price of 10 and the requirement is 0, so the locked flag alone is what
// stops the purchase.
TEST_F(IslandsTest, AnIslandThatCannotBeBoughtIsDimmedAndInert) {
    PlayerData::Set(PlayerStat::Gold, 500);
    Sign s = sign(PlayerStat::PigLockButton, 10, 0, PlayerStat::Gold, nullptr, /*locked=*/true);
    w().step();
    EXPECT_FALSE(s.cost->object().activeSelf());
    EXPECT_FALSE(s.requirement->object().activeSelf());
    EXPECT_FALSE(s.coin->object().activeSelf());
    EXPECT_FALSE(s.button->interactable);
    EXPECT_FLOAT_EQ(s.image->color().a, 0.4f);
    // Called directly, past the disabled button, to show that the refusal sits in TryUnlock and
    // does not depend on interactable.
    s.lock->TryUnlock();
    EXPECT_EQ(PlayerData::Get(PlayerStat::Gold), 500);
    EXPECT_EQ(PlayerData::Get(PlayerStat::PigLockButton), 0);
}

TEST_F(IslandsTest, AnUnlockTakesTheExactPriceInOneSaveAndTheSignGoesAtOnce) {
    Object& panelObject = app().createObject("Panel");
    auto& panel = panelObject.addComponent<ZQ_AnimalUpgradeManager>();
    Image& picture = rect("Picture").object().addComponent<Image>();
    panel.animalImage = &picture;
    panel.lockSprite = sprite("lock");
    // The sprites are indexed by island, so the sheep picture is entry 1, matching the IslandIndex
    // set below.
    panel.animalSprites = {sprite("chicken"), sprite("sheep")};
    PlayerData::Set(PlayerStat::IslandIndex, 1);
    PlayerData::Set(PlayerStat::Gold, 999);
    Sign s = sign(PlayerStat::SheepLockButton, 1000, 0, PlayerStat::Gold, &panel);
    w().step();
    // The sheep statistic is still 0, so the panel shows the lock in place of the animal.
    EXPECT_EQ(picture.sprite, panel.lockSprite);

    s.button->onClick.raise();  // one short: nothing at all
    EXPECT_EQ(PlayerData::Get(PlayerStat::Gold), 999);
    EXPECT_EQ(PlayerData::Get(PlayerStat::SheepLockButton), 0);
    EXPECT_TRUE(s.lock->object().activeSelf());

    // Gold is raised before the recorder is armed. The other way round, this assignment would be
    // the first event recorded and the order checked below would begin with it.
    PlayerData::Set(PlayerStat::Gold, 1000);
    FirstEvent first;
    arm(first, {PlayerStat::Gold, PlayerStat::SheepLockButton});
    s.button->onClick.raise();
    EXPECT_EQ(PlayerData::Get(PlayerStat::Gold), 0);
    EXPECT_EQ(PlayerData::Get(PlayerStat::SheepLockButton), 1);
    EXPECT_FALSE(s.lock->object().activeSelf());        // gone at once, not next frame
    EXPECT_EQ(picture.sprite, panel.animalSprites[1]);  // the panel was refreshed
    EXPECT_EQ(first.order, (std::vector<PlayerStat>{PlayerStat::Gold, PlayerStat::SheepLockButton}));
    // The first listener already finds the Gold spent and the island open in the file.
    EXPECT_EQ(first.seen[PlayerStat::Gold], 0.0);
    EXPECT_EQ(first.seen[PlayerStat::SheepLockButton], 1.0);
}

TEST_F(IslandsTest, AnUnlockShowsAndSetsUpTheIslandsUpgradeButtons) {
    PlayerData::Set(PlayerStat::IslandIndex, 1);
    PlayerData::Set(PlayerStat::Gold, 100);
    ZQ_AnimalUpgradeManager* panel = nullptr;
    Button* buy = nullptr;
    Label* price = nullptr;
    made("Panel", [&](Object& o) {
        panel = &o.addComponent<ZQ_AnimalUpgradeManager>();
        buy = &button("Buy");
        price = &label("Price");
        auto& row = buy->object().addComponent<AnimalUpgradeButton>();
        row.button = buy;
        row.goldText = price;
        AnimalStatUpgrade wool;
        wool.stat = PlayerStat::SheepHoldButtonReward;
        wool.values = {270, 360};
        wool.costs = {40, 90};
        // Groups are indexed by island. The resize leaves group 0 empty for the chickens, and the
        // wool row goes into group 1, the island that is current in this test.
        panel->animalUpgradeGroups.resize(2);
        panel->animalUpgradeGroups[1].entries.push_back({{&row}, {wool}});
    });
    // The sign costs 60 of the 100 Gold, which leaves 40, exactly the first entry of wool.costs.
    Sign s = sign(PlayerStat::SheepLockButton, 60, 0, PlayerStat::Gold, panel);
    w().step();
    // While the island is closed its upgrade button is hidden. The unlock shows it and writes its
    // price within the same click, before any further step.
    EXPECT_FALSE(buy->object().activeSelf());
    s.button->onClick.raise();
    EXPECT_TRUE(buy->object().activeSelf());
    EXPECT_EQ(price->text(), "40");
    w().step();
    EXPECT_TRUE(buy->interactable);  // 40 Gold left: exactly the price
    // The first purchase takes costs[0] and stores values[0]: Gold goes from 40 to 0 and the
    // statistic becomes 270. The 270 replaces the old value and is not added to it.
    buy->onClick.raise();
    EXPECT_EQ(PlayerData::Get(PlayerStat::SheepHoldButtonReward), 270);
    EXPECT_EQ(PlayerData::Get(PlayerStat::Gold), 0);
}

// No Gold is set, so this also covers the boundary of a price of 0 paid from a balance of 0: the
// button is usable and the balance does not go negative.
TEST_F(IslandsTest, AFreeIslandWithoutRequirementOpensWithOneTap) {
    Sign s = sign(PlayerStat::ChickenLockButton, 0, 0, PlayerStat::Gold);
    w().step();
    EXPECT_TRUE(s.button->interactable);
    // No strings are loaded here: the label shows the key of the word "Free", and no coin.
    EXPECT_EQ(s.cost->text(), "islands.free");
    EXPECT_FALSE(s.coin->object().activeSelf());
    s.button->onClick.raise();
    EXPECT_EQ(PlayerData::Get(PlayerStat::ChickenLockButton), 1);
    EXPECT_EQ(PlayerData::Get(PlayerStat::Gold), 0);
}

TEST_F(IslandsTest, ASignWhoseLockIsNoIslandsIsRefused) {
    // Unset, the lock statistic is Gold: buying would set Gold to 1.
    PlayerData::Set(PlayerStat::Gold, 50);
    Sign s = sign(PlayerStat::Gold, 10);
    // A second sign with another unsuitable statistic shows that the check accepts island locks
    // and does not merely exclude Gold.
    Sign other = sign(PlayerStat::SheepCount, 10);
    w().step();
    EXPECT_TRUE(s.lock->refused());
    EXPECT_TRUE(other.lock->refused());
    // One error for each of the two signs.
    EXPECT_EQ(w().log().count(LogLevel::Error), 2);
    EXPECT_TRUE(w().log().contains("lockStat Gold is not an island lock"));
    EXPECT_FALSE(s.button->interactable);
    EXPECT_FALSE(s.cost->object().activeSelf());
    // One sign is tried through its button and the other through TryUnlock, so both ways in are
    // covered. Neither statistic changes.
    s.button->onClick.raise();
    other.lock->TryUnlock();
    EXPECT_EQ(PlayerData::Get(PlayerStat::Gold), 50);
    EXPECT_EQ(PlayerData::Get(PlayerStat::SheepCount), 0);
    EXPECT_TRUE(s.lock->object().activeSelf());
}

TEST_F(IslandsTest, TheHubOpensOnTheStoredIslandWithItsSetAndItsLock) {
    PlayerData::Set(PlayerStat::IslandIndex, 3);
    Islands is = islands();
    w().step();
    EXPECT_EQ(is.manager->islandIndex, 3);
    EXPECT_EQ(shown(is.sets), "00010");
    EXPECT_EQ(shown(is.locks), "00010");

    PlayerData::Set(PlayerStat::CowLockButton, 1);
    // The manager is asked to look again after the statistic was changed directly. The lock goes,
    // and the stored index is not involved.
    is.manager->UpdateLockButtons();
    EXPECT_EQ(shown(is.locks), "00000");
}

TEST_F(IslandsTest, StepsAreUnboundedAndAnIndexWithoutAnIslandChangesNothing) {
    Islands is = islands();
    w().step();
    EXPECT_EQ(shown(is.sets), "10000");
    EXPECT_EQ(shown(is.locks), "10000");

    // From 0 the step goes to -1, both in the store and in the manager's field; there is no
    // clamping and no wrapping round to 4.
    is.manager->decreaseIslandIndex();
    EXPECT_EQ(PlayerData::Get(PlayerStat::IslandIndex), -1);
    EXPECT_EQ(is.manager->islandIndex, -1);
    EXPECT_TRUE(w().log().contains(HubIslandsManager::kUnknownStateWarning));
    EXPECT_EQ(shown(is.sets), "10000");  // left as they were
    // Sets and locks differ here: the last valid set stays visible, but no lock belongs to index
    // -1, so they are all hidden.
    EXPECT_EQ(shown(is.locks), "00000");

    is.manager->increaseIslandIndex();
    EXPECT_EQ(PlayerData::Get(PlayerStat::IslandIndex), 0);
    EXPECT_EQ(shown(is.sets), "10000");
    EXPECT_EQ(shown(is.locks), "10000");

    // Four steps lead from 0 to the last island, 4. The fifth stores 5 and leaves the pig set on
    // screen.
    for (int i = 0; i < 4; ++i) is.manager->increaseIslandIndex();
    EXPECT_EQ(shown(is.sets), "00001");
    is.manager->increaseIslandIndex();
    EXPECT_EQ(PlayerData::Get(PlayerStat::IslandIndex), 5);
    EXPECT_EQ(shown(is.sets), "00001");
}

TEST_F(IslandsTest, AStoredIndexWithoutAnIslandIsPutOnTheNearestAtHubStart) {
    struct Case {
        double stored;
        int island;  // -1: left alone
    };
    const Case cases[] = {
        {7, 4},   {-3, 0},   {4.6, 4},   {2.5, 2},
        {3.5, 4}, {-0.4, 0}, {1e300, 4},  // the store holds finite numbers only; the largest still has a nearest island
        {0, -1},  {4, -1},   {2, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        PlayerData::Set(PlayerStat::IslandIndex, c.stored);
        // Cleared for each case, since the warnings are counted and those of the earlier cases
        // would add up.
        w().log().clear();
        Islands is = islands();
        w().step();
        if (c.island < 0) {
            EXPECT_EQ(PlayerData::Get(PlayerStat::IslandIndex), c.stored);
            EXPECT_EQ(w().log().count(LogLevel::Warning), 0);
        } else {
            EXPECT_EQ(PlayerData::Get(PlayerStat::IslandIndex), c.island);
            // Exactly one warning: the correction is reported, and the manager then works with a
            // valid index and has nothing more to complain about.
            EXPECT_EQ(w().log().count(LogLevel::Warning), 1);
            EXPECT_TRUE(w().log().contains("is no island"));
            EXPECT_EQ(is.manager->islandIndex, c.island);
        }
        app().destroy(is.manager->object());
        w().step();
    }
}

// Both components get a null panel, so the refresh that follows an unlock or a step has to be left
// out without an error.
TEST_F(IslandsTest, StepsAndUnlocksWithoutAPanelStillWork) {
    PlayerData::Set(PlayerStat::Gold, 20);
    Islands is = islands(nullptr);
    Sign s = sign(PlayerStat::ChickenLockButton, 20, 0, PlayerStat::Gold, nullptr);
    w().step();
    s.lock->TryUnlock();
    EXPECT_EQ(PlayerData::Get(PlayerStat::ChickenLockButton), 1);
    is.manager->increaseIslandIndex();
    is.manager->decreaseIslandIndex();
    EXPECT_EQ(PlayerData::Get(PlayerStat::IslandIndex), 0);
    EXPECT_EQ(w().log().count(LogLevel::Error), 0);
}

TEST_F(IslandsTest, AStepRefreshesThePanelAndEveryCounterText) {
    Object& panelObject = app().createObject("Panel");
    auto& panel = panelObject.addComponent<ZQ_AnimalUpgradeManager>();
    // A plain array of five, so that shown() can be used on the panel's roots as well.
    Object* roots[5];
    for (int i = 0; i < 5; ++i) {
        roots[i] = &rect("Root" + std::to_string(i)).object();
        panel.animalRoots.emplace_back(roots[i]);
    }
    Label& eggs = label("Eggs", "EggText");
    PlayerData::Set(PlayerStat::EggCount, 12);
    island({0, 0}, {6, 3});
    // The prefab's productTextTag carries the tag of the label made above; this is how the animal
    // finds the counter it writes to.
    app().instantiate(animalPrefab("Chicken", [](AnimalManager& a) { a.productTextTag = "EggText"; }), Vec3{0, 0, 0});
    Islands is = islands(&panel);
    w().step();
    EXPECT_EQ(shown(roots), "10000");
    // EggCount does not change after this, so no statistic event can restore the text. If it reads
    // 12 again, the island step itself rewrote it.
    eggs.setText("stale");
    is.manager->increaseIslandIndex();
    EXPECT_EQ(shown(roots), "01000");
    EXPECT_EQ(panel.animalIndex, 1);
    EXPECT_EQ(eggs.text(), "12");
}

}  // namespace
