// What a player must tell apart at a glance, measured on the compiled art:
// every box and sliding box against every wall style and against the floor,
// the hole against the floor, the filled holes against the boxes, the walls
// against the floor (their mean, their every edge pixel, and a wall one cell
// thick in a real world), and the logo's bands and outline.
//
// Two tiles side by side meet along one line of pixels each; the mean
// colour of the one line is held against the mean colour of the other. They
// read as apart when their luminance ratio is at least 1.5 : 1 or their
// CIEDE2000 difference at least 20.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <set>
#include <string>
#include <vector>

#include "assets/art.h"
#include "assets/palette.h"
#include "assets/worlds.h"

namespace {

struct Rgb {
    double r = 0, g = 0, b = 0;  // 0..255
};

struct Lab {
    double l = 0, a = 0, b = 0;
};

Rgb colour_of(uint8_t index)
{
    const uint32_t value = palette[index];
    return {static_cast<double>((value >> 16) & 0xFF), static_cast<double>((value >> 8) & 0xFF),
            static_cast<double>(value & 0xFF)};
}

Rgb mean_colour(const std::vector<uint8_t>& indices)
{
    Rgb sum;
    for (const uint8_t index : indices) {
        const Rgb c = colour_of(index);
        sum.r += c.r;
        sum.g += c.g;
        sum.b += c.b;
    }
    const auto n = static_cast<double>(indices.size());
    return {sum.r / n, sum.g / n, sum.b / n};
}

double linear(double channel)
{
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(const Rgb& c)
{
    return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}

// The ratio of the lighter to the darker, as screen contrast is measured.
double luminance_ratio(double l1, double l2)
{
    return (std::max(l1, l2) + 0.05) / (std::min(l1, l2) + 0.05);
}

// sRGB (D65) to CIE L*a*b*.
Lab to_lab(const Rgb& c)
{
    const double r = linear(c.r), g = linear(c.g), b = linear(c.b);
    const double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047;
    const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    const double z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
    const auto f = [](double t) { return t > 216.0 / 24389.0 ? std::cbrt(t) : (24389.0 / 27.0 * t + 16.0) / 116.0; };
    return {116.0 * f(y) - 16.0, 500.0 * (f(x) - f(y)), 200.0 * (f(y) - f(z))};
}

double degrees(double radians)
{
    return radians * 180.0 / std::numbers::pi;
}
double radians(double degrees)
{
    return degrees * std::numbers::pi / 180.0;
}

// The CIEDE2000 colour difference (Sharma, Wu and Dalal's formulation).
double ciede2000(const Lab& p, const Lab& q)
{
    const double c_mean = (std::hypot(p.a, p.b) + std::hypot(q.a, q.b)) / 2.0;
    const double c7 = std::pow(c_mean, 7.0);
    const double g = 0.5 * (1.0 - std::sqrt(c7 / (c7 + std::pow(25.0, 7.0))));
    const double a1 = (1.0 + g) * p.a, a2 = (1.0 + g) * q.a;
    const double c1 = std::hypot(a1, p.b), c2 = std::hypot(a2, q.b);
    const auto hue = [](double b, double a) {
        if (a == 0 && b == 0) return 0.0;
        const double h = degrees(std::atan2(b, a));
        return h < 0 ? h + 360.0 : h;
    };
    const double h1 = hue(p.b, a1), h2 = hue(q.b, a2);
    const double dl = q.l - p.l, dc = c2 - c1;
    double dh = 0;
    if (c1 * c2 != 0) {
        dh = h2 - h1;
        if (dh > 180) dh -= 360;
        else if (dh < -180) dh += 360;
    }
    const double dhh = 2.0 * std::sqrt(c1 * c2) * std::sin(radians(dh / 2.0));
    const double l_mean = (p.l + q.l) / 2.0, cp_mean = (c1 + c2) / 2.0;
    double h_mean = h1 + h2;
    if (c1 * c2 != 0) {
        if (std::abs(h1 - h2) <= 180) h_mean = (h1 + h2) / 2.0;
        else if (h1 + h2 < 360) h_mean = (h1 + h2 + 360) / 2.0;
        else h_mean = (h1 + h2 - 360) / 2.0;
    }
    const double t = 1 - 0.17 * std::cos(radians(h_mean - 30)) + 0.24 * std::cos(radians(2 * h_mean)) +
                     0.32 * std::cos(radians(3 * h_mean + 6)) - 0.20 * std::cos(radians(4 * h_mean - 63));
    const double d_theta = 30 * std::exp(-std::pow((h_mean - 275) / 25, 2));
    const double cp7 = std::pow(cp_mean, 7.0);
    const double rc = 2 * std::sqrt(cp7 / (cp7 + std::pow(25.0, 7.0)));
    const double sl = 1 + 0.015 * std::pow(l_mean - 50, 2) / std::sqrt(20 + std::pow(l_mean - 50, 2));
    const double sc = 1 + 0.045 * cp_mean;
    const double sh = 1 + 0.015 * cp_mean * t;
    const double rt = -std::sin(radians(2 * d_theta)) * rc;
    return std::sqrt(std::pow(dl / sl, 2) + std::pow(dc / sc, 2) + std::pow(dhh / sh, 2) + rt * (dc / sc) * (dhh / sh));
}

double difference(const Rgb& p, const Rgb& q)
{
    return ciede2000(to_lab(p), to_lab(q));
}

enum class Side { left, right, top, bottom };
constexpr std::array<Side, 4> sides{Side::left, Side::right, Side::top, Side::bottom};
const char* const side_names[] = {"left", "right", "top", "bottom"};

Side opposite(Side s)
{
    switch (s) {
    case Side::left: return Side::right;
    case Side::right: return Side::left;
    case Side::top: return Side::bottom;
    default: return Side::top;
    }
}

// The outermost line of pixels of a tile on one side.
std::vector<uint8_t> edge_line(int tile, Side side)
{
    std::vector<uint8_t> line;
    for (int k = 0; k < tile_size; ++k) {
        const int column = side == Side::left ? 0 : side == Side::right ? tile_size - 1 : k;
        const int row = side == Side::top ? 0 : side == Side::bottom ? tile_size - 1 : k;
        line.push_back(tile_image(tile)[row * tile_sheet_width + column]);
    }
    return line;
}

// Two colours read as apart when their luminance ratio is at least 1.5 : 1
// or their CIEDE2000 difference at least 20. Empty when they do, otherwise
// the figures.
std::string alike(const Rgb& p, const Rgb& q)
{
    const double ratio = luminance_ratio(luminance(p), luminance(q));
    const double delta = difference(p, q);
    if (ratio >= 1.5 || delta >= 20) return "";
    return "luminance ratio " + std::to_string(ratio) + ", CIEDE2000 " + std::to_string(delta);
}

// Tile `a` with tile `b` beside it on `side`: a's line on that side against
// the line of b that touches it. Empty when they read as apart, otherwise
// the figures.
std::string where_alike(int a, int b, Side side)
{
    const std::string figures = alike(mean_colour(edge_line(a, side)), mean_colour(edge_line(b, opposite(side))));
    if (figures.empty()) return "";
    return "tile " + std::to_string(a) + " with tile " + std::to_string(b) + " on its " +
           side_names[static_cast<int>(side)] + ": " + figures;
}

// Every pixel of a tile, row by row.
std::vector<uint8_t> all_pixels(int tile)
{
    std::vector<uint8_t> pixels;
    for (int row = 0; row < tile_size; ++row)
        for (int column = 0; column < tile_size; ++column)
            pixels.push_back(tile_image(tile)[row * tile_sheet_width + column]);
    return pixels;
}

// The pixels of a wall style that could be taken for the floor beside it:
// with a side, each pixel of the wall's outermost line there against the
// floor's line that touches it; without, every pixel of the wall against
// the floor's mean colour.
std::vector<std::string> floor_like_pixels(int style, const Side* side)
{
    const int wall = tile_wall + style;
    const std::vector<uint8_t> pixels = side ? edge_line(wall, *side) : all_pixels(wall);
    const Rgb floor = mean_colour(side ? edge_line(tile_floor, opposite(*side)) : all_pixels(tile_floor));
    std::vector<std::string> found;
    for (size_t k = 0; k < pixels.size(); ++k) {
        const std::string figures = alike(colour_of(pixels[k]), floor);
        if (figures.empty()) continue;
        const std::string where = side ? std::string(side_names[static_cast<int>(*side)]) + " edge, " : "";
        found.push_back("wall style " + std::to_string(style) + ", " + where + "pixel " + std::to_string(k) + ": " +
                        figures);
    }
    return found;
}

constexpr std::array<int, 4> pushables{tile_box_b, tile_box_f, tile_slider_i, tile_slider_y};

double mean_luminance(int tile)
{
    double sum = 0;
    for (const uint8_t index : all_pixels(tile)) sum += luminance(colour_of(index));
    return sum / (tile_size * tile_size);
}

}  // namespace

// The difference formula against published pairs, so that a slip in it
// cannot let alike colours pass.
TEST(ArtContrast, ColourDifferenceMatchesPublishedValues)
{
    struct Case {
        Lab p, q;
        double expected;
    };
    const Case cases[] = {
        {{50, 2.6772, -79.7751}, {50, 0, -82.7485}, 2.0425},
        {{50, 0, 0}, {50, -1, 2}, 2.3669},
        {{50, 2.5, 0}, {73, 25, -18}, 27.1492},
        {{50, 2.5, 0}, {56, -27, -3}, 31.9030},
        {{60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}, 1.2644},
    };
    for (const Case& c : cases) EXPECT_NEAR(ciede2000(c.p, c.q), c.expected, 1e-4);
    const Lab red = to_lab({255, 0, 0});
    EXPECT_NEAR(red.l, 53.24, 0.05);
    EXPECT_NEAR(red.a, 80.09, 0.05);
    EXPECT_NEAR(red.b, 67.20, 0.05);
    EXPECT_NEAR(luminance({255, 255, 255}), 1.0, 1e-9);
}

TEST(ArtContrast, BoxesAndSlidersStandOutFromEveryWallAndTheFloor)
{
    for (const int box : pushables)
        for (const Side side : sides) {
            for (int style = 0; style < 10; ++style) EXPECT_EQ(where_alike(box, tile_wall + style, side), "");
            EXPECT_EQ(where_alike(box, tile_floor, side), "");
        }
}

TEST(ArtContrast, HolesStandOutFromTheFloorAndFilledHolesFromTheBoxes)
{
    for (const Side side : sides) {
        EXPECT_EQ(where_alike(tile_hole, tile_floor, side), "");
        for (const int filled : {tile_filled_b, tile_filled_f, tile_filled_slider})
            for (const int box : pushables) EXPECT_EQ(where_alike(filled, box, side), "");
    }
}

// Walls end against the floor in a line of their own: every pixel of the
// outermost line on each side of every style, not only the line's mean,
// stands apart from the floor it touches.
TEST(ArtContrast, EveryWallEdgePixelStandsApartFromTheFloor)
{
    for (int style = 0; style < 10; ++style)
        for (const Side side : sides) EXPECT_EQ(floor_like_pixels(style, &side), std::vector<std::string>{});
}

// A wall one cell thick, with floor on both sides, must read as wall and
// not as a patterned strip of floor: world 16 has such walls, and in styles
// 2, 6 and 8 (those that once took the floor's colour for their mortar) no
// pixel of the wall may be taken for the floor.
TEST(ArtContrast, OneCellThickWallReadsAsWallInWorld16)
{
    const char* world = world_strings[world_count - 16];
    const int width = world[0] - 32, height = world[1] - 32;
    const auto cell = [&](int row, int column) {
        return row < 0 || column < 0 || row >= height || column >= width ? ' ' : world[2 + row * width + column];
    };
    const auto open = [](char c) { return c != '@' && c != ' '; };
    int thin = 0;
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column)
            thin += cell(row, column) == '@' && ((open(cell(row, column - 1)) && open(cell(row, column + 1))) ||
                                                 (open(cell(row - 1, column)) && open(cell(row + 1, column))));
    ASSERT_GT(thin, 0) << "world 16 has no wall one cell thick";
    for (const int style : {2, 6, 8}) EXPECT_EQ(floor_like_pixels(style, nullptr), std::vector<std::string>{});
}

