#include "pictures.h"

#include <SDL.h>
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <initializer_list>

namespace pictures {
namespace {

long long tri(long long n) { return n * (n + 1) / 2; }  // T(-n - 1) = T(n) for every n

int floor_div(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

PointSet union_of_lines(std::initializer_list<std::array<int, 4>> lines) {
    PointSet set;
    for (const auto& [x0, y0, x1, y1] : lines)
        for (const Point& p : line_pixels(x0, y0, x1, y1)) set.insert(p);
    return set;
}

void paint(Frame& f, const PointSet& points, std::uint32_t value) {
    for (const auto& [x, y] : points) f.at(x, y) = value;
}

// Every pixel of the frame that `colour` accepts for its cell (by returning true and setting
// the value).
template <typename Colour>
void paint_cells(Frame& f, const Layout& layout, Colour colour) {
    for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.width; ++x) {
            const auto [cx, cy] = cell_at(x, y, layout);
            std::uint32_t c;
            if (colour(cx, cy, c)) f.at(x, y) = c;
        }
}

// One M x M grid of C x C cells with cell (0, 0) at the origin, cell (i, j) in the colour
// `colour` gives its residue; pixels off the frame are left out.
template <typename Colour>
void paint_grid(Frame& f, int modulus, int cell, int origin_x, int origin_y, Colour colour) {
    for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.width; ++x) {
            const int i = floor_div(x - origin_x, cell), j = floor_div(y - origin_y, cell);
            if (i >= 0 && j >= 0 && i < modulus && j < modulus)
                f.at(x, y) = colour(grid_residue(i, j, modulus));
        }
}

bool is_frame_surface(const SDL_Surface* s) {
    return s != nullptr && s->format->BitsPerPixel == 32 && s->format->Rmask == 0xff0000 &&
           s->format->Gmask == 0x00ff00 && s->format->Bmask == 0x0000ff;
}

void paint_clipped(Frame& f, const PointSet& points, std::uint32_t value) {
    for (const auto& [x, y] : points)
        if (x >= 0 && y >= 0 && x < f.width && y < f.height) f.at(x, y) = value;
}

}  // namespace

Frame filled(std::uint32_t value, int width, int height) {
    Frame f;
    f.width = width;
    f.height = height;
    f.pixels.assign(static_cast<std::size_t>(width) * height, value);
    return f;
}

int Layout::reach_x() const { return std::max(0, floor_div(width / 2 - 50, cell)); }
int Layout::reach_y() const { return std::max(0, floor_div(height / 2 - 20, cell)); }

std::vector<Point> line_pixels(int x0, int y0, int x1, int y1) {
    const int adx = std::abs(x1 - x0), ady = std::abs(y1 - y0);
    const int sx = x1 > x0 ? 1 : -1, sy = y1 > y0 ? 1 : -1;
    const bool steep = ady > adx;
    const int major = steep ? ady : adx, minor = steep ? adx : ady;
    std::vector<Point> pixels;
    for (int k = 0; k <= major; ++k) {
        const int m = major == 0 ? 0 : k * minor / major;  // non-negative, so / floors
        pixels.emplace_back(steep ? x0 + sx * m : x0 + sx * k, steep ? y0 + sy * k : y0 + sy * m);
    }
    return pixels;
}

const PointSet& diamond() {
    static const PointSet set = union_of_lines(
        {{575, 300, 400, 125}, {225, 300, 400, 125}, {575, 300, 400, 475}, {225, 300, 400, 475}});
    return set;
}

const PointSet& square() {
    static const PointSet set = union_of_lines(
        {{313, 213, 487, 213}, {313, 387, 487, 387}, {313, 213, 313, 387}, {487, 387, 487, 213}});
    return set;
}

Point cell_at(int x, int y, const Layout& l) {
    return {floor_div(x - l.centre_x(), l.cell), floor_div(l.centre_y() - y, l.cell)};
}

Palette seeded_palette(unsigned seed, int modulus) {
    std::srand(seed);
    Palette palette(modulus);
    for (std::uint32_t& c : palette) {
        const std::uint32_t blue = std::rand() % 250, green = std::rand() % 250;
        c = (std::rand() % 250u) << 16 | green << 8 | blue;
    }
    return palette;
}

int picture1_index(int cx, int cy, int modulus) { return ((cx * cx + cy * cy - 1) / 4) % modulus; }

int picture2_index(int cx, int cy, int modulus) {
    return static_cast<int>((tri(cx) + tri(cy)) % modulus);
}

