// The key wait on Windows: the C runtime's _getch, which reads the console's keyboard without
// echo and without Enter.
#include "key_wait.h"

#include <conio.h>

#include "console_windows.h"

void wait_for_key() {
    if (!is_console(1)) return;  // nobody sees the listing
    // An arrow or function key comes as two codes, 0 or 0xE0 and then the key's own: take both,
    // so the second is not left for the next program to read.
    const int key = _getch();
    if (key == 0 || key == 0xE0) _getch();
}
