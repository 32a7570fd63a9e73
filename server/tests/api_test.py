#!/usr/bin/env python3
"""The world table's API against a real PostgreSQL: sends, the table, an
entry, the health check; the table of hostile requests (each answered with its
status and a JSON error, nothing stored); the per-address limit and the
trusted proxy; two instances serving one table; a request that trickles in."""

import json
import select
import socket
import sys
import time

import harness
from harness import check, request


def send(port, name, record, **claimed):
    body = {"name": name, "record": record}
    body.update(claimed)
    return request(port, "POST", "/api/games", body)


def total(port):
    status, _, body = request(port, "GET", "/api/table?per_page=1")
    return body["total"] if status == 200 else None


def test_api(port, records, cluster):
    status, _, body = request(port, "GET", "/api/health")
    check(status == 200 and body == {"status": "ok"}, "health answers ok")

    whole = records["whole_game.txt"]
    status, headers, body = send(port, "Mr.Enter", whole, world=1, pushes=0, moves=0)
    check(status == 201, "a whole game is taken: %s %s" % (status, body))
    check(body and (body["world"], body["pushes"], body["moves"], body["rank"]) == (35, 572, 1643, 1),
          "the result is the replay's, not the claim: %s" % body)
    check(headers.get("location") == "/api/games/%d" % body["id"], "the answer names the new entry")
    first_id = body["id"]

    status, _, body = send(port, "Zekra", records["give_up_at_world_3.txt"])
    check(status == 201 and (body["world"], body["pushes"], body["moves"], body["rank"]) == (3, 6, 20, 2),
          "giving up at world 3: %s" % body)

    # World 2 reached, score 9 + 11 + 2 x wasted: fewer wasted walks rank higher;
    # the same result ranks the earlier first.
    header = harness.header_of(whole)
    sent = {}
    for wasted in (5, 1, 3):
        status, _, body = send(port, "W%c" % "ABCDEF"[wasted], harness.world_1_game(header, wasted))
        sent[wasted] = body
    check([sent[w]["rank"] for w in (5, 1, 3)] == [3, 3, 4], "ranks as the games arrive: %s" % sent)
    same = harness.record_text(header, "A" + harness.WORLD_1 + "Q")
    status, _, tie_first = send(port, "Tie.A", harness.world_1_game(header, 0))
    status, _, tie_second = send(port, "Tie.B", same)
    check(tie_first["rank"] == 3 and tie_second["rank"] == 4 and tie_second["score"] == tie_first["score"],
          "the same result: the earlier ranks first: %s %s" % (tie_first, tie_second))

    status, _, page = request(port, "GET", "/api/table?page=1&per_page=100")
    names = [e["name"] for e in page["entries"]]
    check(names == ["Mr.Enter", "Zekra", "Tie.A", "Tie.B", "WB", "WD", "WF"], "the table in rank order: %s" % names)
    check([e["rank"] for e in page["entries"]] == list(range(1, 8)) and page["total"] == 7, "ranks and total")
    ranks = [request(port, "GET", "/api/games/%d" % e["id"])[2]["rank"] for e in page["entries"]]
    check(ranks == list(range(1, 8)), "each entry's own rank is its place in the table: %s" % ranks)
    status, _, page = request(port, "GET", "/api/table?page=2&per_page=3")
    check([e["name"] for e in page["entries"]] == ["Tie.B", "WB", "WD"] and page["entries"][0]["rank"] == 4,
          "the second page of three")

    status, _, entry = request(port, "GET", "/api/games/%d" % first_id)
    check(status == 200 and entry["record"] == whole and entry["rank"] == 1 and entry["name"] == "Mr.Enter",
          "one entry with its record")

    # The same game, written with CR LF: one entry, and the answer names it.
    status, _, body = send(port, "Again", whole.replace("\n", "\r\n"))
    check(status == 409 and body["error"] == "duplicate" and body["entry"]["id"] == first_id,
          "the same game twice names the first: %s %s" % (status, body))
    check(harness.sql(cluster, "SELECT count(*) FROM games") == "7", "nothing stored for the duplicate")


