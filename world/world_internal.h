// Operations shared between the files of the world, not called from outside.
#pragma once

#include <cstdint>


// One walk of one cell, ending with the move counted.
void walk_left();
void walk_right();
void walk_up();
void walk_down();

// Pushes the box in front of the player one cell onto floor or into a hole;
// a sliding box pushed onto floor then runs on.
void push_box(uint16_t direction, char box, bool into_hole);

// The run of a pushed sliding box, from the cell in front of it.
void slide_left();
void slide_right();
void slide_up();
void slide_down();
