// What the animation timing programs share: a small room to walk and push
// in, a fresh game in it, and the median of a run's times.
#pragma once

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/frame/shown_screen.h"
#include "shell/base/game_state.h"
#include "world/world.h"

// Seven cells by three: the player between floor on the left and a box with
// floor beyond it on the right.
// clang-format off
constexpr char timing_room[] = {' ' + 7, ' ' + 3,
                                '@', '@', '@', '@', '@', '@', '@',
                                '@', '.', 'P', 'B', '.', '.', '@',
                                '@', '@', '@', '@', '@', '@', '@', '\0'};
// clang-format on

// The state of a fresh game in the room as world 1, the random generator
// seeded alike for every run so that the exit's cheer, and so its wait, is
// the same. What the display shows is forgotten, so every run pushes alike.
inline void fresh_room_game()
{
    SDL_Surface* screen = game.screen;
    reset_game_state();
    game.screen = screen;
    build_world_table();
    game.world_table[1] = timing_room;
    game.world_number = 1;
    game.lives = 3;
    game.music_on = 0;  // no audio is opened
    std::srand(1000);
    forget_shown_screen();
}

inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}
