// Game records on the desktop's disk: the folder beside the save file that
// keeps the record of every finished game, and the file `--watch` plays.
#pragma once

#include <cstdint>

#include "shell/base/game_record.h"
#include "shell/base/listener.h"

// The folder, in the current folder as the save file is.
constexpr const char* record_folder = "Pellmora2.records";
// The most records the folder keeps; the oldest go first.
constexpr int records_kept = 100;

// The listener's game_ended on the desktop: a game that started at world 1
// and kept its record leaves it in the folder as
// "YYYY-MM-DD_HH-MM-SS_world-WW_P-pushes_M-moves[_NAME].txt" (local time,
// the summary's result, the name typed into the Hall of Fame). A record that
// cannot be written is reported on standard error; the game goes on.
void keep_game_record(const FinishedGame& game);

// Reads a record file to watch into `record`. Returns the exit code: 0, or 2
// after one line on standard error when the file cannot be read, is not a
// record or is no whole game. `who` gets the file's name without its folder
// and ".txt", for the window's caption.
int read_record_file(const char* path, GameRecord& record, const char*& who);

// Microseconds of a steady clock, for the watch source's deadlines.
uint64_t steady_microseconds();
