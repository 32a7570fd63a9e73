// Reading a song's patterns in play order, and the words for its sounds.
#include "tools/music/song_facts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>

namespace {

// Turns a parsed Song into notes, pitches, roles and descriptions that can be compared.
// notes_played walks the order row by row, carrying each channel's instrument forward; lead_bars
// makes the same walk itself because it also has to count rows. Roles come from parts_of, which
// reaches the lead functions and drum_instruments through instruments_of. Periods become pitches
// through heard_hz and then midi_note, so melodies are compared by sounding note and not by
// written note. Nothing is kept between calls, and values from the Song are used as indices
// unchecked, so it must be one that parse_song accepted.
constexpr double pal_clock = 3546895.0;

bool is_drum_wave(Wave wave)
{
    return wave == Wave::kick || wave == Wave::snare || wave == Wave::hat;
}

std::string number_text(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

std::string written_note(uint16_t period)
{
    static constexpr const char* names[12] = {"C-", "C#", "D-", "D#", "E-", "F-", "F#", "G-", "G#", "A-", "A#", "B-"};
    // The index holds both halves of the name: period 428 is entry 12, so 12 % 12 picks "C-" and
    // 12 / 12 + 1 gives octave 2.
    for (std::size_t i = 0; i < note_periods.size(); ++i) {
        if (note_periods[i] == period) return std::string(names[i % 12]) + std::to_string(i / 12 + 1);
    }
    return "?";
}

}  // namespace

std::vector<NotePlayed> notes_played(const Song& song)
{
    std::vector<NotePlayed> notes;
    // Zero means no instrument yet. The array lives outside the position loop, so an instrument
    // carries over from one pattern to the next.
    std::array<int, song_channels> current{};
    for (std::size_t position = 0; position < song.order.size(); ++position) {
        const Pattern& pattern = song.patterns[song.order[position]];
        for (const Row& row : pattern.rows) {
            bool breaks = false;
            for (int channel = 0; channel < song_channels; ++channel) {
                const Cell& cell = row[channel];
                // Taken before the note is looked at, so a note uses the instrument in its own
                // cell; an instrument without a note still counts for later notes.
                if (cell.instrument != 0) current[channel] = cell.instrument;
                if (cell.period != 0 && current[channel] != 0) {
                    notes.push_back({static_cast<int>(position), channel, current[channel], cell.period});
                }
                // Only flagged here, because the channels to the right still play their cells of
                // this row.
                if (cell.effect == 0xD) breaks = true;
            }
            if (breaks) break;
        }
    }
    return notes;
}

std::array<Part, max_instruments + 1> parts_of(const Song& song)
{
    std::array<Part, max_instruments + 1> parts{};
    // The fallbacks need to know whether any instrument is named lead or bass, even a
    // higher-numbered one, hence a first pass over all of them.
    bool lead_named = false;
    bool bass_named = false;
    for (int number = 1; number <= max_instruments; ++number) {
        if (!song.defined[number]) continue;
        parts[number] = song.instruments[number].part;
        lead_named |= parts[number] == Part::lead;
        bass_named |= parts[number] == Part::bass;
    }
    for (int number = 1; number <= max_instruments; ++number) {
        if (!song.defined[number]) continue;
        const InstrumentSettings& settings = song.instruments[number];
        // A written part=none also stops here, which is how an instrument is kept out of the
        // fallbacks.
        if (settings.part_given || is_drum_wave(settings.wave)) continue;
        if (!lead_named && number == 1) parts[number] = Part::lead;
        // A prefix test: "bass2" matches, "subbass" does not. Coming second, it turns an
        // instrument 01 named "bass" from lead into bass.
        if (!bass_named && settings.name.rfind("bass", 0) == 0) parts[number] = Part::bass;
    }
    return parts;
}

InstrumentSet instruments_of(const Song& song, Part part)
{
    const auto parts = parts_of(song);
    InstrumentSet set{};
    // Undefined instruments hold Part::none, so without the defined test a query for none would
    // return them too.
    for (int number = 1; number <= max_instruments; ++number)
        set[number] = song.defined[number] && parts[number] == part;
    return set;
}

InstrumentSet drum_instruments(const Song& song)
{
    InstrumentSet set{};
    for (const Part part : {Part::kick, Part::snare, Part::hat}) {
        const InstrumentSet some = instruments_of(song, part);
        for (int number = 1; number <= max_instruments; ++number) set[number] = set[number] || some[number];
    }
    return set;
}

double heard_hz(const InstrumentSettings& settings, uint16_t period)
{
    // Period 428 with a cycle of 32 gives 3546895 / 428 / 32, about 259 Hz; a cycle of 64 halves
    // that.
    return pal_clock / period / settings.cycle;
}

int midi_note(double hz)
{
    // Rounds to the nearest note: 259 Hz works out at about 59.8 and becomes 60, where truncation
    // would give 59.
    return static_cast<int>(std::lround(69 + 12 * std::log2(hz / 440.0)));
}

std::string midi_name(int midi)
{
    static constexpr const char* names[12] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
    const int octave = midi / 12 - 1;
    return std::string(names[((midi % 12) + 12) % 12]) + std::to_string(octave);
}

std::string sound_of(const InstrumentSettings& s)
{
    switch (s.wave) {
    case Wave::kick:
        return "kick " + number_text(s.start_hz) + ">" + number_text(s.end_hz) + "Hz " + number_text(s.length_ms) +
               "ms";
    case Wave::snare:
        return "snare " + number_text(s.tone_hz) + "Hz " + number_text(s.noise) + "% " + number_text(s.length_ms) +
               "ms";
    case Wave::hat: return "hat " + number_text(s.length_ms) + "ms";
    default: break;
    }
    static constexpr const char* waves[] = {"sine", "triangle", "saw", "square", "pulse", "organ"};
    // Indexed by the enum's value, so the list must keep the order of Wave; the drum waves have
    // already returned above.
    std::string text = waves[static_cast<int>(s.wave)];
    if (s.wave == Wave::pulse) text += " w" + number_text(s.width);
    // An unset band limit is spelled out as a number: a cycle of 32 gives 8, a cycle of 64 gives
    // 16 capped to 12. Leaving it out or writing that number then reads the same.
    const int harmonics = s.harmonics != 0 ? s.harmonics : std::min(s.cycle / 4, 12);
    text += " c" + std::to_string(s.cycle) + " h" + std::to_string(harmonics) + " a" + number_text(s.attack_ms) + " d" +
            number_text(s.decay_ms) + " s" + number_text(s.sustain);
    return text;
}

std::string drum_sound(const Song& song, int instrument, const std::vector<NotePlayed>& notes)
{
    std::map<uint16_t, int> count;
    for (const NotePlayed& note : notes) {
        if (note.instrument == instrument) ++count[note.period];
    }
    std::string text = sound_of(song.instruments[instrument]);
    if (count.empty()) return text + " (never played)";
    // The map is sorted by period and the first maximum wins, so a tie goes to the smallest
    // period, the highest note.
    const auto most =
        std::max_element(count.begin(), count.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    return text + " @" + written_note(most->first);
}

std::vector<int> lead_melody(const Song& song, const std::vector<NotePlayed>& notes)
{
    const InstrumentSet lead = instruments_of(song, Part::lead);
    std::vector<int> melody;
    for (const NotePlayed& note : notes) {
        if (!lead[note.instrument]) continue;
        const int midi = midi_note(heard_hz(song.instruments[note.instrument], note.period));
        // Only the note just before is compared, so A A B A becomes A B A.
        if (melody.empty() || melody.back() != midi) melody.push_back(midi);
    }
    return melody;
}

int shared_notes(const std::vector<int>& a, const std::vector<int>& b)
{
    // With fewer than two notes there is no interval to compare: the answer is 1 if both have a
    // note, 0 if either is empty.
    if (a.size() < 2 || b.size() < 2) return std::min<int>(1, static_cast<int>(std::min(a.size(), b.size())));
    // Longest common run of intervals, by dynamic programming over the ends.
    std::vector<int> previous(b.size(), 0);
    std::vector<int> here(b.size(), 0);
    int longest = 0;
    for (std::size_t i = 1; i < a.size(); ++i) {
        for (std::size_t j = 1; j < b.size(); ++j) {
            // Length of the equal run ending at these two intervals. For 60 62 64 against 65 67 69
            // it reaches 2, so three notes are shared.
            here[j] = a[i] - a[i - 1] == b[j] - b[j - 1] ? previous[j - 1] + 1 : 0;
            longest = std::max(longest, here[j]);
        }
        std::swap(previous, here);
    }
    return longest + 1;
}

LeadBars lead_bars(const Song& song)
{
    const InstrumentSet lead = instruments_of(song, Part::lead);
    const int rows_a_bar = bar_rows(song);
    // Each bar as its notes: a row in the bar, then the step from its first note.
    std::map<int, std::vector<std::pair<int, int>>> bars;
    std::array<int, song_channels> current{};
    int counted = 0;  // rows of the pass played so far
    for (std::size_t position = 0; position < song.order.size(); ++position) {
        // Positions before the loop are still walked, so that each channel enters the pass with
        // the right instrument.
        const bool in_pass = static_cast<int>(position) >= song.loop;
        for (const Row& row : song.patterns[song.order[position]].rows) {
            bool breaks = false;
            for (int channel = 0; channel < song_channels; ++channel) {
                const Cell& cell = row[channel];
                if (cell.instrument != 0) current[channel] = cell.instrument;
                if (in_pass && cell.period != 0 && current[channel] != 0 && lead[current[channel]]) {
                    const int midi = midi_note(heard_hz(song.instruments[current[channel]], cell.period));
                    auto& bar = bars[counted / rows_a_bar];
                    // The first note is stored as its absolute pitch so that later ones can be
                    // measured from it: 60 then 64 gives 60 and 4.
                    bar.emplace_back(counted % rows_a_bar, bar.empty() ? midi : midi - bar.front().second);
                }
                if (cell.effect == 0xD) breaks = true;
            }
            if (in_pass) ++counted;
            if (breaks) break;
        }
    }
    LeadBars result;
    std::set<std::vector<std::pair<int, int>>> heard;
    for (auto& [number, notes] : bars) {
        // Clearing that pitch after the bar is complete makes C-E and D-F# the same bar.
        notes.front().second = 0;  // the first note is the bar's own key
        ++result.bars;
        if (heard.insert(notes).second) ++result.fresh;
    }
    return result;
}

std::vector<int> lead_positions(const Song& song)
{
    const InstrumentSet lead = instruments_of(song, Part::lead);
    std::set<int> positions;
    for (const NotePlayed& note : notes_played(song)) {
        if (note.position >= song.loop && lead[note.instrument]) positions.insert(note.position);
    }
    return {positions.begin(), positions.end()};
}

std::string key_name(const Song& song)
{
    static constexpr const char* tonics[12] = {"C", "C#", "D", "Eb", "E", "F", "F#", "G", "Ab", "A", "Bb", "B"};
    static constexpr const char* modes[] = {"major", "minor", "dorian", "phrygian", "lydian", "mixolydian"};
    // Must come before the lookup, since -1 would index outside the table.
    if (song.key_tonic < 0) return "-";
    return std::string(tonics[song.key_tonic]) + " " + modes[static_cast<int>(song.mode)];
}
