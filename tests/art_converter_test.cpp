// The art converter: what it builds from a small complete set of art, the
// message it gives for each kind of broken art, and the build step itself,
// which must fail without touching its output when the art is bad.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "assets/art.h"
#include "tools/art/art_source.h"

namespace {

using Files = std::map<std::string, std::string>;

// Joins `count` copies of the row with single spaces, the layout a block of several images has.
// Image k then starts at column 17 * k: 31 tiles make a row of 31 * 16 + 30 = 526 characters, and
// tile 5 starts at column 85.
std::string side_by_side(int count, const std::string& image_row)
{
    std::string row = image_row;
    for (int i = 1; i < count; ++i) row += " " + image_row;
    return row;
}

// A small but complete set of art: plain tiles, a plain logo, a block figure
// in every frame, one blank glyph for every code, and one of each kind of
// derived image.
Files small_art()
{
    // The line numbers expected by the broken-art cases follow from this text, so a line added or
    // removed here can shift them. Cases on frames.txt look their lines up with row_line; those on
    // the other files have the numbers written out.
    Files files;
    files["legend.txt"] = "colour . 0\ncolour x 1\ncolour y 2\n";
    std::string tiles = "tiles 0-30\n";
    for (int r = 0; r < 16; ++r) tiles += side_by_side(31, std::string(16, 'x')) + "\n";
    files["tiles.txt"] = tiles + "tile 31 = tile 30 recolour x>y\n";
    std::string logo_text = "logo\n";
    for (int r = 0; r < logo_height; ++r) logo_text += std::string(logo_width, 'x') + "\n";
    files["logo.txt"] = logo_text;

    std::string frames;
    // Appends one header and its sixteen rows to `frames`. Rows 0 to 3 are see-through and the
    // figure fills columns 4 to 11 below them, so a frame moved down shows by where its first
    // drawn row lands.
    const auto block = [&](const std::string& header, int count) {
        frames += header + "\n";
        for (int r = 0; r < 16; ++r)
            frames += side_by_side(count, r < 4 ? std::string(16, '.') : "....xxxxxxxx....") + "\n";
    };
    block("frames sink 0-2", 3);
    frames += "frame sink 3 = sink 0 down 7\n";
    block("frames cheer 0-1", 2);
    block("frames push 0-8", 9);
    // Number 9 is left out on purpose: the converter builds it from the standing frame and refuses
    // one that is drawn. The fade frames are left out for the same reason.
    block("frames push 10-11", 2);
    block("frames walk 0-10", 11);
    frames += "frame walk 11 = walk 10 mirror\n";
    // Pose 0 is lopsided, so that mirroring it shows.
    frames += "frame pose 0\n";
    for (int r = 0; r < 16; ++r) frames += (r < 4 ? std::string(16, '.') : "xxxxxxxxxx......") + "\n";
    block("frames pose 1-5", 5);
    // The patch is two pixels wide: `y` paints index 2 and `-` lets the pose below show through.
    // Each talk frame has to be laid over the pose of its own number, or the converter rejects it.
    frames += "patch mouth 2x1\ny-\n";
    for (int p = 0; p < 6; ++p)
        frames += "frame talk " + std::to_string(p) + " = pose " + std::to_string(p) + " + mouth at 7,7\n";
    files["frames.txt"] = frames;

    std::string font_text = "glyph 32\n";
    for (int r = 0; r < 8; ++r) font_text += "........\n";
    files["font.txt"] = font_text + "glyphs 33-255 = 32\n";
    return files;
}

// A map is walked in the order of its keys, so the legend comes after the font and the frames. The
// build has to cope with colours being defined in a later source than the one that uses them.
std::vector<ArtSourceFile> as_sources(const Files& files)
{
    std::vector<ArtSourceFile> sources;
    for (const auto& [path, text] : files) sources.push_back({path, text});
    return sources;
}

// The line number (from 1) of row `row` of the block whose header is `header`.
int row_line(const std::string& text, const std::string& header, int row)
{
    std::istringstream in(text);
    int number = 0, header_line = -1;
    for (std::string line; std::getline(in, line);) {
        ++number;
        if (line == header) header_line = number;
    }
    return header_line < 0 ? -1 : header_line + 1 + row;
}

void replace_line(std::string& text, int line_number, const std::string& replacement)
{
    // Rebuilds the text line by line and ends each with a newline. A number that matches no line,
    // such as the -1 of a header not found, leaves the lines as they were.
    std::istringstream in(text);
    std::string out;
    int number = 0;
    for (std::string line; std::getline(in, line);) out += (++number == line_number ? replacement : line) + "\n";
    text = out;
}

void replace_row(std::string& text, const std::string& header, int row, const std::string& replacement)
{
    replace_line(text, row_line(text, header, row), replacement);
}

void replace_text(std::string& text, const std::string& from, const std::string& to)
{
    // Only the first occurrence is replaced. A failed ASSERT returns from this helper alone,
    // before `replace` could throw on npos, and the calling case carries on with unchanged art.
    const auto at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
}

std::string figure_row(int count, const std::string& first)
{
    // `first` must be 16 characters long, or the spaces between the images after it move and a
    // different error is reported.
    return side_by_side(count, "....xxxxxxxx....").replace(0, 16, first);
}

}  // namespace

