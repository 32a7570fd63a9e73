// Leaving a world by its exit, and retrying it at the cost of a life.
#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <string_view>

#include "assets/art.h"
#include "gfx/draw.h"
#include "gfx/screen.h"
#include "shell/base/game_state.h"
#include "shell/base/platform.h"
#include "shell/base/ticks.h"
#include "world/world.h"

static constexpr std::string_view exit_cheers[] = {
    "Hurray!", "Hurrah!",  "Yes-Yes!", "Great!",  "Yee-hah!", "Yay-yia!",
    "Yuppie!", "Success!", "SuperB!",  "Groovy!", "Suppaah!",
};
// The picks of a cheer and of a cry take their places in the generator's
// sequence of a game: the tables keep these sizes.
static_assert(std::size(exit_cheers) == 11);

// Every cry is five characters: its box is cleared 45 pixels wide.
static constexpr std::string_view lost_life_cries[] = {
    "ARGH!", "OUCH!", "GRRR!", "NOOU!", "NAAH!", "UUUF!", "AAAH!", "OUUF!", "PUFF!",
};
static_assert(std::size(lost_life_cries) == 9);
static_assert(std::all_of(std::begin(lost_life_cries), std::end(lost_life_cries),
                          [](std::string_view cry) { return cry.size() == 5; }));

// Draws the sprite at the player's place and pushes the square around it.
static void show_player_frame(const uint8_t* frame)
{
    game.sprite_image = frame;
    draw_sprite();
    update_rect(game.sprite_x - 2, game.sprite_y - 2, 20, 20);
}

void exit_world()
{
    const int x = game.player_x;
    const int y = game.player_y;
    game.sprite_x = x;
    game.sprite_y = y;
    game.sprite_image = sprite_frame(cheer_frames + 1);
    draw_sprite();
    platform.wait(30);
    update_rect(x - 2, y - 2, 20, 20);
    platform.wait(60);
    show_player_frame(sprite_frame(cheer_frames));
    platform.wait(60);
    update_rect(x - 2, y - 2, 20, 20);
    platform.wait(30);

    // The cheer stands centred over the player until the next world clears it.
    const std::string_view cheer = exit_cheers[std::rand() % std::ssize(exit_cheers)];
    const int length = static_cast<int>(cheer.size());
    const int left = x + 8 - 4 * length;
    fill_box(left, y - 8, x + 8 + 4 * length, y - 1, 5);
    draw_text(left, y - 2, cheer, 20);
    update_rect(left, y - 8, 8 * length + 1, 8);
    platform.wait(static_cast<uint32_t>(120 * (length + 4)));

    show_player_frame(sprite_frame(cheer_frames + 1));
    platform.wait(180);
    for (int k = fade_frame_count - 1; k >= 0; --k) {
        platform.wait(tick_ms);
        show_player_frame(sprite_frame(fade_frames + k));
    }
    platform.wait(tick_ms);

    ++game.lives;
    game.keep_music = 0;
    ++game.world_number;
    start_world(game.world_number);
}

void retry_world()
{
    // With no life to spare the world is not started again: the play loop
    // sees no life left and leads into game over.
    if (game.lives <= 1) {
        game.lives = 0;
        return;
    }
    --game.lives;
    const int x = game.player_x;
    const int y = game.player_y;
    platform.wait(30);
    fill_box(x - 12, y - 9, x + 32, y - 1, 5);
    draw_text(x - 12, y - 2, lost_life_cries[std::rand() % std::ssize(lost_life_cries)], 4);
    platform.wait(120);
    update_rect(x - 12, y - 8, 40, 8);

    for (int k = 0; k < 4; ++k) {
        game.sprite_x = x;
        game.sprite_y = y;
        show_player_frame(sprite_frame(sink_frames + k));
        platform.wait(324);
    }
    platform.wait(900);
    // The world's tune runs on: keep_music is still set from its start.
    start_world(game.world_number);
}
