// The program's flow: start-up, the title, the play loop with the worlds,
// game over and the ending, shutdown. The only place that moves from one of
// these to another; everything below it only sets the flags it reads.
#pragma once

#include <cstdint>

// The game's name and version: the window caption, and what --version prints.
constexpr const char* game_title = "Pellmora 2 v1.02";
// The window's icon caption, the name a desktop shows for the minimised window.
constexpr const char* game_icon_title = "Pellmora2";

// The whole program: start-up, title and play, shutdown. Returns the exit code.
int run_program();

// Start-up in its fixed order. Ends the process with code 1 when audio cannot
// be opened; returns false (after the message) when the screen cannot be.
bool start_up();
// The title loop, the first world and the play loop, until a quit is requested.
void run_game();
// One tick of the play loop. Returns false once the program is to end.
bool play_tick();
// A retry of the current world, or game over when no life is left to spare.
void retry_or_game_over();
// A game begins at game.world_number: from world 1, and not from the saved
// world, it keeps its record from here; otherwise it keeps none.
void begin_game_record();
// Music off, audio and joystick closed, the save file written.
void shut_down();
