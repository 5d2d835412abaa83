// wait_key_or_quit on SDL's dummy video driver with events pushed into the queue, and which
// surfaces flip pages.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "desktop.h"

namespace {

SDL_Event motion(int x) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = static_cast<Uint16>(x);
    return e;
}

SDL_Event button(int which, Uint8 type = SDL_MOUSEBUTTONDOWN, int x = 0, int y = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.button = static_cast<Uint8>(which);
    e.button.x = static_cast<Uint16>(x);
    e.button.y = static_cast<Uint16>(y);
    return e;
}

SDL_Event key(Uint8 type, SDLKey sym) {
    SDL_Event e{};
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = sym;
    return e;
}

SDL_Event expose() {
    SDL_Event e{};
    e.type = SDL_VIDEOEXPOSE;
    return e;
}

SDL_Event pointer_left() {
    SDL_Event e{};
    e.type = SDL_ACTIVEEVENT;
    e.active.gain = 0;
    e.active.state = SDL_APPMOUSEFOCUS;
    return e;
}

SDL_Event focus_lost() {
    SDL_Event e{};
    e.type = SDL_ACTIVEEVENT;
    e.active.gain = 0;
    e.active.state = SDL_APPINPUTFOCUS;
    return e;
}

SDL_Event resized(int width, int height) {
    SDL_Event e{};
    e.type = SDL_VIDEORESIZE;
    e.resize.w = width;
    e.resize.h = height;
    return e;
}

SDL_Event quit() {
    SDL_Event e{};
    e.type = SDL_QUIT;
    return e;
}

// The events this test pushed, told apart by type and one field.
bool same(const SDL_Event& a, const SDL_Event& b) {
    if (a.type != b.type) return false;
    switch (a.type) {
        case SDL_MOUSEMOTION: return a.motion.x == b.motion.x;
        case SDL_MOUSEBUTTONDOWN: return a.button.button == b.button.button;
        case SDL_KEYDOWN:
        case SDL_KEYUP: return a.key.keysym.sym == b.key.keysym.sym;
        default: return true;
    }
}

class Wait : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        screen = SDL_SetVideoMode(64, 48, 32, SDL_SWSURFACE);
        ASSERT_NE(screen, nullptr) << SDL_GetError();
        // Whatever the driver queued on its own (window shown, focus) goes first.
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
    }
    void TearDown() override {
        close_screen();  // also forgets the keys reported down
        screen = nullptr;
    }

    static std::vector<SDL_Event> drain() {
        std::vector<SDL_Event> left;
        SDL_Event e;
        while (SDL_PollEvent(&e)) left.push_back(e);
        return left;
    }
};

struct WaitCase {
    const char* what;
    std::vector<SDL_Event> before;  // dropped by the wait
    SDL_Event ends;                 // the event that ends it
};

TEST_F(Wait, EndsAtTheFirstKeyPressOrQuitRequest) {
    const std::vector<SDL_Event> noise = {motion(11), button(3), key(SDL_KEYUP, SDLK_a), expose()};
    // Every lock and modifier key, pressed alone.
    std::vector<SDL_Event> modifiers;
    for (SDLKey k : {SDLK_NUMLOCK, SDLK_CAPSLOCK, SDLK_SCROLLOCK, SDLK_RSHIFT, SDLK_LSHIFT,
                     SDLK_RCTRL, SDLK_LCTRL, SDLK_RALT, SDLK_LALT, SDLK_RMETA, SDLK_LMETA,
                     SDLK_LSUPER, SDLK_RSUPER, SDLK_MODE, SDLK_COMPOSE})
        modifiers.push_back(key(SDL_KEYDOWN, k));
    SDL_Event shifted_a = key(SDL_KEYDOWN, SDLK_a);
    shifted_a.key.keysym.mod = KMOD_LSHIFT;
    const WaitCase cases[] = {
        {"key press after motion, click, key release and expose", noise, key(SDL_KEYDOWN, SDLK_b)},
        {"quit request after motion, click, key release and expose", noise, quit()},
        {"key press alone", {}, key(SDL_KEYDOWN, SDLK_b)},
        {"Shift+A after modifiers pressed alone", modifiers, shifted_a},
        {"F15, the key numbered just below the modifiers", {}, key(SDL_KEYDOWN, SDLK_F15)},
        {"Help, the key numbered just above them", {}, key(SDL_KEYDOWN, SDLK_HELP)},
        {"quit request after modifiers pressed alone", modifiers, quit()},
    };
    // A second key press behind the first: it must still be queued when the wait returns.
    const SDL_Event after = key(SDL_KEYDOWN, SDLK_z);

    for (const WaitCase& c : cases) {
        SCOPED_TRACE(c.what);
        drain();
        for (SDL_Event e : c.before) ASSERT_EQ(SDL_PushEvent(&e), 0) << SDL_GetError();
        SDL_Event e = c.ends;
        ASSERT_EQ(SDL_PushEvent(&e), 0) << SDL_GetError();
        e = after;
        ASSERT_EQ(SDL_PushEvent(&e), 0) << SDL_GetError();

        wait_key_or_quit();

        const std::vector<SDL_Event> left = drain();
        bool after_left = false;
        for (const SDL_Event& l : left) {
            if (same(l, after)) after_left = true;
            EXPECT_FALSE(same(l, c.ends)) << "the ending event is still queued";
            for (const SDL_Event& b : c.before)
                EXPECT_FALSE(same(l, b))
                    << "an event before the ending one is still queued, type " << int(l.type);
        }
        EXPECT_TRUE(after_left) << "the wait took the event after the one that ends it";
    }
}

