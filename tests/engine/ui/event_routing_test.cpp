// Pointer routing: topmost target, canvas order, blocking groups, enter/exit pairs, bubbling,
// drag, selection and the world fallback.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/testing/world.h"
#include "engine/ui/event_system.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/label.h"
#include "engine/ui/selectable.h"
#include "tests/engine/ui/ui_test_support.h"

using namespace engine;
using uitest::makeCanvas;
using uitest::makeImage;

namespace {

// Writes every pointer hook it receives as "<object>:<event>".
class Recorder : public Component {
public:
    // The log is borrowed and shared by all recorders of a test, so the order of events between
    // objects can be read from it. Pass false for drags to make an object that takes presses but
    // leaves drags to an object above it.
    explicit Recorder(std::vector<std::string>* log, bool drags = true) : log_(log), drags_(drags) {}
    bool handlesPointerEvents() const override { return true; }
    bool handlesDragEvents() const override { return drags_; }
    void onPointerEnter(PointerEvent&) override { add("enter"); }
    void onPointerExit(PointerEvent&) override { add("exit"); }
    void onPointerDown(PointerEvent&) override { add("down"); }
    void onPointerUp(PointerEvent&) override { add("up"); }
    void onPointerClick(PointerEvent&) override { add("click"); }
    void onBeginDrag(PointerEvent&) override { add("begindrag"); }
    void onDrag(PointerEvent& e) override {
        add("drag");
        lastDelta = e.delta;
    }
    void onEndDrag(PointerEvent&) override { add("enddrag"); }
    void onScroll(PointerEvent&) override { add("scroll"); }
    Vec2 lastDelta;

private:
    // The object's name is put in front, since events of several objects land in one list.
    void add(const char* what) { log_->push_back(object().name() + ":" + what); }
    std::vector<std::string>* log_;
    bool drags_;
};

struct Fixture : ::testing::Test {
    engine::testing::World w;
    std::vector<std::string> log;
    EventSystem& events() { return w.app().service<EventSystem>(); }
    // Makes an image with a recorder on the same object: the image gives it an area on the screen,
    // the recorder writes down what reaches it. The position is the offset of its centre from the
    // parent's centre.
    Object& target(Object& parent, const char* name, Vec2 pos, Vec2 size, bool drags = true) {
        Image& img = makeImage(w.app(), parent, name, pos, size);
        img.object().addComponent<Recorder>(&log, drags);
        return img.object();
    }
    // Press at `from`, move to `to` in two steps, release there.
    void dragFromTo(Vec2 from, Vec2 to) {
        // The press gets a frame of its own, so the movement is measured from a known point.
        // Moving in two steps yields two drag events once the first half is past the threshold,
        // and the release has its own frame too.
        w.pointerMove(from);
        w.pointerDown();
        w.step();
        w.pointerMove((from + to) * 0.5f);
        w.step();
        w.pointerMove(to);
        w.step();
        w.pointerUp();
        w.step();
    }
    // Hands over the events gathered so far and leaves the log empty, so each check sees only what
    // happened since the one before.
    std::vector<std::string> take() {
        std::vector<std::string> out;
        out.swap(log);
        return out;
    }
};

using Events = std::vector<std::string>;

}  // namespace

TEST_F(Fixture, LaterSiblingAndHigherCanvasTakeThePointer) {
    Canvas& high = makeCanvas(w.app(), "High", 5);
    Canvas& low = makeCanvas(w.app(), "Low", 0);
    target(low.object(), "LowFirst", {0, 0}, {200, 200});
    target(low.object(), "LowSecond", {50, 0}, {200, 200});
    // Covers x from 610 to 710 only, away from the click at 970. A higher canvas must not take the
    // pointer where it has nothing to hit.
    target(high.object(), "HighOnly", {-300, 0}, {100, 100});
    w.step();
    // The first image spans 860 to 1060 and the second 910 to 1110, so 970 lies in both.
    w.click({960 + 10, 540});  // both low images; the later sibling is on top
    EXPECT_EQ(take(), (Events{"LowSecond:enter", "LowSecond:down", "LowSecond:up", "LowSecond:click"}));

    // Now the higher canvas covers the same spot, though it was created first.
    target(high.object(), "HighCover", {10, 0}, {60, 60});
    // The cover spans 940 to 1000. The pointer has not moved since the last click, so the image
    // below first gets its exit and then the cover its enter.
    w.click({960 + 10, 540});
    EXPECT_EQ(take(),
              (Events{"LowSecond:exit", "HighCover:enter", "HighCover:down", "HighCover:up", "HighCover:click"}));
    EXPECT_TRUE(events().isPointerOverUI());
}

