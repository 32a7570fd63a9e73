// Developer tool: contact sheets of all the game's art for review, and the
// desktop icons made from the standing frame.
//
//   pellmora_preview_art ART_FOLDER OUT_FOLDER          tiles.png, sprites.png,
//                                                       font.png, logo.png, scenes.png,
//                                                       worlds.png, worlds/world_NN.png
//   pellmora_preview_art --icons ART_FOLDER OUT_FOLDER [SIZE...]
//                                                       pellmora2-SIZE.png for each size (16 to
//                                                       4096), by default 16, 32, 48, 64, 128, 256
//
// It reads the text art itself (through the converter's own code), so the
// sheets show the art as it stands now. The worlds and the scenes (the
// title, a world with every kind of cell, the ending) are drawn by the
// game's own code with the art compiled into it (the build makes both from
// the same files): the scenes at 2x in scenes.png, all 34 worlds at 1x in
// worlds.png and each at 3x, as a window at scale 3 shows it, in worlds/.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/art/art_reader.h"
#include "tools/art/canvas.h"
#include "tools/art/preview_screens.h"

namespace {

// Canvas pixels are 0xAARRGGBB and drawing overwrites rather than blends, so each of these colours
// carries its own full alpha.
const uint32_t backdrop = 0xFF202028;
const uint32_t label_colour = 0xFFC8C8C8;
const uint32_t grid_colour = 0xFF505060;

// Indexed by tile number, so the order must follow the tiles' order in the sheet; tiles_sheet
// prints entry t above the tile it cuts from column 16 * t.
const char* const tile_names[32] = {
    "wall 0", "wall 1", "wall 2", "wall 3", "wall 4", "wall 5", "wall 6",   "wall 7",   "wall 8", "wall 9",   "grass",
    "flower", "flower", "flower", "flower", "water",  "earth",  "slider I", "slider Y", "floor",  "box B",    "box F",
    "hole",   "moon",   "moon",   "exit 0", "exit 1", "exit 2", "sprigs",   "fill B",   "fill F", "fill I/Y",
};

Canvas tiles_sheet(const ArtSheets& s)
{
    // A cell is 84 high for the label's 12 rows, the 64 rows of a tile at 4x and a gap of 8; its
    // 100 pixels of width hold 12 characters of 8.
    const int scale = 4, cell_w = 100, cell_h = 84;
    Canvas canvas = make_canvas(2 * tile_sheet_width + 16, 4 * cell_h + 360, backdrop);
    for (int t = 0; t < 32; ++t) {
        // Eight tiles to a row: tile 13 falls in column 5 of row 1, so x = 8 + 500 = 508 and y = 8
        // + 84 = 92.
        const int x = 8 + (t % 8) * cell_w, y = 8 + (t / 8) * cell_h;
        draw_label(canvas, s, x, y, std::to_string(t) + " " + tile_names[t], label_colour);
        draw_indexed(canvas, s.tile_sheet.data() + 16 * t, tile_sheet_width, 16, 16, x, y + 12, scale, false);
    }
    int y = 8 + 4 * cell_h;
    draw_label(canvas, s, 8, y, "the sheet at 1x and 2x", label_colour);
    draw_indexed(canvas, s.tile_sheet.data(), tile_sheet_width, tile_sheet_width, 16, 8, y + 12, 1, false);
    // The 1x strip covers y + 12 to y + 27, so the 2x one starts 8 rows below it and ends at y +
    // 67, within the 76 added next.
    draw_indexed(canvas, s.tile_sheet.data(), tile_sheet_width, tile_sheet_width, 16, 8, y + 36, 2, false);
    // Each wall style laid as a wall, to see that the bricks join up.
    y += 76;
    draw_label(canvas, s, 8, y, "wall styles 0-9, 4 x 4 tiles at 1x and 2x", label_colour);
    for (int style = 0; style < 10; ++style)
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c) {
                const uint8_t* tile = s.tile_sheet.data() + 16 * style;
                draw_indexed(canvas, tile, tile_sheet_width, 16, 16, 8 + style * 70 + c * 16, y + 12 + r * 16, 1,
                             false);
                // At 2x a 4 x 4 block is 128 wide and styles stand 140 apart, so one band takes
                // only five of them; styles 5 to 9 follow in a band of their own.
                if (style < 5)
                    draw_indexed(canvas, tile, tile_sheet_width, 16, 16, 8 + style * 140 + c * 32, y + 80 + r * 32, 2,
                                 false);
            }
    // The band above starts at y + 80 and is 4 * 32 = 128 high, so this one begins 8 rows below
    // its end.
    for (int style = 5; style < 10; ++style)
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 4; ++c)
                draw_indexed(canvas, s.tile_sheet.data() + 16 * style, tile_sheet_width, 16, 16,
                             8 + (style - 5) * 140 + c * 32, y + 216 + r * 32, 2, false);
    return canvas;
}

