// The site's pages in headless Chromium (page_driver.py, through selenium, against a server on
// 127.0.0.1): each viewer's canvas, read with getImageData, against the native program's --save
// picture of the same options, seeds included; the waits' keys (a lone Shift or Ctrl is none);
// explore mode's keys, titles and the download of `s`; mistakes and texts shown on the page; and
// the console page's text against the native program's, the page free while a long run goes on
// and its Stop.
#include <gtest/gtest.h>

#include <dirent.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "folder.h"
#include "pictures.h"
#include "process.h"
#include "web_session.h"

namespace {

using namespace std::chrono_literals;
using pictures::frames_equal;

// A folder of the test's own.
struct Folder : support::TemporaryFolder {
    Folder() : TemporaryFolder("web-test") {}
};

std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A binary PPM as page_driver.py writes the canvas: "P6\n<w> <h>\n255\n", then RGB.
pictures::Frame read_ppm(const std::string& path) {
    std::istringstream in(contents(path));
    std::string magic;
    int width = 0, height = 0, top = 0;
    in >> magic >> width >> height >> top;
    in.get();
    pictures::Frame frame{width, height, {}};
    if (magic != "P6" || top != 255 || width <= 0 || height <= 0) return {0, 0, {}};
    for (int i = 0; i < width * height; ++i) {
        const int r = in.get(), g = in.get(), b = in.get();
        if (!in) return {0, 0, {}};
        frame.pixels.push_back(static_cast<std::uint32_t>(r << 16 | g << 8 | b));
    }
    return frame;
}

support::RunResult run_native(const std::string& program, const std::vector<std::string>& args) {
    support::RunOptions options;
    options.args = args;
    options.timeout = 60s;
    options.unset_env = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};
    return support::run_program(web::native_programs + program, options);
}

// The text file `file` the native program writes with `args`, --numbers and --save.
std::string native_numbers(const std::string& program, std::vector<std::string> args,
                           const std::string& file) {
    Folder folder;
    args.insert(args.end(), {"--numbers", "--save", folder.path});
    const support::RunResult run = run_native(program, args);
    EXPECT_EQ(run.exit_code, 0) << run.err;
    return contents(folder.file(file));
}

// The picture the native program saves with `args` and --save: `file` of what it writes.
pictures::Frame native_picture(const std::string& program, std::vector<std::string> args,
                               const std::string& file) {
    Folder folder;
    args.insert(args.end(), {"--save", folder.path});
    const support::RunResult run = run_native(program, args);
    EXPECT_EQ(run.exit_code, 0) << run.err;
    std::string error;
    pictures::Frame frame = pictures::read_png(folder.file(file), error);
    EXPECT_EQ(error, "");
    return frame;
}

// The first `bytes` bytes the native program writes with `args`: the program is ended then.
std::string native_start(const std::string& program, const std::vector<std::string>& args,
                         std::size_t bytes) {
    support::Launch launch;
    launch.argv = {web::native_programs + program};
    launch.argv.insert(launch.argv.end(), args.begin(), args.end());
    launch.out = {support::Stream::pipe};
    support::Child child(launch);
    return support::read_for(child.output(), 60s, bytes);
}

// One browser with the site, driven a command at a time; it ends with the object.
class Browser {
public:
    Browser() {
        support::Launch launch;
        launch.argv = {PYTHON_PROGRAM, PAGE_DRIVER, web::site, CHROMIUM_PROGRAM,
                       CHROMEDRIVER_PROGRAM};
        launch.in = launch.out = {support::Stream::pipe};
        launch.err = {support::Stream::descriptor, 2};  // the driver's complaints, for the log
        child_ = std::make_unique<support::Child>(launch);
        const std::string first = line(120s);
        if (first != "ready") ADD_FAILURE() << "the page driver did not start: " << first;
    }
    ~Browser() {
        say("quit");
        child_->close_input();
        child_->reap(30s);
    }

    /// What the command answered after "ok "; a failure of the test otherwise.
    std::string command(const std::string& text) {
        say(text);
        const std::string reply = line(120s);
        if (reply.rfind("ok", 0) != 0) {
            ADD_FAILURE() << text << ": " << reply;
            return "";
        }
        return reply.size() > 3 ? reply.substr(3) : "";
    }

