// The server's parts that need no network or database: names, the reading
// of a send, the proof of its game, and the per-address limit on a virtual clock.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "server/names.h"
#include "server/rate_limit.h"
#include "server/submission.h"

namespace {

// Checks the name rules, the reading of a send, the replay proof and the request limit by calling
// them directly, largely from tables of input and expected answer. The replay tests start from
// stored record texts, loaded in binary mode so that line breaks arrive unchanged, since one test
// compares the canonical text with the file character for character. A file that cannot be opened
// comes back as an empty string, which then fails as a record. The limiter test passes in its own
// instants, and its calls build on one another, so their order matters.
std::string stored_record(const char* name)
{
    std::ifstream in(std::string(PELLMORA_SOURCE_DIR) + "/tests/records/" + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The length boundary lies between nine and ten characters: nine typed symbols pass, while ten
// ASCII letters and ten two-byte Cyrillic letters are both too long. Malformed UTF-8 must be told
// apart from well-formed characters that are merely not allowed.
TEST(ServerNames, WhatTheNameEntryTypesAndTheFullStop)
{
    struct Case {
        const char* name;
        NameError error;
    };
    // clang-format off
    const Case cases[] = {
        {"Mr.Enter", NameError::none},
        {"Zekra", NameError::none},
        {"a b~[]^_`", NameError::none},            // nine, all typed by the name entry
        {"\xD0\x90\xD1\x8F\xC2\xAB\xE2\x84\x96", NameError::none},  // Cyrillic A, ya, a symbol, the numero sign
        {".", NameError::none},
        {"", NameError::empty},
        {"ABCDEFGHIJ", NameError::too_long},
        {"\xD0\x90\xD0\x90\xD0\x90\xD0\x90\xD0\x90\xD0\x90\xD0\x90\xD0\x90\xD0\x90\xD0\x90", NameError::too_long},
        {"Bob1", NameError::not_allowed},          // digits are not typed
        {"<b>x</b>", NameError::not_allowed},
        {"O'Neil", NameError::not_allowed},
        {"say\"hi\"", NameError::not_allowed},
        {"tab\there", NameError::not_allowed},
        {"nl\nhere", NameError::not_allowed},
        {"del\x7F", NameError::not_allowed},
        {"caf\xC3\xA9", NameError::not_allowed},   // a Latin-1 letter
        {"\xF0\x9F\x98\x80", NameError::not_allowed},
        {"bad\xC3", NameError::not_utf8},          // cut short
        {"\xC0\xAE", NameError::not_utf8},         // overlong full stop
        {"\xED\xA0\x80", NameError::not_utf8},     // a surrogate
        {"\xFF", NameError::not_utf8},
    };
    // clang-format on
    for (const Case& c : cases) EXPECT_EQ(check_name(c.name), c.error) << c.name;
    // The explicit length 3 carries the NUL into the name. A table row could not do this: its
    // const char* would end at the NUL and pass as plain "a".
    EXPECT_EQ(check_name(std::string("a\0b", 3)), NameError::not_allowed);
}

TEST(ServerSubmission, BodiesThatAreNoSend)
{
    struct Case {
        const char* what;
        std::string body;
        int status;
        const char* code;
    };
    // The hundred brackets are balanced, so the depth limit of 8 is what refuses them, not broken
    // syntax. The last row is 262145 spaces, one byte over the limit; it must answer 413 although
    // it is no JSON either, so size takes precedence over syntax.
    const Case cases[] = {
        {"not JSON", "name=Bob", 400, "invalid_json"},
        {"cut short", R"({"name": "Bob", "record": ")", 400, "invalid_json"},
        {"invalid UTF-8 in a string", "{\"name\": \"B\xFFob\", \"record\": \"x\"}", 400, "invalid_json"},
        {"an array", R"(["Bob", "x"])", 400, "wrong_type"},
        {"a name that is a number", R"({"name": 7, "record": "x"})", 400, "wrong_type"},
        {"a record that is an object", R"({"name": "Bob", "record": {}})", 400, "wrong_type"},
        {"no record", R"({"name": "Bob"})", 400, "missing_field"},
        {"deep nesting",
         R"({"name": "Bob", "record": "x", "a": )" + std::string(100, '[') + std::string(100, ']') + "}", 400,
         "too_deep"},
        {"nesting inside a string does not count", R"({"name": "Bob", "record": "[[[[[[[[[[[[[[["})", 422,
         "bad_record"},
        {"an empty name", R"({"name": "", "record": "x"})", 422, "bad_name"},
        {"markup in the name", R"({"name": "<i>", "record": "x"})", 422, "bad_name"},
        {"a control character by escape", R"({"name": "A\u0001", "record": "x"})", 422, "bad_name"},
        {"over the limit", std::string(body_limit + 1, ' '), 413, "too_large"},
    };
    for (const Case& c : cases) {
        Submission submission;
        ApiError error = parse_submission(c.body, submission);
        // The proof runs only on a body that was read without error, so each row may be refused at
        // either stage. A row that passed both would leave status 0 and fail the comparison below.
        if (error.status == 0) {
            ProvenGame game;
            error = prove_game(submission, game);
        }
        EXPECT_EQ(error.status, c.status) << c.what;
        EXPECT_EQ(error.code, c.code) << c.what;
        EXPECT_FALSE(error.message.empty()) << c.what;
        EXPECT_NE(error_body(error).find("\"error\""), std::string::npos);
    }
}

TEST(ServerSubmission, TheResultIsTheReplaysNotTheClaim)
{
    Submission submission;
    submission.name = "Mr.Enter";
    submission.record = stored_record("whole_game.txt");
    submission.claimed_world = 1;
    ProvenGame game;
    // An assertion that stops the test here, because the values compared below mean nothing unless
    // the proof succeeded. The claimed world is 1, so a result of 35 can only come from the
    // replay.
    ASSERT_EQ(prove_game(submission, game).status, 0);
    EXPECT_EQ(game.world, 35);
    EXPECT_EQ(game.pushes, 572u);
    EXPECT_EQ(game.moves, 1643u);
    EXPECT_EQ(game.canonical, submission.record);

    // The same game with CR LF and other line lengths has the same canonical text.
    std::string loose;
    for (char c : submission.record) {
        if (c == '\n') loose += "\r\n";
        else loose += c;
        // No header character is a capital U, so these extra breaks fall only among the events.
        // Where a U already ended a line, an empty line results, which the reader must skip too.
        if (c == 'U') loose += "\n";
    }
    submission.record = loose;
    ProvenGame again;
    ASSERT_EQ(prove_game(submission, again).status, 0);
    EXPECT_EQ(again.canonical, game.canonical);

    struct Case {
        const char* what;
        std::string record;
        const char* code;
    };
    std::string other = stored_record("give_up_at_world_3.txt");
    // Index 30 is the fifth of the 16 hash digits, which follow the 26-character prefix. Swapping
    // in 0 or 1 always changes the hash but keeps the header well formed, so the refusal must be
    // other_worlds and not bad_record.
    other[30] = other[30] == '0' ? '1' : '0';
    const Case cases[] = {
        {"an unknown letter", stored_record("give_up_at_world_3.txt") + "x", "bad_record"},
        {"events after the end", stored_record("give_up_at_world_3.txt") + "R", "not_a_game"},
        {"a record that ends before the game", stored_record("give_up_at_world_3.txt").substr(0, 50), "not_a_game"},
        {"other worlds", other, "other_worlds"},
        {"no header", "RRR", "bad_record"},
    };
    for (const Case& c : cases) {
        submission.record = c.record;
        const ApiError error = prove_game(submission, game);
        EXPECT_EQ(error.status, 422) << c.what;
        EXPECT_EQ(error.code, c.code) << c.what;
    }
}

TEST(ServerRateLimit, ABucketPerAddressRefillsOverItsWindow)
{
    const RateLimit rate{3, 60.0};
    const auto start = std::chrono::steady_clock::time_point{} + std::chrono::hours(1);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(take_request(rate, "10.0.0.1", start), 0);
    // Three requests in 60 seconds make one every 60 / 3 = 20 seconds. The result is 0 for a
    // request let through, otherwise the whole seconds to wait.
    EXPECT_EQ(take_request(rate, "10.0.0.1", start), 20);  // one request back every 20 s
    EXPECT_EQ(take_request(rate, "10.0.0.2", start), 0);   // another address has its own
    EXPECT_EQ(take_request(rate, "10.0.0.1", start + std::chrono::seconds(19)), 1);
    // After 21 seconds 1.05 requests have come back, enough for one. The refused calls before this
    // must therefore have cost nothing.
    EXPECT_EQ(take_request(rate, "10.0.0.1", start + std::chrono::seconds(21)), 0);
    EXPECT_EQ(take_request(RateLimit{0, 60.0}, "10.0.0.1", start), 0);  // no limit
}

}  // namespace
