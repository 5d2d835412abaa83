// The key wait on Windows: the C runtime's _getch, which reads the console's keyboard without
// echo and without Enter.
#include "key_wait.h"

#include <conio.h>
#include <cstdio>
#include <io.h>

#include <windows.h>

void wait_for_key() {
    // Only a console shows the listing: _isatty is also true for NUL, where nobody could read
    // it, and a file or a pipe has no one waiting behind it either.
    const auto out = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stdout)));
    DWORD mode;
    if (out == INVALID_HANDLE_VALUE || !GetConsoleMode(out, &mode)) return;
    // An arrow or function key comes as two codes, 0 or 0xE0 and then the key's own: take both,
    // so the second is not left for the next program to read.
    const int key = _getch();
    if (key == 0 || key == 0xE0) _getch();
}
