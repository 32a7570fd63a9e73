"""The server's test harness: a private PostgreSQL 15 cluster in a temporary
folder (owned by the postgres user when run as root, as PostgreSQL refuses
root), servers on 127.0.0.1, a plain HTTP client, and game records made from
the stored ones. Every process started here is stopped here."""

import argparse
import http.client
import json
import os
import pwd
import select
import shutil
import signal
import socket
import subprocess
import tempfile
import time

PG_BIN = "/usr/lib/postgresql/15/bin"


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def as_postgres(command):
    """A command run as the postgres user when we are root."""
    if os.getuid() == 0:
        return ["runuser", "-u", "postgres", "--"] + command
    return command


def start_cluster():
    folder = tempfile.mkdtemp(prefix="pellmora-pg-")
    if os.getuid() == 0:
        user = pwd.getpwnam("postgres")
        os.chown(folder, user.pw_uid, user.pw_gid)
    os.chmod(folder, 0o700)
    cluster = {"folder": folder, "data": folder + "/data", "port": free_port()}
    subprocess.run(as_postgres([PG_BIN + "/initdb", "-D", cluster["data"], "-U", "postgres", "-A", "trust",
                                "-E", "UTF8", "--no-sync"]),
                   check=True, stdout=subprocess.DEVNULL, timeout=120)
    start_database(cluster)
    cluster["url"] = "postgresql://postgres@127.0.0.1:%d/postgres" % cluster["port"]
    return cluster


def start_database(cluster):
    # Test data need not survive a crash of the machine: no fsync.
    options = "-c listen_addresses=127.0.0.1 -p %d -c unix_socket_directories=%s -c fsync=off" % (
        cluster["port"], cluster["folder"])
    subprocess.run(as_postgres([PG_BIN + "/pg_ctl", "-D", cluster["data"], "-l", cluster["folder"] + "/log",
                                "-w", "-t", "60", "-o", options, "start"]),
                   check=True, stdout=subprocess.DEVNULL, timeout=90)


def stop_database(cluster):
    subprocess.run(as_postgres([PG_BIN + "/pg_ctl", "-D", cluster["data"], "-m", "fast", "-w", "-t", "60", "stop"]),
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=90)


def stop_cluster(cluster):
    stop_database(cluster)
    shutil.rmtree(cluster["folder"], ignore_errors=True)


def sql(cluster, query):
    """One query through psql; its rows as lines."""
    result = subprocess.run(["psql", "-X", "-q", "-t", "-A", "-v", "ON_ERROR_STOP=1", cluster["url"], "-c", query],
                            check=True, capture_output=True, text=True, timeout=60)
    return result.stdout.strip()


def start_server(binary, url, *arguments):
    process = subprocess.Popen([binary, "--port", "0", "--database", url] + list(arguments),
                               stdout=subprocess.PIPE, text=True)
    ready, _, _ = select.select([process.stdout], [], [], 20)
    line = process.stdout.readline() if ready else ""
    if not line.startswith("listening on "):
        process.kill()
        process.wait(10)
        raise RuntimeError("the server did not start: %r" % line)
    process.port = int(line.rsplit(":", 1)[1])
    return process


def stop_server(process):
    if process.poll() is None:
        process.send_signal(signal.SIGTERM)
        try:
            process.wait(15)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait(10)
    process.stdout.close()
    return process.returncode


def request(port, method, path, body=None, headers=None, timeout=15):
    """(status, headers as a dict in lower case, JSON body or None)."""
    connection = http.client.HTTPConnection("127.0.0.1", port, timeout=timeout)
    try:
        data = body if isinstance(body, (bytes, type(None))) else json.dumps(body).encode()
        connection.request(method, path, body=data, headers=headers or {})
        response = connection.getresponse()
        raw = response.read()
        answer_headers = {k.lower(): v for k, v in response.getheaders()}
        try:
            parsed = json.loads(raw) if raw else None
        except ValueError:
            parsed = None
        return response.status, answer_headers, parsed
    finally:
        connection.close()


def raw_exchange(port, data, timeout=15):
    """Sends raw bytes and reads the answer meanwhile: a server that refuses
    a body answers before it is all sent, and closes."""
    import threading
    with socket.create_connection(("127.0.0.1", port), timeout=timeout) as s:
        def send_all():
            try:
                s.sendall(data)
            except OSError:
                pass
        sender = threading.Thread(target=send_all)
        sender.start()
        answer = b""
        try:
            while True:
                chunk = s.recv(65536)
                if not chunk:
                    break
                answer += chunk
                head, _, rest = answer.partition(b"\r\n\r\n")
                lengths = [int(line.split(b":")[1]) for line in head.split(b"\r\n")
                           if line.lower().startswith(b"content-length:")]
                if lengths and len(rest) >= lengths[0]:
                    break
        except OSError:
            pass
        try:
            s.shutdown(socket.SHUT_RDWR)  # ends the sender's sendall, if still sending
        except OSError:
            pass
        sender.join(timeout)
        return answer


def answer_status(answer):
    return int(answer.split(b" ", 2)[1]) if answer.startswith(b"HTTP/") else 0


def answer_json(answer):
    """The first answer's body as JSON."""
    head, _, body = answer.partition(b"\r\n\r\n")
    for line in head.split(b"\r\n"):
        if line.lower().startswith(b"content-length:"):
            body = body[:int(line.split(b":")[1])]
    try:
        return json.loads(body)
    except ValueError:
        return None


# Records, from the stored ones in tests/records/.
def read_records(folder):
    records = {}
    for name in ("whole_game.txt", "give_up_at_world_3.txt"):
        with open(os.path.join(folder, name)) as f:
            records[name] = f.read()
    return records


def events_of(record):
    return "".join(record.split("\n")[1:])


def header_of(record):
    return record.split("\n")[0] + "\n"


def record_text(header, events):
    lines = [events[i:i + 64] for i in range(0, len(events), 64)]
    return header + "".join(line + "\n" for line in lines)


# World 1's solution (11 moves, 3 pushes), from the whole game.
WORLD_1 = "URUURRDDLDD"


def world_1_game(header, wasted):
    """World 1 with `wasted` walks up and down first, then giving up at
    world 2: world 2, 3 pushes, 11 + 2 x wasted moves."""
    return record_text(header, "UD" * wasted + WORLD_1 + "Q")


def whole_game(record, wasted_1, wasted_2=0, retries=0):
    """The whole game with walks wasted at the start of world 1 (up and down)
    and of world 2 (left and right), and retries at world 1's start after
    its walks: a distinct game for each choice, world 35, 572 pushes and
    1643 + 2 x (wasted_1 x (retries + 1) + wasted_2) moves."""
    events = events_of(record)
    rest = events[len(WORLD_1):]
    world_1 = ("UD" * wasted_1 + "A") * retries + "UD" * wasted_1 + WORLD_1
    return record_text(header_of(record), world_1 + "LR" * wasted_2 + rest)


failures = []
checks = [0]


def check(condition, what):
    checks[0] += 1
    if not condition:
        failures.append(what)
        print("FAIL:", what, flush=True)


def arguments():
    """The command line every server test takes: the server's binary and the stored records."""
    parser = argparse.ArgumentParser()
    parser.add_argument("--server", required=True)
    parser.add_argument("--records", required=True)
    return parser.parse_args()


def summary():
    """Prints the count of checks and failures; the exit status to return."""
    print("%d checks, %d failures" % (checks[0], len(failures)))
    return 1 if failures else 0
