// The dialogue player: starting nodes, clicks that complete and advance lines, choices, the name
// panel, one-time starts and the node-start event.
#include <string>

#include "engine/platform/input.h"
#include "engine/render/texture.h"
#include "story_test_support.h"

using namespace storytest;

namespace {

// Drives a dialogue player over small node graphs and reads the outcome from the widgets in p_,
// the index event and the saved player data. A test may store an index before the player's first
// frame, which decides whether node 0 opens by itself; then it steps frames, types lines out and
// clicks. The store outlives each player, so it carries names, the index and one-time marks from
// one player to the next. Tests that make several players destroy the old one and run a frame in
// between.
class VNPlayer : public StoryTest {
protected:
    // 0: two lines then choices to 1 and out; 1: one line; 2: asks the name, then greets.
    std::vector<Node> graph() {
        // A node is its lines, then its choices. The number in a choice is the node it leads to,
        // and -1 ends the dialogue. In a line the text before the bar goes to the name labels and
        // the rest to the bodies; the `true` on node 2's first line makes it ask for the name.
        Node opening{{line("Nana|<b>Welcome</b> home!"), line("Nana|Tea?")}, {choice("Yes", 1), choice("Later", -1)}};
        Node tea{{line("Nana|Here, {player}.")}, {}};
        Node name{{line("Nana|What is your name?", true), line("Nana|Hello, {player}!")}, {}};
        return {opening, tea, name};
    }
    void expectAllBodies(const std::string& text) {
        for (int i = 0; i < 5; ++i) EXPECT_EQ(p_.bodies[i]->text(), text) << "label pair " << i;
    }
};

TEST_F(VNPlayer, OpeningStartsAtNodeZeroAndStoresIt) {
    std::vector<int> seen;
    // Subscribed ahead of the first step, because the event for node 0 is raised within that
    // frame.
    VNManager::OnVNIndexChanged.subscribe(canvas(), [&](int n) { seen.push_back(n); });
    VNManager& vn = makePlayer(graph());
    w().step();
    EXPECT_TRUE(vn.isActive());
    EXPECT_TRUE(p_.panel->activeSelf());
    EXPECT_EQ(seen, std::vector<int>{0});
    // Looks for the key itself: an index of 0 read back could also mean that nothing had been
    // stored.
    EXPECT_TRUE(w().store().hasKey(std::string(PlayerData::STATS_KEY)));
    for (int i = 0; i < 5; ++i) EXPECT_EQ(p_.names[i]->text(), "Nana");
}

TEST_F(VNPlayer, WithAStoredNodeNothingStarts) {
    // A stored index is enough to hold back the opening, even one such as 3 that lies past this
    // graph's nodes 0 to 2.
    PlayerData::Set(PlayerStat::VNIndex, 3);
    VNManager& vn = makePlayer(graph());
    w().step();
    EXPECT_FALSE(vn.isActive());
    EXPECT_FALSE(p_.panel->activeSelf());
}

TEST_F(VNPlayer, AClickCompletesTheLineWithItsTagsThenTheNextClickAdvances) {
    VNManager& vn = makePlayer(graph());
    // The first frame starts node 0 and the second lets typing get under way, so the click below
    // lands in the middle of the line.
    w().step(2);
    ASSERT_TRUE(vn.isTyping());
    clickAway();
    EXPECT_FALSE(vn.isTyping());
    expectAllBodies("<b>Welcome</b> home!");
    EXPECT_EQ(vn.lineIndex(), 0);
    clickAway();
    EXPECT_EQ(vn.lineIndex(), 1);
    EXPECT_TRUE(vn.isTyping());
}

TEST_F(VNPlayer, ChoicesFollowTheLastLineAndAPressOnOneDoesNotAdvance) {
    VNManager& vn = makePlayer(graph());
    w().step();
    typeOut(vn);
    clickAway();
    EXPECT_TRUE(choiceButtons().empty()) << "not before the last line";
    typeOut(vn);
    std::vector<engine::Object*> buttons = choiceButtons();
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(buttons[0]->getComponentInChildren<engine::Label>()->text(), "Yes");
    EXPECT_EQ(buttons[1]->getComponentInChildren<engine::Label>()->text(), "Later");
    // A click outside the buttons moves past the end and shows the same choices again.
    clickAway();
    EXPECT_EQ(vn.lineIndex(), 2);
    EXPECT_EQ(choiceButtons().size(), 2u);
    // Fetches the buttons afresh, since the choices were just shown again and the pointers in
    // `buttons` may belong to the earlier set.
    clickOn(*choiceButtons()[0]);
    w().step();
    EXPECT_EQ(vn.currentNodeIndex(), 1);
    EXPECT_EQ(vn.lineIndex(), 0) << "the press on the choice did not also advance the new node";
    EXPECT_TRUE(choiceButtons().empty());
    EXPECT_EQ(PlayerData::Get(PlayerStat::VNIndex), 1.0);
}

TEST_F(VNPlayer, SkippingTheLastLineShowsTheChoicesAndMinusOneEnds) {
    VNManager& vn = makePlayer(graph());
    w().step();
    typeOut(vn);
    clickAway();
    clickAway();  // skips the typing of the last line
    ASSERT_EQ(choiceButtons().size(), 2u);
    clickOn(*choiceButtons()[1]);
    w().step();
    EXPECT_FALSE(vn.isActive());
    EXPECT_FALSE(p_.panel->activeSelf());
    // Ending through -1 does not write -1: the stored index stays at the node that was last
    // entered.
    EXPECT_EQ(PlayerData::Get(PlayerStat::VNIndex), 0.0);
}

TEST_F(VNPlayer, ANodeWithoutChoicesEndsAfterItsLastLine) {
    // With an index stored the opening stays away, so the StartVN call below is the one start in
    // this test. Several tests further down rely on the same setting.
    PlayerData::Set(PlayerStat::VNIndex, 1);
    VNManager& vn = makePlayer(graph());
    w().step();
    vn.StartVN(1);
    typeOut(vn);
    // James stands in for {player} as long as no name is stored.
    EXPECT_EQ(body(), "Here, James.");
    clickAway();
    EXPECT_FALSE(vn.isActive());
    EXPECT_FALSE(p_.panel->activeSelf());
    EXPECT_EQ(body(), "Here, James.") << "the labels keep their text";
}

// The skill tree's creation pass may start the closing before the player's first frame.
TEST_F(VNPlayer, ANodeStartedBeforeTheFirstFrameStands) {
    w().store().setString("PlayerName", "Deniz");
    VNManager& vn = makePlayer(graph());
    // No index is stored, so the first frame would otherwise open node 0. This earlier start must
    // survive that frame.
    vn.StartVN(1);
    w().step();
    EXPECT_TRUE(vn.isActive());
    EXPECT_TRUE(p_.panel->activeSelf());
    EXPECT_EQ(vn.currentNodeIndex(), 1);
    typeOut(vn);
    EXPECT_EQ(body(), "Here, Deniz.") << "the stored name is read at the first start";
}

TEST_F(VNPlayer, StartsOutsideTheGraphStayHidden) {
    PlayerData::Set(PlayerStat::VNIndex, 1);
    VNManager& vn = makePlayer(graph());
    w().step();
    // The nodes are 0 to 2, so 3 is the first index past the end, the nearest miss. -1 ends a
    // dialogue as a choice target but starts nothing here.
    for (int index : {3, -1, 99}) {
        vn.StartVN(index);
        EXPECT_FALSE(vn.isActive()) << index;
        EXPECT_FALSE(p_.panel->activeSelf()) << index;
        // A refused start must leave the stored index alone, or a later run would find a node that
        // does not exist.
        EXPECT_EQ(PlayerData::Get(PlayerStat::VNIndex), 1.0) << index;
    }
}

TEST_F(VNPlayer, AnEmptyNodeLeavesThePanelUpUntilTheNextClick) {
    PlayerData::Set(PlayerStat::VNIndex, 1);
    std::vector<Node> g = graph();
    // Becomes node 3, with neither lines nor choices. Its start is valid, unlike index 3 in the
    // test above, because the graph now has four nodes.
    g.push_back(Node{});
    VNManager& vn = makePlayer(g);
    w().step();
    vn.StartVN(3);
    EXPECT_TRUE(vn.isActive());
    EXPECT_TRUE(p_.panel->activeSelf());
    clickAway();
    EXPECT_FALSE(vn.isActive());
    EXPECT_FALSE(p_.panel->activeSelf());
}

TEST_F(VNPlayer, TheNamePanelTakesTheNameAfterTypingOrSkip) {
    // The first round types the line out and confirms Ozan with Return; the second skips the
    // typing and confirms Mira with the button. Ozan is still stored when the second round begins,
    // so finding Mira shows that a new name replaces an old one.
    for (bool skip : {false, true}) {
        SCOPED_TRACE(skip ? "skipped" : "typed out");
        PlayerData::Set(PlayerStat::VNIndex, 1);
        VNManager& vn = makePlayer(graph());
        w().step();
        vn.StartVN(2);
        if (skip) {
            clickAway();
        } else {
            typeOut(vn);
        }
        ASSERT_TRUE(p_.namePanel->activeSelf());
        EXPECT_TRUE(p_.ok->object().activeSelf());
        // The text added below goes to whatever holds the focus, so the field must have it without
        // a click.
        EXPECT_TRUE(p_.field->isFocused());
        // Clicks do nothing while the panel asks.
        clickAway();
        clickAway();
        EXPECT_EQ(vn.lineIndex(), 0);
        EXPECT_TRUE(p_.namePanel->activeSelf());
        w().input().addText(skip ? "Mira" : "Ozan");
        // The added text reaches the field during this frame, and so before the name is confirmed.
        w().step();
        if (skip) {
            clickOn(p_.ok->object());
        } else {
            w().key(engine::Key::Return);
        }
        EXPECT_FALSE(p_.namePanel->activeSelf());
        EXPECT_FALSE(p_.ok->object().activeSelf());
        EXPECT_EQ(vn.lineIndex(), 1);
        const std::string name = skip ? "Mira" : "Ozan";
        EXPECT_EQ(vn.playerName, name);
        EXPECT_EQ(w().store().getString("PlayerName"), name);
        typeOut(vn);
        EXPECT_EQ(body(), "Hello, " + name + "!");
        // The old player must be gone before the next round, or it could answer the same clicks
        // and keys.
        app().destroy(vn.object());
        w().step();
    }
}

TEST_F(VNPlayer, ConfirmedNamesAreSanitisedAndABlankOneKeepsThePrevious) {
    struct Case {
        const char* typed;
        const char* name;
    } cases[] = {
        {"   ", "James"}, {"<size=300>", "size=300"}, {"{player}", "player"}, {"<>", "James"}, {"  Leyla  ", "Leyla"}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.typed);
        PlayerData::Set(PlayerStat::VNIndex, 1);
        // Each round has to start from the default name. Otherwise "<>", which sanitises to
        // nothing, would keep "player" from the round before instead of James.
        w().store().deleteKey("PlayerName");
        VNManager& vn = makePlayer(graph());
        w().step();
        vn.StartVN(2);
        clickAway();
        ASSERT_TRUE(p_.namePanel->activeSelf());
        p_.field->setText(k.typed);
        w().key(engine::Key::Return);
        EXPECT_EQ(vn.playerName, k.name);
        // A blank entry still writes to the store: the kept name James is saved under the key.
        EXPECT_EQ(w().store().getString("PlayerName"), k.name);
        clickAway();
        EXPECT_EQ(body(), std::string("Hello, ") + k.name + "!");
        app().destroy(vn.object());
        w().step();
    }
}

