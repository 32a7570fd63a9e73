// One result of the Hall of Fame, laid out byte for byte as the save file
// stores it: 24 bytes, little-endian, no padding.
#pragma once

#include <array>
#include <cstdint>

struct HallOfFameEntry {
    uint16_t world = 0;           // world reached; 35 after the ending
    uint16_t reserved = 0;        // never read or written by the game, kept as the file has it
    uint32_t pushes = 0;          // total pushes of the game
    uint32_t moves = 0;           // total moves of the game
    std::array<char, 12> name{};  // NUL-terminated inside the field, at most 11 characters
};
static_assert(sizeof(HallOfFameEntry) == 24, "a record is the 24 bytes of its fields, with no padding");

// Builds a record at compile time from a name shorter than the field.
constexpr HallOfFameEntry hall_of_fame_entry(uint16_t world, uint32_t pushes, uint32_t moves, const char* name)
{
    HallOfFameEntry entry{world, 0, pushes, moves, {}};
    for (int i = 0; i < 11 && name[i] != '\0'; ++i) entry.name[i] = name[i];
    return entry;
}