TEST_F(Fixture, GroupsThatLetClicksThroughAreSkipped) {
    Canvas& c = makeCanvas(w.app());
    target(c.object(), "Below", {0, 0}, {300, 300});
    Object& overlay = makeImage(w.app(), c.object(), "Overlay", {0, 0}, {300, 300}).object();
    overlay.addComponent<Recorder>(&log);
    target(overlay, "OverlayChild", {0, 0}, {100, 100});
    auto& group = overlay.addComponent<CanvasGroup>();
    // Switched off on the overlay, this also lets the pointer through its child, although neither
    // has a flag of its own saying so.
    group.blocksRaycasts = false;
    w.step();
    w.click({960, 540});
    EXPECT_EQ(take(), (Events{"Below:enter", "Below:down", "Below:up", "Below:click"}));

    // A child group cannot block again under a parent that does not; one that ignores its
    // parents can.
    auto& childGroup = overlay.transform().child(0)->object().addComponent<CanvasGroup>();
    w.click({960, 540});
    // No enter this time: the pointer never left the image below, so only the press, release and
    // click are new.
    EXPECT_EQ(take(), (Events{"Below:down", "Below:up", "Below:click"}));
    childGroup.ignoreParentGroups = true;
    w.click({960, 540});
    // The overlay is entered as the parent of the child now hit, although its own group still lets
    // clicks through. The press and the click go to the child alone.
    EXPECT_EQ(take(), (Events{"Below:exit", "OverlayChild:enter", "Overlay:enter", "OverlayChild:down",
                              "OverlayChild:up", "OverlayChild:click"}));
}

TEST_F(Fixture, EnterAndExitComeInPairsAlongTheParents) {
    Canvas& c = makeCanvas(w.app());
    Object& panel = target(c.object(), "Panel", {0, 0}, {600, 200});
    target(panel, "A", {-150, 0}, {100, 100});
    target(panel, "B", {150, 0}, {100, 100});
    w.step();
    w.pointerMove({960 - 150, 540});
    w.step();
    // Entering goes from the inside out: the child first, then the panel around it.
    EXPECT_EQ(take(), (Events{"A:enter", "Panel:enter"}));
    w.pointerMove({960 + 150, 540});
    w.step();
    EXPECT_EQ(take(), (Events{"A:exit", "B:enter"})) << "the panel stays entered between its children";
    // Half way between the children the pointer is on the panel itself, so only the child is left.
    w.pointerMove({960, 540});
    w.step();
    EXPECT_EQ(take(), (Events{"B:exit"}));
    w.pointerMove({100, 100});
    w.step();
    EXPECT_EQ(take(), (Events{"Panel:exit"}));
    // A pointer at rest raises nothing, so another frame must leave the log empty.
    w.step();
    EXPECT_TRUE(take().empty());
    EXPECT_FALSE(events().isPointerOverUI());
}

TEST_F(Fixture, EventsBubbleToTheFirstObjectThatTakesThem) {
    Canvas& c = makeCanvas(w.app());
    Image& buttonImage = makeImage(w.app(), c.object(), "Button", {0, 0}, {300, 100});
    Button& button = buttonImage.object().addComponent<Button>();
    int clicks = 0;
    auto sub = button.onClick.subscribe([&] { ++clicks; });
    // The label over the button is a raycast target without a pointer handler of its own.
    Object& text = w.app().createObject("Text", &buttonImage.object());
    // Covers nearly the whole button, so the click below hits the label and reaches the button
    // only by going up to the parent.
    rectTransformOf(text).setSizeDelta({280, 80});
    text.addComponent<Label>().setText("Press");
    w.step();
    w.click({960, 540});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(events().currentSelected(), &buttonImage.object()) << "a press selects the button";
    // A press on nothing clears the selection; a click that is not released over the button
    // does not count.
    w.click({10, 10});
    EXPECT_EQ(events().currentSelected(), nullptr);
    w.pointerMove({960, 540});
    w.pointerDown();
    w.step();
    // The move and the release reach the same frame, so the pointer is already off the button when
    // the press ends.
    w.pointerMove({10, 10});
    w.pointerUp();
    w.step();
    EXPECT_EQ(clicks, 1);
}

