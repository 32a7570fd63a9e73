// Turns a song into the bytes of a 31-instrument, 4-channel "M.K." module.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tools/music/song.h"

// Builds the module of `song`: title, 31 sample headers, the order table,
// "M.K.", the patterns and the synthesised samples. The order ends with one
// more pattern whose first row repeats the first row of the loop position and
// jumps to that position's second row, so the tune returns to its loop without
// ever ending (a module that ends is restarted only at the next mixing buffer,
// which would leave a gap). Returns false with `error` when it cannot be done.
bool build_module(const Song& song, std::vector<uint8_t>& module, std::string& error);

// Parses and builds in one step.
bool compose_song(std::string_view text, const std::string& path, std::vector<uint8_t>& module, std::string& error);
