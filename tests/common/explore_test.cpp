// Which key asks explore mode for what, and what a session of explore mode makes of the keys,
// the mouse and the clock, over a fake picture that records what was asked of it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "explore.h"
#include "explore_session.h"

namespace {

using explore::Command;

SDL_keysym key(SDLKey sym, int mod = KMOD_NONE) {
    SDL_keysym k{};
    k.sym = sym;
    k.mod = static_cast<SDLMod>(mod);
    return k;
}

TEST(Keys, AskForTheirCommands) {
    struct Case {
        const char* what;
        SDL_keysym key;
        Command command;
    };
    const Case cases[] = {
        {"Up", key(SDLK_UP), Command::modulus_up},
        {"Down", key(SDLK_DOWN), Command::modulus_down},
        {"Page Up", key(SDLK_PAGEUP), Command::modulus_up_10},
        {"Page Down", key(SDLK_PAGEDOWN), Command::modulus_down_10},
        {"+ of its own key", key(SDLK_PLUS), Command::cell_up},
        {"+ as Shift+=", key(SDLK_EQUALS, KMOD_LSHIFT), Command::cell_up},
        {"keypad +", key(SDLK_KP_PLUS), Command::cell_up},
        {"-", key(SDLK_MINUS), Command::cell_down},
        {"keypad -", key(SDLK_KP_MINUS), Command::cell_down},
        {"f", key(SDLK_f), Command::fit},
        {"Space", key(SDLK_SPACE), Command::switch_picture},
        {"Tab", key(SDLK_TAB), Command::switch_picture},
        {"r", key(SDLK_r), Command::seed_up},
        {"R with Shift", key(SDLK_r, KMOD_RSHIFT), Command::seed_down},
        {"R with Caps Lock", key(SDLK_r, KMOD_CAPS), Command::seed_down},
        {"r with Caps Lock and Shift", key(SDLK_r, KMOD_CAPS | KMOD_LSHIFT), Command::seed_up},
        {"p", key(SDLK_p), Command::switch_palette},
        {"s", key(SDLK_s), Command::save},
        {"a", key(SDLK_a), Command::sweep_up},
        {"A with Shift", key(SDLK_a, KMOD_LSHIFT), Command::sweep_down},
        {"A with Caps Lock", key(SDLK_a, KMOD_CAPS), Command::sweep_down},
        {"Home", key(SDLK_HOME), Command::home},
        {"h", key(SDLK_h), Command::drop_picked},
        {"e", key(SDLK_e), Command::export_numbers},
        // The keypad with Num Lock off: its arrows, Page keys and Home.
        {"keypad Up", key(SDLK_KP8), Command::modulus_up},
        {"keypad Down", key(SDLK_KP2), Command::modulus_down},
        {"keypad Page Up", key(SDLK_KP9), Command::modulus_up_10},
        {"keypad Page Down", key(SDLK_KP3), Command::modulus_down_10},
        {"keypad Home", key(SDLK_KP7), Command::home},
        {"keypad Up with Shift", key(SDLK_KP8, KMOD_LSHIFT), Command::modulus_up},
        // With Num Lock on they are digits, for entries alone.
        {"keypad 8 with Num Lock", key(SDLK_KP8, KMOD_NUM), Command::none},
        {"keypad 7 with Num Lock", key(SDLK_KP7, KMOD_NUM), Command::none},
        {"keypad 5", key(SDLK_KP5), Command::none},
        {"keypad Enter", key(SDLK_KP_ENTER), Command::none},
        {"digit 9", key(SDLK_9), Command::none},
        {"q", key(SDLK_q), Command::quit},
        {"Escape", key(SDLK_ESCAPE), Command::quit},
        {"Return", key(SDLK_RETURN), Command::none},
        {"x", key(SDLK_x), Command::none},
        {"Left", key(SDLK_LEFT), Command::none},
        {"Shift alone", key(SDLK_LSHIFT, KMOD_LSHIFT), Command::none},
    };
    for (const Case& c : cases) EXPECT_EQ(explore::command_for(c.key), c.command) << c.what;
}

TEST(Steps, StayWithinTheRange) {
    EXPECT_EQ(explore::stepped(25, 1, 2, 250), 26);
    EXPECT_EQ(explore::stepped(2, -1, 2, 250), 2);
    EXPECT_EQ(explore::stepped(5, -10, 2, 250), 2);
    EXPECT_EQ(explore::stepped(245, 10, 2, 250), 250);
    EXPECT_EQ(explore::stepped(2147483647, 10, 2, 2147483647), 2147483647);
}

// ---- The session -------------------------------------------------------------------------

using explore::Bounds;
using explore::Effects;
using explore::Number;
using explore::Session;

// A picture of cells of `cell` pixels in the left 400 columns of the area (the rest holds no
// cell), cell (i, j) of residue (i + j) mod M; it records what the session asked of it.
class FakePicture : public explore::Picture {
public:
    int modulus = 25, cell = 10;
    long long seed = 1;
    bool has_seed = true;
    int picked_residue = -1;
    int zoom_steps = 0;  // the sum of the wheel's steps taken
    int homes = 0;
    int dx = 0, dy = 0;          // where the drags moved the picture
    int drag_x = 0, drag_y = 0;  // the drag's last place
    std::vector<explore::Command> applied;
    std::vector<std::pair<int, int>> sizes;  // the area each apply was told of

