-- wrk script: sends of distinct whole-game records (every world played,
-- 1,683 to 1,781 moves) to POST /api/games, at a fixed rate.
-- PELLMORA_RECORD   the whole game's record file (tests/records/whole_game.txt)
-- PELLMORA_RATE     sends a second over all threads; 0 sends as fast as answered
-- PELLMORA_THREADS  wrk's thread count (-t)
-- PELLMORA_RUN      a number of this run, so that no two runs send the same game
-- wrk's own Lua has no fixed rate: delay() holds each thread to its share,
-- without bursts to catch up when the server falls behind (the rate reached
-- is printed with the rate asked for).
local ffi = require("ffi")
ffi.cdef [[
typedef struct { long tv_sec; long tv_nsec; } pellmora_timespec;
int clock_gettime(int clock, pellmora_timespec* at);
]]
local function now_ms()
  local at = ffi.new("pellmora_timespec")
  ffi.C.clock_gettime(1, at)
  return tonumber(at.tv_sec) * 1000 + tonumber(at.tv_nsec) / 1e6
end

local threads = {}
local count = 0
function setup(thread)
  count = count + 1
  thread:set("id", count)
  table.insert(threads, thread)
end

function init(args)
  local file = io.open(os.getenv("PELLMORA_RECORD"), "r")
  header = file:read("*l")
  events = file:read("*a"):gsub("\n", "")
  file:close()
  world_1 = events:sub(1, 11)  -- world 1's solution; world 2 starts with the player between two floor cells
  rest = events:sub(12)
  run = tonumber(os.getenv("PELLMORA_RUN") or "0")
  thread_count = tonumber(os.getenv("PELLMORA_THREADS") or "1")
  local rate = tonumber(os.getenv("PELLMORA_RATE") or "0")
  interval = rate > 0 and 1000 * thread_count / rate or 0
  next_at = 0
  sent = 0
  ranks = {}
  statuses = {}
  wrk.method = "POST"
  wrk.headers["Content-Type"] = "application/json"
end

function delay()
  if interval == 0 then return 0 end
  local now = now_ms()
  if next_at < now then next_at = now end
  local wait = next_at - now
  next_at = next_at + interval
  return wait
end

-- Game k: k mod 50 walks up and down at world 1's start, then 20 bits of
-- k / 50 as left-right or right-left walks at world 2's start.
function request()
  local k = run * 1000000 + sent * thread_count + id
  sent = sent + 1
  local wasted = k % 50
  local bits = {}
  local m = math.floor(k / 50)
  for b = 1, 20 do
    bits[b] = (m % 2 == 0) and "LR" or "RL"
    m = math.floor(m / 2)
  end
  local played = string.rep("UD", wasted) .. world_1 .. table.concat(bits) .. rest
  local lines = {}
  for i = 1, #played, 64 do lines[#lines + 1] = played:sub(i, i + 63) end
  local record = header .. "\\n" .. table.concat(lines, "\\n") .. "\\n"
  -- The claimed result is read only by the build without the replay.
  local moves = 1643 + 2 * wasted + 40
  return wrk.format(nil, nil, nil, '{"name":"Load","record":"' .. record ..
    '","world":35,"pushes":572,"moves":' .. moves .. '}')
end

function response(status, headers, body)
  statuses[status] = (statuses[status] or 0) + 1
  local timing = headers["Server-Timing"]
  if timing then ranks[#ranks + 1] = tonumber(timing:match("dur=([%d%.]+)")) end
end

local function percentile(values, p)
  if #values == 0 then return 0 end
  table.sort(values)
  return values[math.max(1, math.ceil(#values * p / 100))]
end

function done(summary, latency, requests)
  local all_ranks, taken, refused = {}, 0, 0
  for _, thread in ipairs(threads) do
    for _, v in ipairs(thread:get("ranks")) do all_ranks[#all_ranks + 1] = v end
    for status, n in pairs(thread:get("statuses")) do
      if status == 201 then taken = taken + n else refused = refused + n end
    end
  end
  local seconds = summary.duration / 1e6
  io.write(string.format("RESULT rate=%.1f taken=%d other=%d errors=%d p50_ms=%.2f p99_ms=%.2f rank_p50_ms=%.3f rank_p99_ms=%.3f\n",
    taken / seconds, taken, refused,
    summary.errors.connect + summary.errors.read + summary.errors.write + summary.errors.timeout,
    latency:percentile(50) / 1000, latency:percentile(99) / 1000,
    percentile(all_ranks, 50), percentile(all_ranks, 99)))
end
