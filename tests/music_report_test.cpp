// The soundtrack report: its measures on sounds whose figures are known, what
// it reads from a song's text, its rules on figures made to break them, and
// the whole report on a small song through the mixer.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "tools/music/report_thresholds.h"
#include "tools/music/song_facts.h"
#include "tools/music/sound_measure.h"
#include "tools/music/soundtrack_report.h"

namespace {

constexpr double rate = 22050;
constexpr double pi = 3.14159265358979323846;

// `seconds` of 8-bit sound from a wave of values -1..1.
std::vector<uint8_t> sound(double seconds, const std::function<double(double)>& wave)
{
    std::vector<uint8_t> samples(static_cast<std::size_t>(seconds * rate));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = static_cast<uint8_t>(128 + std::lround(127 * wave(static_cast<double>(i) / rate)));
    }
    return samples;
}

std::function<double(double)> sine(double hz, double amplitude)
{
    return [=](double t) { return amplitude * std::sin(2 * pi * hz * t); };
}

std::function<double(double)> square(double hz, double amplitude)
{
    return [=](double t) { return std::fmod(t * hz, 1.0) < 0.5 ? amplitude : -amplitude; };
}

Stretch whole(const std::vector<uint8_t>& samples)
{
    return {0, samples.size()};
}

Song parsed(const std::string& text)
{
    Song song;
    std::string error;
    EXPECT_TRUE(parse_song(text, "test.song", song, error)) << error;
    return song;
}

}  // namespace

TEST(MusicReportMeasures, LoudnessAndBassShareOfKnownSounds)
{
    // A full-scale sine near 1 kHz reads -3 LUFS; half the amplitude 6 dB less.
    const auto loud = sound(5, sine(997, 0.99));
    const auto half = sound(5, sine(997, 0.495));
    EXPECT_NEAR(loudness(loud, {whole(loud)}), -3.1, 0.3);
    EXPECT_NEAR(loudness(loud, {whole(loud)}) - loudness(half, {whole(half)}), 6.0, 0.2);
    const std::vector<uint8_t> silence(22050 * 3, 128);
    EXPECT_EQ(loudness(silence, {whole(silence)}), -std::numeric_limits<double>::infinity());

    // A sine under 150 Hz has nothing above it; a square at 80 Hz has all but
    // its fundamental there, 1 - 8/pi^2 of its energy.
    const auto low_sine = sound(4, sine(80, 0.5));
    const auto low_square = sound(4, square(80, 0.5));
    EXPECT_LT(share_above(low_sine, whole(low_sine), 150), 0.01);
    EXPECT_NEAR(share_above(low_square, whole(low_square), 150), 1 - 8 / (pi * pi), 0.02);
    EXPECT_EQ(share_above(silence, whole(silence), 150), 0.0);
}

TEST(MusicReportMeasures, BandDistanceMatchesLoudnessAndSeesOtherSpectra)
{
    const auto tone = sound(6, sine(1000, 0.5));
    const auto quieter = sound(6, sine(1000, 0.25));
    const auto low = sound(6, sine(100, 0.5));
    const Bands tone_bands = band_levels(tone, whole(tone));
    // The 1 kHz band holds the tone, 6 dB under full scale at half amplitude
    // (its mean square is 1/8).
    EXPECT_NEAR(tone_bands[13], 10 * std::log10(0.125), 0.5);
    EXPECT_NEAR(band_centre_hz(0), 49.6, 0.1);
    EXPECT_NEAR(band_centre_hz(band_count - 1), 5040, 1);

    const double tone_loudness = loudness(tone, {whole(tone)});
    const double quieter_loudness = loudness(quieter, {whole(quieter)});
    EXPECT_LT(band_distance(tone_bands, tone_loudness, band_levels(quieter, whole(quieter)), quieter_loudness), 0.5);
    // Two bands of 21 apart by the whole depth of the empty ones.
    EXPECT_NEAR(band_distance(tone_bands, tone_loudness, band_levels(low, whole(low)), loudness(low, {whole(low)})),
                2 * empty_band_db / band_count, 0.5);
}