    void paint(SDL_Surface*, int, int) const override {}
    bool apply(explore::Command command, int width, int height) override {
        applied.push_back(command);
        sizes.emplace_back(width, height);
        const auto fit = [](int) { return 60; };
        const int before_m = modulus, before_c = cell;
        const long long before_s = seed;
        if (command == explore::Command::seed_up) ++seed;
        if (command == explore::Command::seed_down) --seed;
        explore::step_numbers(command, modulus, {2, 250}, cell, {1, 60}, fit);
        return modulus != before_m || cell != before_c || seed != before_s ||
               command == explore::Command::switch_picture;
    }
    std::optional<Bounds> range(Number number) const override {
        switch (number) {
            case Number::modulus: return Bounds{2, 250};
            case Number::cell: return Bounds{1, 60};
            case Number::seed:
                if (has_seed) return Bounds{0, 4294967295LL};
                break;
        }
        return std::nullopt;
    }
    long long value(Number number) const override {
        return number == Number::modulus ? modulus : number == Number::cell ? cell : seed;
    }
    bool set(Number number, long long v) override {
        const long long before = value(number);
        if (number == Number::modulus) modulus = static_cast<int>(v);
        if (number == Number::cell) cell = static_cast<int>(v);
        if (number == Number::seed) seed = v;
        return v != before;
    }
    bool zoom(int step, int, int, int, int) override {
        zoom_steps += step;
        return true;
    }
    void begin_drag(int x, int y, int, int) override { drag_x = x, drag_y = y; }
    bool drag_to(int x, int y, int, int) override {
        dx += x - drag_x, dy += y - drag_y;
        const bool moved = x != drag_x || y != drag_y;
        drag_x = x, drag_y = y;
        return moved;
    }
    bool home() override {
        ++homes;
        const bool moved = dx != 0 || dy != 0;
        dx = dy = 0;
        return moved;
    }
    int residue_at(int x, int y, int, int) const override {
        if (x >= 400) return -1;
        return (x / cell + y / cell) % modulus;
    }
    int picked() const override { return picked_residue; }
    bool set_picked(int residue) override {
        const bool changed = residue != picked_residue;
        picked_residue = residue;
        return changed;
    }
    std::string title(const int* pointer, int width, int height) const override {
        std::string t = "fake: mod " + std::to_string(modulus) + ", cell " + std::to_string(cell);
        if (pointer == nullptr || residue_at(pointer[0], pointer[1], width, height) < 0) return t;
        return t + " | (" + std::to_string(pointer[0] / cell) + ", " +
               std::to_string(pointer[1] / cell) +
               ") = " + std::to_string(residue_at(pointer[0], pointer[1], width, height));
    }
    std::vector<SDL_Color> legend() const override {
        return std::vector<SDL_Color>(static_cast<size_t>(modulus));
    }
    std::string file_name(int, int) const override { return "fake"; }
    std::string numbers(int, int) const override { return "x,y\n"; }
};

SDL_keysym numlock(SDLKey sym) { return key(sym, KMOD_NUM); }

// A session over a fake picture in an 800 x 600 area, started.
struct Explorer {
    FakePicture picture;
    Session session{picture, 800, 600};
    Explorer() { session.start(); }

