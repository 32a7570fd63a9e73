// The one record of game-wide state. Every subsystem reads and writes its
// fields in place; there is a single statically allocated instance, `game`.
#pragma once

#include <array>
#include <cstdint>

#include "assets/worlds.h"
#include "shell/base/default_hall_of_fame.h"
#include "shell/base/game_record.h"
#include "shell/base/hall_of_fame_entry.h"

// Handles of the media library, kept opaque so that only the platform files
// need its headers.
struct SDL_Surface;
struct _SDL_Joystick;
struct _Mix_Music;

// The last polled input event: the three fields the game looks at, numbered
// as the media library numbers them (see shell/base/keys.h).
struct InputEvent {
    uint8_t type = 0;      // event type: key down 2, key up 3, quit 12, others ignored
    uint32_t sym = 0;      // key symbol of a key event; 127 once a key is consumed
    uint16_t unicode = 0;  // character of a key event, used by the name entry only
};

constexpr int grid_cells = 320;

struct GameState {
    // Display, input and settings
    SDL_Surface* screen = nullptr;      // the video surface: 320 x 256 in a window, the desktop's size fullscreen
    int32_t fullscreen = 0;             // fullscreen wanted; nonzero from the save file counts as set
    InputEvent event{};                 // the last polled event; kept when a poll finds nothing
    _SDL_Joystick* joystick = nullptr;  // joystick 0 when one is present

    // Music
    uint16_t music_on = 1;                // music wanted; changed only by the music key
    _Mix_Music* current_music = nullptr;  // the module loaded last
    uint16_t keep_music = 0;              // the world's tune is already playing (a retry leaves it alone)
    uint16_t game_over_music = 0;         // music slot picked at the last game over, 16 or 17

    // Program flow
    uint16_t quit_requested = 0;  // the program is to end; never cleared once set
    uint16_t back_to_title = 0;   // a game has ended; the play loop runs the title loop next tick
    uint16_t loaded_game = 0;     // this game came from the saved world: no Hall of Fame entry
    uint16_t watching = 0;        // a recorded game is shown (shell/watch.h): nothing of the player's changes

    // Game progress
    uint16_t world_number = 0;  // current world 1..34; 35 while the ending runs
    uint16_t lives = 0;         // lives left; game over at 0
    uint16_t world_moves = 0;   // moves in the current world, 0..9999
    uint16_t world_pushes = 0;  // pushes in the current world, 0..9999
    uint32_t total_moves = 0;   // moves of every world started in this game
    uint32_t total_pushes = 0;  // pushes of every world started in this game

    // Current world
    std::array<const char*, world_count + 1> world_table{};  // entry n is world n's string; entry 0 unused
    std::array<char, grid_cells> grid{};                     // the world's cells, row-major
    uint16_t grid_width = 0;                                 // cells per row
    uint16_t grid_height = 0;                                // rows
    int16_t grid_left = 0;                                   // pixel x of column 0: 160 - 8 * grid_width
    uint16_t exit_style = 0;                                 // tile sheet x of this world's exit tile: 400, 416 or 432
    uint16_t player_row = 0;                                 // the player's cell
    uint16_t player_col = 0;
    uint16_t player_cell = 0;  // the player's grid index at the start of the last move
    uint16_t player_x = 0;     // top-left pixel of the player's sprite
    uint16_t player_y = 0;
    uint16_t exit_reached = 0;  // the last move stepped onto an exit
    uint16_t slide_kind = 0;    // the sliding box that runs: 1 for 'I', 0 for 'Y'
    uint16_t idle_ticks = 0;    // ticks counted by the idle animation

    // Sprite
    int32_t sprite_x = 0;  // where draw_sprite draws next
    int32_t sprite_y = 0;
    const uint8_t* sprite_image = nullptr;   // the 16 x 16 frame draw_sprite draws next
    std::array<uint32_t, 256> save_under{};  // the screen square under the sprite
    int32_t save_under_x = 0;                // where save_under was taken
    int32_t save_under_y = 0;
    uint16_t save_under_valid = 0;  // save_under holds a background to restore

    // Title and ending screens
    uint16_t story_line = 0;      // next story line (title) or ending line
    uint16_t scroll_ticks = 0;    // ticks since the last text line was shown
    uint16_t scroll_y = 0;        // baseline y of the title screen's story line
    uint16_t mascot_clock = 0;    // the mascot's behaviour clock in ticks
    uint16_t mascot_pose = 0;     // pose 0..5; any other value is "none"
    uint16_t mascot_talking = 0;  // the mascot is drawn with its mouth open

    // Hall of Fame: entry 0 holds the name being typed, 1..9 the ranked players
    std::array<HallOfFameEntry, 10> hall_of_fame = default_hall_of_fame;

    // Shared text of every number field; carries no terminator
    std::array<char, 4> number_buffer{'0', '0', '0', '0'};

    // The game's record since it started at world 1, for the world Hall of Fame
    GameRecord record{};
};

// The mascot pose that selects no frame.
constexpr uint16_t pose_none = 0xFFFF;

extern GameState game;

// Puts every field back to its value at program start. Used by tests.
void reset_game_state();

// Zeroes the move and push counts of the world and of the game: a new game
// starts from nothing.
void clear_move_counts();