TEST(MusicReportMeasures, LongestNearSilenceRunsOnAcrossTheSeam)
{
    // Half a second of silence in the middle; then a quarter at the end and a
    // quarter at the start, which join where the tune loops.
    const auto middle = sound(4, [](double t) { return t > 2 && t < 2.5 ? 0.0 : 0.4 * std::sin(2 * pi * 300 * t); });
    const auto ends = sound(4, [](double t) { return t < 0.25 || t > 3.75 ? 0.0 : 0.4 * std::sin(2 * pi * 300 * t); });
    const auto steady = sound(4, sine(300, 0.4));
    EXPECT_NEAR(longest_quiet_seconds(middle, whole(middle)), 0.5, 0.03);
    EXPECT_NEAR(longest_quiet_seconds(ends, whole(ends)), 0.5, 0.03);
    EXPECT_EQ(longest_quiet_seconds(steady, whole(steady)), 0.0);
}

TEST(MusicReportMeasures, TheLoudestStretchRunsOnAcrossTheSeamAndPeaksReadInDecibels)
{
    // 30 s of a tone with 8 s at twice the amplitude (+6 dB):
    // once in the middle, once split between the end and the start.
    const auto middle =
        sound(30, [](double t) { return (t >= 10 && t < 18 ? 0.4 : 0.2) * std::sin(2 * pi * 500 * t); });
    const auto split = sound(30, [](double t) { return (t < 4 || t >= 26 ? 0.4 : 0.2) * std::sin(2 * pi * 500 * t); });
    const auto loud = sound(8, sine(500, 0.4));
    const double loud_lufs = loudness(loud, {whole(loud)});
    EXPECT_NEAR(loudest_stretch(middle, whole(middle), 8), loud_lufs, 0.2);
    EXPECT_NEAR(loudest_stretch(split, whole(split), 8), loud_lufs, 0.2);
    // A longer stretch takes in as much of the quieter tone and reads 2 dB lower.
    EXPECT_NEAR(loudest_stretch(middle, whole(middle), 16), loud_lufs - 10 * std::log10(1 / 0.625), 0.2);

    EXPECT_NEAR(peak_headroom_db(loud, whole(loud)), 20 * std::log10(128 / 51.0), 0.1);  // 0.4 of 127 is 51
    const std::vector<uint8_t> silence(22050, 128);
    EXPECT_EQ(peak_headroom_db(silence, whole(silence)), std::numeric_limits<double>::infinity());
}

