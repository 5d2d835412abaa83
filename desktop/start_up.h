// What the viewers' start-up does differently on each platform; CMake builds one of
// start_up_posix.cpp, start_up_windows.cpp and start_up_web.cpp into the desktop library
// (open_standard_descriptors, declared in desktop.h, is there too).
#pragma once

#include <SDL.h>

#include <functional>

/// Runs `open_video` with the platform's settings for SDL in place, and leaves the signals that
/// ask a program to stop (Ctrl+C and the like) at their default action, so they end the program
/// at once, where SDL would turn them into quit requests (which only end a wait). Returns what
/// `open_video` returned. With glibc, the heap memory freed meanwhile goes back to the system.
bool start_video(const std::function<bool()>& open_video);

/// SDL_Init(SDL_INIT_VIDEO), keeping off standard error what a display library below SDL
/// prints of its own when it has no display to find.
int init_video();

/// Asks SDL to centre the window it opens next, where it does not by itself (SDL 1.2 on Windows
/// leaves the place to Windows, which puts it at the top left); elsewhere nothing.
void centre_new_window();

/// Gives SDL's window, before SDL_SetVideoMode, `icon`'s pixels as the icon of its title bar and
/// taskbar entry (SDL on Linux, sdl12-compat, takes it once the window is open too). `icon` may
/// be freed once the window is open.
void set_window_icon(SDL_Surface* icon);

/// After SDL_Quit: frees what set_window_icon kept for the window, if anything.
void release_window_icon();

/// Sets the environment variable `name` to `value` unless it is set already.
void set_environment_default(const char* name, const char* value);
