// The viewers' --save without any display: the files they write, read back and compared pixel
// for pixel with the computed pictures for several moduli and seeds, and byte for byte with
// those pictures as libpng's defaults write them; the failures (a missing folder, a full disk)
// that must leave no file behind and earlier files as they were; a save killed while it writes
// or as it names its files, and the next save that removes what it left; and closed standard
// descriptors.
#include "folder.h"
#include "pictures.h"
#include "process.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using pictures::frames_equal;

// A folder of the test's own, and the pictures saved in it.
struct Folder : support::TemporaryFolder {
    Folder() : TemporaryFolder("viewer-save") {}
    pictures::Frame picture(const std::string& name) const {
        std::string error;
        pictures::Frame f = pictures::read_png(file(name), error);
        EXPECT_EQ(error, "") << name;
        return f;
    }
};

// The two ways a viewer writes a file: into a file without a name that gets one when it is
// complete (O_TMPFILE), or, where the file system has no such files, under a temporary name.
enum class Way { unnamed_file, temporary_name };
const Way both_ways[] = {Way::unnamed_file, Way::temporary_name};

const char* name_of(Way way) {
    return way == Way::unnamed_file ? "unnamed file" : "temporary name";
}

// The environment for a viewer under tests/viewers/disk_faults.cpp with `settings`, writing its
// files the `way` given.
std::vector<std::string> disk_faults(Way way, std::vector<std::string> settings = {}) {
    const char* asan = std::getenv("ASAN_OPTIONS");
    // The shim comes before the sanitizer's runtime, which would otherwise refuse to run.
    settings.insert(settings.end(), {"LD_PRELOAD=" DISK_FAULTS_PATH,
                                     "ASAN_OPTIONS=" + std::string(asan ? asan : "") +
                                         ":verify_asan_link_order=0"});
    if (way == Way::temporary_name) settings.push_back("NO_TMPFILE=1");
    return settings;
}

// Runs a viewer as a user without any display would.
support::RunResult run(const char* program, std::vector<std::string> args,
                       std::vector<std::string> env = {}) {
    support::RunOptions options;
    options.args = std::move(args);
    options.extra_env = std::move(env);
    options.unset_env = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};
    options.timeout = 20s;
    return support::run_program(program, options);
}

void expect_success(const support::RunResult& r) {
    EXPECT_FALSE(r.timed_out);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "");
}

struct TrisumCase {
    unsigned seed;
    int modulus;   // 0: not given, the default 25
    int cell = 0;  // 0: not given, the default 7
};

const TrisumCase trisum_cases[] = {
    {0, 0},      {42, 0},   {4294967295u, 0},  // the default modulus, the seed's range
    {42, 25},    {0, 2},    {42, 7},          {4294967295u, 241},  // the largest prime in range
    {42, 250},                                                     // the largest modulus
    {42, 7, 3},  {5, 0, 1},                                        // small cells: more of them
    {42, 2, 60},  // the largest: the diamond stays beyond picture 2's cells
};

void PrintTo(const TrisumCase& c, std::ostream* os) {
    *os << "--seed " << c.seed << " --modulus " << (c.modulus != 0 ? c.modulus : 25) << " --cell "
        << (c.cell != 0 ? c.cell : 7);
}

class TrisumSave : public testing::TestWithParam<TrisumCase> {};