    void open(const std::string& page) {
        command("open " + page);
        sleeps_ = 0;
    }

    /// Waits until the program has slept once more than before (a picture shown, a key taken)
    /// or has ended; its status then, "-" while it runs.
    std::string settle() {
        std::istringstream reply(command("settle " + std::to_string(sleeps_) + " 60"));
        std::string status;
        reply >> sleeps_ >> status;
        return status;
    }

    /// A key typed into the canvas, and what it led to.
    std::string key(const std::string& name) {
        command("key " + name);
        return settle();
    }

    pictures::Frame canvas() {
        Folder folder;
        command("canvas " + folder.file("canvas.ppm"));
        return read_ppm(folder.file("canvas.ppm"));
    }

    std::string title() { return command("title"); }

    /// A command of the pointer, the wheel or the mouse's buttons, and what it led to.
    std::string act(const std::string& text) {
        command(text);
        return settle();
    }

    std::string text(const std::string& id) {
        Folder folder;
        command("text " + id + " " + folder.file("text"));
        return contents(folder.file("text"));
    }

private:
    void say(const std::string& text) {
        const std::string l = text + "\n";
        if (::write(child_->input(), l.data(), l.size()) != static_cast<ssize_t>(l.size()))
            ADD_FAILURE() << "the page driver is gone";
    }

    std::string line(std::chrono::milliseconds timeout) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        std::string got;
        while (std::chrono::steady_clock::now() < deadline) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            const std::string byte = support::read_for(child_->output(), left, 1);
            if (byte.empty()) break;  // the driver ended
            if (byte == "\n") return got;
            got += byte;
        }
        return got + " (no answer)";
    }

    std::unique_ptr<support::Child> child_;
    int sleeps_ = 0;
};

class Page : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::string(CHROMIUM_PROGRAM).empty())
            GTEST_SKIP() << "no Chromium (the chromium package, or SUITE_CHROMIUM set to one)";
        if (std::string(CHROMEDRIVER_PROGRAM).empty())
            GTEST_SKIP() << "no ChromeDriver (the chromium-driver package)";
        support::RunOptions options;
        options.args = {"-c", "import selenium"};
        if (support::run_program(PYTHON_PROGRAM, options).exit_code != 0)
            GTEST_SKIP() << PYTHON_PROGRAM << " has no selenium (the python3-selenium package)";
        const std::string missing = web::missing_build("site/trisum_view.html");
        if (!missing.empty()) GTEST_SKIP() << missing;
    }
};

// With no query the page explores from the defaults; each key's picture is the native
// program's with the options the title names, and `s` downloads it.
TEST_F(Page, TrigridViewExploresFromTheDefaults) {
    Browser browser;
    browser.open("trigrid_view.html");
    ASSERT_EQ(browser.settle(), "-");
    EXPECT_TRUE(frames_equal(browser.canvas(),
                             native_picture("trigrid_view", {}, "trigrid_view.png"), "default"));
    EXPECT_EQ(browser.title(), "trigrid_view: mod 191, cell 2");

    ASSERT_EQ(browser.key("Down"), "-");
    EXPECT_EQ(browser.title(), "trigrid_view: mod 190, cell 2");
    EXPECT_TRUE(frames_equal(
        browser.canvas(), native_picture("trigrid_view", {"--modulus", "190"}, "trigrid_view.png"),
        "down"));

    ASSERT_EQ(browser.key("+"), "-");
    EXPECT_EQ(browser.title(), "trigrid_view: mod 190, cell 3");
    const pictures::Frame expected =
        native_picture("trigrid_view", {"--modulus", "190", "--cell", "3"}, "trigrid_view.png");
    EXPECT_TRUE(frames_equal(browser.canvas(), expected, "plus"));

    Folder downloads;
    browser.command("downloads " + downloads.path);
    ASSERT_EQ(browser.key("s"), "-");
    browser.command("wait_file " + downloads.file("trigrid_view-m190-c3.png") + " 30");
    std::string error;
    EXPECT_TRUE(frames_equal(pictures::read_png(downloads.file("trigrid_view-m190-c3.png"), error),
                             expected, "saved"));
    EXPECT_EQ(error, "");
    EXPECT_EQ(browser.title(), "trigrid_view: mod 190, cell 3 | saved trigrid_view-m190-c3.png");

    EXPECT_EQ(browser.key("q"), "0");
}

