// Builds the game's four sheets from the text art: reads every block, derives
// the images made from others, adds the frames the build makes by itself and
// checks the whole before anything is handed out.
//
// The text form, line by line ("//" starts a comment anywhere; blank lines
// are skipped). A header names what follows; images that share a block stand
// side by side, one space between them:
//
//   colour C N                   character C draws palette index N
//   tile N | tiles A-B           16 rows: tiles A..B of the tile sheet
//   logo                         24 rows of 148
//   frame SET K | frames SET A-B 16 rows: sprite frames of a set; SET is
//                                sink, cheer, push or walk (frame K of the
//                                set) or pose or talk (pose K)
//   patch NAME WxH               H rows of W; '-' keeps the pixel beneath
//   glyph N | glyphs A-B         8 rows of 8 per glyph, '#' ink, '.' none
//
// A derived image is one line, built here so that it cannot drift away from
// what it is made of:
//
//   tile N = tile K [recolour a>b ...]
//   frame SET K = SET2 K2 [mirror] [down N] [+ PATCH at X,Y] [recolour a>b ...]
//   glyph N | glyphs A-B = K     copies of glyph K
//
// Made without any line: push 9 is the standing frame (pose 0), and the 14
// fade frames are the standing frame built up row by row from the feet.
#include "tools/art/art_source.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tools/art/art_reader.h"

using namespace art_reader;

namespace {

// A derived tile or frame, waiting until its source is known.
struct Derivation {
    const Block* block;
    bool is_tile;
    int target;
    int source;
    std::vector<std::string> operations;  // the words after the source
};

// The order in which the fade frames add the rows of the standing frame:
// the odd rows from the feet up, then the even rows from the feet up. Fade
// frame k shows the first k + 2 of them, so frame 0 shows the two lowest odd
// rows and frame 13 everything but row 0.
constexpr std::array<int, 15> fade_row_order{15, 13, 11, 9, 7, 5, 3, 1, 14, 12, 10, 8, 6, 4, 2};

// Applies the operations of a derivation to `image`; returns a problem or "".
std::string apply_operations(const Builder& builder, const std::vector<std::string>& ops, Image& image)
{
    for (size_t i = 0; i < ops.size(); ++i) {
        if (ops[i] == "mirror") {
            for (int r = 0; r < 16; ++r) std::reverse(image.begin() + r * 16, image.begin() + r * 16 + 16);
        } else if (ops[i] == "down") {
            int n = 0;
            if (i + 1 >= ops.size() || !parse_int(ops[i + 1], n) || n < 0 || n > 15)
                return "\"down\" needs a row count 0..15";
            ++i;
            // Moving down sinks the picture through the bottom edge.
            for (int r = 15; r >= 0; --r)
                for (int c = 0; c < 16; ++c)
                    image[static_cast<size_t>(r * 16 + c)] =
                        r >= n ? image[static_cast<size_t>((r - n) * 16 + c)] : uint8_t{0};
        } else if (ops[i] == "+") {
            int x = 0, y = 0;
            const auto comma = i + 3 < ops.size() ? ops[i + 3].find(',') : std::string::npos;
            if (i + 3 >= ops.size() || ops[i + 2] != "at" || comma == std::string::npos ||
                !parse_int(ops[i + 3].substr(0, comma), x) || !parse_int(ops[i + 3].substr(comma + 1), y))
                return "expected \"+ PATCH at X,Y\"";
            const auto found = builder.patches.find(ops[i + 1]);
            if (found == builder.patches.end()) return "no patch is called " + ops[i + 1];
            const Patch& patch = found->second;
            if (x < 0 || y < 0 || x + patch.width > 16 || y + patch.height > 16)
                return "patch " + ops[i + 1] + " at " + ops[i + 3] + " reaches outside the 16 x 16 image";
            for (int r = 0; r < patch.height; ++r)
                for (int c = 0; c < patch.width; ++c) {
                    const int index = patch.pixels[static_cast<size_t>(r * patch.width + c)];
                    if (index != keep_pixel)
                        image[static_cast<size_t>((y + r) * 16 + x + c)] = static_cast<uint8_t>(index);
                }
            i += 3;
        } else if (ops[i] == "recolour") {
            std::array<uint8_t, 32> map{};
            for (int k = 0; k < 32; ++k) map[static_cast<size_t>(k)] = static_cast<uint8_t>(k);
            if (i + 1 >= ops.size()) return "\"recolour\" needs pairs such as b>w";
            for (++i; i < ops.size(); ++i) {
                int from = 0, to = 0;
                if (ops[i].size() != 3 || ops[i][1] != '>' || !builder.colour_of(ops[i][0], from).empty() ||
                    !builder.colour_of(ops[i][2], to).empty())
                    return "\"" + ops[i] + "\" is not a recolour pair of two legend characters such as b>w";
                map[static_cast<size_t>(from)] = static_cast<uint8_t>(to);
            }
            for (uint8_t& pixel : image) pixel = map[pixel];
        } else {
            return "unknown operation \"" + ops[i] + "\" (mirror, down N, + PATCH at X,Y, recolour a>b ...)";
        }
    }
    return "";
}

struct Assembly {
    Builder& builder;
    std::vector<Derivation> derivations;