TEST_P(TrisumSave, WritesBothPicturesAsComputed) {
    const TrisumCase& c = GetParam();
    Folder folder;
    ASSERT_NE(folder.path, "");
    std::vector<std::string> args = {"--seed", std::to_string(c.seed), "--save", folder.path};
    if (c.modulus != 0) args.insert(args.end(), {"--modulus", std::to_string(c.modulus)});
    if (c.cell != 0) args.insert(args.end(), {"--cell", std::to_string(c.cell)});
    expect_success(run(TRISUM_VIEW_PATH, args));
    EXPECT_EQ(folder.names(), (std::set<std::string>{"trisum_view-1.png", "trisum_view-2.png"}));

    const pictures::Palette palette =
        pictures::seeded_palette(c.seed, c.modulus != 0 ? c.modulus : pictures::palette_size);
    const std::string name = "trisum_view-seed" + std::to_string(c.seed) + "-mod" +
                             std::to_string(c.modulus) + "-cell" + std::to_string(c.cell);
    const pictures::Layout layout{c.cell != 0 ? c.cell : 7};
    for (int p : {1, 2}) {
        const std::string file = "trisum_view-" + std::to_string(p) + ".png";
        const pictures::Frame expected = pictures::trisum_picture(p, palette, layout);
        EXPECT_TRUE(frames_equal(folder.picture(file), expected, name + "-" + std::to_string(p)));
        EXPECT_TRUE(folder.text(file) == pictures::png_bytes(expected))
            << file << ": not the bytes of libpng's defaults";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, TrisumSave, testing::ValuesIn(trisum_cases),
                         [](const testing::TestParamInfo<TrisumCase>& info) {
                             return "seed" + std::to_string(info.param.seed) + "_mod" +
                                    std::to_string(info.param.modulus) + "_cell" +
                                    std::to_string(info.param.cell);
                         });

// Without --seed the palette comes from the clock's seconds at the start.
TEST(TrisumSaveClock, SeedsThePaletteWithTheSecondsAtTheStart) {
    Folder folder;
    ASSERT_NE(folder.path, "");
    const std::time_t before = std::time(nullptr);
    expect_success(run(TRISUM_VIEW_PATH, {"--save", folder.path}));
    const std::time_t after = std::time(nullptr);
    const pictures::Frame saved = folder.picture("trisum_view-1.png");
    bool found = false;
    for (std::time_t t = before; t <= after && !found; ++t) {
        const pictures::Palette palette = pictures::seeded_palette(static_cast<unsigned>(t));
        found = saved.pixels == pictures::trisum_picture1(palette).pixels;
    }
    EXPECT_TRUE(found) << "no seed from " << before << " to " << after << " gives the picture";
}

struct TrigridCase {
    int modulus;   // 0: not given, the default 191, which is also the largest and a prime
    int cell = 0;  // 0: not given, the default 2
};

class TrigridSave : public testing::TestWithParam<TrigridCase> {};

TEST_P(TrigridSave, WritesBothGridsAsComputed) {
    const TrigridCase c = GetParam();
    Folder folder;
    ASSERT_NE(folder.path, "");
    std::vector<std::string> args = {"--save", folder.path};
    if (c.modulus != 0) args.insert(args.end(), {"--modulus", std::to_string(c.modulus)});
    if (c.cell != 0) args.insert(args.end(), {"--cell", std::to_string(c.cell)});
    expect_success(run(TRIGRID_VIEW_PATH, args));
    EXPECT_EQ(folder.names(), std::set<std::string>{"trigrid_view.png"});
    const pictures::Frame expected = pictures::trigrid_final(
        c.modulus != 0 ? c.modulus : pictures::grid_cells, c.cell != 0 ? c.cell : 2);
    EXPECT_TRUE(frames_equal(
        folder.picture("trigrid_view.png"), expected,
        "trigrid_view-mod" + std::to_string(c.modulus) + "-cell" + std::to_string(c.cell)));
    EXPECT_TRUE(folder.text("trigrid_view.png") == pictures::png_bytes(expected))
        << "not the bytes of libpng's defaults";
}

INSTANTIATE_TEST_SUITE_P(Moduli, TrigridSave,
                         testing::Values(TrigridCase{0}, TrigridCase{191}, TrigridCase{2},
                                         TrigridCase{7}, TrigridCase{181}, TrigridCase{190},
                                         TrigridCase{7, 55}, TrigridCase{0, 1},
                                         TrigridCase{2, 100}),  // the parity grid off the window
                         [](const testing::TestParamInfo<TrigridCase>& info) {
                             return "mod" + std::to_string(info.param.modulus) + "_cell" +
                                    std::to_string(info.param.cell);
                         });

// Either way, the same files and nothing else.
TEST(SaveWays, UnderATemporaryNameTheSameFiles) {
    Folder trisum, trigrid;
    ASSERT_NE(trisum.path, "");
    ASSERT_NE(trigrid.path, "");
    expect_success(run(TRISUM_VIEW_PATH, {"--seed", "42", "--save", trisum.path},
                       disk_faults(Way::temporary_name)));
    expect_success(
        run(TRIGRID_VIEW_PATH, {"--save", trigrid.path}, disk_faults(Way::temporary_name)));
    EXPECT_EQ(trisum.names(), (std::set<std::string>{"trisum_view-1.png", "trisum_view-2.png"}));
    EXPECT_EQ(trigrid.names(), std::set<std::string>{"trigrid_view.png"});
    const pictures::Palette palette = pictures::seeded_palette(42);
    EXPECT_TRUE(frames_equal(trisum.picture("trisum_view-1.png"),
                             pictures::trisum_picture1(palette), "trisum_view-temporary-1"));
    EXPECT_TRUE(frames_equal(trisum.picture("trisum_view-2.png"),
                             pictures::trisum_picture2(palette), "trisum_view-temporary-2"));
    EXPECT_TRUE(frames_equal(trigrid.picture("trigrid_view.png"), pictures::trigrid_final(),
                             "trigrid_view-temporary"));
}

// --numbers: the CSV files beside the pictures, from the closed formulas over the cells the
// pictures paint at 800 x 600, top row first, left to right.
std::string trisum_numbers(int picture, int modulus, int cell) {
    const pictures::Layout layout{cell};
    const int rx = layout.reach_x(), ry = layout.reach_y();
    std::string csv = "x,y,value,residue\n";
    // Picture 1: |x| < rx, |y| < ry, x + y odd; picture 2: -rx <= x < rx, -ry <= y < ry.
    const int left = picture == 1 ? -(rx - 1) : -rx, bottom = picture == 1 ? -(ry - 1) : -ry;
    for (long long y = ry - 1; y >= bottom; --y)
        for (long long x = left; x < rx; ++x) {
            if (picture == 1 && (x + y) % 2 == 0) continue;
            const long long value =
                picture == 1 ? (x * x + y * y - 1) / 4 : x * (x + 1) / 2 + y * (y + 1) / 2;
            csv += std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(value) + "," +
                   std::to_string(value % modulus) + "\n";
        }
    return csv;
}

// The grids at (10, 10) and (MC + 20, 10): the grey grid's columns reach further left, so the
// cells (i, j) with a pixel in the window are those of the grey grid, 10 + Ci <= 799 and
// 10 + Cj <= 599.
std::string trigrid_numbers(int modulus, int cell) {
    const int last_i = std::min(modulus - 1, (799 - 10) / cell);
    const int last_j = std::min(modulus - 1, (599 - 10) / cell);
    std::string csv = "i,j,value,residue\n";
    for (long long j = 0; j <= last_j; ++j)
        for (long long i = 0; i <= last_i; ++i) {
            const long long value = i * (i + 1) / 2 + j * (j + 1) / 2;
            csv += std::to_string(i) + "," + std::to_string(j) + "," + std::to_string(value) + "," +
                   std::to_string(value % modulus) + "\n";
        }
    return csv;
}

TEST(NumbersSave, TrisumViewWritesBothTablesBesideBothPictures) {
    struct Case {
        unsigned seed;
        int modulus, cell;
    };
    for (const Case c : {Case{42, 25, 7}, Case{1, 7, 9}, Case{5, 250, 60}}) {
        SCOPED_TRACE(testing::Message() << "mod " << c.modulus << ", cell " << c.cell);
        Folder folder;
        ASSERT_NE(folder.path, "");
        expect_success(
            run(TRISUM_VIEW_PATH,
                {"--seed", std::to_string(c.seed), "--modulus", std::to_string(c.modulus), "--cell",
                 std::to_string(c.cell), "--numbers", "--save", folder.path}));
        EXPECT_EQ(folder.names(),
                  (std::set<std::string>{"trisum_view-1.csv", "trisum_view-1.png",
                                         "trisum_view-2.csv", "trisum_view-2.png"}));
        const pictures::Palette palette = pictures::seeded_palette(c.seed, c.modulus);
        for (int p : {1, 2}) {
            const std::string name = "trisum_view-" + std::to_string(p);
            EXPECT_TRUE(folder.text(name + ".csv") == trisum_numbers(p, c.modulus, c.cell))
                << name << ".csv";
            EXPECT_TRUE(frames_equal(folder.picture(name + ".png"),
                                     pictures::trisum_picture(p, palette, {c.cell}), name));
        }
    }
}

TEST(NumbersSave, TrigridViewWritesItsTableBesideThePicture) {
    struct Case {
        int modulus, cell;
    };
    // Whole grids, the default, grids wider and taller than the window, and cells of which the
    // window holds only two each way.
    for (const Case c : {Case{7, 2}, Case{191, 2}, Case{1000, 1}, Case{2, 100}}) {
        SCOPED_TRACE(testing::Message() << "mod " << c.modulus << ", cell " << c.cell);
        Folder folder;
        ASSERT_NE(folder.path, "");
        expect_success(
            run(TRIGRID_VIEW_PATH, {"--modulus", std::to_string(c.modulus), "--cell",
                                    std::to_string(c.cell), "--numbers", "--save", folder.path}));
        EXPECT_EQ(folder.names(), (std::set<std::string>{"trigrid_view.csv", "trigrid_view.png"}));
        EXPECT_TRUE(folder.text("trigrid_view.csv") == trigrid_numbers(c.modulus, c.cell));
        EXPECT_TRUE(frames_equal(folder.picture("trigrid_view.png"),
                                 pictures::trigrid_final(c.modulus, c.cell), "trigrid-numbers"));
    }
}

// The tables are staged with the pictures: a disk with room for both pictures but not the
// first table leaves all four earlier files as they were, under either way of writing.
TEST(NumbersSave, RoomForThePicturesAloneLeavesTheEarlierFilesAsTheyWere) {
    Folder scratch;
    expect_success(run(TRISUM_VIEW_PATH, {"--seed", "1", "--save", scratch.path}));
    const std::size_t room =
        scratch.text("trisum_view-1.png").size() + scratch.text("trisum_view-2.png").size() + 100;
    const std::set<std::string> four = {"trisum_view-1.csv", "trisum_view-1.png",
                                        "trisum_view-2.csv", "trisum_view-2.png"};
    for (const Way way : both_ways) {
        SCOPED_TRACE(name_of(way));
        Folder folder;
        ASSERT_NE(folder.path, "");
        for (const std::string& name : four) folder.write(name, "older " + name);
        const support::RunResult r =
            run(TRISUM_VIEW_PATH, {"--seed", "1", "--numbers", "--save", folder.path},
                disk_faults(way, {"FULL_DISK_AFTER=" + std::to_string(room)}));
        EXPECT_EQ(r.exit_code, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "trisum_view: cannot write " + folder.path +
                             "/trisum_view-1.csv: No space left on device\n");
        EXPECT_EQ(folder.names(), four) << "files left behind";
        for (const std::string& name : four) EXPECT_EQ(folder.text(name), "older " + name);
    }
    // A missing folder: the first file named, nothing written.
    const support::RunResult r =
        run(TRIGRID_VIEW_PATH, {"--numbers", "--save", scratch.path + "/missing"});
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.err, "trigrid_view: cannot write " + scratch.path +
                         "/missing/trigrid_view.png: No such file or directory\n");
}

