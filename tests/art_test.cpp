// The structure of the game's pictures as compiled in: sizes and places,
// colours, the sprite's see-through background, the frames built from
// others, and the shape rules of the font.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <set>
#include <vector>

#include "assets/art.h"

namespace {

using Frame = std::array<uint8_t, 256>;

Frame frame(int f)
{
    Frame out;
    std::copy_n(sprite_frame(f), 256, out.begin());
    return out;
}

bool row_empty(const Frame& image, int row)
{
    return std::all_of(image.begin() + row * 16, image.begin() + row * 16 + 16, [](uint8_t p) { return p == 0; });
}

uint8_t tile_pixel(int tile, int column, int row)
{
    return tile_sheet[static_cast<size_t>(row * tile_sheet_width + tile * tile_size + column)];
}

struct Box {
    int left = 16, top = 16, right = -1, bottom = -1;
    int count = 0;
};

Box differences(const Frame& a, const Frame& b)
{
    Box box;
    for (int i = 0; i < 256; ++i) {
        if (a[static_cast<size_t>(i)] == b[static_cast<size_t>(i)]) continue;
        box.left = std::min(box.left, i % 16);
        box.right = std::max(box.right, i % 16);
        box.top = std::min(box.top, i / 16);
        box.bottom = std::max(box.bottom, i / 16);
        ++box.count;
    }
    return box;
}

}  // namespace

TEST(Art, SheetsHaveTheirSizesAndEveryImageItsPlace)
{
    EXPECT_EQ(tile_sheet.size(), 8192u);
    EXPECT_EQ(logo.size(), 3552u);
    EXPECT_EQ(sprite_frames.size(), 56u * 256u);
    EXPECT_EQ(font.size(), 224u * 8u);
    // Tile n starts 16 n bytes in; a row further down is 512 bytes on.
    EXPECT_EQ(tile_image(tile_exit + 2) - tile_sheet.data(), 432);
    EXPECT_EQ(&tile_sheet[512 + 16 * tile_floor], tile_image(tile_floor) + tile_sheet_width);
    EXPECT_EQ(sprite_frame(talk_frames) - sprite_frames.data(), 44 * 256);
    EXPECT_EQ(pose_frame(0), sprite_frame(55));
    EXPECT_EQ(talk_frame(5), sprite_frame(44));
    EXPECT_EQ(glyph(169) - font.data(), 8 * (169 - 32));
}

TEST(Art, EveryPixelIsAPaletteIndex)
{
    const auto in_palette = [](uint8_t p) { return p < 32; };
    EXPECT_TRUE(std::all_of(tile_sheet.begin(), tile_sheet.end(), in_palette));
    EXPECT_TRUE(std::all_of(logo.begin(), logo.end(), in_palette));
    EXPECT_TRUE(std::all_of(sprite_frames.begin(), sprite_frames.end(), in_palette));
    // The logo is lettering on black: black around it, colour in it.
    EXPECT_EQ(logo[0], 0);
    EXPECT_GT(std::count_if(logo.begin(), logo.end(), [](uint8_t p) { return p != 0; }), 1000);
}

// Index 0 is the sprite's see-through background and nothing else: every
// index-0 pixel reaches the frame's edge through index-0 neighbours (side by
// side), so no see-through hole is left inside the figure.
TEST(Art, SeeThroughPixelsAreOnlyTheBackgroundOfEachFrame)
{
    for (int f = 0; f < sprite_frame_count; ++f) {
        const Frame image = frame(f);
        EXPECT_FALSE(std::all_of(image.begin(), image.end(), [](uint8_t p) { return p == 0; })) << "frame " << f;
        std::array<bool, 256> reached{};
        std::vector<int> open;
        for (int i = 0; i < 256; ++i)
            if (image[static_cast<size_t>(i)] == 0 && (i < 16 || i >= 240 || i % 16 == 0 || i % 16 == 15)) {
                reached[static_cast<size_t>(i)] = true;
                open.push_back(i);
            }
        while (!open.empty()) {
            const int i = open.back();
            open.pop_back();
            for (const int j : {i - 16, i + 16, i % 16 > 0 ? i - 1 : -1, i % 16 < 15 ? i + 1 : -1}) {
                if (j < 0 || j >= 256 || reached[static_cast<size_t>(j)] || image[static_cast<size_t>(j)] != 0)
                    continue;
                reached[static_cast<size_t>(j)] = true;
                open.push_back(j);
            }
        }
        for (int i = 0; i < 256; ++i)
            EXPECT_FALSE(image[static_cast<size_t>(i)] == 0 && !reached[static_cast<size_t>(i)])
                << "frame " << f << ": enclosed see-through pixel at row " << i / 16 << ", column " << i % 16;
    }
}

