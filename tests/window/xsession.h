// Runs a viewer in a real window on a private Xvfb server, drives it the way a user would
// (xdotool for keys and the mouse, WM_DELETE_WINDOW for the close button) and reads back
// the window's pixels.
#pragma once

#include "pictures.h"

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// Xlib stays out of this header: its macros (None, Bool, Status) clash with GoogleTest's.
struct _XDisplay;

namespace window {

using WindowId = unsigned long;  // an X window id

using namespace std::chrono_literals;

// The window tests compare whole windows with the shared expected pictures.
using pictures::Frame;
using pictures::frame_height;
using pictures::frame_width;

/// A private X server on a display of its own, stopped when this goes out of scope.
class XServer {
public:
    XServer();
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    bool ok() const { return display_ != nullptr; }
    const std::string& name() const { return name_; }  // ":N"
    _XDisplay* display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string name_;
    _XDisplay* display_ = nullptr;
};

/// One run of a program on `server`: started at construction, killed at destruction if
/// it is still running.
class App {
public:
    App(const XServer& server, const std::string& path);
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    /// The program's top-level window, once it is mapped with the given title.
    std::optional<WindowId> find_window(const std::string& title,
                                      std::chrono::milliseconds timeout = 10s);
    /// Reads the window until `ready` holds for a frame that two reads in a row agree on
    /// (or the timeout passes) and returns the last frame read.
    Frame wait_for_frame(WindowId w, const std::function<bool(const Frame&)>& ready,
                         std::chrono::milliseconds timeout = 10s);
    Frame capture(WindowId w);

    void press_key(WindowId w, const std::string& key = "space");
    /// Mouse motion and a click inside the window, then a key release.
    void send_noise(WindowId w);
    /// What a window manager's close button sends: a WM_DELETE_WINDOW client message.
    void request_close(WindowId w);

    bool running();
    /// The exit status once the program has ended, or nothing after the timeout.
    std::optional<int> wait_exit(std::chrono::milliseconds timeout = 5s);
    std::string stderr_text() const;

private:
    void xdotool(const std::vector<std::string>& args);

    const XServer& server_;
    pid_t pid_ = -1;
    std::optional<int> status_;
    std::string stderr_path_;
};

}  // namespace window