// What next_input reports, told apart by kind and the fields that kind has.
std::string said(const Input& input) {
    switch (input.kind) {
        case Input::key: return "key " + std::to_string(input.keysym.sym);
        case Input::quit: return "quit";
        case Input::resize:
            return "resize " + std::to_string(input.x) + "x" + std::to_string(input.y);
        case Input::pointer: return "pointer " + std::to_string(input.x);
        case Input::pointer_gone: return "pointer gone";
        case Input::key_up: return "key up " + std::to_string(input.keysym.sym);
        case Input::press:
        case Input::release:
            return std::string(input.kind == Input::press ? "press " : "release ") +
                   std::to_string(input.button) + " at " + std::to_string(input.x) + "," +
                   std::to_string(input.y);
        case Input::wheel:
            return "wheel " + std::to_string(input.button) + " at " + std::to_string(input.x) +
                   "," + std::to_string(input.y);
        case Input::timeout: return "timeout";
    }
    return "?";
}

// Pushes `queued` and then a quit request, and returns what next_input says before that quit
// (ending in "timeout" if it had nothing more to say within a second).
std::vector<std::string> said_for(const std::vector<SDL_Event>& queued) {
    for (SDL_Event e : queued) EXPECT_EQ(SDL_PushEvent(&e), 0) << SDL_GetError();
    SDL_Event q = quit();
    EXPECT_EQ(SDL_PushEvent(&q), 0) << SDL_GetError();
    std::vector<std::string> inputs;
    do inputs.push_back(said(next_input(1000)));
    while (inputs.back() != "quit" && inputs.back() != "timeout");
    if (inputs.back() == "quit") inputs.pop_back();
    return inputs;
}