// Fade frame k holds k + 2 rows of the standing frame: first the odd rows
// from the feet up (15, 13, ..., 1), then the even ones (14, 12, ..., 2).
TEST(Art, FadeFramesBuildTheStandingFrameUpRowByRow)
{
    const Frame standing = frame(pose_frames + 5);
    const std::array<int, 15> order{15, 13, 11, 9, 7, 5, 3, 1, 14, 12, 10, 8, 6, 4, 2};
    for (int k = 0; k < fade_frame_count; ++k) {
        const Frame image = frame(fade_frames + k);
        for (int row = 0; row < 16; ++row) {
            const bool shown = std::find(order.begin(), order.begin() + k + 2, row) != order.begin() + k + 2;
            for (int column = 0; column < 16; ++column)
                ASSERT_EQ(image[static_cast<size_t>(row * 16 + column)],
                          shown ? standing[static_cast<size_t>(row * 16 + column)] : 0)
                    << "fade frame " << k << ", row " << row;
        }
    }
    EXPECT_FALSE(row_empty(standing, 0));  // so frame 13 really lacks its top row
}

TEST(Art, StandingFrameIsAlsoTheFirstPushDown)
{
    EXPECT_EQ(frame(push_frames + 9), frame(pose_frames + 5));
    EXPECT_EQ(standing_frame(), sprite_frame(55));
}

// Talking opens the mouth and changes nothing else: the pixels that differ
// lie within a few pixels of the face's lower half.
TEST(Art, TalkingFramesDifferFromTheirPosesOnlyAtTheMouth)
{
    const std::vector<std::pair<int, int>> pairs = {
        {talk_frames + 5, pose_frames + 5}, {talk_frames + 4, pose_frames + 4}, {talk_frames + 3, pose_frames + 3},
        {talk_frames + 2, pose_frames + 2}, {talk_frames + 1, pose_frames + 1}, {talk_frames + 0, pose_frames + 0},
    };
    for (const auto& [open, closed] : pairs) {
        const Box box = differences(frame(open), frame(closed));
        EXPECT_GT(box.count, 0) << "frame " << open;
        EXPECT_LE(box.right - box.left, 3) << "frame " << open;
        EXPECT_LE(box.bottom - box.top, 2) << "frame " << open;
        EXPECT_GE(box.top, 4) << "frame " << open;
        EXPECT_LE(box.bottom, 10) << "frame " << open;
    }
}

// Cheering is a hop with the arms up: both frames hold their hands up in
// the top corners, beside the head, and cheer 0 is more than cheer 1 with
// the mouth open: it is lifted off the floor (its bottom row empty).
TEST(Art, CheerFramesHopWithTheArmsRaised)
{
    for (const int f : {cheer_frames, cheer_frames + 1}) {
        const Frame image = frame(f);
        const auto ink_in = [&](int first_column, int last_column) {
            for (int row = 0; row < 2; ++row)
                for (int column = first_column; column <= last_column; ++column)
                    if (image[static_cast<size_t>(row * 16 + column)] != 0) return true;
            return false;
        };
        EXPECT_TRUE(ink_in(0, 2) && ink_in(13, 15)) << "cheer " << f - cheer_frames << " keeps both hands up";
    }
    EXPECT_TRUE(row_empty(frame(cheer_frames), 15));
    EXPECT_FALSE(row_empty(frame(cheer_frames + 1), 15));
    const Box box = differences(frame(cheer_frames), frame(cheer_frames + 1));
    EXPECT_GT(box.bottom - box.top, 8);
    EXPECT_GT(box.right - box.left, 8);
}