    void read_block(const Block& b)
    {
        const auto& w = b.words;
        const std::string& key = w[0];
        const bool derived = std::find(w.begin(), w.end(), "=") != w.end();
        int first = 0, last = 0;
        if (key == "colour" || key == "patch") return;  // read before everything else
        if (key == "logo") {
            if (w.size() != 1) builder.fail(b, "the logo's header is the single word \"logo\"");
            else builder.read_logo(b);
        } else if (key == "tile" || key == "tiles") {
            if (w.size() < 2 || !parse_range(w[1], first, last) || first < 0 || last > 31) {
                builder.fail(b, "expected a tile number or range within 0..31 after \"" + key + "\"");
            } else if (!derived) {
                if (w.size() != 2) builder.fail(b, "unexpected words after \"" + key + " " + w[1] + "\"");
                else builder.read_tiles(b, first, last);
            } else {
                read_tile_derivation(b, first, last);
            }
        } else if (key == "frame" || key == "frames") {
            const SetInfo* set = w.size() >= 3 ? find_set(w[1]) : nullptr;
            if (set == nullptr) {
                builder.fail(b, "expected \"" + key + " SET K\" with SET one of sink, cheer, push, walk, pose, talk");
            } else if (!parse_range(w[2], first, last) || first < 0 || last >= set->count) {
                builder.fail(b, std::string(set->name) + " frames are numbered 0.." + std::to_string(set->count - 1));
            } else if (!derived) {
                if (w.size() != 3) builder.fail(b, "unexpected words after \"" + key + " " + w[1] + " " + w[2] + "\"");
                else builder.read_frames(b, *set, first, last);
            } else {
                read_frame_derivation(b, *set, first, last);
            }
        } else if (key == "glyph" || key == "glyphs") {
            if (w.size() < 2 || !parse_range(w[1], first, last) || first < font_first_code || last > 255) {
                builder.fail(b, "expected a glyph code or range within 32..255 after \"" + key + "\"");
            } else if (!derived) {
                if (w.size() != 2) builder.fail(b, "unexpected words after \"" + key + " " + w[1] + "\"");
                else builder.read_glyphs(b, first, last);
            } else {
                read_glyph_copy(b, first, last);
            }
        }
    }

    void read_tile_derivation(const Block& b, int first, int last)
    {
        const auto& w = b.words;
        int source = 0;
        if (first != last || w.size() < 5 || w[2] != "=" || w[3] != "tile" || !parse_int(w[4], source) || source < 0 ||
            source > 31) {
            builder.fail(b, "expected \"tile N = tile K [operations]\"");
            return;
        }
        if (!builder.claim(builder.tile_where[static_cast<size_t>(first)], b, "tile " + w[1])) return;
        derivations.push_back({&b, true, first, source, {w.begin() + 5, w.end()}});
    }

    void read_frame_derivation(const Block& b, const SetInfo& set, int first, int last)
    {
        const auto& w = b.words;
        const SetInfo* source_set = w.size() >= 6 ? find_set(w[4]) : nullptr;
        int k = 0;
        if (first != last || w[3] != "=" || source_set == nullptr || !parse_int(w[5], k) || k < 0 ||
            k >= source_set->count) {
            builder.fail(b, "expected \"frame SET K = SET2 K2 [operations]\"");
            return;
        }
        const int target = frame_of(set, first);
        const std::vector<std::string> ops(w.begin() + 6, w.end());
        // Talking only opens the mouth: a talk frame is its pose with a patch.
        if (std::string(set.name) == "talk" &&
            (std::string(source_set->name) != "pose" || k != first || ops.size() != 4 || ops[0] != "+")) {
            builder.fail(b, "talk " + w[2] + " must be pose " + w[2] +
                                " with the open mouth laid over it: \"frame talk " + w[2] + " = pose " + w[2] +
                                " + PATCH at X,Y\"");
            return;
        }
        if (!builder.frame_may_be_defined(b, target)) return;
        if (!builder.claim(builder.frame_where[static_cast<size_t>(target)], b, frame_label(target))) return;
        derivations.push_back({&b, false, target, frame_of(*source_set, k), ops});
    }

