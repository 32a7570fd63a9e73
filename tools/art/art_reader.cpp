// Splits the text art into blocks and reads drawn tiles, frames, patches,
// glyphs, the logo and the colour legend, reporting each fault by its line.
#include "tools/art/art_reader.h"

#include <algorithm>
#include <charconv>
#include <sstream>

namespace art_reader {

// The pointer refers to the header's constant table, so it stays valid for the whole run and is
// not to be freed. An unknown name gives nullptr, which read_block turns into a message.
const SetInfo* find_set(const std::string& name)
{
    for (const SetInfo& set : sets)
        if (name == set.name) return &set;
    return nullptr;
}

// The inverse of frame_of, so that messages use the number written in the art.
std::string frame_label(int frame)
{
    for (const SetInfo& set : sets)
        if (frame >= set.first && frame < set.first + set.count) {
            // Pose sets are stored backwards. With six frames, the one at first + 5 gets label 0
            // and the one at first gets label 5.
            const int k = set.by_pose ? set.first + set.count - 1 - frame : frame - set.first;
            return std::string(set.name) + " " + std::to_string(k);
        }
    return "frame " + std::to_string(frame);
}

// The whole word must be a number: "12x" fails because parsing stops before the end. The value may
// have been written even then, so callers must test the result before using it. A minus sign is
// accepted, and the callers check the range.
bool parse_int(const std::string& word, int& value)
{
    const char* end = word.data() + word.size();
    const auto result = std::from_chars(word.data(), end, value);
    return !word.empty() && result.ec == std::errc() && result.ptr == end;
}

bool parse_range(const std::string& word, int& first, int& last)
{
    const auto dash = word.find('-');
    // A single number fills both ends, so "7" becomes 7 to 7 and callers can loop over it like a
    // range.
    if (dash == std::string::npos) return parse_int(word, first) && parse_int(word, last);
    // "3-5" gives 3 and 5, while "5-3" is refused. A word that begins with a dash leaves an empty
    // first part, which parse_int rejects, so a negative number never passes as a range.
    return parse_int(word.substr(0, dash), first) && parse_int(word.substr(dash + 1), last) && first <= last;
}

static std::vector<std::string> split_words(const std::string& line)
{
    std::vector<std::string> words;
    std::istringstream in(line);
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

static bool is_keyword(const std::string& word)
{
    static const char* const keywords[] = {"colour", "tile",  "tiles", "logo",  "frame",
                                           "frames", "patch", "glyph", "glyphs"};
    return std::any_of(std::begin(keywords), std::end(keywords), [&](const char* k) { return word == k; });
}

// How many rows follow a header; 0 for one-line headers and bad sizes.
static size_t rows_after(const std::vector<std::string>& words)
{
    const std::string& key = words[0];
    // This test comes before the keywords because a derivation such as "tile 5 = tile 4" starts
    // like a drawn tile but has no rows; without it the next 16 lines would be expected as pixels.
    if (std::find(words.begin(), words.end(), "=") != words.end()) return 0;
    // A range also takes 16 rows, since its images stand side by side and not one below the other.
    if (key == "tile" || key == "tiles" || key == "frame" || key == "frames") return 16;
    if (key == "logo") return logo_height;
    if (key == "glyph" || key == "glyphs") return 8;
    // Only the height matters here. A height outside 1..16 counts as no rows, so the block still
    // reaches read_patch, which reports the bad size.
    if (key == "patch" && words.size() == 3) {
        const auto x = words[2].find('x');
        int height = 0;
        if (x != std::string::npos && parse_int(words[2].substr(x + 1), height) && height > 0 && height <= 16)
            return static_cast<size_t>(height);
    }
    return 0;
}

void split_blocks(const std::vector<ArtSourceFile>& files, Builder& builder, std::vector<Block>& blocks)
{
    for (const ArtSourceFile& file : files) {
        std::vector<Row> lines;
        std::istringstream in(file.text);
        int number = 0;
        for (std::string text; std::getline(in, text);) {
            // Skipped lines are counted too, so that messages point at the real line of the file.
            ++number;
            // The comment goes first, then the trailing blanks and a carriage return, because
            // read_images compares row widths exactly. Leading spaces stay and count towards the
            // width.
            if (const auto comment = text.find("//"); comment != std::string::npos) text.erase(comment);
            while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.pop_back();
            // Blank lines have to be dropped here, since the loop below takes the first word of
            // each kept line without checking that there is one.
            if (!text.empty() && text.find_first_not_of(" \t") != std::string::npos) lines.push_back({number, text});
        }
        for (size_t i = 0; i < lines.size();) {
            const Row& head = lines[i++];
            // The block keeps a pointer to the file's path, not a copy, so the list of files must
            // outlive the blocks.
            Block block{&file.path, head.line, split_words(head.text), {}};
            if (!is_keyword(block.words[0])) {
                builder.fail(file.path, head.line,
                             "expected a header (colour, tile, logo, frame, patch or glyph), found \"" + head.text +
                                 "\"");
                continue;
            }
            // A row never starts with a keyword and a space, so a header
            // reached early means the block above it is short.
            const size_t height = rows_after(block.words);
            while (block.rows.size() < height && i < lines.size() && !is_keyword(split_words(lines[i].text)[0]))
                block.rows.push_back(lines[i++]);
            if (block.rows.size() < height) {
                builder.fail(file.path, head.line,
                             "\"" + head.text + "\" is followed by " + std::to_string(block.rows.size()) +
                                 " rows, expected " + std::to_string(height));
                // The short block is dropped, but i already stands at the line that ended it, so
                // reading resumes with that header.
                continue;
            }
            blocks.push_back(std::move(block));
        }
    }
}

void Builder::fail(const std::string& path, int line, const std::string& what)
{
    // Faults are collected instead of stopping the work, so one run can report many of them. A
    // single entry is enough for build_art to hand out no sheets.
    errors.push_back(path + ":" + std::to_string(line) + ": " + what);
}

// The first definition wins and a second one leaves the record untouched. Only `defined` is set
// here; `ready` is left to the caller, because a derived image is claimed long before its pixels
// exist and derive waits for that flag.
bool Builder::claim(Where& where, const Block& b, const std::string& label)
{
    if (where.defined) {
        fail(b, label + " is defined twice (first at " + where.path + ":" + std::to_string(where.line) + ")");
        return false;
    }
    where.defined = true;
    where.path = *b.path;
    where.line = b.line;
    return true;
}

std::string Builder::colour_of(char ch, int& index) const
{
    // A plain char may be negative, so it is made unsigned before it is used as an index; codes
    // from 128 up have no legend entry.
    const auto u = static_cast<unsigned char>(ch);
    index = u < 128 ? legend[u] : -1;
    if (index >= 0) return "";
    // The index becomes 0 on failure, so callers that store it before looking at the message still
    // write a valid palette index.
    index = 0;
    return std::string("unknown character '") + ch + "' (no colour line gives it a palette index)";
}

// Checks the rows of a block holding `count` images of width x height side by
// side, one space apart, and hands each character to `put` (image, row,
// column, character), which returns a problem or "". `name` gives image i's
// name for messages. False on any fault.
template <typename Name, typename Put>
static bool read_images(Builder& builder, const Block& b, int count, int width, int height, Name name, Put put)
{
    // Three images of 16 need 3 * 16 + 2 = 50 characters, the 2 being the spaces between them.
    const size_t length = static_cast<size_t>(count * width + count - 1);
    std::string header = b.words[0];
    for (size_t i = 1; i < b.words.size(); ++i) header += " " + b.words[i];
    bool ok = true;
    for (int r = 0; r < height; ++r) {
        const Row& row = b.rows[static_cast<size_t>(r)];
        // A row of the wrong width is skipped whole, because the column arithmetic below could
        // read past its end. The remaining rows are still checked.
        if (row.text.size() != length) {
            builder.fail(*b.path, row.line,
                         "row " + std::to_string(r) + " of \"" + header + "\" is " + std::to_string(row.text.size()) +
                             " characters wide, expected " + std::to_string(length) +
                             (count > 1 ? " (" + std::to_string(count) + " images of " + std::to_string(width) +
                                              ", one space between them)"
                                        : ""));
            ok = false;
            continue;
        }
        for (int i = 0; i < count; ++i) {
            // Each image takes its width plus one space: with 16 columns, image 2 starts at column
            // 34 and its separator is column 33.
            const size_t start = static_cast<size_t>(i * (width + 1));
            if (i > 0 && row.text[start - 1] != ' ') {
                builder.fail(*b.path, row.line,
                             "row " + std::to_string(r) + ": expected a space at column " + std::to_string(start - 1) +
                                 ", between " + name(i - 1) + " and " + name(i));
                ok = false;
            }
            for (int c = 0; c < width; ++c) {
                const std::string problem = put(i, r, c, row.text[start + static_cast<size_t>(c)]);
                if (problem.empty()) continue;
                builder.fail(*b.path, row.line,
                             "row " + std::to_string(r) + ", column " + std::to_string(c) + " of " + name(i) + ": " +
                                 problem);
                ok = false;
                break;  // one message for a row of an image is enough
            }
        }
    }
    return ok;
}

void Builder::read_colour(const Block& b)
{
    const auto& w = b.words;
    int index = 0;
    if (w.size() != 3 || w[1].size() != 1) {
        fail(b, "expected \"colour C N\": one character and a palette index");
        return;
    }
    const char ch = w[1][0];
    // The dash means "keep the pixel" in a patch, and two slashes start a comment. The bounds also
    // keep the code below 128, the size of the legend.
    if (ch <= ' ' || ch > '~' || ch == '-' || ch == '/' || ch == '=') {
        fail(b, std::string("'") + ch + "' cannot stand for a colour (it is reserved)");
    } else if (!parse_int(w[2], index) || index < 0 || index > 31) {
        fail(b, "palette index \"" + w[2] + "\" is not within 0..31");
    } else if (legend[static_cast<unsigned char>(ch)] >= 0) {
        fail(b, std::string("'") + ch + "' already has a colour");
    } else {
        legend[static_cast<unsigned char>(ch)] = index;
    }
}

void Builder::read_patch(const Block& b)
{
    const auto& w = b.words;
    const auto x = w.size() == 3 ? w[2].find('x') : std::string::npos;
    int width = 0, height = 0;
    if (x == std::string::npos || !parse_int(w[2].substr(0, x), width) || !parse_int(w[2].substr(x + 1), height) ||
        width < 1 || height < 1 || width > 16 || height > 16) {
        fail(b, "expected \"patch NAME WxH\" with a size of at most 16x16");
        return;
    }
    if (patches.count(w[1]) != 0) {
        fail(b, "patch " + w[1] + " is defined twice");
        return;
    }
    // Pixels are row-major in the patch's own width: in a patch 5 wide, row 2, column 3 is entry
    // 13.
    Patch patch{width, height, std::vector<int>(static_cast<size_t>(width * height))};
    const auto name = [&](int) { return "patch " + w[1]; };
    const bool ok = read_images(*this, b, 1, width, height, name, [&](int, int r, int c, char ch) {
        int index = keep_pixel;
        // The dash is tested before the legend is asked, as it has no colour and would be reported
        // as unknown.
        const std::string problem = ch == '-' ? "" : colour_of(ch, index);
        patch.pixels[static_cast<size_t>(r * width + c)] = index;
        return problem;
    });
    // A patch with any fault is not stored, so a derivation that uses it is reported as well.
    if (ok) patches[w[1]] = patch;
}

// Reads `count` 16 x 16 images of palette characters.
template <typename Name>
static std::vector<Image> read_sixteens(Builder& builder, const Block& b, int count, Name name)
{
    std::vector<Image> images(static_cast<size_t>(count));
    // The result is not needed: each fault is already in the error list, which makes the build
    // fail. The images are returned regardless, with 0 where a character could not be read.
    read_images(builder, b, count, 16, 16, name, [&](int i, int r, int c, char ch) {
        int index = 0;
        const std::string problem = builder.colour_of(ch, index);
        images[static_cast<size_t>(i)][static_cast<size_t>(r * 16 + c)] = static_cast<uint8_t>(index);
        return problem;
    });
    return images;
}

// Entry r is the file line of image row r; check_frame uses it to report a bad pixel at its own
// line.
static std::vector<int> row_lines(const Block& b)
{
    std::vector<int> lines;
    for (const Row& row : b.rows) lines.push_back(row.line);
    return lines;
}

// The caller has checked that the range lies within 0..31. Each tile is claimed by itself, so a
// duplicate in "tiles 4-6" is reported while the other two are still stored.
void Builder::read_tiles(const Block& b, int first, int last)
{
    const auto images =
        read_sixteens(*this, b, last - first + 1, [&](int i) { return "tile " + std::to_string(first + i); });
    for (int t = first; t <= last; ++t) {
        Where& where = tile_where[static_cast<size_t>(t)];
        if (!claim(where, b, "tile " + std::to_string(t))) continue;
        where.ready = true;
        where.row_lines = row_lines(b);
        tiles[static_cast<size_t>(t)] = images[static_cast<size_t>(t - first)];
    }
}

// Drawn and derived frames both pass through here. build_from_standing_frame later writes these
// frames without looking at earlier claims, so art accepted for them would be silently replaced.
bool Builder::frame_may_be_defined(const Block& b, int frame)
{
    if (frame >= fade_frames && frame < fade_frames + fade_frame_count) {
        fail(b, "the fade frames are built from the standing frame; they are not drawn or derived by hand");
        return false;
    }
    if (frame == push_frames + 9) {
        fail(b, "push 9 is the standing frame itself and is built from it; it is not drawn or derived by hand");
        return false;
    }
    return true;
}

void Builder::read_frames(const Block& b, const SetInfo& set, int first, int last)
{
    const auto images = read_sixteens(*this, b, last - first + 1,
                                      [&](int i) { return std::string(set.name) + " " + std::to_string(first + i); });
    for (int k = first; k <= last; ++k) {
        // The number in the art and the place in the sheet differ for pose sets: pose 0 of six
        // goes to first + 5. The images themselves stay in the order of the written numbers, hence
        // k - first below.
        const int frame = frame_of(set, k);
        if (!frame_may_be_defined(b, frame)) continue;
        Where& where = frame_where[static_cast<size_t>(frame)];
        if (!claim(where, b, frame_label(frame))) continue;
        where.ready = true;
        where.row_lines = row_lines(b);
        frames[static_cast<size_t>(frame)] = images[static_cast<size_t>(k - first)];
    }
}

void Builder::read_logo(const Block& b)
{
    // The claim comes before the reading because pixels go straight into the one logo; a second
    // logo would otherwise overwrite the first.
    if (!claim(logo_where, b, "the logo")) return;
    logo_where.ready = true;
    logo_where.row_lines = row_lines(b);
    const auto name = [](int) { return std::string("the logo"); };
    read_images(*this, b, 1, logo_width, logo_height, name, [&](int, int r, int c, char ch) {
        int index = 0;
        const std::string problem = colour_of(ch, index);
        logo[static_cast<size_t>(r * logo_width + c)] = static_cast<uint8_t>(index);
        return problem;
    });
}

void Builder::read_glyphs(const Block& b, int first, int last)
{
    // The rows start as zero bytes, which the OR below relies on.
    std::vector<std::array<uint8_t, 8>> images(static_cast<size_t>(last - first + 1));
    const auto name = [&](int i) { return "glyph " + std::to_string(first + i); };
    read_images(*this, b, last - first + 1, 8, 8, name, [&](int i, int r, int c, char ch) {
        // The leftmost column is the highest bit, so the row "#..#...." becomes 0x90.
        if (ch == '#') images[static_cast<size_t>(i)][static_cast<size_t>(r)] |= static_cast<uint8_t>(0x80 >> c);
        if (ch == '#' || ch == '.') return std::string();
        return std::string("unknown character '") + ch + "' (glyphs are drawn with '#' and '.')";
    });
    for (int code = first; code <= last; ++code) {
        // Codes are shifted down to start at entry 0. read_block has already refused codes below
        // font_first_code or above 255.
        Where& where = glyph_where[static_cast<size_t>(code - font_first_code)];
        if (!claim(where, b, "glyph " + std::to_string(code))) continue;
        where.ready = true;
        glyphs[static_cast<size_t>(code - font_first_code)] = images[static_cast<size_t>(code - first)];
    }
}

}  // namespace art_reader
