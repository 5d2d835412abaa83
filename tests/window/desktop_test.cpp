// The viewers as a desktop treats windows: covered and uncovered, hidden and shown again, their
// display lost, and stopped by the signals that stop any program; and what the desktop library
// reports of the mouse, the keys and the time (input_probe).
#include "folder.h"
#include "viewer_fixture.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <csignal>
#include <set>
#include <sstream>
#include <string>
#include <thread>

namespace viewers {
namespace {

class EveryWait : public Viewer, public ::testing::WithParamInterface<WaitPoint> {};

INSTANTIATE_TEST_SUITE_P(Viewers, EveryWait, ::testing::ValuesIn(every_wait), wait_name);

// Without a compositor the server keeps nothing of a covered or unmapped window; the viewer
// must present its picture again, and only that.
TEST_P(EveryWait, PictureComesBackAfterTheWindowLosesItsContents) {
    const Frame picture = start_at(GetParam());
    ASSERT_FALSE(HasFailure());
    const window::Rect at = server.geometry(w);

    const struct {
        const char* what;
        window::Rect cover;
    } covers[] = {
        {"covered whole", {0, 0, 1024, 768}},
        {"covered in part", {at.x + 150, at.y + 100, 300, 250}},
    };
    for (const auto& c : covers) {
        SCOPED_TRACE(c.what);
        const WindowId other = server.open_window("cover", c.cover);
        std::this_thread::sleep_for(200ms);
        server.close_window(other);
        EXPECT_TRUE(shows(picture, name_of(GetParam()) + "-uncovered"));
        EXPECT_TRUE(still_waiting());
    }

    SCOPED_TRACE("unmapped and mapped again");
    server.unmap(w);
    std::this_thread::sleep_for(200ms);
    server.map(w);
    EXPECT_TRUE(shows(picture, name_of(GetParam()) + "-remapped"));
    EXPECT_TRUE(still_waiting());
}

TEST_P(EveryWait, StopSignalsEndItAtOnce) {
    for (const int sig : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(sigabbrev_np(sig));
        start_at(GetParam());
        ASSERT_FALSE(HasFatalFailure());
        app->send_signal(sig);
        EXPECT_EQ(app->wait_exit(3s), 128 + sig) << app->stderr_text();
        app.reset();
    }
}

// A viewer that waits in its window, neither exploring nor saving, has loaded neither the
// PNG library nor the font's (SDL_ttf, FreeType): they cost its start-up nothing.
TEST_P(EveryWait, MapsNeitherThePngNorTheFontLibraries) {
    start_at(GetParam());
    ASSERT_FALSE(HasFailure());
    const std::set<std::string> files = app->mapped_files();
    const auto mapped = [&](const char* name) {
        for (const std::string& f : files)
            if (f.find(name) != std::string::npos) return true;
        return false;
    };
    ASSERT_TRUE(mapped("/libSDL-1.2.so")) << "the maps read are not the viewer's";
    for (const char* library : {"/libpng", "/libSDL_ttf", "/libfreetype"})
        EXPECT_FALSE(mapped(library)) << library << " is mapped";
    EXPECT_TRUE(app->running());
}

enum class Loss { server_killed, connection_killed };

struct LossCase {
    const Program* program;
    Loss loss;
};

std::string name_of(const LossCase& c) {
    return std::string(c.program->name) +
           (c.loss == Loss::server_killed ? "_ServerKilled" : "_ConnectionKilled");
}
void PrintTo(const LossCase& c, std::ostream* os) { *os << name_of(c); }

class LostDisplay : public Viewer, public ::testing::WithParamInterface<LossCase> {};

INSTANTIATE_TEST_SUITE_P(Viewers, LostDisplay,
                         ::testing::Values(LossCase{&trisum_view, Loss::server_killed},
                                           LossCase{&trisum_view, Loss::connection_killed},
                                           LossCase{&trigrid_view, Loss::server_killed},
                                           LossCase{&trigrid_view, Loss::connection_killed}),
                         [](const auto& info) { return name_of(info.param); });

// Xlib ends the process on a dead connection; nothing may then wait on it for ever, and the
// one line said names the program.
TEST_P(LostDisplay, EndsWithAFailureInsteadOfSpinning) {
    start_at({GetParam().program, 1});
    ASSERT_FALSE(HasFailure());
    if (GetParam().loss == Loss::server_killed)
        server.kill();
    else
        server.kill_client(w);

    const auto status = app->wait_exit(5s);
    ASSERT_TRUE(status) << "still running 5 s after its display went, having used "
                        << app->cpu_seconds() << " s of CPU";
    EXPECT_NE(*status, 0) << app->stderr_text();
    EXPECT_EQ(app->stderr_text(), std::string(GetParam().program->name) +
                                      ": lost the connection to display '" + server.name() + "'\n");
}

// input_probe in a window of its own: what it has said so far, each line without the time the
// call took, which took() reads.
class Inputs : public ::testing::Test {
protected:
    struct Said {
        std::string what;
        long took_ms;
    };

    void start(int timeout_ms, int extra_height = 0) {
        ASSERT_TRUE(server.ok()) << "Xvfb did not start";
        ASSERT_EQ(::access(INPUT_PROBE_PATH, X_OK), 0) << INPUT_PROBE_PATH " is missing";
        app.emplace(server, INPUT_PROBE_PATH,
                    std::vector<std::string>{folder.file("said"), std::to_string(timeout_ms),
                                             std::to_string(extra_height)});
        const auto found = app->find_window("input_probe");
        ASSERT_TRUE(found) << "no window; stderr: " << app->stderr_text();
        w = *found;
    }