TEST_F(Fixture, DragBeginsPastTheThresholdAndEndsOnRelease) {
    Canvas& c = makeCanvas(w.app());
    target(c.object(), "Handle", {0, 0}, {100, 100});
    w.step();
    w.pointerMove({960, 540});
    w.pointerDown();
    w.step();
    w.pointerMove({963, 540});  // under the threshold
    w.step();
    // About 11 units from the press, past the threshold. The drag begins and its first drag event
    // comes in the same frame; the next move adds the second.
    w.pointerMove({970, 545});
    w.step();
    w.pointerMove({980, 545});
    w.step();
    w.pointerUp();
    w.step();
    // The release at 980 is still on the handle, which spans 910 to 1010. That is why a click
    // comes even after a drag, between the up and the end of the drag.
    EXPECT_EQ(take(), (Events{"Handle:enter", "Handle:down", "Handle:begindrag", "Handle:drag", "Handle:drag",
                              "Handle:up", "Handle:click", "Handle:enddrag"}));
    // Dragging off the target keeps the drag with it, and no click follows.
    w.pointerMove({960, 540});
    w.pointerDown();
    w.step();
    // One jump from the press to far outside. The handle gets its exit, yet it goes on receiving
    // the drag.
    w.pointerMove({1500, 900});
    w.step();
    w.pointerUp();
    w.step();
    EXPECT_EQ(take(),
              (Events{"Handle:down", "Handle:exit", "Handle:begindrag", "Handle:drag", "Handle:up", "Handle:enddrag"}));
}

TEST_F(Fixture, ADragGoesToTheNearestDragTakerAboveAndThePressEndsWithoutAClick) {
    Canvas& c = makeCanvas(w.app());
    Object& surface = target(c.object(), "Surface", {0, 0}, {800, 600});
    // Takes presses but no drags, so a drag that starts on it has to look further up, to the
    // surface.
    Object& node = target(surface, "Node", {0, 0}, {100, 100}, false);
    Image& nodeImage = *node.getComponent<Image>();
    Button& button = node.addComponent<Button>();
    button.targetGraphic = &nodeImage;
    int clicks = 0;
    auto sub = button.onClick.subscribe([&] { ++clicks; });
    w.step();
    // Moves of 15 units each stay within the node, which spans 910 to 1010, so leaving it cannot
    // be the cause of the missing click.
    dragFromTo({960, 540}, {990, 540});  // starts and ends on the node
    // Once the threshold is passed, the node gets its up without a click, and only then does the
    // drag begin on the surface. The surface never gets a down or an up, as it was not the one
    // pressed.
    EXPECT_EQ(take(), (Events{"Node:enter", "Surface:enter", "Node:down", "Node:up", "Surface:begindrag",
                              "Surface:drag", "Surface:drag", "Surface:enddrag"}));
    EXPECT_EQ(clicks, 0) << "a drag begun on the node never presses it";
    // The up sent to the node also has to clear the button's pressed state, or it would go on
    // looking pressed during the drag.
    EXPECT_FALSE(button.isPointerDown());

    // A press that stays within the threshold is still a click on the node.
    w.pointerMove({960, 540});
    w.pointerDown();
    w.step();
    // Only about 2.2 units away, so no drag begins and the node keeps its press.
    w.pointerMove({962, 541});
    w.step();
    w.pointerUp();
    w.step();
    EXPECT_EQ(take(), (Events{"Node:down", "Node:up", "Node:click"}));
    EXPECT_EQ(clicks, 1);

    // The surface pressed directly takes its own drag, with the click as before.
    dragFromTo({960 + 300, 540}, {960 + 320, 540});
    // The first move of 10 units already begins the drag. The surface has been entered since the
    // start as the node's parent, so it gets no new enter here.
    EXPECT_EQ(take(), (Events{"Node:exit", "Surface:down", "Surface:begindrag", "Surface:drag", "Surface:drag",
                              "Surface:up", "Surface:click", "Surface:enddrag"}));
}