// Without --explore the one wait ends at a key, but not at a lone Shift or Ctrl.
TEST_F(Page, TrigridViewWaitsForAKey) {
    Browser browser;
    browser.open("trigrid_view.html?--modulus=7");
    ASSERT_EQ(browser.settle(), "-");
    const pictures::Frame expected =
        native_picture("trigrid_view", {"--modulus", "7"}, "trigrid_view.png");
    EXPECT_TRUE(frames_equal(browser.canvas(), expected, "mod7"));
    EXPECT_EQ(browser.title(), "trigrid_view");
    for (const char* lone : {"Shift", "Control"}) {
        EXPECT_EQ(browser.key(lone), "-") << lone;
        EXPECT_TRUE(frames_equal(browser.canvas(), expected, lone));
    }
    EXPECT_EQ(browser.key("x"), "0");
}

// trisum_view.html?--seed=42: picture 1, a key, picture 2 over it, a key; glibc's colours.
TEST_F(Page, TrisumViewShowsBothPicturesOfASeed) {
    Folder native;
    ASSERT_EQ(run_native("trisum_view", {"--seed", "42", "--save", native.path}).exit_code, 0);
    std::string error;
    const pictures::Frame first = pictures::read_png(native.file("trisum_view-1.png"), error);
    const pictures::Frame second = pictures::read_png(native.file("trisum_view-2.png"), error);
    ASSERT_EQ(error, "");

    Browser browser;
    browser.open("trisum_view.html?--seed=42");
    ASSERT_EQ(browser.settle(), "-");
    EXPECT_TRUE(frames_equal(browser.canvas(), first, "picture1"));
    EXPECT_EQ(browser.key("Shift"), "-");
    EXPECT_TRUE(frames_equal(browser.canvas(), first, "shift"));
    EXPECT_EQ(browser.key("Space"), "-");
    EXPECT_TRUE(frames_equal(browser.canvas(), second, "picture2"));
    EXPECT_EQ(browser.key("Control"), "-");
    EXPECT_EQ(browser.key("Escape"), "0");
    EXPECT_TRUE(frames_equal(browser.canvas(), second, "ended"));
}

// Explore mode's keys: the other picture, the next seed, the other palette, each the native
// --save picture of the options the title names.
TEST_F(Page, TrisumViewExploresASeed) {
    Browser browser;
    browser.open("trisum_view.html?--seed=42&--explore&--modulus=7");
    ASSERT_EQ(browser.settle(), "-");
    EXPECT_EQ(browser.title(), "trisum_view: picture 1, mod 7, seed 42, cell 7");
    EXPECT_TRUE(frames_equal(
        browser.canvas(),
        native_picture("trisum_view", {"--seed", "42", "--modulus", "7"}, "trisum_view-1.png"),
        "start"));
    const struct {
        const char* key;
        std::string title;
        std::vector<std::string> options;
    } steps[] = {
        {"Tab",
         "trisum_view: picture 2, mod 7, seed 42, cell 7",
         {"--seed", "42", "--modulus", "7"}},
        {"r", "trisum_view: picture 2, mod 7, seed 43, cell 7", {"--seed", "43", "--modulus", "7"}},
        {"p",
         "trisum_view: picture 2, mod 7, seed 43, cell 7, cyclic",
         {"--seed", "43", "--modulus", "7", "--palette", "cyclic"}},
        {"-",
         "trisum_view: picture 2, mod 7, seed 43, cell 6, cyclic",
         {"--seed", "43", "--modulus", "7", "--palette", "cyclic", "--cell", "6"}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.key);
        ASSERT_EQ(browser.key(step.key), "-");
        EXPECT_EQ(browser.title(), step.title);
        EXPECT_TRUE(frames_equal(browser.canvas(),
                                 native_picture("trisum_view", step.options, "trisum_view-2.png"),
                                 step.key));
    }
}