TEST_F(VNPlayer, AStoredNameIsReadAndSanitisedAndTheStoreKeepsOnlyWhatIsUsed) {
    // Brackets go but the text between them stays, so "<color=red>Kai" becomes "color=redKai". The
    // last case stores 10,485,760 letters, of which 16 remain. "{}" leaves nothing, so James is
    // used and the key removed, whereas confirming a blank name in the panel stores James.
    struct Case {
        std::string stored;
        const char* name;
        const char* kept;  // null: the key is gone
    } cases[] = {{"Deniz", "Deniz", "Deniz"},
                 {"<color=red>Kai", "color=redKai", "color=redKai"},
                 {"{}", "James", nullptr},
                 {std::string(10u << 20, 'x'), "xxxxxxxxxxxxxxxx", "xxxxxxxxxxxxxxxx"}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        w().store().setString("PlayerName", k.stored);
        PlayerData::Set(PlayerStat::VNIndex, 1);
        VNManager& vn = makePlayer(graph());
        // No node starts in this frame, as an index is stored, yet the name has been read and the
        // store corrected by its end.
        w().step();
        EXPECT_EQ(vn.playerName, k.name);
        EXPECT_EQ(w().store().hasKey("PlayerName"), k.kept != nullptr);
        if (k.kept) {
            EXPECT_EQ(w().store().getString("PlayerName"), k.kept);
        }
        app().destroy(vn.object());
        w().step();
    }
}