// A failed save: status 1, one line naming the file and the reason, and no file left behind.
struct Failure {
    const char* what;
    const char* program;
    const char* file;        // the first file the program writes
    const char* subfolder;   // "" to save into the test's folder itself
    const char* full_after;  // bytes the disk takes, or nullptr for a disk with room
    const char* reason;
    bool earlier = false;  // the file is there from before, and must stay as it was
};

const Failure failures[] = {
    {"missing folder", TRISUM_VIEW_PATH, "trisum_view-1.png", "missing", nullptr,
     "No such file or directory"},
    {"missing folder", TRIGRID_VIEW_PATH, "trigrid_view.png", "missing", nullptr,
     "No such file or directory"},
    {"full disk at once", TRISUM_VIEW_PATH, "trisum_view-1.png", "", "0",
     "No space left on device"},
    {"full disk at once", TRIGRID_VIEW_PATH, "trigrid_view.png", "", "0",
     "No space left on device"},
    {"disk full mid-file", TRISUM_VIEW_PATH, "trisum_view-1.png", "", "1000",
     "No space left on device"},
    {"disk full mid-file", TRIGRID_VIEW_PATH, "trigrid_view.png", "", "1000",
     "No space left on device"},
    {"disk full mid-file over an earlier file", TRISUM_VIEW_PATH, "trisum_view-1.png", "", "1000",
     "No space left on device", true},
    {"disk full mid-file over an earlier file", TRIGRID_VIEW_PATH, "trigrid_view.png", "", "1000",
     "No space left on device", true},
};

