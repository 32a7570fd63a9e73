// The drawing layer: box fills, blits, the save-under sprite, text, clipping
// and the lock rule.
#include <array>
#include <vector>

#include "assets/art.h"
#include "assets/palette.h"
#include "gfx/draw.h"
#include "gfx/screen.h"
#include "harness/harness.h"
#include "harness/test_platform.h"
#include "shell/base/game_state.h"
#include "shell/base/platform.h"

namespace {

constexpr uint32_t white = 0xFFFFFF;

std::vector<uint32_t> snapshot()
{
    std::vector<uint32_t> pixels(320 * 256);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 320; ++x) pixels[y * 320 + x] = screen_pixel(x, y);
    return pixels;
}

// Fills the screen with a colour per pixel position, so that any overwrite shows.
void paint_pattern()
{
    uint32_t* pixels = platform.screen_pixels();
    for (int i = 0; i < 320 * 256; ++i) pixels[i] = 0x010101u * static_cast<uint32_t>(i % 97 + 1);
}

// The pixels whose value differs between two snapshots, as (x, y) bounds.
struct Bounds {
    int left = 320, top = 256, right = -1, bottom = -1, count = 0;
};
Bounds changed(const std::vector<uint32_t>& before, const std::vector<uint32_t>& after)
{
    Bounds b;
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 320; ++x)
            if (before[y * 320 + x] != after[y * 320 + x]) {
                b.left = std::min(b.left, x);
                b.top = std::min(b.top, y);
                b.right = std::max(b.right, x);
                b.bottom = std::max(b.bottom, y);
                ++b.count;
            }
    return b;
}

// A 16 x 16 frame: a solid 8 x 8 square of colour 31 in the middle, index 0 around it.
std::array<uint8_t, 256> square_frame()
{
    std::array<uint8_t, 256> frame{};
    for (int y = 4; y < 12; ++y)
        for (int x = 4; x < 12; ++x) frame[y * 16 + x] = 31;
    return frame;
}

}  // namespace

using DrawTest = GameTest;

struct FillCase {
    int x1, y1, x2, y2;
    Bounds expected;
};

TEST_F(DrawTest, FillBoxCoversItsInclusiveCornersAndWrapsTo16Bits)
{
    const FillCase cases[] = {
        {181, 248, 213, 255, {181, 248, 213, 255, 33 * 8}},
        {0, 0, 320, 256, {0, 0, 319, 255, 320 * 256}},
        {277, 248, 24, 7, {277, 248, 319, 255, 43 * 8}},  // x2 < x1: on to the right edge
        {76, 27, 76, 34, {76, 27, 76, 34, 8}},            // a one-pixel column
        {-5, 10, 3, 11, {0, 10, 3, 11, 8}},               // left of the screen: from x 0
        {300, 250, 400, 300, {300, 250, 319, 255, 20 * 6}},
    };
    for (const FillCase& c : cases) {
        paint_pattern();
        const auto before = snapshot();
        fill_box(c.x1, c.y1, c.x2, c.y2, 0);
        const Bounds b = changed(before, snapshot());
        EXPECT_EQ(b.left, c.expected.left) << c.x1 << "," << c.y1;
        EXPECT_EQ(b.top, c.expected.top) << c.x1 << "," << c.y1;
        EXPECT_EQ(b.right, c.expected.right) << c.x1 << "," << c.y1;
        EXPECT_EQ(b.bottom, c.expected.bottom) << c.x1 << "," << c.y1;
        EXPECT_EQ(b.count, c.expected.count) << c.x1 << "," << c.y1;
    }
}

TEST_F(DrawTest, BlitIsOpaqueAndEmptySizesDrawNothing)
{
    std::array<uint8_t, 4> image{31, 0, 0, 31};
    paint_pattern();
    blit_image(image.data(), 10, 20, 2, 2, 2);
    EXPECT_EQ(screen_pixel(10, 20), white);
    EXPECT_EQ(screen_pixel(11, 20), 0u);  // index 0 paints black over what was there
    EXPECT_EQ(screen_pixel(10, 21), 0u);
    EXPECT_EQ(screen_pixel(11, 21), white);

    const auto before = snapshot();
    blit_image(image.data(), 40, 40, 0, 2, 2);
    blit_image(image.data(), 40, 40, 2, 0, 2);
    EXPECT_EQ(changed(before, snapshot()).count, 0);
}