Canvas sprites_sheet(const ArtSheets& s)
{
    using art_reader::sets;
    // With scale 4 a cell is 72 wide and a row 92 high: 20 rows for the set's name and the frame
    // numbers, 64 for the frames and 8 between sets.
    const int scale = 4, cell = 16 * scale + 8, row_h = 16 * scale + 28;
    // The width holds 14 frames; fill_rect would cut off what a longer set draws beyond that. The
    // 80 extra rows are for the 1x strip at the bottom.
    Canvas canvas = make_canvas(14 * cell + 16, static_cast<int>(sets.size()) * row_h + 80, backdrop);
    const uint8_t* floor = s.tile_sheet.data() + 16 * tile_floor;
    int y = 8;
    for (const art_reader::SetInfo& set : sets) {
        draw_label(canvas, s, 8, y, std::string(set.name) + (set.by_pose ? " (by pose 0-5)" : ""), label_colour);
        for (int k = 0; k < set.count; ++k) {
            // k counts within the set while frame indexes sprite_frames. The number printed over
            // the picture is k, not the frame's place in the whole sheet.
            const int frame = art_reader::frame_of(set, k);
            const int x = 8 + k * cell;
            // The mascot's sets stand on black as on the title; the rest on floor.
            if (set.by_pose) fill_rect(canvas, x, y + 20, 64, 64, palette_colour(0));
            else draw_indexed(canvas, floor, tile_sheet_width, 16, 16, x, y + 20, scale, false);
            // Index 0 is left out here, so the ground has to be painted first to show around the
            // figure.
            draw_indexed(canvas, s.sprite_frames.data() + frame * sprite_frame_bytes, 16, 16, 16, x, y + 20, scale,
                         true);
            // The sum lightens grid_colour to 0xFF9090A0; no byte overflows, so the alpha stays
            // full.
            draw_label(canvas, s, x, y + 10, std::to_string(k), grid_colour + 0x404040);
        }
        y += row_h;
    }
    draw_label(canvas, s, 8, y, "frames 0-55 at 1x on the floor", label_colour);
    // Frames stand 18 apart, 16 of picture and 2 of gap, so 56 of them take 1008 pixels and fit
    // the 14-cell width.
    for (int f = 0; f < sprite_frame_count; ++f) {
        const int x = 8 + f * 18;
        draw_indexed(canvas, floor, tile_sheet_width, 16, 16, x, y + 12, 1, false);
        draw_indexed(canvas, s.sprite_frames.data() + f * sprite_frame_bytes, 16, 16, 16, x, y + 12, 1, true);
    }
    return canvas;
}

// Cyrillic sample text, given as code points and written in the font's codes.
std::string windows_1251(const std::u32string& text)
{
    std::string out;
    for (const char32_t ch : text) {
        // ASCII passes through unchanged. The 64 letters from U+0410 to U+044F keep their order
        // from 192 on, so U+0416 becomes 192 + 6 = 198. The letters and signs outside that run are
        // mapped one by one, and a character with no mapping comes out as a question mark.
        if (ch < 128) out += static_cast<char>(ch);
        else if (ch >= U'\u0410' && ch <= U'\u044F') out += static_cast<char>(192 + (ch - U'\u0410'));
        else if (ch == U'\u0401') out += static_cast<char>(168);
        else if (ch == U'\u0451') out += static_cast<char>(184);
        else if (ch == U'\u0406') out += static_cast<char>(178);
        else if (ch == U'\u0456') out += static_cast<char>(179);
        else if (ch == U'\u00A9') out += static_cast<char>(169);
        else if (ch == U'\u00AE') out += static_cast<char>(174);
        else if (ch == U'\u2116') out += static_cast<char>(185);
        else if (ch == U'\u0080') out += static_cast<char>(128);
        else out += '?';
    }
    return out;
}

