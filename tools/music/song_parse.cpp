// Reads the text of a song source into a Song, with a message naming the
// file, the line and the fault for anything it cannot take.
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tools/music/song.h"

namespace {

// Reads song text line by line into a Song and stops at the first fault. parse_song splits and
// counts the lines; parse_line goes by the first word, or hands a line starting with a digit to
// parse_row for the open pattern. Parser holds the shared progress, including the names written in
// order, section and loop lines. check_song resolves those names after the last line, so they may
// refer to patterns defined further down, while an instrument must be defined before a cell uses
// it. A fault is recorded by Parser::fail, whose false is passed up through the callers.
struct Parser {
    Parser(const std::string& path_, Song& song_, std::string& error_) : path(path_), song(song_), error(error_) {}
    const std::string& path;
    Song& song;
    std::string& error;
    int line = 0;
    // Points into song.patterns, so it is good only until that vector grows; each pattern line
    // sets it anew. Null means that no row may follow.
    Pattern* pattern = nullptr;  // the pattern whose rows follow
    // Starts below 0 so that row 00 passes the test for a rising row number.
    int last_row = -1;
    // Maps each pattern's name to its index in song.patterns.
    std::map<std::string, int> pattern_index;
    std::vector<std::string> order_names;
    // Runs parallel to song.sections: entry s belongs to section s, so both must be appended
    // together.
    std::vector<std::vector<std::string>> section_pattern_names;  // as written, one list a section
    std::string loop_name;                                        // a loop line naming a section or pattern
    // Kept because loop and order faults are found only after the last line, when `line` no longer
    // points at them.
    int loop_line = 0;
    int order_line = 0;

    // The message uses the current `line`, so set that first when the fault belongs elsewhere. It
    // returns false so that a caller can write `return p.fail(...)`.
    bool fail(const std::string& problem)
    {
        error = path + ":" + std::to_string(line) + ": " + problem;
        return false;
    }
};

// The result is a view into the caller's text, not a copy. A carriage return counts as a blank
// here, so lines ending in CR LF read the same.
std::string_view trim(std::string_view text)
{
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

// A '#' opens a comment at the start of a line or after a blank, so that
// sharp notes such as C#2 stay notes.
std::string_view strip_comment(std::string_view text)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        // This holds inside titles too: "title Tune #1" is read as the title "Tune".
        if (text[i] == '#' && (i == 0 || std::isspace(static_cast<unsigned char>(text[i - 1])))) {
            return text.substr(0, i);
        }
    }
    return text;
}

// The words are views into `text`, which must outlive them. Runs of blanks give no empty words, so
// every word has at least one character.
std::vector<std::string_view> split_words(std::string_view text)
{
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
        const std::size_t start = i;
        while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i]))) ++i;
        if (i > start) words.push_back(text.substr(start, i - start));
    }
    return words;
}

bool parse_int(std::string_view text, int& value)
{
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    // The whole text must be used up, so "12x" fails even though `value` already holds 12; do not
    // read it after a false. Digits are decimal, so "08" is 8.
    return result.ec == std::errc() && result.ptr == end;
}

bool parse_number(std::string_view text, double& value)
{
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    return result.ec == std::errc() && result.ptr == end;
}

// Accepts ASCII 32 to 126, which shuts out tabs and the bytes of accented letters. Empty text
// passes, so a caller that needs content must test for it.
bool printable(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= 32 && c < 127; });
}

// Names hold no blanks, since lines are split at them, and none of the other signs the format
// uses, such as '|' or '='.
bool is_name(std::string_view text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.';
    });
}

// This table and the three below list their names in the order of the enum each belongs to. A
// name's position is cast straight to the enum, so the two must change together.
constexpr std::string_view wave_names[] = {"sine",  "triangle", "saw",   "square", "pulse",
                                           "organ", "kick",     "snare", "hat"};
constexpr std::string_view part_names[] = {"none", "lead", "bass", "kick", "snare", "hat"};
constexpr std::string_view role_names[] = {"theme", "variation", "contrast", "link"};
constexpr std::string_view mode_names[] = {"major", "minor", "dorian", "phrygian", "lydian", "mixolydian"};

