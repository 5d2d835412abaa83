#include "xsession.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <sstream>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace window {
namespace {

// Polls waitpid until the child ends or the timeout passes.
std::optional<int> reap(pid_t pid, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        int status = 0;
        pid_t r = ::waitpid(pid, &status, WNOHANG);
        if (r == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        if (r < 0) return std::nullopt;
        if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
        std::this_thread::sleep_for(10ms);
    }
}

// The server and the viewer must not outlive a test binary that crashes before its
// destructors run.
void die_with_test() { ::prctl(PR_SET_PDEATHSIG, SIGKILL); }

// A window can vanish between XQueryTree and the next request about it (SDL makes and drops
// windows while it starts); Xlib's default handler would end the whole test binary for that.
int ignore_x_error(Display*, XErrorEvent*) { return 0; }

std::optional<WindowId> find_titled(Display* d, Window w, const std::string& title) {
    char* name = nullptr;
    if (XFetchName(d, w, &name) && name != nullptr) {
        bool match = title == name;
        XFree(name);
        XWindowAttributes attributes;
        if (match && XGetWindowAttributes(d, w, &attributes) && attributes.map_state == IsViewable)
            return w;
    }
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    std::optional<WindowId> found;
    if (XQueryTree(d, w, &root, &parent, &children, &count)) {
        for (unsigned i = 0; i < count && !found; ++i) found = find_titled(d, children[i], title);
        if (children) XFree(children);
    }
    return found;
}

}  // namespace

XServer::XServer(bool window_manager) {
    int ready[2];
    if (::pipe(ready) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
        die_with_test();
        ::close(ready[0]);
        int devnull = ::open("/dev/null", O_RDWR);
        ::dup2(devnull, STDIN_FILENO);
        ::dup2(devnull, STDOUT_FILENO);
        ::dup2(devnull, STDERR_FILENO);
        const std::string fd = std::to_string(ready[1]);
        ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24",
                 "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(ready[1]);
    // Xvfb writes its display number to the pipe once it accepts clients.
    std::string number;
    pollfd p{ready[0], POLLIN, 0};
    while (::poll(&p, 1, 10000) > 0) {
        char c;
        if (::read(ready[0], &c, 1) != 1 || c == '\n') break;
        number += c;
    }
    ::close(ready[0]);
    if (number.empty()) return;
    name_ = ":" + number;
    XSetErrorHandler(ignore_x_error);
    display_ = XOpenDisplay(name_.c_str());
    if (display_ && window_manager && !start_window_manager()) {
        XCloseDisplay(display_);
        display_ = nullptr;
    }
}

bool XServer::start_window_manager() {
    manager_pid_ = ::fork();
    if (manager_pid_ == 0) {
        die_with_test();
        int devnull = ::open("/dev/null", O_RDWR);
        ::dup2(devnull, STDIN_FILENO);
        ::dup2(devnull, STDOUT_FILENO);
        ::dup2(devnull, STDERR_FILENO);
        ::setenv("DISPLAY", name_.c_str(), 1);
        ::execlp("openbox", "openbox", "--sm-disable", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // A window manager owns the screen's WM_S0 selection once it manages the screen.
    const Atom selection = XInternAtom(display_, "WM_S0", False);
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (std::chrono::steady_clock::now() < deadline && !reap(manager_pid_, 0ms)) {
        if (XGetSelectionOwner(display_, selection) != 0) return true;
        std::this_thread::sleep_for(20ms);
    }
    return false;
}

XServer::~XServer() {
    if (display_) XCloseDisplay(display_);
    if (manager_pid_ > 0) {
        ::kill(manager_pid_, SIGKILL);
        reap(manager_pid_, 5s);
    }
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        if (!reap(pid_, 5s)) {
            ::kill(pid_, SIGKILL);
            reap(pid_, 5s);
        }
    }
}

void XServer::kill() {
    if (display_) XCloseDisplay(display_);
    display_ = nullptr;
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        reap(pid_, 5s);
        pid_ = -1;
    }
}

void XServer::kill_client(WindowId w) {
    XKillClient(display_, w);
    XSync(display_, False);
}

WindowId XServer::open_window(const std::string& title, Rect where, unsigned long colour) {
    Display* d = display_;
    const Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), where.x, where.y,
                                         unsigned(where.width), unsigned(where.height), 0, 0,
                                         colour);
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

App::App(const XServer& server, const std::string& path) : server_(server) {
    char pattern[] = "/tmp/window-stderr-XXXXXX";
    int err = ::mkstemp(pattern);
    stderr_path_ = pattern;
    pid_ = ::fork();
    if (pid_ == 0) {
        die_with_test();
        ::setsid();
        int devnull = ::open("/dev/null", O_RDWR);
        ::dup2(devnull, STDIN_FILENO);
        ::dup2(devnull, STDOUT_FILENO);
        ::dup2(err, STDERR_FILENO);
        ::setenv("DISPLAY", server.name().c_str(), 1);
        // The signals the tests send must reach the program as a user's would, whatever the
        // test runner ignores.
        for (int sig : {SIGINT, SIGTERM, SIGHUP}) std::signal(sig, SIG_DFL);
        // SDL unloads its X11 back ends at exit, so LeakSanitizer cannot name their
        // allocations; the viewers' own code allocates nothing. Other checks stay on.
        const char* asan = std::getenv("ASAN_OPTIONS");
        const std::string options = std::string(asan ? asan : "") + ":detect_leaks=0";
        ::setenv("ASAN_OPTIONS", options.c_str(), 1);
        ::execl(path.c_str(), path.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(err);
}

App::~App() {
    if (pid_ > 0 && !status_) {
        ::kill(pid_, SIGKILL);
        reap(pid_, 5s);
    }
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

void App::xdotool(const std::vector<std::string>& args) {
    pid_t pid = ::fork();
    if (pid == 0) {
        int devnull = ::open("/dev/null", O_RDWR);
        ::dup2(devnull, STDIN_FILENO);
        ::dup2(devnull, STDOUT_FILENO);
        ::setenv("DISPLAY", server_.name().c_str(), 1);
        std::vector<char*> argv{const_cast<char*>("xdotool")};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execvp("xdotool", argv.data());
        ::_exit(127);
    }
    if (!reap(pid, 5s)) {
        ::kill(pid, SIGKILL);
        reap(pid, 1s);
    }
}

void App::press_key(WindowId w, const std::string& key) {
    const std::string id = std::to_string(w);
    xdotool({"windowfocus", id});
    xdotool({"key", key});
}

void App::keys(WindowId w, const std::vector<std::string>& xdotool_args) {
    xdotool({"windowfocus", "--sync", std::to_string(w)});
    xdotool(xdotool_args);
}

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

void App::send_signal(int signal) { ::kill(pid_, signal); }

double App::cpu_seconds() const {
    std::ifstream in("/proc/" + std::to_string(pid_) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Fields 14 and 15 (utime, stime) follow the command name, which ends at the last ')'.
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    unsigned long long ticks = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i)
        if (i >= 14) ticks += std::stoull(field);
    return double(ticks) / double(::sysconf(_SC_CLK_TCK));
}

bool App::running() {
    if (status_) return false;
    status_ = reap(pid_, 0ms);
    return !status_;
}

std::optional<int> App::wait_exit(std::chrono::milliseconds timeout) {
    if (!status_) status_ = reap(pid_, timeout);
    return status_;
}

std::string App::stderr_text() const {
    std::ifstream in(stderr_path_);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace window
