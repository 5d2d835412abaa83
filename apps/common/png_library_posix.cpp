// libpng loaded with dlopen at the first save, so that a viewer that saves nothing never maps
// it.
#include <dlfcn.h>

#include "png_library.h"

namespace {

constexpr const char library_name[] = "libpng16.so.16";

// The symbol `name` of `library` as the pointer type of `slot`; false if it is missing.
template <class Function>
bool take(void* library, const char* name, Function& slot) {
    void* symbol = ::dlsym(library, name);
    if (symbol == nullptr) return false;
    // POSIX makes the pointer dlsym returns usable as a function pointer.
    slot = reinterpret_cast<Function>(symbol);
    return true;
}

bool load(PngLibrary& f, std::string& why) {
    void* library = ::dlopen(library_name, RTLD_NOW | RTLD_LOCAL);  // kept for the process
    if (library != nullptr && take(library, "png_create_write_struct", f.create_write_struct) &&
        take(library, "png_create_info_struct", f.create_info_struct) &&
        take(library, "png_destroy_write_struct", f.destroy_write_struct) &&
        take(library, "png_set_longjmp_fn", f.set_longjmp_fn) &&
        take(library, "png_longjmp", f.longjmp) && take(library, "png_error", f.error) &&
        take(library, "png_get_io_ptr", f.get_io_ptr) &&
        take(library, "png_get_error_ptr", f.get_error_ptr) &&
        take(library, "png_set_write_fn", f.set_write_fn) &&
        take(library, "png_set_IHDR", f.set_IHDR) &&
        take(library, "png_write_info", f.write_info) &&
        take(library, "png_write_row", f.write_row) && take(library, "png_write_end", f.write_end))
        return true;
    const char* error = ::dlerror();
    why = std::string("cannot load the PNG library: ") + (error != nullptr ? error : library_name);
    return false;
}

}  // namespace

const PngLibrary* png_library(std::string& why) {
    static PngLibrary functions{};
    static std::string failure;
    static const bool loaded = load(functions, failure);
    if (!loaded) why = failure;
    return loaded ? &functions : nullptr;
}
