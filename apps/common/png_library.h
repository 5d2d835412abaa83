// libpng's functions the PNG encoder calls, reached through a table so that on Linux the
// library is loaded only when a picture is saved.
#pragma once

#include <png.h>

#include <string>

struct PngLibrary {
    decltype(&png_create_write_struct) create_write_struct;
    decltype(&png_create_info_struct) create_info_struct;
    decltype(&png_destroy_write_struct) destroy_write_struct;
    decltype(&png_set_longjmp_fn) set_longjmp_fn;  // what png_jmpbuf calls
    decltype(&png_longjmp) longjmp;
    decltype(&png_error) error;
    decltype(&png_get_io_ptr) get_io_ptr;
    decltype(&png_get_error_ptr) get_error_ptr;
    decltype(&png_set_write_fn) set_write_fn;
    decltype(&png_set_IHDR) set_IHDR;
    decltype(&png_write_info) write_info;
    decltype(&png_write_row) write_row;
    decltype(&png_write_end) write_end;
};

/// libpng's functions, loaded at the first call and kept for the process; nullptr, with the
/// reason in `why`, when the library cannot be loaded.
const PngLibrary* png_library(std::string& why);
