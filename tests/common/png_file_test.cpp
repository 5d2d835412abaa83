// The viewers' PNG writing on surfaces other than the window's layout: rows padded beyond the
// pixels, and channels in another order; read back with libpng's own reader. And the temporary
// files that saves killed on the way leave, which the next save of the same file removes.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/wait.h>
#endif

#include "pictures.h"
#include "png_file.h"

namespace {

// A colour for every pixel that tells rows, columns and channels apart.
std::uint32_t pattern(int x, int y) {
    const auto byte = [](int v) { return static_cast<std::uint32_t>(v & 0xff); };
    return byte(x * 7) << 16 | byte(y * 5) << 8 | byte(x + y);
}

std::string temporary_path(const char* name) {
    const char* tmp = std::getenv("TMPDIR");
    return std::string(tmp && *tmp ? tmp : "/tmp") + "/" + name + "-" + std::to_string(::getpid()) +
           ".png";
}

// Writes `s` (whose pixels hold pattern() in its own format) and reads it back.
pictures::Frame written_and_read(SDL_Surface* s, const char* name) {
    const std::string path = temporary_path(name);
    std::string reason;
    EXPECT_TRUE(write_png(s, path, reason)) << reason;
    std::string error;
    pictures::Frame f = pictures::read_png(path, error);
    EXPECT_EQ(error, "");
    ::unlink(path.c_str());
    return f;
}

pictures::Frame expected_pattern() {
    pictures::Frame f;
    f.pixels.resize(pictures::frame_width * pictures::frame_height);
    for (int y = 0; y < pictures::frame_height; ++y)
        for (int x = 0; x < pictures::frame_width; ++x) f.at(x, y) = pattern(x, y);
    return f;
}

TEST(PngFile, RowsPaddedBeyondThePixelsAreLeftOut) {
    pictures::GuardedSurface g =
        pictures::make_guarded_surface(pictures::frame_width, pictures::frame_height, 0);
    ASSERT_NE(g.surface, nullptr) << SDL_GetError();
    for (int y = 0; y < g.h; ++y)
        for (int x = 0; x < g.w; ++x) g.put(g.bytes, x, y, pattern(x, y));
    EXPECT_TRUE(pictures::frames_equal(written_and_read(g.surface.get(), "png-padded"),
                                       expected_pattern(), "png-padded"));
}

TEST(PngFile, ChannelsComeFromTheSurfacesFormat) {
    // Blue in the high byte, red in the low one, and an alpha channel that a PNG of RGB drops.
    pictures::Surface s(SDL_CreateRGBSurface(SDL_SWSURFACE, pictures::frame_width,
                                             pictures::frame_height, 32, 0x000000ff, 0x0000ff00,
                                             0x00ff0000, 0xff000000));
    ASSERT_NE(s, nullptr) << SDL_GetError();
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) {
            const std::uint32_t c = pattern(x, y);
            const std::uint32_t value = SDL_MapRGBA(s->format, Uint8(c >> 16), Uint8(c >> 8),
                                                    Uint8(c), static_cast<Uint8>(x));
            std::memcpy(static_cast<Uint8*>(s->pixels) + y * s->pitch + 4 * x, &value, 4);
        }
    EXPECT_TRUE(pictures::frames_equal(written_and_read(s.get(), "png-bgr"), expected_pattern(),
                                       "png-bgr"));
}

// What a PNG of 8-bit RGB cannot hold as it is: 16-bit pixels, and 32-bit ones of 10-bit
// channels, which the 8 bits of each channel read straight would get wrong.
TEST(PngFile, RefusesSurfacesOfOtherChannelsAndWritesNothing) {
    const struct {
        const char* what;
        int depth;
        Uint32 red, green, blue, alpha;
    } surfaces[] = {
        {"16-bit", 16, 0xf800, 0x07e0, 0x001f, 0},
        {"10-bit channels", 32, 0x3ff00000, 0x000ffc00, 0x000003ff, 0xc0000000},
    };
    for (const auto& c : surfaces) {
        SCOPED_TRACE(c.what);
        pictures::Surface s(
            SDL_CreateRGBSurface(SDL_SWSURFACE, 8, 8, c.depth, c.red, c.green, c.blue, c.alpha));
        ASSERT_NE(s, nullptr) << SDL_GetError();
        ASSERT_EQ(s->format->BitsPerPixel, c.depth);
        const std::string path = temporary_path("png-refused");
        std::string reason;
        EXPECT_FALSE(write_png(s.get(), path, reason));
        EXPECT_NE(reason, "");
        EXPECT_NE(::access(path.c_str(), F_OK), 0) << "a file was written";
    }
}

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A folder of the test's own, removed with what is in it.
struct Folder {
    Folder() {
        const fs::path base = fs::temp_directory_path();
        for (int n = 0; path.empty(); ++n) {
            const fs::path p =
                base / ("png-stale-" + std::to_string(::getpid()) + "-" + std::to_string(n));
            if (fs::create_directory(p)) path = p;
        }
    }
    ~Folder() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    std::set<std::string> names() const {
        std::set<std::string> found;
        for (const fs::directory_entry& e : fs::directory_iterator(path))
            found.insert(e.path().filename().string());
        return found;
    }
    fs::path path;
};

