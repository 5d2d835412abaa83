// The viewers of the Windows build under wine on a private Xvfb server: their windows read
// back pixel by pixel, what ends them (a key, a close request, Ctrl+C), their titles as
// Windows reads them, and the explore launchers.
// GCC 12 warns of an uninitialised std::function deep inside libstdc++'s <regex> when the
// sanitizers change its inlining; the warning is about the library's code, not this test's.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <gtest/gtest.h>

#include <unistd.h>

#include <csignal>
#include <cstdlib>

#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "pictures.h"
#include "process.h"
#include "window_icon.h"
#include "wine_session.h"
#include "xsession.h"

namespace {

using namespace std::chrono_literals;
using wine::patience;

// Wine's desktop of a prefix draws on the X display of the program that started it: this test
// runs alone (RUN_SERIAL) and starts and leaves the prefix with no server running, so that its
// Xvfb is the one used.
class WineWindow : public wine::Wine {
protected:
    void SetUp() override {
        Wine::SetUp();
        if (IsSkipped()) return;
        stop_wine();
        ASSERT_TRUE(server.ok()) << "Xvfb did not start";
    }
    void TearDown() override {
        app.reset();
        if (!IsSkipped()) stop_wine();
    }
    /// Starts `viewer`.exe with `args` and finds its window; a fatal failure if none appears.
    void start(const std::string& viewer, const std::vector<std::string>& args,
               const window::AppOptions& options = {}) {
        std::vector<std::string> wine_args = {wine::prefix, wine::programs + viewer + ".exe"};
        wine_args.insert(wine_args.end(), args.begin(), args.end());
        app.emplace(server, WINE_RUN, wine_args, options);
        const auto found = app->find_window(viewer, patience);
        ASSERT_TRUE(found) << "no window; it said: " << app->stderr_text();
        w = *found;
    }

    /// Reads the window until it shows `expected` (or a minute has passed); true if it does.
    ::testing::AssertionResult shows(const pictures::Frame& expected, const std::string& name) {
        const pictures::Frame shown = app->wait_for_frame(
            w, [&](const pictures::Frame& f) { return f.pixels == expected.pixels; }, 60s);
        return pictures::frames_equal(shown, expected, name);
    }

    /// The titles of the wine desktop's visible top-level windows, as GetWindowTextW reads them
    /// (window_titles.exe of the Windows build), in UTF-8; with `close_prefix`, asks those whose
    /// title begins with it to close instead, and returns nothing.
    std::vector<std::string> window_titles(const std::string& close_prefix = "") {
        support::Launch launch;
        launch.argv = {WINE_RUN, wine::prefix, wine::programs + "window_titles.exe"};
        if (!close_prefix.empty()) launch.argv.insert(launch.argv.end(), {"--close", close_prefix});
        launch.extra_env = {"DISPLAY=" + server.name()};
        // Into a file, read once the tool has ended: wine's helpers may hold a pipe open longer.
        char name[] = "/tmp/wine-titles-XXXXXX";
        const int file = ::mkstemp(name);
        ::unlink(name);
        launch.out = {support::Stream::descriptor, file};
        support::Child(launch).reap(patience);
        std::string text;
        char buffer[4096];
        ssize_t n;
        for (off_t at = 0; (n = ::pread(file, buffer, sizeof buffer, at)) > 0; at += n)
            text.append(buffer, static_cast<std::size_t>(n));
        ::close(file);
        std::vector<std::string> titles;
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);) titles.push_back(line);
        return titles;
    }

    /// Asks window_titles until a title begins with `prefix` and also holds `part` (or the
    /// patience runs out, then ""); the whole title.
    std::string wait_for_title(const std::string& prefix, const std::string& part = "",
                               std::chrono::milliseconds timeout = patience) {
        std::string found;
        window::eventually(
            [&] {
                for (const std::string& t : window_titles())
                    if (t.rfind(prefix, 0) == 0 && t.find(part) != std::string::npos) found = t;
                return !found.empty();
            },
            timeout);
        return found;
    }

    static void stop_wine() {
        support::Launch stop;
        stop.argv = {WINE_RUN, wine::prefix, "--stop"};
        support::Child(stop).reap(60s);
    }

    window::XServer server;
    std::optional<window::App> app;  // ends before the server does
    window::WindowId w = 0;
};

TEST_F(WineWindow, TrigridViewShowsBothGridsAndEndsAtAKey) {
    ASSERT_NO_FATAL_FAILURE(start("trigrid_view", {}));
    EXPECT_TRUE(shows(pictures::trigrid_final(), "wine-trigrid_view"));
    app->press_key(w);
    EXPECT_EQ(app->wait_exit(30s), 0) << app->stderr_text();
}

TEST_F(WineWindow, TrigridViewEndsAtACloseRequest) {
    ASSERT_NO_FATAL_FAILURE(start("trigrid_view", {}));
    EXPECT_TRUE(shows(pictures::trigrid_final(), "wine-trigrid_view-close"));
    app->request_close(w);
    EXPECT_EQ(app->wait_exit(30s), 0) << app->stderr_text();
}

