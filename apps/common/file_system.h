// The file operations of the PNG writing that differ between platforms; CMake builds one of
// file_system_posix.cpp and file_system_windows.cpp beside png_file.cpp.
#pragma once

/// Creates `path`, which must not exist yet, for writing bytes as they are (no line-end
/// translation, not inherited by child processes): its descriptor, or -1 with errno set.
int create_new_file(const char* path);

/// Puts what was written to `fd` on the disk; false with errno set if that fails.
bool sync_file(int fd);

/// Renames `from` to `to` in one step, replacing any file at `to`; false with errno set.
bool replace_file(const char* from, const char* to);
