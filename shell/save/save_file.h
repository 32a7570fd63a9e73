// The save file "Pellmora2.sav" in the working directory, and the load key
// that reads it.
#pragma once

// The load key: the saved world with 3 lives and no Hall of Fame at its end,
// or, when there is none to load, a fresh game at world 1. Starts nothing.
void load_saved_game();

// Start-up: the fullscreen flag and the Hall of Fame, where the file has them.
void read_start_up_fields();
// Load keys and shutdown: the saved world into game.world_number (1 with no file).
void read_saved_world();
// Save key and shutdown: the whole file. Returns false if it could not be written.
bool write_save_file();