def hostile_requests(port, records):
    """(what, raw request bytes or (method, path, body), status, error code)."""
    whole = records["whole_game.txt"]
    header = harness.header_of(whole)

    def post(body, extra=""):
        data = body if isinstance(body, bytes) else body.encode()
        return (b"POST /api/games HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\n" + extra.encode() +
                b"Content-Length: %d\r\n\r\n" % len(data) + data)

    def game(name, record):
        return post(json.dumps({"name": name, "record": record}))

    big = b'{"name": "Big", "record": "' + b"U" * (300 * 1024) + b'"}'
    chunked = (b"POST /api/games HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n" +
               b"".join(b"%x\r\n%s\r\n" % (len(c), c) for c in [b"x" * 60000] * 6) + b"0\r\n\r\n")
    other_worlds = "pellmora2-record 1 worlds 0123456789abcdef\n" + harness.events_of(whole) + "\n"
    return [
        ("a body over the limit", post(big), 413, "too_large"),
        ("a Content-Length over the limit, body never sent",
         b"POST /api/games HTTP/1.1\r\nHost: x\r\nContent-Length: 99999999\r\n\r\n", 413, "too_large"),
        ("a chunked body", chunked, 411, "length_required"),
        ("a Content-Length that is no number",
         b"POST /api/games HTTP/1.1\r\nHost: x\r\nContent-Length: -5\r\n\r\n", 400, "bad_request"),
        ("invalid JSON", post("{name: Bob}"), 400, "invalid_json"),
        ("invalid UTF-8", post(b'{"name": "B\xc3(b", "record": "x"}'), 400, "invalid_json"),
        ("wrong types", post('{"name": ["Bob"], "record": 5}'), 400, "wrong_type"),
        ("not an object", post('"Bob"'), 400, "wrong_type"),
        ("deep nesting", post('{"name": "Bob", "record": "x", "deep": ' + "[" * 5000 + "]" * 5000 + "}"), 400,
         "too_deep"),
        ("an empty name", game("", whole), 422, "bad_name"),
        ("an over-long name", game("Abcdefghij", whole), 422, "bad_name"),
        ("a control character", game("Bo\x07b", whole), 422, "bad_name"),
        ("markup", game("<script>", whole), 422, "bad_name"),
        ("quotes", game('"Bob"', whole), 422, "bad_name"),
        ("a character the name entry does not type", game("Bob1", whole), 422, "bad_name"),
        ("an unknown letter", game("Bob", whole + "Z\n"), 422, "bad_record"),
        ("events after the end", game("Bob", whole + "R\n"), 422, "not_a_game"),
        ("a game that has not ended", game("Bob", harness.record_text(header, harness.WORLD_1)), 422, "not_a_game"),
        ("a move that moves nothing", game("Bob", harness.record_text(header, "LQ")), 422, "not_a_game"),
        ("a record of other worlds", game("Bob", other_worlds), 422, "other_worlds"),
        ("the same record twice", game("Bob", whole), 409, "duplicate"),
        ("an unknown path", b"GET /api/nothing HTTP/1.1\r\nHost: x\r\n\r\n", 404, "not_found"),
        ("no such entry", b"GET /api/games/987654321 HTTP/1.1\r\nHost: x\r\n\r\n", 404, "not_found"),
        ("a page that is no number", b"GET /api/table?page=x HTTP/1.1\r\nHost: x\r\n\r\n", 400, "bad_parameter"),
        ("too long a page", b"GET /api/table?per_page=101 HTTP/1.1\r\nHost: x\r\n\r\n", 400, "bad_parameter"),
    ]


def test_hostile(port, records, cluster):
    counts = ("SELECT (SELECT count(*) FROM games), (SELECT coalesce(sum(entries), 0) FROM world_totals),"
              " (SELECT coalesce(sum(entries), 0) FROM score_totals)")
    before = harness.sql(cluster, counts)
    for what, data, status, code in hostile_requests(port, records):
        answer = harness.raw_exchange(port, data)
        body = harness.answer_json(answer)
        check(harness.answer_status(answer) == status, "%s: status %d, wanted %d" %
              (what, harness.answer_status(answer), status))
        check(isinstance(body, dict) and body.get("error") == code, "%s: JSON error %r, wanted %s (%r)" % (what, body, code, answer[:400]))
    check(harness.sql(cluster, counts) == before, "nothing stored by hostile requests: %s" % before)


