// The watch source: the record's events as keys and joystick readings, in
// front of the devices' own entries.
#include "shell/watch.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "assets/worlds.h"
#include "shell/base/game_state.h"
#include "shell/base/keys.h"
#include "shell/base/platform.h"
#include "shell/base/ticks.h"
#include "shell/flow.h"
#include "world/record_replay.h"
#include "world/world.h"

namespace {

struct Watch {
    Platform devices{};  // the entries the watch source stands in front of
    const GameRecord* record = nullptr;
    uint64_t (*now_us)() = nullptr;
    uint32_t next = 0;     // the next event of the record to feed
    bool started = false;  // the title has been told to start the game
    uint32_t release = 0;  // the key pressed at the last poll, released at the next
    uint8_t hat = hat_centred;
    bool paused = false;
    bool stopping = false;  // Escape or the window's close: no more waits, a quit at the next poll
    bool holding = false;   // `held` is the viewer's key for the game, given at the next poll
    InputEvent held{};
    int speed = 1;
    uint64_t deadline_us = 0;  // where the waits have reached, at double and fourfold speed
    std::array<char, 160> caption{};
};

Watch watch;

constexpr InputEvent quit_event{event_quit, 0, 0};

void restart_deadline()
{
    if (watch.now_us != nullptr) watch.deadline_us = watch.now_us();
}

// The viewer's own events, all that are waiting, taken at every wait and
// poll so that Escape is heard in the middle of an animation too. Escape and
// the window's close stop watching; space and `f` act here; `m` and keypad
// Enter are held for the game's next poll (a second one waits in the queue).
void take_viewer_events()
{
    constexpr int most_events = 64;  // a held key cannot keep the game from its tick
    for (int i = 0; i < most_events && !watch.holding; ++i) {
        InputEvent own{};
        if (!watch.devices.poll(own)) return;
        if (own.type == event_quit || (own.type == event_key_down && own.sym == key_escape)) {
            watch.stopping = true;
            return;
        }
        if (own.type != event_key_down) continue;
        switch (own.sym) {
        case key_space:
            watch.paused = !watch.paused;
            restart_deadline();
            break;
        case watch_speed_key:
            watch.speed = watch.speed == 4 ? 1 : watch.speed * 2;
            restart_deadline();
            break;
        case key_m:
        case key_keypad_enter:
            watch.held = own;
            watch.holding = true;
            break;
        default: break;  // the save and load keys, the name entry's: not the viewer's to use
        }
    }
}

// What the viewer's events give the game's poll, if anything.
bool viewer_event(InputEvent& event)
{
    take_viewer_events();
    if (watch.stopping) {
        event = quit_event;
        return true;
    }
    if (!watch.holding) return false;
    event = watch.held;
    watch.holding = false;
    return true;
}

// The speeds' waits: at normal speed the game's own fixed waits; faster,
// each wait ends at a deadline that moves on by the wait's share, so that
// the drawing between two waits does not pile up on top of them.
void watch_wait(uint32_t ms)
{
    take_viewer_events();
    if (watch.stopping) return;  // the animation under way ends at once
    if (watch.speed == 1) {
        watch.devices.wait(ms);
        return;
    }
    const uint64_t now = watch.now_us();
    watch.deadline_us += uint64_t{ms} * 1000 / static_cast<uint64_t>(watch.speed);
    // Far behind (a slow display): go on from now rather than rush to catch up.
    constexpr uint64_t most_behind_us = 100'000;
    if (watch.deadline_us + most_behind_us < now) watch.deadline_us = now;
    if (watch.deadline_us > now) watch.devices.wait(static_cast<uint32_t>((watch.deadline_us - now) / 1000));
}

// The record's part of a poll.
bool record_event(InputEvent& event)
{
    // The title starts the game, as the space bar does.
    if (!watch.started) {
        watch.started = true;
        event = {event_key_down, key_space, ' '};
        return true;
    }
    // Cursor keys and `r` stay in the event record: each press is released
    // at the next poll, so that it is read once.
    if (watch.release != 0) {
        event = {event_key_up, watch.release, 0};
        watch.release = 0;
        watch.hat = hat_centred;
        return true;
    }
    if (watch.next >= watch.record->count) return false;
    const char letter = watch.record->events[watch.next++];
    uint32_t sym = key_q;  // giving up, alone or with a move of the joystick
    switch (letter) {
    case 'R': sym = key_right; break;
    case 'L': sym = key_left; break;
    case 'D': sym = key_down; break;
    case 'U': sym = key_up; break;
    case record_retry: sym = key_r; break;
    case 'r': watch.hat = hat_right; break;
    case 'l': watch.hat = hat_left; break;
    case 'd': watch.hat = hat_down; break;
    case 'u': watch.hat = hat_up; break;
    default: break;
    }
    watch.release = sym;
    event = {event_key_down, sym, 0};
    return true;
}

bool watch_poll(InputEvent& event)
{
    if (viewer_event(event)) return true;
    // Paused: the picture stays as it is until space again, or Escape.
    while (watch.paused) {
        watch.devices.wait(tick_ms);
        if (viewer_event(event)) return true;
    }
    return record_event(event);
}

// The viewer's joystick is not read: only the record's readings count.
bool watch_button(int)
{
    return false;
}

uint8_t watch_hat()
{
    return watch.hat;
}

int16_t watch_axis(int)
{
    return 0;
}

bool watch_open_display(const char*, const char* icon_caption)
{
    return watch.devices.open_display(watch.caption.data(), icon_caption);
}

}  // namespace

WatchableRecord read_watchable_record(std::string_view text, GameRecord& record)
{
    WatchableRecord answer;
    const RecordTextRead read = read_record_text(text, record);
    if (read.error != RecordTextError::none) {
        answer.unreadable = true;
        answer.reason = record_text_error_text(read.error);
        answer.where = read.offset;
        return answer;
    }
    build_world_table();
    const ReplaySummary replayed = replay_record(record, {game.world_table.data() + 1, world_count});
    if (replayed.error != ReplayError::none) {
        answer.reason = replay_error_text(replayed.error);
        answer.where = replayed.event;
        return answer;
    }
    answer.ok = true;
    answer.world = replayed.world;
    answer.pushes = replayed.pushes;
    answer.moves = replayed.moves;
    return answer;
}

void start_watching(const GameRecord& record, std::string_view who, uint64_t (*now_us)())
{
    watch = Watch{};
    watch.devices = platform;
    watch.record = &record;
    watch.now_us = now_us;
    // "Pellmora 2 v1.02 — watching NAME", cut short to fit.
    const std::string_view title = game_title;
    const std::string_view middle = " \u2014 watching ";
    std::size_t length = 0;
    for (const std::string_view part : {title, middle, who}) {
        const std::size_t n = std::min(part.size(), watch.caption.size() - 1 - length);
        std::memcpy(watch.caption.data() + length, part.data(), n);
        length += n;
    }
    watch.caption[length] = '\0';

    platform.open_display = watch_open_display;
    platform.wait = watch_wait;
    platform.poll = watch_poll;
    platform.joystick_button = watch_button;
    platform.joystick_hat = watch_hat;
    platform.joystick_axis = watch_axis;
    game.watching = 1;
}

const char* watch_caption()
{
    return watch.caption.data();
}

int watch_speed()
{
    return watch.speed;
}

bool watch_paused()
{
    return watch.paused;
}

void set_watch_speed(int speed)
{
    watch.speed = speed == 2 || speed == 4 ? speed : 1;
    restart_deadline();
}