// The id of a process that has ended, and can name no other while this lives: on Windows the
// ended process's handle stays open, which keeps its id from being given again; on Linux ids
// come round again only after the whole range.
class EndedProcess {
public:
    EndedProcess() {
#ifdef _WIN32
        STARTUPINFOA start{};
        start.cb = sizeof start;
        PROCESS_INFORMATION info{};
        char command[] = "cmd.exe /c exit 0";
        if (CreateProcessA(nullptr, command, nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr,
                           nullptr, &start, &info)) {
            WaitForSingleObject(info.hProcess, INFINITE);
            CloseHandle(info.hThread);
            process_ = info.hProcess;
            pid = info.dwProcessId;
        }
#else
        const pid_t child = ::fork();
        if (child == 0) ::_exit(0);
        int status = 0;
        if (child > 0 && ::waitpid(child, &status, 0) == child)
            pid = static_cast<unsigned long>(child);
#endif
    }
    ~EndedProcess() {
#ifdef _WIN32
        if (process_ != nullptr) CloseHandle(process_);
#endif
    }
    EndedProcess(const EndedProcess&) = delete;
    EndedProcess& operator=(const EndedProcess&) = delete;
    unsigned long pid = 0;  // 0 if no process could be started

private:
#ifdef _WIN32
    HANDLE process_ = nullptr;
#endif
};

// Whose a file is, and how old, in the cases below.
enum class Owner { ended, running };

struct StaleCase {
    const char* what;
    std::string name_before, name_after;  // the file: name_before + the owner's id + name_after
    Owner owner;
    std::chrono::seconds age;
    bool removed;
};

// A save of `picture.png` beside files that look like its temporary files, or are.
const std::vector<StaleCase> stale_cases = {
    {"left by an ended process over a minute ago", "picture.png.tmp", "-0", Owner::ended, 70s,
     true},
    {"the last attempt's name", "picture.png.tmp", "-99", Owner::ended, 70s, true},
    {"an hour old", "picture.png.tmp", "-3", Owner::ended, 3600s, true},
    {"written less than a minute ago", "picture.png.tmp", "-0", Owner::ended, 45s, false},
    {"of a process that runs", "picture.png.tmp", "-0", Owner::running, 3600s, false},
    {"another file's", "other.png.tmp", "-0", Owner::ended, 3600s, false},
    {"a name that ends in it", "old-picture.png.tmp", "-0", Owner::ended, 3600s, false},
    {"a longer name", "picture.png.tmp", "-0.png", Owner::ended, 3600s, false},
    {"a letter in the attempt", "picture.png.tmp", "-1a", Owner::ended, 3600s, false},
    {"an attempt beyond the last", "picture.png.tmp", "-100", Owner::ended, 3600s, false},
    {"a leading zero", "picture.png.tmp0", "-0", Owner::ended, 3600s, false},
    {"no attempt", "picture.png.tmp", "", Owner::ended, 3600s, false},
    {"a sign", "picture.png.tmp+", "-0", Owner::ended, 3600s, false},
    {"upper case", "picture.png.TMP", "-0", Owner::ended, 3600s, false},
};

TEST(PngFileStaleTemporaries, TheNextSaveRemovesOnlyThoseOfEndedProcessesOverAMinuteOld) {
    const EndedProcess ended;
    ASSERT_NE(ended.pid, 0u) << "no process could be started";
    const unsigned long running = static_cast<unsigned long>(::getpid());
    pictures::Surface s(SDL_CreateRGBSurface(SDL_SWSURFACE, 8, 8, 32, 0xff0000, 0xff00, 0xff, 0));
    ASSERT_NE(s, nullptr) << SDL_GetError();
    for (const StaleCase& c : stale_cases) {
        SCOPED_TRACE(c.what);
        Folder folder;
        const std::string name = c.name_before +
                                 std::to_string(c.owner == Owner::ended ? ended.pid : running) +
                                 c.name_after;
        std::ofstream(folder.path / name) << "left over";
        fs::last_write_time(folder.path / name, fs::file_time_type::clock::now() - c.age);
        std::string reason;
        ASSERT_TRUE(write_png(s.get(), (folder.path / "picture.png").string(), reason)) << reason;
        std::set<std::string> expected = {"picture.png"};
        if (!c.removed) expected.insert(name);
        EXPECT_EQ(folder.names(), expected) << name;
    }
}

