// The mascot's poses, mouth and fades, shared by the title screen and the ending.
#include "screens/mascot.h"

#include <cstdlib>
#include <iterator>

#include "assets/art.h"
#include "gfx/draw.h"
#include "gfx/screen.h"
#include "shell/base/game_state.h"
#include "shell/base/platform.h"

void draw_mascot(uint16_t highest_pose)
{
    if (game.mascot_pose <= highest_pose)
        game.sprite_image = game.mascot_talking != 0 ? talk_frame(game.mascot_pose) : pose_frame(game.mascot_pose);
    draw_sprite();
}

// The clock's next value after the pose its value `v` calls for.
static uint16_t take_pose(uint16_t v, bool ending)
{
    // Where the clock jumps at 500, one picked at random.
    static constexpr uint16_t jump_targets[] = {100, 211, 160, 45, 320, 561};
    static_assert(std::size(jump_targets) == 6);  // the pick's draw from the generator is modulo 6
    switch (v) {
    case 0: game.mascot_pose = 0; break;
    case 100: game.mascot_pose = 1; break;
    case 130: game.mascot_pose = 0; break;
    case 160: game.mascot_pose = 2; break;
    case 190: game.mascot_pose = 0; break;
    case 211: game.mascot_pose = 3; break;
    case 228: game.mascot_pose = 0; break;
    case 242: game.mascot_pose = 4; break;
    case 285: game.mascot_pose = 0; break;
    case 320: game.mascot_pose = 4; break;
    case 390: game.mascot_pose = 0; break;
    case 440: game.mascot_pose = 3; break;
    case 500: return jump_targets[std::rand() % std::ssize(jump_targets)];
    case 580: game.mascot_pose = ending ? 4 : 5; break;
    case 600: return 0;
    default: break;
    }
    return v;
}

void step_mascot_clock(bool ending)
{
    // The value stored by a jump or the reset is counted on at once, so the
    // pose listed at the target itself is not taken.
    game.mascot_clock = static_cast<uint16_t>(take_pose(game.mascot_clock, ending) + 1);
}

void step_mascot_mouth()
{
    const uint16_t t = game.scroll_ticks;
    if (t % 10 == 0) game.mascot_talking = 0;
    if (t % 60 == 0) game.mascot_talking = 1;
}

static void show_fade_frame(int frame, uint32_t ms)
{
    platform.wait(ms);
    game.sprite_image = sprite_frame(fade_frames + frame);
    draw_sprite();
    update_rect(game.sprite_x, game.sprite_y, 16, 16);
}

void fade_mascot_out(uint32_t ms)
{
    for (int frame = fade_frame_count - 1; frame >= 0; --frame) show_fade_frame(frame, ms);
}

void fade_mascot_in(uint32_t ms)
{
    for (int frame = 1; frame < fade_frame_count; ++frame) show_fade_frame(frame, ms);
}