// Of pointer motions only those one after another are merged, into the last: a motion after
// the pointer left, or after any other event, came later than that event.
TEST_F(Wait, NextInputMergesOnlyConsecutivePointerMotions) {
    const struct {
        const char* what;
        std::vector<SDL_Event> queued;  // then a quit request
        std::vector<std::string> said;
    } cases[] = {
        {"a burst of motion", {motion(1), motion(2), motion(3)}, {"pointer 3"}},
        {"the pointer leaves and comes back",
         {motion(1), motion(2), pointer_left(), motion(3), motion(4)},
         {"pointer 2", "pointer gone", "pointer 4"}},
        {"a key between",
         {motion(1), key(SDL_KEYDOWN, SDLK_b), motion(2)},
         {"pointer 1", "key " + std::to_string(SDLK_b), "pointer 2"}},
        {"a resize between",
         {motion(1), resized(900, 650), motion(2)},
         {"pointer 1", "resize 900x650", "pointer 2"}},
        {"dropped events between",
         {motion(1), key(SDL_KEYUP, SDLK_c), expose(), button(5, SDL_MOUSEBUTTONUP), motion(2)},
         {"pointer 1", "pointer 2"}},
        {"a button pressed and released amid the motion of a drag",
         {motion(1), button(1), motion(2), motion(3), button(1, SDL_MOUSEBUTTONUP), motion(4)},
         {"pointer 1", "press 1 at 0,0", "pointer 3", "release 1 at 0,0", "pointer 4"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        drain();
        EXPECT_EQ(said_for(c.queued), c.said);
    }
}

// Buttons other than the wheel's are pressed and released where they are; each step of the
// wheel is its button's press, the release saying nothing more. Only a key reported pressed
// is reported released, also when the window loses the keyboard with the key still down.
TEST_F(Wait, NextInputReportsButtonsWheelStepsAndTheReleasesOfReportedKeys) {
    const std::string a = std::to_string(SDLK_a), b = std::to_string(SDLK_b);
    const struct {
        const char* what;
        std::vector<SDL_Event> queued;  // then a quit request
        std::vector<std::string> said;
    } cases[] = {
        {"left, middle and right buttons",
         {button(1, SDL_MOUSEBUTTONDOWN, 10, 20), button(1, SDL_MOUSEBUTTONUP, 11, 21),
          button(2, SDL_MOUSEBUTTONDOWN, 30, 40), button(3, SDL_MOUSEBUTTONDOWN, 50, 60),
          button(3, SDL_MOUSEBUTTONUP, 50, 60), button(2, SDL_MOUSEBUTTONUP, 31, 41)},
         {"press 1 at 10,20", "release 1 at 11,21", "press 2 at 30,40", "press 3 at 50,60",
          "release 3 at 50,60", "release 2 at 31,41"}},
        {"wheel steps up and down",
         {button(4, SDL_MOUSEBUTTONDOWN, 7, 8), button(4, SDL_MOUSEBUTTONUP, 7, 8),
          button(5, SDL_MOUSEBUTTONDOWN, 9, 10), button(5, SDL_MOUSEBUTTONUP, 9, 10)},
         {"wheel 1 at 7,8", "wheel -1 at 9,10"}},
        {"a key pressed and released",
         {key(SDL_KEYDOWN, SDLK_a), key(SDL_KEYUP, SDLK_a)},
         {"key " + a, "key up " + a}},
        {"releases of keys never reported pressed",
         {key(SDL_KEYDOWN, SDLK_LSHIFT), key(SDL_KEYUP, SDLK_LSHIFT), key(SDL_KEYUP, SDLK_b)},
         {}},
        {"two keys held, released in the other order",
         {key(SDL_KEYDOWN, SDLK_a), key(SDL_KEYDOWN, SDLK_b), key(SDL_KEYUP, SDLK_a),
          key(SDL_KEYUP, SDLK_b), key(SDL_KEYUP, SDLK_a)},
         {"key " + a, "key " + b, "key up " + a, "key up " + b}},
        {"the keyboard lost with a key down",
         {key(SDL_KEYDOWN, SDLK_a), focus_lost()},
         {"key " + a, "key up " + a}},
        {"the keyboard lost, then the key released",
         {key(SDL_KEYDOWN, SDLK_a), focus_lost(), key(SDL_KEYUP, SDLK_a)},
         {"key " + a, "key up " + a}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        drain();
        EXPECT_EQ(said_for(c.queued), c.said);
    }
}

// With a timeout, next_input takes what is queued and otherwise says so once the time is up,
// never before; what comes in time is reported as without one.
TEST_F(Wait, NextInputWithATimeoutEndsAtTheFirstInputOrAfterTheTimeout) {
    drain();
    EXPECT_EQ(said(next_input(0)), "timeout");
    for (const int timeout : {1, 30, 120}) {
        SCOPED_TRACE(timeout);
        const Uint32 start = ticks();
        EXPECT_EQ(said(next_input(timeout)), "timeout");
        EXPECT_GE(ticks() - start, static_cast<Uint32>(timeout));
    }
    // Dropped events do not end the wait, nor make it longer than its time.
    SDL_Event queued[] = {expose(), key(SDL_KEYUP, SDLK_b), motion(6)};
    for (SDL_Event& e : queued) ASSERT_EQ(SDL_PushEvent(&e), 0);
    EXPECT_EQ(said(next_input(0)), "pointer 6");
    for (SDL_Event& e : queued) ASSERT_EQ(SDL_PushEvent(&e), 0);
    EXPECT_EQ(said(next_input(10000)), "pointer 6");
    SDL_Event dropped[] = {expose(), key(SDL_KEYUP, SDLK_b)};
    for (SDL_Event& e : dropped) ASSERT_EQ(SDL_PushEvent(&e), 0);
    const Uint32 start = ticks();
    EXPECT_EQ(said(next_input(40)), "timeout");
    EXPECT_GE(ticks() - start, 40u);
}

// A video driver with no window system to ask: no answer, and the queued pointer events stay.
TEST_F(Wait, PointerNowWithoutAWindowSystemKeepsTheQueuedEvents) {
    drain();
    for (SDL_Event e : {motion(5), pointer_left(), quit()}) ASSERT_EQ(SDL_PushEvent(&e), 0);
    EXPECT_FALSE(pointer_now().has_value());
    EXPECT_EQ(said(next_input()), "pointer 5");
    EXPECT_EQ(said(next_input()), "pointer gone");
    EXPECT_EQ(said(next_input()), "quit");
}

TEST(PageFlip, OnlyDoubleBufferedHardwareSurfacesFlipPages) {
    struct Case {
        Uint32 flags;
        bool flips;
    };
    const Case cases[] = {
        {SDL_SWSURFACE, false},
        {SDL_HWSURFACE, false},
        {SDL_SWSURFACE | SDL_DOUBLEBUF, false},  // SDL gives no second buffer without hardware
        {SDL_HWSURFACE | SDL_DOUBLEBUF, true},
    };
    for (const Case& c : cases) {
        SDL_Surface surface{};
        surface.flags = c.flags;
        EXPECT_EQ(flips_pages(&surface), c.flips) << "flags 0x" << std::hex << c.flags;
    }
}

}  // namespace
