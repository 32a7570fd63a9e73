// Fullscreen in whole pixels: the largest whole factor for the desktop, the
// enlarging of pushed rectangles, and the switch there and back on the media
// library's own (dummy) display.
#include <SDL.h>

#include <cstdint>
#include <vector>

#include "harness/harness.h"
#include "harness/solutions.h"
#include "platform/desktop/whole_scale.h"
#include "shell/base/game_state.h"
#include "shell/base/platform.h"
#include "tools/worlds/move_letters.h"
#include "world/world.h"

namespace {

// What is wrong with `surface` (rows `pitch_words` apart) for the frame
// enlarged by the fit's scale at its place, `outside` everywhere else;
// empty when nothing is.
std::string enlarged_fault(const uint32_t* surface, int pitch_words, const WholeScaleFit& fit,
                           const std::vector<uint32_t>& frame, uint32_t outside)
{
    for (int y = 0; y < fit.height; ++y)
        for (int x = 0; x < fit.width; ++x) {
            const int game_x = (x - fit.left) / fit.scale, game_y = (y - fit.top) / fit.scale;
            const bool inside = x >= fit.left && y >= fit.top && game_x < screen_width && game_y < screen_height;
            const uint32_t expected =
                inside ? frame[static_cast<std::size_t>(game_y * screen_width + game_x)] : outside;
            if (surface[static_cast<std::size_t>(y * pitch_words + x)] != expected)
                return "surface pixel (" + std::to_string(x) + ", " + std::to_string(y) + ")";
        }
    return "";
}

}  // namespace

TEST(WholeScaleTest, EachDesktopGetsTheLargestWholeFactorCentred)
{
    struct Case {
        int desktop_width, desktop_height;
        WholeScaleFit fit;  // surface width and height, scale, left, top
    };
    // clang-format off
    const Case cases[] = {
        {1920, 1080, {1920, 1080, 4, 320, 28}},
        {1366, 768,  {1366, 768,  3, 203, 0}},
        {1280, 1024, {1280, 1024, 4, 0,   0}},   // fits exactly
        {3840, 2160, {3840, 2160, 8, 640, 56}},
        {1024, 768,  {1024, 768,  3, 32,  0}},   // the dummy driver's desktop
        {640,  480,  {640,  480,  1, 160, 112}}, // the height allows only 1
        {1921, 1081, {1921, 1081, 4, 320, 28}},  // an odd margin rounds down
        {300,  200,  {320,  256,  1, 0,   0}},   // smaller than the screen
        {0,    0,    {320,  256,  1, 0,   0}},   // unknown
    };
    // clang-format on
    for (const Case& c : cases) {
        const WholeScaleFit fit = whole_scale_fit(c.desktop_width, c.desktop_height);
        EXPECT_EQ(fit.width, c.fit.width) << c.desktop_width << " x " << c.desktop_height;
        EXPECT_EQ(fit.height, c.fit.height) << c.desktop_width << " x " << c.desktop_height;
        EXPECT_EQ(fit.scale, c.fit.scale) << c.desktop_width << " x " << c.desktop_height;
        EXPECT_EQ(fit.left, c.fit.left) << c.desktop_width << " x " << c.desktop_height;
        EXPECT_EQ(fit.top, c.fit.top) << c.desktop_width << " x " << c.desktop_height;
    }
}

TEST(WholeScaleTest, APushedSpanFillsItsOwnBlocksAndNothingElse)
{
    // Every game pixel its own value; rows of the surface with a gap at
    // their end, as a library's surface may have.
    std::vector<uint32_t> frame(screen_width * screen_height);
    for (std::size_t i = 0; i < frame.size(); ++i) frame[i] = static_cast<uint32_t>(i + 1);
    const WholeScaleFit fit = whole_scale_fit(1000, 800);  // scale 3 at (20, 16)
    const int pitch_words = fit.width + 7;
    constexpr uint32_t untouched = 0xFF000000;

    const ScreenSpan spans[] = {
        {48, 30, 68, 50},                     // a sprite's rectangle
        {319, 255, 320, 256},                 // the last pixel
        {0, 0, 1, 256},                       // the first column
        {0, 0, screen_width, screen_height},  // the whole screen
    };
    for (const ScreenSpan& span : spans) {
        std::vector<uint32_t> surface(static_cast<std::size_t>(pitch_words * fit.height), untouched);
        scale_span(frame.data(), span, surface.data(), pitch_words, fit);
        // Expected: the span's game pixels, the rest of the frame untouched.
        std::vector<uint32_t> expected(frame.size(), untouched);
        for (int y = span.top; y < span.bottom; ++y)
            for (int x = span.left; x < span.right; ++x)
                expected[static_cast<std::size_t>(y * screen_width + x)] =
                    frame[static_cast<std::size_t>(y * screen_width + x)];
        EXPECT_EQ(enlarged_fault(surface.data(), pitch_words, fit, expected, untouched), "")
            << "span " << span.left << "," << span.top << " to " << span.right << "," << span.bottom;
        const SurfaceRect rect = scaled_rect(span, fit);
        EXPECT_EQ(rect.x, 20 + 3 * span.left);
        EXPECT_EQ(rect.y, 16 + 3 * span.top);
        EXPECT_EQ(rect.width, 3 * (span.right - span.left));
        EXPECT_EQ(rect.height, 3 * (span.bottom - span.top));
    }
}

using FullscreenTest = GameTest;

TEST_F(FullscreenTest, TheSwitchShowsTheGameInWholeBlocksOnBlackAndTheWindowGetsItBack)
{
    // The dummy driver's desktop is 1024 x 768: scale 3 at (32, 0).
    const WholeScaleFit fit = whole_scale_fit(1024, 768);
    start_world(1);
    const std::vector<uint32_t> world = screen_pixels();

    platform.toggle_fullscreen();
    SDL_Surface* surface = SDL_GetVideoSurface();
    ASSERT_EQ(surface->w, 1024);
    ASSERT_EQ(surface->h, 768);
    EXPECT_NE(surface->flags & SDL_FULLSCREEN, 0u);
    EXPECT_EQ(screen_pixels(), world) << "the game's frame goes on from what it drew in the window";
    EXPECT_EQ(enlarged_fault(static_cast<const uint32_t*>(surface->pixels), surface->pitch / 4, fit, world, 0), "");

    // The solution's first moves push small rectangles; each reaches the
    // fullscreen picture.
    clear_logs();
    for (const char move : solution_of(1).substr(0, 3)) move_player(direction_of(move));
    EXPECT_FALSE(update_log().empty());
    const std::vector<uint32_t> walked = screen_pixels();
    EXPECT_NE(walked, world) << "the moves changed the HUD's counters";
    EXPECT_EQ(enlarged_fault(static_cast<const uint32_t*>(surface->pixels), surface->pitch / 4, fit, walked, 0), "");

    platform.toggle_fullscreen();
    surface = SDL_GetVideoSurface();
    ASSERT_EQ(surface->w, screen_width);
    ASSERT_EQ(surface->h, screen_height);
    EXPECT_EQ(surface->flags & SDL_FULLSCREEN, 0u);
    EXPECT_EQ(static_cast<uint32_t*>(surface->pixels), platform.screen_pixels())
        << "in the window the game draws into the library's surface again";
    EXPECT_EQ(screen_pixels(), walked) << "the window shows what was drawn fullscreen";
}
