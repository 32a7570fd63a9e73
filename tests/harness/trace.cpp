// The trace recorder, the names of the game's pictures, and the comparison
// with the committed trace files.
#include "harness/trace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "assets/art.h"
#include "harness/expected_text.h"

namespace {

// Both outlive a single recording: stop_trace only clears the flag, so the lines stay readable
// until the next start_trace empties them.
bool recording = false;
std::vector<std::string> lines;

// The tiles of the sheet by number, as assets/art.h names them.
std::string tile_name(int tile)
{
    // The numbered ranges are tested before the switch and rely on the order of the tile
    // constants: whatever lies below tile_grass_source counts as wall, so tile_wall + 3 gives
    // "tile_wall+3". A number that matches nothing ends in the switch's default.
    if (tile < tile_grass_source) return "tile_wall+" + std::to_string(tile - tile_wall);
    if (tile >= tile_flowers && tile < tile_water) return "tile_flowers+" + std::to_string(tile - tile_flowers);
    if (tile >= tile_moon && tile < tile_exit) return "tile_moon+" + std::to_string(tile - tile_moon);
    if (tile >= tile_exit && tile < tile_sprigs) return "tile_exit+" + std::to_string(tile - tile_exit);
    switch (tile) {
    case tile_grass_source: return "tile_grass_source";
    case tile_water: return "tile_water";
    case tile_earth: return "tile_earth";
    case tile_slider_i: return "tile_slider_i";
    case tile_slider_y: return "tile_slider_y";
    case tile_floor: return "tile_floor";
    case tile_box_b: return "tile_box_b";
    case tile_box_f: return "tile_box_f";
    case tile_hole: return "tile_hole";
    case tile_sprigs: return "tile_sprigs";
    case tile_filled_b: return "tile_filled_b";
    case tile_filled_f: return "tile_filled_f";
    default: return "tile_filled_slider";
    }
}

// A run of `count` frames starting at `first`, in the numbering of sprite_frames.
struct FrameSet {
    int first, count;
    const char* name;
};

constexpr FrameSet frame_sets[] = {
    {sink_frames, 4, "sink_frames"},  {cheer_frames, 2, "cheer_frames"}, {push_frames, 12, "push_frames"},
    {walk_frames, 12, "walk_frames"}, {fade_frames, 14, "fade_frames"},  {talk_frames, 6, "talk_frames"},
    {pose_frames, 6, "pose_frames"},
};

std::string frame_name(int frame)
{
    for (const FrameSet& set : frame_sets) {
        // The range excludes its end: a set of 6 starting at 40 would cover 40 to 45.
        if (frame < set.first || frame >= set.first + set.count) continue;
        // The pose sets hold the poses backwards: pose p is the set's frame 5 - p.
        if (set.first == talk_frames || set.first == pose_frames)
            return std::string(set.name) + " pose " + std::to_string(5 - (frame - set.first));
        return std::string(set.name) + "+" + std::to_string(frame - set.first);
    }
    return "frame " + std::to_string(frame);
}

// " (dx,dy WxH)" for a piece of a picture, nothing for the whole of it.
std::string piece(int dx, int dy, int width, int height, int whole_width, int whole_height)
{
    // A whole picture gets no suffix, which keeps the common lines short; the piece's size is
    // compared as well as its offset, so a cut from the top left corner is still marked.
    if (dx == 0 && dy == 0 && width == whole_width && height == whole_height) return "";
    return " (" + std::to_string(dx) + "," + std::to_string(dy) + " " + std::to_string(width) + "x" +
           std::to_string(height) + ")";
}

bool inside(const uint8_t* image, const uint8_t* first, std::size_t size)
{
    // The end is excluded, so an address just past one sheet is not taken for part of it.
    return image >= first && image < first + size;
}

// Goes by `length` and not by a terminator, so a zero byte inside the text shows as \x00.
std::string quoted(const char* text, int32_t length)
{
    std::string out = "\"";
    for (int32_t i = 0; i < length; ++i) {
        // Without the unsigned type a byte above 127 could turn negative and print as more than
        // two hex digits.
        const auto c = static_cast<unsigned char>(text[i]);
        // Quotes and backslashes are escaped too, so the closing quote and the escapes can't be
        // mistaken for text. A line feed becomes \x0A, which keeps each event on one line.
        if (c >= 32 && c < 127 && c != '"' && c != '\\') {
            out += static_cast<char>(c);
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
            out += escaped;
        }
    }
    return out + "\"";
}

std::string at(int32_t x, int32_t y)
{
    return " at " + std::to_string(x) + "," + std::to_string(y);
}

std::string colour(uint8_t c)
{
    return " colour " + std::to_string(c);
}

// The single gate to the trace for appended lines: outside a recording they are dropped, so
// callers need not check.
void record(std::string line)
{
    if (recording) lines.push_back(std::move(line));
}

void on_draw(const DrawCall& call)
{
    record(draw_line(call));
}

void on_fullscreen_toggle()
{
    record("fullscreen toggle");
}

}  // namespace

