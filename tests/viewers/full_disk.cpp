// LD_PRELOAD shim for the save tests: a file system that fills up. Writes to regular files
// succeed until FULL_DISK_AFTER bytes (default 0) have been written in all, then fail with
// ENOSPC, as on a full disk; every other write (pipes, terminals) goes through unchanged.
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace {

using WriteFunction = ssize_t (*)(int, const void*, size_t);

size_t room_left() {
    static const size_t room = [] {
        const char* after = std::getenv("FULL_DISK_AFTER");
        return after != nullptr ? static_cast<size_t>(std::strtoull(after, nullptr, 10)) : 0;
    }();
    return room;
}

size_t written = 0;

}  // namespace

extern "C" ssize_t write(int fd, const void* data, size_t length) {
    static const auto next = reinterpret_cast<WriteFunction>(dlsym(RTLD_NEXT, "write"));
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return next(fd, data, length);
    if (written >= room_left()) {
        errno = ENOSPC;
        return -1;
    }
    // As a file system does when it fills mid-write: part of the data, then ENOSPC next time.
    if (length > room_left() - written) length = room_left() - written;
    const ssize_t n = next(fd, data, length);
    if (n > 0) written += static_cast<size_t>(n);
    return n;
}