Canvas font_sheet(const ArtSheets& s)
{
    // The one pixel added to each cell is the grid line, and the left margin leaves room for the
    // code printed beside each row.
    const int scale = 4, cell = 8 * scale + 1, left = 40;
    // At 2x a character is 16 wide, so the width holds samples of up to 46 characters, the length
    // of the one with the digits and signs; a longer one would be clipped at the right.
    Canvas canvas = make_canvas(8 + 46 * 16 + 8, 14 * cell + 340, backdrop);
    // The whole block is filled with the line colour first; the 32 x 32 cells painted over it
    // leave one-pixel lines showing between them.
    fill_rect(canvas, left - 1, 7, 16 * cell + 1, 14 * cell + 1, grid_colour);
    for (int code = font_first_code; code < 256; ++code) {
        const int g = code - font_first_code;
        const int x = left + (g % 16) * cell, y = 8 + (g / 16) * cell;
        fill_rect(canvas, x, y, 8 * scale, 8 * scale, palette_colour(0));
        // Row 6 is the baseline: shade row 7 faintly to show the descenders.
        fill_rect(canvas, x, y + 7 * scale, 8 * scale, scale, 0xFF181830);
        // The glyph's dots go on after the black cell and the shaded row, or those would cover its
        // strokes. Bit 7 of each row byte is the leftmost dot.
        for (int r = 0; r < 8; ++r)
            for (int c = 0; c < 8; ++c)
                if (s.font[static_cast<size_t>(g * 8 + r)] & (0x80 >> c))
                    fill_rect(canvas, x + c * scale, y + r * scale, scale, scale, palette_colour(31));
        // Only the first glyph of each row is labelled, with its character code; add the column to
        // get the code of any other glyph.
        if (g % 16 == 0) draw_label(canvas, s, 4, y + 12, std::to_string(code), label_colour);
    }
    int y = 16 + 14 * cell;
    // draw_label takes one byte for one glyph, so the Cyrillic samples must go through
    // windows_1251 first.
    const std::string samples[] = {
        "The quick brown fox jumps over the lazy dog.",
        "THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG!",
        "0123456789 +-*/=<>()[]{} @#$%&_ \"'`^~|\\ ?!.,:;",
        "Moves   0042  Pushes  0007  Lives   003",
        // Shapes that must not be taken for one another.
        windows_1251(U"Il1| ,.;: \u0417\u042d \u0437\u044d \u0406\u0456 \u0426\u0429\u0446\u0449 "
                     U"\u0428\u0448 \u00a9 \u00ae \u2116 \u0080"),
        windows_1251(U"\u0421\u044a\u0435\u0448\u044c \u0436\u0435 \u0435\u0449\u0451 \u044d\u0442\u0438\u0445 "
                     U"\u043c\u044f\u0433\u043a\u0438\u0445 \u0444\u0440\u0430\u043d\u0446\u0443\u0437\u0441\u043a"
                     U"\u0438\u0445 \u0431\u0443\u043b\u043e\u043a."),
        windows_1251(U"\u0410\u0411\u0412\u0413\u0414\u0415\u0401\u0416\u0417\u0418\u0419\u041a\u041b\u041c\u041d"
                     U"\u041e\u041f\u0420\u0421\u0422\u0423\u0424\u0425\u0426\u0427\u0428\u0429\u042a\u042b\u042c"
                     U"\u042d\u042e\u042f \u00a9"),
    };
    // Paired with samples by position: a new sample needs a colour here and 44 more rows of
    // canvas, as the spare height is less than one more block.
    const int colours[] = {22, 6, 20, 11, 7, 10, 25};
    for (size_t i = 0; i < std::size(samples); ++i) {
        draw_label(canvas, s, 8, y, samples[i], palette_colour(colours[i]), 1);
        draw_label(canvas, s, 8, y + 12, samples[i], palette_colour(colours[i]), 2);
        // A block is 12 rows for the 1x line and its gap, 16 for the 2x line and 16 of space.
        y += 44;
    }
    return canvas;
}

Canvas logo_sheet(const ArtSheets& s)
{
    Canvas canvas = make_canvas(logo_width * 4 + 16, logo_height * 5 + 40, backdrop);
    draw_indexed(canvas, s.logo.data(), logo_width, logo_width, logo_height, 8, 8, 4, false);
    // The 4x logo ends at row 8 + 4 * logo_height, so the 1x copy starts 16 rows below it.
    draw_indexed(canvas, s.logo.data(), logo_width, logo_width, logo_height, 8, logo_height * 4 + 24, 1, false);
    return canvas;
}

bool save(const std::filesystem::path& folder, const std::string& name, const Canvas& canvas)
{
    std::string error;
    // The name may hold a subfolder, as the worlds' names do, and that folder must exist by then.
    // A failure is printed here, so callers only need to keep the result.
    if (write_png((folder / name).string(), canvas, error)) return true;
    std::fprintf(stderr, "%s\n", error.c_str());
    return false;
}

