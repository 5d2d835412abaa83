// trigrid_view.exe under wine on a private Xvfb server: its window read back pixel by pixel,
// and a key that ends it.
#include <gtest/gtest.h>

#include "pictures.h"
#include "process.h"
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
        if (!IsSkipped()) stop_wine();
    }
    void TearDown() override {
        if (!IsSkipped()) stop_wine();
    }
    static void stop_wine() {
        support::Launch stop;
        stop.argv = {WINE_RUN, wine::prefix, "--stop"};
        support::Child(stop).reap(60s);
    }
};

TEST_F(WineWindow, TrigridViewShowsBothGridsOnXvfbAndEndsAtAKey) {
    window::XServer server;
    ASSERT_TRUE(server.ok()) << "Xvfb did not start";
    window::App app(server, WINE_RUN, {wine::prefix, wine::programs + "trigrid_view.exe"});
    const auto w = app.find_window("trigrid_view", patience);
    ASSERT_TRUE(w) << "no window; it said: " << app.stderr_text();
    const pictures::Frame expected = pictures::trigrid_final();
    const pictures::Frame shown =
        app.wait_for_frame(*w, [&](const pictures::Frame& f) { return f.pixels == expected.pixels; }, 60s);
    EXPECT_TRUE(pictures::frames_equal(shown, expected, "wine-trigrid_view"));
    app.press_key(*w);
    EXPECT_EQ(app.wait_exit(30s), 0) << app.stderr_text();
}

}  // namespace
