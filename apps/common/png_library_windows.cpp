// libpng linked into the programs: the Windows build links its libraries whole.
#include "png_library.h"

const PngLibrary* png_library(std::string&) {
    static const PngLibrary functions{png_create_write_struct,
                                      png_create_info_struct,
                                      png_destroy_write_struct,
                                      png_set_longjmp_fn,
                                      png_longjmp,
                                      png_error,
                                      png_get_io_ptr,
                                      png_get_error_ptr,
                                      png_set_write_fn,
                                      png_set_IHDR,
                                      png_write_info,
                                      png_write_row,
                                      png_write_end};
    return &functions;
}
