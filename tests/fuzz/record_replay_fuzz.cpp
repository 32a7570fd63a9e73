// Fuzz target: any bytes as a game's record, read and played again on the
// game's worlds. The first byte chooses whether the bytes are the whole text
// or only the events after a true header (so that most inputs reach the
// replay). A record read whole and played to an end has a summary within the
// game's bounds, and its canonical text reads back to the same events and
// the same summary.
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "assets/worlds.h"
#include "shell/base/game_record.h"
#include "world/record_replay.h"

namespace {

std::array<const char*, world_count> worlds{};
uint64_t our_worlds = 0;
std::unique_ptr<GameRecord> record;
std::unique_ptr<GameRecord> again;
std::unique_ptr<std::array<char, record_text_capacity>> text;

void check(bool holds, const char* what)
{
    if (holds) return;
    std::fprintf(stderr, "record_replay_fuzz: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    for (int n = 1; n <= world_count; ++n) worlds[n - 1] = world_strings[world_count - n];
    our_worlds = world_set_hash(worlds);
    record = std::make_unique<GameRecord>();
    again = std::make_unique<GameRecord>();
    text = std::make_unique<std::array<char, record_text_capacity>>();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    if (size == 0) return 0;
    std::string input;
    if (data[0] & 1) {
        char header[64];
        std::snprintf(header, sizeof header, "pellmora2-record 1 worlds %016llx\n",
                      static_cast<unsigned long long>(our_worlds));
        input = header;
    }
    input.append(reinterpret_cast<const char*>(data + 1), size - 1);

    const RecordTextRead read = read_record_text(input, *record);
    check(read.error == RecordTextError::none || read.offset <= input.size(), "an error outside the text");
    check(record->count <= record_capacity, "more events than the record holds");
    if (read.error != RecordTextError::none) return 0;
    const ReplaySummary summary = replay_record(*record, worlds);
    check(summary.event <= record->count, "an event index past the record");
    if (summary.error != ReplayError::none) return 0;
    check(summary.world >= 1 && summary.world <= 35, "a world outside the game");
    check(summary.moves >= summary.pushes, "more pushes than moves");
    check(summary.moves <= record->count, "more moves than events");

    const std::size_t written = write_record_text(*record, *text);
    check(written > 0, "a whole record has no text");
    check(read_record_text(std::string_view(text->data(), written), *again).error == RecordTextError::none,
          "the canonical text does not read back");
    check(again->count == record->count && std::memcmp(again->events.data(), record->events.data(), record->count) == 0,
          "the canonical text holds other events");
    const ReplaySummary replayed = replay_record(*again, worlds);
    check(replayed.world == summary.world && replayed.pushes == summary.pushes && replayed.moves == summary.moves,
          "the canonical text plays another game");
    return 0;
}