// A walk bobs: in the two strides of each direction the head is a pixel
// lower than in the first frame, while the feet stay on the floor.
TEST(Art, WalkingBobsOnePixel)
{
    const auto top_row = [](const Frame& image) {
        int row = 0;
        while (row < 16 && row_empty(image, row)) ++row;
        return row;
    };
    for (int direction = 0; direction < 4; ++direction) {
        const int first = walk_frames + 3 * direction;
        for (int k = 0; k < 3; ++k) {
            const Frame image = frame(first + k);
            EXPECT_EQ(top_row(image), k == 0 ? 0 : 1) << "walk " << 3 * direction + k;
            EXPECT_FALSE(row_empty(image, 15)) << "walk " << 3 * direction + k;
        }
    }
}

TEST(Art, SinkingFramesGoDeeperIntoTheFloor)
{
    const std::array<int, 4> first_row{4, 7, 9, 11};
    for (int k = 0; k < 4; ++k) {
        const Frame image = frame(sink_frames + k);
        for (int row = 0; row < 16; ++row)
            EXPECT_EQ(row_empty(image, row), row < first_row[static_cast<size_t>(k)])
                << "sink " << k << ", row " << row;
    }
}

// Walking and pushing right show the left-facing frames mirrored, but for
// the hair's highlight (ochre, index 3), which stays on the top left: with
// it taken for plain hair, each right frame is its left frame mirrored.
TEST(Art, MirroredDirectionsFaceTheOtherWay)
{
    constexpr uint8_t hair = 2, hair_lit = 3;
    const auto plain = [](uint8_t p) { return p == hair_lit ? hair : p; };
    for (const int set : {walk_frames, push_frames})
        for (int k = 0; k < 3; ++k) {
            const Frame left = frame(set + k), right = frame(set + 3 + k);
            for (int row = 0; row < 16; ++row)
                for (int column = 0; column < 16; ++column)
                    ASSERT_EQ(plain(right[static_cast<size_t>(row * 16 + column)]),
                              plain(left[static_cast<size_t>(row * 16 + 15 - column)]))
                        << "frame " << set + 3 + k << ", row " << row << ", column " << column;
            EXPECT_NE(left, right);
        }
}

// Light falls from the top left in every frame and every view: the hair's
// highlight lies in the top four rows of the figure and left of the hair's
// middle, never at the nape or on the right.
TEST(Art, HairIsLitFromTheTopLeftInEveryFrame)
{
    constexpr uint8_t hair = 2, hair_lit = 3;
    for (int f = 0; f < sprite_frame_count; ++f) {
        const Frame image = frame(f);
        int top = 0;
        while (top < 16 && row_empty(image, top)) ++top;
        int left = 16, right = -1;
        for (int row = top; row < std::min(top + 4, 16); ++row)
            for (int column = 0; column < 16; ++column) {
                const uint8_t p = image[static_cast<size_t>(row * 16 + column)];
                if (p != hair && p != hair_lit) continue;
                left = std::min(left, column);
                right = std::max(right, column);
            }
        for (int i = 0; i < 256; ++i) {
            if (image[static_cast<size_t>(i)] != hair_lit) continue;
            EXPECT_LT(i / 16, top + 4) << "frame " << f << ": a highlight low on the figure, row " << i / 16;
            EXPECT_LT(2 * (i % 16), left + right) << "frame " << f << ": a highlight right of the hair's middle";
        }
    }
}

