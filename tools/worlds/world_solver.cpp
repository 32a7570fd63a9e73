// The world solver: a breadth-first search by pushes over whole boards.
//
// A state is the board after a push, with the player's exact cell (the
// walk to the next push counts moves, so the region alone would not do).
// Layer k holds the states first reached with k pushes, each with the fewest
// moves of any k-push way there; the first layer from which an exit can be
// walked to gives the shortest solution in pushes, and among its states the
// one with the fewest moves in all.
#include "tools/worlds/world_solver.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <deque>
#include <vector>

namespace {

constexpr uint8_t dead_state = 255;

struct Node {
    uint32_t parent;
    uint32_t moves;     // moves from the start to this state
    uint16_t from;      // the player's cell before the push that made this state
    uint8_t direction;  // of that push
    uint8_t needed;     // pushes_still_needed, or dead_state
};

struct Walk {
    std::vector<int32_t> dist;  // -1 where the player cannot walk
    std::vector<uint8_t> came;  // the direction of the step into each cell
    std::vector<int> order;     // cells in the order they were reached
};

// Every cell the player reaches by walking from `player`, with its distance.
void walk_from(const std::string& cells, int width, int player, Walk& walk)
{
    walk.dist.assign(cells.size(), -1);
    walk.came.assign(cells.size(), 0);
    walk.order.clear();
    walk.dist[player] = 0;
    walk.order.push_back(player);
    for (std::size_t head = 0; head < walk.order.size(); ++head) {
        int at = walk.order[head];
        for (uint16_t direction : all_directions) {
            int next = at + cell_step(direction, static_cast<uint16_t>(width));
            if (walk.dist[next] >= 0) continue;
            if (classify_move(cells[next], '.', direction) != MoveKind::walk) continue;
            walk.dist[next] = walk.dist[at] + 1;
            walk.came[next] = static_cast<uint8_t>(direction);
            walk.order.push_back(next);
        }
    }
}

// The letters of the walk from the start of `walk` to `target`.
std::string path_to(const Walk& walk, int width, int target)
{
    std::string letters;
    for (int at = target; walk.dist[at] > 0;) {
        uint16_t direction = walk.came[at];
        letters += letter_of(direction);
        at -= cell_step(direction, static_cast<uint16_t>(width));
    }
    std::reverse(letters.begin(), letters.end());
    return letters;
}

struct Search {
    const Board& start;
    SolveLimits limits;
    std::chrono::steady_clock::time_point began;
    std::vector<int> live;      // cells where boxes and holes can be: 2 bits each in a key
    std::size_t key_bytes = 0;  // packed cells, then the player's cell in 2 bytes
    std::vector<uint8_t> keys;  // key of node i at i * key_bytes
    std::vector<Node> nodes;
    std::vector<uint32_t> slots;  // open addressing; node index + 1, 0 when empty
    std::string blank_board;      // the static cells; live cells are filled from a key

    explicit Search(const Board& board, const SolveLimits& l) : start(board), limits(l)
    {
        blank_board = board.cells;
        for (std::size_t i = 0; i < board.cells.size(); ++i) {
            char c = board.cells[i];
            if (c == '.' || c == 'H' || is_box(c)) live.push_back(static_cast<int>(i));
        }
        key_bytes = (live.size() * 2 + 7) / 8 + 2;
        slots.assign(1 << 16, 0);
    }

    void encode(const std::string& cells, int player, uint8_t* key) const
    {
        std::memset(key, 0, key_bytes);
        for (std::size_t k = 0; k < live.size(); ++k) {
            char c = cells[live[k]];
            uint8_t code = c == 'H' ? 3 : is_sliding_box(c) ? 2 : is_box(c) ? 1 : 0;
            key[k / 4] |= static_cast<uint8_t>(code << (2 * (k % 4)));
        }
        key[key_bytes - 2] = static_cast<uint8_t>(player);
        key[key_bytes - 1] = static_cast<uint8_t>(player >> 8);
    }

    void decode(const uint8_t* key, std::string& cells, int& player) const
    {
        cells = blank_board;
        // The two kinds of each box behave alike, so one letter stands for both.
        static constexpr char letters[4] = {'.', 'B', 'I', 'H'};
        for (std::size_t k = 0; k < live.size(); ++k) cells[live[k]] = letters[(key[k / 4] >> (2 * (k % 4))) & 3];
        player = key[key_bytes - 2] | (key[key_bytes - 1] << 8);
    }