// The frame's corner resizes the window: the picture is laid out again at the same cell size
// (against the picture model at that size); the title reads the cell under the pointer, and
// forgets it once the pointer leaves the canvas.
TEST_F(Page, TrisumViewFollowsTheFrameAndThePointer) {
    Browser browser;
    browser.open("trisum_view.html?--seed=42&--explore");
    ASSERT_EQ(browser.settle(), "-");
    const std::string plain = "trisum_view: picture 1, mod 25, seed 42, cell 7";
    browser.command("pointer 410 297");  // cell (1, 0): 410 = 400 + 7, 297 in 294 ... 300
    ASSERT_EQ(browser.settle(), "-");
    EXPECT_EQ(browser.title(), plain + " | (1, 0): (1² + 0² - 1)/4 = 0 ≡ 0");
    browser.command("pointer_away");
    ASSERT_EQ(browser.settle(), "-");
    EXPECT_EQ(browser.title(), plain);

    browser.command("frame 500 400");
    ASSERT_EQ(browser.settle(), "-");
    pictures::Layout layout;
    layout.width = 500;
    layout.height = 400;
    EXPECT_TRUE(frames_equal(browser.canvas(),
                             pictures::trisum_picture(1, pictures::seeded_palette(42), layout),
                             "resized"));
}

// The canvas grows under a pointer that stays where it is, beside the canvas at first: the
// readout names the cell now under it, parity cell (85, 96) at mod 191 and cells of 3 (the
// parity grid starts at x = 10 + 191 * 3 + 10).
TEST_F(Page, TrigridViewReadsTheCellTheCanvasGrewUnder) {
    Browser browser;
    browser.open("trigrid_view.html?--cell=3&--explore");
    ASSERT_EQ(browser.settle(), "-");
    const std::string plain = "trigrid_view: mod 191, cell 3";
    browser.command("pointer 71 101");  // grey cell (20, 30)
    ASSERT_EQ(browser.settle(), "-");
    EXPECT_EQ(browser.title(), plain + " | (20, 30): T(20) + T(30) = 675 \u2261 102");
    browser.command("pointer 850 300");  // off the canvas, 800 wide
    ASSERT_EQ(browser.settle(), "-");
    EXPECT_EQ(browser.title(), plain);
    browser.command("frame 900 650");
    ASSERT_EQ(browser.settle(), "-");
    EXPECT_EQ(browser.title(), plain + " | (85, 96): T(85) + T(96) = 8311 \u2261 98, even");
}

// The page's query is the program's command line: its mistakes and its texts show on the page
// as the native program writes them, with its status.
TEST_F(Page, CommandLinesShowOnThePage) {
    const struct {
        const char* program;
        std::vector<std::string> args;
    } cases[] = {
        {"trisum_view", {"--seed=x"}},     {"trisum_view", {"--palette=grey"}},
        {"trigrid_view", {"--modulus=1"}}, {"trigrid_view", {"--help"}},
        {"trisum_view", {"--version"}},
    };
    Browser browser;
    for (const auto& c : cases) {
        std::string query;
        for (const std::string& a : c.args) query += (query.empty() ? "?" : "&") + a;
        SCOPED_TRACE(c.program + query);
        browser.open(std::string(c.program) + ".html" + query);
        const support::RunResult native = run_native(c.program, c.args);
        EXPECT_EQ(browser.settle(), std::to_string(native.exit_code));
        EXPECT_EQ(browser.text("output"), native.out);
        EXPECT_EQ(browser.text("messages"), native.err);
    }
}

// The console page: the program's text, or its mistake, as the native program writes it.
TEST_F(Page, TheConsolePageShowsWhatTheProgramPrints) {
    const struct {
        const char* program;
        std::vector<std::string> args;
    } cases[] = {
        {"trisum_pairs", {"--target=5"}},
        {"triples_sorted", {"--below=100", "--upto=50"}},
        {"triples_10000", {}},
        {"triples_1000", {"--below=0"}},
    };
    Browser browser;
    for (const auto& c : cases) {
        std::string query = std::string("?") + c.program;
        for (const std::string& a : c.args) query += "&" + a;
        SCOPED_TRACE(query);
        browser.open("console.html" + query);
        const support::RunResult native = run_native(c.program, c.args);
        EXPECT_EQ(browser.settle(), std::to_string(native.exit_code));
        EXPECT_EQ(browser.text("output"), native.out);
        EXPECT_EQ(browser.text("messages"), native.err);
    }
}