TEST(Art, TilesKeepTheRolesTheScenesRelyOn)
{
    // The grass strip is three black rows, then the grass border.
    for (int row = 10; row < 13; ++row)
        for (int column = 0; column < 16; ++column) EXPECT_EQ(tile_pixel(tile_grass_source, column, row), 0);
    int grass = 0;
    for (int column = 0; column < 16; ++column) grass += tile_pixel(tile_grass_source, column, 15) != 0;
    EXPECT_EQ(grass, 16);
    // The flower row stands 6 pixels past the grass tiles' edges and carries
    // their grass on, so the border runs unbroken under the flowers.
    for (int flower = 0; flower < 4; ++flower)
        for (int row = 13; row < 16; ++row)
            for (int column = 0; column < 16; ++column)
                EXPECT_EQ(tile_pixel(tile_flowers + flower, column, row),
                          tile_pixel(tile_grass_source, (column + 6) % 16, row));
    // Water: black sky above the wave, the wave's texture in rows 0-7 only,
    // and from row 8 down the moat's own plain blue, which the moat's fill
    // below carries on.
    std::set<uint8_t> wave_colours;
    for (int column = 0; column < 16; ++column) {
        EXPECT_EQ(tile_pixel(tile_water, column, 0), 0);
        for (int row = 0; row < 8; ++row) wave_colours.insert(tile_pixel(tile_water, column, row));
        for (int row = 8; row < 16; ++row) EXPECT_EQ(tile_pixel(tile_water, column, row), 15) << "row " << row;
    }
    EXPECT_GE(wave_colours.size(), 4u);
    // Distinct pictures where the game needs to tell cells apart.
    std::set<std::vector<uint8_t>> distinct;
    for (int tile = 0; tile < 32; ++tile) {
        std::vector<uint8_t> pixels;
        for (int row = 0; row < 16; ++row)
            for (int column = 0; column < 16; ++column) pixels.push_back(tile_pixel(tile, column, row));
        distinct.insert(pixels);
    }
    EXPECT_EQ(distinct.size(), 32u);
}

// The ground is laid as a field of tiles: where two tiles meet, the pixels
// across the seam differ no more often than neighbouring lines inside the
// tile do, so the seam does not show as a line.
TEST(Art, EarthTileJoinsWithoutASeam)
{
    const auto differing = [](int column_a, int row_a, int column_b, int row_b, bool across) {
        int count = 0;
        for (int k = 0; k < 16; ++k)
            count += across ? tile_pixel(tile_earth, column_a, k) != tile_pixel(tile_earth, column_b, k)
                            : tile_pixel(tile_earth, k, row_a) != tile_pixel(tile_earth, k, row_b);
        return count;
    };
    int most_inside_columns = 0, most_inside_rows = 0;
    for (int k = 0; k < 15; ++k) {
        most_inside_columns = std::max(most_inside_columns, differing(k, 0, k + 1, 0, true));
        most_inside_rows = std::max(most_inside_rows, differing(0, k, 0, k + 1, false));
    }
    EXPECT_LE(differing(15, 0, 0, 0, true), most_inside_columns);
    EXPECT_LE(differing(0, 15, 0, 0, false), most_inside_rows);
}