TEST(ArtConverter, BuildsEverySheetAndEveryDerivedImage)
{
    ArtSheets sheets;
    std::vector<std::string> errors;
    ASSERT_TRUE(build_art(as_sources(small_art()), sheets, errors)) << (errors.empty() ? "" : errors[0]);

    const auto pixel = [&](int frame, int row, int column) {
        // Frames are stored one after the other, 256 pixels each, row by row.
        return sheets.sprite_frames[static_cast<size_t>(frame * 256 + row * 16 + column)];
    };
    // Recoloured tile 31 and the tile sheet's layout.
    EXPECT_EQ(sheets.tile_sheet[16 * 30], 1);
    // The sheet is 512 pixels wide, 32 tiles of 16, so this is index 7680 + 496 + 15 = 8191: the
    // bottom right pixel of tile 31, where the recolouring has turned x (1) into y (2).
    EXPECT_EQ(sheets.tile_sheet[15 * 512 + 16 * 31 + 15], 2);
    EXPECT_EQ(sheets.logo[logo_width * logo_height - 1], 1);
    // sink 3 is sink 0 moved 7 rows down: the figure starts at row 11.
    EXPECT_EQ(pixel(sink_frames + 3, 10, 6), 0);
    EXPECT_EQ(pixel(sink_frames + 3, 11, 6), 1);
    // The standing frame (pose 0, frame 55), mirrored nowhere, is push 9 and
    // the source of the fade frames; frame 0 of those holds rows 15 and 13.
    EXPECT_EQ(pixel(pose_frames + 5, 4, 0), 1);
    EXPECT_EQ(pixel(push_frames + 9, 4, 0), 1);
    EXPECT_EQ(pixel(fade_frames, 15, 0), 1);
    EXPECT_EQ(pixel(fade_frames, 13, 0), 1);
    EXPECT_EQ(pixel(fade_frames, 14, 0), 0);
    EXPECT_EQ(pixel(fade_frames + 13, 0, 0), 0);
    // walk 11 is walk 10 mirrored (symmetric here); the talk frames carry
    // the patch's colour where it has one and keep the pose where it has '-'.
    EXPECT_EQ(pixel(walk_frames + 11, 4, 4), 1);
    // The patch lies at column 7, row 7: its `y` lands on column 7 and its `-` on column 8.
    EXPECT_EQ(pixel(talk_frames + 5, 7, 7), 2);
    EXPECT_EQ(pixel(talk_frames + 5, 7, 8), pixel(pose_frames + 5, 7, 8));
    // A glyph copied from the blank space.
    EXPECT_EQ(sheets.font[8 * (255 - 32)], 0);
}

