// Reading a send and proving its game.
#include "server/submission.h"

#include <array>
#include <memory>
#include <nlohmann/json.hpp>
#include <span>

#include "assets/worlds.h"
#include "server/names.h"
#include "shell/base/game_record.h"
#include "world/record_replay.h"

namespace {

// The deepest nesting of arrays and objects, strings skipped; stops counting
// past the limit.
int json_depth(std::string_view body)
{
    int depth = 0;
    int deepest = 0;
    bool in_string = false;
    for (std::size_t i = 0; i < body.size(); ++i) {
        const char c = body[i];
        if (in_string) {
            // The escaped character is skipped, so the quote in \" does not end the string.
            if (c == '\\') ++i;
            else if (c == '"') in_string = false;
            continue;
        }
        if (c == '"') in_string = true;
        else if (c == '[' || c == '{') {
            if (++depth > deepest) deepest = depth;
            // One level past the limit settles the answer, so the rest of the body is not read.
            if (deepest > json_depth_limit) return deepest;
        } else if (c == ']' || c == '}') --depth;
    }
    return deepest;
}

ApiError bad(int status, std::string code, std::string message)
{
    return {status, std::move(code), std::move(message)};
}

// World 1 first; the stored strings run from world 34 down.
std::array<const char*, world_count> worlds_in_order()
{
    std::array<const char*, world_count> worlds{};
    // World 1 takes the last stored string, index world_count - 1, and world world_count takes
    // index 0.
    for (int n = 1; n <= world_count; ++n) worlds[n - 1] = world_strings[world_count - n];
    return worlds;
}

}  // namespace

// The checks run from cheap to costly: size, nesting, syntax, fields, then the name. Success is
// the default ApiError. `out` already holds the name and record when the name is refused, so
// callers must go by the result and not by what `out` contains.
ApiError parse_submission(std::string_view body, Submission& out)
{
    if (body.size() > body_limit) return bad(413, "too_large", "the body is over the limit");
    // This scan comes before the parse, so no JSON tree is built for a body nested too deeply. It
    // does not check that brackets match: {"a":[1,"]"]} counts as 2, and a stray closing bracket
    // is left for the parser to refuse.
    if (json_depth(body) > json_depth_limit) return bad(400, "too_deep", "the JSON is nested too deeply");
    // No exceptions: a malformed body, invalid UTF-8 in a string included, is discarded.
    const nlohmann::json json = nlohmann::json::parse(body, nullptr, false);
    if (json.is_discarded()) return bad(400, "invalid_json", "the body is not valid JSON in UTF-8");
    if (!json.is_object()) return bad(400, "wrong_type", "the body must be a JSON object");
    const auto name = json.find("name");
    const auto record = json.find("record");
    if (name == json.end() || record == json.end())
        return bad(400, "missing_field", "the body needs \"name\" and \"record\"");
    if (!name->is_string() || !record->is_string())
        return bad(400, "wrong_type", "\"name\" and \"record\" must be strings");
    out.name = name->get<std::string>();
    out.record = record->get<std::string>();
    const NameError name_error = check_name(out.name);
    if (name_error != NameError::none) return bad(422, "bad_name", std::string(name_error_text(name_error)));
#ifdef PELLMORA_SERVER_NO_REPLAY
    // A key that is missing, negative or not a whole number reads as 0 and is not an error.
    const auto number = [&](const char* key) -> uint32_t {
        const auto it = json.find(key);
        return it != json.end() && it->is_number_unsigned() ? it->get<uint32_t>() : 0;
    };
    out.claimed_world = static_cast<uint16_t>(number("world"));
    out.claimed_pushes = number("pushes");
    out.claimed_moves = number("moves");
#endif
    return {};
}

// Reads the record text, plays the game again and writes the record back as canonical text. `out`
// is written only after the checks have passed, so a refused game leaves it as it was. The large
// buffers belong to the thread, so calls on different threads do not share them.
ApiError prove_game(const Submission& submission, ProvenGame& out)
{
    // Built once, on the first call, and only read afterwards by all threads.
    static const std::array<const char*, world_count> worlds = worlds_in_order();
    // 64 KiB a thread, kept for the thread's next send.
    thread_local const std::unique_ptr<GameRecord> record = std::make_unique<GameRecord>();

    const RecordTextRead read = read_record_text(submission.record, *record);
    if (read.error != RecordTextError::none)
        return bad(422, "bad_record",
                   std::string(record_text_error_text(read.error)) + " (at byte " + std::to_string(read.offset) + ")");
#ifdef PELLMORA_SERVER_NO_REPLAY
    // This build does not play the game: it compares the hash of the world set and takes the
    // world, pushes and moves from the send.
    if (record->worlds != world_set_hash(worlds))
        return bad(422, "other_worlds", "the record was played on other worlds");
    out.world = submission.claimed_world;
    out.pushes = submission.claimed_pushes;
    out.moves = submission.claimed_moves;
#else
    const ReplaySummary summary = replay_record(*record, worlds);
    if (summary.error != ReplayError::none) {
        std::string message(replay_error_text(summary.error));
        // Only these errors are reported with an event. Events count from 0 in the summary and
        // from 1 in the message, so event 0 is shown as "(event 1)".
        if (summary.error == ReplayError::move_moves_nothing || summary.error == ReplayError::event_after_end ||
            summary.error == ReplayError::unknown_letter)
            message += " (event " + std::to_string(summary.event + 1) + ")";
        return bad(422, summary.error == ReplayError::other_worlds ? "other_worlds" : "not_a_game", message);
    }
    // The figures come from the replay, not from anything the client stated.
    out.world = summary.world;
    out.pushes = summary.pushes;
    out.moves = summary.moves;
#endif
    thread_local const std::unique_ptr<std::array<char, record_text_capacity>> text =
        std::make_unique<std::array<char, record_text_capacity>>();
    // write_record_text fills the buffer and returns the length, both before assign copies from
    // it. The text is made from the parsed record, so it does not depend on how the client laid
    // out its own.
    out.canonical.assign(text->data(), write_record_text(*record, *text));
    return {};
}

std::string error_body(const ApiError& error)
{
    // The library escapes the message, such as the quotes around "name" in the missing-field text.
    nlohmann::json body = {{"error", error.code}, {"message", error.message}};
    return body.dump();
}