TEST_F(DrawTest, BlitOfAFloorStripDrawsThatTilesColumns)
{
    blit_image(tile_image(tile_floor) + 14, 100, 50, 2, 16, tile_sheet_width);
    for (int row = 0; row < 16; ++row)
        for (int column = 0; column < 2; ++column)
            EXPECT_EQ(screen_pixel(100 + column, 50 + row),
                      palette[tile_sheet[row * tile_sheet_width + 16 * tile_floor + 14 + column]]);
}

TEST_F(DrawTest, NothingIsDrawnOutsideTheScreenWhateverTheArguments)
{
    std::array<uint8_t, 256> solid;
    solid.fill(31);
    paint_pattern();
    const auto before = snapshot();

    blit_image(solid.data(), 312, 250, 16, 16, 16);  // would wrap into the next row's start
    EXPECT_EQ(changed(before, snapshot()).left, 312);

    paint_pattern();
    game.sprite_image = solid.data();
    game.sprite_x = -8;
    game.sprite_y = 248;
    draw_sprite();
    game.sprite_x = 312;
    game.sprite_y = -8;
    draw_sprite();  // restores the first square's visible part, draws the second
    Bounds b = changed(before, snapshot());
    EXPECT_EQ(b.count, 8 * 8);
    EXPECT_EQ(b.left, 312);
    EXPECT_EQ(b.bottom, 7);

    paint_pattern();
    draw_text(-4, 3, "WW", 2, 31);  // rows -3..4, starting left of the screen
    b = changed(before, snapshot());
    EXPECT_LE(b.right, 11);  // nothing wrapped onto the ends of the rows above
    EXPECT_LE(b.bottom, 4);

    paint_pattern();
    draw_text(316, 255, "WW", 2, 31);  // runs off the right edge; its descender row would be 256
    put_pixel(320, 0, 31);
    put_pixel(-1, 5, 31);
    b = changed(before, snapshot());
    EXPECT_GE(b.left, 316);  // nothing wrapped into the next row's start
    EXPECT_GE(b.top, 249);
}

TEST_F(DrawTest, SpriteSavesAndRestoresItsBackground)
{
    const auto frame = square_frame();
    paint_pattern();
    const auto background = snapshot();
    game.sprite_image = frame.data();
    game.sprite_x = 100;
    game.sprite_y = 60;
    draw_sprite();
    const auto first = snapshot();
    EXPECT_EQ(screen_pixel(104, 64), white);
    EXPECT_EQ(screen_pixel(100, 60), background[60 * 320 + 100]);  // index 0 is transparent

    draw_sprite();  // the same place twice changes nothing
    EXPECT_EQ(changed(first, snapshot()).count, 0);

    game.sprite_x = 102;  // a 2-pixel step: the trailing columns show the background again
    draw_sprite();
    for (int y = 64; y < 72; ++y) {
        EXPECT_EQ(screen_pixel(104, y), background[y * 320 + 104]);
        EXPECT_EQ(screen_pixel(105, y), background[y * 320 + 105]);
        EXPECT_EQ(screen_pixel(106, y), white);
    }

    // Cleared by a caller that redrew the screen: nothing stale is put back.
    game.save_under_valid = 0;
    paint_pattern();
    const auto redrawn = snapshot();
    game.sprite_x = 200;
    draw_sprite();
    const Bounds b = changed(redrawn, snapshot());
    EXPECT_EQ(b.left, 204);
    EXPECT_EQ(b.count, 64);
}

