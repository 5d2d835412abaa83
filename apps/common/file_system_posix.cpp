#include "file_system.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

int create_new_file(const char* path) {
    return ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
}

bool sync_file(int fd) { return ::fsync(fd) == 0; }

bool replace_file(const char* from, const char* to) { return std::rename(from, to) == 0; }
