# The load measurement, sourced by `scripts/server measure` once the private
# cluster runs and the schema is applied (it sets server, folder, seconds,
# entries, pids, PELLMORA_DATABASE_URL). Server, database and load tools all
# run on this machine, in one run.
here=$top/server/measure
record=$top/tests/records/whole_game.txt
url=$PELLMORA_DATABASE_URL
wrk_threads=2
connections=8      # sends in flight; the server has 16 workers, so none waits for one
server_threads=16
say() { printf '%s\n' "$*" >&3; }
psql_do() { psql -X -q -v ON_ERROR_STOP=1 "$url" "$@"; }

say "machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//'),"\
" $(free -g | awk '/Mem:/ {print $2}') GB; load average before: $(cut -d' ' -f1-3 /proc/loadavg)"

# The build without the replay, for the proof's cost (never shipped).
unproved_build=$top/build-measure-no-replay
[ -f "$unproved_build/CMakeCache.txt" ] ||
  cmake -S "$top" -B "$unproved_build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPELLMORA_SERVER_NO_REPLAY=ON \
    -DPELLMORA_TESTS=OFF -DPELLMORA_BENCHMARKS=OFF -DPELLMORA_E2E=OFF >/dev/null
cmake --build "$unproved_build" -j"$(nproc)" --target pellmora2-server >/dev/null
unproved=$unproved_build/server/pellmora2-server

say "filling the table with $entries games, spread as play spreads them (a fifth of the games end in each world)..."
psql_do <<SQL
INSERT INTO games (name, record, record_hash, world, pushes, moves, score)
SELECT 'Seed', r, sha256(convert_to(r, 'UTF8')), w, p, p * 3 + x, 3 * p + p * 3 + x
FROM (SELECT 'seed ' || n AS r, w, (3 * w + random() * 12 * w)::int AS p, (random() * 40 * w)::int AS x
      FROM (SELECT n, least(35, 1 + floor(ln(1 - random()) / ln(0.8)))::int AS w
            FROM generate_series(1, $entries) n) numbered) seeded;
INSERT INTO world_totals (world, shard, entries)
SELECT world, (id % 16)::smallint, count(*) FROM games GROUP BY 1, 2
ON CONFLICT (world, shard) DO UPDATE SET entries = world_totals.entries + excluded.entries;
INSERT INTO score_totals (world, score, shard, entries)
SELECT world, score, (id % 16)::smallint, count(*) FROM games GROUP BY 1, 2, 3
ON CONFLICT (world, score, shard) DO UPDATE SET entries = score_totals.entries + excluded.entries;
VACUUM ANALYZE games;
VACUUM ANALYZE score_totals;
VACUUM ANALYZE world_totals;
SQL
say "$(psql_do -t -A -c "SELECT 'entries by world 1, 2, 3, 10, 35: ' || string_agg(sum::text, ', ' ORDER BY world) FROM (SELECT world, sum(entries) FROM world_totals WHERE world IN (1, 2, 3, 10, 35) GROUP BY world) w")"

start_server() {  # start_server BINARY: sets port
  "$1" --host 127.0.0.1 --port 0 --threads "$server_threads" --rate-limit 0 > "$folder/server.out" &
  pids+=($!)
  for _ in $(seq 100); do grep -q '^listening on' "$folder/server.out" 2>/dev/null && break; sleep 0.1; done
  port=$(sed -n 's/^listening on .*:\([0-9]*\)$/\1/p' "$folder/server.out")
}
stop_server() { kill "${pids[-1]}"; wait "${pids[-1]}" || true; unset 'pids[-1]'; }

sends() {  # sends PORT RATE RUN: one wrk run's RESULT line; each run sends games of its own
  PELLMORA_RECORD=$record PELLMORA_RATE=$2 PELLMORA_THREADS=$wrk_threads PELLMORA_RUN=$3 \
    wrk -t"$wrk_threads" -c"$connections" -d"${seconds}s" --timeout 10s -s "$here/sends.lua" \
      "http://127.0.0.1:$1/api/games" | sed -n 's/^RESULT //p'
}
field() { printf '%s\n' "$1" | tr ' ' '\n' | sed -n "s/^$2=//p"; }

