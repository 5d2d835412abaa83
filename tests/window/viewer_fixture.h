// What the real-window tests share: the viewers, the pictures each wait shows, and a fixture
// that starts a viewer on a private X server and brings it to one of its waits.
#pragma once

#include "pictures.h"
#include "xsession.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace viewers {

using namespace std::chrono_literals;
using window::App;
using window::Frame;
using window::WindowId;
using window::XServer;

struct Program {
    const char* path;
    const char* name;  // also the window's title
};
inline const Program trisum_view{TRISUM_VIEW_PATH, "trisum_view"};
inline const Program trigrid_view{TRIGRID_VIEW_PATH, "trigrid_view"};

/// One wait of one viewer: trisum_view has two (picture 1, picture 2), trigrid_view one.
struct WaitPoint {
    const Program* program;
    int wait;
};
inline const WaitPoint every_wait[] = {{&trisum_view, 1}, {&trisum_view, 2}, {&trigrid_view, 1}};

inline std::string name_of(const WaitPoint& p) {
    return std::string(p.program->name) + "_wait" + std::to_string(p.wait);
}
inline void PrintTo(const WaitPoint& p, std::ostream* os) { *os << name_of(p); }
/// Names the cases of a test run at every wait.
inline std::string wait_name(const ::testing::TestParamInfo<WaitPoint>& info) {
    return name_of(info.param);
}

/// Reads each palette colour off trisum_view's picture 1, at a pixel of a cell with that index
/// that the diamond does not cross.
pictures::Palette palette_of_picture1(const Frame& f);

/// A new window reads all black before the first flip, so a picture also needs the white
/// background in its corner.
bool picture1_shown(const Frame& f);
bool picture2_shown(const Frame& f);

class Viewer : public ::testing::Test {
protected:
    explicit Viewer(bool window_manager = false, const std::string& screen = "1024x768x24")
        : server(window_manager, screen) {}
    void SetUp() override { ASSERT_TRUE(server.ok()) << "Xvfb (or openbox) did not start"; }

    /// Starts the program with `args` and finds its window; a fatal failure if the program is
    /// missing or no window appears.
    void start(const Program& program, const std::vector<std::string>& args = {},
               const window::AppOptions& options = {});

    /// Starts the program and brings it to wait `point.wait`, checking the window shows the
    /// picture of that wait exactly; returns that picture.
    Frame start_at(const WaitPoint& point);

    /// Ends the current wait of trisum_view's picture 1 with a key and returns picture 2
    /// as it must look, with the palette read off picture 1.
    Frame move_to_picture2(const Frame& picture1);

    /// Reads the window until it shows `expected` (or the patience runs out); true if it does.
    ::testing::AssertionResult shows(const Frame& expected, const std::string& name);

    /// True if the program still runs after a moment to react to what was sent.
    bool still_waiting();

    void expect_clean_exit() { EXPECT_EQ(app->wait_exit(10s), 0) << app->stderr_text(); }

    XServer server;
    std::optional<App> app;  // ends before the server does
    WindowId w = 0;
};

}  // namespace viewers