TEST(MusicReportFacts, NotesPitchesPartsAndSections)
{
    const Song song = parsed(
        "title Facts\n"
        "instrument 01 melody pulse width=20 cycle=16\n"  // sounds an octave up
        "instrument 02 deep saw cycle=128 part=bass\n"    // two octaves down
        "instrument 03 tick square attack=0 decay=20 sustain=0 part=hat\n"
        "instrument 04 thump kick\n"
        "instrument 05 louder kick volume=30\n"  // the same sound: named once
        "pattern a\n"
        "00 | C-2 01 ... | C-1 02 ... | C-3 03 ... | C-2 04 ...\n"
        "01 | E-2 .. ... | A-1 .. ... | --- .. ... | --- .. ...\n"  // the channels keep their instruments
        "02 | G-2 .. D00 | --- .. ... | --- .. ... | --- .. ...\n"
        "03 | B-3 01 ... | --- .. ... | --- .. ... | --- .. ...\n"  // after the break: never played
        "pattern b\n"
        "00 | C-3 01 ... | --- .. ... | --- .. ... | C-2 05 ...\n"
        "section intro link a\n"
        "section main theme b\n"
        "section other contrast a b\n"
        "order intro main other main main\n"
        "loop main\n");
    EXPECT_EQ(song.loop, 1);
    const std::vector<NotePlayed> notes = notes_played(song);
    int melody_notes = 0;
    for (const NotePlayed& note : notes) melody_notes += note.instrument == 1;
    EXPECT_EQ(melody_notes, 2 * 3 + 4 * 1);  // a twice, three rows before its break; b four times

    EXPECT_EQ(midi_name(midi_note(heard_hz(song.instruments[1], period_of_note("C-2")))), "C5");
    EXPECT_EQ(midi_name(midi_note(heard_hz(song.instruments[2], period_of_note("A-1")))), "A1");

    const auto parts = parts_of(song);
    EXPECT_EQ(parts[1], Part::lead);  // instrument 01 when no lead is named
    EXPECT_EQ(parts[2], Part::bass);
    EXPECT_EQ(parts[3], Part::hat);
    EXPECT_EQ(parts[4], Part::kick);

    TuneFacts facts;
    std::string error;
    ASSERT_TRUE(tune_facts(song, 3, 1000, facts, error)) << error;
    EXPECT_EQ(facts.lead_low, 60 + 12);
    EXPECT_EQ(facts.lead_high, 60 + 12 + 12);
    // C-1 two octaves down is 32 Hz, under the lowest allowed; A-1 is 55 Hz.
    ASSERT_EQ(facts.low_notes.size(), 1u);
    EXPECT_EQ(facts.low_notes[0], "instrument 02 (deep) plays C1 at 32 Hz");
    EXPECT_EQ(facts.hats, (std::vector<std::string>{"square c32 h8 a0 d20 s0 @C-3"}));
    EXPECT_EQ(facts.kick_snare, "kick 160>50Hz 180ms @C-2");

    // The pass starts at the first "main": main plays three times, other
    // once; the intro before the loop is not in it.
    ASSERT_EQ(facts.groups.size(), 2u);
    EXPECT_EQ(facts.groups[0].name, "main");
    EXPECT_EQ(facts.groups[0].plays, 3);
    EXPECT_EQ(facts.groups[0].positions, (std::vector<int>{1, 4, 5}));
    EXPECT_EQ(facts.groups[1].name, "other");
    EXPECT_EQ(facts.main_group, 0);
}

TEST(MusicReportFacts, KeyMetreAndTheLeadsNewBars)
{
    // Bars of 16 rows: the first bar, the same a fourth up (a repeat), a new
    // rhythm, then the first again an octave down (a repeat); the bass plays
    // alongside and counts for nothing; the intro before the loop is not in
    // the pass.
    const std::string patterns =
        "instrument 01 lead square part=lead\n"
        "instrument 02 bass saw part=bass\n"
        "pattern intro\n"
        "00 | C-2 01 ... | --- .. ... | --- .. ... | --- .. ...\n"
        "pattern a\n"
        "00 | C-2 01 ... | C-1 02 ... | --- .. ... | --- .. ...\n"
        "04 | E-2 .. ... | --- .. ... | --- .. ... | --- .. ...\n"
        "16 | F-2 01 ... | D-1 02 ... | --- .. ... | --- .. ...\n"
        "20 | A-2 .. ... | --- .. ... | --- .. ... | --- .. ...\n"
        "32 | C-2 01 ... | --- .. ... | --- .. ... | --- .. ...\n"
        "38 | E-2 .. ... | --- .. ... | --- .. ... | --- .. ...\n"
        "48 | C-1 01 ... | --- .. ... | --- .. ... | --- .. ...\n"
        "52 | E-1 .. ... | --- .. ... | --- .. ... | --- .. ...\n"
        "section A theme a\n"
        "order intro A A\n"
        "loop A\n";
    const Song song = parsed("title Bars\nkey F# dorian\n" + patterns);
    EXPECT_EQ(key_name(song), "F# dorian");
    EXPECT_EQ(bar_rows(song), 16);
    const LeadBars bars = lead_bars(song);
    EXPECT_EQ(bars.bars, 8);
    EXPECT_EQ(bars.fresh, 2);
    EXPECT_EQ(lead_positions(song), (std::vector<int>{1, 2}));

    // In 2/4 a bar is 8 rows: the lead is silent in every second one, and the
    // two halves of the bar above are told apart as their own bars.
    const Song two = parsed("title Bars\nkey Bb major\nmetre 2/4\n" + patterns);
    EXPECT_EQ(bar_rows(two), 8);
    EXPECT_EQ(lead_bars(two).bars, 8);
    // A shuffle at speed 8 counts three rows a beat.
    EXPECT_EQ(bar_rows(parsed("title Bars\nspeed 8\nmetre 6/8\n" + patterns)), 9);
    EXPECT_EQ(key_name(parsed("title Bars\n" + patterns)), "-");

    std::string error;
    Song bad;
    for (const char* line :
         {"key H major", "key D", "key D blue", "key Dx minor", "metre 4", "metre 1/4", "metre 3/2", "metre 13/8"}) {
        EXPECT_FALSE(parse_song(std::string("title Bad\n") + line + "\n" + patterns, "bad.song", bad, error)) << line;
        EXPECT_EQ(error.rfind("bad.song:2: expected: ", 0), 0u) << error;
    }
}

