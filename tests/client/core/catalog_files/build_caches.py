#!/usr/bin/env python3
"""Builds the client's code-list (.rld) and property-value (.pvd) cache files
from the test data with struct alone, independently of the client's writer.

usage: build_caches.py rld|pvd1|pvd2 <output file>
"""
import struct
import sys


def i32(v):
    return struct.pack('<i', v)


def dt(v):
    return struct.pack('<d', v)


def s(text):
    b = text.encode('cp1250')
    return i32(len(b)) + b


# Code lists as the test fills them. The dummy list (7) and the client
# value "_3" are not in the file.
SUBTYPES_5 = [  # sorted by the text of SUBTYPE_ID: "10" before "2"
    (5, 10, 0, 'Vedlejší', 45000.0, 45001.5, 'ANNA', ''),
    (5, 2, 1, 'Hlavní', 45000.0, 45002.25, 'ANNA', 'PETR'),
]
VALUES_5 = [  # sorted by the text of LIST_ID
    ('10', '', 0, 'ZL', 'Žlutá', 'Žlutá barva', 'poznámka\r\nřádek', 2, 45000.0, 45003.5, 'ANNA', 'PETR'),
    ('11', '10', 1, 'SZ', 'Světle žlutá', '', '', 2, 45000.0, 45000.0, 'ANNA', ''),
    ('9', '', 0, 'MO', 'Modrá', '', '', 10, 45000.0, 45001.0, '', ''),
]
LISTS = [
    (5, 'Barvy', 45003.5, SUBTYPES_5, VALUES_5),
    (6, 'Prázdný', 45004.125, [], []),
]


def rld():
    out = b'PAVORA REG_LIST CACHE' + i32(len(LISTS))
    for type_id, name, stamp, subtypes, values in LISTS:
        out += i32(type_id) + s(name) + dt(stamp) + i32(len(subtypes))
        for t, st, sel, nm, ins, lu, ins_un, lu_un in subtypes:
            out += i32(t) + i32(st) + bytes([sel]) + s(nm) + dt(ins) + dt(lu) + s(ins_un) + s(lu_un)
        out += i32(len(values))
        for key, parent, level, short, nm, long_, note, sub, ins, lu, ins_un, lu_un in values:
            out += s(key) + s(parent) + i32(level) + s(short) + s(nm) + s(long_) + s(note)
            out += i32(sub) + dt(ins) + dt(lu) + s(ins_un) + s(lu_un)
    return out


# Property values in list order (a new value goes last whatever its order).
PROPERTIES = [
    (50, 45002.75, [
        (101, 0, 2, 45000.5, 'červená', '', 'ext', 'bin\x01ary'),
        (102, 1, 1, 45002.75, 'modrá', 'x', '', ''),
    ]),
    (51, 0.0, []),
]


def pvd(fmt):
    out = ('QRV PROP_VALUES CACHE V%d    ' % fmt).encode('ascii') + i32(len(PROPERTIES))
    for prop_id, stamp, values in PROPERTIES:
        out += i32(prop_id) + dt(stamp) + i32(len(values))
        for vid, flag, order, lu, data, data_to, ext, binary in values:
            out += i32(vid) + i32(flag) + i32(order) + dt(lu) + s(data) + s(data_to) + s(ext) + s(binary)
    return out


def main():
    kind, target = sys.argv[1], sys.argv[2]
    data = {'rld': rld, 'pvd1': lambda: pvd(1), 'pvd2': lambda: pvd(2)}[kind]()
    with open(target, 'wb') as f:
        f.write(data)


if __name__ == '__main__':
    main()
