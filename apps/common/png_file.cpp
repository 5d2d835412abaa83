#include "png_file.h"

#include <unistd.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

#include "file_system.h"
#include "png_library.h"

namespace {

// libpng's functions: stage_png has loaded them before any of these run.
const PngLibrary& libpng() {
    std::string unused;
    return *png_library(unused);
}

// png_error and png_longjmp leave by longjmp; called through pointers, the compiler cannot
// know that they never return.
[[noreturn]] void fail(png_structp png, png_const_charp message) {
    libpng().error(png, message);
    std::abort();
}

// Where libpng's output goes, and what went wrong with it.
struct Sink {
    int fd;
    int error;          // errno of the first failed write, or 0
    char message[200];  // libpng's own complaint, when it had one
};

void write_bytes(png_structp png, png_bytep data, png_size_t length) {
    Sink& sink = *static_cast<Sink*>(libpng().get_io_ptr(png));
    while (length > 0) {
        const ssize_t n = ::write(sink.fd, data, length);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            sink.error = n < 0 ? errno : EIO;
            fail(png, "write failed");
        }
        data += n;
        length -= static_cast<png_size_t>(n);
    }
}

void flush_nothing(png_structp) {}  // the bytes go straight to the descriptor

[[noreturn]] void on_error(png_structp png, png_const_charp message) {
    Sink& sink = *static_cast<Sink*>(libpng().get_error_ptr(png));
    std::snprintf(sink.message, sizeof sink.message, "%s", message);
    libpng().longjmp(png, 1);
    std::abort();
}

void on_warning(png_structp, png_const_charp) {}

// Where a surface keeps each 8-bit channel of its pixels: the shifts of red, green and blue.
struct Channels {
    int red, green, blue;
};

// The shifts of `format`'s channels; false unless each is 8 bits wide.
bool channels_of(const SDL_PixelFormat& format, Channels& channels) {
    const auto eight_bits = [](Uint32 mask, Uint8 shift) { return mask == 0xffu << shift; };
    if (!eight_bits(format.Rmask, format.Rshift) || !eight_bits(format.Gmask, format.Gshift) ||
        !eight_bits(format.Bmask, format.Bshift))
        return false;
    channels = {format.Rshift, format.Gshift, format.Bshift};
    return true;
}

// Row `y` of the 32-bit `surface` as 3 bytes a pixel, red, green, blue, into `row`: read
// straight from the pixels: a call of SDL_GetRGB for each pixel took a fifth of a save's time.
void rgb_row(const SDL_Surface* surface, Channels channels, int y, png_bytep row) {
    const Uint8* pixel = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
    for (int x = 0; x < surface->w; ++x, pixel += 4, row += 3) {
        Uint32 value;
        std::memcpy(&value, pixel, sizeof value);
        row[0] = static_cast<png_byte>(value >> channels.red);
        row[1] = static_cast<png_byte>(value >> channels.green);
        row[2] = static_cast<png_byte>(value >> channels.blue);
    }
}

// The whole PNG into sink.fd; false on any failure, with sink saying why. Only plain data
// lives here, as libpng leaves by longjmp; `row` (3 bytes a pixel) is the caller's.
bool encode(const SDL_Surface* surface, Channels channels, Sink& sink, png_bytep row) {
    const PngLibrary& lib = libpng();
    png_structp png = lib.create_write_struct(PNG_LIBPNG_VER_STRING, &sink, on_error, on_warning);
    if (png == nullptr) {
        sink.error = ENOMEM;
        return false;
    }
    png_infop info = lib.create_info_struct(png);
    // png_jmpbuf(png), through the table.
    if (info == nullptr || setjmp(*lib.set_longjmp_fn(png, std::longjmp, sizeof(std::jmp_buf)))) {
        lib.destroy_write_struct(&png, &info);
        if (sink.error == 0 && sink.message[0] == '\0') sink.error = ENOMEM;
        return false;
    }
    lib.set_write_fn(png, &sink, write_bytes, flush_nothing);
    lib.set_IHDR(png, info, static_cast<png_uint_32>(surface->w),
                 static_cast<png_uint_32>(surface->h), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    lib.write_info(png, info);
    for (int y = 0; y < surface->h; ++y) {
        rgb_row(surface, channels, y, row);
        lib.write_row(png, row);
    }
    lib.write_end(png, info);
    lib.destroy_write_struct(&png, &info);
    return true;
}

// Temporary names are "<path>.tmp<pid>-<attempt>": the process that made one is named in it, so
// that a later save can tell a file left by a process that was killed from one still being
// written.
constexpr const char temporary_mark[] = ".tmp";
constexpr unsigned long long temporary_attempts = 100;
// A temporary file this much older than now whose process has ended is left over. The age
// guards a file that a process of another machine or PID namespace is writing into a shared
// folder, whose id means nothing here: a picture takes milliseconds to write.
constexpr std::time_t stale_after_seconds = 60;

// A name beside `path` that no one else has, made by `make` (which creates the file or gives it
// that name): false with errno set when none could be had.
template <class Make>
bool take_temporary_name(const std::string& path, std::string& temporary, Make&& make) {
    for (unsigned long long attempt = 0; attempt < temporary_attempts; ++attempt) {
        temporary =
            path + temporary_mark + std::to_string(::getpid()) + "-" + std::to_string(attempt);
        if (make(temporary.c_str())) return true;
        if (errno != EEXIST) break;
    }
    temporary.clear();
    return false;
}

// The number in `digits` if std::to_string writes it so (no sign, no leading zero, at most ten
// digits); false for anything else.
bool read_number(const std::string& digits, unsigned long long& value) {
    if (digits.empty() || digits.size() > 10 || (digits[0] == '0' && digits.size() > 1))
        return false;
    value = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') return false;
        value = 10 * value + static_cast<unsigned>(c - '0');
    }
    return true;
}

