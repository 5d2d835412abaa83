#include "xsession.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace window {
namespace {

// 128 + the signal for a program ended by one, as a shell reports it. (A template, since Xlib
// defines Status as a macro.)
template <class ChildStatus>
int shell_status(const ChildStatus& s) {
    return s.term_signal ? 128 + s.term_signal : s.exit_code;
}

// A window can vanish between XQueryTree and the next request about it (SDL makes and drops
// windows while it starts); Xlib's default handler would end the whole test binary for that.
// The handler keeps the last error code for the one check that expects an error.
// Xlib's error handler takes no context.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
int last_x_error = 0;
int ignore_x_error(Display*, XErrorEvent* e) {
    last_x_error = e->error_code;
    return 0;
}

// The children of `w`, bottom first, and its parent (0 if the query failed).
std::vector<Window> children_of(Display* d, Window w, Window* parent = nullptr) {
    Window root = 0, up = 0, *children = nullptr;
    unsigned count = 0;
    std::vector<Window> list;
    if (XQueryTree(d, w, &root, &up, &children, &count)) list.assign(children, children + count);
    if (children) XFree(children);
    if (parent) *parent = up;
    return list;
}

std::optional<WindowId> find_titled(Display* d, Window w, const std::string& title) {
    char* name = nullptr;
    if (XFetchName(d, w, &name) && name != nullptr) {
        bool match = title == name;
        XFree(name);
        XWindowAttributes attributes;
        if (match && XGetWindowAttributes(d, w, &attributes) && attributes.map_state == IsViewable)
            return w;
    }
    for (const Window child : children_of(d, w))
        if (auto found = find_titled(d, child, title)) return found;
    return std::nullopt;
}

}  // namespace

bool eventually(const std::function<bool()>& holds, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (holds()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(20ms);
    }
}

XServer::XServer(bool window_manager, const std::string& screen) {
    int ready[2];
    if (::pipe2(ready, O_CLOEXEC) != 0) return;
    support::Launch xvfb;
    xvfb.argv = {"Xvfb",      "-displayfd", std::to_string(ready[1]),
                 "-screen",   "0",          screen,
                 "-nolisten", "tcp",        "-noreset"};
    xvfb.inherited_fd = ready[1];
    server_.emplace(xvfb);
    ::close(ready[1]);
    // Xvfb writes its display number to the pipe once it accepts clients.
    const std::string line = support::read_for(ready[0], 10s);
    ::close(ready[0]);
    const std::string number = line.substr(0, line.find('\n'));
    if (number.empty()) return;
    name_ = ":" + number;
    XSetErrorHandler(ignore_x_error);
    display_ = XOpenDisplay(name_.c_str());
    // A key that a loaded machine holds down a little long must not repeat.
    if (display_) XAutoRepeatOff(display_);
    if (display_ && window_manager && !start_window_manager()) {
        XCloseDisplay(display_);
        display_ = nullptr;
    }
}

bool XServer::start_window_manager() {
    // Openbox takes the screen early in its start-up and may drop a window mapped before it is
    // done; --startup runs a command once it is, which leaves a mark.
    char mark[] = "/tmp/openbox-ready-XXXXXX";
    const int fd = ::mkstemp(mark);
    if (fd < 0) return false;
    ::close(fd);
    ::unlink(mark);
    const std::string startup = std::string("touch ") + mark;
    support::Launch openbox;
    openbox.argv = {"openbox", "--sm-disable", "--startup", startup};
    openbox.extra_env = {"DISPLAY=" + name_};
    manager_.emplace(openbox);
    eventually([&] { return ::access(mark, F_OK) == 0 || !manager_->running(); }, 10s);
    const bool started = ::access(mark, F_OK) == 0;
    ::unlink(mark);
    return started;
}

XServer::~XServer() {
    if (display_) XCloseDisplay(display_);
    manager_.reset();
    if (server_) {
        server_->kill(SIGTERM);
        server_->reap(5s);  // the Child kills what is left
    }
}

void XServer::kill() {
    if (display_) XCloseDisplay(display_);
    display_ = nullptr;
    server_.reset();
}

void XServer::kill_client(WindowId w) {
    XKillClient(display_, w);
    XSync(display_, False);
}

WindowId XServer::open_window(const std::string& title, Rect where, unsigned long colour) {
    Display* d = display_;
    const Window w =
        XCreateSimpleWindow(d, DefaultRootWindow(d), where.x, where.y, unsigned(where.width),
                            unsigned(where.height), 0, 0, colour);
    XStoreName(d, w, title.c_str());
    // Asks a window manager to keep the place and size given.
    XSizeHints hints{};
    hints.flags = USPosition | USSize;
    hints.x = where.x;
    hints.y = where.y;
    hints.width = where.width;
    hints.height = where.height;
    XSetWMNormalHints(d, w, &hints);
    XMapRaised(d, w);
    XSync(d, False);
    return w;
}

void XServer::close_window(WindowId w) {
    XDestroyWindow(display_, w);
    XSync(display_, False);
}

void XServer::unmap(WindowId w) {
    XUnmapWindow(display_, w);
    XSync(display_, False);
}