    std::vector<Said> said() const {
        std::vector<Said> lines;
        std::istringstream text(folder.text("said"));
        for (std::string line; std::getline(text, line);) {
            const auto at = line.rfind(" @");
            lines.push_back({line.substr(0, at), std::stol(line.substr(at + 2))});
        }
        return lines;
    }

    // The lines said after the first `from`, once `last` is among them (else all there are).
    std::vector<std::string> said_until(std::size_t from, const std::string& last) {
        std::vector<std::string> lines;
        window::eventually([&] {
            lines.clear();
            const std::vector<Said> all = said();
            for (std::size_t i = from; i < all.size(); ++i) lines.push_back(all[i].what);
            return std::find(lines.begin(), lines.end(), last) != lines.end();
        });
        return lines;
    }

    // Moves the pointer to (x, y) in the window and waits until that is said; the lines said
    // by then.
    std::size_t pointer_to(int x, int y) {
        app->xdotool(
            {"mousemove", "--window", std::to_string(w), std::to_string(x), std::to_string(y)});
        const std::string place = "pointer " + std::to_string(x) + " " + std::to_string(y);
        EXPECT_TRUE(window::eventually([&] {
            const std::vector<Said> all = said();
            return !all.empty() && all.back().what == place;
        })) << "never said "
            << place;
        return said().size();
    }

    XServer server;
    support::TemporaryFolder folder{"inputs"};
    std::optional<App> app;
    WindowId w = 0;
};

// One burst of xdotool's: a drag with the left button, a click of the right, a wheel step each
// way, a modifier pressed alone and a letter. Each press and release names its button and
// place, none merged away by the motion around it; only the letter's key is reported released.
TEST_F(Inputs, ButtonsWheelStepsAndKeysComeWithTheirButtonAndPlace) {
    start(-1);
    ASSERT_FALSE(HasFatalFailure());
    const std::size_t before = pointer_to(100, 120);
    app->keys(w,
              {"mousedown", "1",       "mousemove", "--window", std::to_string(w), "150", "160",
               "mouseup",   "1",       "click",     "3",        "click",           "4",   "click",
               "5",         "keydown", "Shift_L",   "keyup",    "Shift_L",         "key", "a"});
    const std::vector<std::string> expected = {
        "press 1 100 120",   "pointer 150 160", "release 1 150 160", "press 3 150 160",
        "release 3 150 160", "wheel 1 150 160", "wheel -1 150 160",  "key a",
        "key_up a",
    };
    EXPECT_EQ(said_until(before, "key_up a"), expected);
}

// A key still down as another window takes the keyboard is released then: its release
// reaches the other window.
TEST_F(Inputs, KeyDownAsTheKeyboardGoesElsewhereIsReleased) {
    start(-1);
    ASSERT_FALSE(HasFatalFailure());
    const std::size_t before = pointer_to(10, 10);
    app->keys(w, {"keydown", "b"});
    ASSERT_EQ(said_until(before, "key b"), std::vector<std::string>{"key b"});
    const WindowId other = server.open_window("other", {850, 620, 120, 100}, 0x00ff00);
    window::xdotool(server, {"windowfocus", "--sync", std::to_string(other)});
    const std::vector<std::string> after = said_until(before + 1, "key_up b");
    window::xdotool(server, {"keyup", "b"});
    EXPECT_EQ(std::count(after.begin(), after.end(), "key_up b"), 1)
        << testing::PrintToString(after);
}

// Each wait ends after its timeout, never before, while nothing comes; a key that comes
// sooner ends it then.
TEST_F(Inputs, ATimeoutEndsTheWaitUnlessAnInputComesFirst) {
    constexpr long timeout = 1500;
    start(timeout);
    ASSERT_FALSE(HasFatalFailure());
    const auto first_timeout = [&] {
        const std::vector<Said> all = said();
        for (std::size_t i = 0; i < all.size(); ++i)
            if (all[i].what == "timeout") return i;
        return all.size();
    };
    std::size_t at = 0;
    ASSERT_TRUE(window::eventually([&] { return (at = first_timeout()) < said().size(); }, 10s));
    app->press_key(w, "a");
    ASSERT_TRUE(window::eventually([&] { return said().size() >= at + 4; }, 10s));
    const std::vector<Said> all = said();
    EXPECT_GE(all[at].took_ms, timeout);
    // Then the key, within the next wait, its release, and the time running out again.
    EXPECT_EQ(all[at + 1].what, "key a");
    EXPECT_LT(all[at + 1].took_ms, timeout);
    EXPECT_EQ(all[at + 2].what, "key_up a");
    EXPECT_EQ(all[at + 3].what, "timeout");
    EXPECT_GE(all[at + 3].took_ms, timeout);
}

// The extra height makes the window taller, and the window is placed by the size it has: in
// the middle of a screen it fits on, its top on a screen it does not fit on (which the
// height without the extra fits on).
TEST(InputsWindow, OpensTallerByTheExtraHeightPlacedByItsWholeSize) {
    const struct {
        const char* screen;
        window::Rect at;
    } cases[] = {
        {"1024x768x24", {112, 52, 800, 664}},
        {"1024x640x24", {112, 0, 800, 664}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen);
        XServer server(false, c.screen);
        ASSERT_TRUE(server.ok());
        support::TemporaryFolder folder("inputs");
        App app(server, INPUT_PROBE_PATH, {folder.file("said"), "-1", "64"});
        const auto w = app.find_window("input_probe");
        ASSERT_TRUE(w) << app.stderr_text();
        const window::Rect at = server.geometry(*w);
        EXPECT_EQ(std::vector<int>({at.x, at.y, at.width, at.height}),
                  std::vector<int>({c.at.x, c.at.y, c.at.width, c.at.height}));
        app.request_close(*w);
        EXPECT_EQ(app.wait_exit(5s), 0) << app.stderr_text();
    }
}

}  // namespace
}  // namespace viewers
