// What both fuzz targets share: the screen in memory, a private working
// folder, and a failure that libFuzzer records as a crash.
#pragma once

// Makes a fresh folder for the save file.
// Called once, from LLVMFuzzerInitialize.
void open_fuzz_screen();

// Puts the game state back to program start, on the screen in memory, and works
// in the private folder until the input is done; libFuzzer's own corpus
// paths, relative to where it was started, stay valid between inputs.
void start_fuzz_input();
void end_fuzz_input();

// Reports a broken property and ends the run as a crash.
[[noreturn]] void fuzz_fail(const char* target, const char* what);