    // Glyph copies wait until every drawn glyph is read.
    std::vector<const Block*> glyph_copies;
    void read_glyph_copy(const Block& b, int first, int last)
    {
        int source = 0;
        if (b.words.size() != 4 || b.words[2] != "=" || !parse_int(b.words[3], source) || source < font_first_code ||
            source > 255) {
            builder.fail(b, "expected \"glyph N = K\" or \"glyphs A-B = K\" with codes within 32..255");
            return;
        }
        for (int code = first; code <= last; ++code)
            builder.claim(builder.glyph_where[static_cast<size_t>(code - font_first_code)], b,
                          "glyph " + std::to_string(code));
        glyph_copies.push_back(&b);
    }

    void copy_glyphs()
    {
        for (const Block* b : glyph_copies) {
            int first = 0, last = 0, source = 0;
            parse_range(b->words[1], first, last);
            parse_int(b->words[3], source);
            const Where& from = builder.glyph_where[static_cast<size_t>(source - font_first_code)];
            if (!from.ready) {
                builder.fail(*b, "glyph " + b->words[3] + " is not drawn, so it cannot be copied");
                continue;
            }
            for (int code = first; code <= last; ++code) {
                builder.glyphs[static_cast<size_t>(code - font_first_code)] =
                    builder.glyphs[static_cast<size_t>(source - font_first_code)];
                builder.glyph_where[static_cast<size_t>(code - font_first_code)].ready = true;
            }
        }
    }

    // Builds derivations whose sources are known until none is left or no
    // more can be built (a source never drawn, or derivations in a circle).
    void derive()
    {
        std::vector<Derivation> pending = derivations;
        while (!pending.empty()) {
            std::vector<Derivation> waiting;
            for (const Derivation& d : pending) {
                Where& source = d.is_tile ? builder.tile_where[static_cast<size_t>(d.source)]
                                          : builder.frame_where[static_cast<size_t>(d.source)];
                if (!source.ready) {
                    waiting.push_back(d);
                    continue;
                }
                Image image = d.is_tile ? builder.tiles[static_cast<size_t>(d.source)]
                                        : builder.frames[static_cast<size_t>(d.source)];
                const std::string problem = apply_operations(builder, d.operations, image);
                if (!problem.empty()) builder.fail(*d.block, problem);
                (d.is_tile ? builder.tiles[static_cast<size_t>(d.target)]
                           : builder.frames[static_cast<size_t>(d.target)]) = image;
                (d.is_tile ? builder.tile_where[static_cast<size_t>(d.target)]
                           : builder.frame_where[static_cast<size_t>(d.target)])
                    .ready = true;
            }
            if (waiting.size() == pending.size()) {
                for (const Derivation& d : waiting)
                    builder.fail(*d.block,
                                 std::string("cannot be built: its source ") +
                                     (d.is_tile ? "tile " + std::to_string(d.source) : frame_label(d.source)) +
                                     " is never drawn, or it is built from itself");
                break;
            }
            pending = waiting;
        }
    }

    // push 9 and the fade frames, from the standing frame.
    void build_from_standing_frame()
    {
        const int standing = frame_of(sets[6], 0);
        const Where& where = builder.frame_where[static_cast<size_t>(standing)];
        if (!where.ready) return;
        const Image& picture = builder.frames[static_cast<size_t>(standing)];
        auto made = [&](int frame, const Image& image) {
            builder.frames[static_cast<size_t>(frame)] = image;
            Where& w = builder.frame_where[static_cast<size_t>(frame)];
            w = where;
            w.row_lines.clear();
        };
        made(push_frames + 9, picture);
        for (int k = 0; k < fade_frame_count; ++k) {
            Image image{};
            for (int n = 0; n < k + 2; ++n) {
                const int row = fade_row_order[static_cast<size_t>(n)];
                std::copy_n(picture.begin() + row * 16, 16, image.begin() + row * 16);
            }
            made(fade_frames + k, image);
        }
    }

    void check_complete()
    {
        auto missing = [&](const std::string& what) {
            builder.errors.push_back("art: " + what + " is not drawn anywhere");
        };
        for (int t = 0; t < 32; ++t)
            if (!builder.tile_where[static_cast<size_t>(t)].defined) missing("tile " + std::to_string(t));
        if (!builder.logo_where.defined) missing("the logo");
        for (int f = 0; f < sprite_frame_count; ++f)
            if (!builder.frame_where[static_cast<size_t>(f)].defined &&
                !(f >= fade_frames && f < fade_frames + fade_frame_count) && f != push_frames + 9)
                missing("frame " + frame_label(f));
        for (int c = font_first_code; c <= 255; ++c)
            if (!builder.glyph_where[static_cast<size_t>(c - font_first_code)].defined)
                missing("glyph " + std::to_string(c));
    }

