// Background music: one looping tune at a time, named by its slot; the
// platform plays the slot's tracker module (or, in the page, its rendering).
#pragma once

#include <cstdint>

constexpr int music_slot_count = 18;
constexpr int title_music = 0;             // slot of the title screen
constexpr int ending_music = 15;           // slot of the ending
constexpr int first_game_over_music = 16;  // 16 or 17, picked at every game over
constexpr int game_over_music_count = 2;

// The slot of world n: worlds 1..13 play slots 2..14, world 14 slot 1, and so on.
constexpr int world_music(uint16_t world)
{
    return world % 14 + 1;
}

// Replaces the current tune by the tune of `slot` and plays it, looping
// forever. A tune that fails to load or play is reported on standard output
// and the game goes on silent.
void play_music(int slot);

// Fades the playing tune out over 5 ms; the module stays loaded.
void fade_out_music();

// The music key of a screen whose tune is `slot`: switches the music off, or
// on again with that tune from its beginning.
void music_key(int slot);
