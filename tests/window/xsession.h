// Runs a viewer in a real window on a private Xvfb server, drives it the way a user would
// (xdotool for keys and the mouse, WM_DELETE_WINDOW for the close button) and reads back
// the window's pixels.
#pragma once

#include "pictures.h"
#include "process.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

// Xlib stays out of this header: its macros (None, Bool, Status) clash with GoogleTest's. The
// name is Xlib's own, reserved or not.
struct _XDisplay;  // NOLINT(bugprone-reserved-identifier)

namespace window {

using namespace std::chrono_literals;

/// Asks `holds` every 20 ms until it is true (then true) or the timeout passes (then false).
bool eventually(const std::function<bool()>& holds, std::chrono::milliseconds timeout = 5s);

using WindowId = unsigned long;  // an X window id

using namespace std::chrono_literals;

// The window tests compare whole windows with the shared expected pictures.
using pictures::Frame;
using pictures::frame_height;
using pictures::frame_width;

struct Rect {
    int x, y, width, height;
};

/// A private X server on a display of its own, stopped when this goes out of scope; with
/// `window_manager`, openbox manages its windows (ok() once it has taken the screen).
class XServer {
public:
    /// `screen` as Xvfb's -screen takes it: width x height x depth.
    explicit XServer(bool window_manager = false, const std::string& screen = "1024x768x24");
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    bool ok() const { return display_ != nullptr; }
    const std::string& name() const { return name_; }  // ":N"
    _XDisplay* display() const { return display_; }

    /// Kills the server at once, as a crash or a lost remote link would. The tests' own
    /// connection is closed first; nothing may use display() afterwards.
    void kill();
    /// Closes the connection of the client that owns `w`, as xkill does.
    void kill_client(WindowId w);

    /// A plain top-level window of another program, filled with `colour` (0xRRGGBB), mapped
    /// and on top; under a window manager it is managed like any other.
    WindowId open_window(const std::string& title, Rect where, unsigned long colour = 0xff0000);
    void close_window(WindowId w);
    /// What iconifying does to a window, and what bringing it back does.
    void unmap(WindowId w);
    void map(WindowId w);
    /// Where `w` is on the screen.
    Rect geometry(WindowId w);
    /// The window that has the keyboard focus.
    WindowId focus();
    /// From now on, keeps a copy of every key press that reaches `w`.
    void watch_keys(WindowId w);
    /// The keys (X names) pressed in `w` since watch_keys or the last call.
    std::vector<std::string> keys_pressed_in(WindowId w);
    /// True while the window manager shows windows of its own over the others, as openbox
    /// does during its Alt-Tab cycle.
    bool manager_popup_shown();
    /// True once a window manager has taken `w` into a frame of its own.
    bool framed(WindowId w);
    bool has_window_manager() const { return manager_.has_value(); }
    /// True while another client (the window manager) holds the shortcut `key` (an X key name)
    /// with `modifiers` (an X modifier mask such as Mod1Mask for Alt).
    bool shortcut_taken(const std::string& key, unsigned modifiers);
    /// Keys held down repeat (off from the start, so that a slow machine types no repeats).
    void set_autorepeat(bool on);
    /// A fresh keyboard layout with its options, as `setxkbmap ARGS` sets it (options set
    /// before are dropped).
    void set_keyboard(const std::vector<std::string>& setxkbmap_args);

private:
    bool start_window_manager();

    std::optional<support::Child> server_;
    std::optional<support::Child> manager_;
    std::string name_;
    _XDisplay* display_ = nullptr;
};

/// Runs one xdotool command line on `server`, on whatever has the focus.
void xdotool(const XServer& server, const std::vector<std::string>& args);

/// One run of a program on `server`: started at construction, killed at destruction if
/// it is still running.
/// How an App starts besides its display: standard descriptors left closed, environment.
struct AppOptions {
    std::vector<int> closed;  // of 0, 1 and 2; standard error otherwise goes to stderr_text()
    std::vector<std::string> extra_env;
    std::vector<std::string> unset_env;
};

class App {
public:
    App(const XServer& server, const std::string& path, const std::vector<std::string>& args = {},
        const AppOptions& options = {});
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
    /// The top-left width x height pixels of `w` as a frame of that size.
    Frame capture(WindowId w, int width, int height);
    /// The window's title as the window manager reads it (_NET_WM_NAME in UTF-8, else WM_NAME).
    std::string title(WindowId w);
    /// The top-left width x height pixels of `w` (0xRRGGBB, row by row), for a window of
    /// another size than the viewers' own.
    std::vector<std::uint32_t> capture_pixels(WindowId w, int width, int height);

    void press_key(WindowId w, const std::string& key = "space");
    /// Focuses `w`, then runs one xdotool command line (for example keydown Alt_L key Tab).
    void keys(WindowId w, const std::vector<std::string>& xdotool_args);
    /// Runs one xdotool command line as it is, on whatever has the focus.
    void xdotool(const std::vector<std::string>& args);
    /// Asks the window manager to raise and focus `w`, as a click on it would.
    void activate(WindowId w);
    /// Mouse motion and a click inside the window, then a key release.
    void send_noise(WindowId w);
    /// What a window manager's close button sends: a WM_DELETE_WINDOW client message.
    void request_close(WindowId w);

    void send_signal(int signal);
    /// What the program's descriptor `fd` refers to (support::descriptor_target).
    std::string descriptor_target(int fd) const;
    /// User and system CPU time the program has used so far.
    double cpu_seconds() const;
    /// How often the program has gone to sleep of its own accord so far, each sleep one
    /// wake-up: voluntary_ctxt_switches of /proc/PID/status.
    long wakeups() const;
    /// The files the program has mapped into its memory (the paths of /proc/PID/maps).
    std::set<std::string> mapped_files() const;

    bool running();
    /// The exit status once the program has ended (128 + the signal for one ended by a
    /// signal), or nothing after the timeout.
    std::optional<int> wait_exit(std::chrono::milliseconds timeout = 5s);
    std::string stderr_text() const;

private:
    const XServer& server_;
    std::optional<support::Child> child_;
    std::string stderr_path_;
};

}  // namespace window