// Takes over the seam's draw and fullscreen hooks, replacing what a test had set there. It must
// follow install_test_platform, which would clear them; waits and pushes come in through
// trace_wait and trace_push instead.
void start_trace()
{
    lines.clear();
    recording = true;
    test_seam.on_draw = on_draw;
    test_seam.on_fullscreen_toggle = on_fullscreen_toggle;
}

void stop_trace()
{
    recording = false;
    test_seam.on_draw = nullptr;
    test_seam.on_fullscreen_toggle = nullptr;
}

const std::vector<std::string>& trace()
{
    return lines;
}

void trace_note(const std::string& line)
{
    record(line);
}

void trace_note_at(std::size_t index, const std::string& line)
{
    // An index beyond the end is cut to the size, so the line is then appended.
    if (recording) lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(std::min(index, lines.size())), line);
}

void trace_wait(uint32_t ms)
{
    record("wait " + std::to_string(ms));
}

void trace_push(int x, int y, int w, int h)
{
    record("push " + std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(w) + "x" + std::to_string(h));
}

// Finds the sheet that holds the address and works out the place from the offset in it. The size
// serves only to tell a piece from a whole picture.
std::string image_name(const uint8_t* image, int width, int height)
{
    if (inside(image, tile_sheet.data(), tile_sheet.size())) {
        const auto offset = static_cast<int>(image - tile_sheet.data());
        // The tiles stand side by side in one wide sheet, so the column gives both the tile and
        // the offset in it: with tiles 16 wide, column 46 is tile 2, 14 pixels in.
        const int column = offset % tile_sheet_width;
        const int row = offset / tile_sheet_width;
        return tile_name(column / tile_size) + piece(column % tile_size, row, width, height, tile_size, tile_size);
    }
    if (inside(image, logo.data(), logo.size())) {
        const auto offset = static_cast<int>(image - logo.data());
        return "logo" + piece(offset % logo_width, offset / logo_width, width, height, logo_width, logo_height);
    }
    if (inside(image, sprite_frames.data(), sprite_frames.size())) {
        const auto offset = static_cast<int>(image - sprite_frames.data());
        // Here the frames follow one another, 16 bytes to a row: 35 bytes into a frame is row 2,
        // column 3.
        return frame_name(offset / sprite_frame_bytes) +
               piece(offset % 16, offset % sprite_frame_bytes / 16, width, height, 16, 16);
    }
    return "an image of the test";
}

