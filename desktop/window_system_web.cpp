// A web page under emscripten's SDL, where the browser is the window system and the window is
// the page's canvas. A wait sleeps until SDL queues the page's next event: built with ASYNCIFY,
// the program's stack unwinds to the browser, which runs nothing for it meanwhile, and comes
// back then. Emscripten's SDL has no SDL_WaitEvent of its own; this file adds it.
//
// Each key press SDL queues is also noted with the browser's own name for the key
// (KeyboardEvent.key), in order; each SDL key press then takes the next one noted, as the X11
// file takes the X key behind it. The pointer leaving the canvas is said as X11's SDL says it,
// and where the pointer is now is read off the page's own pointer events.
#include "window_system.h"

#include <emscripten.h>

// The page's side: one object on the module, `waits` (the program's sleeps so far) and
// `first_wait` (performance.now() of the first) among its fields for whoever watches the page.
// Every event reaches SDL's queue through its push, so a wrapped push wakes the program; the
// continuation runs once SDL's own listener has returned.
EM_JS(void, watch_page, (int resizable), {
    var page = {presses : [], wake : null, waits : 0, first_wait : 0, pointer_left : false};
    Module['suite_page'] = page;
    var wake = function() {
        var resume = page.wake;
        page.wake = null;
        if (resume) resume();
    };
    var queue = SDL.events;
    var push = queue.push;
    queue.push = function(event) {
        var count = push.apply(queue, arguments);
        if (event && event.type == 'keydown') page.presses.push(event);
        wake();
        return count;
    };
    // Every pixel the viewers paint is opaque (SDL_MapRGB gives alpha 255), so SDL need not go
    // over the whole canvas to make it so at each lock and unlock.
    SDL.defaults.opaqueFrontBuffer = false;
    // Chromium's codes for the main keyboard's = and - keys, missing from SDL's table of the
    // browser's codes, which would pass them on as SDL keys of those numbers.
    SDL.keyCodes[187] = 61;
    SDL.keyCodes[189] = 45;
    var canvas = Module['canvas'];
    canvas.addEventListener(
        'mouseleave', function() {
            page.pointer_left = true;
            wake();
        });
    // The pointer's last place in the page's viewport, from the page's own events as they come
    // (SDL places its events when the program reads them): not there until it first moves, null
    // once it has left the page.
    document.addEventListener(
        'mousemove',
        function(event) {
            page.pointer = [ event.clientX, event.clientY ];
        },
        true);
    document.documentElement.addEventListener(
        'mouseleave', function() { page.pointer = null; });
    // A resizable window: the element around the canvas is its frame, which the user resizes
    // by its corner; the program then sets the canvas to the size it is given.
    var frame = canvas.parentElement;
    if (resizable && frame && typeof ResizeObserver == 'function') {
        frame.style.resize = 'both';
        frame.style.overflow = 'hidden';
        new ResizeObserver(function() {
            var width = Math.floor(frame.clientWidth), height = Math.floor(frame.clientHeight);
            if (width > 0 && height > 0 && (width != canvas.width || height != canvas.height))
                SDL.receiveEvent({type : 'resize', w : width, h : height});
        }).observe(frame);
    }
});

// 1 when the page's next event came, 0 when `timeout_ms` (unless -1) passed first: a timer
// races the wake-up, and whichever comes first stops the other.
EM_ASYNC_JS(int, sleep_until_page_event, (int timeout_ms), {
    var page = Module['suite_page'];
    if (page.waits++ == 0) page.first_wait = performance.now();
    return await new Promise(function(resolve) {
        var timer = null;
        page.wake = function() {
            if (timer != null) clearTimeout(timer);
            resolve(1);
        };
        if (timeout_ms >= 0)
            timer = setTimeout(
                function() {
                    page.wake = null;
                    resolve(0);
                },
                timeout_ms);
    });
});

EM_JS(int, take_pointer_left, (), {
    var page = Module['suite_page'];
    var left = page.pointer_left;
    page.pointer_left = false;
    return left;
});

// 0: the pointer has not moved over the page yet; 1: it is not over the canvas (off the page,
// or over something in front of the canvas); 2: it is, at canvas pixel (*x, *y).
EM_JS(int, pointer_over_canvas, (int* x, int* y), {
    var page = Module['suite_page'];
    if (!('pointer' in page)) return 0;
    var pointer = page.pointer, canvas = Module['canvas'];
    if (!pointer || document.elementFromPoint(pointer[0], pointer[1]) != canvas) return 1;
    var box = canvas.getBoundingClientRect();
    HEAP32[x >> 2] = Math.floor((pointer[0] - box.left) * canvas.width / box.width);
    HEAP32[y >> 2] = Math.floor((pointer[1] - box.top) * canvas.height / box.height);
    return 2;
});

// 0: the key answers a wait; 1: it does not (a modifier, a lock, Compose, a dead key, or the
// browser's repeat of a key held down, which SDL 1.2 does not repeat either); 2: no press noted.
EM_JS(int, take_press_kind, (), {
    var press = Module['suite_page'].presses.shift();
    if (!press) return 2;
    var lone = [
        'Alt', 'AltGraph', 'CapsLock', 'Control', 'Fn', 'FnLock', 'Hyper', 'Meta', 'NumLock', 'OS',
        'ScrollLock', 'Shift', 'Super', 'Symbol', 'SymbolLock', 'Compose', 'Dead'
    ];
    return press.repeat || lone.indexOf(press.key) >= 0 ? 1 : 0;
});

namespace window_system {

namespace {
// Whether the page's listeners are on: once for the page's life.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
bool attached = false;
}  // namespace

void attach(const char*) {
    SDL_Surface* screen = SDL_GetVideoSurface();
    // The screen is the page's canvas itself, one page that SDL_Flip leaves as it is: not the
    // double buffer the flags asked for, which emscripten's SDL hands back unchanged.
    if (screen != nullptr) screen->flags &= ~SDL_DOUBLEBUF;
    if (attached) return;  // the page's listeners stay for the page's life
    attached = true;
    watch_page(screen != nullptr && (screen->flags & SDL_RESIZABLE) != 0);
}

void detach() {}

Woke sleep_until_input(int timeout_ms) {
    const bool woke = sleep_until_page_event(timeout_ms) != 0;
    if (take_pointer_left()) {
        SDL_Event left{};
        left.type = SDL_ACTIVEEVENT;
        left.active.gain = 0;
        left.active.state = SDL_APPMOUSEFOCUS;
        SDL_PushEvent(&left);
        return Woke::input;
    }
    return woke ? Woke::input : Woke::timed_out;
}

KeyKind classify_key_press(const SDL_keysym&) {
    switch (take_press_kind()) {
        case 0: return KeyKind::answer;
        case 1: return KeyKind::ignored;
        default: return KeyKind::unknown;
    }
}

PointerPlace pointer_place(int width, int height, int& x, int& y) {
    const int place = pointer_over_canvas(&x, &y);
    if (place == 0) return PointerPlace::unknown;
    take_pointer_left();  // a leave not yet queued is older than this answer
    return place == 2 && x >= 0 && y >= 0 && x < width && y < height ? PointerPlace::inside
                                                                     : PointerPlace::outside;
}

int display_depth() { return 0; }

IconWay window_icon_way() { return IconWay::none; }
bool set_icon(SDL_Surface*) { return false; }

}  // namespace window_system

extern "C" int SDL_WaitEvent(SDL_Event* event) {
    while (!SDL_PollEvent(event)) window_system::sleep_until_input(-1);
    return 1;
}