TEST_F(VNPlayer, OneTimeStartsHappenOnceEvenAfterARestart) {
    PlayerData::Set(PlayerStat::VNIndex, 1);
    // Eight copies make index 7 the last valid node.
    std::vector<Node> g(8, Node{{line("Seven")}, {}});
    VNManager& vn = makePlayer(g);
    w().step();
    vn.StartVNOneTime(7);
    EXPECT_TRUE(vn.isActive());
    EXPECT_EQ(vn.currentNodeIndex(), 7);
    EXPECT_EQ(w().store().getInt("VNStarted_7"), 1);
    // Moves away from node 7, so that a second start of it would show in the current index.
    vn.StartVN(1);
    vn.StartVNOneTime(7);
    EXPECT_EQ(vn.currentNodeIndex(), 1) << "the second call does nothing";

    // A restart: the store read back from its file, a new player.
    app().destroy(vn.object());
    w().step();
    // Opens the same file as a second store. The test makes no save call of its own, so the mark
    // must have reached the disk without one.
    auto reopened = std::make_unique<engine::SettingsStore>();
    ASSERT_TRUE(reopened->open(w().store().path()));
    app().setStore(reopened.get());
    // The app and PlayerData each hold their own pointer to the store, so both have to be
    // switched.
    PlayerData::BindStore(reopened.get());
    VNManager& again = makePlayer(g);
    w().step();
    again.StartVNOneTime(7);
    EXPECT_FALSE(again.isActive());
    EXPECT_EQ(PlayerData::Get(PlayerStat::VNIndex), 1.0);
    app().destroy(again.object());
    w().step();
    // Both pointers go back before `reopened` is destroyed at the end of the test, or they would
    // dangle. The player that used it is destroyed first.
    app().setStore(&w().store());
    PlayerData::BindStore(&w().store());
}