    // Presses and releases each key in turn at time `now`; the effects of them all.
    Effects type(const std::vector<SDL_keysym>& keys, Uint32 now = 1000) {
        Effects e;
        for (const SDL_keysym& k : keys) {
            e |= session.key(k, now);
            e |= session.key_up(k);
        }
        return e;
    }
    Effects click(int x, int y) {
        Effects e = session.press(1, x, y);
        e |= session.release(1, x, y);
        return e;
    }
};

struct SessionTest : ::testing::Test, Explorer {};

TEST(Digits, OfTheMainKeysAndOfTheKeypadWithNumLock) {
    struct Case {
        const char* what;
        SDL_keysym key;
        int digit;
    };
    const Case cases[] = {
        {"0", key(SDLK_0), 0},
        {"9", key(SDLK_9), 9},
        {"keypad 0 with Num Lock", key(SDLK_KP0, KMOD_NUM), 0},
        {"keypad 7 with Num Lock", key(SDLK_KP7, KMOD_NUM), 7},
        {"keypad 9 with Num Lock and Shift", key(SDLK_KP9, KMOD_NUM | KMOD_LSHIFT), 9},
        {"keypad 7 without Num Lock (Home)", key(SDLK_KP7), -1},
        {"keypad Enter", key(SDLK_KP_ENTER, KMOD_NUM), -1},
        {"a", key(SDLK_a), -1},
    };
    for (const Case& c : cases) EXPECT_EQ(explore::digit_of(c.key), c.digit) << c.what;
}

TEST_F(SessionTest, StartsWithEverythingToShow) {
    FakePicture fresh;
    Session s{fresh, 800, 600};
    const Effects e = s.start();
    EXPECT_TRUE(e.paint && e.status && e.title);
    EXPECT_FALSE(e.save || e.export_numbers || e.quit);
    EXPECT_EQ(s.title(), "fake: mod 25, cell 10");
    EXPECT_EQ(s.lines().entry, "");
    EXPECT_FALSE(s.next_tick());  // at rest nothing wakes
}

TEST_F(SessionTest, TypedDigitsSetTheModulusOnEnter) {
    Effects e = type({key(SDLK_9)});
    EXPECT_TRUE(e.status);
    EXPECT_FALSE(e.paint);
    EXPECT_EQ(session.lines().entry, "modulus: 9_");
    e = type({key(SDLK_7)});
    EXPECT_EQ(session.lines().entry, "modulus: 97_");
    EXPECT_EQ(picture.modulus, 25);  // nothing applied before Enter
    e = type({key(SDLK_RETURN)});
    EXPECT_EQ(picture.modulus, 97);
    EXPECT_TRUE(e.paint && e.status && e.title);
    EXPECT_EQ(session.lines().entry, "");
    EXPECT_EQ(session.title(), "fake: mod 97, cell 10");
}

TEST_F(SessionTest, KeypadDigitsAndEnterActAsTheMainOnes) {
    type({numlock(SDLK_KP1), numlock(SDLK_KP2), numlock(SDLK_KP0)});
    EXPECT_EQ(session.lines().entry, "modulus: 120_");
    type({key(SDLK_KP_ENTER)});
    EXPECT_EQ(picture.modulus, 120);
    EXPECT_TRUE(picture.applied.empty());  // the keypad's digits were no arrows
}

TEST_F(SessionTest, OutOfRangeIsRefusedWithTheRangeAndTheEntryKept) {
    struct Case {
        std::vector<SDL_keysym> keys;
        const char* line;
    };
    const Case cases[] = {
        {{key(SDLK_3), key(SDLK_0), key(SDLK_0), key(SDLK_RETURN)},
         "modulus: 300_  out of range: 2 to 250"},
        {{key(SDLK_1), key(SDLK_RETURN)}, "modulus: 1_  out of range: 2 to 250"},
        {{key(SDLK_c), key(SDLK_0), key(SDLK_RETURN)}, "cell: 0_  out of range: 1 to 60"},
        {{key(SDLK_n), key(SDLK_4), key(SDLK_2), key(SDLK_9), key(SDLK_4), key(SDLK_9), key(SDLK_6),
          key(SDLK_7), key(SDLK_2), key(SDLK_9), key(SDLK_6), key(SDLK_RETURN)},
         "seed: 4294967296_  out of range: 0 to 4294967295"},
    };
    for (const Case& c : cases) {
        FakePicture p;
        Session s{p, 800, 600};
        s.start();
        Effects e;
        for (const SDL_keysym& k : c.keys) e |= s.key(k, 0);
        EXPECT_EQ(s.lines().entry, c.line);
        EXPECT_FALSE(e.paint) << c.line;
        EXPECT_EQ(p.modulus, 25);
        EXPECT_EQ(p.cell, 10);
        EXPECT_EQ(p.seed, 1);
    }
    // The range goes with the next edit; a number in range is then applied.
    type({key(SDLK_3), key(SDLK_0), key(SDLK_0), key(SDLK_RETURN), key(SDLK_BACKSPACE)});
    EXPECT_EQ(session.lines().entry, "modulus: 30_");
    type({key(SDLK_RETURN)});
    EXPECT_EQ(picture.modulus, 30);
}

TEST_F(SessionTest, CellAndSeedEntries) {
    type({key(SDLK_c)});
    EXPECT_EQ(session.lines().entry, "cell: _");
    type({key(SDLK_1), key(SDLK_2), key(SDLK_RETURN)});
    EXPECT_EQ(picture.cell, 12);
    type({key(SDLK_n), key(SDLK_4), key(SDLK_2)});
    EXPECT_EQ(session.lines().entry, "seed: 42_");
    type({key(SDLK_RETURN)});
    EXPECT_EQ(picture.seed, 42);
    // Without a seed (trigrid_view), n opens nothing.
    FakePicture grids;
    grids.has_seed = false;
    Session s{grids, 800, 600};
    s.start();
    s.key(key(SDLK_n), 0);
    EXPECT_EQ(s.lines().entry, "");
    s.key(key(SDLK_5), 0);
    EXPECT_EQ(s.lines().entry, "modulus: 5_");
}

TEST_F(SessionTest, EscapeCancelsAnEntryAndOnlyThenEnds) {
    type({key(SDLK_9)});
    Effects e = type({key(SDLK_ESCAPE)});
    EXPECT_FALSE(e.quit);
    EXPECT_EQ(session.lines().entry, "");
    EXPECT_EQ(picture.modulus, 25);
    e = type({key(SDLK_ESCAPE)});
    EXPECT_TRUE(e.quit);
}

TEST_F(SessionTest, OnlyDigitsBackspaceEnterAndEscapeActInAnEntry) {
    type({key(SDLK_4)});
    const Effects e =
        type({key(SDLK_q), key(SDLK_s), key(SDLK_e), key(SDLK_UP), key(SDLK_a), key(SDLK_SPACE),
              key(SDLK_c), key(SDLK_h), key(SDLK_HOME), key(SDLK_KP8)});  // keypad Up: Num Lock off
    EXPECT_FALSE(e.quit || e.save || e.export_numbers || e.paint);
    EXPECT_TRUE(picture.applied.empty());
    EXPECT_FALSE(session.next_tick());  // neither a repeat nor a sweep
    EXPECT_EQ(session.lines().entry, "modulus: 4_");
    type({key(SDLK_BACKSPACE), key(SDLK_BACKSPACE)});  // past the first digit: still open
    EXPECT_EQ(session.lines().entry, "modulus: _");
    type({key(SDLK_RETURN)});  // an empty entry closes, nothing applied
    EXPECT_EQ(session.lines().entry, "");
    EXPECT_EQ(picture.modulus, 25);
}

TEST_F(SessionTest, AnEntryTakesAtMostTenDigits) {
    session.key(key(SDLK_n), 0);
    for (int i = 0; i < 12; ++i) session.key(key(SDLK_7), 0);
    EXPECT_EQ(session.lines().entry, "seed: 7777777777_");
}

// Key repeat: the first 300 ms after the press, then every 1000/30 ms until the release.
TEST_F(SessionTest, AHeldKeyRepeatsOnItsOwnTiming) {
    const Uint32 pressed = 5000;
    Effects e = session.key(key(SDLK_UP), pressed);
    EXPECT_TRUE(e.paint);
    EXPECT_EQ(picture.modulus, 26);
    ASSERT_TRUE(session.next_tick());
    EXPECT_EQ(*session.next_tick(), pressed + 300);
    EXPECT_FALSE(session.tick(pressed + 299).paint);
    EXPECT_EQ(picture.modulus, 26);
    // Ticked each millisecond for a second: repeats at 300 + floor(1000 n / 30) <= 1000,
    // n = 0 ... 21.
    for (Uint32 t = pressed + 1; t <= pressed + 1000; ++t) session.tick(t);
    EXPECT_EQ(picture.modulus, 26 + 22);
    EXPECT_EQ(*session.next_tick(), pressed + 300 + 22 * 1000 / 30);
    session.key_up(key(SDLK_UP));
    EXPECT_FALSE(session.next_tick());
    session.tick(pressed + 2000);
    EXPECT_EQ(picture.modulus, 48);
}

TEST_F(SessionTest, RepeatsMissedByASlowLoopAreDropped) {
    session.key(key(SDLK_PAGEUP), 0);
    EXPECT_EQ(picture.modulus, 35);
    session.tick(2000);  // 51 repeats were due by then: one is done
    EXPECT_EQ(picture.modulus, 45);
    const Uint32 next = *session.next_tick();
    EXPECT_GT(next, 2000u);
    EXPECT_LE(next, 2000u + 34);
}

TEST_F(SessionTest, WhichKeysRepeatAndWhatEndsTheRepeat) {
    struct Case {
        const char* what;
        SDL_keysym key;
        bool repeats;
    };
    const Case cases[] = {
        {"Up", key(SDLK_UP), true},
        {"Down", key(SDLK_DOWN), true},
        {"Page Up", key(SDLK_PAGEUP), true},
        {"Page Down", key(SDLK_PAGEDOWN), true},
        {"+", key(SDLK_PLUS), true},
        {"-", key(SDLK_MINUS), true},
        {"r", key(SDLK_r), true},
        {"R", key(SDLK_r, KMOD_LSHIFT), true},
        {"keypad Up", key(SDLK_KP8), true},
        {"keypad Page Down", key(SDLK_KP3), true},
        {"Space", key(SDLK_SPACE), false},
        {"f", key(SDLK_f), false},
        {"p", key(SDLK_p), false},
        {"Home", key(SDLK_HOME), false},
        {"s", key(SDLK_s), false},
    };
    for (const Case& c : cases) {
        FakePicture p;
        Session s{p, 800, 600};
        s.start();
        s.key(c.key, 100);
        EXPECT_EQ(s.next_tick().has_value(), c.repeats) << c.what;
    }
    // Another key's press ends the repeat; another key's release does not.
    session.key(key(SDLK_UP), 0);
    session.key_up(key(SDLK_DOWN));
    EXPECT_TRUE(session.next_tick());
    session.key(key(SDLK_p), 10);
    EXPECT_FALSE(session.next_tick());
    // The release of R (sym r with Shift) ends its repeat.
    session.key(key(SDLK_r, KMOD_LSHIFT), 20);
    session.key_up(key(SDLK_r));
    EXPECT_FALSE(session.next_tick());
}

TEST_F(SessionTest, RepeatAcrossTheClocksWrapAround) {
    const Uint32 pressed = 0xFFFFFF00u;  // 256 ms before the wrap
    session.key(key(SDLK_DOWN), pressed);
    EXPECT_EQ(*session.next_tick(), pressed + 300);  // 44 after the wrap
    session.tick(pressed + 200);
    EXPECT_EQ(picture.modulus, 24);
    session.tick(pressed + 300);
    EXPECT_EQ(picture.modulus, 23);
}

// A sweep: modulus + 1 every 100 ms, the first step at once, from the top back to the bottom.
TEST_F(SessionTest, ASweepStepsEveryTenthOfASecondAndWraps) {
    picture.modulus = 247;
    Effects e = type({key(SDLK_a)}, 1000);  // the key's release ends no sweep
    EXPECT_TRUE(e.paint);
    EXPECT_EQ(picture.modulus, 248);
    EXPECT_EQ(*session.next_tick(), 1100u);
    const int expected[] = {249, 250, 2, 3};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FALSE(session.tick(1099 + 100 * i).paint);
        EXPECT_TRUE(session.tick(1100 + 100 * i).paint);
        EXPECT_EQ(picture.modulus, expected[i]);
    }
    type({key(SDLK_a)}, 1550);  // a again ends it
    EXPECT_FALSE(session.next_tick());
    session.tick(3000);
    EXPECT_EQ(picture.modulus, 3);
    // A sweeps down, past the bottom to the top.
    type({key(SDLK_a, KMOD_LSHIFT)}, 4000);
    EXPECT_EQ(picture.modulus, 2);
    session.tick(4100);
    EXPECT_EQ(picture.modulus, 250);
    type({key(SDLK_a)}, 4150);  // a ends a sweep down too
    EXPECT_FALSE(session.next_tick());
}