// The process named in `rest`, what a temporary name adds to the name of its file; false when
// take_temporary_name would never have written `rest`.
bool temporary_owner(const std::string& rest, unsigned long& pid) {
    const std::size_t mark = sizeof temporary_mark - 1;
    const std::size_t dash = rest.find('-', mark);
    unsigned long long owner = 0, attempt = 0;
    if (rest.compare(0, mark, temporary_mark) != 0 || dash == std::string::npos ||
        !read_number(rest.substr(mark, dash - mark), owner) ||
        !read_number(rest.substr(dash + 1), attempt) || owner == 0 || owner > 0xffffffffu ||
        attempt >= temporary_attempts)
        return false;
    pid = static_cast<unsigned long>(owner);
    return true;
}

// Removes the temporary files of `path` that a process killed while saving left behind: those
// older than stale_after_seconds whose process no longer runs. What cannot be removed stays,
// which harms nothing but the room it takes.
void remove_stale_temporaries(const std::string& path) {
    const std::time_t now = std::time(nullptr);
    for (const FileBeside& file : files_beside(path, temporary_mark)) {
        unsigned long owner = 0;
        if (temporary_owner(file.rest, owner) && now - file.written > stale_after_seconds &&
            !process_runs(owner))
            ::unlink(file.path.c_str());
    }
}

}  // namespace

bool stage_png(const SDL_Surface* surface, const std::string& path, StagedPng& staged,
               std::string& reason) {
    staged = StagedPng{path, -1, ""};
    Channels channels{};
    if (surface->format->BytesPerPixel != 4 || !channels_of(*surface->format, channels)) {
        reason = "not a 32-bit surface of 8-bit channels";
        return false;
    }
    if (png_library(reason) == nullptr) return false;
    remove_stale_temporaries(path);
    Sink sink{create_unnamed_file(path), 0, ""};
    const bool unnamed = sink.fd >= 0;
    if (!unnamed && !take_temporary_name(path, staged.temporary, [&](const char* name) {
            sink.fd = create_new_file(name);
            return sink.fd >= 0;
        })) {
        reason = std::strerror(errno);
        return false;
    }
    std::vector<png_byte> row(3 * static_cast<std::size_t>(surface->w));
    bool ok = encode(surface, channels, sink, row.data());
    // The first of these calls to fail says why; each runs only while all went well.
    const auto step = [&](bool done) {
        if (done) return;
        ok = false;
        sink.error = errno;
    };
    // On the disk before it gets its name, so that the name never stands for a partial file;
    // a late write error (a full disk, a quota) shows here or at close.
    if (ok) step(sync_file(sink.fd));
    if (unnamed && ok) {
        staged.fd = sink.fd;  // closed once it has its name
        return true;
    }
    const bool closed = ::close(sink.fd) == 0;
    if (ok) step(closed);
    if (ok) return true;
    reason = sink.error != 0 ? std::strerror(sink.error) : sink.message;
    discard_png(staged);
    return false;
}

bool publish_pngs(StagedPng* staged, int count, int& failed, std::string& reason) {
    // Picture `index` failed; those from `first_dropped` on go, the ones before stay renamed.
    const auto fail = [&](int index, int first_dropped) {
        failed = index;
        reason = std::strerror(errno);
        for (int i = first_dropped; i < count; ++i) discard_png(staged[i]);
        return false;
    };
    for (int i = 0; i < count; ++i) {
        const int fd = staged[i].fd;
        if (fd < 0) continue;
        if (!take_temporary_name(staged[i].path, staged[i].temporary,
                                 [fd](const char* name) { return name_file(fd, name); }))
            return fail(i, 0);
        staged[i].fd = -1;
        if (::close(fd) != 0) return fail(i, 0);
    }
    for (int i = 0; i < count; ++i) {
        if (!replace_file(staged[i].temporary.c_str(), staged[i].path.c_str())) return fail(i, i);
        staged[i].temporary.clear();
    }
    return true;
}

void discard_png(StagedPng& staged) {
    if (staged.fd >= 0) ::close(staged.fd);
    if (!staged.temporary.empty()) ::unlink(staged.temporary.c_str());
    staged.fd = -1;
    staged.temporary.clear();
}

bool write_png(const SDL_Surface* surface, const std::string& path, std::string& reason) {
    StagedPng staged;
    int failed = 0;
    return stage_png(surface, path, staged, reason) && publish_pngs(&staged, 1, failed, reason);
}

bool stage_text(const std::string& text, const std::string& path, StagedPng& staged,
                std::string& reason) {
    staged = StagedPng{path, -1, ""};
    remove_stale_temporaries(path);
    int fd = create_unnamed_file(path);
    const bool unnamed = fd >= 0;
    if (!unnamed && !take_temporary_name(path, staged.temporary, [&fd](const char* name) {
            fd = create_new_file(name);
            return fd >= 0;
        })) {
        reason = std::strerror(errno);
        return false;
    }
    // As for a picture: on the disk before it gets its name; the first failure says why.
    int error = 0;
    for (std::size_t done = 0; done < text.size() && error == 0;) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) error = n < 0 ? errno : EIO;
        if (n > 0) done += static_cast<std::size_t>(n);
    }
    if (error == 0 && !sync_file(fd)) error = errno;
    if (error == 0 && unnamed) {
        staged.fd = fd;  // closed once it has its name
        return true;
    }
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error == 0) return true;
    reason = std::strerror(error);
    discard_png(staged);
    return false;
}

bool write_text(const std::string& text, const std::string& path, std::string& reason) {
    StagedPng staged;
    int failed = 0;
    return stage_text(text, path, staged, reason) && publish_pngs(&staged, 1, failed, reason);
}
