// The two viewers run for real on a private Xvfb server: what the window shows, what ends
// each wait, and what happens without a display.
#include "pictures.h"
#include "process.h"
#include "xsession.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <thread>

namespace {

using namespace std::chrono_literals;
using window::App;
using window::Frame;
using window::XServer;

using pictures::frames_equal;

bool is_black(const Frame& f, int x, int y) { return f.at(x, y) == pictures::black; }

// Reads each palette colour off picture 1 at a pixel of a cell with that index that the
// diamond does not cross.
pictures::Palette palette_of_picture1(const Frame& f) {
    pictures::Palette palette{};
    std::array<bool, pictures::palette_size> seen{};
    for (int y = 21; y <= 573; ++y)
        for (int x = 57; x <= 749; ++x) {
            auto [cx, cy] = pictures::cell_at(x, y);
            if ((cx + cy) % 2 == 0 || pictures::diamond().count({x, y})) continue;
            const int k = pictures::picture1_index(cx, cy);
            if (!seen[k]) palette[k] = f.at(x, y), seen[k] = true;
        }
    return palette;
}

// A new window reads all black before the first flip, so each picture also needs the white
// background in its corner.
bool on_white(const Frame& f) { return f.at(0, 0) == pictures::white; }

bool picture1_shown(const Frame& f) {
    return on_white(f) && is_black(f, 575, 300) && is_black(f, 400, 125);
}
bool picture2_shown(const Frame& f) {
    return on_white(f) && is_black(f, 313, 213) && is_black(f, 487, 387) && !is_black(f, 575, 300);
}

struct Viewer : ::testing::Test {
    XServer server;
    std::optional<App> app;  // ends before the server does
    window::WindowId w = 0;

    void SetUp() override { ASSERT_TRUE(server.ok()) << "Xvfb did not start"; }

    // Starts the program and finds its window; a fatal failure if none appears.
    void start(const char* path, const char* title) {
        app.emplace(server, path);
        const auto found = app->find_window(title);
        ASSERT_TRUE(found) << title << " opened no window; stderr: " << app->stderr_text();
        w = *found;
    }

    // Mouse motion, a click and a key release must not end a wait.
    bool survives_noise() {
        app->send_noise(w);
        std::this_thread::sleep_for(300ms);
        return app->running();
    }

    void expect_clean_exit() { EXPECT_EQ(app->wait_exit(), 0) << app->stderr_text(); }
};

TEST_F(Viewer, TrisumViewShowsBothPicturesWithOnePaletteAndEndsAtTheSecondKey) {
    ASSERT_NO_FATAL_FAILURE(start(TRISUM_VIEW_PATH, "trisum_view"));

    const Frame first = app->wait_for_frame(w, picture1_shown);
    ASSERT_TRUE(picture1_shown(first)) << "window saved as " << pictures::save_frame(first, "p1");
    const auto palette = palette_of_picture1(first);
    for (std::uint32_t c : palette)
        for (int shift : {0, 8, 16}) EXPECT_LE((c >> shift) & 0xff, 249u) << std::hex << c;
    EXPECT_TRUE(frames_equal(first, pictures::trisum_picture1(palette), "trisum_view-picture1"));

    EXPECT_TRUE(survives_noise());
    EXPECT_TRUE(frames_equal(app->capture(w), first, "trisum_view-after-noise"));

    app->press_key(w);
    const Frame second = app->wait_for_frame(w, picture2_shown);
    EXPECT_TRUE(frames_equal(second, pictures::trisum_picture2(palette), "trisum_view-picture2"));

    EXPECT_TRUE(survives_noise());

    app->press_key(w);
    expect_clean_exit();
}

TEST_F(Viewer, TrisumViewCloseRequestMovesToPictureTwoThenEnds) {
    ASSERT_NO_FATAL_FAILURE(start(TRISUM_VIEW_PATH, "trisum_view"));
    ASSERT_TRUE(picture1_shown(app->wait_for_frame(w, picture1_shown)));

    app->request_close(w);
    EXPECT_TRUE(picture2_shown(app->wait_for_frame(w, picture2_shown)));
    EXPECT_TRUE(app->running()) << "a close request during picture 1 only moves on";

    app->request_close(w);
    expect_clean_exit();
}

TEST_F(Viewer, TrigridViewShowsBothGridsExactlyAndEndsAtAKey) {
    ASSERT_NO_FATAL_FAILURE(start(TRIGRID_VIEW_PATH, "trigrid_view"));

    const Frame wanted = pictures::trigrid_final();
    const Frame shown = app->wait_for_frame(w, [&](const Frame& f) { return f.pixels == wanted.pixels; });
    EXPECT_TRUE(frames_equal(shown, wanted, "trigrid_view"));

    EXPECT_TRUE(survives_noise());

    app->press_key(w, "Return");
    expect_clean_exit();
}

TEST_F(Viewer, TrigridViewEndsAtACloseRequest) {
    ASSERT_NO_FATAL_FAILURE(start(TRIGRID_VIEW_PATH, "trigrid_view"));
    app->wait_for_frame(w, [](const Frame& f) { return on_white(f) && is_black(f, 402, 10); });

    app->request_close(w);
    expect_clean_exit();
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