TEST_F(SessionTest, WhatEndsASweep) {
    struct Case {
        const char* what;
        std::function<void(Explorer&)> act;
        bool ends;
    };
    const Case cases[] = {
        {"Space, which changes the picture", [](Explorer& t) { t.type({key(SDLK_SPACE)}, 1050); },
         true},
        {"Up", [](Explorer& t) { t.type({key(SDLK_UP)}, 1050); }, true},
        {"A", [](Explorer& t) { t.type({key(SDLK_a, KMOD_LSHIFT)}, 1050); }, true},
        {"a wheel step", [](Explorer& t) { t.session.wheel(1, 100, 100); }, true},
        {"a drag",
         [](Explorer& t) {
             t.session.press(1, 100, 100);
             t.session.pointer(120, 100);
         },
         true},
        {"an entry applied",
         [](Explorer& t) {
             t.type({key(SDLK_9), key(SDLK_RETURN)});
         },
         true},
        {"s, which changes nothing", [](Explorer& t) { t.type({key(SDLK_s)}, 1050); }, false},
        {"e", [](Explorer& t) { t.type({key(SDLK_e)}, 1050); }, false},
        {"Shift, which no key press reports",
         [](Explorer& t) { t.session.key_up(key(SDLK_LSHIFT)); }, false},
        {"a click", [](Explorer& t) { t.click(100, 100); }, false},
        {"the pointer moving", [](Explorer& t) { t.session.pointer(300, 300); }, false},
        {"a press not yet moved", [](Explorer& t) { t.session.press(1, 100, 100); }, false},
    };
    for (const Case& c : cases) {
        Explorer t;
        t.type({key(SDLK_a)}, 1000);
        c.act(t);
        EXPECT_EQ(!t.session.next_tick(), c.ends) << c.what;
    }
}

