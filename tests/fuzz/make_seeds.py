#!/usr/bin/env python3
"""Writes the seed files of the fuzz targets into corpus/: whole, short, long
and damaged save files, and Hall of Fame tables with a result to put in.
Run from this folder; the files it writes are committed."""
import os
import struct

DEFAULT = [
    (154, 99999, 9999, b"Tamsolin"), (21, 659, 2253, b"Tamsolin"), (14, 480, 1626, b"Quobrenia"),
    (8, 195, 573, b"Ilvo/Dra"), (6, 78, 238, b"Suka/Rel"), (5, 61, 193, b"Pemberuna"),
    (4, 49, 159, b"Tirovane"), (3, 20, 40, b"Olmira"), (2, 6, 10, b"Zekra"), (2, 6, 11, b"Hastibrel"),
]


def record(world, pushes, moves, name, reserved=0):
    return struct.pack("<HHII", world, reserved, pushes, moves) + name[:12].ljust(12, b"\0")


def table(entries=DEFAULT):
    return b"".join(record(*e) for e in entries)


def save_file(fullscreen=0, world=1, hall=None):
    return struct.pack("<iH", fullscreen, world) + (hall if hall is not None else table())


def result(world, pushes, moves, name):
    return struct.pack("<HII", world, pushes, moves) + name


damaged = [(0xFFFF, 0xFFFFFFFF, 0xFFFFFFFF, b"ABCDEFGHIJKL", 0xBEEF)] * 10
unordered = list(reversed(DEFAULT))
seeds = {
    "save_file/default.bin": save_file(),
    "save_file/saved_world_12_fullscreen_5.bin": save_file(5, 12),
    "save_file/empty.bin": b"",
    "save_file/short_5_bytes.bin": save_file(1, 3)[:5],
    "save_file/short_100_bytes.bin": save_file(0, 20)[:100],
    "save_file/long_300_bytes.bin": save_file(0, 34) + bytes(range(54)),
    "save_file/names_without_nul_huge_counts.bin": save_file(-1, 0xFFFF, table(damaged)),
    "save_file/unordered_table.bin": save_file(0, 35, table(unordered)),
    "hall_of_fame/world_22.bin": table() + result(22, 100, 300, b"Newcomer\0"),
    "hall_of_fame/tie_with_entry_8.bin": table() + result(2, 6, 10, b"Tie\0"),
    "hall_of_fame/world_35_long_name.bin": table() + result(35, 999, 9999, b"ABCDEFGHIJKL"),
    "hall_of_fame/damaged_table.bin": table(damaged) + result(0xFFFF, 0, 0, b"X\0"),
    "hall_of_fame/unordered_table.bin": table(unordered) + result(9, 1, 1, b"Mid\0"),
}
for path, data in seeds.items():
    os.makedirs(os.path.join("corpus", os.path.dirname(path)), exist_ok=True)
    with open(os.path.join("corpus", path), "wb") as f:
        f.write(data)