    static uint64_t hash(const uint8_t* key, std::size_t n)
    {
        uint64_t h = 1469598103934665603ull;
        for (std::size_t i = 0; i < n; ++i) h = (h ^ key[i]) * 1099511628211ull;
        return h ^ (h >> 29);
    }

    const uint8_t* key_of(uint32_t index) const { return keys.data() + std::size_t{index} * key_bytes; }

    // The slot holding `key`, or the empty slot where it belongs.
    std::size_t find_slot(const uint8_t* key) const
    {
        std::size_t mask = slots.size() - 1;
        for (std::size_t s = hash(key, key_bytes) & mask;; s = (s + 1) & mask) {
            if (slots[s] == 0 || std::memcmp(key_of(slots[s] - 1), key, key_bytes) == 0) return s;
        }
    }

    void grow()
    {
        std::vector<uint32_t> old(slots.size() * 2, 0);
        old.swap(slots);
        for (uint32_t v : old)
            if (v != 0) slots[find_slot(key_of(v - 1))] = v;
    }

    std::size_t memory_used() const
    {
        return keys.capacity() + nodes.capacity() * sizeof(Node) + slots.size() * sizeof(uint32_t);
    }

    double elapsed() const { return std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count(); }

    // Adds a state reached with `moves`, or lowers the moves of one already in
    // the layer being built (index >= layer_end). Older states are kept.
    void add(const std::string& cells, int player, uint32_t parent, uint32_t moves, int from, uint16_t direction,
             std::size_t layer_end, std::vector<uint8_t>& key)
    {
        encode(cells, player, key.data());
        std::size_t s = find_slot(key.data());
        if (slots[s] != 0) {
            Node& node = nodes[slots[s] - 1];
            if (slots[s] - 1 >= layer_end && moves < node.moves) {
                node.parent = parent;
                node.moves = moves;
                node.from = static_cast<uint16_t>(from);
                node.direction = static_cast<uint8_t>(direction);
            }
            return;
        }
        Board board{start.width, start.height, cells, player};
        int needed = pushes_still_needed(board);
        Node node{parent, moves, static_cast<uint16_t>(from), static_cast<uint8_t>(direction),
                  needed < 0 ? dead_state : static_cast<uint8_t>(std::min(needed, 254))};
        keys.insert(keys.end(), key.begin(), key.end());
        nodes.push_back(node);
        slots[s] = static_cast<uint32_t>(nodes.size());
        if (nodes.size() * 2 > slots.size()) grow();
    }
};

}  // namespace

int pushes_still_needed(const Board& board)
{
    const std::string& cells = board.cells;
    const int w = board.width;
    const int size = static_cast<int>(cells.size());
    auto cell = [&](int i) { return i >= 0 && i < size ? cells[i] : ' '; };

    // Boxes that can never move: start from all boxes and let go of every box
    // with an axis free of walls and still-frozen boxes, until none is let go.
    // A wall on either side of an axis bars it both ways: the player cannot
    // stand there to push, and the box cannot go there.
    std::vector<bool> frozen(cells.size(), false);
    std::vector<int> boxes;
    for (int i = 0; i < size; ++i)
        if (is_box(cells[i])) {
            frozen[i] = true;
            boxes.push_back(i);
        }
    auto bars = [&](int i) {
        char c = cell(i);
        if (is_box(c)) return static_cast<bool>(frozen[i]);
        return !(c == '.' || c == 'H' || c == 'C');
    };
    for (bool changed = true; changed;) {
        changed = false;
        for (int b : boxes) {
            if (!frozen[b]) continue;
            bool across = bars(b - 1) || bars(b + 1);
            bool along = bars(b - w) || bars(b + w);
            if (!(across && along)) {
                frozen[b] = false;
                changed = true;
            }
        }
    }
    int movable = 0;
    for (int b : boxes) movable += !frozen[b];

    // The fewest holes on any way from the player to an exit; other boxes are
    // taken to step aside for free.
    std::vector<int> cost(cells.size(), -1);
    std::deque<int> todo;
    cost[board.player] = 0;
    todo.push_back(board.player);
    int best = -1;
    while (!todo.empty()) {
        int at = todo.front();
        todo.pop_front();
        for (uint16_t direction : all_directions) {
            int next = at + cell_step(direction, static_cast<uint16_t>(w));
            char c = cell(next);
            if (c == 'X') {
                if (best < 0 || cost[at] < best) best = cost[at];
                continue;
            }
            int step;
            if (c == 'H') step = 1;
            else if (c == '.' || c == 'C' || (is_box(c) && !frozen[next])) step = 0;
            else continue;
            if (cost[next] >= 0 && cost[next] <= cost[at] + step) continue;
            cost[next] = cost[at] + step;
            if (step == 0) todo.push_front(next);
            else todo.push_back(next);
        }
    }
    if (best < 0 || best > movable) return -1;
    return best;
}

