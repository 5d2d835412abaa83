// The two viewers run for real on a private Xvfb server: what the window shows, what ends
// each wait, and what happens without a display.
#include "expected.h"
#include "process.h"
#include "xsession.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>

namespace {

using namespace std::chrono_literals;
using window::App;
using window::Frame;
using window::XServer;

bool is_black(const Frame& f, int x, int y) { return f.at(x, y) == expected::black; }

// Reports where the window differs from the computed picture and keeps the frame for a look.
::testing::AssertionResult frames_equal(const Frame& actual, const Frame& wanted,
                                        const std::string& name) {
    const std::string difference = window::first_difference(actual, wanted);
    if (difference.empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << name << " differs at " << difference
                                         << "; window saved as " << window::save_frame(actual, name);
}

// Reads each palette colour off picture 1 at a pixel of a cell with that index that the
// diamond does not cross.
std::array<std::uint32_t, 25> palette_of_picture1(const Frame& f) {
    std::set<std::pair<int, int>> diamond;
    for (auto [x0, y0, x1, y1] : {std::array{575, 300, 400, 125}, std::array{225, 300, 400, 125},
                                   std::array{575, 300, 400, 475}, std::array{225, 300, 400, 475}})
        for (auto p : expected::line_pixels(x0, y0, x1, y1)) diamond.insert(p);
    std::array<std::uint32_t, 25> palette{};
    std::array<bool, 25> seen{};
    for (int y = 21; y <= 573; ++y)
        for (int x = 57; x <= 749; ++x) {
            auto [cx, cy] = expected::cell_at(x, y);
            if ((cx + cy) % 2 == 0 || diamond.count({x, y})) continue;
            const int k = expected::picture1_index(cx, cy);
            if (!seen[k]) palette[k] = f.at(x, y), seen[k] = true;
        }
    return palette;
}

bool picture1_shown(const Frame& f) { return is_black(f, 575, 300) && is_black(f, 400, 125); }
bool picture2_shown(const Frame& f) {
    return is_black(f, 313, 213) && is_black(f, 487, 387) && !is_black(f, 575, 300);
}

struct Viewer : ::testing::Test {
    XServer server;
    void SetUp() override { ASSERT_TRUE(server.ok()) << "Xvfb did not start"; }

    // Starts the program and returns its window, failing the test if none appears.
    window::WindowId open(App& app, const std::string& title) {
        auto w = app.find_window(title);
        EXPECT_TRUE(w) << title << " opened no window; stderr: " << app.stderr_text();
        return w.value_or(0);
    }
};

TEST_F(Viewer, TrisumViewShowsBothPicturesWithOnePaletteAndEndsAtTheSecondKey) {
    App app(server, TRISUM_VIEW_PATH);
    const window::WindowId w = open(app, "trisum_view");
    ASSERT_NE(w, 0u);

    const Frame first = app.wait_for_frame(w, picture1_shown);
    ASSERT_TRUE(picture1_shown(first)) << "window saved as " << window::save_frame(first, "p1");
    const auto palette = palette_of_picture1(first);
    for (std::uint32_t c : palette)
        for (int shift : {0, 8, 16}) EXPECT_LE((c >> shift) & 0xff, 249u) << std::hex << c;
    EXPECT_TRUE(frames_equal(first, expected::trisum_picture1(palette), "trisum_view-picture1"));

    app.send_noise(w);
    std::this_thread::sleep_for(300ms);
    EXPECT_TRUE(app.running());
    EXPECT_TRUE(frames_equal(app.capture(w), first, "trisum_view-after-noise"));

    app.press_key(w);
    const Frame second = app.wait_for_frame(w, picture2_shown);
    EXPECT_TRUE(frames_equal(second, expected::trisum_picture2(palette), "trisum_view-picture2"));

    app.send_noise(w);
    std::this_thread::sleep_for(300ms);
    EXPECT_TRUE(app.running());

    app.press_key(w);
    EXPECT_EQ(app.wait_exit(), 0) << app.stderr_text();
}

TEST_F(Viewer, TrisumViewCloseRequestMovesToPictureTwoThenEnds) {
    App app(server, TRISUM_VIEW_PATH);
    const window::WindowId w = open(app, "trisum_view");
    ASSERT_NE(w, 0u);
    ASSERT_TRUE(picture1_shown(app.wait_for_frame(w, picture1_shown)));

    app.request_close(w);
    EXPECT_TRUE(picture2_shown(app.wait_for_frame(w, picture2_shown)));
    EXPECT_TRUE(app.running()) << "a close request during picture 1 only moves on";

    app.request_close(w);
    EXPECT_EQ(app.wait_exit(), 0) << app.stderr_text();
}

TEST_F(Viewer, TrigridViewShowsBothGridsExactlyAndEndsAtAKey) {
    App app(server, TRIGRID_VIEW_PATH);
    const window::WindowId w = open(app, "trigrid_view");
    ASSERT_NE(w, 0u);

    const Frame wanted = expected::trigrid_final();
    const Frame shown = app.wait_for_frame(w, [&](const Frame& f) { return f.pixels == wanted.pixels; });
    EXPECT_TRUE(frames_equal(shown, wanted, "trigrid_view"));

    app.send_noise(w);
    std::this_thread::sleep_for(300ms);
    EXPECT_TRUE(app.running());

    app.press_key(w, "Return");
    EXPECT_EQ(app.wait_exit(), 0) << app.stderr_text();
}

TEST_F(Viewer, TrigridViewEndsAtACloseRequest) {
    App app(server, TRIGRID_VIEW_PATH);
    const window::WindowId w = open(app, "trigrid_view");
    ASSERT_NE(w, 0u);
    app.wait_for_frame(w, [](const Frame& f) { return is_black(f, 402, 10); });

    app.request_close(w);
    EXPECT_EQ(app.wait_exit(), 0) << app.stderr_text();
}

// Without any display SDL cannot open a window: one line on standard error, status 1.
TEST(ViewerWithoutDisplay, ExitsWithStatusOneAndNamesTheFailedStep) {
    const struct {
        const char* path;
        const char* name;
    } viewers[] = {{TRISUM_VIEW_PATH, "trisum_view"}, {TRIGRID_VIEW_PATH, "trigrid_view"}};
    for (const auto& viewer : viewers) {
        support::RunOptions options;
        options.unset_env = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};
        options.timeout = 5s;
        const support::RunResult r = support::run_program(viewer.path, options);
        EXPECT_FALSE(r.timed_out) << viewer.name;
        EXPECT_EQ(r.exit_code, 1) << viewer.name;
        EXPECT_EQ(r.out, "") << viewer.name;
        // SDL's own back ends may write lines of their own (libwayland does); ours is the last.
        const std::size_t start = r.err.rfind('\n', r.err.size() - 2);
        const std::string line = r.err.substr(start == std::string::npos ? 0 : start + 1);
        const std::string init = std::string(viewer.name) + ": SDL_Init failed: ";
        const std::string mode = std::string(viewer.name) + ": SDL_SetVideoMode failed: ";
        EXPECT_TRUE(line.rfind(init, 0) == 0 || line.rfind(mode, 0) == 0) << r.err;
        EXPECT_GT(line.size(), mode.size()) << "SDL's error text is missing: " << r.err;
        EXPECT_EQ(line.back(), '\n') << r.err;
    }
}

}  // namespace
