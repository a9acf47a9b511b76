/*
 * Puts hand-made SDL events on SDL's own queue, lets the backend drain them with pollEvents, and
 * checks what the App then reports about input, focus, pausing, quitting and screen size. The
 * order is push, poll, check, since the poll is what hands queued events to the App. Where a test
 * needs two frames, world.step() runs between the polls, so a press and its release do not share a
 * frame.
 */
#include <cstring>

#include "engine/core/app.h"
#include "sdl_fixture.h"

namespace {

using namespace engine;

class AppEvents : public Component {
public:
    void onApplicationPause(bool p) override { pauses.push_back(p); }
    void onApplicationFocus(bool f) override { focus.push_back(f); }
    std::vector<bool> pauses, focus;
};

class SdlEvents : public test::SdlTest {
protected:
    void SetUp() override {
        SdlTest::SetUp();
        backend().pollEvents(world.app());  // whatever the driver sent on its own
        world.step();
    }
    Uint32 windowId() const { return SDL_GetWindowID(backend().window()); }
    // SDL copies the event into its queue, so callers may pass locals and reuse them. A failed
    // ASSERT here leaves only this helper, not the test that called it.
    void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    void windowEvent(SDL_WindowEventID id) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = windowId();
        e.window.event = static_cast<Uint8>(id);
        push(e);
    }
    void key(Uint32 type, SDL_Keycode k) {
        SDL_Event e{};
        e.type = type;
        e.key.windowID = windowId();
        e.key.keysym.sym = k;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        push(e);
    }
};

TEST_F(SdlEvents, PointerIsInScreenPixelsFromTheBottomLeft) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = windowId();
    e.motion.x = 10;
    e.motion.y = 20;
    push(e);
    SDL_Event b{};
    b.type = SDL_MOUSEBUTTONDOWN;
    b.button.windowID = windowId();
    b.button.button = SDL_BUTTON_RIGHT;
    b.button.state = SDL_PRESSED;
    b.button.x = 300;
    b.button.y = 0;
    push(b);
    SDL_Event w{};
    w.type = SDL_MOUSEWHEEL;
    w.wheel.windowID = windowId();
    w.wheel.y = 2;
    w.wheel.preciseY = 2.f;
    push(w);
    backend().pollEvents(world.app());
    Input& in = world.app().input();
    // The button event came after the motion, so its position wins over (10, 20). Rows are flipped
    // as kHeight - y: row 0 gives 240.
    EXPECT_EQ(in.mousePosition(), Vec2(300, kHeight));  // the top row of the window
    // SDL numbers the right button 3 and the Input numbers it 1, with the left button at 0.
    EXPECT_TRUE(in.getMouseButtonDown(1));
    EXPECT_FALSE(in.getMouseButton(0));
    EXPECT_EQ(in.mouseScrollDelta(), Vec2(0, 2));

    world.step();
    // The event still holds x = 10 from before; the last row, 239, gives 240 - 239 = 1.
    e.motion.y = kHeight - 1;
    push(e);
    backend().pollEvents(world.app());
    EXPECT_EQ(in.mousePosition(), Vec2(10, 1));
}

TEST_F(SdlEvents, KeysAndTextReachTheInput) {
    // Return and keypad Enter are two SDL keys that share one Key.
    const std::pair<SDL_Keycode, Key> keys[] = {{SDLK_a, Key::A},           {SDLK_z, Key::Z},
                                                {SDLK_7, Key::Num7},        {SDLK_ESCAPE, Key::Escape},
                                                {SDLK_RETURN, Key::Return}, {SDLK_KP_ENTER, Key::Return},
                                                {SDLK_F11, Key::F11},       {SDLK_LSHIFT, Key::LeftShift}};
    for (auto [sdl, key] : keys) EXPECT_EQ(keyFromSdl(sdl), key) << SDL_GetKeyName(sdl);
    EXPECT_EQ(keyFromSdl(SDLK_CAPSLOCK), Key::Unknown);

    key(SDL_KEYDOWN, SDLK_ESCAPE);
    SDL_Event t{};
    t.type = SDL_TEXTINPUT;
    t.text.windowID = windowId();
    std::strcpy(t.text.text, "\xc3\xa9");  // é
    push(t);
    backend().pollEvents(world.app());
    Input& in = world.app().input();
    EXPECT_TRUE(in.getKeyDown(Key::Escape));
    EXPECT_EQ(in.inputString(), "\xc3\xa9");
    world.step();
    key(SDL_KEYUP, SDLK_ESCAPE);
    backend().pollEvents(world.app());
    EXPECT_TRUE(in.getKeyUp(Key::Escape));
    EXPECT_FALSE(in.getKey(Key::Escape));
}

TEST_F(SdlEvents, FocusMinimiseAndQuitReachTheApp) {
    auto& listener = world.app().createObject("Listener").addComponent<AppEvents>();
    // Queued ahead of the focus loss and drained by the same poll, so the key is already held when
    // the loss must drop it.
    key(SDL_KEYDOWN, SDLK_LEFT);
    windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    backend().pollEvents(world.app());
    EXPECT_FALSE(world.app().focused());
    EXPECT_EQ(listener.focus, std::vector<bool>{false});
    EXPECT_FALSE(world.app().input().getKey(Key::Left));  // its release would never come

    // The second event repeats a state already reached, and must not add a second pause callback.
    windowEvent(SDL_WINDOWEVENT_MINIMIZED);
    windowEvent(SDL_WINDOWEVENT_MINIMIZED);
    backend().pollEvents(world.app());
    EXPECT_EQ(listener.pauses, std::vector<bool>{true});
    EXPECT_FALSE(backend().pacesFrames());  // nothing is presented, so the loop must sleep
    windowEvent(SDL_WINDOWEVENT_RESTORED);
    windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    backend().pollEvents(world.app());
    EXPECT_EQ(listener.pauses, (std::vector<bool>{true, false}));
    EXPECT_TRUE(world.app().focused());

    EXPECT_FALSE(world.app().quitRequested());
    SDL_Event q{};
    q.type = SDL_QUIT;
    push(q);
    backend().pollEvents(world.app());
    EXPECT_TRUE(world.app().quitRequested());
}

TEST_F(SdlEvents, ScreenFollowsTheWindowSize) {
    EXPECT_EQ(world.app().screen().width, kWidth);
    EXPECT_EQ(world.app().screen().height, kHeight);
    // Nothing is pushed by hand here: SDL queues the size change itself, and one poll must bring
    // both the App's screen and the render device to 400 by 300.
    SDL_SetWindowSize(backend().window(), 400, 300);
    backend().pollEvents(world.app());
    EXPECT_EQ(world.app().screen().width, 400);
    EXPECT_EQ(world.app().screen().height, 300);
    EXPECT_EQ(backend().device()->width(), 400);
    EXPECT_EQ(backend().device()->height(), 300);
}

}  // namespace