TEST_F(Fixture, WithoutADragTakerAPressMovesWithoutDragging) {
    Canvas& c = makeCanvas(w.app());
    target(c.object(), "Still", {0, 0}, {300, 300}, false);
    w.step();
    w.pointerMove({960, 540});
    w.pointerDown();
    w.step();
    // Far enough for a drag, but neither the image nor anything above it takes one. The pointer is
    // still on the image, so the release makes a click.
    w.pointerMove({1000, 540});
    w.step();
    EXPECT_FALSE(events().isDragging());
    w.pointerUp();
    w.step();
    EXPECT_EQ(take(), (Events{"Still:enter", "Still:down", "Still:up", "Still:click"}));
}

TEST_F(Fixture, TheWorldIsAskedOnlyWhenTheInterfaceMisses) {
    Canvas& c = makeCanvas(w.app());
    target(c.object(), "Hud", {0, 0}, {100, 100});
    Object& tree = w.app().createObject("Tree");
    tree.addComponent<Recorder>(&log);
    int asked = 0;
    // Stands in for a scene query: left of x = 500 it finds the tree, elsewhere nothing. It counts
    // its calls to show when it is asked.
    events().setWorldRaycaster([&](Vec2 p) -> Object* {
        ++asked;
        return p.x < 500 ? &tree : nullptr;
    });
    w.step();
    w.click({960, 540});
    EXPECT_EQ(asked, 0);
    // Throws away the events of the click on the interface, so the next check starts from an empty
    // log.
    take();
    w.click({100, 100});
    // Only that it was asked matters; how many times one click asks is left open.
    EXPECT_GT(asked, 0);
    // The tree receives pointer events like a control, but a hit from the world does not count as
    // being over the interface.
    EXPECT_FALSE(events().isPointerOverUI());
    EXPECT_EQ(take(), (Events{"Hud:exit", "Tree:enter", "Tree:down", "Tree:up", "Tree:click"}));
    w.input().addScroll({0, 1});
    w.step();
    // Scrolling goes to whatever is under the pointer, and the pointer still rests on the tree.
    EXPECT_EQ(take(), (Events{"Tree:scroll"}));
}

// A trigger turns an object's pointer hooks into events anyone can subscribe to.
TEST_F(Fixture, ATriggerRaisesEnterExitDownAndUpToItsSubscribers) {
    Canvas& c = makeCanvas(w.app());
    Image& img = makeImage(w.app(), c.object(), "Play", {0, 0}, {200, 100});
    auto& trigger = img.object().addComponent<EventTrigger>();
    // The subscriptions are kept in an array so that a single one can be ended later. The events
    // go into the fixture's log without an object name, as no recorder is involved.
    Subscription subs[] = {trigger.pointerEnter.subscribe([&](PointerEvent&) { log.push_back("enter"); }),
                           trigger.pointerExit.subscribe([&](PointerEvent&) { log.push_back("exit"); }),
                           trigger.pointerDown.subscribe([&](PointerEvent&) { log.push_back("down"); }),
                           trigger.pointerUp.subscribe([&](PointerEvent&) { log.push_back("up"); })};
    w.step();
    w.click({960, 540});
    w.pointerMove({10, 10});
    w.step();
    EXPECT_EQ(take(), (Events{"enter", "down", "up", "exit"}));
    subs[0].unsubscribe();
    // Coming back raises an enter and nothing else, and the enter is the one event no longer
    // subscribed to.
    w.pointerMove({960, 540});
    w.step();
    EXPECT_TRUE(take().empty()) << "an ended subscription hears nothing";
}
