#!/usr/bin/env python3
"""Reference writer of icon library files (.ILB) and picture-text keys, made
with struct and zlib alone, for comparison with what the client writes.

  ilb_reference.py ilb <data.json> <out.ILB>
  ilb_reference.py crc <file>          prints zlib.crc32 of the file's bytes

data.json: {"lump": text, "entries": [{"db": n, "id": n, "stamp": float,
"name": text, "small": picture text or null, "large": picture text or null}]}
"""
import json
import struct
import sys
import zlib

HEADER = b"ILB Nordwell systems s.r.o v1.0"
SHORT_MAX = 0xFFFF


def short(data: bytes) -> bytes:
    return struct.pack("<H", len(data)) + data


def slot(size: int, text) -> bytes:
    data = text.encode("ascii") if text else b""
    if not data or len(data) > SHORT_MAX:
        return struct.pack("<BB", size, 0) + short(b"")
    return struct.pack("<BB", size, 1) + short(data)


def ilb(data: dict) -> bytes:
    out = HEADER + short(data["lump"].encode("cp1250"))
    out += struct.pack("<i", len(data["entries"]))
    for e in data["entries"]:
        out += struct.pack("<iid", e["db"], e["id"], e["stamp"])
        out += short(e["name"].encode("cp1250"))
        out += slot(0, None) + slot(1, e.get("small")) + slot(2, e.get("large"))
    return out


def main() -> int:
    if sys.argv[1] == "ilb":
        with open(sys.argv[2], encoding="utf-8") as f:
            data = json.load(f)
        with open(sys.argv[3], "wb") as f:
            f.write(ilb(data))
        return 0
    if sys.argv[1] == "crc":
        with open(sys.argv[2], "rb") as f:
            print(zlib.crc32(f.read()))
        return 0
    return 2


if __name__ == "__main__":
    sys.exit(main())
