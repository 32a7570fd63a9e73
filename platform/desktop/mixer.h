// The audio device and the mixer's music channel: the platform file of the
// music (music/mixer_sdl.cpp). The game reaches the mixer_* calls through
// the back-end table of shell/base/platform.h.
#pragma once

#include <cstdint>
#include <span>

// Opens the audio device: 22,050 Hz, unsigned 8-bit, mono, 512-frame buffer.
// Returns false on failure; the library's error text tells why.
bool open_audio();
// Frees the tune still loaded and closes the device.
void close_audio();

// The entries of the back-end table: frees the tune so far, loads `module`
// from memory into game.current_music and plays it looping forever (a module
// that fails to load or play is reported on standard output and the game
// goes on silent); fades the playing tune out over 5 ms.
void mixer_play(std::span<const uint8_t> module);
void mixer_fade_out();