TEST_F(SessionTest, TheWheelZoomsAboutThePointerInTheArea) {
    Effects e = session.wheel(1, 120, 80);
    EXPECT_TRUE(e.paint);
    EXPECT_EQ(picture.zoom_steps, 1);
    session.wheel(-1, 120, 80);
    session.wheel(-1, 120, 80);
    EXPECT_EQ(picture.zoom_steps, -1);
    e = session.wheel(1, 120, 650);  // in the status area
    EXPECT_FALSE(e.paint);
    EXPECT_EQ(picture.zoom_steps, -1);
}

TEST_F(SessionTest, ADragScrollsThePictureWithThePointer) {
    session.press(1, 100, 100);
    EXPECT_EQ(picture.drag_x, 100);
    Effects e = session.pointer(130, 90);
    EXPECT_TRUE(e.paint);
    session.pointer(150, 80);
    e = session.release(1, 170, 85);
    EXPECT_TRUE(e.paint);
    EXPECT_EQ(picture.dx, 70);
    EXPECT_EQ(picture.dy, -15);
    EXPECT_EQ(picture.picked_residue, -1);  // a drag picks nothing
    // Motion with no button held drags nothing; nor does the right button.
    session.pointer(300, 300);
    session.press(3, 300, 300);
    session.pointer(310, 300);
    session.release(3, 310, 300);
    EXPECT_EQ(picture.dx, 70);
    // Back where the drag came from, its release is still no click.
    session.press(1, 50, 50);
    session.pointer(60, 50);
    session.release(1, 50, 50);
    EXPECT_EQ(picture.picked_residue, -1);
    // A drag from the status area moves nothing.
    session.press(1, 100, 650);
    session.pointer(100, 500);
    session.release(1, 100, 500);
    EXPECT_EQ(picture.dx, 70);
    EXPECT_EQ(picture.dy, -15);
    // Home puts it back.
    e = type({key(SDLK_HOME)});
    EXPECT_TRUE(e.paint);
    EXPECT_EQ(picture.dx, 0);
    type({key(SDLK_KP7)});
    EXPECT_EQ(picture.homes, 2);
}