# The floor: the server's own send transaction, by pgbench, as many clients
# as sends in flight, rows of the same size and the same spread of results.
base=$(python3 -c 'import sys; t = open(sys.argv[1]).read(); print(t.replace("\n", "\\n"))' "$record")
cat > "$folder/floor.sql" <<PGB
\set n random(1, 1000000000000000)
\set shard random(0, 15)
\set shard2 random(0, 15)
\set wasted random(0, 49)
\set moves 1683 + 2 * :wasted
\set score 3399 + 2 * :wasted
BEGIN;
INSERT INTO games (name, record, record_hash, world, pushes, moves, score) VALUES ('Load', E'$base' || :n, sha256(convert_to(E'$base' || :n, 'UTF8')), 35, 572, :moves, :score) ON CONFLICT (record_hash) DO NOTHING RETURNING id AS new_id \gset
INSERT INTO world_totals (world, shard, entries) VALUES (35, :shard, 1) ON CONFLICT (world, shard) DO UPDATE SET entries = world_totals.entries + 1;
INSERT INTO score_totals (world, score, shard, entries) VALUES (35, :score, :shard2, 1) ON CONFLICT (world, score, shard) DO UPDATE SET entries = score_totals.entries + 1;
SELECT (SELECT coalesce(sum(entries), 0) FROM world_totals WHERE world > 35) + (SELECT coalesce(sum(entries), 0) FROM score_totals WHERE world = 35 AND score <= :score) - (SELECT count(*) FROM games WHERE world = 35 AND score = :score AND id > :new_id);
END;
PGB
say "pgbench floor ($connections clients, ${seconds} s)..."
floor=$(pgbench -n -M prepared -c "$connections" -j "$wrk_threads" -T "$seconds" -f "$folder/floor.sql" "$url" 2>/dev/null |
  sed -n 's/^tps = \([0-9.]*\).*/\1/p')

# The sustained rates with and without the replay, one right after the
# other, so that a busy machine's swings weigh on both alike.
start_server "$server"
say "sends, as fast as answered..."
most=$(sends "$port" 0 1)
stop_server
start_server "$unproved"
say "sends without the replay, as fast as answered..."
unproved_most=$(sends "$port" 0 4)
stop_server

start_server "$server"
rate=$(printf '%.0f' "$(field "$most" rate)")
say "sends at $rate a second..."
full=$(sends "$port" "$rate" 2)
say "sends at $((rate / 2)) a second..."
half=$(sends "$port" $((rate / 2)) 3)
say "the first page..."
page=$(wrk -t"$wrk_threads" -c"$connections" -d"${seconds}s" --latency "http://127.0.0.1:$port/api/table" |
  sed -n 's/^Requests\/sec: *\([0-9.]*\)/\1/p')
stop_server

entries_now=$(psql_do -t -A -c "SELECT sum(entries) FROM world_totals")
say ""
say "| measure | figure |"
say "|---|---|"
say "| database floor: pgbench, the send transaction, $connections clients | $floor transactions/s |"
say "| sends, sustained (replay on) | $(field "$most" rate)/s ($(printf '%.0f' "$(echo "100 * $(field "$most" rate) / $floor" | bc -l)")% of the floor) |"
say "| at that rate ($rate/s asked): reached, p50, p99 | $(field "$full" rate)/s, $(field "$full" p50_ms) ms, $(field "$full" p99_ms) ms |"
say "| at half ($((rate / 2))/s asked): reached, p50, p99 | $(field "$half" rate)/s, $(field "$half" p50_ms) ms, $(field "$half" p99_ms) ms |"
say "| rank's time in the server at half the rate: p50, p99 | $(field "$half" rank_p50_ms) ms, $(field "$half" rank_p99_ms) ms |"
say "| sends without the replay, sustained | $(field "$unproved_most" rate)/s (the proof costs $(printf '%.1f' "$(echo "100 * (1 - $(field "$most" rate) / $(field "$unproved_most" rate))" | bc -l)")%) |"
say "| first page of the table | $page answers/s |"
say "| entries stored at the end | $entries_now |"
say "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
for line in "$most" "$full" "$half" "$unproved_most"; do
  [ "$(field "$line" other)" = 0 ] && [ "$(field "$line" errors)" = 0 ] || say "note: a run had other answers or errors: $line"
done
