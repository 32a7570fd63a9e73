// The ends of play-loop ticks: settling the sprite after a move, and the
// idle poses of a player standing still.
#include <cstdlib>
#include <iterator>

#include "assets/art.h"
#include "gfx/draw.h"
#include "gfx/screen.h"
#include "shell/base/game_state.h"
#include "shell/base/platform.h"
#include "shell/base/ticks.h"
#include "world/world.h"

// A random entry picks the pose; the standing frame is the most likely.
static constexpr uint8_t idle_poses[] = {0, 1, 1, 2, 3, 4, 5, 4, 3, 2, 0, 0, 0, 0, 0, 0};
static_assert(std::size(idle_poses) == 16);  // the pick's draw from the generator is modulo 16
constexpr uint16_t ticks_between_poses = 125;

static void draw_in_place(const uint8_t* frame)
{
    game.sprite_image = frame;
    draw_sprite();
    platform.wait(tick_ms);
    update_rect(game.sprite_x - 2, game.sprite_y - 2, 20, 20);
}

void end_move()
{
    // Zero only when nothing animated in this tick nor the one before: a
    // direction held against a wall. The sprite then settles on its cell.
    if (game.idle_ticks == 0) draw_in_place(standing_frame());
    game.idle_ticks = 0;
}

void idle_step()
{
    // The first still tick after a move puts the sprite, left 2 pixels
    // short by the walk or push, onto the player's cell.
    if (game.idle_ticks == 0) draw_in_place(standing_frame());
    ++game.idle_ticks;
    if (game.idle_ticks == ticks_between_poses) {
        draw_in_place(pose_frame(idle_poses[std::rand() % std::ssize(idle_poses)]));
        game.idle_ticks = 1;
    }
}
