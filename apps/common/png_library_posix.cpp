// libpng loaded with dlopen at the first save, so that a viewer that saves nothing never maps
// it.
#include <dlfcn.h>

#include "library_symbol.h"
#include "png_library.h"

namespace {

constexpr const char library_name[] = "libpng16.so.16";

bool load(PngLibrary& f, std::string& why) {
    void* library = ::dlopen(library_name, RTLD_NOW | RTLD_LOCAL);  // kept for the process
    if (library != nullptr &&
        take_symbol(library, "png_create_write_struct", f.create_write_struct) &&
        take_symbol(library, "png_create_info_struct", f.create_info_struct) &&
        take_symbol(library, "png_destroy_write_struct", f.destroy_write_struct) &&
        take_symbol(library, "png_set_longjmp_fn", f.set_longjmp_fn) &&
        take_symbol(library, "png_longjmp", f.longjmp) &&
        take_symbol(library, "png_error", f.error) &&
        take_symbol(library, "png_get_io_ptr", f.get_io_ptr) &&
        take_symbol(library, "png_get_error_ptr", f.get_error_ptr) &&
        take_symbol(library, "png_set_write_fn", f.set_write_fn) &&
        take_symbol(library, "png_set_IHDR", f.set_IHDR) &&
        take_symbol(library, "png_write_info", f.write_info) &&
        take_symbol(library, "png_write_row", f.write_row) &&
        take_symbol(library, "png_write_end", f.write_end))
        return true;
    const char* error = ::dlerror();
    why = std::string("cannot load the PNG library: ") + (error != nullptr ? error : library_name);
    return false;
}

}  // namespace

const PngLibrary* png_library(std::string& why) { return loaded_once(load, why); }