// The standing frame enlarged by the largest whole factor that fits and
// centred, so that its pixels stay sharp; background see-through.
Canvas icon(const ArtSheets& s, int size)
{
    Canvas canvas = make_canvas(size, size, 0x00000000);
    // Size 100 gives factor 6 and a 96-pixel figure set in by 2; a multiple of 16 fills the icon
    // edge to edge. Below 16 the factor would be 0 and nothing would be drawn, hence the lower
    // limit in icon_size.
    const int factor = size / 16, at = (size - 16 * factor) / 2;
    draw_indexed(canvas, s.sprite_frames.data() + (pose_frames + 5) * sprite_frame_bytes, 16, 16, 16, at, at, factor,
                 true);
    return canvas;
}

// An icon's size from the command line: 16 to 4096 pixels.
bool icon_size(const char* text, int& size)
{
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    // Text without digits leaves end at the start, and "64px" leaves it on the p; both are
    // refused. strtol clamps numbers too big for a long, so the range test catches them as well,
    // and size is left untouched on refusal.
    if (end == text || *end != '\0' || value < 16 || value > 4096) return false;
    size = static_cast<int>(value);
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    // Asking for four arguments here guarantees that argv[2] and argv[3] exist when the folders
    // are picked below.
    const bool icons = argc >= 4 && std::string(argv[1]) == "--icons";
    std::vector<int> sizes;
    // Sizes are checked before any file is read or written, so a bad one ends the run with code 2
    // and no partial output. Code 1 is kept for failures in the work itself.
    for (int i = 4; icons && i < argc; ++i) {
        int size = 0;
        if (!icon_size(argv[i], size)) {
            std::fprintf(stderr, "%s: an icon's size is 16 to 4096 pixels, not '%s'\n", argv[0], argv[i]);
            return 2;
        }
        sizes.push_back(size);
    }
    if (icons && sizes.empty()) sizes = {16, 32, 48, 64, 128, 256};
    if (argc != 3 && !icons) {
        std::fprintf(stderr, "usage: %s [--icons] ART_FOLDER OUT_FOLDER [SIZE...]\n", argv[0]);
        return 2;
    }
    const std::string art_folder = argv[icons ? 2 : 1];
    const std::filesystem::path out_folder = argv[icons ? 3 : 2];

    std::vector<ArtSourceFile> files;
    std::string error;
    ArtSheets sheets;
    std::vector<std::string> errors;
    if (!read_art_folder(art_folder, files, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    if (!build_art(files, sheets, errors)) {
        // build_art gathers its messages instead of stopping at the first, so one run shows them
        // all.
        for (const std::string& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
        return 1;
    }
    std::error_code code;
    // The overload with an error code does not throw, and a folder that already exists is no
    // error.
    std::filesystem::create_directories(out_folder, code);

    bool ok = true;
    if (icons) {
        // save stands before ok in the &&, so a failed file does not stop the later ones from
        // being written; the exit code still reports it.
        for (const int size : sizes)
            ok = save(out_folder, "pellmora2-" + std::to_string(size) + ".png", icon(sheets, size)) && ok;
    } else {
        ok = save(out_folder, "tiles.png", tiles_sheet(sheets)) && ok;
        ok = save(out_folder, "sprites.png", sprites_sheet(sheets)) && ok;
        ok = save(out_folder, "font.png", font_sheet(sheets)) && ok;
        ok = save(out_folder, "logo.png", logo_sheet(sheets)) && ok;
        const std::vector<Canvas> scenes = scene_screens();
        // An empty list counts as a failure, and the test comes first so that scenes_sheet is
        // never given one. The worlds below are handled the same way.
        ok = !scenes.empty() && save(out_folder, "scenes.png", scenes_sheet(scenes)) && ok;
        const std::vector<Canvas> worlds = world_screens();
        ok = !worlds.empty() && save(out_folder, "worlds.png", worlds_sheet(worlds, sheets)) && ok;
        // This has to come before the loop, whose file names point into the worlds folder.
        std::filesystem::create_directories(out_folder / "worlds", code);
        for (size_t i = 0; i < worlds.size(); ++i) {
            // Worlds are numbered from 1 and padded to two digits, so index 0 becomes
            // world_01.png, index 33 becomes world_34.png and the names sort in order.
            const std::string number = std::to_string(i + 1);
            const std::string name = "worlds/world_" + std::string(number.size() < 2 ? "0" : "") + number + ".png";
            ok = save(out_folder, name, scaled(worlds[i], 3)) && ok;
        }
    }
    return ok ? 0 : 1;
}
