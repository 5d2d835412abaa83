// The viewers' explore mode: the window stays open and keys and the mouse change the picture,
// which is painted again at once; the title and the status area below the picture say what is
// shown and what the cell under the pointer holds.
#pragma once

#include <SDL.h>

#include <optional>
#include <string>
#include <vector>

namespace explore {

/// What a key asks of the picture.
enum class Command {
    none,
    modulus_up,       // Up
    modulus_down,     // Down
    modulus_up_10,    // Page Up
    modulus_down_10,  // Page Down
    cell_up,          // + (main keyboard, or = on layouts where + is shifted, and keypad)
    cell_down,        // - (main keyboard and keypad)
    fit,              // f
    switch_picture,   // Space, Tab
    seed_up,          // r
    seed_down,        // R (Shift+r, or r with Caps Lock)
    switch_palette,   // p
    save,             // s
    quit,             // q, Escape
    sweep_up,         // a: modulus + 1 every 100 ms, from the top back to the bottom
    sweep_down,       // A (Shift+a, or a with Caps Lock)
    home,             // Home
    drop_picked,      // h: no residue picked out
    export_numbers,   // e
};

/// The command of a key press; none for every other key. The keypad's arrows, Page keys and
/// Home (its 8, 2, 9, 3 and 7 with Num Lock off) act as the main ones; with Num Lock on they are
/// digits, which only typed entries take (see digit_of).
Command command_for(const SDL_keysym& key);

/// A value stepped by `step` and kept within min ... max.
int stepped(int value, int step, int min, int max);

/// The range, both ends included, of a number the keys step.
struct Range {
    int min, max;
};

/// Carries out the commands both viewers share: Up, Down, Page Up and Page Down on `modulus`
/// within `moduli`, + and - on `cell` within `cells`, f setting `cell` to fit(modulus). False
/// for every other command.
template <class Fit>
bool step_numbers(Command command, int& modulus, Range moduli, int& cell, Range cells, Fit fit) {
    switch (command) {
        case Command::modulus_up: modulus = stepped(modulus, 1, moduli.min, moduli.max); break;
        case Command::modulus_down: modulus = stepped(modulus, -1, moduli.min, moduli.max); break;
        case Command::modulus_up_10: modulus = stepped(modulus, 10, moduli.min, moduli.max); break;
        case Command::modulus_down_10:
            modulus = stepped(modulus, -10, moduli.min, moduli.max);
            break;
        case Command::cell_up: cell = stepped(cell, 1, cells.min, cells.max); break;
        case Command::cell_down: cell = stepped(cell, -1, cells.min, cells.max); break;
        case Command::fit: cell = fit(modulus); break;
        default: return false;
    }
    return true;
}

/// The range, both ends included, of a number an entry sets.
struct Bounds {
    long long min, max;
};

/// The numbers a typed entry sets: Up/Down and the digits the modulus, `c` the cell size, `n`
/// the seed.
enum class Number { modulus, cell, seed };

/// What a viewer shows in explore mode and what the keys and the mouse do to it, for a picture
/// area of width x height pixels at the window's top-left corner (the status area lies below
/// it). The loop owns the interaction (entries, held keys, sweeps, drags); this owns the picture.
class Picture {
public:
    virtual ~Picture() = default;
    /// Paints what is shown into rows 0 ... height - 1 of `target` (at least width x height),
    /// laid out for a width x height area, the residue picked out as it is; nothing below.
    virtual void paint(SDL_Surface* target, int width, int height) const = 0;
    /// Carries out a key's command; true if what is shown changed.
    virtual bool apply(Command command, int width, int height) = 0;
    /// The range of a number, or nullopt where this viewer has none (trigrid_view's seed).
    virtual std::optional<Bounds> range(Number number) const = 0;
    virtual long long value(Number number) const = 0;
    /// Sets a number inside its range; true if what is shown changed.
    virtual bool set(Number number, long long value) = 0;
    /// One wheel step (+1 cells a pixel larger, -1 smaller) about (x, y): the cell under it
    /// before is under it after. True if what is shown changed.
    virtual bool zoom(int step, int x, int y, int width, int height) = 0;
    /// A drag with the left button pressed at (x, y); then drag_to each place the pointer moves
    /// to scrolls the picture with it (true if what is shown changed).
    virtual void begin_drag(int x, int y, int width, int height) = 0;
    virtual bool drag_to(int x, int y, int width, int height) = 0;
    /// Home: cell (0, 0), or the grids, back where they start; true if that changed anything.
    virtual bool home() = 0;
    /// The residue of the cell painted under (x, y), or -1 where no cell is.
    virtual int residue_at(int x, int y, int width, int height) const = 0;
    /// The residue picked out, -1 for none; set_picked(-1) drops it. True if that changed.
    virtual int picked() const = 0;
    virtual bool set_picked(int residue) = 0;
    /// The window's title: what is shown, then, with `pointer` (x, y) over a cell, " | " and
    /// what that cell holds.
    virtual std::string title(const int* pointer, int width, int height) const = 0;
    /// The palette by residue, for the legend (the modulus's count of colours).
    virtual std::vector<SDL_Color> legend() const = 0;
    /// The name `s` and `e` give their files, without ".png" or ".csv".
    virtual std::string file_name(int width, int height) const = 0;
    /// The numbers behind what is shown, as CSV: a header line, then a line for every cell
    /// painted, top row first, left to right.
    virtual std::string numbers(int width, int height) const = 0;
};

/// Explore mode over `picture` in the open window, resizable: the picture area is the window's
/// top width x (height - status::height()), the status area below it (status_area.h). Answers
/// the keys and the mouse (see Session) until q, Escape with no entry open, or the close
/// button: returns 0 then, 1 if the window could not be resized. `s` saves the picture area as
/// <file_name>.png and `e` its numbers as <file_name>.csv into `folder` (the working folder if
/// null); a failure is said on standard error, in the status area and in the title, and the
/// window stays. Between the steps of a held key or a sweep it sleeps; at rest it wakes for
/// nothing but input.
int run(const char* program, Picture& picture, const char* folder);

}  // namespace explore