TEST(ArtConverter, NamesTheFileLineAndProblemOfBrokenArt)
{
    struct Case {
        const char* what;
        // Damages a fresh set of art in one way. `message` need only be a part of one of the
        // reported errors, so some cases leave out the file and line.
        std::function<void(Files&)> breaks;
        std::string message;
    };
    const std::string walk_header = "frames walk 0-10";
    // The walk block lies below others in frames.txt, so its line is worked out rather than
    // written down. Row 5 is three lines above row 8, hence the `- 3` further on.
    const int walk_row_8 = row_line(small_art()["frames.txt"], walk_header, 8);
    const std::vector<Case> cases = {
        {"a row too short", [](Files& f) { replace_row(f["logo.txt"], "logo", 0, std::string(147, 'x')); },
         "logo.txt:2: row 0 of \"logo\" is 147 characters wide, expected 148"},
        {"an unknown character",
         [](Files& f) {
             std::string row = side_by_side(31, std::string(16, 'x'));
             row[5 * 17 + 2] = 'Q';
             replace_row(f["tiles.txt"], "tiles 0-30", 3, row);
         },
         "tiles.txt:5: row 3, column 2 of tile 5: unknown character 'Q' (no colour line gives it a palette index)"},
        {"images run together",
         [](Files& f) {
             std::string row = side_by_side(11, "....xxxxxxxx....");
             // Column 16 is the space between the first two images. Overwriting it keeps the row's
             // width right, so that the missing gap is what gets reported and not the length.
             row[16] = '.';
             replace_row(f["frames.txt"], "frames walk 0-10", 5, row);
         },
         "frames.txt:" + std::to_string(walk_row_8 - 3) +
             ": row 5: expected a space at column 16, between walk 0 and walk 1"},
        {"a see-through hole in the figure",
         [](Files& f) { replace_row(f["frames.txt"], "frames walk 0-10", 8, figure_row(11, "....xxx.xxxx....")); },
         "frames.txt:" + std::to_string(walk_row_8) +
             ": frame walk 0: the see-through pixel at row 8, column 7 is enclosed by the figure (index 0 is only "
             "for the background)"},
        {"a frame with nothing in it",
         [](Files& f) {
             // Rows 0 to 3 are see-through already, so clearing 4 to 15 empties cheer 0, while
             // cheer 1 beside it stays drawn. The error is expected at the block's header, which
             // is row -1.
             for (int r = 4; r < 16; ++r)
                 replace_row(f["frames.txt"], "frames cheer 0-1", r, std::string(16, '.') + " ....xxxxxxxx....");
         },
         "frames.txt:" + std::to_string(row_line(small_art()["frames.txt"], "frames cheer 0-1", -1)) +
             ": frame cheer 0 is empty"},
        {"a tile defined twice", [](Files& f) { f["tiles.txt"] += "tile 3 = tile 2\n"; },
         "tiles.txt:19: tile 3 is defined twice (first at tiles.txt:1)"},
        {"a frame missing",
         [](Files& f) { replace_text(f["frames.txt"], "frame talk 4 = pose 4 + mouth at 7,7\n", ""); },
         "art: frame talk 4 is not drawn anywhere"},
        {"a block cut short",
         [](Files& f) {
             std::string& logo_text = f["logo.txt"];
             // Each row takes logo_width + 1 characters with its newline, so this drops exactly
             // the last four of the 24 rows.
             logo_text.resize(logo_text.size() - 4 * (logo_width + 1));
         },
         "logo.txt:1: \"logo\" is followed by 20 rows, expected 24"},
        {"push 9 drawn by hand",
         [](Files& f) {
             f["frames.txt"] += "frame push 9\n";
             for (int r = 0; r < 16; ++r) f["frames.txt"] += std::string(16, 'x') + "\n";
         },
         "frames.txt:" + std::to_string(row_line(small_art()["frames.txt"] + "frame push 9\n", "frame push 9", -1)) +
             ": push 9 is the standing frame itself and is built from it; it is not drawn or derived by hand"},
        {"a fade frame derived by hand", [](Files& f) { f["frames.txt"] += "frame fade 0 = pose 0\n"; },
         "the fade frames are built from the standing frame; they are not drawn or derived by hand"},
        {"talking from another pose",
         [](Files& f) { replace_text(f["frames.txt"], "talk 2 = pose 2", "talk 2 = pose 3"); },
         "talk 2 must be pose 2 with the open mouth laid over it: \"frame talk 2 = pose 2 + PATCH at X,Y\""},
        {"a frame built from itself",
         [](Files& f) { replace_text(f["frames.txt"], "walk 11 = walk 10 mirror", "walk 11 = walk 11 mirror"); },
         "cannot be built: its source walk 11 is never drawn, or it is built from itself"},
        {"a patch beyond the edge",
         [](Files& f) {
             // Being two pixels wide, the patch would cover columns 15 and 16, one past the edge.
             replace_text(f["frames.txt"], "talk 0 = pose 0 + mouth at 7,7", "talk 0 = pose 0 + mouth at 15,7");
         },
         "patch mouth at 15,7 reaches outside the 16 x 16 image"},
        {"an unknown operation", [](Files& f) { replace_text(f["frames.txt"], "walk 10 mirror", "walk 10 flip"); },
         "unknown operation \"flip\" (mirror, down N, + PATCH at X,Y, recolour a>b ...)"},
        {"a colour outside the palette", [](Files& f) { f["legend.txt"] += "colour Z 32\n"; },
         "legend.txt:4: palette index \"32\" is not within 0..31"},
        {"a glyph with a stray character", [](Files& f) { replace_row(f["font.txt"], "glyph 32", 0, "......X."); },
         "font.txt:2: row 0, column 6 of glyph 32: unknown character 'X' (glyphs are drawn with '#' and '.')"},
        {"an unknown header", [](Files& f) { f["logo.txt"] += "sprite 3\n"; },
         "logo.txt:26: expected a header (colour, tile, logo, frame, patch or glyph), found \"sprite 3\""},
    };
    for (const Case& c : cases) {
        Files files = small_art();
        c.breaks(files);
        ArtSheets sheets;
        // Taken before the call, so that a failed build can be shown to have left the caller's
        // tile sheet alone.
        const ArtSheets untouched = sheets;
        std::vector<std::string> errors;
        EXPECT_FALSE(build_art(as_sources(files), sheets, errors)) << c.what;
        // One kind of damage may give several errors, so the expected one may stand anywhere in
        // the list.
        const bool named = std::any_of(errors.begin(), errors.end(),
                                       [&](const std::string& e) { return e.find(c.message) != std::string::npos; });
        EXPECT_TRUE(named) << c.what << ": expected \"" << c.message << "\", got \""
                           << (errors.empty() ? "" : errors[0]) << "\"";
        EXPECT_EQ(sheets.tile_sheet, untouched.tile_sheet) << c.what << ": nothing is handed out";
    }
}