TEST(SaveFailure, EndsWithStatusOneAMessageAndNoFile) {
    for (const Way way : both_ways)
        for (const Failure& f : failures) {
            SCOPED_TRACE(std::string(f.program) + ": " + f.what + ", " + name_of(way));
            Folder folder;
            ASSERT_NE(folder.path, "");
            const std::string target = *f.subfolder ? folder.path + "/" + f.subfolder : folder.path;
            std::vector<std::string> settings;
            if (f.full_after != nullptr)
                settings = {std::string("FULL_DISK_AFTER=") + f.full_after};
            const std::string earlier_text = "an older picture";
            if (f.earlier) folder.write(f.file, earlier_text);
            const support::RunResult r =
                run(f.program, {"--save", target}, disk_faults(way, settings));
            EXPECT_FALSE(r.timed_out);
            EXPECT_EQ(r.exit_code, 1);
            EXPECT_EQ(r.out, "");
            const std::string path = f.program, name = path.substr(path.rfind('/') + 1);
            EXPECT_EQ(r.err,
                      name + ": cannot write " + target + "/" + f.file + ": " + f.reason + "\n");
            if (f.earlier) {
                EXPECT_EQ(folder.names(), std::set<std::string>{f.file}) << "files left behind";
                EXPECT_EQ(folder.text(f.file), earlier_text);
            } else {
                EXPECT_EQ(folder.names(), std::set<std::string>{}) << "files left behind";
            }
        }
}