TEST_F(SessionTest, AClickPicksAResidueAndASecondDropsIt) {
    // (125, 63): cell (12, 6), residue 18.
    Effects e = click(125, 63);
    EXPECT_TRUE(e.paint && e.status);
    EXPECT_EQ(picture.picked_residue, 18);
    EXPECT_EQ(session.legend().picked, 18);
    click(35, 151);  // cell (3, 15): residue 18 again
    EXPECT_EQ(picture.picked_residue, -1);
    click(125, 63);
    click(15, 5);  // cell (1, 0): another residue, picked instead
    EXPECT_EQ(picture.picked_residue, 1);
    click(500, 100);  // no cell there
    EXPECT_EQ(picture.picked_residue, -1);
    click(125, 63);
    click(125, 650);  // the status area
    EXPECT_EQ(picture.picked_residue, -1);
    click(125, 63);
    e = type({key(SDLK_h)});
    EXPECT_TRUE(e.paint);
    EXPECT_EQ(picture.picked_residue, -1);
}

TEST_F(SessionTest, TheStatusAreaChangesWhenThePointerMeetsAnotherReadout) {
    Effects e = session.pointer(125, 63);  // cell (12, 6), residue 18
    EXPECT_TRUE(e.status && e.title);
    EXPECT_FALSE(e.paint);
    EXPECT_EQ(session.lines().shown, "fake: mod 25, cell 10 | (12, 6) = 18");
    EXPECT_EQ(session.legend().pointed, 18);
    e = session.pointer(129, 61);  // the same cell
    EXPECT_FALSE(e.status || e.title || e.paint);
    e = session.pointer(500, 61);  // no cell
    EXPECT_TRUE(e.status && e.title);
    EXPECT_EQ(session.legend().pointed, -1);
    EXPECT_EQ(session.lines().shown, "fake: mod 25, cell 10");
    e = session.pointer(510, 70);
    EXPECT_FALSE(e.status || e.title);
    session.pointer(125, 63);
    e = session.pointer(125, 650);  // over the status area: no cell
    EXPECT_TRUE(e.status);
    EXPECT_EQ(session.legend().pointed, -1);
    session.pointer(125, 63);
    e = session.pointer_gone();
    EXPECT_TRUE(e.status && e.title);
    EXPECT_EQ(session.lines().shown, "fake: mod 25, cell 10");
    EXPECT_EQ(session.legend().colours.size(), 25u);
}

