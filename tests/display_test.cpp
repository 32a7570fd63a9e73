// Pushes to the display that would show nothing new are left out.
#include <functional>
#include <string>

#include "gfx/draw.h"
#include "gfx/screen.h"
#include "harness/harness.h"
#include "harness/test_platform.h"
#include "platform/frame/shown_screen.h"
#include "screens/screens.h"
#include "shell/base/game_state.h"

using DisplayTest = GameTest;

TEST_F(DisplayTest, APushThatWouldShowNothingNewIsLeftOut)
{
    // With a picture still remembered from earlier, the first push could match it and be left out,
    // so the memory is emptied first.
    forget_shown_screen();
    struct Step {
        const char* what;
        std::function<void()> change;
        UpdateRect rect;
        bool reaches_display;
    };
    const auto nothing = [] {};
    // The steps run in order on one screen, and each relies on what earlier ones drew and pushed.
    // The pixel at (100, 100) lies outside x and y 10..29, so it stays pending until the push
    // covering 90..109.
    const Step steps[] = {
        {"the first push of the screen", nothing, {0, 0, 320, 256}, true},
        {"the same screen again", nothing, {0, 0, 320, 256}, false},
        {"a part of it, unchanged", nothing, {10, 10, 20, 20}, false},
        {"a pixel changed inside", [] { put_pixel(15, 15, 6); }, {10, 10, 20, 20}, true},
        {"a pixel changed outside", [] { put_pixel(100, 100, 6); }, {10, 10, 20, 20}, false},
        {"then the rectangle that holds it", nothing, {90, 90, 20, 20}, true},
        {"changed and changed back before the push",
         [] {
             // The fourth step left this pixel at 6 and pushed it, so ending on 6 again matches
             // what is shown.
             put_pixel(15, 15, 1);
             put_pixel(15, 15, 6);
         },
         {10, 10, 20, 20},
         false},
        {"a pixel in the last row and column", [] { put_pixel(319, 255, 9); }, {300, 240, 40, 40}, true},
        {"past the edges, unchanged", nothing, {300, 240, 40, 40}, false},
        {"after the window may have lost its picture", [] { forget_shown_screen(); }, {10, 10, 20, 20}, true},
        {"a part not pushed since then", nothing, {200, 200, 8, 8}, true},
    };
    for (const Step& step : steps) {
        // Taking the count anew for each step ties a failure to that step alone.
        const uint64_t before = test_seam.pushes;
        step.change();
        update_rect(step.rect.x, step.rect.y, step.rect.w, step.rect.h);
        EXPECT_EQ(test_seam.pushes - before, step.reaches_display ? 1u : 0u) << step.what;
    }
    // The game's pattern of pushes is unchanged: every one is still asked for.
    EXPECT_EQ(update_log().size(), std::size(steps));
}

TEST_F(DisplayTest, TheTitleReachesTheDisplayOnlyWhenItsPictureChanges)
{
    forget_shown_screen();
    // Set before the loop is entered, because the counts below are read only once it has returned.
    quit_at(18 * 600);
    title_loop();
    // The scroller and the mascot are pushed on every tick; most ticks change nothing.
    const std::size_t asked = update_log().size();
    EXPECT_GT(asked, 590u);
    // With 600 pushes asked for, fewer than 150 may get through.
    EXPECT_LT(test_seam.pushes, asked / 4) << "of " << asked << " pushes asked for";
    EXPECT_GT(test_seam.pushes, 1u) << "the whole title, then the story lines";
}