// libpng is loaded only when a picture is saved: one that cannot be loaded (here a file of its
// name that is no library, found first on LD_LIBRARY_PATH) fails the save with the reason.
TEST(SaveFailure, WithoutThePngLibrarySaysWhyAndLeavesNoFile) {
    const struct {
        const char* program;
        const char* file;
    } viewers[] = {{TRISUM_VIEW_PATH, "trisum_view-1.png"},
                   {TRIGRID_VIEW_PATH, "trigrid_view.png"}};
    Folder libraries, folder;
    ASSERT_NE(libraries.path, "");
    ASSERT_NE(folder.path, "");
    libraries.write("libpng16.so.16", "no library");
    for (const auto& v : viewers) {
        SCOPED_TRACE(v.program);
        const support::RunResult r =
            run(v.program, {"--save", folder.path}, {"LD_LIBRARY_PATH=" + libraries.path});
        EXPECT_EQ(r.exit_code, 1);
        EXPECT_EQ(r.out, "");
        const std::string path = v.program, name = path.substr(path.rfind('/') + 1);
        const std::string start = name + ": cannot write " + folder.path + "/" + v.file +
                                  ": cannot load the PNG library: " + libraries.path +
                                  "/libpng16.so.16: ";
        EXPECT_EQ(r.err.compare(0, start.size(), start), 0) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_EQ(folder.names(), std::set<std::string>{}) << "files left behind";
    }
}

// A folder whose name holds bytes a terminal would act on is named quoted and escaped.
TEST(SaveFailure, AFolderNameIsShownHarmless) {
    const support::RunResult r = run(TRIGRID_VIEW_PATH, {"--save", "/nonexistent/\x1b[2J\n"});
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.err, "trigrid_view: cannot write '/nonexistent/\\033[2J\\n/trigrid_view.png': "
                     "No such file or directory\n");
}

const std::set<std::string> trisum_pair = {"trisum_view-1.png", "trisum_view-2.png"};

// The size of trisum_view-1.png for `seed`, as a save into an empty folder writes it.
std::size_t first_picture_size(unsigned seed) {
    Folder scratch;
    expect_success(run(TRISUM_VIEW_PATH, {"--seed", std::to_string(seed), "--save", scratch.path}));
    return scratch.text("trisum_view-1.png").size();
}

// A disk with room for picture 1 but not for picture 2: the earlier pair stays a pair, neither
// file replaced, and nothing else is left in the folder.
TEST(SaveFailure, RoomForOnePictureLeavesTheEarlierPairAsItWas) {
    const std::size_t room = first_picture_size(1) + 100;  // picture 2 fails after 100 bytes
    for (const Way way : both_ways) {
        SCOPED_TRACE(name_of(way));
        Folder folder;
        ASSERT_NE(folder.path, "");
        folder.write("trisum_view-1.png", "an older picture 1");
        folder.write("trisum_view-2.png", "an older picture 2");
        const support::RunResult r =
            run(TRISUM_VIEW_PATH, {"--seed", "1", "--save", folder.path},
                disk_faults(way, {"FULL_DISK_AFTER=" + std::to_string(room)}));
        EXPECT_EQ(r.exit_code, 1);
        EXPECT_EQ(r.err, "trisum_view: cannot write " + folder.path +
                             "/trisum_view-2.png: No space left on device\n");
        EXPECT_EQ(folder.names(), trisum_pair) << "files left behind";
        EXPECT_EQ(folder.text("trisum_view-1.png"), "an older picture 1");
        EXPECT_EQ(folder.text("trisum_view-2.png"), "an older picture 2");
    }
}