TEST_F(SessionTest, MessagesLastUntilWhatIsShownChanges) {
    Effects e = type({key(SDLK_s)});
    EXPECT_TRUE(e.save);
    EXPECT_FALSE(e.paint || e.export_numbers);
    e = session.said("saved /tmp/fake.png");
    EXPECT_TRUE(e.status && e.title);
    EXPECT_EQ(session.lines().entry, "saved /tmp/fake.png");
    EXPECT_EQ(session.title(), "fake: mod 25, cell 10 | saved /tmp/fake.png");
    session.pointer(125, 63);
    EXPECT_EQ(session.title(), "fake: mod 25, cell 10 | (12, 6) = 18 | saved /tmp/fake.png");
    // An entry shows over the message; cancelled, the message is back.
    type({key(SDLK_5)});
    EXPECT_EQ(session.lines().entry, "modulus: 5_");
    type({key(SDLK_ESCAPE)});
    EXPECT_EQ(session.lines().entry, "saved /tmp/fake.png");
    e = type({key(SDLK_e)});
    EXPECT_TRUE(e.export_numbers);
    session.said("cannot write /x/fake.csv: No such file or directory");
    EXPECT_EQ(session.lines().entry, "cannot write /x/fake.csv: No such file or directory");
    type({key(SDLK_UP)});
    EXPECT_EQ(session.lines().entry, "");
    EXPECT_EQ(session.title(), "fake: mod 26, cell 10 | (12, 6) = 18");
    session.said("saved a");
    session.resize(900, 500);
    EXPECT_EQ(session.lines().entry, "");
}

TEST_F(SessionTest, KeysAreAppliedForTheAreaAsResized) {
    Effects e = session.resize(1000, 636);
    EXPECT_TRUE(e.paint && e.status);
    type({key(SDLK_f), key(SDLK_SPACE)});
    const std::vector<std::pair<int, int>> sizes{{1000, 636}, {1000, 636}};
    EXPECT_EQ(picture.sizes, sizes);
    session.pointer(125, 640);  // below the area now
    EXPECT_EQ(session.legend().pointed, -1);
}

TEST_F(SessionTest, AKeyThatChangesNothingPaintsNothing) {
    picture.modulus = 250;
    session.start();
    Effects e = type({key(SDLK_UP)});
    EXPECT_FALSE(e.paint || e.status || e.title);
    e = type({key(SDLK_h)});  // nothing picked
    EXPECT_FALSE(e.paint);
    e = type({key(SDLK_x)});
    EXPECT_FALSE(e.paint || e.status || e.title || e.quit);
    e = type({key(SDLK_q)});
    EXPECT_TRUE(e.quit);
}

}  // namespace