TEST_F(DrawTest, TextDrawsGlyphBitsAboveAndOnItsBaseline)
{
    draw_text(40, 20, "A", 1, 31);
    const uint8_t* rows = glyph('A');
    for (int row = 0; row < 8; ++row)
        for (int column = 0; column < 8; ++column) {
            const bool ink = (rows[row] & (0x80 >> column)) != 0;
            EXPECT_EQ(screen_pixel(40 + column, 14 + row), ink ? white : 0u) << row << "," << column;
        }

    paint_pattern();
    const auto before = snapshot();
    draw_text(40, 20, "AB", 0, 31);
    draw_text(40, 20, "AB", -3, 31);
    draw_text(40, 20, " ", 1, 31);
    EXPECT_EQ(changed(before, snapshot()).count, 0);

    // Each character takes 8 columns; a space only moves on.
    fill_box(0, 0, 319, 255, 0);
    draw_text(0, 6, " A", 2, 31);
    const Bounds b = changed(std::vector<uint32_t>(320 * 256, 0), snapshot());
    EXPECT_GE(b.left, 8);
    EXPECT_LE(b.right, 15);
    EXPECT_GE(b.top, 0);
    EXPECT_LE(b.bottom, 7);
}

TEST_F(DrawTest, ShiftedSecondPassLeavesTheFirstColourOnLeftEdges)
{
    draw_text(126, 45, "H", 1, 13);
    draw_text(127, 45, "H", 1, 23);
    int first_colour = 0;
    for (int y = 39; y <= 46; ++y)
        for (int x = 126; x < 135; ++x) first_colour += screen_pixel(x, y) == palette[13];
    EXPECT_GT(first_colour, 0);
}

TEST_F(DrawTest, LockedOnlyWhenTheScreenNeedsItAndAlwaysReleased)
{
    std::array<uint8_t, 256> frame = square_frame();
    game.sprite_image = frame.data();
    const auto draw_everything = [] {
        blit_tile(tile_floor, 0, 0);
        draw_sprite();
        draw_text(0, 20, "Hi", 2, 6);
        fill_box(0, 0, 3, 3, 1);
        put_pixel(5, 5, 2);
    };
    draw_everything();
    EXPECT_EQ(test_seam.locks, 0u);
    EXPECT_EQ(test_seam.unlocks, 0u);

    test_seam.must_lock = true;  // as a hardware surface
    draw_everything();
    test_seam.must_lock = false;
    EXPECT_EQ(test_seam.locks, 5u);
    EXPECT_EQ(test_seam.unlocks, 5u);
    EXPECT_EQ(screen_pixel(0, 0), palette[1]);
}

TEST_F(DrawTest, ARefusedLockIsReportedDrawsNothingAndTheSpriteRestoresLater)
{
    struct Case {
        const char* what;
        void (*draw)();
        const char* message;  // without a line break
    };
    const Case cases[] = {
        {"blit", [] { blit_tile(tile_floor, 40, 40); }, "Couldn't lock screen: the lock was refused!"},
        {"sprite", [] { draw_sprite(); }, "Couldn't lock screen: the lock was refused!"},
        {"fill", [] { fill_box(40, 40, 60, 60, 3); }, "font: Couldn't lock screen: the lock was refused!"},
        {"text", [] { draw_text(40, 46, "Hi", 2, 6); }, "font: Couldn't lock screen: the lock was refused!"},
    };
    const std::array<uint8_t, 256> frame = square_frame();
    test_seam.must_lock = true;  // as a hardware surface
    for (const Case& c : cases) {
        paint_pattern();
        game.sprite_image = frame.data();
        game.sprite_x = 100;
        game.sprite_y = 60;
        game.save_under_valid = 0;
        draw_sprite();  // drawn at (100, 60) with the lock granted
        const auto before = snapshot();

        game.sprite_x = 40;
        game.sprite_y = 40;
        test_seam.error = "the lock was refused";
        test_seam.refuse_lock = [] { return true; };
        ::testing::internal::CaptureStderr();
        c.draw();
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.message) << c.what;
        test_seam.refuse_lock = nullptr;
        test_seam.error = nullptr;
        EXPECT_EQ(changed(before, snapshot()).count, 0) << c.what;
        EXPECT_EQ(test_seam.locks, test_seam.unlocks) << c.what;

        // The sprite's saved square still belongs to (100, 60): the next
        // sprite drawn puts that background back.
        EXPECT_EQ(game.save_under_x, 100) << c.what;
        game.sprite_x = 200;
        game.sprite_y = 100;
        draw_sprite();
        EXPECT_EQ(screen_pixel(104, 64), 0x010101u * static_cast<uint32_t>((64 * 320 + 104) % 97 + 1)) << c.what;
    }
    test_seam.must_lock = false;
}