// Killed (SIGKILL) at each of its writes in turn, a save leaves the folder as it was: the files
// it writes have no name until they are complete. The run that is not killed writes the pair.
TEST(SaveKilled, AtAnyWriteLeavesTheFolderAsItWas) {
    const struct {
        const char* program;
        std::vector<std::string> args;  // before --save
        std::set<std::string> files;
    } viewers[] = {{TRISUM_VIEW_PATH, {"--seed", "3"}, trisum_pair},
                   {TRIGRID_VIEW_PATH, {}, {"trigrid_view.png"}}};
    for (const auto& viewer : viewers) {
        int killed = 0;
        for (int write = 1; write < 1000; ++write) {
            SCOPED_TRACE(std::string(viewer.program) + ", killed at write " +
                         std::to_string(write));
            Folder folder;
            ASSERT_NE(folder.path, "");
            for (const std::string& file : viewer.files) folder.write(file, "older " + file);
            std::vector<std::string> args = viewer.args;
            args.insert(args.end(), {"--save", folder.path});
            const support::RunResult r =
                run(viewer.program, args,
                    disk_faults(Way::unnamed_file,
                                {"WRITE_SIGNAL=9", "SIGNAL_AT_WRITE=" + std::to_string(write)}));
            ASSERT_FALSE(r.timed_out);
            EXPECT_EQ(folder.names(), viewer.files) << "files left behind";
            if (r.term_signal != SIGKILL) {
                EXPECT_EQ(r.exit_code, 0) << r.err;
                for (const std::string& file : viewer.files) {
                    std::string error;
                    pictures::read_png(folder.path + "/" + file, error);
                    EXPECT_EQ(error, "") << file;
                }
                break;
            }
            ++killed;
            for (const std::string& file : viewer.files)
                EXPECT_EQ(folder.text(file), "older " + file) << file << " replaced";
        }
        EXPECT_GE(killed, 3) << viewer.program << ": too few writes to kill it at";
    }
}

// strace, if it is installed and may trace here: "" if so, else why not.
std::string strace_missing() {
    if (std::string(STRACE_PATH).empty()) return "strace is not installed";
    support::RunOptions options;
    options.args = {"-f", "-qq", "-o", "/dev/null", "/bin/true"};
    const support::RunResult r = support::run_program(STRACE_PATH, options);
    if (r.exit_code == 0) return "";
    return "strace -f /bin/true ended with status " + std::to_string(r.exit_code) +
           " (ptrace may not be permitted here): " + r.err;
}