// The three exit signs read as EXIT: between the same bars, the yellow
// word is four letters, each one piece (no stroke broken by the slant) and
// none touching another or the cell's sides. The slanted ones lean: the
// word's top row stands right of its bottom row on style 1 and left of it
// on style 2, while the upright word stands straight.
TEST(Art, ExitSignsReadAsFourWholeLettersAndTheSlantedOnesLean)
{
    constexpr uint8_t yellow = 6;
    const auto letters = [](int tile) {
        std::array<int, 256> piece{};
        int count = 0;
        for (int start = 0; start < 256; ++start) {
            if (tile_pixel(tile, start % 16, start / 16) != yellow || piece[static_cast<size_t>(start)] != 0) continue;
            ++count;
            std::vector<int> stack{start};
            piece[static_cast<size_t>(start)] = count;
            while (!stack.empty()) {
                const int at = stack.back();
                stack.pop_back();
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int x = at % 16 + dx, y = at / 16 + dy;
                        if (x < 0 || y < 0 || x > 15 || y > 15 || tile_pixel(tile, x, y) != yellow ||
                            piece[static_cast<size_t>(y * 16 + x)] != 0)
                            continue;
                        piece[static_cast<size_t>(y * 16 + x)] = count;
                        stack.push_back(y * 16 + x);
                    }
            }
        }
        return count;
    };
    const auto first_column = [](int tile, int row) {
        for (int column = 0; column < 16; ++column)
            if (tile_pixel(tile, column, row) == yellow) return column;
        return -1;
    };
    int first_row = -1, last_row = -1;  // the rows the upright word stands on
    for (int row = 0; row < 16; ++row)
        if (first_column(tile_exit, row) >= 0) {
            if (first_row < 0) first_row = row;
            last_row = row;
        }
    ASSERT_GE(last_row - first_row, 6);
    for (const auto& [style, lean] : {std::pair{0, 0}, std::pair{1, 1}, std::pair{2, -1}}) {
        const int tile = tile_exit + style;
        EXPECT_EQ(letters(tile), 4) << "style " << style;
        for (int row = 0; row < 16; ++row) {
            EXPECT_NE(tile_pixel(tile, 0, row), yellow) << "style " << style << ", row " << row;
            EXPECT_NE(tile_pixel(tile, 15, row), yellow) << "style " << style << ", row " << row;
            if (row < first_row || row > last_row) {
                for (int column = 0; column < 16; ++column)
                    EXPECT_EQ(tile_pixel(tile, column, row), tile_pixel(tile_exit, column, row)) << "row " << row;
            }
        }
        const int shift = first_column(tile, first_row) - first_column(tile, last_row);
        EXPECT_EQ(shift > 0 ? 1 : shift < 0 ? -1 : 0, lean) << "style " << style;
    }
}

// Row 6 is the baseline. Of the printable ASCII, only the descenders of
// these glyphs reach row 7; everything else, capitals and digits above all,
// stays on rows 0 to 6.
TEST(Art, FontDescendersAreOnlyOnRowSeven)
{
    const std::string descending = "gjpqy,;_";
    for (int code = 32; code < 127; ++code) {
        const bool has = descending.find(static_cast<char>(code)) != std::string::npos;
        EXPECT_EQ(glyph(static_cast<uint8_t>(code))[7] != 0, has) << "glyph '" << static_cast<char>(code) << "'";
    }
}

