// What proving a send costs the server's CPU, apart from the network and the
// database: reading the body, playing the game again and writing its
// canonical text, for the whole game by the stored solutions (1,643 events).
#include <benchmark/benchmark.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "server/submission.h"

namespace {

std::string whole_game_body()
{
    std::ifstream in(std::string(PELLMORA_SOURCE_DIR) + "/tests/records/whole_game.txt", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return nlohmann::json{{"name", "Mr.Enter"}, {"record", text.str()}}.dump();
}

void read_and_prove(benchmark::State& state)
{
    const std::string body = whole_game_body();
    for (auto _ : state) {
        Submission submission;
        ProvenGame game;
        const ApiError read = parse_submission(body, submission);
        const ApiError proved = prove_game(submission, game);
        benchmark::DoNotOptimize(read.status + proved.status + game.moves);
    }
}
BENCHMARK(read_and_prove);

void read_only(benchmark::State& state)
{
    const std::string body = whole_game_body();
    for (auto _ : state) {
        Submission submission;
        benchmark::DoNotOptimize(parse_submission(body, submission).status);
    }
}
BENCHMARK(read_only);

}  // namespace

BENCHMARK_MAIN();
