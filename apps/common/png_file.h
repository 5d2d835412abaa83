// Pictures written to PNG files that are either whole or not there at all, for the viewers'
// --save: an offscreen surface to paint into, and the file written from it.
#pragma once

#include <SDL.h>

#include <string>

/// A width x height 32-bit software surface with masks 0xFF0000, 0xFF00, 0xFF, the layout the
/// viewers' window has, for painting without a display; null (with SDL_GetError set) if SDL
/// could not make it. Free it with SDL_FreeSurface.
SDL_Surface* make_picture_surface(int width, int height);

/// Writes the 32-bit `surface` as an 8-bit RGB PNG file at `path`: first under a temporary
/// name in the same folder, then renamed to `path` once it is complete and on the disk, so that
/// a failure leaves no new file behind and any earlier file at `path` as it was. On failure
/// returns false with the reason (the system's error text, or libpng's) in `reason`.
bool write_png(const SDL_Surface* surface, const std::string& path, std::string& reason);

/// write_png to `folder`/`file_name`; on failure prints one line
/// "<program>: cannot write <path>: <reason>" on standard error and returns false.
bool save_picture(const char* program, const SDL_Surface* surface, const char* folder,
                  const char* file_name);