    // Index 0 is the sprite's see-through background and nothing else: every
    // index-0 pixel of a frame must reach the frame's edge through other
    // index-0 pixels (side by side, not corner to corner).
    void check_frame(int frame)
    {
        const Where& where = builder.frame_where[static_cast<size_t>(frame)];
        if (!where.ready) return;
        const Image& image = builder.frames[static_cast<size_t>(frame)];
        const std::string label = frame_label(frame);
        auto line_of_row = [&](int r) {
            return where.row_lines.empty() ? where.line : where.row_lines[static_cast<size_t>(r)];
        };
        if (std::all_of(image.begin(), image.end(), [](uint8_t p) { return p == 0; })) {
            builder.fail(where.path, where.line, "frame " + label + " is empty");
            return;
        }
        std::array<bool, 256> outside{};
        std::vector<int> stack;
        for (int i = 0; i < 256; ++i) {
            const int r = i / 16, c = i % 16;
            if ((r == 0 || r == 15 || c == 0 || c == 15) && image[static_cast<size_t>(i)] == 0) {
                outside[static_cast<size_t>(i)] = true;
                stack.push_back(i);
            }
        }
        while (!stack.empty()) {
            const int i = stack.back();
            stack.pop_back();
            const int r = i / 16, c = i % 16;
            const int next[4][2] = {{r - 1, c}, {r + 1, c}, {r, c - 1}, {r, c + 1}};
            for (const auto& n : next) {
                if (n[0] < 0 || n[0] > 15 || n[1] < 0 || n[1] > 15) continue;
                const int j = n[0] * 16 + n[1];
                if (image[static_cast<size_t>(j)] != 0 || outside[static_cast<size_t>(j)]) continue;
                outside[static_cast<size_t>(j)] = true;
                stack.push_back(j);
            }
        }
        for (int i = 0; i < 256; ++i)
            if (image[static_cast<size_t>(i)] == 0 && !outside[static_cast<size_t>(i)]) {
                builder.fail(where.path, line_of_row(i / 16),
                             "frame " + label + ": the see-through pixel at row " + std::to_string(i / 16) +
                                 ", column " + std::to_string(i % 16) +
                                 " is enclosed by the figure (index 0 is only for the background)");
                return;
            }
    }
};

}  // namespace

bool build_art(const std::vector<ArtSourceFile>& files, ArtSheets& sheets, std::vector<std::string>& errors)
{
    errors.clear();
    Builder builder(errors);
    std::vector<Block> blocks;
    split_blocks(files, builder, blocks);

    // The legend and the patches first: any file may use them.
    for (const Block& b : blocks)
        if (b.words[0] == "colour") builder.read_colour(b);
    for (const Block& b : blocks)
        if (b.words[0] == "patch") builder.read_patch(b);

    Assembly assembly{builder, {}, {}};
    for (const Block& b : blocks) assembly.read_block(b);
    assembly.copy_glyphs();
    assembly.derive();
    assembly.build_from_standing_frame();
    assembly.check_complete();
    for (int f = 0; f < sprite_frame_count; ++f) assembly.check_frame(f);
    if (!errors.empty()) return false;

    for (int t = 0; t < 32; ++t)
        for (int r = 0; r < 16; ++r)
            std::copy_n(builder.tiles[static_cast<size_t>(t)].begin() + r * 16, 16,
                        sheets.tile_sheet.begin() + r * tile_sheet_width + t * tile_size);
    sheets.logo = builder.logo;
    for (int f = 0; f < sprite_frame_count; ++f)
        std::copy(builder.frames[static_cast<size_t>(f)].begin(), builder.frames[static_cast<size_t>(f)].end(),
                  sheets.sprite_frames.begin() + f * sprite_frame_bytes);
    for (int g = 0; g < font_glyph_count; ++g)
        std::copy(builder.glyphs[static_cast<size_t>(g)].begin(), builder.glyphs[static_cast<size_t>(g)].end(),
                  sheets.font.begin() + g * 8);
    return true;
}

bool read_art_folder(const std::string& folder, std::vector<ArtSourceFile>& files, std::string& error)
{
    namespace fs = std::filesystem;
    std::error_code code;
    std::vector<fs::path> paths;
    for (fs::recursive_directory_iterator it(folder, code), end; !code && it != end; it.increment(code))
        if (it->is_regular_file() && it->path().extension() == ".txt") paths.push_back(it->path());
    if (code) {
        error = folder + ": " + code.message();
        return false;
    }
    std::sort(paths.begin(), paths.end());
    for (const fs::path& path : paths) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        if (in.is_open()) text << in.rdbuf();
        if (!in.is_open() || in.bad()) {
            error = path.string() + ": cannot be read";
            return false;
        }
        files.push_back({path.string(), text.str()});
    }
    if (files.empty()) {
        error = folder + ": no art files (*.txt) in it";
        return false;
    }
    return true;
}