// A key's tonic: a letter A to G, then a sharp or a flat; -1 for anything else.
int tonic_of(std::string_view name)
{
    static constexpr int letters[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (name.empty() || name.size() > 2 || name[0] < 'A' || name[0] > 'G') return -1;
    int tonic = letters[name[0] - 'A'];
    if (name.size() == 2) {
        if (name[1] != '#' && name[1] != 'b') return -1;
        tonic += name[1] == '#' ? 1 : -1;
    }
    // Wraps both ends of the octave: Cb is 0 - 1 = -1 and becomes 11, B# is 11 + 1 = 12 and
    // becomes 0.
    return (tonic + 12) % 12;
}

bool is_drum(Wave wave)
{
    return wave == Wave::kick || wave == Wave::snare || wave == Wave::hat;
}

// The settings each kind of instrument takes, beside volume and finetune.
bool setting_allowed(Wave wave, std::string_view key)
{
    if (key == "volume" || key == "finetune" || key == "part") return true;
    switch (wave) {
    case Wave::kick: return key == "start" || key == "end" || key == "length" || key == "rate";
    case Wave::snare: return key == "tone" || key == "noise" || key == "length" || key == "rate";
    case Wave::hat: return key == "length" || key == "rate";
    case Wave::pulse:
        // Only pulse takes a width; for any other key it falls through to the settings shared by
        // the pitched waves.
        if (key == "width") return true;
        [[fallthrough]];
    default: return key == "cycle" || key == "harmonics" || key == "attack" || key == "decay" || key == "sustain";
    }
}

// Applies one key=value word. The steps run from form to key to value, and settings.wave must
// already be set because it decides which keys are allowed.
bool parse_setting(Parser& p, InstrumentSettings& settings, std::string_view word)
{
    const std::size_t equals = word.find('=');
    // Both sides of the sign must be there: "=48" and "volume=" are refused here as well as a bare
    // "volume".
    if (equals == std::string_view::npos || equals == 0 || equals + 1 == word.size()) {
        return p.fail("expected a setting such as volume=48, found '" + std::string(word) + "'");
    }
    const std::string key(word.substr(0, equals));
    const std::string_view value = word.substr(equals + 1);
    if (!setting_allowed(settings.wave, key)) {
        return p.fail("a " + std::string(wave_names[static_cast<int>(settings.wave)]) + " instrument has no setting '" +
                      key + "'");
    }
    // part and rate take a word and a note, so they must be dealt with before the value is read as
    // a number.
    if (key == "part") {
        const auto part = std::find(std::begin(part_names), std::end(part_names), value);
        if (part == std::end(part_names)) {
            return p.fail("part must be lead, bass, kick, snare, hat or none, found '" + std::string(value) + "'");
        }
        settings.part = static_cast<Part>(part - std::begin(part_names));
        // Sets a written part=none apart from no part at all; parts_of guesses a lead or bass only
        // for the latter.
        settings.part_given = true;
        return true;
    }
    if (key == "rate") {
        const uint16_t period = period_of_note(value);
        if (period == 0) return p.fail("rate must be a note such as C-3, found '" + std::string(value) + "'");
        settings.rate_period = period;
        return true;
    }
    double number = 0;
    if (!parse_number(value, number)) {
        return p.fail("setting '" + key + "' needs a number, found '" + std::string(value) + "'");
    }
    // Both ends of a range are allowed. harmonics starts at 1, so the 0 that stands for "not set"
    // cannot be written in a song.
    struct Range {
        const char* key;
        double low, high;
        bool whole;
    };
    // clang-format off
    static constexpr Range ranges[] = {
        {"volume", 0, 64, true},      {"finetune", -8, 7, true}, {"cycle", 8, 256, true},
        {"harmonics", 1, 127, true},  {"width", 1, 99, false},   {"attack", 0, 2000, false},
        {"decay", 0, 5000, false},    {"sustain", 0, 100, false}, {"start", 20, 4000, false},
        {"end", 20, 4000, false},     {"tone", 20, 4000, false}, {"noise", 0, 100, false},
        {"length", 5, 2000, false},
    };
    // clang-format on
    for (const Range& range : ranges) {
        if (key != range.key) continue;
        // The cast drops the fraction, so for a whole setting 48.5 is compared with 48 and
        // refused.
        if (number < range.low || number > range.high || (range.whole && number != static_cast<int>(number))) {
            char text[96];
            std::snprintf(text, sizeof text, "%s must be %s from %g to %g", range.key,
                          range.whole ? "a whole number" : "a number", range.low, range.high);
            return p.fail(text);
        }
    }
    // A new numeric setting needs an entry in setting_allowed, in the ranges and in this chain.
    // Left out of the chain, it would be accepted and have no effect.
    if (key == "volume") settings.volume = static_cast<int>(number);
    else if (key == "finetune") settings.finetune = static_cast<int>(number);
    else if (key == "cycle") settings.cycle = static_cast<int>(number);
    else if (key == "harmonics") settings.harmonics = static_cast<int>(number);
    else if (key == "width") settings.width = number;
    else if (key == "attack") settings.attack_ms = number;
    else if (key == "decay") settings.decay_ms = number;
    else if (key == "sustain") settings.sustain = number;
    else if (key == "start") settings.start_hz = number;
    else if (key == "end") settings.end_hz = number;
    else if (key == "tone") settings.tone_hz = number;
    else if (key == "noise") settings.noise = number;
    else if (key == "length") settings.length_ms = number;
    return true;
}

// instrument NN name wave setting=value ...
bool parse_instrument(Parser& p, const std::vector<std::string_view>& words)
{
    if (words.size() < 4) return p.fail("expected: instrument <number> <name> <wave> [settings]");
    int number = 0;
    if (!parse_int(words[1], number) || number < 1 || number > max_instruments) {
        return p.fail("instrument number must be 1 to 31, found '" + std::string(words[1]) + "'");
    }
    // Numbers may be given in any order and with gaps, but a second definition is refused instead
    // of replacing the first.
    if (p.song.defined[number]) return p.fail("instrument " + std::to_string(number) + " is defined twice");
    // Filled in locally and copied to the song at the end, so a faulty line leaves no half-defined
    // instrument behind.
    InstrumentSettings settings;
    settings.line = p.line;
    settings.name = std::string(words[2]);
    if (settings.name.size() > 22 || !printable(settings.name)) {
        return p.fail("instrument name must be at most 22 plain characters");
    }
    const auto wave = std::find(std::begin(wave_names), std::end(wave_names), words[3]);
    if (wave == std::end(wave_names)) {
        return p.fail("unknown wave '" + std::string(words[3]) +
                      "' (sine, triangle, saw, square, pulse, organ, kick, snare or hat)");
    }
    settings.wave = static_cast<Wave>(wave - std::begin(wave_names));
    // Drums ring for a fixed time; their defaults suit a hit played at C-2 (kick) or C-3.
    if (settings.wave == Wave::kick) {
        settings.part = Part::kick;
        settings.start_hz = 160;
        settings.end_hz = 50;
        settings.length_ms = 180;
    } else if (settings.wave == Wave::snare) {
        settings.part = Part::snare;
        settings.tone_hz = 190;
        settings.noise = 70;
        settings.length_ms = 160;
        // 214 is the period of C-3; the kick keeps the struct's 428, which is C-2.
        settings.rate_period = 214;
    } else if (settings.wave == Wave::hat) {
        settings.part = Part::hat;
        settings.length_ms = 50;
        settings.rate_period = 214;
    }
    // Settings may come in any order, and if one is written twice the last one counts.
    for (std::size_t i = 4; i < words.size(); ++i) {
        if (!parse_setting(p, settings, words[i])) return false;
    }
    // These rules join two settings, so they wait until the whole line is read; harmonics= may
    // then stand before cycle=.
    if (!is_drum(settings.wave)) {
        if (settings.cycle % 2 != 0) return p.fail("cycle must be an even number of samples");
        // The limit is strictly below half the cycle: 32 samples take 15 harmonics but not 16. An
        // unset 0 passes.
        if (settings.harmonics * 2 >= settings.cycle) {
            return p.fail("a cycle of " + std::to_string(settings.cycle) + " samples carries at most " +
                          std::to_string(settings.cycle / 2 - 1) + " harmonics");
        }
        // With neither a level to hold nor a decay, nothing would follow the attack.
        if (settings.sustain == 0 && settings.decay_ms == 0) return p.fail("sustain=0 needs a decay to fade out");
    }
    p.song.instruments[number] = settings;
    p.song.defined[number] = true;
    return true;
}

// Success with `period` at 0 means "no note"; a false return is the only sign of a fault.
bool parse_note(Parser& p, std::string_view word, uint16_t& period)
{
    period = 0;
    if (word == "---") return true;
    period = period_of_note(word);
    if (period == 0) {
        return p.fail("expected a note from C-1 to B-3 or ---, found '" + std::string(word) + "'");
    }
    return true;
}

int hex_digit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

bool parse_effect(Parser& p, std::string_view word, Cell& cell)
{
    // The cell keeps its zeros. A written "000" gives the same zeros, so it is also an empty
    // effect.
    if (word == "...") return true;
    if (word.size() != 3 || hex_digit(word[0]) < 0 || hex_digit(word[1]) < 0 || hex_digit(word[2]) < 0) {
        return p.fail("expected an effect of three hex digits such as C20, or ..., found '" + std::string(word) + "'");
    }
    cell.effect = static_cast<uint8_t>(hex_digit(word[0]));
    // The two last digits form one byte: C20 gives effect 12 and parameter 2 * 16 + 0 = 32.
    cell.parameter = static_cast<uint8_t>(hex_digit(word[1]) * 16 + hex_digit(word[2]));
    // The composer makes the loop back to the start itself; jumps of our own
    // would change where the tune returns to.
    if (cell.effect == 0xB) return p.fail("position jumps (Bxx) are not written by hand: use the loop line");
    // The functions that walk the order test only the effect number and go on at the top of the
    // next pattern, so a break to another row would not fit them.
    if (cell.effect == 0xD && cell.parameter != 0) return p.fail("pattern breaks are written D00");
    // The high digit of the parameter selects the extended command: E61 has parameter 0x61, and
    // shifting by 4 leaves 6.
    if (cell.effect == 0xE && (cell.parameter >> 4) == 0x6) return p.fail("pattern loops (E6x) are not supported");
    if (cell.effect == 0xF && cell.parameter == 0) return p.fail("F00 would stop the tune");
    // The parameter is hexadecimal, so the 64 tested here is the C40 of the message.
    if (cell.effect == 0xC && cell.parameter > 64) return p.fail("volume (Cxx) is at most C40");
    return true;
}

bool parse_cell(Parser& p, std::string_view text, Cell& cell)
{
    // Blanks separate the three parts, so "C-201..." is one word and refused, while extra blanks
    // around them do no harm.
    const auto words = split_words(text);
    if (words.size() != 3) {
        return p.fail("a cell is a note, an instrument and an effect, such as 'C-2 01 ...', found '" +
                      std::string(trim(text)) + "'");
    }
    if (!parse_note(p, words[0], cell.period)) return false;
    if (words[1] != "..") {
        int number = 0;
        // Exactly two characters are asked for, so 1 must be written 01. The range test also
        // catches a two-character "-1".
        if (words[1].size() != 2 || !parse_int(words[1], number) || number < 1 || number > max_instruments) {
            return p.fail("expected an instrument from 01 to 31 or .., found '" + std::string(words[1]) + "'");
        }
        // Rows are checked as they are read, so instrument lines have to stand above the patterns
        // that use them.
        if (!p.song.defined[number]) {
            return p.fail("instrument " + std::to_string(number) + " is used before it is defined");
        }
        cell.instrument = static_cast<uint8_t>(number);
    }
    return parse_effect(p, words[2], cell);
}

// NN | cell | cell | cell | cell
bool parse_row(Parser& p, std::string_view text)
{
    if (p.pattern == nullptr) return p.fail("a row outside a pattern (start one with 'pattern <name>')");
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    // Each bar closes the field before it, and the text after the last bar is added below the
    // loop. Four bars therefore give five fields, and a closing fifth bar would give one too many.
    for (std::size_t bar = text.find('|'); bar != std::string_view::npos; bar = text.find('|', start)) {
        fields.push_back(text.substr(start, bar - start));
        start = bar + 1;
    }
    fields.push_back(text.substr(start));
    if (fields.size() != song_channels + 1) {
        return p.fail("a row is a row number and four cells, separated by |");
    }
    int row = 0;
    const std::string_view number = trim(fields[0]);
    if (number.size() != 2 || !parse_int(number, row) || row < 0 || row >= pattern_rows) {
        return p.fail("row number must be 00 to 63, found '" + std::string(number) + "'");
    }
    // Row numbers must rise but may skip: rows that are not written stay empty. This also refuses
    // a row written twice, which would otherwise overwrite the first.
    if (row <= p.last_row) return p.fail("row " + std::string(number) + " comes after a later or equal row");
    p.last_row = row;
    for (int channel = 0; channel < song_channels; ++channel) {
        // Field 0 is the row number, so channel 0 is in field 1. The cell is filled in place in
        // the open pattern.
        if (!parse_cell(p, fields[channel + 1], p.pattern->rows[row][channel])) return false;
    }
    return true;
}

bool parse_line(Parser& p, std::string_view raw)
{
    // The comment goes first so that the blanks in front of it are trimmed too. A line with only a
    // comment ends up empty and leaves the open pattern open.
    const std::string_view text = trim(strip_comment(raw));
    if (text.empty()) return true;
    // This test comes before the keywords, so no keyword can begin with a digit.
    if (std::isdigit(static_cast<unsigned char>(text.front()))) return parse_row(p, text);

    const auto words = split_words(text);
    const std::string_view keyword = words[0];
    // Any other keyword closes the open pattern, so rows after it, even after a tempo line, need a
    // new pattern line.
    if (keyword != "pattern") p.pattern = nullptr;
    if (keyword == "title") {
        // Cut from the text after the five letters of "title", not from the split words, so blanks
        // inside the title are kept as written.
        const std::string_view title = trim(text.substr(5));
        if (title.empty() || title.size() > 20 || !printable(title)) {
            return p.fail("title must be 1 to 20 plain characters");
        }
        p.song.title = std::string(title);
        return true;
    }
    if (keyword == "speed" || keyword == "tempo") {
        int value = 0;
        const bool speed = keyword == "speed";
        // The word count is tested first, so words[1] is read only when it exists.
        if (words.size() != 2 || !parse_int(words[1], value) || value < (speed ? 1 : 32) ||
            value > (speed ? 31 : 255)) {
            return p.fail(speed ? "speed must be 1 to 31 ticks a row" : "tempo must be 32 to 255");
        }
        (speed ? p.song.speed : p.song.tempo) = value;
        return true;
    }
    if (keyword == "key") {
        // With a wrong number of words both lookups take their "not found" value, so one test
        // below covers every fault of the line.
        const auto mode = words.size() == 3 ? std::find(std::begin(mode_names), std::end(mode_names), words[2])
                                            : std::end(mode_names);
        const int tonic = words.size() == 3 ? tonic_of(words[1]) : -1;
        if (tonic < 0 || mode == std::end(mode_names)) {
            return p.fail(
                "expected: key <tonic such as D, F# or Bb> <major, minor, dorian, phrygian, lydian or "
                "mixolydian>");
        }
        p.song.key_tonic = tonic;
        p.song.mode = static_cast<Mode>(mode - std::begin(mode_names));
        return true;
    }
    if (keyword == "metre") {
        // A wrong word count leaves this empty; no slash is then found and the line fails with the
        // same message as a malformed metre.
        const std::string_view metre = words.size() == 2 ? words[1] : std::string_view{};
        const std::size_t slash = metre.find('/');
        int beats = 0;
        int unit = 0;
        if (slash == std::string_view::npos || !parse_int(metre.substr(0, slash), beats) ||
            !parse_int(metre.substr(slash + 1), unit) || beats < 2 || beats > 12 || (unit != 4 && unit != 8)) {
            return p.fail("expected: metre <2 to 12 beats>/<4 or 8>, such as 3/4 or 6/8");
        }
        p.song.metre_beats = beats;
        p.song.metre_unit = unit;
        return true;
    }
    if (keyword == "instrument") return parse_instrument(p, words);
    if (keyword == "pattern") {
        if (words.size() != 2 || !is_name(words[1])) return p.fail("expected: pattern <name>");
        const std::string name(words[1]);
        if (p.pattern_index.count(name) != 0) return p.fail("pattern '" + name + "' is defined twice");
        // The test is made before adding, so the 63rd pattern is taken and the 64th refused.
        if (static_cast<int>(p.song.patterns.size()) >= max_patterns - 1) {
            return p.fail("a song holds at most 63 patterns");
        }
        // The size before the push is the index the new pattern will get, so this line must come
        // first.
        p.pattern_index[name] = static_cast<int>(p.song.patterns.size());
        p.song.patterns.push_back(Pattern{p.line, name, {}});
        // Taken after the push, which may have moved the vector's contents and left the old
        // pointer dangling.
        p.pattern = &p.song.patterns.back();
        p.last_row = -1;
        return true;
    }
    if (keyword == "section") {
        if (words.size() < 4 || !is_name(words[1])) {
            return p.fail("expected: section <name> <theme, variation, contrast or link> <pattern> ...");
        }
        const auto role = std::find(std::begin(role_names), std::end(role_names), words[2]);
        if (role == std::end(role_names)) {
            return p.fail("a section is a theme, variation, contrast or link, found '" + std::string(words[2]) + "'");
        }
        // Only other sections are compared here; a clash with a pattern's name waits for
        // check_song, since that pattern may come later.
        for (const Section& other : p.song.sections) {
            if (other.name == words[1]) return p.fail("section '" + other.name + "' is defined twice");
        }
        p.song.sections.push_back(
            Section{p.line, std::string(words[1]), static_cast<SectionRole>(role - std::begin(role_names)), {}});
        // Skips the keyword, the name and the role. The pattern names are kept as text until all
        // patterns are known.
        p.section_pattern_names.emplace_back(words.begin() + 3, words.end());
        return true;
    }
    if (keyword == "order") {
        if (words.size() < 2) return p.fail("expected: order <pattern> ...");
        // Several order lines join into one order, and messages about it point to the first of
        // them.
        if (p.order_line == 0) p.order_line = p.line;
        for (std::size_t i = 1; i < words.size(); ++i) p.order_names.emplace_back(words[i]);
        return true;
    }
    if (keyword == "loop") {
        // A later loop line replaces an earlier one. Without this, an old name would win over a
        // new number, since check_song applies the name last.
        p.loop_name.clear();
        // A first character that is a digit means a position, so a section or pattern whose name
        // starts with one cannot be a loop target.
        if (words.size() == 2 && !std::isdigit(static_cast<unsigned char>(words[1][0]))) {
            p.loop_name = std::string(words[1]);
        } else if (words.size() != 2 || !parse_int(words[1], p.song.loop) || p.song.loop < 0) {
            return p.fail("expected: loop <order position, counted from 0, or a section or pattern>");
        }
        p.loop_line = p.line;
        return true;
    }
    return p.fail("unknown line starting with '" + std::string(keyword) + "'");
}

// What can only be judged once the whole file is read.
bool check_song(Parser& p)
{
    if (p.song.title.empty()) {
        // There is no line to blame for something missing, so the message points to the first.
        p.line = 1;
        return p.fail("the song has no title line");
    }
    p.line = p.order_line;
    if (p.order_names.empty()) {
        p.line = 1;
        return p.fail("the song has no order line");
    }
    // Sections name patterns that may be defined after them.
    std::map<std::string, int> section_index;
    for (std::size_t s = 0; s < p.song.sections.size(); ++s) {
        Section& section = p.song.sections[s];
        p.line = section.line;
        // The order and the loop use one set of names for both kinds, so a shared name would be
        // ambiguous.
        if (p.pattern_index.count(section.name) != 0) {
            return p.fail("section '" + section.name + "' has the name of a pattern");
        }
        for (const std::string& name : p.section_pattern_names[s]) {
            const auto found = p.pattern_index.find(name);
            if (found == p.pattern_index.end()) {
                return p.fail("section '" + section.name + "' names an unknown pattern '" + name + "'");
            }
            section.patterns.push_back(found->second);
        }
        section_index[section.name] = static_cast<int>(s);
    }

    p.line = p.order_line;
    std::set<int> used;
    std::set<int> sections_used;
    std::map<std::string, int> first_position;  // of each name in the order
    for (std::size_t entry = 0; entry < p.order_names.size(); ++entry) {
        const std::string& name = p.order_names[entry];
        // The position is noted before the entry is played, and emplace keeps the first one. In
        // "order intro A A", with one pattern in intro and two in A, A stays at 1 although it also
        // starts at 3.
        first_position.emplace(name, static_cast<int>(p.song.order.size()));
        // The only place that adds to the order, so its three vectors keep the same length. A
        // section gives all its patterns the same entry number.
        auto play = [&](int pattern, int section) {
            p.song.order.push_back(pattern);
            p.song.order_section.push_back(section);
            p.song.order_entry.push_back(static_cast<int>(entry));
            used.insert(pattern);
        };
        if (const auto section = section_index.find(name); section != section_index.end()) {
            for (const int pattern : p.song.sections[section->second].patterns) play(pattern, section->second);
            sections_used.insert(section->second);
            continue;
        }
        const auto found = p.pattern_index.find(name);
        if (found == p.pattern_index.end()) {
            return p.fail("the order names an unknown pattern or section '" + name + "'");
        }
        play(found->second, -1);
    }
    // Counted after sections are expanded: a section of four patterns played twice takes eight
    // places.
    if (static_cast<int>(p.song.order.size()) > max_orders) return p.fail("the order holds at most 127 patterns");
    // A section or pattern that never plays is a fault, which catches a forgotten name. Patterns
    // count as used when a section in the order plays them.
    for (std::size_t s = 0; s < p.song.sections.size(); ++s) {
        if (sections_used.count(static_cast<int>(s)) == 0) {
            p.line = p.song.sections[s].line;
            return p.fail("section '" + p.song.sections[s].name + "' is not in the order");
        }
    }
    for (const Pattern& pattern : p.song.patterns) {
        if (used.count(p.pattern_index[pattern.name]) == 0) {
            p.line = pattern.line;
            return p.fail("pattern '" + pattern.name + "' is not in the order");
        }
    }
    if (!p.loop_name.empty()) {
        p.line = p.loop_line;
        // Only names written in the order itself are found, so a pattern heard just inside a
        // section cannot be named as the loop.
        const auto found = first_position.find(p.loop_name);
        if (found == first_position.end()) {
            return p.fail("the loop names '" + p.loop_name + "', which the order does not play");
        }
        p.song.loop = found->second;
    }
    // One lead sound: a second lead instrument is the same sound at another
    // volume (a louder copy for a climax), so the lead stays one voice.
    const InstrumentSettings* lead = nullptr;
    // Each instrument with part=lead is compared with the lowest-numbered one. An instrument 01
    // that parts_of would take as lead by default is not looked at.
    for (int number = 1; number <= max_instruments; ++number) {
        if (!p.song.defined[number] || p.song.instruments[number].part != Part::lead) continue;
        const InstrumentSettings& here = p.song.instruments[number];
        if (lead == nullptr) {
            lead = &here;
        } else if (here.wave != lead->wave || here.cycle != lead->cycle || here.harmonics != lead->harmonics ||
                   here.width != lead->width || here.attack_ms != lead->attack_ms || here.decay_ms != lead->decay_ms ||
                   here.sustain != lead->sustain || here.finetune != lead->finetune) {
            p.line = here.line;
            return p.fail("a song has one lead sound: instruments with part=lead differ only in volume");
        }
    }
    // Waits until the order is complete, because a loop line may stand above the order lines. The
    // largest position allowed is one less than the order's length.
    if (p.song.loop >= static_cast<int>(p.song.order.size())) {
        p.line = p.loop_line;
        return p.fail("loop position " + std::to_string(p.song.loop) + " is past the end of the order");
    }
    return true;
}

}  // namespace

