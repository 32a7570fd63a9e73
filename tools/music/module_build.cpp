// Writes the song's patterns, order and synthesised samples as an "M.K."
// module, with the jump that loops the tune without a gap.
#include "tools/music/module_build.h"

#include <map>

#include "tools/music/instrument_synth.h"

namespace {

constexpr int header_bytes = 1084;

void put_word(std::vector<uint8_t>& bytes, std::size_t at, int value)
{
    bytes[at] = static_cast<uint8_t>(value >> 8);
    bytes[at + 1] = static_cast<uint8_t>(value & 0xFF);
}

void put_text(std::vector<uint8_t>& bytes, std::size_t at, const std::string& text, std::size_t width)
{
    for (std::size_t i = 0; i < text.size() && i < width; ++i) bytes[at + i] = static_cast<uint8_t>(text[i]);
}

// Puts `effect` into the first cell of `row` without one, from `from` on;
// returns the channel used, or -1 when every cell has an effect.
int place_effect(Row& row, int from, uint8_t effect, uint8_t parameter)
{
    for (int channel = from; channel < song_channels; ++channel) {
        if (!row[channel].has_effect()) {
            row[channel].effect = effect;
            row[channel].parameter = parameter;
            return channel;
        }
    }
    return -1;
}

bool row_has(const Row& row, bool (*test)(const Cell&))
{
    for (const Cell& cell : row) {
        if (test(cell)) return true;
    }
    return false;
}

}  // namespace

bool build_module(const Song& song, std::vector<uint8_t>& module, std::string& error)
{
    // Patterns are numbered as they first appear in the order.
    std::map<int, int> number_of;
    std::vector<Pattern> patterns;
    std::vector<int> order;
    for (const int index : song.order) {
        if (number_of.count(index) == 0) {
            number_of[index] = static_cast<int>(patterns.size());
            patterns.push_back(song.patterns[index]);
        }
        order.push_back(number_of[index]);
    }

    // The song's speed and tempo are set on the first row it plays.
    Row& first = patterns[order[0]].rows[0];
    const bool sets_speed = row_has(first, [](const Cell& c) { return c.effect == 0xF && c.parameter < 32; });
    const bool sets_tempo = row_has(first, [](const Cell& c) { return c.effect == 0xF && c.parameter >= 32; });
    const std::string first_where = song.path + ":" + std::to_string(patterns[order[0]].line) + ": ";
    if (song.speed != default_speed && !sets_speed &&
        place_effect(first, 0, 0xF, static_cast<uint8_t>(song.speed)) < 0) {
        error = first_where + "row 00 of the first pattern needs a cell without an effect for the speed";
        return false;
    }
    if (song.tempo != default_tempo && !sets_tempo &&
        place_effect(first, 0, 0xF, static_cast<uint8_t>(song.tempo)) < 0) {
        error = first_where + "row 00 of the first pattern needs a cell without an effect for the tempo";
        return false;
    }

    // The loop jump: row 0 of the loop position once more, then on to that
    // position's row 1. The break must come in an earlier channel than the
    // jump, or the player takes the jump back for the end of the song.
    const Pattern& target = patterns[order[song.loop]];
    Pattern jump{target.line, "loop jump", {}};
    jump.rows[0] = target.rows[0];
    const int break_channel = place_effect(jump.rows[0], 0, 0xD, 0x01);
    const int jump_channel =
        break_channel < 0 ? -1 : place_effect(jump.rows[0], break_channel + 1, 0xB, static_cast<uint8_t>(song.loop));
    if (jump_channel < 0) {
        error = song.path + ":" + std::to_string(target.line) + ": row 00 of pattern '" + target.name +
                "', where the tune loops back to, needs two cells without an effect for the loop jump";
        return false;
    }
    order.push_back(static_cast<int>(patterns.size()));
    patterns.push_back(jump);

    std::vector<SampleData> samples(max_instruments + 1);
    for (int number = 1; number <= max_instruments; ++number) {
        if (song.defined[number]) samples[number] = synthesise(song.instruments[number], static_cast<uint32_t>(number));
        if (samples[number].bytes.size() > 131070) {
            error = song.path + ":" + std::to_string(song.instruments[number].line) + ": the sample is too long";
            return false;
        }
    }

    module.assign(header_bytes, 0);
    put_text(module, 0, song.title, 20);
    for (int number = 1; number <= max_instruments; ++number) {
        const std::size_t at = 20 + 30 * static_cast<std::size_t>(number - 1);
        const SampleData& sample = samples[number];
        if (song.defined[number]) {
            const InstrumentSettings& settings = song.instruments[number];
            put_text(module, at, settings.name, 22);
            module[at + 24] = static_cast<uint8_t>(settings.finetune & 0x0F);
            module[at + 25] = static_cast<uint8_t>(settings.volume);
        }
        put_word(module, at + 22, static_cast<int>(sample.bytes.size() / 2));
        put_word(module, at + 26, sample.loop_start / 2);
        put_word(module, at + 28, sample.loop_length > 0 ? sample.loop_length / 2 : 1);
    }
    module[950] = static_cast<uint8_t>(order.size());
    module[951] = 127;
    for (std::size_t i = 0; i < order.size(); ++i) module[952 + i] = static_cast<uint8_t>(order[i]);
    put_text(module, 1080, "M.K.", 4);

    for (const Pattern& pattern : patterns) {
        for (const Row& row : pattern.rows) {
            for (const Cell& cell : row) {
                module.push_back(static_cast<uint8_t>((cell.instrument & 0xF0) | (cell.period >> 8)));
                module.push_back(static_cast<uint8_t>(cell.period & 0xFF));
                module.push_back(static_cast<uint8_t>(((cell.instrument & 0x0F) << 4) | cell.effect));
                module.push_back(cell.parameter);
            }
        }
    }
    for (int number = 1; number <= max_instruments; ++number) {
        for (const int8_t byte : samples[number].bytes) module.push_back(static_cast<uint8_t>(byte));
    }
    return true;
}

bool compose_song(std::string_view text, const std::string& path, std::vector<uint8_t>& module, std::string& error)
{
    Song song;
    return parse_song(text, path, song, error) && build_module(song, module, error);
}