// An even font: capitals and digits the full height from row 0 to the
// baseline, small letters without ascenders from row 2, and in every glyph
// a blank last column so that letters drawn 8 pixels apart never touch.
TEST(Art, FontLettersShareTheirHeightsAndKeepApart)
{
    auto ink_on = [](uint8_t code, int row) { return glyph(code)[row] != 0; };
    for (const char* set : {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", "0123456789"})
        for (const char* c = set; *c; ++c) {
            const auto code = static_cast<uint8_t>(*c);
            EXPECT_TRUE(ink_on(code, 0) && ink_on(code, 6)) << "glyph '" << *c << "'";
        }
    for (const char* c = "acemnorsuvwxz"; *c; ++c) {
        const auto code = static_cast<uint8_t>(*c);
        EXPECT_TRUE(!ink_on(code, 0) && !ink_on(code, 1) && ink_on(code, 2) && ink_on(code, 6))
            << "glyph '" << *c << "'";
    }
    for (int code = 32; code < 256; ++code)
        for (int row = 0; row < 8; ++row)
            EXPECT_EQ(glyph(static_cast<uint8_t>(code))[row] & 0x01, 0) << "glyph " << code << ", row " << row;
}

// Glyphs a reader could take for one another are kept pixels apart: the box
// of the codes without a glyph from every glyph, and the lookalike pairs.
TEST(Art, FontLookalikesArePixelsApart)
{
    const auto distance = [](int a, int b) {
        int count = 0;
        for (int row = 0; row < 8; ++row)
            count += std::popcount(
                static_cast<unsigned>(glyph(static_cast<uint8_t>(a))[row] ^ glyph(static_cast<uint8_t>(b))[row]));
        return count;
    };
    for (int code = 32; code < 256; ++code)
        if (code < 128 || code > 159) {
            EXPECT_GE(distance(128, code), 6) << "glyph " << code;
        }
    const int ze = 199, e = 221, small_ze = 231, small_e = 253;  // З Э з э
    EXPECT_GE(distance(ze, e), 3);
    EXPECT_GE(distance(small_ze, small_e), 3);
    EXPECT_GE(distance('I', 'l'), 3);
    // Й (201) from А (192) and Ё (168) from Е (197) by more than their
    // marks, D from O and g from q by more than a corner or the tail's end.
    for (const auto& [a, b] :
         {std::pair{201, 192}, std::pair{168, 197}, std::pair{int{'D'}, int{'O'}}, std::pair{int{'g'}, int{'q'}}})
        EXPECT_GE(distance(a, b), 6) << "glyphs " << a << " and " << b;
    // The marks over Й, Ё, й and ё stand apart: no ink of the top two rows
    // joins, even at a corner, the ink that reaches the baseline.
    for (const int code : {201, 168, 233, 184}) {
        const uint8_t* g = glyph(static_cast<uint8_t>(code));
        unsigned body = g[6];  // grown upwards from the baseline, row by row
        for (int row = 5; row >= 0; --row) {
            unsigned reached = 0;
            for (int column = 0; column < 8; ++column) {
                const unsigned bit = 0x80u >> column;
                const unsigned near = bit | (bit << 1) | (bit >> 1);
                if ((g[row] & bit) && (body & near)) reached |= bit;
            }
            // spread along the row to the ink that touches what was reached
            for (int k = 0; k < 8; ++k) reached |= g[row] & ((reached << 1) | (reached >> 1));
            EXPECT_FALSE(row < 2 && reached != 0) << "glyph " << code << ": the mark touches the letter";
            body = reached;
        }
    }
}

TEST(Art, FontCoversEveryCodeWithItsOwnGlyph)
{
    auto glyph_of = [](int code) {
        const uint8_t* g = glyph(static_cast<uint8_t>(code));
        return std::vector<uint8_t>(g, g + 8);
    };
    const std::vector<uint8_t> blank(8, 0);
    EXPECT_EQ(glyph_of(' '), blank);
    EXPECT_EQ(glyph_of(160), blank);  // the no-break space
    // 128-159: one outlined box, the same for every code.
    for (int code = 129; code < 160; ++code) EXPECT_EQ(glyph_of(code), glyph_of(128)) << code;
    EXPECT_NE(glyph_of(128), blank);
    // 127: diagonal stripes down the cell: every row has ink, and each ink
    // pixel carries on the stripe of the row above, one column to its right.
    for (int row = 0; row < 8; ++row) {
        const uint8_t here = glyph(127)[row];
        EXPECT_NE(here, 0);
        if (row > 0) {
            EXPECT_EQ(here & 0xFC & ~(glyph(127)[row - 1] << 1), 0) << "row " << row;
        }
    }
    // Everything printable has ink, and the copyright sign, the Cyrillic
    // letters and the Latin letters are glyphs of their own, not the box.
    std::set<std::vector<uint8_t>> cyrillic;
    for (int code = 33; code < 256; ++code) {
        if (code == 160) continue;
        EXPECT_NE(glyph_of(code), blank) << code;
        if (code < 128 || code > 159) {
            EXPECT_NE(glyph_of(code), glyph_of(128)) << code;
        }
        if (code >= 192) cyrillic.insert(glyph_of(code));
    }
    EXPECT_EQ(cyrillic.size(), 64u);  // А..Я and а..я, no two alike
    EXPECT_NE(glyph_of(169), glyph_of('C'));
}