// The build's sheets are exactly what the converter makes of the art as it
// stands, so the game never runs stale or hand-edited data.
TEST(ArtConverter, CompiledSheetsAreTheConvertedArtFolder)
{
    std::vector<ArtSourceFile> files;
    std::string error;
    // Reading and building are asserted, as comparing sheets that were never filled would only
    // bury the real message.
    ASSERT_TRUE(read_art_folder(PELLMORA_SOURCE_DIR "/assets/art", files, error)) << error;
    ArtSheets sheets;
    std::vector<std::string> errors;
    ASSERT_TRUE(build_art(files, sheets, errors)) << (errors.empty() ? "" : errors[0]);
    EXPECT_EQ(sheets.tile_sheet, tile_sheet);
    EXPECT_EQ(sheets.logo, logo);
    EXPECT_EQ(sheets.sprite_frames, sprite_frames);
    EXPECT_EQ(sheets.font, font);
}

// The build step on bad art: a clear message, exit status 1 (which stops the
// build), and the previous output left exactly as it was.
TEST(ArtConverter, BuildStepFailsOnBadArtAndKeepsItsOutput)
{
    namespace fs = std::filesystem;
    // The process id keeps test processes running at the same time out of each other's folder, and
    // the removal clears what an earlier process with the same id may have left.
    const fs::path folder = fs::temp_directory_path() / ("pellmora_art_test_" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder / "art");
    // The stream is a temporary, closed at the end of the statement, so the text is on file before
    // the converter starts.
    const auto write = [](const fs::path& path, const std::string& text) { std::ofstream(path) << text; };
    // A file that is missing reads as empty text.
    const auto read = [](const fs::path& path) {
        std::ostringstream text;
        text << std::ifstream(path).rdbuf();
        return text.str();
    };
    const auto run = [&]() {
        const std::string command = std::string("'") + PELLMORA_CONVERT_ART + "' '" + (folder / "art").string() +
                                    "' '" + (folder / "out.cpp").string() + "' 2>'" + (folder / "errors").string() +
                                    "'";
        // `system` returns a wait status, not the exit code itself. A converter ended by a signal
        // gives -1, which neither expected status can match.
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };

    Files files = small_art();
    replace_row(files["logo.txt"], "logo", 3, std::string(logo_width, 'Q'));
    for (const auto& [path, text] : files) write(folder / "art" / path, text);
    // Known text in the output's place, so that any write by the failing run would show.
    write(folder / "out.cpp", "// the last good sheets\n");
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(read(folder / "out.cpp"), "// the last good sheets\n");
    const std::string messages = read(folder / "errors");
    EXPECT_NE(messages.find((folder / "art" / "logo.txt").string() + ":5: row 3, column 0 of the logo: unknown "
                                                                     "character 'Q'"),
              std::string::npos)
        << messages;
    EXPECT_NE(messages.find("nothing was written"), std::string::npos);
    // No half-written output may stay behind in the folder either.
    EXPECT_FALSE(fs::exists(folder / "out.cpp.partial"));

    // Only the logo is put right, and the same folder must now convert: the bad row alone caused
    // the failure.
    write(folder / "art" / "logo.txt", small_art()["logo.txt"]);
    EXPECT_EQ(run(), 0) << read(folder / "errors");
    const std::string output = read(folder / "out.cpp");
    // `rfind` from position 0 can match only at the very start, so this tests how the output
    // begins.
    EXPECT_EQ(output.rfind("// Generated by pellmora_convert_art", 0), 0u);
    EXPECT_NE(output.find("tile_sheet{{"), std::string::npos);
    fs::remove_all(folder);
}
