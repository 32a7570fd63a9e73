// What the game tells whoever listens, apart from the devices: every drawing
// operation and tune as the game asked for it (the tests' recorders), and the
// moments of a game that the flow or a platform acts on. Nothing in the game
// depends on what a listener does; every entry is always set, to nothing
// until someone sets it.
#pragma once

#include <array>
#include <cstdint>

#include "shell/base/game_record.h"

// One drawing operation as the game asked for it, before any clipping: what
// was drawn and where, never the pixels, so that a record of it outlives a
// redrawing of the art.
struct DrawCall {
    enum class Kind : uint8_t {
        clear,   // the whole screen to colour 0
        fill,    // fill_box: corners (x, y) and (x2, y2), colour
        blit,    // blit_image: image, (x, y), width, height, stride
        sprite,  // draw_sprite: image (the frame) at (x, y)
        text,    // draw_text: text, length, (x, y), colour
        pixel,   // one pixel at (x, y), colour
        ripple,  // the ending's ripple strip turned one pixel
    };
    Kind kind = Kind::clear;
    int32_t x = 0, y = 0;
    int32_t x2 = 0, y2 = 0;
    int32_t width = 0, height = 0, stride = 0;
    const uint8_t* image = nullptr;
    const char* text = nullptr;
    int32_t length = 0;
    uint8_t colour = 0;
};

// A game as its summary shows it at its end.
struct FinishedGame {
    uint16_t world = 0;   // world reached; 35 after the ending
    uint32_t pushes = 0;  // the totals the Hall of Fame ranks by
    uint32_t moves = 0;
    bool from_saved_world = false;  // a loaded game, which never enters the Hall of Fame
    std::array<char, 12> name{};    // the name typed into the Hall of Fame; empty when none was
    // Its record (game.record): eligible for the world Hall of Fame when it
    // started at world 1 and kept every move.
    const GameRecord* record = nullptr;
};

// The screens a player meets, for a platform that shows more than the
// picture (the web page labels its touch buttons by them).
enum class GameScreen : uint8_t { title, world, name_entry, game_over, ending };

struct Listener {
    void (*drew)(const DrawCall& call);  // every drawing operation
    void (*tune_started)(int slot);      // every tune started
    // A name has just entered the Hall of Fame, at the moment of insertion.
    void (*hall_of_fame_entered)();
    // A game has ended: its summary is on the screen and its name, if any,
    // is in the Hall of Fame.
    void (*game_ended)(const FinishedGame& game);
    // A screen starts: the title, a world, the name entry, game over, the ending.
    void (*screen_shown)(GameScreen screen);
};

extern Listener listener;

// Sets every entry back to nothing.
void reset_listener();
