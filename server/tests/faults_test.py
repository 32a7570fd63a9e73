#!/usr/bin/env python3
"""Faults lose nothing. The server killed (SIGKILL) in the middle of a load of
sends and started again: every send that had a success answer is in the
table, and no entry is half-written. The database stopped in the middle: the
server answers 503 with Retry-After, neither crashes nor hangs, and serves
again on its own soon after the database is back."""

import signal
import sys
import threading
import time

import harness
from harness import check, request

SENDERS = 4
SENDS_BEFORE_KILL = 60


def sender(port, header, first, step, answers, stop):
    """Sends distinct games until told to stop or the server is gone."""
    wasted = first
    while not stop.is_set() and wasted < first + step * 400:  # bounded
        record = harness.world_1_game(header, wasted)
        try:
            status, _, body = request(port, "POST", "/api/games", {"name": "Load", "record": record}, timeout=10)
        except OSError:
            status, body = None, None
        answers.append((wasted, status, body))
        if status is None:
            return
        wasted += step


def test_kill(binary, cluster, header):
    server = harness.start_server(binary, cluster["url"], "--rate-limit", "0")
    answers, stop = [], threading.Event()
    threads = [threading.Thread(target=sender, args=(server.port, header, k, SENDERS, answers, stop))
               for k in range(SENDERS)]
    for t in threads:
        t.start()
    # Kill once enough sends were answered (a bounded wait on their count).
    for _ in range(600):
        if sum(1 for a in answers if a[1] == 201) >= SENDS_BEFORE_KILL:
            break
        time.sleep(0.05)
    server.send_signal(signal.SIGKILL)
    server.wait(10)
    server.stdout.close()
    stop.set()
    for t in threads:
        t.join(30)

    successes = [a for a in answers if a[1] == 201]
    check(len(successes) >= SENDS_BEFORE_KILL, "sends were answered before the kill: %d" % len(successes))
    again = harness.start_server(binary, cluster["url"], "--rate-limit", "0")
    try:
        for wasted, _, body in successes:
            status, _, entry = request(again.port, "GET", "/api/games/%d" % body["id"])
            if not (status == 200 and entry["moves"] == 11 + 2 * wasted and entry["world"] == 2):
                check(False, "the answered send %d is in the table: %s %s" % (wasted, status, entry))
                break
        else:
            check(True, "every answered send is in the table")
        # A send with no answer either landed whole or not at all: sent
        # again, it is taken or named as already there.
        for wasted, status, _ in answers:
            if status == 201:
                continue
            status, _, body = request(again.port, "POST", "/api/games",
                                      {"name": "Load", "record": harness.world_1_game(header, wasted)})
            check(status in (201, 409), "an unanswered send sent again: %s %s" % (status, body))
        counts = harness.sql(cluster, "SELECT (SELECT count(*) FROM games), (SELECT sum(entries) FROM world_totals),"
                                      " (SELECT sum(entries) FROM score_totals)")
        entries, by_world, by_score = counts.split("|")
        check(entries == by_world == by_score, "every entry counted in the totals once: %s" % counts)
        check(harness.sql(cluster, "SELECT count(*) FROM games WHERE score <> 3 * pushes + moves OR record = ''")
              == "0", "no entry half-written")
    finally:
        harness.stop_server(again)


def test_database_stopped(binary, cluster, header):
    server = harness.start_server(binary, cluster["url"], "--rate-limit", "0")
    try:
        check(request(server.port, "GET", "/api/health")[0] == 200, "healthy before")
        harness.stop_database(cluster)
        for path, body in (("/api/health", None), ("/api/table", None),
                           ("/api/games", {"name": "Away", "record": harness.world_1_game(header, 3000)})):
            started = time.monotonic()
            status, headers, answer = request(server.port, "POST" if body else "GET", path, body, timeout=15)
            check(status == 503 and headers.get("retry-after") and answer.get("error") == "unavailable",
                  "%s while the database is away: %s %s %s" % (path, status, headers, answer))
            check(time.monotonic() - started < 10, "%s answers within its timeouts" % path)
        check(server.poll() is None, "the server is still running")

        harness.start_database(cluster)
        back = time.monotonic()
        healthy = False
        for _ in range(40):  # at most about 20 s
            if request(server.port, "GET", "/api/health")[0] == 200:
                healthy = True
                break
            time.sleep(0.5)
        check(healthy and time.monotonic() - back < 10, "healthy again %.1f s after the database's return" %
              (time.monotonic() - back))
        status, _, body = request(server.port, "POST", "/api/games",
                                  {"name": "Back", "record": harness.world_1_game(header, 3000)})
        check(status == 201, "a send is taken again: %s %s" % (status, body))
    finally:
        harness.stop_server(server)


def main():
    args = harness.arguments()
    header = harness.header_of(harness.read_records(args.records)["whole_game.txt"])
    cluster = harness.start_cluster()
    try:
        test_kill(args.server, cluster, header)
        test_database_stopped(args.server, cluster, header)
    finally:
        harness.stop_cluster(cluster)
    return harness.summary()


if __name__ == "__main__":
    sys.exit(main())