const char* outcome_name(SolveOutcome outcome)
{
    switch (outcome) {
    case SolveOutcome::solved: return "solved";
    case SolveOutcome::unsolvable: return "unsolvable";
    case SolveOutcome::out_of_time: return "out of time";
    case SolveOutcome::out_of_memory: return "out of memory";
    }
    return "?";
}

SolveResult solve_board(const Board& start, const SolveLimits& limits)
{
    Search search(start, limits);
    search.began = std::chrono::steady_clock::now();
    SolveResult result;
    std::vector<uint8_t> key(search.key_bytes);

    search.add(start.cells, start.player, 0, 0, start.player, 0, 0, key);
    std::size_t layer_begin = 0;
    std::size_t layer_end = 1;
    std::string cells;
    Walk walk;
    auto finish = [&](SolveOutcome outcome) {
        result.outcome = outcome;
        result.states = search.nodes.size();
        result.seconds = search.elapsed();
        return result;
    };

    for (int k = 0;; ++k) {
        // Layer k is complete: every way out takes at least k pushes plus
        // what the cheapest of its states still needs.
        int least_needed = dead_state;
        for (std::size_t i = layer_begin; i < layer_end; ++i)
            least_needed = std::min<int>(least_needed, search.nodes[i].needed);
        if (least_needed == dead_state) {
            result.pushes_bound = k;
            return finish(SolveOutcome::unsolvable);
        }
        result.pushes_bound = k + least_needed;

        uint32_t goal = 0;
        uint32_t goal_moves = UINT32_MAX;
        int goal_cell = -1;
        uint16_t goal_direction = 0;
        for (std::size_t i = layer_begin; i < layer_end; ++i) {
            if ((i & 63) == 0) {
                if (search.elapsed() > limits.seconds) return finish(SolveOutcome::out_of_time);
                if (search.memory_used() > limits.memory_bytes) return finish(SolveOutcome::out_of_memory);
            }
            const Node node = search.nodes[i];
            if (node.needed == dead_state) continue;
            int player;
            search.decode(search.key_of(static_cast<uint32_t>(i)), cells, player);
            walk_from(cells, start.width, player, walk);
            for (int at : walk.order) {
                for (uint16_t direction : all_directions) {
                    int next = at + cell_step(direction, static_cast<uint16_t>(start.width));
                    char c = cells[next];
                    uint32_t moves = node.moves + static_cast<uint32_t>(walk.dist[at]) + 1;
                    if (c == 'X') {
                        if (moves < goal_moves) {
                            goal = static_cast<uint32_t>(i);
                            goal_moves = moves;
                            goal_cell = at;
                            goal_direction = direction;
                        }
                        continue;
                    }
                    // Once this layer holds a way out, the next layer is not needed.
                    if (goal_cell >= 0 || !is_box(c)) continue;
                    Board after{start.width, start.height, cells, at};
                    const MoveKind kind = move_on_board(after, direction).kind;
                    if (kind != MoveKind::push_onto_floor && kind != MoveKind::push_into_hole) continue;
                    search.add(after.cells, after.player, static_cast<uint32_t>(i), moves, at, direction, layer_end,
                               key);
                }
            }
        }

        if (goal_cell >= 0) {
            // Replays the chain of pushes, walking the shortest way to each.
            std::vector<uint32_t> chain;
            for (uint32_t i = goal; i != 0; i = search.nodes[i].parent) chain.push_back(i);
            std::reverse(chain.begin(), chain.end());
            Board board = start;
            for (uint32_t i : chain) {
                walk_from(board.cells, board.width, board.player, walk);
                result.solution += path_to(walk, board.width, search.nodes[i].from);
                board.player = search.nodes[i].from;
                result.solution += letter_of(search.nodes[i].direction);
                move_on_board(board, search.nodes[i].direction);
            }
            walk_from(board.cells, board.width, board.player, walk);
            result.solution += path_to(walk, board.width, goal_cell);
            result.solution += letter_of(goal_direction);
            result.pushes = k;
            result.moves = static_cast<int>(result.solution.size());
            result.pushes_bound = k;
            return finish(SolveOutcome::solved);
        }
        if (layer_end == search.nodes.size()) {
            result.pushes_bound = k + 1;
            return finish(SolveOutcome::unsolvable);
        }
        layer_begin = layer_end;
        layer_end = search.nodes.size();
    }
}
