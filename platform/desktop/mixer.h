// The audio device and the mixer's music channel
// (platform/desktop/mixer_sdl.cpp): entries of the desktop's table.
#pragma once

// Opens the audio device: 22,050 Hz, unsigned 8-bit, mono, 512-frame buffer.
// Returns false on failure; the library's error text tells why.
bool open_audio();
// Frees the tune still loaded and closes the device.
void close_audio();

// Frees the tune so far and plays the slot's module from memory into
// game.current_music, looping forever (a module that fails to load or play
// is reported on standard output and the game goes on silent).
void mixer_play_tune(int slot);
// Fades the playing tune out over 5 ms; the module stays loaded.
void mixer_fade_out();
