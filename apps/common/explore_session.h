// Explore mode's interaction as a state machine: what the keys, the mouse and the clock do to a
// Picture (typed entries, held keys, sweeps, drags and clicks), and what the loop around it must
// then show, save or end. No window here: explore::run feeds it and does the drawing and files.
#pragma once

#include <SDL.h>

#include <optional>
#include <string>

#include "explore.h"
#include "status_area.h"

namespace explore {

/// What the loop does after the session has taken an input: each flag at most once, however
/// many inputs asked for it.
struct Effects {
    bool paint = false;           ///< what is shown changed: paint the picture area again
    bool status = false;          ///< the status area's lines or legend changed
    bool title = false;           ///< the window's title changed
    bool save = false;            ///< s: the picture area to <file_name>.png
    bool export_numbers = false;  ///< e: numbers() to <file_name>.csv
    bool quit = false;            ///< q, Escape with no entry open, the close button

    Effects& operator|=(const Effects& other);
};

/// The timing of held keys and sweeps, in milliseconds.
constexpr Uint32 first_repeat_ms = 300;  // from a key's press to its first repeat
constexpr int repeats_per_second = 30;
constexpr Uint32 sweep_step_ms = 100;
/// The most digits an entry takes: enough for any seed.
constexpr int max_entry_digits = 10;

/// One explore session over `picture` in a picture area of width x height pixels. Times are
/// ticks() milliseconds; they may wrap around.
class Session {
public:
    Session(Picture& picture, int width, int height);

    /// Everything, for the first picture.
    Effects start();

    /// A key pressed at `now`, and the release of a key.
    Effects key(const SDL_keysym& key, Uint32 now);
    Effects key_up(const SDL_keysym& key);
    /// A mouse button (1 the left) pressed or released at (x, y); the left one drags or clicks.
    Effects press(int button, int x, int y);
    Effects release(int button, int x, int y);
    /// A wheel step, +1 up, -1 down, at (x, y).
    Effects wheel(int step, int x, int y);
    /// The pointer moved to (x, y) in the window, or left it.
    Effects pointer(int x, int y);
    Effects pointer_gone();
    /// The picture area is now width x height.
    Effects resize(int width, int height);
    /// The clock reached `now`: the repeat or the sweep step due by then, if any (at most one,
    /// those missed are dropped so that a slow picture does not pile up steps).
    Effects tick(Uint32 now);
    /// What a save or an export did ("saved <path>", "cannot write <path>: <reason>"): said in
    /// the status area and after the title until what is shown changes.
    Effects said(const std::string& message);

    /// When tick has something to do next; nothing while no key is held and no sweep runs.
    std::optional<Uint32> next_tick() const;

    /// The window's title: the picture's, with the last message after " | ".
    std::string title() const;
    /// The status area's lines and legend.
    status::Lines lines() const;
    status::Legend legend() const;

    int width() const { return width_; }
    int height() const { return height_; }
    const Picture& picture() const { return picture_; }

private:
    struct Entry {
        Number number;
        std::string digits;
        bool refused = false;  // Enter found the number out of range
    };
    struct Held {
        SDLKey sym;
        Command command;
        Uint32 pressed;
        int repeats;  // done so far
    };
    struct Sweep {
        int step;  // +1 or -1
        Uint32 started;
        int steps;  // done so far
    };
    struct Press {
        int x, y;
        bool dragging;
    };

    Effects entry_key(const SDL_keysym& key);
    Effects command(Command c, SDLKey sym, Uint32 now);
    bool sweep_step();
    bool in_area(int x, int y) const;
    /// The residue under the pointer, -1 where no cell is or no pointer.
    int pointed() const;
    /// The effects of a step: `changed` if what is shown changed, then whatever that or
    /// anything else did to the title and the status area.
    Effects settle(bool changed);

    Picture& picture_;
    int width_, height_;
    std::optional<std::pair<int, int>> pointer_;
    std::optional<Entry> entry_;
    std::optional<Held> held_;
    std::optional<Sweep> sweep_;
    std::optional<Press> press_;
    std::string message_;  // the last save's or export's, until what is shown changes
    // What the loop was last told to show.
    std::string shown_title_;
    status::Lines shown_lines_;
    int shown_pointed_ = -1, shown_picked_ = -1;
};

/// The key's digit: 0 ... 9 on the main keys, and on the keypad's with Num Lock on; else -1.
int digit_of(const SDL_keysym& key);

/// The entry's line: "modulus: 97_", and after a refused Enter the range it must be in.
std::string entry_line(Number number, const std::string& digits, const Bounds* refused_range);

}  // namespace explore
