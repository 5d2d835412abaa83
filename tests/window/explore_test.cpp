// Explore mode in a real window: each key changes the picture and the title as it says, `s`
// saves what is shown, the window can be resized, and q or the close button end it; typed
// numbers, held keys, sweeps, the wheel, drags and clicks, `e`'s numbers and the status area
// below the picture, all against the pictures and numbers the tests work out themselves.
#include "folder.h"
#include "process.h"
#include "viewer_fixture.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace viewers {
namespace {

using pictures::frames_equal;

// A folder of the test's own, and the pictures saved in it.
struct Folder : support::TemporaryFolder {
    Folder() : TemporaryFolder("explore") {}
    Frame picture(const std::string& name) const {
        std::string error;
        Frame f = pictures::read_png(file(name), error);
        EXPECT_EQ(error, "") << name;
        return f;
    }
};

class Explore : public Viewer {
protected:
    explicit Explore(bool window_manager = false) : Viewer(window_manager) {}
    void SetUp() override {
        Viewer::SetUp();
        // Off the window wherever it opens, so that no cell is under the pointer.
        window::xdotool(server, {"mousemove", "1023", "767"});
    }

    // Starts the program in explore mode; its first title is `title`.
    void start_exploring(const Program& program, std::vector<std::string> args,
                         const std::string& title) {
        args.insert(args.begin(), "--explore");
        ASSERT_EQ(::access(program.path, X_OK), 0) << program.path << " is missing";
        app.emplace(server, program.path, args);
        const auto found = app->find_window(title);
        ASSERT_TRUE(found) << "no window titled '" << title << "'; stderr: " << app->stderr_text();
        w = *found;
        // The status area's height: what the window has below its 800 x 600 picture area.
        status_height = server.geometry(w).height - 600;
        ASSERT_GE(status_height, 24) << "no room for two lines of text of 12 pixels";
        ASSERT_LE(status_height, 64);
    }

    // The picture area's height in a window `window_height` pixels high.
    int area_height(int window_height) const { return window_height - status_height; }

    // The status area below an 800 x 600 picture area, as the window shows it now.
    Frame status_area() {
        Frame whole = app->capture(w, 800, 600 + status_height);
        Frame status = pictures::filled(0, 800, status_height);
        std::copy(whole.pixels.begin() + 800 * 600, whole.pixels.end(), status.pixels.begin());
        return status;
    }

    // The status area once it has stopped changing (two reads 100 ms apart agree).
    Frame settled_status_area() {
        Frame last = status_area();
        for (int i = 0; i < 50; ++i) {
            std::this_thread::sleep_for(100ms);
            Frame now = status_area();
            if (now.pixels == last.pixels) return now;
            last = std::move(now);
        }
        return last;
    }