// Whether the file system of `folder` has files without a name (O_TMPFILE).
bool unnamed_files_in(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

// The names in `folder`, each temporary one's process id written "<pid>"; `pids` gets the ids.
std::set<std::string> names_with_pid(const Folder& folder, std::set<std::string>& pids) {
    std::set<std::string> names;
    for (std::string name : folder.names()) {
        const std::size_t mark = name.find(".tmp");
        const std::size_t dash = mark == std::string::npos ? mark : name.find('-', mark);
        if (dash != std::string::npos) {
            pids.insert(name.substr(mark + 4, dash - mark - 4));
            name.replace(mark + 4, dash - mark - 4, "<pid>");
        }
        names.insert(name);
    }
    return names;
}

// Sets the time `name` was last written to two minutes ago.
void written_two_minutes_ago(const Folder& folder, const std::string& name) {
    const std::time_t then = std::time(nullptr) - 120;
    const timeval times[2] = {{then, 0}, {then, 0}};
    EXPECT_EQ(::utimes(folder.file(name).c_str(), times), 0) << name;
}

// A save killed at a moment of its own: what it leaves, and what the next save makes of that.
struct KilledSave {
    const char* when;
    const char* program;
    Way way;
    const char* injection;  // strace's -e inject=..., or nullptr: killed at the shim's 3rd write
    std::set<std::string> left;      // the names in the folder after the kill
    std::set<std::string> replaced;  // those holding the new picture, not the earlier one
};

const std::set<std::string> trigrid_file = {"trigrid_view.png"};

std::set<std::string> with(std::set<std::string> names, const std::set<std::string>& more) {
    names.insert(more.begin(), more.end());
    return names;
}

const std::string trisum_temporary_1 = "trisum_view-1.png.tmp<pid>-0",
                  trisum_temporary_2 = "trisum_view-2.png.tmp<pid>-0",
                  trigrid_temporary = "trigrid_view.png.tmp<pid>-0";

// The kernel names each picture twice: linkat gives the unnamed file its temporary name, rename
// puts it under its own; without unnamed files only the renames name them. (rename is
// renameat on systems without a rename call.)
const KilledSave named_kills[] = {
    {"at the first linkat",
     TRISUM_VIEW_PATH,
     Way::unnamed_file,
     "linkat:signal=KILL:when=1",
     trisum_pair,
     {}},
    {"at the second linkat",
     TRISUM_VIEW_PATH,
     Way::unnamed_file,
     "linkat:signal=KILL:when=2",
     with(trisum_pair, {trisum_temporary_1}),
     {}},
    {"at the first rename",
     TRISUM_VIEW_PATH,
     Way::unnamed_file,
     "?rename,?renameat:signal=KILL:when=1",
     with(trisum_pair, {trisum_temporary_1, trisum_temporary_2}),
     {}},
    {"at the second rename",
     TRISUM_VIEW_PATH,
     Way::unnamed_file,
     "?rename,?renameat:signal=KILL:when=2",
     with(trisum_pair, {trisum_temporary_2}),
     {"trisum_view-1.png"}},
    {"at the first rename",
     TRISUM_VIEW_PATH,
     Way::temporary_name,
     "?rename,?renameat:signal=KILL:when=1",
     with(trisum_pair, {trisum_temporary_1, trisum_temporary_2}),
     {}},
    {"at the second rename",
     TRISUM_VIEW_PATH,
     Way::temporary_name,
     "?rename,?renameat:signal=KILL:when=2",
     with(trisum_pair, {trisum_temporary_2}),
     {"trisum_view-1.png"}},
    {"at the linkat",
     TRIGRID_VIEW_PATH,
     Way::unnamed_file,
     "linkat:signal=KILL:when=1",
     trigrid_file,
     {}},
    {"at the rename",
     TRIGRID_VIEW_PATH,
     Way::unnamed_file,
     "?rename,?renameat:signal=KILL:when=1",
     with(trigrid_file, {trigrid_temporary}),
     {}},
    {"at the rename",
     TRIGRID_VIEW_PATH,
     Way::temporary_name,
     "?rename,?renameat:signal=KILL:when=1",
     with(trigrid_file, {trigrid_temporary}),
     {}},
};

// Under temporary names the file has its name while it is written: a kill then leaves it partial.
const KilledSave write_kills[] = {
    {"while writing",
     TRISUM_VIEW_PATH,
     Way::temporary_name,
     nullptr,
     with(trisum_pair, {trisum_temporary_1}),
     {}},
    {"while writing",
     TRIGRID_VIEW_PATH,
     Way::temporary_name,
     nullptr,
     with(trigrid_file, {trigrid_temporary}),
     {}},
};

bool is_trisum(const char* program) { return std::string(program) == TRISUM_VIEW_PATH; }

// The command line that saves `program`'s files into `folder` (--seed is only trisum_view's).
std::vector<std::string> save_into(const char* program, const std::string& folder) {
    return is_trisum(program) ? std::vector<std::string>{"--seed", "3", "--save", folder}
                              : std::vector<std::string>{"--save", folder};
}

// Kills the save of `k` as it says, checks what it left, and saves again once the temporary
// files are over a minute old: then only the new files are there, as a save into an empty
// folder writes them.
void kill_then_save_again(const KilledSave& k) {
    const std::string program = k.program;
    SCOPED_TRACE(program.substr(program.rfind('/') + 1) + " killed " + k.when + ", " +
                 name_of(k.way));
    std::map<std::string, std::string> saved;  // file: its bytes
    {
        Folder empty;
        expect_success(run(k.program, save_into(k.program, empty.path)));
        for (const std::string& name : empty.names()) saved[name] = empty.text(name);
    }
    const std::set<std::string>& files = is_trisum(k.program) ? trisum_pair : trigrid_file;
    Folder folder;
    ASSERT_NE(folder.path, "");
    for (const std::string& file : files) folder.write(file, "older " + file);
    const std::vector<std::string> save = save_into(k.program, folder.path);
    support::RunResult r;
    if (k.injection == nullptr) {
        r = run(k.program, save, disk_faults(k.way, {"WRITE_SIGNAL=9", "SIGNAL_AT_WRITE=3"}));
    } else {
        std::vector<std::string> args = {
            "-f", "-qq", "-o", "/dev/null", "-e", std::string("inject=") + k.injection, k.program};
        args.insert(args.end(), save.begin(), save.end());
        r = run(STRACE_PATH, args,
                k.way == Way::temporary_name ? disk_faults(k.way) : std::vector<std::string>{});
    }
    ASSERT_FALSE(r.timed_out);
    EXPECT_EQ(r.term_signal, SIGKILL) << "not killed: status " << r.exit_code << ", " << r.err;
    std::set<std::string> pids;
    EXPECT_EQ(names_with_pid(folder, pids), k.left);
    EXPECT_LE(pids.size(), 1u) << "temporary files of several processes";
    for (const std::string& file : files) {
        const bool replaced = k.replaced.count(file) != 0;
        EXPECT_TRUE(folder.text(file) == (replaced ? saved[file] : "older " + file))
            << file << (replaced ? " not the new picture" : " replaced");
    }

    for (const std::string& file : folder.names()) written_two_minutes_ago(folder, file);
    expect_success(run(k.program, save));
    EXPECT_EQ(folder.names(), files) << "temporary files left behind";
    for (const std::string& file : files)
        EXPECT_TRUE(folder.text(file) == saved[file]) << file << " not the new picture";
}

// Killed at each call that names a file, a save leaves the earlier files as they were, or, at
// the second of trisum_view's renames, a new first picture beside the old second; and the
// temporary files it had named. The next save, once they are over a minute old, removes them
// and leaves the new files alone.
TEST(SaveKilled, AtEachNamingCallLeavesWhatTheManualSaysAndTheNextSaveTidiesUp) {
    const std::string missing = strace_missing();
    if (!missing.empty()) GTEST_SKIP() << missing;
    Folder probe;
    const bool unnamed = unnamed_files_in(probe.path);
    for (const KilledSave& k : named_kills)
        if (unnamed || k.way != Way::unnamed_file) kill_then_save_again(k);
    if (!unnamed) GTEST_SKIP() << "the unnamed files' cases: " << probe.path << " has none";
}

// Killed while it writes under a temporary name, a save leaves the earlier files and the partial
// temporary file, which the next save removes.
TEST(SaveKilled, WhileWritingUnderATemporaryNameTheNextSaveTidiesUp) {
    for (const KilledSave& k : write_kills) kill_then_save_again(k);
}

// The state letter of /proc/<pid>/stat: 'T' while stopped.
char process_state(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    const std::size_t end_of_name = line.rfind(')');
    return end_of_name == std::string::npos || end_of_name + 2 >= line.size()
               ? '?'
               : line[end_of_name + 2];
}

// Started with standard descriptors closed, as launchers and services may leave them, a viewer
// opens them on /dev/null before it opens a file of its own, so that nothing meant for standard
// error can land in a picture. Looked at while it writes its first file (stopped there).
TEST(SaveWithClosedDescriptors, TheyAreOnDevNullWhileItSaves) {
    const std::vector<std::vector<int>> closed_sets = {{2}, {1}, {0, 1, 2}};
    for (const char* program : {TRISUM_VIEW_PATH, TRIGRID_VIEW_PATH})
        for (const std::vector<int>& closed : closed_sets) {
            SCOPED_TRACE(std::string(program) + " with " + testing::PrintToString(closed) +
                         " closed");
            Folder folder;
            ASSERT_NE(folder.path, "");
            support::Launch launch;
            launch.argv = {program, "--save", folder.path};
            launch.unset_env = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};
            launch.extra_env =
                disk_faults(Way::unnamed_file,
                            {"WRITE_SIGNAL=" + std::to_string(SIGSTOP), "SIGNAL_AT_WRITE=1"});
            support::Stream* streams[] = {&launch.in, &launch.out, &launch.err};
            for (int fd : closed) streams[fd]->kind = support::Stream::closed;
            support::Child child(launch);
            bool stopped = false;
            for (int i = 0; i < 2000 && !stopped && child.running(); ++i) {
                stopped = process_state(child.pid()) == 'T';
                if (!stopped) std::this_thread::sleep_for(5ms);
            }
            ASSERT_TRUE(stopped) << "never stopped at its first write";
            for (int fd : closed)
                EXPECT_EQ(support::descriptor_target(child.pid(), fd), "/dev/null")
                    << "descriptor " << fd;
            child.kill(SIGCONT);
            const std::optional<support::Status> status = child.reap(20s);
            ASSERT_TRUE(status) << "still running";
            EXPECT_EQ(status->exit_code, 0);
            EXPECT_FALSE(folder.names().empty());
        }
}

}  // namespace