std::uint32_t faded(std::uint32_t colour) {
    std::uint32_t out = 0;
    for (int shift : {16, 8, 0}) out |= (3 * 255 + (colour >> shift & 0xff)) / 4 << shift;
    return out;
}

Frame trisum_picture(int picture, const Palette& palette, const Layout& layout) {
    return trisum_picture(picture, palette, layout, {});
}

Frame trisum_picture(int picture, const Palette& palette, const Layout& layout, const Explored& e) {
    const int modulus = static_cast<int>(palette.size());
    const int rx = layout.reach_x(), ry = layout.reach_y();
    // The corner of lattice cell (0, 0), at the place (-dx, -dy).
    const int x0 = layout.centre_x() - layout.cell * e.dx;
    const int y0 = layout.centre_y() + layout.cell * e.dy;
    const auto colour = [&](int index) {
        return e.picked < 0 || index == e.picked ? palette[index] : faded(palette[index]);
    };
    Frame f = filled(white, layout.width, layout.height);
    paint_cells(f, layout, [&](int px, int py, std::uint32_t& c) {
        const long long x = px + e.dx, y = py + e.dy;
        if (std::abs(px) >= rx || std::abs(py) >= ry || (x + y) % 2 == 0) return false;
        c = colour(static_cast<int>((x * x + y * y - 1) / 4 % modulus));
        return true;
    });
    const int r = 25 * layout.cell;
    paint_clipped(f,
                  union_of_lines({{x0 + r, y0, x0, y0 - r},
                                  {x0 - r, y0, x0, y0 - r},
                                  {x0 + r, y0, x0, y0 + r},
                                  {x0 - r, y0, x0, y0 + r}}),
                  black);
    if (picture == 1) return f;
    paint_cells(f, layout, [&](int px, int py, std::uint32_t& c) {
        if (px < -rx || px >= rx || py < -ry || py >= ry) return false;
        c = colour(static_cast<int>((tri(px + e.dx) + tri(py + e.dy)) % modulus));
        return true;
    });
    const int h = 87 * layout.cell / 7;
    paint_clipped(f,
                  union_of_lines({{x0 - h, y0 - h, x0 + h, y0 - h},
                                  {x0 - h, y0 + h, x0 + h, y0 + h},
                                  {x0 - h, y0 - h, x0 - h, y0 + h},
                                  {x0 + h, y0 + h, x0 + h, y0 - h}}),
                  black);
    return f;
}

Frame trisum_picture1(const Palette& palette) { return trisum_picture(1, palette, {}); }

Frame trisum_picture2(const Palette& palette) {
    // Picture 2 covers every pixel picture 1 paints at the window's own layout.
    Frame f = filled(white);
    paint_cells(f, {}, [&](int cx, int cy, std::uint32_t& c) {
        if (cx < -50 || cx > 49 || cy < -40 || cy > 39) return false;
        c = palette[picture2_index(cx, cy, static_cast<int>(palette.size()))];
        return true;
    });
    paint(f, square(), black);
    return f;
}

int grid_residue(int i, int j, int modulus) {
    return static_cast<int>((tri(i) + tri(j)) % modulus);
}

std::uint32_t grey(int level) {
    const auto g = static_cast<std::uint32_t>(level);
    return g << 16 | g << 8 | g;
}

Frame trigrid_first(int modulus, int cell, int width, int height) {
    Frame f = filled(white, width, height);
    paint_grid(f, modulus, cell, 10, 10, [&](int k) { return grey(k * 255 / (modulus - 1)); });
    return f;
}

Frame trigrid_final(int modulus, int cell, int width, int height) {
    Frame f = trigrid_first(modulus, cell, width, height);
    paint_grid(f, modulus, cell, modulus * cell + 20, 10,
               [](int k) { return k % 2 ? white : black; });
    return f;
}

Frame trigrid_explored(int modulus, int cell, int width, int height, int left, int top,
                       int picked) {
    const auto colour = [picked](int k, std::uint32_t c) {
        return picked < 0 || k == picked ? c : faded(c);
    };
    Frame f = filled(white, width, height);
    paint_grid(f, modulus, cell, left, top,
               [&](int k) { return colour(k, grey(k * 255 / (modulus - 1))); });
    paint_grid(f, modulus, cell, left + modulus * cell + 10, top,
               [&](int k) { return colour(k, k % 2 ? white : black); });
    return f;
}

void SurfaceDeleter::operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }

Surface make_surface(int width, int height) {
    return Surface(
        SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 32, 0xff0000, 0x00ff00, 0x0000ff, 0));
}

