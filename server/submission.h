// A game sent to the world table: the body read, the name checked and the
// record proven by playing the game again. The result is the server's own;
// a result the body claims is not read (unless built for the measurement
// that leaves the replay out).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// An answer that is not a success: its HTTP status, a short code and a text.
struct ApiError {
    int status = 0;  // 0: no error
    std::string code;
    std::string message;
};

// The largest body taken: a few times the text of the longest record a game
// can keep (shell/base/game_record.h), as JSON.
constexpr std::size_t body_limit = 256 * 1024;
// Deeper JSON than a send ever needs is refused before it is parsed.
constexpr int json_depth_limit = 8;

struct Submission {
    std::string name;
    std::string record;
    // What the body claims; read only by the build that leaves the replay out.
    uint16_t claimed_world = 0;
    uint32_t claimed_pushes = 0;
    uint32_t claimed_moves = 0;
};

// Reads a body {"name": "...", "record": "..."}; other fields are ignored.
ApiError parse_submission(std::string_view body, Submission& out);

struct ProvenGame {
    std::string canonical;  // the record's canonical text, as stored and hashed
    uint16_t world = 0;
    uint32_t pushes = 0;
    uint32_t moves = 0;
};

// Plays the record again on the server's worlds. An error names why the
// record is no game of these worlds.
ApiError prove_game(const Submission& submission, ProvenGame& out);

// The JSON body of an error answer.
std::string error_body(const ApiError& error);
