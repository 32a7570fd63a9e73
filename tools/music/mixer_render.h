// Playing a module through the same mixing library, output format and buffer
// size as the game (22,050 Hz, unsigned 8-bit, mono, 512 frames), faster than
// real time, to capture what a player hears.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

constexpr int mixer_rate = 22050;
constexpr int game_buffer_frames = 512;

// Opens the mixer with the game's settings; prints why on failure.
bool open_mixer();
void close_mixer();

// Plays `module` from its start, looping as the game does, and returns its
// first `frames` output samples (empty on failure, with the reason printed).
std::vector<uint8_t> render(const std::vector<uint8_t>& module, std::size_t frames);
