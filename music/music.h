// Background music: one looping tune at a time, named by its slot; the
// platform plays the slot's tracker module (or, in the page, its rendering).
#pragma once

#include "assets/music_slots.h"

// Replaces the current tune by the tune of `slot` and plays it, looping
// forever. A tune that fails to load or play is reported on standard output
// and the game goes on silent.
void play_music(int slot);

// Fades the playing tune out over 5 ms; the module stays loaded.
void fade_out_music();

// The music key of a screen whose tune is `slot`: switches the music off, or
// on again with that tune from its beginning.
void music_key(int slot);