// A run that would take minutes: meanwhile the page answers at once, shows the time so far and
// the text as it comes (the native program's first bytes); Stop ends it, the page says so and
// no more text comes; Run again starts afresh.
TEST_F(Page, TheConsolePageStaysFreeWhileAProgramRunsAndStopsIt) {
    const std::vector<std::string> args = {"--below", "2147483647"};
    Browser browser;
    browser.open("console.html?triples_10000&--below&2147483647");
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        if (round == 1) browser.command("click run");
        browser.command("wait_text output 60");
        double last_seconds = -1;
        for (int i = 0; i < 5; ++i) {
            std::this_thread::sleep_for(200ms);
            EXPECT_LT(std::stoi(browser.command("round_trip")), 500) << "answer " << i;
            const std::string elapsed = browser.text("elapsed");  // "2.4 s"
            ASSERT_EQ(elapsed.substr(elapsed.find(' ')), " s") << elapsed;
            const double seconds = std::stod(elapsed);
            EXPECT_GT(seconds, last_seconds) << elapsed;
            last_seconds = seconds;
        }
        ASSERT_EQ(browser.text("status"), "triples_10000 is running");

        browser.command("click stop");
        EXPECT_EQ(browser.settle(), "stopped");
        const std::string status = browser.text("status");
        EXPECT_EQ(status.rfind("triples_10000 was stopped", 0), 0u) << status;
        const std::string shown = browser.text("output");
        ASSERT_FALSE(shown.empty());
        EXPECT_TRUE(shown == native_start("triples_10000", args, shown.size()))
            << "the page's " << shown.size() << " bytes are not the native program's first";
        const std::string elapsed = browser.text("elapsed");
        std::this_thread::sleep_for(1s);
        EXPECT_EQ(browser.text("output").size(), shown.size()) << "text came after Stop";
        EXPECT_EQ(browser.text("status"), status);
        EXPECT_EQ(browser.text("elapsed"), elapsed) << "the clock still runs";
        EXPECT_EQ(browser.text("messages"), "");
    }
}

// The number after "mod " in a viewer's title.
int modulus_in(const std::string& title) {
    const std::size_t at = title.find("mod ");
    return at == std::string::npos ? -1 : std::atoi(title.c_str() + at + 4);
}

