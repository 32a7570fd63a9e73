// What every screen shares below the flow: the handled key, the fullscreen
// switch, the load key and the save file.
#pragma once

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
