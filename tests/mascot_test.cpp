// The mascot's poses and mouth, tick by tick, on the title screen and in the
// ending, through a clock cycle that jumps from 500 to 561 and on round 600.
#include <cstdlib>
#include <string>
#include <vector>

#include "harness/harness.h"
#include "harness/trace.h"
#include "harness/worlds.h"
#include "screens/screens.h"
#include "shell/base/game_state.h"
#include "world/world.h"

namespace {

struct Shown {
    uint16_t clock;     // the mascot's clock as the tick began
    std::string frame;  // the frame drawn in the tick
    bool operator==(const Shown&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Shown& shown)
{
    return out << "clock " << shown.clock << ", " << shown.frame;
}

// A seed whose rand() call number `call` (from 1) makes the clock jump from
// 500 to 561.
unsigned seed_jumping_to_561(int call)
{
    for (unsigned seed = 1;; ++seed) {
        std::srand(seed);
        for (int i = 1; i < call; ++i) std::rand();
        if (std::rand() % 6 == 5) return seed;
    }
}

// Runs `screen` for `count` ticks, each known by the rectangle it pushes at
// its end, and notes what each showed; then closes the window.
std::vector<Shown> watch_ticks(const UpdateRect& tick_push, std::size_t count, void (*screen)())
{
    std::vector<Shown> ticks;
    uint16_t clock = 0;
    at_each_wait([&] {
        if (wait_log().back() == 18) clock = game.mascot_clock;
    });
    at_each_update([&] {
        if (update_log().back() != tick_push) return;
        ticks.push_back({clock, image_name(game.sprite_image, 16, 16)});
        if (ticks.size() == count) push_quit();
    });
    screen();
    at_each_wait(nullptr);
    at_each_update(nullptr);
    return ticks;
}

struct Row {
    int tick;  // from 1
    Shown shown;
};

void expect_rows(const std::vector<Shown>& ticks, const std::vector<Row>& rows, const char* screen)
{
    for (const Row& row : rows) {
        ASSERT_LE(static_cast<std::size_t>(row.tick), ticks.size()) << screen;
        EXPECT_EQ(ticks[row.tick - 1], row.shown) << screen << ", tick " << row.tick;
    }
}

}  // namespace

using MascotTest = GameTest;

// A pose taken at clock v shows from the next tick on; the mouth opens for
// the ten ticks after scroll_ticks reaches a multiple of 60 (and for the ten
// before a new line), again a tick late. On the title the first line comes
// at tick 69, after which the story's tick t is (tick - 70) mod 250.
TEST_F(MascotTest, TitlePosesAndMouthByTheClock)
{
    game.music_on = 0;
    std::srand(seed_jumping_to_561(1));
    const std::vector<Shown> ticks = watch_ticks({66, 112, 205, 40}, 641, title_loop);
    // clang-format off
    expect_rows(ticks, {
        {1, {0, "pose_frames pose 0"}},      // no pose yet: the title's standing frame stays
        {2, {1, "pose_frames pose 0"}},
        {61, {60, "talk_frames pose 0"}},    // the mouth opened at t 240
        {81, {80, "pose_frames pose 0"}},    // and closed at t 10
        {101, {100, "pose_frames pose 0"}},
        {102, {101, "pose_frames pose 1"}},
        {131, {130, "talk_frames pose 1"}},  // t 60
        {132, {131, "talk_frames pose 0"}},
        {161, {160, "pose_frames pose 0"}},
        {162, {161, "pose_frames pose 2"}},
        {191, {190, "talk_frames pose 2"}},  // t 120
        {192, {191, "talk_frames pose 0"}},
        {212, {211, "pose_frames pose 0"}},
        {213, {212, "pose_frames pose 3"}},
        {229, {228, "pose_frames pose 3"}},
        {230, {229, "pose_frames pose 0"}},
        {243, {242, "pose_frames pose 0"}},
        {244, {243, "pose_frames pose 4"}},
        {286, {285, "pose_frames pose 4"}},
        {287, {286, "pose_frames pose 0"}},
        {321, {320, "talk_frames pose 0"}},  // t 240 to 9 around line 1
        {322, {321, "talk_frames pose 4"}},
        {391, {390, "pose_frames pose 4"}},
        {392, {391, "pose_frames pose 0"}},
        {441, {440, "talk_frames pose 0"}},
        {442, {441, "talk_frames pose 3"}},
        {501, {500, "talk_frames pose 3"}},  // the jump, to 561
        {502, {562, "talk_frames pose 3"}},
        {520, {580, "pose_frames pose 3"}},
        {521, {581, "pose_frames pose 5"}},
        {540, {600, "pose_frames pose 5"}},  // the reset, to 0
        {541, {1, "pose_frames pose 5"}},    // pose 0 at 0 is not taken
        {561, {21, "talk_frames pose 5"}},
        {640, {100, "talk_frames pose 5"}},
        {641, {101, "pose_frames pose 1"}},
    }, "title");
    // clang-format on
}

// In the ending the clock starts at 13 and pose 5 becomes pose 4; the first
// line comes at tick 40, after which t is (tick - 41) mod 250.
TEST_F(MascotTest, EndingPosesAndMouthByTheClock)
{
    game.music_on = 0;
    game.lives = 38;
    std::srand(seed_jumping_to_561(3));  // after the exit style and the wall style
    const std::vector<Shown> ticks = watch_ticks({112, 104, 208, 50}, 628, start_ending);
    // clang-format off
    expect_rows(ticks, {
        {1, {13, "pose_frames pose 0"}},
        {32, {44, "pose_frames pose 0"}},    // no pose yet: the mouth shows nothing either
        {88, {100, "pose_frames pose 0"}},
        {89, {101, "pose_frames pose 1"}},
        {102, {114, "talk_frames pose 1"}},  // t 60
        {112, {124, "pose_frames pose 1"}},
        {488, {500, "pose_frames pose 3"}},  // the jump, to 561
        {489, {562, "pose_frames pose 3"}},
        {507, {580, "pose_frames pose 3"}},
        {508, {581, "pose_frames pose 4"}},
        {527, {600, "pose_frames pose 4"}},  // the reset, to 0
        {528, {1, "pose_frames pose 4"}},
        {532, {5, "talk_frames pose 4"}},    // t 240
        {627, {100, "pose_frames pose 4"}},
        {628, {101, "pose_frames pose 1"}},
    }, "ending");
    // clang-format on
}
