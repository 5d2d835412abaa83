// The course both viewers' main take: the command line read, then the pictures saved with no
// window (--save), shown one after another in a window, or explored (--explore), then the end.
#pragma once

#include <SDL.h>

#include "command_line.h"
#include "desktop.h"
#include "status_area.h"

namespace viewer {

/// --numbers writes beside the pictures of --save alone (explore mode has its key): either
/// mistake ends `program` with a usage error.
inline void check_numbers(const command_line::Program& program, bool numbers,
                          const char* save_folder, bool explore) {
    if (numbers && explore)
        command_line::usage_error_after_parse(program,
                                              "--numbers: explore mode writes them with e");
    if (numbers && save_folder == nullptr)
        command_line::usage_error_after_parse(program, "--numbers: written only with --save DIR");
}

/// What a viewer's command line asks for.
template <class Shown>
struct Settings {
    Shown shown;              // what the window shows first
    const char* save_folder;  // --save: the pictures' folder, or with --explore that of `s`
    bool explore;
    bool numbers;  // --numbers: the CSV files beside the pictures of --save
};

/// What a viewer gives the course.
template <class Shown>
struct Parts {
    const char* program;  // the name its messages start with
    /// Reads the command line; ends the program on --help, --version or a usage error.
    Settings<Shown> (*read_command_line)(int argc, char** argv);
    /// --save without --explore: the pictures written to `folder`, with `numbers` their CSV
    /// files too, no display needed; the exit status.
    int (*save)(const Shown& shown, const char* folder, bool numbers);
    /// The window's icon (see open_screen).
    SDL_Surface* (*window_icon)();
    /// The pictures in the open window, each until a key press or the close button.
    void (*show)(const Shown& shown);
    /// Explore mode in the open window, `s` saving into `folder`; the exit status.
    int (*explore)(Shown shown, const char* folder);
};

/// The viewer's whole run; its exit status.
template <class Shown>
int run(const Parts<Shown>& viewer, int argc, char** argv) {
    // The command line first: --help and --version into a closed output are a write error,
    // as in the console programs, where /dev/null in its place would take the text silently.
    const Settings<Shown> settings = viewer.read_command_line(argc, argv);
    open_standard_descriptors();  // before any file or connection takes a closed one
    if (settings.save_folder != nullptr && !settings.explore)
        return viewer.save(settings.shown, settings.save_folder, settings.numbers);

    // Explore mode's window has the status area below the picture.
    const int below = settings.explore ? status::height() : 0;
    if (!open_screen(viewer.program, viewer.window_icon, settings.explore, below)) return 1;
    int exit_status = 0;
    if (settings.explore) {
        status::open_font(viewer.program);
        exit_status = viewer.explore(settings.shown, settings.save_folder);
        status::close_font();
    } else {
        viewer.show(settings.shown);
    }
    close_screen();
    return exit_status;
}

}  // namespace viewer
