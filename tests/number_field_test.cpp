// Number fields and the move and push counters of the bottom line.
#include <string>

#include "gfx/draw.h"
#include "gfx/number_field.h"
#include "gfx/screen.h"
#include "harness/harness.h"
#include "shell/base/game_state.h"
#include "world/world.h"

using NumberFieldTest = GameTest;

// Checks the fixed-width digits that number fields leave in the shared game.number_buffer, then
// the counters that write through it and the screen area they update. The buffer holds the latest
// field, so it is read right after the call under test, with that field's width as the length.
static std::string buffer(int digits)
{
    return std::string(game.number_buffer.data(), static_cast<std::size_t>(digits));
}

TEST_F(NumberFieldTest, FieldsKeepLeadingZerosAndCapAtTheirWidth)
{
    struct Case {
        uint32_t value;
        int digits;
        const char* text;
    };
    // A value too wide for its field becomes all nines instead of losing its leading digits: 1000
    // in three digits gives 999, not 000.
    const Case cases[] = {{7, 3, "007"},  {42, 4, "0042"},   {0, 1, "0"},      {9, 1, "9"},
                          {35, 3, "035"}, {9999, 4, "9999"}, {1000, 3, "999"}, {65535, 3, "999"}};
    for (const Case& c : cases) {
        write_number_field(c.value, c.digits);
        EXPECT_EQ(buffer(c.digits), c.text) << c.value;
    }
}

TEST_F(NumberFieldTest, CountersStopAt9999AndRedrawOnlyTheirField)
{
    game.world_moves = 9998;
    count_move();
    EXPECT_EQ(game.world_moves, 9999);
    EXPECT_EQ(buffer(4), "9999");
    count_move();
    EXPECT_EQ(game.world_moves, 9999);
    EXPECT_EQ(buffer(4), "9999");
    // The count at the cap still pushes an update, so two calls log two rectangles although the
    // value changed once.
    ASSERT_EQ(update_log().size(), 2u);
    EXPECT_EQ(update_log()[0], (UpdateRect{77, 248, 32, 8}));

    for (int i = 0; i < 42; ++i) count_push();
    EXPECT_EQ(game.world_pushes, 42);
    EXPECT_EQ(update_log().back(), (UpdateRect{181, 248, 32, 8}));

    // The field on the screen reads exactly like the text "0042".
    std::vector<uint32_t> shown;
    for (int y = 248; y < 256; ++y)
        for (int x = 181; x < 214; ++x) shown.push_back(screen_pixel(x, y));
    // Wiping the field first means the expected pixels come from draw_text alone, not from digits
    // the counter left behind.
    fill_box(181, 248, 213, 255, 0);
    draw_text(181, 255, "0042", 4, 9);
    std::vector<uint32_t> expected;
    for (int y = 248; y < 256; ++y)
        for (int x = 181; x < 214; ++x) expected.push_back(screen_pixel(x, y));
    EXPECT_EQ(shown, expected);
}
