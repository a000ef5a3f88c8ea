#!/usr/bin/env python3
"""Reads a dBase table and its .dbt memo file on its own (not through the
program's reader) and prints it as JSON: the fields as [name, type, size,
decimals] and the records as lists of values (memo texts from the memo
file, character values right-trimmed, all decoded from cp852)."""
import json
import os
import struct
import sys


def memo_text(memo, block, block_size):
    start = block * block_size
    if memo[start:start + 4] == b"\xff\xff\x08\x00":
        length = struct.unpack_from("<I", memo, start + 4)[0]
        return memo[start + 8:start + length]
    end = memo.find(b"\x1a\x1a", start)
    return memo[start:end if end >= 0 else len(memo)]


def main(path):
    data = open(path, "rb").read()
    count, header_size, record_size = struct.unpack_from("<IHH", data, 4)
    fields = []
    at = 32
    while data[at] != 0x0D:
        name = data[at:at + 11].split(b"\0")[0].decode("cp852")
        fields.append([name, chr(data[at + 11]), data[at + 16], data[at + 17]])
        at += 32
    memo = b""
    block_size = 512
    memo_path = os.path.splitext(path)[0] + ".dbt"
    if os.path.exists(memo_path):
        memo = open(memo_path, "rb").read()
        block_size = struct.unpack_from("<H", memo, 20)[0] or 512
    records = []
    for r in range(count):
        at = header_size + r * record_size
        if data[at:at + 1] == b"*":
            continue
        at += 1
        values = []
        for name, kind, size, _ in fields:
            raw = data[at:at + size]
            at += size
            if kind in "MB":
                text = raw.strip()
                values.append(memo_text(memo, int(text), block_size).decode("cp852") if text else None)
            else:
                text = raw.rstrip(b" ").decode("cp852")
                values.append(text if text.strip() else None)
        records.append(values)
    print(json.dumps({"fields": fields, "records": records, "version": data[0], "language": data[29]}))


if __name__ == "__main__":
    main(sys.argv[1])
