// The viewers of the Windows build under wine with --save: the PNG files they write (in binary
// mode, replacing earlier ones) against the expected pictures, with the colours of the Windows
// C runtime's rand().
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "pictures.h"
#include "process.h"
#include "wine_session.h"

namespace {

using namespace std::chrono_literals;
using wine::patience;
using wine::Wine;

// trisum_view's palette as the Windows C runtime makes it: its rand() is the linear
// congruential generator x' = 214013 x + 2531011 (mod 2^32), giving bits 16 to 30 of x'.
pictures::Palette windows_palette(unsigned seed) {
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

class WineSave : public Wine {
protected:
    void SetUp() override {
        Wine::SetUp();
        char pattern[] = "/tmp/wine-save-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        folder = pattern;
    }
    void TearDown() override {
        if (!folder.empty()) std::system(("rm -rf '" + folder + "'").c_str());
    }

    // Runs `program` with `args` to its end: status 0 and nothing on standard error.
    void save(const std::string& program, std::vector<std::string> args) {
        support::Launch launch = under_wine(program);
        launch.argv.insert(launch.argv.end(), args.begin(), args.end());
        launch.err = {support::Stream::pipe};
        support::Child child(launch);
        const auto status = child.reap(patience);
        ASSERT_TRUE(status) << "still running";
        EXPECT_EQ(status->exit_code, 0) << support::read_for(child.error(), 0ms);
    }

    ::testing::AssertionResult file_shows(const std::string& name, const pictures::Frame& expected) {
        std::string error;
        const pictures::Frame f = pictures::read_png(folder + "/" + name, error);
        if (!error.empty()) return ::testing::AssertionFailure() << name << ": " << error;
        return pictures::frames_equal(f, expected, "wine-" + name);
    }

    std::string folder;
};

TEST_F(WineSave, TrigridViewWritesBothGrids) {
    // An earlier file is replaced, as on Linux (the C runtime's rename would refuse).
    ASSERT_EQ(std::system(("echo old > '" + folder + "/trigrid_view.png'").c_str()), 0);
    save("trigrid_view", {"--save", folder});
    EXPECT_TRUE(file_shows("trigrid_view.png", pictures::trigrid_final()));
}

TEST_F(WineSave, TrisumViewWritesBothPicturesWithTheWindowsColoursOfItsSeed) {
    const unsigned seed = 1234;
    save("trisum_view", {"--seed", std::to_string(seed), "--save", folder});
    const pictures::Palette palette = windows_palette(seed);
    ASSERT_NE(palette, pictures::seeded_palette(seed)) << "the C libraries' rand() differ";
    EXPECT_TRUE(file_shows("trisum_view-1.png", pictures::trisum_picture1(palette)));
    EXPECT_TRUE(file_shows("trisum_view-2.png", pictures::trisum_picture2(palette)));
}

}  // namespace