void GuardedSurface::put(std::vector<std::uint8_t>& copy, int x, int y, std::uint32_t value) const {
    if (x < 0 || y < 0 || x >= w || y >= h) return;
    std::memcpy(&copy[offset(x, y)], &value, sizeof value);
}

GuardedSurface make_guarded_surface(int w, int h, std::uint32_t value) {
    GuardedSurface g;
    g.w = w;
    g.h = h;
    g.pitch = 4 * w + 12;
    g.bytes.assign(GuardedSurface::guard + h * g.pitch + GuardedSurface::guard,
                   GuardedSurface::guard_byte);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) g.put(g.bytes, x, y, value);
    // The vector's storage stays put when the GuardedSurface is moved.
    g.surface.reset(SDL_CreateRGBSurfaceFrom(g.bytes.data() + GuardedSurface::guard, w, h, 32,
                                             g.pitch, 0xff0000, 0x00ff00, 0x0000ff, 0));
    return g;
}

::testing::AssertionResult GuardedSurface::matches(
    const std::vector<std::uint8_t>& expected) const {
    if (bytes == expected) return ::testing::AssertionSuccess();
    if (bytes.size() != expected.size())
        return ::testing::AssertionFailure()
               << "buffers of " << bytes.size() << " and " << expected.size() << " bytes";
    int first = -1, count = 0;
    for (int k = 0; k < static_cast<int>(bytes.size()); ++k)
        if (bytes[k] != expected[k]) {
            if (first < 0) first = k;
            ++count;
        }
    auto failure = ::testing::AssertionFailure()
                   << count << " bytes differ; the first, byte " << first << ", is ";
    const int row = (first - guard) / pitch, column = (first - guard) % pitch;
    if (first < guard || row >= h) return failure << "a guard byte";
    if (column >= 4 * w) return failure << "padding at the end of row " << row;
    return failure << "in pixel (" << column / 4 << ", " << row << ")";
}

std::uint32_t read_pixel(const SDL_Surface* s, int x, int y) {
    std::uint32_t v;
    std::memcpy(&v, static_cast<const Uint8*>(s->pixels) + y * s->pitch + 4 * x, sizeof v);
    return v;
}

void fill(SDL_Surface* s, std::uint32_t value) {
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x)
            std::memcpy(static_cast<Uint8*>(s->pixels) + y * s->pitch + 4 * x, &value,
                        sizeof value);
}

PointSet pixels_with(const SDL_Surface* s, std::uint32_t value, std::uint32_t background,
                     int* others) {
    PointSet found;
    *others = 0;
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) {
            const std::uint32_t v = read_pixel(s, x, y);
            if (v == value)
                found.emplace(x, y);
            else if (v != background)
                ++*others;
        }
    return found;
}

Frame frame_of(const SDL_Surface* s) {
    if (!is_frame_surface(s)) return Frame{0, 0, {}};
    Frame f = filled(0, s->w, s->h);
    for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.width; ++x) f.at(x, y) = read_pixel(s, x, y);
    return f;
}

AreaPaint paint_into_area(const std::function<void(SDL_Surface*)>& paint, const Frame& expected,
                          int below) {
    const Surface surface = make_surface(expected.width, expected.height + below);
    if (surface == nullptr) {
        ADD_FAILURE() << SDL_GetError();
        return {-1, -1};
    }
    constexpr std::uint32_t untouched = 0x123456;
    fill(surface.get(), untouched);
    paint(surface.get());
    const Frame f = frame_of(surface.get());
    AreaPaint result;
    for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.width; ++x) {
            if (y < expected.height && f.at(x, y) != expected.at(x, y)) ++result.differing;
            if (y >= expected.height && f.at(x, y) != untouched) ++result.touched;
        }
    return result;
}

Frame read_png(const std::string& path, std::string& error) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        error = image.message;
        return {};
    }
    if (image.format != PNG_FORMAT_RGB) {
        error = "a picture of " + std::to_string(image.width) + " x " +
                std::to_string(image.height) + " pixels in format " + std::to_string(image.format) +
                ", not 8-bit RGB";
        png_image_free(&image);
        return {};
    }
    std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
        error = image.message;
        return {};
    }
    Frame f = filled(0, static_cast<int>(image.width), static_cast<int>(image.height));
    for (std::size_t i = 0; i < f.pixels.size(); ++i)
        f.pixels[i] =
            std::uint32_t{rgb[3 * i]} << 16 | std::uint32_t{rgb[3 * i + 1]} << 8 | rgb[3 * i + 2];
    return f;
}