    // The title once it is `title` and has stayed so for 300 ms.
    ::testing::AssertionResult title_settles_on(const std::string& title) {
        if (window::eventually([&] { return app->title(w) == title; })) {
            std::this_thread::sleep_for(300ms);
            if (app->title(w) == title) return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure()
               << "title '" << app->title(w) << "', want '" << title << "'";
    }

    // The modulus the title names ("..., mod M, ...").
    int titled_modulus() {
        const std::string t = app->title(w);
        const std::size_t at = t.find("mod ");
        return at == std::string::npos ? -1 : std::atoi(t.c_str() + at + 4);
    }

    // Moves the pointer to (x, y) of the window.
    void point_at(int x, int y) {
        xdotool(server,
                {"mousemove", "--window", std::to_string(w), std::to_string(x), std::to_string(y)});
    }

    int status_height = 0;

    // Reads the window until it shows `expected` (of its size) with `title`.
    ::testing::AssertionResult shows_with_title(const Frame& expected, const std::string& title,
                                                const std::string& name) {
        Frame shown;
        window::eventually([&] {
            shown = app->capture(w, expected.width, expected.height);
            return shown.pixels == expected.pixels && app->title(w) == title;
        });
        if (app->title(w) != title)
            return ::testing::AssertionFailure()
                   << name << ": title '" << app->title(w) << "', want '" << title << "'";
        return frames_equal(shown, expected, name);
    }
};

// What trisum_view shows, and the title that says it.
struct Lattice {
    int picture, modulus;
    unsigned seed;
    int cell;
};

Frame model(const Lattice& l, int width = 800, int height = 600) {
    return pictures::trisum_picture(l.picture, pictures::seeded_palette(l.seed, l.modulus),
                                    {l.cell, width, height});
}

std::string title(const Lattice& l) {
    return "trisum_view: picture " + std::to_string(l.picture) + ", mod " +
           std::to_string(l.modulus) + ", seed " + std::to_string(l.seed) + ", cell " +
           std::to_string(l.cell);
}

std::string name(const Lattice& l) {
    return "trisum_view-" + std::to_string(l.picture) + "-m" + std::to_string(l.modulus) + "-s" +
           std::to_string(l.seed) + "-c" + std::to_string(l.cell);
}

TEST_F(Explore, TrisumViewKeysChangeThePictureAndTheTitle) {
    Folder folder;
    ASSERT_FALSE(folder.path.empty());
    Lattice shown{1, 7, 42, 7};
    ASSERT_NO_FATAL_FAILURE(start_exploring(
        trisum_view, {"--seed", "42", "--modulus", "7", "--save", folder.path}, title(shown)));
    EXPECT_TRUE(shows_with_title(model(shown), title(shown), name(shown)));

    struct Step {
        const char* key;
        Lattice after;
    };
    const Step steps[] = {
        {"Up", {1, 8, 42, 7}},
        // 8 - 10, kept at the smallest modulus
        {"Page_Down", {1, 2, 42, 7}},
        {"plus", {1, 2, 42, 8}},
        {"Tab", {2, 2, 42, 8}},
        {"r", {2, 2, 43, 8}},
    };
    for (const Step& s : steps) {
        app->press_key(w, s.key);
        shown = s.after;
        EXPECT_TRUE(shows_with_title(model(shown), title(shown), name(shown) + "-after-" + s.key));
    }

    // Lone modifiers change nothing; the next key still counts.
    for (const char* modifier : {"Shift_L", "Control_L", "Control_R"}) app->press_key(w, modifier);
    std::this_thread::sleep_for(300ms);
    EXPECT_TRUE(frames_equal(app->capture(w), model(shown), name(shown) + "-after-modifiers"));
    EXPECT_EQ(app->title(w), title(shown));

    // s saves what is shown: the picture --save writes with the same options.
    app->press_key(w, "s");
    const std::string file = name(shown) + ".png";
    EXPECT_TRUE(window::eventually([&] {
        return app->title(w).find(" | saved ") != std::string::npos;
    })) << app->title(w);
    EXPECT_EQ(app->title(w), title(shown) + " | saved " + folder.path + "/" + file);
    Folder saved;
    support::RunOptions run;
    run.args = {"--seed", "43", "--modulus", "2", "--cell", "8", "--save", saved.path};
    const support::RunResult r = support::run_program(trisum_view.path, run);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_TRUE(frames_equal(folder.picture(file), saved.picture("trisum_view-2.png"), "saved"));

    // Resized, the picture is laid out again at the same cell size in the picture area above
    // the status area, and the title says what the cell under the pointer holds: (3, 5) at
    // cells of 8 has its top-left pixel at (500 + 24, centre - 40 - 7).
    // Moved to the corner first: only the part of a window on the screen can be read back.
    xdotool(server, {"windowmove", "--sync", std::to_string(w), "0", "0"});
    xdotool(server, {"windowsize", "--sync", std::to_string(w), "1000", "700"});
    const int height = area_height(700), top = height / 2 - 47;
    point_at(526, top + 2);
    const std::string reading = title(shown) + " | (3, 5): T(3) + T(5) = 21 \u2261 1";
    EXPECT_TRUE(shows_with_title(model(shown, 1000, height), reading, name(shown) + "-1000x700"));
    point_at(531, top + 7);  // the same cell
    point_at(532, top + 7);  // (4, 5)
    EXPECT_TRUE(window::eventually([&] {
        return app->title(w) == title(shown) + " | (4, 5): T(4) + T(5) = 25 \u2261 1";
    })) << app->title(w);

    app->press_key(w, "q");
    expect_clean_exit();
}

std::string grid_title(int modulus, int cell) {
    return "trigrid_view: mod " + std::to_string(modulus) + ", cell " + std::to_string(cell);
}

TEST_F(Explore, TrigridViewKeysChangeTheGridsAndTheCloseButtonEnds) {
    ASSERT_NO_FATAL_FAILURE(start_exploring(trigrid_view, {"--modulus", "7"}, grid_title(7, 2)));
    EXPECT_TRUE(shows_with_title(pictures::trigrid_final(7), grid_title(7, 2), "mod7"));
    struct Step {
        const char* key;
        int modulus, cell;
    };
    // The last, f: 2 * 12 * 32 + 30 = 798 fits 800, 33 would not.
    const Step steps[] = {
        {"Up", 8, 2},    {"Page_Down", 2, 2}, {"plus", 2, 3}, {"KP_Add", 2, 4},
        {"minus", 2, 3}, {"Page_Up", 12, 3},  {"f", 12, 32},
    };
    for (const Step& s : steps) {
        app->press_key(w, s.key);
        EXPECT_TRUE(shows_with_title(pictures::trigrid_final(s.modulus, s.cell),
                                     grid_title(s.modulus, s.cell), std::string("after-") + s.key));
    }
    app->press_key(w, "Shift_L");
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(app->title(w), grid_title(12, 32));

    app->request_close(w);
    expect_clean_exit();
}

// The title's readout of trigrid_view's cell (i, j) at mod 191, cells of 3: the grey grid's
// cell, or the parity grid's, which starts at x = 10 + 191 * 3 + 10.
std::string grid_reading(int i, int j, bool parity) {
    const long value = i * (i + 1L) / 2 + j * (j + 1L) / 2;
    std::string reading = grid_title(191, 3) + " | (" + std::to_string(i) + ", " +
                          std::to_string(j) + "): T(" + std::to_string(i) + ") + T(" +
                          std::to_string(j) + ") = " + std::to_string(value) + " \u2261 " +
                          std::to_string(value % 191);
    if (parity) reading += value % 191 % 2 ? ", odd" : ", even";
    return reading;
}
constexpr int parity_grid_left = 10 + 191 * 3 + 10;

// trigrid_view at cells of 3, its window at (100, 50), with or without a window manager, the
// pointer over grey cell (20, 30); pointer places are the window's own.
class Readout : public Explore {
protected:
    explicit Readout(bool window_manager) : Explore(window_manager) {}
    void SetUp() override {
        Explore::SetUp();
        ASSERT_NO_FATAL_FAILURE(start_exploring(trigrid_view, {"--cell", "3"}, grid_title(191, 3)));
        xdotool(server, {"windowmove", "--sync", std::to_string(w), "100", "50"});
        point_at(10 + 3 * 20 + 1, 10 + 3 * 30 + 1);
        ASSERT_TRUE(settles_on(grid_reading(20, 30, false)));
    }

