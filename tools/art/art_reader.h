// The converter's inside: the text art split into blocks and read into
// images, with the bookkeeping that later steps check. Used by art_source.cpp
// and, for the names of the frame sets, by the preview tool.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "assets/art.h"
#include "tools/art/art_source.h"

namespace art_reader {

using Image = std::array<uint8_t, 256>;  // a 16 x 16 tile or frame, row-major
constexpr int keep_pixel = -1;           // a patch pixel that leaves the image alone

struct Row {
    int line;
    std::string text;
};

// A header line and the rows that belong to it.
struct Block {
    const std::string* path;
    int line;
    std::vector<std::string> words;
    std::vector<Row> rows;
};

// Where an image was defined, for messages. `row_lines` holds the lines of
// its rows when it was drawn; a derived image has only its one line.
struct Where {
    bool defined = false;  // claimed by a block (drawn, or derived once built)
    bool ready = false;    // its pixels are known
    std::string path;
    int line = 0;
    std::vector<int> row_lines;
};

struct Patch {
    int width = 0, height = 0;
    std::vector<int> pixels;  // palette index or keep_pixel
};

// A set of sprite frames. For the pose sets the number written in the art is
// the pose p, which the block holds backwards: frame first + count - 1 - p.
struct SetInfo {
    const char* name;
    int first;
    int count;
    bool by_pose;
};

inline constexpr std::array<SetInfo, 7> sets{{
    {"sink", sink_frames, 4, false},
    {"cheer", cheer_frames, 2, false},
    {"push", push_frames, 12, false},
    {"walk", walk_frames, 12, false},
    {"fade", fade_frames, fade_frame_count, false},
    {"talk", talk_frames, 6, true},
    {"pose", pose_frames, 6, true},
}};

inline int frame_of(const SetInfo& set, int k)
{
    return set.by_pose ? set.first + set.count - 1 - k : set.first + k;
}
const SetInfo* find_set(const std::string& name);
std::string frame_label(int frame);  // "walk 3", "pose 0"

bool parse_int(const std::string& word, int& value);
bool parse_range(const std::string& word, int& first, int& last);  // "A" or "A-B", A <= B

struct Builder {
    std::vector<std::string>& errors;
    std::array<int, 128> legend;  // palette index of each character, -1 none
    std::map<std::string, Patch> patches;
    std::array<Image, 32> tiles{};
    std::array<Where, 32> tile_where;
    std::array<Image, sprite_frame_count> frames{};
    std::array<Where, sprite_frame_count> frame_where;
    std::array<std::array<uint8_t, 8>, font_glyph_count> glyphs{};
    std::array<Where, font_glyph_count> glyph_where;
    std::array<uint8_t, logo_width * logo_height> logo{};
    Where logo_where;

    explicit Builder(std::vector<std::string>& e) : errors(e) { legend.fill(-1); }

    void fail(const std::string& path, int line, const std::string& what);
    void fail(const Block& b, const std::string& what) { fail(*b.path, b.line, what); }
    // Marks `where` as defined by b; false (with a message) if it already was.
    bool claim(Where& where, const Block& b, const std::string& label);
    // The palette index of a character, or a message saying why it has none.
    std::string colour_of(char ch, int& index) const;

    void read_colour(const Block& b);
    void read_patch(const Block& b);
    void read_tiles(const Block& b, int first, int last);
    void read_frames(const Block& b, const SetInfo& set, int first, int last);
    void read_logo(const Block& b);
    void read_glyphs(const Block& b, int first, int last);
    // Refuses frames that the build makes by itself (fade frames, push 9).
    bool frame_may_be_defined(const Block& b, int frame);
};

// Splits every file into blocks, skipping comments ("//" to the end of the
// line) and blank lines; a header that lacks rows is reported and dropped.
void split_blocks(const std::vector<ArtSourceFile>& files, Builder& builder, std::vector<Block>& blocks);

}  // namespace art_reader
