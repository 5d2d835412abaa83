// What the tests of the Windows build under wine share: where that build is, and a fixture
// that skips, saying why, until tools/windows.sh has made it.
#pragma once

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdint>
#include <string>

#include "pictures.h"
#include "process.h"

namespace wine {

using namespace std::chrono_literals;

inline const std::string windows_build = WINDOWS_BUILD_DIR;
inline const std::string programs = windows_build + "/suite/bin/";
inline const std::string prefix = windows_build + "/wine";

// A wine start costs a second or more, and much more on a loaded machine.
constexpr auto patience = 120s;

inline bool exists(const std::string& path) {
    struct stat s;
    return ::stat(path.c_str(), &s) == 0;
}

inline bool wine_installed() {
    support::RunOptions options;
    options.input = "command -v wine >/dev/null";
    return support::run_program("/bin/sh", options).exit_code == 0;
}

// trisum_view's palette as the Windows C runtime makes it: its rand() is the linear
// congruential generator x' = 214013 x + 2531011 (mod 2^32), giving bits 16 to 30 of x'.
inline pictures::Palette windows_palette(unsigned seed) {
    std::uint32_t x = seed;
    const auto draw = [&x] {
        x = x * 214013u + 2531011u;
        return (x >> 16) & 0x7fff;
    };
    pictures::Palette palette(pictures::palette_size);
    for (std::uint32_t& c : palette) {
        const std::uint32_t blue = draw() % 250, green = draw() % 250;
        c = (draw() % 250) << 16 | green << 8 | blue;
    }
    return palette;
}

class Wine : public ::testing::Test {
public:
    /// `program`.exe of the Windows build, started under wine with wine_run.sh.
    static support::Launch under_wine(const std::string& program) {
        support::Launch launch;
        launch.argv = {WINE_RUN, prefix, programs + program + ".exe"};
        // Only the window test shows anything: one wine desktop per prefix, on one display.
        launch.unset_env = {"DISPLAY"};
        return launch;
    }

protected:
    void SetUp() override {
        if (!wine_installed()) GTEST_SKIP() << "wine is not installed";
        if (!exists(programs + "triples_1000.exe") || !exists(prefix + "/system.reg"))
            GTEST_SKIP() << "no Windows build in " << windows_build
                         << ": tools/windows.sh makes it (it needs mingw-w64 and wine)";
    }
};

}  // namespace wine