// The window opens in the middle of the screen, as on Linux, where Windows would put it at the
// top left; a position the user gives SDL wins. The frame is what SDL centres, so the picture
// sits a little below the middle, by half the title bar.
TEST_F(WineWindow, WindowIsCentredUnlessTheUserPlacesIt) {
    const struct {
        const char* name;
        std::vector<std::string> env;
        int x, y;  // where the picture's centre must be, within the frame's size
    } cases[] = {
        {"no position given", {}, 1024 / 2, 768 / 2},
        {"SDL_VIDEO_WINDOW_POS=40,30", {"SDL_VIDEO_WINDOW_POS=40,30"}, 40 + 400, 30 + 300},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        window::AppOptions options;
        options.extra_env = c.env;
        ASSERT_NO_FATAL_FAILURE(start("trigrid_view", {}, options));
        EXPECT_TRUE(shows(pictures::trigrid_final(), "wine-trigrid_view-placed"));
        const window::Rect at = server.geometry(w);
        constexpr int frame = 40;  // a title bar and borders are smaller
        const int centre_x = at.x + at.width / 2, centre_y = at.y + at.height / 2;
        EXPECT_NEAR(centre_x, c.x, frame) << "at " << at.x << ", " << at.y;
        EXPECT_NEAR(centre_y, c.y, frame) << "at " << at.x << ", " << at.y;
        app->press_key(w);
        EXPECT_EQ(app->wait_exit(30s), 0) << app->stderr_text();
        app.reset();
        stop_wine();
    }
}

// The icon wine hands the window manager for the window's title bar and taskbar entry is the
// viewer's icon file, pixel for pixel, as on Linux: not SDL's 256-colour copy of it, and in the
// colours of the Linux build's palette, whatever Windows' rand() draws.
TEST_F(WineWindow, ViewersWindowsCarryThePixelsOfTheirIconFiles) {
    for (const std::string viewer : {"trisum_view", "trigrid_view"}) {
        SCOPED_TRACE(viewer);
        ASSERT_NO_FATAL_FAILURE(start(viewer, {}));
        const std::string file = std::string(ICON_DIR) + "/128x128/" + viewer + ".png";
        EXPECT_TRUE(window::icon_shows_file(window::wait_for_icon(server.display(), w, 30s), file,
                                            "wine-" + viewer + "-icon"));
        app.reset();
        stop_wine();
    }
}

// Ctrl+C ends a viewer at once, as on Linux: SDL's own handler would make it a quit request,
// which during picture 1 of trisum_view only moves on to picture 2.
TEST_F(WineWindow, TrisumViewShowsPictureOneInTheWindowsColoursAndEndsAtCtrlC) {
    const unsigned seed = 99;
    ASSERT_NO_FATAL_FAILURE(start("trisum_view", {"--seed", std::to_string(seed)}));
    EXPECT_TRUE(
        shows(pictures::trisum_picture1(wine::windows_palette(seed)), "wine-trisum_view-1"));
    app->send_signal(SIGINT);
    EXPECT_TRUE(app->wait_exit(10s)) << "still running after Ctrl+C";
}

// In explore mode the readout in the title keeps its signs on Windows: read back with
// GetWindowTextW, the title has the ≡ and the squares that SDL 1.2's ANSI caption lost, and its
// numbers agree with the formula it shows.
TEST_F(WineWindow, ExploreTitleReadBackAsUnicodeHoldsTheReadout) {
    app.emplace(server, WINE_RUN,
                std::vector<std::string>{wine::prefix, wine::programs + "trisum_view.exe",
                                         "--explore", "--seed", "5"});
    ASSERT_NE(wait_for_title("trisum_view: picture 1"), "") << app->stderr_text();
    // The window is centred on the screen, and picture 1 is painted around the window's middle,
    // in every other cell: of two cells side by side (7 pixels apart) one is painted.
    std::string title;
    for (const char* x : {"512", "519"}) {
        window::xdotool(server, {"mousemove", "500", "380"});
        window::xdotool(server, {"mousemove", x, "384"});
        title = wait_for_title("trisum_view: picture 1", " | (", 10s);
        if (!title.empty()) break;
    }
    ASSERT_NE(title, "") << "no readout in the titles: "
                         << ::testing::PrintToString(window_titles());
    EXPECT_NE(title.find("≡"), std::string::npos) << title;
    EXPECT_NE(title.find("²"), std::string::npos) << title;
    // (A² + B² - 1)/4 = V ≡ R, A and B in parentheses where negative
    static const std::regex readout(
        R"(\| \(-?\d+, -?\d+\): \(\(?(-?\d+)\)?² \+ \(?(-?\d+)\)?² - 1\)/4 = (\d+) ≡ (\d+)$)");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(title, m, readout)) << title;
    const long a = std::stol(m[1]), b = std::stol(m[2]), value = std::stol(m[3]);
    EXPECT_EQ((a * a + b * b - 1) / 4, value) << title;
    EXPECT_EQ(value % 25, std::stol(m[4])) << title;
}

// "<viewer> explore.exe", the double-click way to explore mode, starts the viewer beside it
// with --explore (its title then names what is shown), waits for it and ends as it does.
TEST_F(WineWindow, ExploreLaunchersStartTheirViewersInExploreMode) {
    for (const std::string viewer : {"trisum_view", "trigrid_view"}) {
        SCOPED_TRACE(viewer);
        app.emplace(
            server, WINE_RUN,
            std::vector<std::string>{wine::prefix, wine::programs + viewer + " explore.exe"});
        const std::string title = wait_for_title(viewer + ": ");
        EXPECT_NE(title, "") << "no explore mode title: "
                             << ::testing::PrintToString(window_titles()) << app->stderr_text();
        EXPECT_TRUE(app->running()) << "the launcher did not wait for its viewer";
        window_titles(viewer + ": ");  // a close request
        EXPECT_EQ(app->wait_exit(60s), 0) << app->stderr_text();
        app.reset();
        stop_wine();
    }
}

}  // namespace