// The ending's tower, in any wall style, stands beside the moat: no style
// takes the water's own blue, so no part of the tower runs into the water.
TEST(ArtContrast, NoWallStyleTakesTheWatersBlue)
{
    const uint8_t water = tile_image(tile_water)[15 * tile_sheet_width];
    for (int style = 0; style < 10; ++style) {
        const std::vector<uint8_t> pixels = all_pixels(tile_wall + style);
        EXPECT_EQ(std::count(pixels.begin(), pixels.end(), water), 0) << "wall style " << style;
    }
}

TEST(ArtContrast, WallsAreWellLighterThanTheFloor)
{
    const double floor = mean_luminance(tile_floor);
    for (int style = 0; style < 10; ++style)
        EXPECT_GE(luminance_ratio(mean_luminance(tile_wall + style), floor), 2.5) << "wall style " << style;
}

// The logo's neighbouring colours are clearly apart, so that no two bands
// run together, and its edge shows against the black it is drawn on.
TEST(ArtContrast, LogoBandsAreApartAndItsOutlineShowsOnBlack)
{
    const auto at = [](int x, int y) {
        return x < 0 || y < 0 || x >= logo_width || y >= logo_height ? uint8_t{0}
                                                                     : logo[static_cast<size_t>(y * logo_width + x)];
    };
    std::set<int> faint_edges;
    std::set<std::pair<int, int>> alike_neighbours;
    for (int y = 0; y < logo_height; ++y)
        for (int x = 0; x < logo_width; ++x) {
            const uint8_t here = at(x, y);
            if (here == 0) continue;
            for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                const uint8_t next = at(x + dx, y + dy);
                if (next == 0 && luminance_ratio(luminance(colour_of(here)), 0.0) < 3.0) faint_edges.insert(here);
                if (next != 0 && next != here && difference(colour_of(here), colour_of(next)) < 10.0)
                    alike_neighbours.insert({std::min(here, next), std::max(here, next)});
            }
        }
    EXPECT_EQ(faint_edges, std::set<int>{}) << "colours at the logo's edge that barely show against black";
    EXPECT_EQ(alike_neighbours, (std::set<std::pair<int, int>>{})) << "neighbouring colours nearly alike";
}
