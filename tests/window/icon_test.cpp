// Each viewer's window carries the icon its menu entry names: the pixels of the icon file.
#include "viewer_fixture.h"
#include "window_icon.h"

#include <gtest/gtest.h>

#include <string>

namespace viewers {
namespace {

using namespace std::chrono_literals;

class WindowIcon : public Viewer, public ::testing::WithParamInterface<const Program*> {};

INSTANTIATE_TEST_SUITE_P(Viewers, WindowIcon, ::testing::Values(&trisum_view, &trigrid_view),
                         [](const auto& info) { return std::string(info.param->name); });

// The file's pixels as 8-bit RGB triples, read by ImageMagick (independent of the programs).
std::string rgb_of_png(const std::string& path, int width, int height) {
    support::Launch launch;
    launch.argv = {"convert", path, "-depth", "8", "rgb:-"};
    launch.out = {support::Stream::pipe};
    support::Child convert(launch);
    const std::size_t size = static_cast<std::size_t>(width) * height * 3;
    std::string rgb = support::read_for(convert.output(), 20s, size);
    const auto status = convert.reap(20s);
    if (!status || status->exit_code != 0) return {};
    return rgb;
}

TEST_P(WindowIcon, HoldsThePixelsOfTheIconFile) {
    constexpr int size = 128;  // the window's icon is the 128 x 128 file
    const Program& program = *GetParam();
    const std::string file = std::string(ICON_DIR) + "/128x128/" + program.name + ".png";
    const std::string rgb = rgb_of_png(file, size, size);
    ASSERT_EQ(rgb.size(), std::size_t{size * size * 3}) << "cannot read " << file;

    start(program);
    ASSERT_FALSE(HasFailure());
    // The window is found by its name, which SDL sets before the icon: wait for the icon.
    window::Icon icon;
    window::eventually([&] {
        icon = window::window_icon(server.display(), w);
        return icon.width != 0;
    });
    ASSERT_EQ(icon.width, size) << program.name << "'s window has no icon of the file's size";
    ASSERT_EQ(icon.height, size);
    int differ = 0;
    std::string first;
    for (int i = 0; i < size * size; ++i) {
        const std::uint32_t want = 0xff000000u | static_cast<unsigned char>(rgb[3 * i]) << 16 |
                                   static_cast<unsigned char>(rgb[3 * i + 1]) << 8 |
                                   static_cast<unsigned char>(rgb[3 * i + 2]);
        if (icon.argb[i] == want) continue;
        if (differ++ == 0)
            first = "(" + std::to_string(i % size) + ", " + std::to_string(i / size) + "): got " +
                    ::testing::PrintToString(icon.argb[i]) + ", want " +
                    ::testing::PrintToString(want);
    }
    EXPECT_EQ(differ, 0) << differ << " pixels differ from " << file << ", first at " << first;
}

}  // namespace
}  // namespace viewers
