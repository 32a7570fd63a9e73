// Fuzz target: any Hall of Fame, as a damaged save file may hold it, and any
// result with any typed name. The table and each of its rows are drawn, each
// group of a row in its own cells; a
// qualifying result is inserted, which never touches entry 0 nor the reserved
// fields, and keeps a table in rank order in rank order with the result in it.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <tuple>
#include <vector>

#include "screens/hall_of_fame_row.h"
#include "screens/screens.h"
#include "shell/base/game_state.h"
#include "tests/fuzz/fuzz_screen.h"

namespace {

constexpr const char* name = "hall_of_fame_fuzz";

void check(bool holds, const char* what)
{
    if (!holds) fuzz_fail(name, what);
}

// Takes the next `size` bytes of the input, if it has them.
bool take(const uint8_t*& data, std::size_t& size, void* into, std::size_t wanted)
{
    if (size < wanted) return false;
    std::memcpy(into, data, wanted);
    data += wanted;
    size -= wanted;
    return true;
}

bool ranks_above(uint16_t world, uint32_t pushes, uint32_t moves, const HallOfFameEntry& entry)
{
    if (world != entry.world) return world > entry.world;
    return 3 * pushes + moves < 3 * entry.pushes + entry.moves;
}

bool in_rank_order(const std::array<HallOfFameEntry, 10>& table)
{
    for (int i = 1; i < 9; ++i)
        if (ranks_above(table[i + 1].world, table[i + 1].pushes, table[i + 1].moves, table[i])) return false;
    return true;
}

using Result = std::tuple<uint16_t, uint32_t, uint32_t>;

std::vector<Result> ranked_results(const std::array<HallOfFameEntry, 10>& table)
{
    std::vector<Result> results;
    for (int i = 1; i <= 9; ++i) results.emplace_back(table[i].world, table[i].pushes, table[i].moves);
    std::sort(results.begin(), results.end());
    return results;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    open_fuzz_screen();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    start_fuzz_input();
    end_fuzz_input();  // nothing here touches a file
    // The input: the table, then the result's world, pushes and moves, then
    // the typed name; whatever is missing keeps its value at program start.
    take(data, size, game.hall_of_fame.data(), 240);
    take(data, size, &game.world_number, 2);
    take(data, size, &game.total_pushes, 4);
    take(data, size, &game.total_moves, 4);
    take(data, size, game.hall_of_fame[0].name.data(), std::min<std::size_t>(size, 12));

    draw_hall_of_fame(1);
    for (int i = 1; i <= 9; ++i) {
        // Whatever the record holds, the dots between the groups stay in their
        // cells and each count ends in its last cell.
        const HallOfFameRow row = hall_of_fame_row(i, game.hall_of_fame[i]);
        const auto digit = [](char c) { return c >= '0' && c <= '9'; };
        check(row[16] == '.' && row[17] == '.' && row[24] == '.' && row[25] == '.' && digit(row[15]) &&
                  digit(row[23]) && digit(row[31]),
              "a group of a row left its cells");
    }

    const std::array<HallOfFameEntry, 10> before = game.hall_of_fame;
    const bool qualifies = hall_of_fame_qualifies();
    check(qualifies == ranks_above(game.world_number, game.total_pushes, game.total_moves, before[9]),
          "qualifying is not ranking above entry 9");
    if (!qualifies) return 0;
    hall_of_fame_insert();
    draw_hall_of_fame(0);

    const auto& after = game.hall_of_fame;
    check(std::memcmp(&after[0], &before[0], sizeof before[0]) == 0, "entry 0 changed");
    for (int i = 1; i <= 9; ++i) check(after[i].reserved == before[i].reserved, "a reserved field moved");
    if (!in_rank_order(before)) return 0;

    check(in_rank_order(after), "the table left rank order");
    std::array<HallOfFameEntry, 10> expected = before;
    expected[9].world = game.world_number;
    expected[9].pushes = game.total_pushes;
    expected[9].moves = game.total_moves;
    check(ranked_results(after) == ranked_results(expected),
          "the results in the table are not the old ones and the new one");
    const int name_length = hall_of_fame_name_length(before[0]);
    bool found = false;
    for (int i = 1; i <= 9; ++i) {
        const bool same_result = after[i].world == game.world_number && after[i].pushes == game.total_pushes &&
                                 after[i].moves == game.total_moves;
        if (same_result && hall_of_fame_name_length(after[i]) == name_length &&
            std::memcmp(after[i].name.data(), before[0].name.data(), name_length) == 0)
            found = true;
    }
    check(found, "the result is not in the table under the typed name");
    return 0;
}