uint16_t period_of_note(std::string_view name)
{
    static constexpr std::string_view names[12] = {"C-", "C#", "D-", "D#", "E-", "F-",
                                                   "F#", "G-", "G#", "A-", "A#", "B-"};
    // Three characters with an octave of 1 to 3; anything else, such as "C-4", gives 0, which
    // callers take as "not a note".
    if (name.size() != 3 || name[2] < '1' || name[2] > '3') return 0;
    for (int i = 0; i < 12; ++i) {
        // Twelve periods an octave: "F#3" is (3 - 1) * 12 + 6 = 30, which holds 151. Sharps are
        // the only accidentals, so "Gb3" is not found.
        if (name.substr(0, 2) == names[i]) return note_periods[(name[2] - '1') * 12 + i];
    }
    return 0;
}

int bar_rows(const Song& song)
{
    const int quarter = song.speed == 8 ? 3 : 4;
    // Multiplies before dividing by the unit: 3/4 gives 3 * 4 * 4 / 4 = 12 rows, and 6/8 gives 6 *
    // 4 * 4 / 8 = 12, or 9 at speed 8. The result depends on both the speed and the metre, so ask
    // only once the song is fully read.
    return song.metre_beats * quarter * 4 / song.metre_unit;
}

bool parse_song(std::string_view text, const std::string& path, Song& song, std::string& error)
{
    // Clears whatever the caller's song held. After a failure it keeps what was read up to the
    // fault, so it should be used only when the result is true.
    song = Song{};
    song.path = path;
    Parser p(path, song, error);
    std::size_t start = 0;
    // Running up to and including the size gives an empty last line after a final newline, and one
    // for empty text, which then fails for lack of a title.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        // Counted before parsing, so that the first line is 1 in messages.
        ++p.line;
        if (!parse_line(p, text.substr(start, end - start))) return false;
        start = end + 1;
    }
    return check_song(p);
}
