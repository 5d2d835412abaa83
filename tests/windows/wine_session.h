// What the tests of the Windows build under wine share: where that build is, and a fixture
// that skips, saying why, until tools/windows.sh has made it.
#pragma once

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <string>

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

class Wine : public ::testing::Test {
protected:
    void SetUp() override {
        if (!wine_installed()) GTEST_SKIP() << "wine is not installed";
        if (!exists(programs + "triples_1000.exe") || !exists(prefix + "/system.reg"))
            GTEST_SKIP() << "no Windows build in " << windows_build
                         << ": tools/windows.sh makes it (it needs mingw-w64 and wine)";
    }

    /// `program`.exe of the Windows build, started under wine with wine_run.sh.
    static support::Launch under_wine(const std::string& program) {
        support::Launch launch;
        launch.argv = {WINE_RUN, prefix, programs + program + ".exe"};
        // Only the window test shows anything: one wine desktop per prefix, on one display.
        launch.unset_env = {"DISPLAY"};
        return launch;
    }
};

}  // namespace wine
