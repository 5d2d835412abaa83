// A function of a library opened with dlopen, where the platform has it (Linux): for the
// libraries a viewer loads only when it needs them.
#pragma once

#include <dlfcn.h>

#include <string>

/// The symbol `name` of `library` as the pointer type of `slot`; false if it is missing.
template <class Function>
bool take_symbol(void* library, const char* name, Function& slot) {
    void* symbol = ::dlsym(library, name);
    if (symbol == nullptr) return false;
    // POSIX makes the pointer dlsym returns usable as a function pointer.
    slot = reinterpret_cast<Function>(symbol);
    return true;
}

/// The functions `load` fills, loaded at the first call and kept for the process; null, with the
/// reason in `why`, at this and every later call once loading failed.
template <class Library>
const Library* loaded_once(bool (*load)(Library&, std::string&), std::string& why) {
    static Library functions{};
    static std::string failure;
    static const bool loaded = load(functions, failure);
    if (!loaded) why = failure;
    return loaded ? &functions : nullptr;
}