// Typed numbers and the wheel in trisum_view's page: digits and Enter set the modulus; a number
// out of range is refused with the range shown, and Escape drops the entry with the page still
// running; a wheel step makes the cells a pixel larger about the pointer (against the picture
// model at the offset that keeps the cell under it), a step down smaller again, and a
// touchpad's small turns step once they add up to a notch; the status area beside the canvas
// says what the title says and its legend marks the residue pointed at.
TEST_F(Page, TrisumViewTakesTypedNumbersAndTheWheel) {
    Browser browser;
    browser.open("trisum_view.html?--seed=42&--explore");
    ASSERT_EQ(browser.settle(), "-");
    for (const char* key : {"9", "7"}) ASSERT_EQ(browser.key(key), "-") << key;
    EXPECT_EQ(browser.text("status-entry"), "modulus: 97_");
    EXPECT_EQ(browser.title(), "trisum_view: picture 1, mod 25, seed 42, cell 7");
    ASSERT_EQ(browser.key("Enter"), "-");
    const std::string shown = "trisum_view: picture 1, mod 97, seed 42, cell 7";
    EXPECT_EQ(browser.title(), shown);
    EXPECT_TRUE(frames_equal(
        browser.canvas(),
        native_picture("trisum_view", {"--seed", "42", "--modulus", "97"}, "trisum_view-1.png"),
        "typed"));

    for (const char* key : {"3", "0", "0", "Enter"}) ASSERT_EQ(browser.key(key), "-") << key;
    const std::string refused = browser.text("status-entry");
    EXPECT_EQ(refused.rfind("modulus: 300_", 0), 0u) << refused;
    EXPECT_NE(refused.find("250"), std::string::npos) << refused;
    EXPECT_EQ(browser.title(), shown);
    ASSERT_EQ(browser.key("Escape"), "-");  // the entry goes, not the program
    EXPECT_EQ(browser.text("status-entry").find("modulus"), std::string::npos);

    ASSERT_EQ(browser.act("pointer 410 297"), "-");  // cell (1, 0), residue 0
    const std::string readout = " | (1, 0): (1\u00b2 + 0\u00b2 - 1)/4 = 0 \u2261 0";
    EXPECT_EQ(browser.title(), shown + readout);
    EXPECT_EQ(browser.text("status-shown"), shown + readout);
    EXPECT_EQ(browser.text("legend-pointed"), "0");

    ASSERT_EQ(browser.act("wheel 410 297 1"), "-");
    EXPECT_EQ(browser.title(), "trisum_view: picture 1, mod 97, seed 42, cell 8" + readout);
    const pictures::Frame zoomed = browser.canvas();
    const pictures::Palette palette = pictures::seeded_palette(42, 97);
    pictures::Layout layout;
    layout.cell = 8;
    const pictures::Point under = pictures::cell_at(410, 297, layout);
    const pictures::Explored explored{1 - under.first, 0 - under.second, -1};
    EXPECT_TRUE(
        frames_equal(zoomed, pictures::trisum_picture(1, palette, layout, explored), "wheel_up"));
    ASSERT_EQ(browser.act("wheel 410 297 -1"), "-");
    EXPECT_EQ(browser.title(), shown + readout);
    // A touchpad's small turns, of 10 pixels: five make one step (four reach nothing to wait
    // for).
    browser.command("wheel 410 297 4 10");
    ASSERT_EQ(browser.act("wheel 410 297 1 10"), "-");
    EXPECT_EQ(browser.title(), "trisum_view: picture 1, mod 97, seed 42, cell 8" + readout);
}

// A drag, a click and `e` in trisum_view's page: `e` downloads the numbers as the native
// --numbers writes them; a drag by whole cells shifts the lattice under the painted places
// (the picture model with that offset) and leaves the cell pressed under the pointer; a click
// picks out that cell's residue (the others faded, the legend marking it) and a second click
// drops it; Home brings back the start.
TEST_F(Page, TrisumViewDragsPicksAResidueAndDownloadsTheNumbers) {
    Browser browser;
    browser.open("trisum_view.html?--seed=42&--explore");
    ASSERT_EQ(browser.settle(), "-");
    const pictures::Palette palette = pictures::seeded_palette(42);
    const pictures::Layout layout;
    const pictures::Frame start = pictures::trisum_picture(1, palette, layout, {});

    Folder downloads;
    browser.command("downloads " + downloads.path);
    ASSERT_EQ(browser.key("e"), "-");
    const std::string csv = downloads.file("trisum_view-1-m25-s42-c7.csv");
    browser.command("wait_file " + csv + " 30");
    const std::string numbers = contents(csv);
    EXPECT_EQ(numbers.substr(0, numbers.find('\n')), "x,y,value,residue");
    EXPECT_TRUE(numbers == native_numbers("trisum_view", {"--seed", "42"}, "trisum_view-1.csv"))
        << "the page's CSV is not the native --numbers file";

    // From cell (1, 0) three cells right and two down.
    ASSERT_EQ(browser.act("drag 410 297 431 311"), "-");
    const pictures::Explored dragged{-3, 2, -1};
    EXPECT_TRUE(frames_equal(browser.canvas(),
                             pictures::trisum_picture(1, palette, layout, dragged), "dragged"));
    const std::string title = browser.title();
    EXPECT_NE(title.find(" | (1, 0): "), std::string::npos) << title;

    ASSERT_EQ(browser.act("click_at 431 311"), "-");
    pictures::Explored picked = dragged;
    picked.picked = 0;
    EXPECT_TRUE(frames_equal(browser.canvas(), pictures::trisum_picture(1, palette, layout, picked),
                             "picked"));
    EXPECT_EQ(browser.text("legend-picked"), "0");
    ASSERT_EQ(browser.act("click_at 431 311"), "-");
    EXPECT_TRUE(frames_equal(browser.canvas(),
                             pictures::trisum_picture(1, palette, layout, dragged), "dropped"));
    EXPECT_EQ(browser.text("legend-picked"), "");

    ASSERT_EQ(browser.key("Home"), "-");
    EXPECT_TRUE(frames_equal(browser.canvas(), start, "home"));
}