void XServer::map(WindowId w) {
    XMapWindow(display_, w);
    XSync(display_, False);
}

Rect XServer::geometry(WindowId w) {
    XWindowAttributes a{};
    XGetWindowAttributes(display_, w, &a);
    int x = 0, y = 0;
    Window child;
    XTranslateCoordinates(display_, w, DefaultRootWindow(display_), 0, 0, &x, &y, &child);
    return {x, y, a.width, a.height};
}

WindowId XServer::focus() {
    Window focused = 0;
    int revert = 0;
    XGetInputFocus(display_, &focused, &revert);
    return focused;
}

bool XServer::shortcut_taken(const std::string& key, unsigned modifiers) {
    // Only one client can grab a key combination: a grab that fails with BadAccess is held by
    // someone else, the window manager here. One that succeeds is given straight back.
    const KeyCode code = XKeysymToKeycode(display_, XStringToKeysym(key.c_str()));
    const Window root = DefaultRootWindow(display_);
    XSync(display_, False);
    last_x_error = 0;
    XGrabKey(display_, code, modifiers, root, False, GrabModeAsync, GrabModeAsync);
    XSync(display_, False);
    if (last_x_error == BadAccess) return true;
    XUngrabKey(display_, code, modifiers, root);
    XSync(display_, False);
    return false;
}

void XServer::set_autorepeat(bool on) {
    if (on)
        XAutoRepeatOn(display_);
    else
        XAutoRepeatOff(display_);
    XSync(display_, False);
}

void XServer::set_keyboard(const std::vector<std::string>& setxkbmap_args) {
    support::Launch setxkbmap;
    setxkbmap.argv = {"setxkbmap", "-option", ""};  // an empty option drops those set before
    setxkbmap.argv.insert(setxkbmap.argv.end(), setxkbmap_args.begin(), setxkbmap_args.end());
    setxkbmap.extra_env = {"DISPLAY=" + name_};
    support::Child(setxkbmap).reap(5s);
    XSync(display_, False);
}

void XServer::watch_keys(WindowId w) {
    XSelectInput(display_, w, KeyPressMask);
    XSync(display_, False);
}

std::vector<std::string> XServer::keys_pressed_in(WindowId w) {
    XSync(display_, False);
    std::vector<std::string> keys;
    XEvent e;
    while (XCheckWindowEvent(display_, w, KeyPressMask, &e)) {
        const char* name = XKeysymToString(XLookupKeysym(&e.xkey, 0));
        keys.push_back(name ? name : "?");
    }
    return keys;
}

bool XServer::manager_popup_shown() {
    // Override-redirect windows are the manager's own; it keeps one of 1 x 1 pixels off the
    // screen at all times.
    for (const Window child : children_of(display_, DefaultRootWindow(display_))) {
        XWindowAttributes a{};
        if (XGetWindowAttributes(display_, child, &a) && a.override_redirect &&
            a.map_state == IsViewable && a.width > 1 && a.height > 1)
            return true;
    }
    return false;
}

bool XServer::framed(WindowId w) {
    Window parent = 0;
    children_of(display_, w, &parent);
    return parent != 0 && parent != DefaultRootWindow(display_);
}

App::App(const XServer& server, const std::string& path, const std::vector<std::string>& args,
         const AppOptions& options)
    : server_(server) {
    char pattern[] = "/tmp/window-stderr-XXXXXX";
    const int err = ::mkstemp(pattern);
    stderr_path_ = pattern;
    // SDL unloads its X11 back ends at exit, so LeakSanitizer cannot name their allocations;
    // the viewers' own code allocates nothing. Other checks stay on.
    const char* asan = std::getenv("ASAN_OPTIONS");
    support::Launch viewer;
    viewer.argv = {path};
    viewer.argv.insert(viewer.argv.end(), args.begin(), args.end());
    // A test may preload a shim without a sanitizer runtime ahead of it.
    viewer.extra_env = {"DISPLAY=" + server.name(),
                        "ASAN_OPTIONS=" + std::string(asan ? asan : "") +
                            ":detect_leaks=0:verify_asan_link_order=0"};
    viewer.err = {support::Stream::descriptor, err};
    viewer.extra_env.insert(viewer.extra_env.end(), options.extra_env.begin(),
                            options.extra_env.end());
    viewer.unset_env = options.unset_env;
    support::Stream* streams[] = {&viewer.in, &viewer.out, &viewer.err};
    for (const int fd : options.closed) streams[fd]->kind = support::Stream::closed;
    child_.emplace(viewer);
    ::close(err);
}

App::~App() {
    child_.reset();
    ::unlink(stderr_path_.c_str());
}

std::optional<WindowId> App::find_window(const std::string& title,
                                         std::chrono::milliseconds timeout) {
    Display* d = server_.display();
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline && running()) {
        if (auto w = find_titled(d, DefaultRootWindow(d), title)) return w;
        std::this_thread::sleep_for(20ms);
    }
    return std::nullopt;
}

