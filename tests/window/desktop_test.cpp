// The viewers as a desktop treats windows: covered and uncovered, hidden and shown again, their
// display lost, and stopped by the signals that stop any program.
#include "viewer_fixture.h"

#include <gtest/gtest.h>

#include <csignal>
#include <set>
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

}  // namespace
}  // namespace viewers
