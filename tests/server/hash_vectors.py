#!/usr/bin/env python3
"""Prints the one-at-a-time hashes of a few device identifiers for the authorization hash test.

Computed over UTF-16 code units, with the hash constant of resources/settings.json, independently
of the C++ code.
"""
import json
import pathlib

ROOT = pathlib.Path(__file__).resolve().parents[2]
CONSTANT = json.loads((ROOT / "resources" / "settings.json").read_text(encoding="utf-8"))["hashConstant"]
MASK = 0xFFFFFFFF

IDENTIFIERS = [
    "",
    "6F9619FF-8B86-D011-B42D-00C04FC964FF",
    "6F9619FF8B86D011B42D00C04FC964FF",
    "a1b2c3d4-e5f6-4711-8899-aabbccddeeff",
    "设备-甲乙",
    "emoji-\U0001F484",
]


def one_at_a_time(identifier):
    text = identifier.replace("-", "") + CONSTANT
    data = text.encode("utf-16-le")
    h = 0
    for i in range(0, len(data), 2):
        h = (h + (data[i] | data[i + 1] << 8)) & MASK
        h = (h + (h << 10)) & MASK
        h ^= h >> 6
    h = (h + (h << 3)) & MASK
    h ^= h >> 11
    h = (h + (h << 15)) & MASK
    return "%08X" % int.from_bytes(h.to_bytes(4, "big"), "little")


for identifier in IDENTIFIERS:
    print("{%s, \"%s\"}," % (json.dumps(identifier, ensure_ascii=False), one_at_a_time(identifier)))
