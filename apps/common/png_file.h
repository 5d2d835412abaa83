// Pictures written to PNG files that are either whole or not there at all, for the viewers'
// --save, written from a 32-bit surface; and the text files of their numbers beside them,
// written the same way.
#pragma once

#include <SDL.h>

#include <string>

/// A picture written in full and on the disk beside `path`, not yet under that name: in a file
/// without a name (`fd`, where the system has such files) or under a temporary name.
struct StagedPng {
    std::string path;       ///< where it goes
    int fd = -1;            ///< the file without a name, or -1
    std::string temporary;  ///< its temporary name, or "" while it has none
};

/// Writes the 32-bit `surface`, whose red, green and blue are 8 bits each, as an 8-bit RGB PNG
/// file into `staged` for `path`, complete and on the disk. On failure leaves nothing behind and
/// returns false with the reason (the system's error text, or libpng's) in `reason`. First
/// removes the temporary files of `path` (`<path>.tmp<pid>-<n>`) that a save killed on the way
/// left: those last written over a minute ago whose process no longer runs.
bool stage_png(const SDL_Surface* surface, const std::string& path, StagedPng& staged,
               std::string& reason);

/// Puts the `count` staged pictures under their names, replacing any earlier files there: first
/// each gets a temporary name (a file without a name gets its first name only now, so a process
/// killed while writing leaves nothing), then all are renamed, one quick step each; a process
/// killed between the steps leaves the temporary names, which a later stage_png removes. On
/// failure returns false with the index of the picture and the reason; the pictures not yet
/// renamed are dropped, their earlier files left as they were.
bool publish_pngs(StagedPng* staged, int count, int& failed, std::string& reason);

/// As stage_png, for the bytes of `text` written as they are (no line-end translation); in a web
/// page the file goes to the browser as a download at once.
bool stage_text(const std::string& text, const std::string& path, StagedPng& staged,
                std::string& reason);

/// stage_text, then publish_pngs: `text` written to `path` whole or not at all.
bool write_text(const std::string& text, const std::string& path, std::string& reason);

/// Drops a staged picture, leaving no file behind.
void discard_png(StagedPng& staged);

/// stage_png, then publish_pngs: `surface` written to `path`, so that a failure leaves no new
/// file behind and any earlier file at `path` as it was.
bool write_png(const SDL_Surface* surface, const std::string& path, std::string& reason);

/// "cannot write <path>: <reason>", the path shown harmless (quoted and escaped where it holds
/// bytes a terminal acts on): what a failed save says.
std::string cannot_write(const std::string& path, const std::string& reason);

/// The path of `file_name` in `folder`, joined as the platform joins them.
std::string picture_path(const char* folder, const char* file_name);

/// The pictures (and text files) of one --save: each is staged as soon as it is painted, and all go
/// under their names together once the last one is written, so that a failure on the way (a full
/// disk) leaves every earlier file in the folder as it was.
struct PictureSave {
    PictureSave(const char* program_name, const char* save_folder)
        : program(program_name), folder(save_folder) {}
    static constexpr int max_pictures = 4;  // two pictures and their numbers
    const char* program;
    const char* folder;
    StagedPng staged[max_pictures];
    int count = 0;
};

/// Stages `surface` for the file `file_name` in save.folder. On failure prints one line
/// "<program>: cannot write <path>: <reason>" on standard error, drops every picture of
/// `save` and returns false.
bool add_picture(PictureSave& save, const SDL_Surface* surface, const char* file_name);

/// As add_picture, for a text file (see stage_text).
bool add_text(PictureSave& save, const std::string& text, const char* file_name);

/// Puts every picture of `save` under its name; on failure prints the line of add_picture for
/// the picture that failed and returns false.
bool finish_pictures(PictureSave& save);

/// One picture saved on its own: add_picture, then finish_pictures.
bool save_picture(const char* program, const SDL_Surface* surface, const char* folder,
                  const char* file_name);