Frame App::capture(WindowId w) {
    Display* d = server_.display();
    XSync(d, False);
    Frame frame;
    frame.pixels.assign(frame_width * frame_height, 0);
    XImage* image = XGetImage(d, w, 0, 0, frame_width, frame_height, AllPlanes, ZPixmap);
    if (image == nullptr) return frame;
    for (int y = 0; y < frame_height; ++y)
        for (int x = 0; x < frame_width; ++x)
            frame.pixels[x + y * frame_width] =
                static_cast<std::uint32_t>(XGetPixel(image, x, y)) & 0xffffff;
    XDestroyImage(image);
    return frame;
}

Frame App::capture(WindowId w, int width, int height) {
    Frame frame;
    frame.width = width;
    frame.height = height;
    frame.pixels = capture_pixels(w, width, height);
    return frame;
}

std::string App::title(WindowId w) {
    Display* d = server_.display();
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string title;
    if (XGetWindowProperty(d, w, XInternAtom(d, "_NET_WM_NAME", False), 0, 1024, False,
                           XInternAtom(d, "UTF8_STRING", False), &type, &format, &count, &after,
                           &data) == Success &&
        data != nullptr && format == 8) {
        title.assign(reinterpret_cast<char*>(data), count);
    } else {
        char* name = nullptr;
        if (XFetchName(d, w, &name) && name != nullptr) {
            title = name;
            XFree(name);
        }
    }
    if (data != nullptr) XFree(data);
    return title;
}

std::vector<std::uint32_t> App::capture_pixels(WindowId w, int width, int height) {
    Display* d = server_.display();
    XSync(d, False);
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height, 0);
    XImage* image = XGetImage(d, w, 0, 0, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
    if (image == nullptr) return pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels[x + static_cast<std::size_t>(y) * width] =
                static_cast<std::uint32_t>(XGetPixel(image, x, y)) & 0xffffff;
    XDestroyImage(image);
    return pixels;
}

Frame App::wait_for_frame(WindowId w, const std::function<bool(const Frame&)>& ready,
                          std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // The server may show a presented picture in pieces: only a frame that also reads the
    // same twice in a row counts.
    Frame previous = capture(w);
    for (;;) {
        std::this_thread::sleep_for(50ms);
        Frame frame = capture(w);
        if ((ready(frame) && frame.pixels == previous.pixels) ||
            std::chrono::steady_clock::now() >= deadline)
            return frame;
        previous = std::move(frame);
    }
}

void xdotool(const XServer& server, const std::vector<std::string>& args) {
    support::Launch tool;
    tool.argv = {"xdotool"};
    tool.argv.insert(tool.argv.end(), args.begin(), args.end());
    tool.extra_env = {"DISPLAY=" + server.name()};
    support::Child(tool).reap(5s);  // killed if it takes longer
}

void App::xdotool(const std::vector<std::string>& args) { window::xdotool(server_, args); }

void App::press_key(WindowId w, const std::string& key) { keys(w, {"key", key}); }

void App::keys(WindowId w, const std::vector<std::string>& xdotool_args) {
    xdotool({"windowfocus", "--sync", std::to_string(w)});
    xdotool(xdotool_args);
}

void App::activate(WindowId w) { xdotool({"windowactivate", "--sync", std::to_string(w)}); }

void App::send_noise(WindowId w) {
    const std::string id = std::to_string(w);
    xdotool({"windowfocus", id});
    xdotool({"mousemove", "--window", id, "100", "100"});
    xdotool({"mousemove", "--window", id, "400", "300"});
    xdotool({"click", "1"});
    xdotool({"click", "3"});
    xdotool({"keyup", "space"});
}

void App::request_close(WindowId w) {
    Display* d = server_.display();
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = w;
    event.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(d, w, False, NoEventMask, &event);
    XFlush(d);
}

void App::send_signal(int signal) { child_->kill(signal); }

std::string App::descriptor_target(int fd) const {
    return support::descriptor_target(child_->pid(), fd);
}

double App::cpu_seconds() const {
    std::ifstream in("/proc/" + std::to_string(child_->pid()) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Fields 14 and 15 (utime, stime) follow the command name, which ends at the last ')'.
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    unsigned long long ticks = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i)
        if (i >= 14) ticks += std::stoull(field);
    return double(ticks) / double(::sysconf(_SC_CLK_TCK));
}

long App::wakeups() const {
    std::ifstream in("/proc/" + std::to_string(child_->pid()) + "/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("voluntary_ctxt_switches:", 0) == 0) return std::stol(line.substr(24));
    return -1;
}

std::set<std::string> App::mapped_files() const {
    std::ifstream in("/proc/" + std::to_string(child_->pid()) + "/maps");
    std::set<std::string> files;
    std::string line;
    // address perms offset device inode path: the path starts at the first '/' after the inode.
    while (std::getline(in, line)) {
        const std::size_t slash = line.find('/');
        if (slash != std::string::npos) files.insert(line.substr(slash));
    }
    return files;
}

bool App::running() { return child_->running(); }

std::optional<int> App::wait_exit(std::chrono::milliseconds timeout) {
    const auto status = child_->reap(timeout);
    if (!status) return std::nullopt;
    return shell_status(*status);
}

std::string App::stderr_text() const {
    std::ifstream in(stderr_path_);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace window