std::string draw_line(const DrawCall& call)
{
    switch (call.kind) {
    case DrawCall::Kind::clear: return "clear";
    case DrawCall::Kind::fill:
        return "fill " + std::to_string(call.x) + "," + std::to_string(call.y) + " to " + std::to_string(call.x2) +
               "," + std::to_string(call.y2) + colour(call.colour);
    case DrawCall::Kind::blit: {
        std::string line = "blit " + image_name(call.image, call.width, call.height) + at(call.x, call.y);
        // The stride is written only when it differs from the usual one, which is the tile sheet's
        // width for tiles and the logo's width for other images. It follows the position, so
        // with_runs_joined can compare it.
        const bool from_tiles = inside(call.image, tile_sheet.data(), tile_sheet.size());
        if (call.stride != (from_tiles ? tile_sheet_width : logo_width))
            line += " stride " + std::to_string(call.stride);
        return line;
    }
    case DrawCall::Kind::sprite: return "sprite " + image_name(call.image, 16, 16) + at(call.x, call.y);
    case DrawCall::Kind::text:
        return "text " + quoted(call.text, call.length) + at(call.x, call.y) + colour(call.colour);
    case DrawCall::Kind::pixel: return "pixel" + at(call.x, call.y) + colour(call.colour);
    case DrawCall::Kind::ripple: return "ripple";
    }
    return "unknown drawing";
}

namespace {

// A blit line split into what it draws and where: "blit NAME at X,Y[ stride S]".
struct BlitLine {
    // `before` keeps the word "blit" and the picture's name; `after` is empty or holds the stride
    // with its leading space.
    std::string before, after;  // the text around the position
    int x = 0, y = 0;
};

// Reads back the text draw_line writes, so the two must change together. For "blit tile_floor
// (14,0 2x16) at 32,48" it yields x 32 and y 48.
bool parse_blit(const std::string& line, BlitLine& blit)
{
    if (line.rfind("blit ", 0) != 0) return false;
    const std::size_t at_pos = line.find(" at ");
    if (at_pos == std::string::npos) return false;
    blit.before = line.substr(0, at_pos);
    // The search starts at the position because a piece's offset has a comma of its own further
    // left.
    const std::size_t comma = line.find(',', at_pos);
    std::size_t end = line.find(' ', comma);
    if (end == std::string::npos) end = line.size();
    // Skips the four characters of " at "; atoi then stops at the comma.
    blit.x = std::atoi(line.c_str() + at_pos + 4);
    blit.y = std::atoi(line.c_str() + comma + 1);
    blit.after = line.substr(end);
    return true;
}

}  // namespace

// Works in one pass: the first two matching blits set the step, and the run grows while each
// further line fits it. Blits at 0,0, 16,0 and 32,0 become "at 0,0, 3 in a row 16,0 apart".
std::vector<std::string> with_runs_joined(const std::vector<std::string>& input)
{
    std::vector<std::string> output;
    std::size_t i = 0;
    while (i < input.size()) {
        BlitLine first, second;
        std::size_t end = i + 1;
        if (parse_blit(input[i], first) && i + 1 < input.size() && parse_blit(input[i + 1], second) &&
            second.before == first.before && second.after == first.after) {
            const int dx = second.x - first.x;
            const int dy = second.y - first.y;
            BlitLine next;
            end = i + 2;
            // Each position is measured from the first blit, so line i + 2 must lie exactly two
            // steps on. Other events in between end the run.
            while (end < input.size() && parse_blit(input[end], next) && next.before == first.before &&
                   next.after == first.after && next.x == first.x + dx * static_cast<int>(end - i) &&
                   next.y == first.y + dy * static_cast<int>(end - i))
                ++end;
        }
        // A pair is too short to join: only its first line is written, and the second may still
        // begin a run with another step.
        if (end - i >= 3) {
            BlitLine blit;
            parse_blit(input[i], blit);
            output.push_back(blit.before + at(blit.x, blit.y) + blit.after + ", " + std::to_string(end - i) +
                             " in a row " + std::to_string(second.x - first.x) + "," +
                             std::to_string(second.y - first.y) + " apart");
            i = end;
        } else {
            output.push_back(input[i]);
            ++i;
        }
    }
    return output;
}

void expect_trace_file(const std::string& name, const std::vector<std::string>& actual)
{
    expect_text_file(std::filesystem::path("traces") / (name + ".txt"), actual);
}