// Only regular files are removed; a folder so named stays.
TEST(PngFileStaleTemporaries, AFolderOfThatNameStays) {
    const EndedProcess ended;
    ASSERT_NE(ended.pid, 0u) << "no process could be started";
    pictures::Surface s(SDL_CreateRGBSurface(SDL_SWSURFACE, 8, 8, 32, 0xff0000, 0xff00, 0xff, 0));
    ASSERT_NE(s, nullptr) << SDL_GetError();
    Folder folder;
    const std::string name = "picture.png.tmp" + std::to_string(ended.pid) + "-0";
    fs::create_directory(folder.path / name);
    std::error_code error;
    fs::last_write_time(folder.path / name, fs::file_time_type::clock::now() - 3600s, error);
    if (error) GTEST_SKIP() << "cannot set a folder's time here: " << error.message();
    std::string reason;
    ASSERT_TRUE(write_png(s.get(), (folder.path / "picture.png").string(), reason)) << reason;
    EXPECT_EQ(folder.names(), (std::set<std::string>{"picture.png", name}));
}

// Text files beside the pictures: the bytes as they are (no line ends translated), whole or
// not at all, published together with the pictures of the same save.
TEST(TextFile, IsWrittenByteForByteAndReplacesAnEarlierFile) {
    Folder folder;
    const std::string path = (folder.path / "numbers.csv").string();
    std::ofstream(path) << "an older table, longer than the new one\n";
    const std::string text = std::string("x,y,value,residue\n-1,0,0,0\r\n\0,\xff\n", 32);
    std::string reason;
    ASSERT_TRUE(write_text(text, path, reason)) << reason;
    std::ifstream in(path, std::ios::binary);
    const std::string read((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_TRUE(read == text) << read;
    EXPECT_EQ(folder.names(), std::set<std::string>{"numbers.csv"});
    ASSERT_TRUE(write_text("", path, reason)) << reason;  // an empty file is a file
    EXPECT_EQ(fs::file_size(path), 0u);
}

TEST(TextFile, AFailureLeavesNoFileAndSaysWhy) {
    Folder folder;
    const std::string path = (folder.path / "missing" / "numbers.csv").string();
    std::string reason;
    EXPECT_FALSE(write_text("x,y\n", path, reason));
    EXPECT_EQ(reason, std::strerror(ENOENT));
    EXPECT_EQ(folder.names(), std::set<std::string>{});
}

TEST(TextFile, PicturesAndTablesOfOneSaveGoUnderTheirNamesTogether) {
    pictures::Surface s(SDL_CreateRGBSurface(SDL_SWSURFACE, 8, 8, 32, 0xff0000, 0xff00, 0xff, 0));
    ASSERT_NE(s, nullptr) << SDL_GetError();
    Folder folder;
    const std::string dir = folder.path.string();
    PictureSave save{"png_file_test", dir.c_str()};
    ASSERT_TRUE(add_picture(save, s.get(), "a.png"));
    ASSERT_TRUE(add_picture(save, s.get(), "b.png"));
    ASSERT_TRUE(add_text(save, "1\n", "a.csv"));
    ASSERT_TRUE(add_text(save, "2\n", "b.csv"));
    // Staged, not yet under their names.
    for (const char* name : {"a.png", "b.png", "a.csv", "b.csv"})
        EXPECT_EQ(folder.names().count(name), 0u) << name;
    ASSERT_TRUE(finish_pictures(save));
    EXPECT_EQ(folder.names(), (std::set<std::string>{"a.csv", "a.png", "b.csv", "b.png"}));
    std::ifstream a(folder.path / "b.csv");
    std::string line;
    std::getline(a, line);
    EXPECT_EQ(line, "2");

    // A fifth file is one too many: all of the save is dropped, the earlier files stay.
    PictureSave more{"png_file_test", dir.c_str()};
    for (const char* name : {"a.png", "b.png"}) ASSERT_TRUE(add_picture(more, s.get(), name));
    for (const char* name : {"a.csv", "b.csv"}) ASSERT_TRUE(add_text(more, "new\n", name));
    testing::internal::CaptureStderr();
    EXPECT_FALSE(add_text(more, "new\n", "c.csv"));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "png_file_test: cannot write " + dir + "/c.csv: too many pictures\n");
    EXPECT_EQ(folder.names(), (std::set<std::string>{"a.csv", "a.png", "b.csv", "b.png"}));
    std::ifstream again(folder.path / "b.csv");
    std::getline(again, line);
    EXPECT_EQ(line, "2");
}

}  // namespace
