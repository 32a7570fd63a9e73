// Reads the game's text art and builds the four binary sheets the game draws
// from, refusing art that breaks a rule with a message naming file and line.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "assets/art.h"

// One art file: the path shown in messages and its whole text.
struct ArtSourceFile {
    std::string path;
    std::string text;
};

// The sheets exactly as the game holds them (see assets/art.h).
struct ArtSheets {
    std::array<uint8_t, tile_sheet_width * tile_sheet_height> tile_sheet{};
    std::array<uint8_t, logo_width * logo_height> logo{};
    std::array<uint8_t, sprite_frame_count * sprite_frame_bytes> sprite_frames{};
    std::array<uint8_t, font_glyph_count * 8> font{};
};

// Builds every sheet from the given files (all of them at once: a legend or
// a patch may stand in another file than the art that uses it). Returns true
// when all art is present and sound; otherwise false, with one message per
// problem in `errors`, each starting "path:line: " where a line is known.
bool build_art(const std::vector<ArtSourceFile>& files, ArtSheets& sheets, std::vector<std::string>& errors);

// Reads every *.txt file below `folder`, sorted by path so that the result
// does not depend on the order the file system lists them in.
bool read_art_folder(const std::string& folder, std::vector<ArtSourceFile>& files, std::string& error);