def test_trickle(port):
    """A request sent a byte every 0.4 s, each receive well inside the read
    timeout: the whole request is cut at its bound (2 s here) with a 408."""
    data = b"GET /api/health HTTP/1.1\r\nHost: x\r\n" + b"X-Slow: " + b"a" * 200
    started = time.monotonic()
    answer = b""
    with socket.create_connection(("127.0.0.1", port), timeout=10) as s:
        for i in range(len(data)):  # bounded by the data's length
            try:
                s.sendall(data[i:i + 1])
            except OSError:
                break
            if not select.select([s], [], [], 0.4)[0]:
                continue
            try:
                chunk = s.recv(65536)
            except OSError:
                break
            answer += chunk
            if not chunk:
                break
    elapsed = time.monotonic() - started
    check(elapsed < 10, "a trickling request is cut off (after %.1f s)" % elapsed)
    check(harness.answer_status(answer) == 408 and (harness.answer_json(answer) or {}).get("error") == "too_slow",
          "it is answered 408 with a JSON error: %r" % answer[:200])


def test_rate_limit(binary, url):
    limited = harness.start_server(binary, url, "--rate-limit", "3", "--rate-window", "60")
    proxied = harness.start_server(binary, url, "--rate-limit", "3", "--rate-window", "60",
                                   "--trusted-proxy", "127.0.0.1")
    try:
        spoofed = {"X-Forwarded-For": "10.1.2.3"}
        statuses = [request(limited.port, "GET", "/api/health", headers=spoofed)[0] for _ in range(3)]
        status, headers, body = request(limited.port, "GET", "/api/health", headers={"X-Forwarded-For": "10.9.9.9"})
        check(statuses == [200] * 3 and status == 429, "the fourth request in a minute: 429 (%s %s)" % (statuses, status))
        check(headers.get("retry-after") == "20" and body.get("error") == "too_many_requests",
              "429 says when to try again: %s %s" % (headers, body))
        # Behind a trusted proxy each forwarded client has its own bucket.
        for client in ("10.0.0.1", "10.0.0.2"):
            got = [request(proxied.port, "GET", "/api/health",
                           headers={"X-Forwarded-For": "1.1.1.1, " + client})[0] for _ in range(4)]
            check(got == [200, 200, 200, 429], "the proxy's client %s: %s" % (client, got))
    finally:
        harness.stop_server(limited)
        harness.stop_server(proxied)


def test_two_instances(binary, url, port, records):
    other = harness.start_server(binary, url)
    try:
        header = harness.header_of(records["whole_game.txt"])
        status, _, body = send(port, "One", harness.world_1_game(header, 40))
        check(status == 201, "sent to the first instance")
        _, _, page = request(other.port, "GET", "/api/table")
        check(any(e["id"] == body["id"] for e in page["entries"]), "the second instance serves the entry")
        status, _, again = send(other.port, "Two", harness.world_1_game(header, 40))
        check(status == 409 and again["entry"]["id"] == body["id"], "the second knows the first's game")
        status, _, third = send(other.port, "Three", harness.world_1_game(header, 41))
        _, _, entry = request(port, "GET", "/api/games/%d" % third["id"])
        check(entry["rank"] == third["rank"] and entry["name"] == "Three", "and the first serves the second's entry")
    finally:
        harness.stop_server(other)


def main():
    args = harness.arguments()
    records = harness.read_records(args.records)
    cluster = harness.start_cluster()
    server = None
    try:
        server = harness.start_server(args.server, cluster["url"], "--rate-limit", "0", "--request-seconds", "2")
        test_api(server.port, records, cluster)
        test_hostile(server.port, records, cluster)
        test_trickle(server.port)
        test_rate_limit(args.server, cluster["url"])
        test_two_instances(args.server, cluster["url"], server.port, records)
        check(server.poll() is None, "the server ran throughout")
    finally:
        if server:
            harness.stop_server(server)
        harness.stop_cluster(cluster)
    return harness.summary()


if __name__ == "__main__":
    sys.exit(main())