TEST(MusicReportFacts, MelodiesShareAPhraseInAnyKey)
{
    const std::vector<int> title{60, 62, 64, 65, 67, 65, 64, 62, 60};
    const std::vector<int> quoted{50, 55, 57, 59, 60, 62, 60, 48};  // 55..60 is 60..65 a fourth down
    EXPECT_EQ(shared_notes(title, quoted), 6);
    EXPECT_EQ(shared_notes(title, title), 9);
    EXPECT_EQ(shared_notes(title, {70}), 1);
}

namespace {

// A world tune whose figures keep every rule.
Tune sound_world_tune(int slot)
{
    Tune tune;
    TuneFacts& facts = tune.facts;
    facts.slot = slot;
    facts.tempo = 100 + slot;
    facts.lead = "saw c32 h8 a2 d300 s50";
    facts.lead_low = 60;
    facts.lead_median = 67;
    facts.lead_high = 79;
    facts.hats = {"hat 50ms @C-3"};
    facts.kick_snare = "kick 160>50Hz 180ms @C-2";
    facts.has_bass = true;
    facts.has_drums = true;
    SectionGroup theme{"A", true, SectionRole::theme, {0, 2}, 2, {0}};
    SectionGroup contrast{"B", true, SectionRole::contrast, {1}, 1, {1}};
    SectionGroup variation{"A2", true, SectionRole::variation, {3}, 1, {0, 2}};
    facts.groups = {theme, contrast, variation};
    facts.main_group = 0;
    TuneSound& sound = tune.sound;
    sound.measured = true;
    sound.pass_seconds = 95;
    sound.loudness = loudness_target_lufs;
    sound.drums = loudness_target_lufs - 6;
    sound.bass_share = 0.3;
    sound.group_loudness[0] = loudness_target_lufs;
    sound.group_loudness[1] = loudness_target_lufs - 5;
    sound.group_loudness[2] = loudness_target_lufs + 1;
    sound.kick_share = 0.3;
    sound.loudest_stretch = loudness_target_lufs + 3.5;
    sound.peak_headroom = 2;
    sound.lead_alone = loudness_target_lufs - 2;
    sound.accompaniment = {-std::numeric_limits<double>::infinity(), loudness_target_lufs - 6, loudness_target_lufs - 8,
                           -std::numeric_limits<double>::infinity()};
    facts.key = "key of slot " + std::to_string(slot);
    facts.key_tonic = slot % 12;  // tunes 12 slots apart share a key, 12 beats a minute apart
    facts.lead_bars = 40;
    facts.fresh_lead_bars = 16;
    // A spectrum of its own: one band stands out by slot.
    sound.bands.fill(-30);
    sound.bands[slot % band_count] = 0;
    return tune;
}

std::vector<std::string> rules_broken(const Tune& tune)
{
    std::vector<std::string> rules;
    for (const Failure& failure : tune_failures(tune)) rules.push_back(failure.rule);
    return rules;
}

}  // namespace