std::string png_bytes(const Frame& frame) {
    std::string bytes;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    std::vector<png_byte> row(3 * static_cast<std::size_t>(frame.width));
    if (setjmp(png_jmpbuf(png))) {  // libpng's own error, said on standard error
        png_destroy_write_struct(&png, &info);
        return "";
    }
    png_set_write_fn(
        png, &bytes,
        [](png_structp p, png_bytep data, png_size_t length) {
            static_cast<std::string*>(png_get_io_ptr(p))
                ->append(reinterpret_cast<const char*>(data), length);
        },
        nullptr);
    png_set_IHDR(png, info, static_cast<png_uint_32>(frame.width),
                 static_cast<png_uint_32>(frame.height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < frame.height; ++y) {
        for (int x = 0; x < frame.width; ++x) {
            const std::uint32_t p = frame.at(x, y);
            row[3 * x] = static_cast<png_byte>(p >> 16);
            row[3 * x + 1] = static_cast<png_byte>(p >> 8);
            row[3 * x + 2] = static_cast<png_byte>(p);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return bytes;
}

std::string save_frame(const Frame& frame, const std::string& name) {
    // Named after the running test too, so that cases failing at once (ctest --parallel) keep
    // their pictures apart: "Suite.Case-name.ppm", with the '/' of a parameterised name as '-'.
    std::string test;
    if (const auto* info = ::testing::UnitTest::GetInstance()->current_test_info()) {
        test = std::string(info->test_suite_name()) + "." + info->name() + "-";
        for (char& c : test)
            if (c == '/') c = '-';
    }
    const char* dir = std::getenv("TMPDIR");
    std::string path = std::string(dir && *dir ? dir : "/tmp") + "/" + test + name + ".ppm";
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << frame.width << " " << frame.height << "\n255\n";
    for (const std::uint32_t p : frame.pixels) {
        const char rgb[3] = {char(p >> 16), char(p >> 8), char(p)};
        out.write(rgb, 3);
    }
    return path;
}

namespace {

// Where two frames differ, as "(x, y): got 0x..., want 0x... (N pixels differ)", or "" when
// they are equal.
std::string first_difference(const Frame& actual, const Frame& expected) {
    const std::size_t size = static_cast<std::size_t>(expected.width) * expected.height;
    if (actual.width != expected.width || actual.height != expected.height ||
        actual.pixels.size() != size || expected.pixels.size() != size)
        return "frames of " + std::to_string(actual.width) + " x " + std::to_string(actual.height) +
               " and " + std::to_string(expected.width) + " x " + std::to_string(expected.height) +
               " (" + std::to_string(actual.pixels.size()) + " and " +
               std::to_string(expected.pixels.size()) + " pixels)";
    int differing = 0;
    char text[128] = "";
    for (int y = 0; y < expected.height; ++y)
        for (int x = 0; x < expected.width; ++x)
            if (actual.at(x, y) != expected.at(x, y) && differing++ == 0)
                std::snprintf(text, sizeof text, "(%d, %d): got 0x%06x, want 0x%06x", x, y,
                              static_cast<unsigned>(actual.at(x, y)),
                              static_cast<unsigned>(expected.at(x, y)));
    if (differing == 0) return "";
    return std::string(text) + " (" + std::to_string(differing) + " pixels differ)";
}

}  // namespace

namespace {

// Where the frames differ, red on a faded copy of the expected frame.
Frame difference_image(const Frame& actual, const Frame& expected) {
    Frame diff = filled(0, expected.width, expected.height);
    for (std::size_t i = 0; i < diff.pixels.size(); ++i) {
        const std::uint32_t e = expected.pixels[i];
        const std::uint32_t faded =
            ((e >> 2) & 0x3f3f3f) + 0xbfbfbf;  // a quarter of it on light grey
        diff.pixels[i] = actual.pixels[i] == e ? faded : 0xff0000;
    }
    return diff;
}

}  // namespace

::testing::AssertionResult frames_equal(const Frame& actual, const Frame& expected,
                                        const std::string& name) {
    const std::string difference = first_difference(actual, expected);
    if (difference.empty()) return ::testing::AssertionSuccess();
    auto failure = ::testing::AssertionFailure() << name << " differs at " << difference;
    if (actual.width != expected.width || actual.height != expected.height ||
        actual.pixels.size() != expected.pixels.size())
        return failure;
    return failure << "\n  actual:     " << save_frame(actual, name + "-actual")
                   << "\n  expected:   " << save_frame(expected, name + "-expected")
                   << "\n  difference: "
                   << save_frame(difference_image(actual, expected), name + "-diff")
                   << " (red where they differ)";
}

}  // namespace pictures
