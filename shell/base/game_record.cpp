// Keeping a game's record while it is played, and its text form.
#include "shell/base/game_record.h"

#include "shell/base/keys.h"

// Turns the outcome of each tick of play into event letters, and converts the kept letters to and
// from the canonical text. A record goes through start_record, then one record_tick a tick, then
// write_record_text; read_record_text fills one from text instead. The `eligible` flag governs all
// of this: once spoiling or a full buffer clears it, nothing more is kept and no text is written
// until the record is started again or read whole. The world hash travels in the header so that a
// replay can tell which worlds the letters belong to.
uint64_t world_set_hash(std::span<const char* const> worlds)
{
    uint64_t hash = 0xcbf29ce484222325u;
    auto add = [&](unsigned char byte) {
        hash ^= byte;
        hash *= 0x100000001b3u;
    };
    for (const char* world : worlds) {
        for (const char* c = world; *c != '\0'; ++c) add(static_cast<unsigned char>(*c));
        // The closing NUL marks where each world ends. Without it, "ab" followed by "c" would hash
        // the same as "a" followed by "bc".
        add(0);
    }
    return hash;
}

void start_record(GameRecord& record, uint64_t worlds)
{
    record.count = 0;
    record.eligible = true;
    record.worlds = worlds;
}

void spoil_record(GameRecord& record)
{
    record.eligible = false;
}

// Gives 0 for every code that is not exactly one of the four moves, including none, retry and give
// up; record_tick uses that to tell moves from the rest.
static char move_letter(uint16_t direction)
{
    switch (direction) {
    case direction_right: return 'R';
    case direction_left: return 'L';
    case direction_down: return 'D';
    case direction_up: return 'U';
    default: return 0;
    }
}

static void keep(GameRecord& record, char letter)
{
    if (!record.eligible) return;
    // A full buffer ends eligibility instead of dropping the letter, since a record with a gap
    // would replay as a different game.
    if (record.count >= record.events.size()) {
        record.eligible = false;
        return;
    }
    record.events[record.count++] = letter;
}

void record_tick(GameRecord& record, uint16_t direction, bool gave_up, bool moved)
{
    const char move = move_letter(direction);
    if (move != 0) {
        // A move that moved nothing changed nothing, unless Escape came with
        // it: then it is a plain giving up.
        if (moved) keep(record, gave_up ? static_cast<char>(move + ('a' - 'A')) : move);
        else if (gave_up) keep(record, record_give_up);
        return;
    }
    // The fire button after Escape is a retry with no life left: game over,
    // the same as giving up.
    if (direction == direction_retry) keep(record, gave_up ? record_give_up : record_retry);
    else if (direction == direction_give_up || gave_up) keep(record, record_give_up);
}

// Fills exactly 16 characters from the last digit backwards, leading zeros included, and adds no
// terminator.
static void write_hex(uint64_t value, char* out)
{
    constexpr std::string_view digits = "0123456789abcdef";
    for (int i = 15; i >= 0; --i) {
        out[i] = digits[value & 15];
        value >>= 4;
    }
}

std::size_t write_record_text(const GameRecord& record, std::span<char> out)
{
    if (!record.eligible) return 0;
    // Rounds up to whole lines: 65 events need (65 + 63) / 64 = 2 line breaks, so the text takes
    // 43 + 65 + 2 = 110 characters. With no events the text is the header alone.
    const std::size_t lines = (record.count + record_line_letters - 1) / record_line_letters;
    const std::size_t size = record_header_size + record.count + lines;
    // The writes below do not check bounds; they rely on this test of the full size.
    if (out.size() < size) return 0;

    std::size_t at = 0;
    auto put = [&](std::string_view text) {
        for (char c : text) out[at++] = c;
    };
    put(record_format_name);
    put(" 1 worlds ");
    // The version is spelled out in the literal above, so raising the constant must stop the build
    // until that text is changed as well.
    static_assert(record_format_version == 1);
    write_hex(record.worlds, &out[at]);
    at += 16;
    out[at++] = '\n';
    for (std::size_t i = 0; i < record.count; ++i) {
        out[at++] = record.events[i];
        // When the last event also fills a line, as with 64 events, both conditions hold but only
        // one break is written, matching the rounded line count.
        if ((i + 1) % record_line_letters == 0 || i + 1 == record.count) out[at++] = '\n';
    }
    return at;
}

static bool is_event_letter(char c)
{
    switch (c) {
    case 'R':
    case 'L':
    case 'D':
    case 'U':
    case 'r':
    case 'l':
    case 'd':
    case 'u':
    case record_retry:
    case record_give_up: return true;
    default: return false;
    }
}

// Reads the header line (without its line break); false when it is not ours.
static bool read_header(std::string_view line, uint64_t& worlds)
{
    constexpr std::string_view prefix = "pellmora2-record 1 worlds ";
    static_assert(prefix.size() + 16 + 1 == record_header_size);
    // Demands exactly 26 + 16 = 42 characters, so the loop below meets 16 digits and the shifts
    // neither overflow nor leave a short hash. Capital hex digits are refused there.
    if (line.size() != prefix.size() + 16 || line.substr(0, prefix.size()) != prefix) return false;
    worlds = 0;
    for (char c : line.substr(prefix.size())) {
        int digit = -1;
        if (c >= '0' && c <= '9') digit = c - '0';
        if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        if (digit < 0) return false;
        worlds = worlds << 4 | static_cast<uint64_t>(digit);
    }
    return true;
}

// Eligibility is set only at the very end. After an error the record may still hold the letters
// read so far, but write_record_text will refuse it.
RecordTextRead read_record_text(std::string_view text, GameRecord& record)
{
    record.count = 0;
    record.eligible = false;
    record.worlds = 0;

    const std::size_t line_end = text.find('\n');
    if (line_end == std::string_view::npos) return {RecordTextError::bad_header, 0};
    std::string_view header = text.substr(0, line_end);
    if (!header.empty() && header.back() == '\r') header.remove_suffix(1);
    if (!read_header(header, record.worlds)) return {RecordTextError::bad_header, 0};

    for (std::size_t i = line_end + 1; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\n') continue;
        // A CR is skipped only directly before an LF; a lone one falls through and is reported as
        // an unknown letter.
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        if (!is_event_letter(c)) return {RecordTextError::unknown_letter, i};
        // Checked only once a real event letter is found, so line breaks after exactly 65536
        // events are still accepted.
        if (record.count >= record.events.size()) return {RecordTextError::too_long, i};
        record.events[record.count++] = c;
    }
    record.eligible = true;
    return {};
}

std::string_view record_text_error_text(RecordTextError error)
{
    switch (error) {
    case RecordTextError::none: return "a record";
    case RecordTextError::bad_header: return "the first line does not name this record format and version";
    case RecordTextError::unknown_letter: return "a character that is no event letter";
    case RecordTextError::too_long: return "more events than any game makes";
    }
    return "unknown error";
}
