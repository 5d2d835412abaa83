// The window's title where SDL 1.2 shows UTF-8 as it is (X11, a web page).
#include "desktop.h"

void set_title(const std::string& title) { SDL_WM_SetCaption(title.c_str(), title.c_str()); }
