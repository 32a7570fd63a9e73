// The report's reading of a song, its rules and its tables.
#include "tools/music/soundtrack_report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>

#include "assets/music_slots.h"
#include "tools/music/report_thresholds.h"
#include "tools/music/song_facts.h"

namespace {

// Reads a song into TuneFacts, holds those facts and the measured TuneSound against the
// thresholds, and prints tables and broken rules. tune_facts must fill a tune first: it groups the
// pass into sections, and its group numbers also index the measured group loudness, so both must
// keep one order. tune_failures then judges a tune alone, set_failures judges pairs and the whole
// set, and print_report runs both and counts what is not excused as pending. Values that do not
// apply travel as NaN, infinity or a negative number, and the rules and tables test for these
// before using them.
constexpr double not_a_level = std::numeric_limits<double>::quiet_NaN();

// The pattern must hold exactly one conversion for a double, which is why messages with two
// numbers are joined from two calls. Text past 63 characters is cut.
std::string format(const char* pattern, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

// Pads to two digits, so slot 3 reads 03.
std::string slot_name(int slot)
{
    char text[12];  // room for any int: the compiler sees nothing cut
    std::snprintf(text, sizeof text, "%02d", slot);
    return text;
}

// A level in LU or dB with its sign, or "-" for silence.
std::string signed_level(double value)
{
    if (!std::isfinite(value)) return "-";
    // Values that would round to nothing are made a plain zero, so that -0.04 prints as +0.0 and
    // not as -0.0.
    return format("%+.1f", std::abs(value) < 0.05 ? 0.0 : value);
}

const char* role_word(TuneRole role)
{
    switch (role) {
    case TuneRole::title: return "title";
    case TuneRole::world: return "world";
    case TuneRole::ending: return "ending";
    default: return "game over";
    }
}

// Roles without a limit of their own, the title among them, share the one for world tunes.
double min_pass_seconds(TuneRole role)
{
    switch (role) {
    case TuneRole::ending: return min_pass_ending_seconds;
    case TuneRole::game_over: return min_pass_game_over_seconds;
    default: return min_pass_world_seconds;
    }
}

// The title and the world tunes are built in sections and have a quiet break or a lift.
bool has_form(TuneRole role)
{
    return role == TuneRole::title || role == TuneRole::world;
}

std::string lead_register(const TuneFacts& facts)
{
    // tune_facts sets the three lead notes together, so a missing median means that the low and
    // high are missing too.
    if (facts.lead_median < 0) return "-";
    return midi_name(facts.lead_low) + ".." + midi_name(facts.lead_high) + ", median " + midi_name(facts.lead_median) +
           ": " + register_name(facts.lead_median);
}

// The tempo line, and the speed when it is not the usual 6.
std::string tempo_text(const TuneFacts& facts)
{
    // set_failures compares these texts to decide whether two tunes share a tempo, so whatever is
    // added here also becomes part of that rule.
    std::string text = std::to_string(facts.tempo);
    if (facts.speed != default_speed) text += " at speed " + std::to_string(facts.speed);
    return text;
}

double fresh_percent(const TuneFacts& facts)
{
    // A tune without lead bars gives 0 rather than a division by zero.
    return facts.lead_bars == 0 ? 0.0 : 100.0 * facts.fresh_lead_bars / facts.lead_bars;
}

std::string joined(const std::vector<std::string>& texts, const char* between)
{
    std::string out;
    for (const std::string& text : texts) out += (out.empty() ? "" : between) + text;
    return out;
}

}  // namespace

TuneRole role_of_slot(int slot)
{
    // The title and ending slots are tested first, so they keep their roles even if the range for
    // game over tunes reaches them.
    if (slot == title_music) return TuneRole::title;
    if (slot == ending_music) return TuneRole::ending;
    if (slot >= first_game_over_music) return TuneRole::game_over;
    return TuneRole::world;
}

const char* register_name(int median_midi)
{
    // Both limits belong to the middle register. set_figures matches these words as text, so a
    // changed word must be changed there too.
    if (median_midi < register_low_below_midi) return "low";
    if (median_midi > register_high_above_midi) return "high";
    return "mid";
}

// Fills the facts from the song alone, without its sound. It returns false, with the error set,
// when the pass has too many groups; the facts are then partly filled and not to be used.
bool tune_facts(const Song& song, int slot, std::size_t module_bytes, TuneFacts& facts, std::string& error)
{
    // Starts from the defaults, since the code below sets some fields under a condition, adds to
    // others, and takes a negative main_group to mean that none is chosen yet.
    facts = TuneFacts{};
    facts.slot = slot;
    facts.path = song.path;
    facts.title = song.title;
    // As written: the speed alone cannot tell four rows a beat from three.
    facts.tempo = song.tempo;
    facts.speed = song.speed;
    facts.module_bytes = module_bytes;
    const std::vector<NotePlayed> notes = notes_played(song);

    const InstrumentSet lead = instruments_of(song, Part::lead);
    const InstrumentSet bass = instruments_of(song, Part::bass);
    const InstrumentSet drums = drum_instruments(song);
    std::vector<int> lead_notes;
    std::set<int> played;
    // A set, so that a low note struck many times is reported once for its instrument and pitch.
    std::set<std::string> low_notes;
    for (const NotePlayed& note : notes) {
        played.insert(note.instrument);
        const InstrumentSettings& settings = song.instruments[note.instrument];
        // Goes by the pitch heard through the instrument's settings, not by the period alone.
        if (lead[note.instrument]) lead_notes.push_back(midi_note(heard_hz(settings, note.period)));
        // Drums and noise-like waves are exempt from the lowest-note rule. The waves are tested as
        // well as the parts, so an instrument with a drum's wave is passed over even when it is
        // not among the drums.
        const bool pitched = !drums[note.instrument] && settings.wave != Wave::kick && settings.wave != Wave::snare &&
                             settings.wave != Wave::hat;
        if (pitched && heard_hz(settings, note.period) < lowest_note_hz) {
            const double hz = heard_hz(settings, note.period);
            low_notes.insert("instrument " + slot_name(note.instrument) + " (" + settings.name + ") plays " +
                             midi_name(midi_note(hz)) + format(" at %.0f Hz", hz));
        }
    }
    facts.low_notes.assign(low_notes.begin(), low_notes.end());
    for (int number = 1; number <= max_instruments; ++number) {
        // The lead's sound comes from the lowest-numbered lead instrument, whether or not it
        // plays; bass and drums count when a note uses them.
        if (lead[number] && facts.lead.empty()) facts.lead = sound_of(song.instruments[number]);
        facts.has_bass |= bass[number] && played.count(number) != 0;
        facts.has_drums |= drums[number] && played.count(number) != 0;
    }
    if (!lead_notes.empty()) {
        std::sort(lead_notes.begin(), lead_notes.end());
        facts.lead_low = lead_notes.front();
        facts.lead_high = lead_notes.back();
        // With an even number of notes this is the upper of the two middle ones: 60, 62, 64, 67
        // gives 64.
        facts.lead_median = lead_notes[lead_notes.size() / 2];
    }
    facts.melody = lead_melody(song, notes);
    facts.key = key_name(song);
    facts.key_tonic = song.key_tonic;
    // Kept as a number so that set_failures can compare the modes of two tunes.
    facts.mode = static_cast<int>(song.mode);
    const LeadBars bars = lead_bars(song);
    facts.lead_bars = bars.bars;
    facts.fresh_lead_bars = bars.fresh;

    const auto parts = parts_of(song);
    std::vector<std::string> kit;
    for (int number = 1; number <= max_instruments; ++number) {
        // The choice in brackets picks the list to add to: hats go to the facts, other drums to
        // the kit.
        if (!drums[number] || played.count(number) == 0) continue;
        (parts[number] == Part::hat ? facts.hats : kit).push_back(drum_sound(song, number, notes));
    }
    // A louder copy of a drum (a climax's) is the same sound: named once.
    std::sort(kit.begin(), kit.end());
    kit.erase(std::unique(kit.begin(), kit.end()), kit.end());
    std::vector<std::string> seen;
    // Repeated hats are dropped without sorting, so they stay in the order of their instrument
    // numbers.
    for (const std::string& hat : facts.hats) {
        if (std::find(seen.begin(), seen.end(), hat) == seen.end()) seen.push_back(hat);
    }
    facts.hats = seen;
    // set_figures looks for this word to leave tunes without a kit out of its count.
    facts.kick_snare = kit.empty() ? "none" : joined(kit, " + ");

    // The pass, grouped as the order plays it.
    std::map<std::string, int> group_of;
    // Starts at the loop point, so an introduction played once is not part of the pass.
    for (std::size_t position = static_cast<std::size_t>(song.loop); position < song.order.size(); ++position) {
        // A position outside a section is grouped by its pattern's name. The prefixes keep a
        // section and a pattern of the same name apart.
        const int section = song.order_section[position];
        const std::string key =
            section >= 0 ? "s:" + song.sections[section].name : "p:" + song.patterns[song.order[position]].name;
        auto found = group_of.find(key);
        if (found == group_of.end()) {
            // Tested just before a group is added, so a pass with exactly max_groups is accepted.
            if (static_cast<int>(facts.groups.size()) >= max_groups) {
                error = song.path + ": more than " + std::to_string(max_groups) + " sections in a pass";
                return false;
            }
            SectionGroup group;
            group.is_section = section >= 0;
            if (section >= 0) {
                group.name = song.sections[section].name;
                group.role = song.sections[section].role;
            } else {
                group.name = song.patterns[song.order[position]].name;
            }
            // The map holds positions in the list and not pointers, which could dangle when the
            // list grows.
            found = group_of.emplace(key, static_cast<int>(facts.groups.size())).first;
            facts.groups.push_back(group);
        }
        // Taken after the group is added, since adding may move the earlier ones.
        SectionGroup& group = facts.groups[found->second];
        // A section of several patterns fills several positions but counts as one play; entries 3,
        // 3, 4, 4 of one section are two plays. The loop start is tested first, so the position
        // before it is not read, which matters when the loop is at 0.
        const bool new_entry = position == static_cast<std::size_t>(song.loop) ||
                               song.order_entry[position] != song.order_entry[position - 1];
        if (new_entry) ++group.plays;
        group.positions.push_back(static_cast<int>(position));
        group.patterns.insert(song.order[position]);
    }
    // The first theme section in playing order becomes the main group, and later ones do not
    // replace it.
    for (std::size_t g = 0; g < facts.groups.size() && facts.main_group < 0; ++g) {
        if (facts.groups[g].is_section && facts.groups[g].role == SectionRole::theme)
            facts.main_group = static_cast<int>(g);
    }
    // Without a theme the first group still serves as the reference for levels. tune_failures
    // checks the role again and reports the missing theme.
    if (facts.main_group < 0 && !facts.groups.empty()) facts.main_group = 0;
    return true;
}

double group_against_main(const Tune& tune, int group)
{
    if (tune.facts.main_group < 0) return not_a_level;
    const double main = tune.sound.group_loudness[static_cast<std::size_t>(tune.facts.main_group)];
    const double here = tune.sound.group_loudness[static_cast<std::size_t>(group)];
    // Both levels must be finite: a silent section would otherwise stand infinitely far under the
    // main one and pass as contrast.
    return std::isfinite(main) && std::isfinite(here) ? here - main : not_a_level;
}

// Collects the broken rules of one tune without stopping at the first. Pending tunes are judged
// like the rest; print_report decides what counts.
std::vector<Failure> tune_failures(const Tune& tune)
{
    const TuneFacts& facts = tune.facts;
    const TuneSound& sound = tune.sound;
    const TuneRole role = role_of_slot(facts.slot);
    std::vector<Failure> failures;
    // Leaves out the third-pass flag, unlike fail_third further down, so these failures are
    // excused by a pending tune and not by a pending third pass.
    auto fail = [&](const std::string& rule) { failures.push_back({facts.slot, rule}); };

    if (sound.pass_seconds < min_pass_seconds(role)) {
        fail(format("plays %.1f s before it repeats", sound.pass_seconds) +
             format(", under %.0f s", min_pass_seconds(role)));
    }
    if (has_form(role)) {
        const SectionGroup* main = facts.main_group >= 0 ? &facts.groups[facts.main_group] : nullptr;
        // These two tests are joined because a tune without a theme cannot also be blamed for not
        // bringing it back.
        if (main == nullptr || !main->is_section || main->role != SectionRole::theme) {
            fail("names no theme section in its pass");
        } else if (main->plays < 2) {
            fail("its main theme '" + main->name + "' does not return within a pass");
        }
        bool contrast = false;
        bool variation = false;
        for (const SectionGroup& group : facts.groups) {
            if (!group.is_section) continue;
            contrast |= group.role == SectionRole::contrast;
            // The main group may be a stand-alone pattern here, and a variation is still compared
            // with its patterns.
            if (group.role == SectionRole::variation && main != nullptr) {
                // A variation brings at least one pattern of its own.
                variation |= std::any_of(group.patterns.begin(), group.patterns.end(),
                                         [&](int pattern) { return main->patterns.count(pattern) == 0; });
            }
        }
        if (!contrast) fail("has no contrasting section in its pass");
        if (!variation) fail("has no variation of its main theme (a section with a new pattern) in its pass");
        double widest = 0;
        for (int g = 0; g < static_cast<int>(facts.groups.size()); ++g) {
            const double against = group_against_main(tune, g);
            // Quieter and louder count alike: sections at -4.5 and +1 LU give 4.5. With one group
            // the main is compared with itself and the value stays 0.
            if (std::isfinite(against)) widest = std::max(widest, std::abs(against));
        }
        if (widest < min_section_contrast_lu) {
            fail(format("its sections stay within %.1f LU of the main section", widest) +
                 format(", none %.0f LU quieter or louder", min_section_contrast_lu));
        }
    }
    // The finite test also catches NaN, which would slip through the comparison after it.
    if (!std::isfinite(sound.loudness) || std::abs(sound.loudness - loudness_target_lufs) > loudness_tolerance_lu) {
        fail(format("loudness %.1f LUFS", sound.loudness) + format(", outside %.1f", loudness_target_lufs) +
             format(" +/- %.1f LU", loudness_tolerance_lu));
    }
    if (!facts.has_bass) {
        fail("plays no bass (part=bass)");
    } else if (sound.bass_share < min_bass_share_above_split) {
        fail(format("its bass has %.0f%% of its energy above ", 100 * sound.bass_share) +
             format("%.0f Hz", bass_split_hz) + format(", under %.0f%%", 100 * min_bass_share_above_split));
    }
    // The texts from tune_facts name the instrument and note, and the limit is added here.
    for (const std::string& low : facts.low_notes) fail(low + format(", under %.0f Hz", lowest_note_hz));
    if (role != TuneRole::game_over) {
        if (!facts.has_drums) {
            // The three cases are tried in this order so that the levels are subtracted when drums
            // are played and heard.
            fail("plays no drums");
        } else if (!std::isfinite(sound.drums)) {
            fail("its drums are not heard");
        } else if (sound.loudness - sound.drums > max_drums_under_mix_lu) {
            fail(format("its drums sit %.1f LU under the mix", sound.loudness - sound.drums) +
                 format(", more than %.0f", max_drums_under_mix_lu));
        }
    }
    if (sound.longest_quiet > max_quiet_seconds) {
        fail(format("falls near-silent for %.2f s", sound.longest_quiet) + format(", over %.1f s", max_quiet_seconds));
    }

    // The third composition's rules.
    auto fail_third = [&](const std::string& rule) { failures.push_back({facts.slot, rule, true}); };
    if (facts.key_tonic < 0) fail_third("names no key (key <tonic> <mode>)");
    // A negative share marks a tune with no kick figure, which the table shows as a dash; the rule
    // passes it over.
    if (sound.kick_share >= 0 && sound.kick_share < min_kick_share_above_split) {
        fail_third(format("its kick has %.0f%% of its energy above ", 100 * sound.kick_share) +
                   format("%.0f Hz", kick_split_hz) + format(", under %.0f%%", 100 * min_kick_share_above_split));
    }
    if (role != TuneRole::game_over) {
        const double climax = sound.loudest_stretch - sound.loudness;
        // Written as a negation so that NaN, which a silent tune gives as infinity minus infinity,
        // breaks the rule too.
        if (!(climax >= min_climax_lu)) {
            fail_third(format("its loudest %.0f s stand ", climax_seconds) + format("%.1f LU above the whole", climax) +
                       format(", under %.0f", min_climax_lu));
        }
    }
    // Silence has infinite headroom and passes here; the loudness rule catches it.
    if (sound.peak_headroom < min_peak_headroom_db) {
        fail_third(format("peaks %.1f dB under full scale", sound.peak_headroom) +
                   format(", under %.1f", min_peak_headroom_db));
    }
    int channel = -1;
    const double margin = lead_margin(sound, channel);
    // Without a heard accompaniment the margin is infinite, so the message, which needs a real
    // channel, is not reached.
    if (margin < min_lead_margin_lu) {
        fail_third(format("its lead stands %.1f LU above ", margin) + "channel " + std::to_string(channel + 1) +
                   format(" where it plays, under %.0f", min_lead_margin_lu));
    }
    // Multiplies instead of dividing, so a tune without lead bars compares 0 with 0 and passes.
    if (has_form(role) && facts.fresh_lead_bars < min_fresh_lead_bars * facts.lead_bars) {
        fail_third(format("%.0f%% of its lead bars are new", fresh_percent(facts)) + " (" +
                   std::to_string(facts.fresh_lead_bars) + " of " + std::to_string(facts.lead_bars) + ")" +
                   format(", under %.0f%%", 100 * min_fresh_lead_bars));
    }
    return failures;
}

// Finds the loudest of the four accompaniment levels and subtracts it from the lead's. With the
// lead at -18 and the loudest at -20 in index 2, it returns 2 and sets channel to 2, which is
// printed as channel 3.
double lead_margin(const TuneSound& sound, int& channel)
{
    channel = -1;
    double loudest = -std::numeric_limits<double>::infinity();
    for (int c = 0; c < 4; ++c) {
        // A silent channel at minus infinity does not beat the starting value, so channel stays -1
        // when none is heard.
        if (sound.accompaniment[c] > loudest) {
            loudest = sound.accompaniment[c];
            channel = c;
        }
    }
    if (channel < 0) return std::numeric_limits<double>::infinity();
    return sound.lead_alone - loudest;
}

// Compares one tune with the others by their bands and returns the index of the closest, or -1
// with an infinite distance when there is none.
int nearest_tune(const std::vector<Tune>& tunes, std::size_t index, double& distance)
{
    int nearest = -1;
    distance = std::numeric_limits<double>::infinity();
    const Tune& tune = tunes[index];
    for (std::size_t other = 0; other < tunes.size(); ++other) {
        if (other == index) continue;
        const double apart =
            band_distance(tune.sound.bands, tune.sound.loudness, tunes[other].sound.bands, tunes[other].sound.loudness);
        // On a tie the earlier tune stays. An infinite or NaN distance, as a silent tune gives,
        // fails this test and is not chosen.
        if (apart < distance) {
            distance = apart;
            nearest = static_cast<int>(other);
        }
    }
    return nearest;
}

// Counts the variety among the tunes handed in, so the same code serves the full set and the tunes
// not pending.
SetFigures set_figures(const std::vector<const Tune*>& tunes)
{
    SetFigures figures;
    std::set<std::string> hats;
    std::set<std::string> kits;
    const Tune* title = nullptr;
    const Tune* ending = nullptr;
    for (const Tune* tune : tunes) {
        const TuneFacts& facts = tune->facts;
        if (facts.lead_median >= 0) {
            // Held as a string so that the comparisons below read the text and not the pointers.
            const std::string where = register_name(facts.lead_median);
            ++(where == "low" ? figures.low : where == "high" ? figures.high : figures.mid);
        }
        // Sets count a hat or kit shared by several tunes once.
        hats.insert(facts.hats.begin(), facts.hats.end());
        if (facts.kick_snare != "none") kits.insert(facts.kick_snare);
        if (role_of_slot(facts.slot) == TuneRole::title) title = tune;
        if (role_of_slot(facts.slot) == TuneRole::ending) ending = tune;
    }
    // Counts registers in use, not tunes: 5 low, 9 mid and 0 high make 2.
    figures.registers = (figures.low > 0) + (figures.mid > 0) + (figures.high > 0);
    figures.hat_sounds = static_cast<int>(hats.size());
    figures.kick_snare_treatments = static_cast<int>(kits.size());
    // The shared run needs both tunes. Otherwise the field keeps its default, and readers test it
    // for being negative before using it.
    if (title != nullptr && ending != nullptr)
        figures.quoted_notes = shared_notes(title->facts.melody, ending->facts.melody);
    return figures;
}

// Judges the tunes against one another. Pending tunes are left out of the comparisons from the
// start, so whatever is returned counts.
std::vector<Failure> set_failures(const std::vector<Tune>& tunes)
{
    std::vector<Failure> failures;
    std::vector<const Tune*> ready;
    for (const Tune& tune : tunes) {
        if (!tune.pending) ready.push_back(&tune);
    }
    for (std::size_t i = 0; i < ready.size(); ++i) {
        // Starting past i visits each pair once. The failure is filed under the earlier tune and
        // names both.
        for (std::size_t j = i + 1; j < ready.size(); ++j) {
            const Tune& a = *ready[i];
            const Tune& b = *ready[j];
            const std::string pair = slot_name(a.facts.slot) + " and " + slot_name(b.facts.slot);
            // Tunes without a lead have empty texts, which would match each other without the
            // first test.
            if (!a.facts.lead.empty() && a.facts.lead == b.facts.lead && tempo_text(a.facts) == tempo_text(b.facts)) {
                failures.push_back(
                    {a.facts.slot, pair + " share their lead (" + a.facts.lead + ") and tempo " + tempo_text(a.facts)});
            }
            // Each tune's own loudness goes in, so a pair that differs in volume alone still comes
            // out close.
            const double apart = band_distance(a.sound.bands, a.sound.loudness, b.sound.bands, b.sound.loudness);
            if (apart < min_band_distance_db) {
                failures.push_back({a.facts.slot, pair +
                                                      format(" sound alike: their spectra are %.1f dB apart", apart) +
                                                      format(", under %.1f", min_band_distance_db)});
            }
        }
    }
    // Key, mode and pace: among the tunes held to the third composition's rules.
    for (std::size_t i = 0; i < ready.size(); ++i) {
        for (std::size_t j = i + 1; j < ready.size(); ++j) {
            const TuneFacts& a = ready[i]->facts;
            const TuneFacts& b = ready[j]->facts;
            // Tunes that name no key must not count as sharing one. Testing one tonic is enough,
            // since the next test requires the other to equal it.
            if (ready[i]->third_pending || ready[j]->third_pending || a.key_tonic < 0 || a.key_tonic != b.key_tonic ||
                a.mode != b.mode)
                continue;
            const double faster = std::max(a.tempo, b.tempo);
            const double slower = std::min(a.tempo, b.tempo);
            // The gap is measured from the slower tune: if the limit were 10 percent, 120 and 130
            // would be too close, as 130 is under 132.
            if (faster < slower * (1 + min_tempo_apart)) {
                failures.push_back({a.slot,
                                    slot_name(a.slot) + " and " + slot_name(b.slot) + " are both in " + a.key + " at " +
                                        std::to_string(a.tempo) + " and " + std::to_string(b.tempo) +
                                        format(" beats a minute, under %.0f%% apart", 100 * min_tempo_apart),
                                    true});
            }
        }
    }
    const SetFigures figures = set_figures(ready);
    // A negative count means that the title or the ending is not among the ready tunes, so there
    // is nothing to compare.
    if (figures.quoted_notes >= 0 && figures.quoted_notes < min_quoted_notes) {
        failures.push_back(
            {ending_music, "the ending quotes no phrase of the title: the longest run of notes they share is " +
                               std::to_string(figures.quoted_notes) + ", under " + std::to_string(min_quoted_notes)});
    }
    std::set<int> slots;
    for (const Tune& tune : tunes) slots.insert(tune.facts.slot);
    // Variety is judged when no tune is pending and every slot is filled; a partial set would fall
    // short merely for being small. Distinct slots are counted, so two tunes in one slot do not
    // stand in for a missing one.
    if (ready.size() == tunes.size() && slots.size() == music_slot_count) {
        auto count = [&](int found, int least, const char* what) {
            if (found < least) {
                // Slot -1 marks a failure of the set as a whole, which print_report prints as
                // "set".
                failures.push_back(
                    {-1, "the set has " + std::to_string(found) + " " + what + ", under " + std::to_string(least)});
            }
        };
        count(figures.registers, min_lead_registers, "lead registers");
        count(figures.hat_sounds, min_hat_sounds, "hat sounds");
        count(figures.kick_snare_treatments, min_kick_snare_treatments, "kick and snare treatments");
    }
    return failures;
}

namespace {

void print_set_figures(const char* which, const std::vector<const Tune*>& tunes)
{
    const SetFigures figures = set_figures(tunes);
    std::printf("%s: leads low %d, mid %d, high %d; %d hat sounds; %d kick and snare treatments", which, figures.low,
                figures.mid, figures.high, figures.hat_sounds, figures.kick_snare_treatments);
    if (figures.quoted_notes >= 0)
        std::printf("; the ending shares %d notes in a row with the title", figures.quoted_notes);
    std::printf(".\n");
}

}  // namespace

// Prints Markdown tables and then the broken rules, and returns how many of those count. Zero
// means that nothing but pending work is left.
int print_report(const std::vector<Tune>& tunes)
{
    std::printf("Loudness target %.0f LUFS (+/- %.1f LU).", loudness_target_lufs, loudness_tolerance_lu);
    std::string pending;
    std::vector<const Tune*> all;
    std::vector<const Tune*> ready;
    for (const Tune& tune : tunes) {
        all.push_back(&tune);
        // A pending tune still gets its table rows; it is kept out of the second set of figures
        // alone.
        if (tune.pending) pending += " " + slot_name(tune.facts.slot);
        else ready.push_back(&tune);
    }
    std::printf(" Pending recomposition:%s.", pending.empty() ? " none" : pending.c_str());
    std::string third;
    for (const Tune& tune : tunes) {
        if (tune.third_pending) third += " " + slot_name(tune.facts.slot);
    }
    std::printf(" Third pass pending:%s.\n\n", third.empty() ? " none" : third.c_str());

    std::printf(
        "| Tune | Pass | Loudness | Sections, LU from the main | Channels 1-4, LU from the mix | Drums, LU | "
        "Bass over %.0f Hz | Nearest tune | Longest near-silence |\n",
        bass_split_hz);
    std::printf("|---|---:|---:|---|---|---:|---:|---|---:|\n");
    for (std::size_t i = 0; i < tunes.size(); ++i) {
        const Tune& tune = tunes[i];
        const TuneSound& sound = tune.sound;
        std::string sections;
        // Both start at 0, the main section's own level, so the range includes it: sections at
        // -3.2 and +1.5 give 4.7, and one at -3.2 alone gives 3.2.
        double low = 0;
        double high = 0;
        for (int g = 0; g < static_cast<int>(tune.facts.groups.size()); ++g) {
            const double against = group_against_main(tune, g);
            if (std::isfinite(against)) {
                low = std::min(low, against);
                high = std::max(high, against);
            }
            const SectionGroup& group = tune.facts.groups[g];
            // The main section is named as such, since its level against itself says nothing. A
            // silent section shows a dash.
            sections += (sections.empty() ? "" : ", ") + group.name +
                        (group.plays > 1 ? " x" + std::to_string(group.plays) : "") +
                        (g == tune.facts.main_group ? " (main)" : " " + signed_level(against));
        }
        sections += format(" (range %.1f)", high - low);
        std::string channels;
        for (const double channel : sound.channels) {
            channels += (channels.empty() ? "" : " ") + signed_level(channel - sound.loudness);
        }
        double distance = 0;
        // Searches the full list, pending tunes included, unlike the pair rule in set_failures.
        const int nearest = nearest_tune(tunes, i, distance);
        const std::string near =
            nearest < 0 ? "-" : slot_name(tunes[nearest].facts.slot) + format(", %.1f dB", distance);
        // The strings made in the arguments live until the call ends, so their c_str pointers hold
        // for printing but must not be stored beforehand.
        std::printf("| %s %s | %.1f s | %.1f LUFS | %s | %s | %s | %s | %s | %.2f s |\n",
                    slot_name(tune.facts.slot).c_str(), role_word(role_of_slot(tune.facts.slot)), sound.pass_seconds,
                    sound.loudness, sections.c_str(), channels.c_str(),
                    signed_level(sound.drums - sound.loudness).c_str(),
                    tune.facts.has_bass ? format("%.0f%%", 100 * sound.bass_share).c_str() : "-", near.c_str(),
                    sound.longest_quiet);
    }

    std::printf("\n| Tune | Tempo | Lead | Lead's notes, register | Hats | Kick and snare | Module |\n");
    std::printf("|---|---:|---|---|---|---|---:|\n");
    std::size_t bytes = 0;
    for (const Tune& tune : tunes) {
        const TuneFacts& facts = tune.facts;
        bytes += facts.module_bytes;
        std::printf("| %s %s | %s | %s | %s | %s | %s | %.1f KB |\n", slot_name(facts.slot).c_str(),
                    facts.title.c_str(), tempo_text(facts).c_str(), facts.lead.empty() ? "-" : facts.lead.c_str(),
                    lead_register(facts).c_str(), facts.hats.empty() ? "none" : joined(facts.hats, "; ").c_str(),
                    facts.kick_snare.c_str(), static_cast<double>(facts.module_bytes) / 1024);
    }
    std::printf(
        "\n| Tune | Key | Beats a minute | Kick over %.0f Hz | Loudest %.0f s, LU over the whole | "
        "Peak headroom | Lead over the loudest other channel | New lead bars |\n",
        kick_split_hz, climax_seconds);
    std::printf("|---|---|---:|---:|---:|---:|---|---:|\n");
    for (const Tune& tune : tunes) {
        const TuneFacts& facts = tune.facts;
        const TuneSound& sound = tune.sound;
        int channel = -1;
        const double margin = lead_margin(sound, channel);
        // The sign is printed, so a lead quieter than another channel shows as a negative margin.
        const std::string lead =
            channel < 0 ? "-" : format("%+.1f LU", margin) + " (channel " + std::to_string(channel + 1) + ")";
        // Shown for the roles that the new-bars rule applies to; the rest get a dash.
        const std::string fresh = has_form(role_of_slot(facts.slot))
                                      ? format("%.0f%%", fresh_percent(facts)) + " (" +
                                            std::to_string(facts.fresh_lead_bars) + " of " +
                                            std::to_string(facts.lead_bars) + ")"
                                      : "-";
        std::printf("| %s | %s | %d | %s | %s | %.1f dB | %s | %s |\n", slot_name(facts.slot).c_str(),
                    facts.key.c_str(), facts.tempo,
                    sound.kick_share < 0 ? "-" : format("%.0f%%", 100 * sound.kick_share).c_str(),
                    signed_level(sound.loudest_stretch - sound.loudness).c_str(), sound.peak_headroom, lead.c_str(),
                    fresh.c_str());
    }

    std::printf("\nModules together: %.1f KB.\n", static_cast<double>(bytes) / 1024);
    print_set_figures("All tunes", all);
    print_set_figures("Tunes not pending", ready);

    // Two tallies: shown decides whether to print "none", counted is the result.
    int counted = 0;
    int shown = 0;
    std::printf("\nRules broken:\n");
    for (const Tune& tune : tunes) {
        for (const Failure& failure : tune_failures(tune)) {
            // A pending tune excuses its own failures in full, while a pending third pass excuses
            // those marked as third-pass rules.
            const bool waits = tune.pending || (failure.third_pass && tune.third_pending);
            std::printf("  %s%s: %s\n", slot_name(failure.slot).c_str(),
                        tune.pending ? " (pending)"
                        : waits      ? " (third pass pending)"
                                     : "",
                        failure.rule.c_str());
            ++shown;
            if (!waits) ++counted;
        }
    }
    // These count without a look at the flags, because set_failures has already passed over the
    // tunes that wait, and the third-pass ones for the key rule.
    for (const Failure& failure : set_failures(tunes)) {
        std::printf("  %s: %s\n", failure.slot < 0 ? "set" : slot_name(failure.slot).c_str(), failure.rule.c_str());
        ++shown;
        ++counted;
    }
    if (shown == 0) std::printf("  none\n");
    // The verb goes with the number, giving "1 rule is" but "0 rules are".
    std::printf("\n%d rule%s broken by tunes not pending or by the set.\n", counted, counted == 1 ? " is" : "s are");
    return counted;
}