TEST_F(VNPlayer, TheNodeStartEventFollowsTheStoredIndex) {
    VNManager& vn = makePlayer(graph());
    std::vector<std::string> order;
    auto statSub = PlayerData::OnStatChanged.subscribe([&](PlayerStat s) {
        if (s == PlayerStat::VNIndex) order.push_back("stat " + std::to_string(int(PlayerData::Get(s))));
    });
    // Both handlers append to one list, so their order shows. Reading the index inside this
    // handler proves that it was stored before the event: "node 1 stored 1".
    VNManager::OnVNIndexChanged.subscribe(canvas(), [&](int n) {
        order.push_back("node " + std::to_string(n) + " stored " +
                        std::to_string(int(PlayerData::Get(PlayerStat::VNIndex))));
        EXPECT_FALSE(vn.isTyping()) << "raised before the first line types";
    });
    w().step();
    typeOut(vn);
    clickAway();
    typeOut(vn);
    clickOn(*choiceButtons()[0]);
    EXPECT_EQ(order, (std::vector<std::string>{"stat 0", "node 0 stored 0", "stat 1", "node 1 stored 1"}));
}

TEST_F(VNPlayer, LinesSetTheBackgroundAndTheCharacter) {
    auto sprite = engine::Sprite::create(engine::Texture2D::create(4, 4), {0, 0, 4, 4});
    auto face = engine::Sprite::create(engine::Texture2D::create(2, 2), {0, 0, 2, 2});
    Line a = line("A|one");
    a.BGImage = sprite;
    a.characterSprite = face;
    a.characterPosition = {-300, 20};
    a.characterScale = {-1, 1};
    Line b = line("B|two");
    VNManager& vn = makePlayer({Node{{a, b}, {}}});
    w().step();
    EXPECT_EQ(p_.background->sprite, sprite);
    EXPECT_FLOAT_EQ(p_.background->alpha(), 1.f);
    EXPECT_EQ(p_.character->sprite, face);
    EXPECT_EQ(p_.character->rectTransform().anchoredPosition(), (engine::Vec2{-300, 20}));
    EXPECT_FLOAT_EQ(p_.character->transform().localScale().x, -1.f);
    clickAway();
    clickAway();
    EXPECT_EQ(vn.lineIndex(), 1);
    EXPECT_FLOAT_EQ(p_.background->alpha(), 0.f) << "a line without a background hides it";
    // The background is hidden through its alpha alone; the sprite stays assigned.
    EXPECT_EQ(p_.background->sprite, sprite);
    EXPECT_EQ(p_.character->sprite, face) << "a line without a picture keeps the last";
    EXPECT_FLOAT_EQ(p_.character->transform().localScale().x, 1.f);
}

}  // namespace
