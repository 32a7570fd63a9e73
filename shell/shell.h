// The program shell: start-up, the play loop, shutdown and the save file.
#pragma once

#include <cstdint>

// The game's name and version: the window caption, and what --version prints.
constexpr const char* game_title = "Pellmora 2 v1.02";

// The whole program: start-up, title and play, shutdown. Returns the exit code.
int run_program();

// Start-up in its fixed order. Ends the process with code 1 when audio cannot
// be opened; returns false (after the message) when the screen cannot be.
bool start_up();
// The title loop, the first world and the play loop, until a quit is requested.
void run_game();
// One tick of the play loop. Returns false once the program is to end.
bool play_tick();
// Music off, audio and joystick closed, the save file written.
void shut_down();

// The load key: the saved world with 3 lives and no Hall of Fame at its end,
// or, when there is none to load, a fresh game at world 1. Starts nothing.
void load_saved_game();

// Marks the key in game.event as handled.
void consume_key();
// Flips game.fullscreen and asks the display to follow.
void toggle_fullscreen();

// The save file "Pellmora2.sav" in the working directory.
// Start-up: the fullscreen flag and the Hall of Fame, where the file has them.
void read_start_up_fields();
// Load keys and shutdown: the saved world into game.world_number (1 with no file).
void read_saved_world();
// Save key and shutdown: the whole file. Returns false if it could not be written.
bool write_save_file();