TEST(MusicReportRules, EachRuleOfATuneNamesWhatItBreaks)
{
    EXPECT_EQ(rules_broken(sound_world_tune(3)), std::vector<std::string>{});
    struct Case {
        std::function<void(Tune&)> change;
        std::string rule;
    };
    const std::vector<Case> cases = {
        {[](Tune& t) { t.sound.pass_seconds = 89.9; }, "plays 89.9 s before it repeats, under 90 s"},
        {[](Tune& t) { t.facts.groups[0].plays = 1; }, "its main theme 'A' does not return within a pass"},
        {[](Tune& t) { t.facts.groups[0].role = SectionRole::link; }, "names no theme section in its pass"},
        {[](Tune& t) { t.facts.groups[1].role = SectionRole::link; }, "has no contrasting section in its pass"},
        {[](Tune& t) { t.facts.groups[2].patterns = {0}; },
         "has no variation of its main theme (a section with a new pattern) in its pass"},
        {[](Tune& t) { t.sound.group_loudness[1] = loudness_target_lufs - 3.9; },
         "its sections stay within 3.9 LU of the main section, none 4 LU quieter or louder"},
        {[](Tune& t) {
             t.sound.loudness = loudness_target_lufs + 1.6;
             t.sound.loudest_stretch = t.sound.loudness + 3;
         },
         "loudness -18.4 LUFS, outside -20.0 +/- 1.5 LU"},
        {[](Tune& t) { t.sound.bass_share = 0.14; }, "its bass has 14% of its energy above 150 Hz, under 15%"},
        {[](Tune& t) { t.facts.has_bass = false; }, "plays no bass (part=bass)"},
        {[](Tune& t) { t.facts.low_notes = {"instrument 03 (bass) plays C1 at 32 Hz"}; },
         "instrument 03 (bass) plays C1 at 32 Hz, under 40 Hz"},
        {[](Tune& t) { t.sound.drums = t.sound.loudness - 12.1; }, "its drums sit 12.1 LU under the mix, more than 12"},
        {[](Tune& t) { t.facts.has_drums = false; }, "plays no drums"},
        {[](Tune& t) { t.sound.longest_quiet = 0.6; }, "falls near-silent for 0.60 s, over 0.4 s"},
        {[](Tune& t) { t.facts.key_tonic = -1; }, "names no key (key <tonic> <mode>)"},
        {[](Tune& t) { t.sound.kick_share = 0.14; }, "its kick has 14% of its energy above 150 Hz, under 15%"},
        {[](Tune& t) { t.sound.loudest_stretch = t.sound.loudness + 2.9; },
         "its loudest 8 s stand 2.9 LU above the whole, under 3"},
        {[](Tune& t) { t.sound.peak_headroom = 0.9; }, "peaks 0.9 dB under full scale, under 1.0"},
        {[](Tune& t) { t.sound.accompaniment[2] = t.sound.lead_alone - 2.9; },
         "its lead stands 2.9 LU above channel 3 where it plays, under 3"},
        {[](Tune& t) { t.facts.fresh_lead_bars = 13; }, "32% of its lead bars are new (13 of 40), under 35%"},
    };
    for (const Case& c : cases) {
        Tune tune = sound_world_tune(3);
        c.change(tune);
        EXPECT_EQ(rules_broken(tune), std::vector<std::string>{c.rule});
    }

    // Game-over tunes need 30 s, neither a form nor drums nor a climax; the
    // ending 60 s and a climax, but no form, so its lead may repeat itself.
    Tune lament = sound_world_tune(16);
    lament.facts.groups = {SectionGroup{"sigh", false, SectionRole::link, {0}, 1, {0}}};
    lament.facts.has_drums = false;
    lament.sound.kick_share = -1;
    lament.sound.pass_seconds = 30;
    lament.sound.loudest_stretch = lament.sound.loudness;
    lament.facts.fresh_lead_bars = 0;
    EXPECT_EQ(rules_broken(lament), std::vector<std::string>{});
    Tune ending = sound_world_tune(15);
    ending.sound.pass_seconds = 59;
    ending.sound.loudest_stretch = ending.sound.loudness + 1;
    ending.facts.fresh_lead_bars = 0;
    EXPECT_EQ(rules_broken(ending),
              (std::vector<std::string>{"plays 59.0 s before it repeats, under 60 s",
                                        "its loudest 8 s stand 1.0 LU above the whole, under 3"}));
    // Only the rules of the third composition are marked as such; a lead
    // with nothing else pitched beside it stands clear.
    Tune alone = sound_world_tune(3);
    alone.sound.accompaniment.fill(-std::numeric_limits<double>::infinity());
    alone.sound.peak_headroom = 0.5;
    alone.sound.pass_seconds = 80;
    const std::vector<Failure> failures = tune_failures(alone);
    ASSERT_EQ(failures.size(), 2u);
    EXPECT_FALSE(failures[0].third_pass);
    EXPECT_TRUE(failures[1].third_pass);
}

