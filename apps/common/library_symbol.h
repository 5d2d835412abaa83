// A function of a library opened with dlopen, where the platform has it (Linux): for the
// libraries a viewer loads only when it needs them.
#pragma once

#include <dlfcn.h>

/// The symbol `name` of `library` as the pointer type of `slot`; false if it is missing.
template <class Function>
bool take_symbol(void* library, const char* name, Function& slot) {
    void* symbol = ::dlsym(library, name);
    if (symbol == nullptr) return false;
    // POSIX makes the pointer dlsym returns usable as a function pointer.
    slot = reinterpret_cast<Function>(symbol);
    return true;
}
