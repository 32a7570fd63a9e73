// What each of the four directions means on the screen: the pixel step, the
// first frame of its walk and push sets, and the rectangles its animations
// push; and the pieces of animation that the move shares with the slide.
#pragma once

#include <cstdint>

#include "shell/base/keys.h"

struct Motion {
    uint16_t direction;  // direction code 2, 4, 8 or 16
    int dx, dy;          // one pixel step: -1, 0 or 1
    int first_frame;     // within walk_frames and push_frames
    int walk_w, walk_h;  // walk rectangle, from (sprite_x - 2, sprite_y - 2)
    int push_x, push_y;  // push rectangle's corner relative to the sprite
    int push_w, push_h;
    int slide_w, slide_h;  // slide rectangle, from (box x - 2, box y - 2)
};

constexpr Motion motion_left{direction_left, -1, 0, 0, 22, 20, -18, -2, 36, 20, 34, 20};
constexpr Motion motion_right{direction_right, 1, 0, 3, 22, 20, -2, -2, 36, 20, 34, 20};
constexpr Motion motion_up{direction_up, 0, -1, 6, 20, 22, -2, -18, 20, 36, 20, 34};
constexpr Motion motion_down{direction_down, 0, 1, 9, 20, 22, -2, -2, 20, 36, 20, 34};

constexpr const Motion& motion_for(uint16_t direction)
{
    switch (direction) {
    case direction_left: return motion_left;
    case direction_right: return motion_right;
    case direction_up: return motion_up;
    default: return motion_down;
    }
}

// Repaints step k (0..7) of the floor strip that a box uncovers when it
// leaves the cell whose top left is (cell_x, cell_y) in the given direction:
// the two rows or columns of the floor tile that belong at that place.
void draw_floor_strip(const Motion& motion, int k, int cell_x, int cell_y);

// Animates the run of a sliding box that the push just left in front of the
// player (game.slide_kind tells which): `cells` cells on, the last of them a
// hole it fills when `drops`. Called by the push once its frames are drawn.
void animate_slide(const Motion& motion, int cells, bool drops);