TEST(MusicReportRules, TheSetIsJudgedAmongTheTunesNotPending)
{
    std::vector<Tune> tunes;
    for (int slot = 0; slot < 18; ++slot) tunes.push_back(sound_world_tune(slot));
    auto set_rules = [&] {
        std::vector<std::string> rules;
        for (const Failure& failure : set_failures(tunes)) rules.push_back(failure.rule);
        return rules;
    };
    // The lead's register, hats and kits are all one: the counts fail once
    // nothing is pending; the title and the ending share no phrase.
    tunes[0].facts.melody = {60, 62, 64, 65, 67, 69};
    tunes[15].facts.melody = {55, 57, 59, 60, 62, 64, 50};
    EXPECT_EQ(set_rules(), (std::vector<std::string>{
                               "the set has 1 lead registers, under 2",
                               "the set has 1 hat sounds, under 4",
                               "the set has 1 kick and snare treatments, under 4",
                           }));

    // Two alike in lead, tempo and spectrum; while one of them is pending,
    // nothing is said about them, nor about the counts.
    tunes[4].facts.tempo = tunes[2].facts.tempo;
    tunes[4].sound.bands = tunes[2].sound.bands;
    tunes[15].facts.melody = {50, 60};
    for (Tune& tune : tunes) tune.pending = tune.facts.slot == 4;
    EXPECT_EQ(set_rules(), (std::vector<std::string>{"the ending quotes no phrase of the title: the longest run of "
                                                     "notes they share is 1, under 6"}));
    tunes[4].pending = false;
    const auto rules = set_rules();
    ASSERT_GE(rules.size(), 2u);
    EXPECT_EQ(rules[0], "02 and 04 share their lead (saw c32 h8 a2 d300 s50) and tempo 102");
    EXPECT_EQ(rules[1], "02 and 04 sound alike: their spectra are 0.0 dB apart, under 2.0");

    // The same tempo line at another speed is another pace: a shuffle at
    // speed 8 counts three rows a beat.
    tunes[4].facts.speed = 8;
    EXPECT_EQ(set_rules()[0], "02 and 04 sound alike: their spectra are 0.0 dB apart, under 2.0");
}