// trigrid_view's page: the keypad's digits; a drag moves both grids by the pixels dragged; a
// click on a grey cell picks its residue in both grids and `h` drops it; a held Up steps more
// than once and no more after its release, also when the focus left the canvas before it;
// `a` sweeps until `a` again; `e` downloads the numbers of what is shown.
TEST_F(Page, TrigridViewTakesTheKeypadTheMouseHeldKeysAndSweeps) {
    Browser browser;
    // Cells of 4, so that a place in the middle of one is in it whatever the page rounds.
    browser.open("trigrid_view.html?--cell=4&--explore");
    ASSERT_EQ(browser.settle(), "-");
    for (const char* key : {"KP9", "KP7", "Enter"}) ASSERT_EQ(browser.key(key), "-") << key;
    EXPECT_EQ(browser.title(), "trigrid_view: mod 97, cell 4");
    const auto grids = [](int left, int top, int picked) {
        return pictures::trigrid_explored(97, 4, 800, 600, left, top, picked);
    };
    EXPECT_TRUE(frames_equal(browser.canvas(), grids(10, 10, -1), "typed"));

    ASSERT_EQ(browser.act("drag 101 101 151 131"), "-");
    EXPECT_TRUE(frames_equal(browser.canvas(), grids(60, 40, -1), "dragged"));
    // The middle of grey cell (20, 30), now at (60 + 4 * 20, 40 + 4 * 30).
    ASSERT_EQ(browser.act("click_at 142 162"), "-");
    const int residue = pictures::grid_residue(20, 30, 97);
    EXPECT_TRUE(frames_equal(browser.canvas(), grids(60, 40, residue), "picked"));
    EXPECT_EQ(browser.text("legend-picked"), std::to_string(residue));
    ASSERT_EQ(browser.key("h"), "-");
    ASSERT_EQ(browser.key("Home"), "-");
    EXPECT_TRUE(frames_equal(browser.canvas(), grids(10, 10, -1), "home"));

    // Held 800 ms: the press, the first repeat at 300 ms, then 30 a second.
    browser.command("hold Up 800");
    ASSERT_EQ(browser.settle(), "-");
    const int held = modulus_in(browser.title());
    EXPECT_GT(held, 98);
    EXPECT_LT(held, 97 + 40);
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(modulus_in(browser.title()), held) << "steps after the release";

    // Let go once the focus has left the canvas: the repeats end all the same.
    browser.command("press Up");
    std::this_thread::sleep_for(500ms);
    browser.command("focus modulus");
    browser.command("release Up");
    ASSERT_EQ(browser.settle(), "-");
    const int let_go = modulus_in(browser.title());
    EXPECT_GT(let_go, held + 1);
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(modulus_in(browser.title()), let_go) << "steps after the release elsewhere";

    ASSERT_EQ(browser.key("a"), "-");
    std::this_thread::sleep_for(500ms);
    ASSERT_EQ(browser.key("a"), "-");
    const int swept = modulus_in(browser.title());
    EXPECT_GT(swept, let_go + 1);
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(modulus_in(browser.title()), swept) << "the sweep went on";

    Folder downloads;
    browser.command("downloads " + downloads.path);
    ASSERT_EQ(browser.key("e"), "-");
    const std::string csv = downloads.file("trigrid_view-m" + std::to_string(swept) + "-c4.csv");
    browser.command("wait_file " + csv + " 30");
    EXPECT_TRUE(contents(csv) == native_numbers("trigrid_view",
                                                {"--modulus", std::to_string(swept), "--cell", "4"},
                                                "trigrid_view.csv"))
        << "the page's CSV is not the native --numbers file";
}

}  // namespace