    void point_at_grey_cell(int i, int j) { point_at(10 + 3 * i + 1, 10 + 3 * j + 1); }

    // The title becomes `title` and stays so.
    ::testing::AssertionResult settles_on(const std::string& title) {
        if (window::eventually([&] { return app->title(w) == title; })) {
            std::this_thread::sleep_for(300ms);
            if (app->title(w) == title) return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure()
               << "title '" << app->title(w) << "', want '" << title << "'";
    }

    void resize(int width, int height) {
        xdotool(server, {"windowsize", "--sync", std::to_string(w), std::to_string(width),
                         std::to_string(height)});
    }
};

class ExploreReadout : public Readout, public ::testing::WithParamInterface<bool> {
protected:
    ExploreReadout() : Readout(GetParam()) {}
};

INSTANTIATE_TEST_SUITE_P(Windows, ExploreReadout, ::testing::Bool(), [](const auto& info) {
    return std::string(info.param ? "UnderWindowManager" : "Bare");
});

// Events the program finds queued together, as a busy program would: it is stopped while the
// pointer leaves the window and comes back over another cell (the window resized before, in
// one case). The readout names the cell the pointer came back to.
TEST_P(ExploreReadout, FollowsThePointerThatLeftAndCameBack) {
    for (const bool resized : {false, true}) {
        SCOPED_TRACE(resized ? "with a resize queued" : "alone");
        const int i = resized ? 60 : 40;
        app->send_signal(SIGSTOP);
        if (resized) resize(900, 650);
        point_at(-50, -30);
        point_at_grey_cell(i, 50);
        app->send_signal(SIGCONT);
        EXPECT_TRUE(settles_on(grid_reading(i, 50, false)));
    }
    app->press_key(w, "q");
    expect_clean_exit();
}

// The window grows under a pointer that stays where it is, off the window at first: the
// readout names the cell now under it.
TEST_P(ExploreReadout, NamesTheCellAWindowGrewUnder) {
    const int x = 850, y = 300;  // parity cell (85, 96) once the window is 900 x 650
    point_at(x, y);
    ASSERT_TRUE(settles_on(grid_title(191, 3)));
    resize(900, 650);
    EXPECT_TRUE(settles_on(grid_reading((x - parity_grid_left) / 3, (y - 10) / 3, true)));
    app->press_key(w, "q");
    expect_clean_exit();
}

// Waiting for keys, explore mode sleeps as the waits do; it still answers the next key.
TEST_F(Explore, SleepsWhileNothingHappens) {
    for (const Program* program : {&trisum_view, &trigrid_view}) {
        SCOPED_TRACE(program->name);
        const bool trisum = program == &trisum_view;
        const std::string first = trisum ? title({1, 25, 1, 7}) : grid_title(191, 2);
        ASSERT_NO_FATAL_FAILURE(start_exploring(
            *program, trisum ? std::vector<std::string>{"--seed", "1"} : std::vector<std::string>{},
            first));
        std::this_thread::sleep_for(500ms);  // what the window's appearance brought in is done
        const long before = app->wakeups();
        std::this_thread::sleep_for(3s);
        const long woken = app->wakeups() - before;
        EXPECT_LE(woken, 6) << "woke " << woken << " times in 3 s of waiting";
        app->press_key(w, "Escape");
        expect_clean_exit();
        app.reset();
    }
}

// A save that fails says so on standard error and in the title; the window stays.
TEST_F(Explore, FailedSaveIsSaidAndTheWindowStays) {
    const std::string missing = "/nonexistent-explore-folder";
    ASSERT_NO_FATAL_FAILURE(
        start_exploring(trigrid_view, {"--modulus", "7", "--save", missing}, grid_title(7, 2)));
    app->press_key(w, "s");
    const std::string said =
        "cannot write " + missing + "/trigrid_view-m7-c2.png: No such file or directory";
    EXPECT_TRUE(window::eventually([&] {
        return app->title(w) == grid_title(7, 2) + " | " + said;
    })) << app->title(w);
    EXPECT_TRUE(app->running());
    app->press_key(w, "Up");
    EXPECT_TRUE(window::eventually([&] { return app->title(w) == grid_title(8, 2); }))
        << app->title(w);
    app->press_key(w, "q");
    expect_clean_exit();
    EXPECT_EQ(app->stderr_text(), "trigrid_view: " + said + "\n");
}

// ---- Typed numbers, held keys, sweeps, the mouse, the numbers out, the status area ---------

// trisum_view's lattice at the defaults but for the seed, its picture area's centre and where
// a cell's pixels are.
const Lattice start_lattice{1, 25, 1, 7};
const std::vector<std::string> seed_1{"--seed", "1"};

// A pixel inside lattice cell (cx, cy) of cells of `cell` in a width x height picture area, at
// (dx, dy) from the cell's top-left pixel.
std::pair<int, int> pixel_of_cell(int cx, int cy, int cell, int dx = 2, int dy = 2, int width = 800,
                                  int height = 600) {
    return {width / 2 + cx * cell + dx, height / 2 - (cy + 1) * cell + 1 + dy};
}

// The title's readout of picture 1's cell (x, y), odd x + y: "(x, y): (x² + y² - 1)/4 = v ≡ r".
std::string picture1_reading(int x, int y, int modulus) {
    const auto term = [](int n) {
        return n < 0 ? "(" + std::to_string(n) + ")" : std::to_string(n);
    };
    const long long v = (1LL * x * x + 1LL * y * y - 1) / 4;
    return " | (" + std::to_string(x) + ", " + std::to_string(y) + "): (" + term(x) + "\u00b2 + " +
           term(y) + "\u00b2 - 1)/4 = " + std::to_string(v) + " \u2261 " +
           std::to_string(v % modulus);
}

// c' = (3 * 255 + c) / 4 in each channel: a colour at a quarter over white.
std::uint32_t faded(std::uint32_t c) {
    std::uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8)
        out |= ((3 * 255 + ((c >> shift) & 0xff)) / 4) << shift;
    return out;
}

// trigrid_view's two grids of M x M cells of C pixels with the grey grid's top-left corner at
// (left, top) and the parity grid 10 pixels to its right, on white, in a width x height area;
// with `picked` >= 0 every cell of another residue at a quarter of its colour over white.
Frame grids_at(int modulus, int cell, int left, int top, int picked = -1, int width = 800,
               int height = 600) {
    Frame f = pictures::filled(pictures::white, width, height);
    const int parity_left = left + modulus * cell + 10;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const bool parity = x >= parity_left;
            const int dx = x - (parity ? parity_left : left), dy = y - top;
            if (dx < 0 || dy < 0 || dx >= modulus * cell || dy >= modulus * cell) continue;
            const int k = pictures::grid_residue(dx / cell, dy / cell, modulus);
            const std::uint32_t c = parity ? (k % 2 ? pictures::white : pictures::black)
                                           : pictures::grey(k * 255 / (modulus - 1));
            f.at(x, y) = picked >= 0 && k != picked ? faded(c) : c;
        }
    return f;
}

std::string file_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

long long tri(long long n) { return n * (n + 1) / 2; }

// The picture area at the defaults is what --save paints, pixel for pixel, and the window is
// that area with the status area below.
TEST_F(Explore, ThePictureAreaAtTheDefaultsIsWhatSaveWrites) {
    Folder saved;
    for (const Program* program : {&trisum_view, &trigrid_view}) {
        SCOPED_TRACE(program->name);
        const bool trisum = program == &trisum_view;
        support::RunOptions run;
        run.args = {"--save", saved.path};
        if (trisum) run.args.insert(run.args.end(), seed_1.begin(), seed_1.end());
        const support::RunResult r = support::run_program(program->path, run);
        ASSERT_EQ(r.exit_code, 0) << r.err;
        const Frame wanted = saved.picture(trisum ? "trisum_view-1.png" : "trigrid_view.png");
        ASSERT_NO_FATAL_FAILURE(
            start_exploring(*program, trisum ? seed_1 : std::vector<std::string>{},
                            trisum ? title(start_lattice) : grid_title(191, 2)));
        EXPECT_EQ(server.geometry(w).width, 800);
        EXPECT_TRUE(shows_with_title(wanted, app->title(w), std::string(program->name) + "-area"));
        app->press_key(w, "q");
        expect_clean_exit();
        app.reset();
    }
}

// Digits, Enter: the modulus typed. Out of range: not applied, the status area says more
// than the entry did and the entry keeps its text. Escape closes an entry and keeps the window.
TEST_F(Explore, TypedNumbersSetTheModulusWithinItsRange) {
    ASSERT_NO_FATAL_FAILURE(start_exploring(trisum_view, seed_1, title(start_lattice)));
    Frame at_rest = settled_status_area();
    for (const char* key : {"9", "7"}) app->press_key(w, key);
    EXPECT_TRUE(window::eventually([&] { return status_area().pixels != at_rest.pixels; }))
        << "the entry is not shown";
    EXPECT_EQ(app->title(w), title(start_lattice));  // nothing applied yet
    app->press_key(w, "Return");
    Lattice shown{1, 97, 1, 7};
    EXPECT_TRUE(shows_with_title(model(shown), title(shown), "mod97"));
    at_rest = settled_status_area();

    for (const char* key : {"KP_Enter", "3", "0", "0"}) app->press_key(w, key);
    const Frame typed = settled_status_area();
    app->press_key(w, "Return");
    EXPECT_TRUE(window::eventually([&] { return status_area().pixels != typed.pixels; }))
        << "no range shown";
    const Frame refused = settled_status_area();
    EXPECT_TRUE(title_settles_on(title(shown)));
    EXPECT_TRUE(frames_equal(app->capture(w), model(shown), "refused-300"));
    // The entry still holds 300: the same digits typed again show what 300 showed.
    for (const char* key : {"BackSpace", "0"}) app->press_key(w, key);
    EXPECT_TRUE(window::eventually([&] { return status_area().pixels == typed.pixels; }))
        << "the entry lost its text";
    app->press_key(w, "Return");
    EXPECT_TRUE(window::eventually([&] { return status_area().pixels == refused.pixels; }));

    // q does nothing in an entry; Escape closes it, and only the next Escape ends the program.
    app->press_key(w, "q");
    app->press_key(w, "Escape");
    EXPECT_TRUE(still_waiting());
    EXPECT_TRUE(window::eventually([&] { return status_area().pixels == at_rest.pixels; }));
    app->press_key(w, "Up");
    shown.modulus = 98;
    EXPECT_TRUE(shows_with_title(model(shown), title(shown), "mod98"));
    app->press_key(w, "Escape");
    expect_clean_exit();
}

// A key held down steps again and again on the viewer's own timing (the X server's repeat is
// off) and stops at its release; the keypad's arrows with Num Lock off step as the main ones.
TEST_F(Explore, HeldAndKeypadKeysStep) {
    ASSERT_NO_FATAL_FAILURE(start_exploring(trisum_view, seed_1, title(start_lattice)));
    app->keys(w, {"keydown", "Up"});
    std::this_thread::sleep_for(700ms);
    app->xdotool({"keyup", "Up"});
    std::this_thread::sleep_for(300ms);
    const int modulus = titled_modulus();
    EXPECT_GT(modulus, 26) << "a held Up stepped once";
    Lattice shown{1, modulus, 1, 7};
    EXPECT_TRUE(title_settles_on(title(shown))) << "the steps went on after the release";
    EXPECT_TRUE(shows_with_title(model(shown), title(shown), "held-Up"));

    struct Step {
        const char* key;
        int modulus;
    };
    const Step steps[] = {
        {"KP_Up", modulus + 1},
        {"KP_Page_Down", modulus - 9},
        {"KP_Down", modulus - 10},
        {"KP_Page_Up", modulus},
    };
    for (const Step& s : steps) {
        app->press_key(w, s.key);
        shown.modulus = s.modulus;
        EXPECT_TRUE(shows_with_title(model(shown), title(shown), s.key));
    }
    app->press_key(w, "q");
    expect_clean_exit();
}

// `a` sweeps the modulus up on its own; a key that changes the picture ends the sweep.
TEST_F(Explore, ASweepMovesTheModulusUntilAKeyStopsIt) {
    ASSERT_NO_FATAL_FAILURE(start_exploring(trigrid_view, {"--modulus", "30"}, grid_title(30, 2)));
    app->press_key(w, "a");
    EXPECT_TRUE(window::eventually([&] { return titled_modulus() >= 33; })) << app->title(w);
    app->press_key(w, "minus");
    EXPECT_TRUE(window::eventually([&] {
        return app->title(w).find(", cell 1") != std::string::npos;
    })) << app->title(w);
    const int modulus = titled_modulus();
    EXPECT_GE(modulus, 33);
    EXPECT_TRUE(title_settles_on(grid_title(modulus, 1)));
    std::this_thread::sleep_for(300ms);
    EXPECT_TRUE(
        shows_with_title(pictures::trigrid_final(modulus, 1), grid_title(modulus, 1), "stopped"));
    app->press_key(w, "q");
    expect_clean_exit();
}

// A wheel step makes the cells one pixel larger (up) or smaller (down) and keeps the cell
// under the pointer there, as the title reads it.
TEST_F(Explore, AWheelStepKeepsTheCellUnderThePointer) {
    ASSERT_NO_FATAL_FAILURE(start_exploring(trisum_view, seed_1, title(start_lattice)));
    const auto [x, y] = pixel_of_cell(3, 4, 7, 5, 1);
    point_at(x, y);
    Lattice shown = start_lattice;
    EXPECT_TRUE(title_settles_on(title(shown) + picture1_reading(3, 4, 25)));
    struct Step {
        const char* button;
        int cell;
    };
    for (const Step& s : {Step{"4", 8}, Step{"4", 9}, Step{"5", 8}, Step{"5", 7}, Step{"5", 6}}) {
        app->xdotool({"click", s.button});
        shown.cell = s.cell;
        EXPECT_TRUE(title_settles_on(title(shown) + picture1_reading(3, 4, 25)))
            << "button " << s.button << " to cells of " << s.cell;
    }
    // Back to cells of 7 about the same cell: the picture as it started.
    app->xdotool({"click", "4"});
    shown.cell = 7;
    EXPECT_TRUE(
        shows_with_title(model(shown), title(shown) + picture1_reading(3, 4, 25), "zoomed-back"));
    app->press_key(w, "q");
    expect_clean_exit();
}

// A drag moves the picture with the pointer (trigrid_view by pixels, trisum_view by whole
// cells), the cell under the pointer at the press under it at the release; Home puts it back.
TEST_F(Explore, ADragMovesTheCellUnderThePointerAndHomeBringsItBack) {
    ASSERT_NO_FATAL_FAILURE(
        start_exploring(trigrid_view, {"--modulus", "7", "--cell", "10"}, grid_title(7, 10)));
    point_at(10 + 2 * 10 + 3, 10 + 3 * 10 + 4);  // grey cell (2, 3)
    app->xdotool({"mousedown", "1"});
    point_at(60, 80);
    point_at(10 + 2 * 10 + 3 + 37, 10 + 3 * 10 + 4 + 23);
    app->xdotool({"mouseup", "1"});
    const std::string reading = " | (2, 3): T(2) + T(3) = 9 \u2261 2";
    EXPECT_TRUE(shows_with_title(grids_at(7, 10, 10 + 37, 10 + 23), grid_title(7, 10) + reading,
                                 "dragged"));
    app->press_key(w, "Home");
    EXPECT_TRUE(shows_with_title(pictures::trigrid_final(7, 10),
                                 grid_title(7, 10) + " | (6, 5): T(6) + T(5) = 36 \u2261 1",
                                 "home"));
    app->press_key(w, "q");
    expect_clean_exit();
    app.reset();

    xdotool(server, {"mousemove", "1023", "767"});  // off the next window, whose title has no cell
    ASSERT_NO_FATAL_FAILURE(start_exploring(trisum_view, seed_1, title(start_lattice)));
    const auto [x, y] = pixel_of_cell(3, 4, 7, 1, 5);
    point_at(x, y);
    EXPECT_TRUE(title_settles_on(title(start_lattice) + picture1_reading(3, 4, 25)));
    app->xdotool({"mousedown", "1"});
    point_at(x + 10, y - 10);
    point_at(x + 3 * 7 + 2, y + 7 - 1);  // three cells right, one down
    app->xdotool({"mouseup", "1"});
    EXPECT_TRUE(title_settles_on(title(start_lattice) + picture1_reading(3, 4, 25)));
    // Home: the lattice as it started, cell (6, 3) under the pointer.
    app->press_key(w, "Home");
    EXPECT_TRUE(shows_with_title(model(start_lattice),
                                 title(start_lattice) + picture1_reading(6, 3, 25), "home"));
    app->press_key(w, "q");
    expect_clean_exit();
}

// A click picks the residue of the cell under it: the cells of every other residue in both
// grids at a quarter of their colour over white, the legend marked; a click on a cell of that
// residue drops it, as does h.
TEST_F(Explore, AClickPicksAResidueAndASecondClickDropsIt) {
    ASSERT_NO_FATAL_FAILURE(
        start_exploring(trigrid_view, {"--modulus", "7", "--cell", "10"}, grid_title(7, 10)));
    point_at(10 + 2 * 10 + 5, 10 + 3 * 10 + 5);  // grey cell (2, 3), residue 2
    const std::string reading = grid_title(7, 10) + " | (2, 3): T(2) + T(3) = 9 \u2261 2";
    EXPECT_TRUE(title_settles_on(reading));
    const Frame unpicked = settled_status_area();
    app->xdotool({"click", "1"});
    EXPECT_TRUE(shows_with_title(grids_at(7, 10, 10, 10, 2), reading, "picked-2"));
    EXPECT_NE(settled_status_area().pixels, unpicked.pixels) << "the legend shows no pick";
    // Cell (5, 1): T(5) + T(1) = 16, residue 2 as well.
    point_at(10 + 5 * 10 + 5, 10 + 1 * 10 + 5);
    app->xdotool({"click", "1"});
    EXPECT_TRUE(shows_with_title(pictures::trigrid_final(7, 10),
                                 grid_title(7, 10) + " | (5, 1): T(5) + T(1) = 16 \u2261 2",
                                 "dropped"));
    // Picked in the parity grid, the same residue in both; dropped by h.
    point_at(10 + 70 + 10 + 1 * 10 + 5, 10 + 1 * 10 + 5);  // parity cell (1, 1), residue 2
    app->xdotool({"click", "1"});
    EXPECT_TRUE(frames_equal(
        app->wait_for_frame(
            w, [&](const Frame& f) { return f.pixels == grids_at(7, 10, 10, 10, 2).pixels; }),
        grids_at(7, 10, 10, 10, 2), "picked-in-parity-grid"));
    app->press_key(w, "h");
    EXPECT_TRUE(shows(pictures::trigrid_final(7, 10), "dropped-by-h"));
    point_at(10 + 2 * 10 + 5, 10 + 3 * 10 + 5);
    EXPECT_TRUE(title_settles_on(reading));
    EXPECT_TRUE(frames_equal(settled_status_area(), unpicked, "status-after-drop"));
    app->press_key(w, "q");
    expect_clean_exit();
    app.reset();

    // trisum_view's picture 1: cell (3, 4), (9 + 16 - 1)/4 = 6, picks residue 6; the cells of
    // the others fade, the diamond and the background stay.
    xdotool(server, {"mousemove", "1023", "767"});
    ASSERT_NO_FATAL_FAILURE(start_exploring(trisum_view, seed_1, title(start_lattice)));
    const auto [x, y] = pixel_of_cell(3, 4, 7);
    point_at(x, y);
    app->xdotool({"click", "1"});
    Frame wanted = model(start_lattice);
    const pictures::Layout layout;
    for (int py = 0; py < 600; ++py)
        for (int px = 0; px < 800; ++px) {
            const auto [cx, cy] = pictures::cell_at(px, py, layout);
            const bool painted = std::abs(cx) < layout.reach_x() &&
                                 std::abs(cy) < layout.reach_y() && (cx + cy) % 2 != 0;
            if (painted && !pictures::diamond().count({px, py}) &&
                pictures::picture1_index(cx, cy) != 6)
                wanted.at(px, py) = faded(wanted.at(px, py));
        }
    EXPECT_TRUE(shows_with_title(wanted, title(start_lattice) + picture1_reading(3, 4, 25),
                                 "trisum-picked-6"));
    app->press_key(w, "h");
    EXPECT_TRUE(shows(model(start_lattice), "trisum-dropped"));
    app->press_key(w, "q");
    expect_clean_exit();
}

// `e` writes the numbers behind what is shown next to where `s` saves.
TEST_F(Explore, ExportWritesTheNumbersShown) {
    Folder folder;
    ASSERT_NO_FATAL_FAILURE(
        start_exploring(trigrid_view, {"--modulus", "7", "--save", folder.path}, grid_title(7, 2)));
    app->press_key(w, "e");
    const std::string grids_csv = folder.path + "/trigrid_view-m7-c2.csv";
    EXPECT_TRUE(title_settles_on(grid_title(7, 2) + " | saved " + grids_csv));
    std::string wanted = "i,j,value,residue\n";
    for (int j = 0; j < 7; ++j)
        for (int i = 0; i < 7; ++i)
            wanted += std::to_string(i) + "," + std::to_string(j) + "," +
                      std::to_string(tri(i) + tri(j)) + "," +
                      std::to_string((tri(i) + tri(j)) % 7) + "\n";
    EXPECT_EQ(file_text(grids_csv), wanted);
    app->press_key(w, "q");
    expect_clean_exit();
    app.reset();

    // Picture 1 at cells of 7: columns -49 ... 49, rows 39 down to -39, odd x + y.
    ASSERT_NO_FATAL_FAILURE(
        start_exploring(trisum_view, {"--seed", "1", "--modulus", "7", "--save", folder.path},
                        title({1, 7, 1, 7})));
    app->press_key(w, "e");
    const std::string lattice_csv = folder.path + "/trisum_view-1-m7-s1-c7.csv";
    EXPECT_TRUE(title_settles_on(title({1, 7, 1, 7}) + " | saved " + lattice_csv));
    wanted = "x,y,value,residue\n";
    for (int y = 39; y >= -39; --y)
        for (int x = -49; x <= 49; ++x) {
            if ((x + y) % 2 == 0) continue;
            const long long v = (1LL * x * x + 1LL * y * y - 1) / 4;
            wanted += std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(v) + "," +
                      std::to_string(v % 7) + "\n";
        }
    EXPECT_EQ(file_text(lattice_csv), wanted);
    app->press_key(w, "q");
    expect_clean_exit();
}

// After a resize `s` and `e` name the picture area's size, so the files of 800 x 600 stay.
TEST_F(Explore, NamesAfterAResizeDiffer) {
    Folder folder;
    std::vector<std::string> args = seed_1;
    args.insert(args.end(), {"--save", folder.path});
    ASSERT_NO_FATAL_FAILURE(start_exploring(trisum_view, args, title(start_lattice)));
    app->press_key(w, "s");
    const std::string first = name(start_lattice) + ".png";
    EXPECT_TRUE(title_settles_on(title(start_lattice) + " | saved " + folder.path + "/" + first));
    xdotool(server, {"windowmove", "--sync", std::to_string(w), "0", "0"});
    xdotool(server, {"windowsize", "--sync", std::to_string(w), "1000", "700"});
    const int height = area_height(700);
    EXPECT_TRUE(
        shows_with_title(model(start_lattice, 1000, height), title(start_lattice), "resized"));
    const std::string sized = name(start_lattice) + "-1000x" + std::to_string(height);
    app->press_key(w, "s");
    EXPECT_TRUE(
        title_settles_on(title(start_lattice) + " | saved " + folder.path + "/" + sized + ".png"));
    app->press_key(w, "e");
    EXPECT_TRUE(
        title_settles_on(title(start_lattice) + " | saved " + folder.path + "/" + sized + ".csv"));
    EXPECT_TRUE(frames_equal(folder.picture(first), model(start_lattice), "first"));
    EXPECT_TRUE(
        frames_equal(folder.picture(sized + ".png"), model(start_lattice, 1000, height), "sized"));
    app->press_key(w, "q");
    expect_clean_exit();
}

// The status area follows the pointer: over a cell of another residue it shows another
// reading and legend mark; back over the first cell it is as it was.
TEST_F(Explore, TheStatusAreaFollowsThePointerToAnotherResidue) {
    ASSERT_NO_FATAL_FAILURE(
        start_exploring(trigrid_view, {"--modulus", "7", "--cell", "10"}, grid_title(7, 10)));
    point_at(10 + 5, 10 + 5);  // grey cell (0, 0), residue 0
    EXPECT_TRUE(title_settles_on(grid_title(7, 10) + " | (0, 0): T(0) + T(0) = 0 \u2261 0"));
    const Frame first = settled_status_area();
    point_at(10 + 10 + 5, 10 + 5);  // (1, 0), residue 1
    EXPECT_TRUE(window::eventually([&] { return status_area().pixels != first.pixels; }))
        << "the status area stayed as it was";
    EXPECT_TRUE(title_settles_on(grid_title(7, 10) + " | (1, 0): T(1) + T(0) = 1 \u2261 1"));
    point_at(10 + 2, 10 + 7);  // (0, 0) again
    window::eventually([&] { return status_area().pixels == first.pixels; });
    EXPECT_TRUE(frames_equal(status_area(), first, "status-back-over-0-0"));
    app->press_key(w, "q");
    expect_clean_exit();
}

}  // namespace
}  // namespace viewers