TEST(MusicReportRules, NoTwoTunesShareKeyModeAndPace)
{
    std::vector<Tune> tunes;
    for (int slot = 0; slot < 18; ++slot) {
        tunes.push_back(sound_world_tune(slot));
        tunes.back().facts.hats = {std::to_string(slot)};
        tunes.back().facts.kick_snare = std::to_string(slot);
        tunes.back().facts.lead_median = slot % 2 == 0 ? 50 : 70;
    }
    tunes[0].facts.melody = tunes[15].facts.melody = {60, 62, 64, 65, 67, 69};
    tunes[0].facts.key = "D major";  // slots 0 and 12 share a key
    auto key_rules = [&] {
        std::vector<std::string> rules;
        for (const Failure& failure : set_failures(tunes)) {
            if (failure.third_pass) rules.push_back(failure.rule);
        }
        return rules;
    };
    // 100 and 112 beats a minute are 12% apart; 100 and 109, 9%.
    EXPECT_EQ(key_rules(), std::vector<std::string>{});
    tunes[12].facts.tempo = 109;
    EXPECT_EQ(key_rules(),
              std::vector<std::string>{"00 and 12 are both in D major at 100 and 109 beats a minute, under 10% apart"});
    tunes[12].facts.mode = static_cast<int>(Mode::dorian);
    EXPECT_EQ(key_rules(), std::vector<std::string>{});
    tunes[12].facts.mode = 0;
    tunes[12].third_pending = true;
    EXPECT_EQ(key_rules(), std::vector<std::string>{});
}

// The whole report through the mixer on a small song: the bass, a sine that
// shares its channel with the lead's saw, is measured alone; the drums are a
// faint hat; a tune pending counts for nothing, one made ready fails.
TEST(MusicReportRun, MeasuresThePartsAloneAndCountsOnlyTunesNotPending)
{
    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / ("pellmora_report_test_" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    std::string rows;
    for (int row = 0; row < 64; row += 8) {
        const bool lead_on_bass_channel = row % 16 == 8;
        char text[160];
        std::snprintf(text, sizeof text, "%02d | %s 01 ... | %s ... | --- .. ... | C-3 03 ...\n", row,
                      row % 32 < 16 ? "C-3" : "G-3", lead_on_bass_channel ? "E-3 01" : "A-1 02");
        rows += text;
    }
    std::ofstream(folder / "01_small.song") << "title Small\n"
                                               "instrument 01 lead saw part=lead volume=40\n"
                                               "instrument 02 low sine cycle=128 part=bass\n"
                                               "instrument 03 faint hat volume=6\n"
                                               "pattern a\n" +
                                                   rows + "section A theme a\norder A\n";
    const auto run = [&](const std::string& options) {
        const std::string command = std::string("'") + PELLMORA_MUSIC_RENDER + "' --report " + options + " '" +
                                    (folder / "01_small.song").string() + "' >'" + (folder / "out").string() + "'";
        const int status = std::system(command.c_str());
        std::ostringstream text;
        text << std::ifstream(folder / "out").rdbuf();
        return std::make_pair(WIFEXITED(status) ? WEXITSTATUS(status) : -1, text.str());
    };

    const auto [pending_status, pending_report] = run("--pending 01");
    EXPECT_EQ(pending_status, 0) << pending_report;
    EXPECT_NE(pending_report.find("01 (pending): its bass has 0% of its energy above 150 Hz"), std::string::npos)
        << pending_report;

    const auto [status, report] = run("");
    EXPECT_EQ(status, 1) << report;
    // 64 rows at speed 6 and tempo 125; channel 3 is silent; the lead as heard.
    EXPECT_NE(report.find("| 01 world | 7.7 s |"), std::string::npos) << report;
    EXPECT_NE(report.find("| C5..G5, median E5: mid |"), std::string::npos) << report;
    EXPECT_NE(report.find("\n  01: its bass has 0% of its energy above 150 Hz, under 15%\n"), std::string::npos)
        << report;
    EXPECT_NE(report.find("\n  01: its drums sit "), std::string::npos) << report;
    fs::remove_all(folder);
}
