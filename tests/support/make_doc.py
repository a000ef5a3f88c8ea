#!/usr/bin/env python3
"""A minimal Word 97 document for the tests of the doc text: one paragraph
of text (windows-1252), a compound file with the WordDocument and 1Table
streams, the text as one piece, with the section, font and style tables
that antiword reads (without them it reads past what the file holds).

Usage: make_doc.py OUT TEXT
"""
import struct, sys

def cfb(streams):
    # streams: list of (name, bytes); each padded to 512-byte sectors (all >= 4096 bytes)
    SECT = 512
    data_sectors = []
    starts = []
    sec = 2  # 0 = FAT, 1 = directory
    for name, b in streams:
        b = b + b'\0' * ((-len(b)) % SECT)
        starts.append(sec)
        n = len(b) // SECT
        data_sectors.append(b)
        sec += n
    total = sec
    fat = [0xFFFFFFFF] * 128
    fat[0] = 0xFFFFFFFD  # FAT sector
    fat[1] = 0xFFFFFFFE  # directory: one sector
    for (name, b), st in zip(streams, starts):
        n = (len(b) + SECT - 1) // SECT
        for i in range(n):
            fat[st + i] = st + i + 1 if i < n - 1 else 0xFFFFFFFE
    # numDirSectors, numFAT, firstDir, transaction, mini cutoff, firstMiniFAT, numMiniFAT, firstDIFAT, numDIFAT
    hdr = b'\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1' + b'\0' * 16
    hdr += struct.pack('<HHHHH', 0x3E, 3, 0xFFFE, 9, 6) + b'\0' * 6
    hdr += struct.pack('<IIIIIIIII', 0, 1, 1, 0, 4096, 0xFFFFFFFE, 0, 0xFFFFFFFE, 0)
    difat = [0] + [0xFFFFFFFF] * 108
    hdr += struct.pack('<109I', *difat)
    assert len(hdr) == 512
    def dirent(name, typ, start, size, left=0xFFFFFFFF, right=0xFFFFFFFF, child=0xFFFFFFFF):
        n = (name + '\0').encode('utf-16-le')
        e = n + b'\0' * (64 - len(n))
        e += struct.pack('<HBB', len(n), typ, 1)
        e += struct.pack('<III', left, right, child)
        e += b'\0' * 16 + b'\0' * 4 + b'\0' * 16
        e += struct.pack('<IIi', start, size, 0)
        assert len(e) == 128
        return e
    # root -> child = entry 1; entry 1 right = entry 2
    d = dirent('Root Entry', 5, 0xFFFFFFFE, 0, child=1)
    d += dirent(streams[0][0], 2, starts[0], len(streams[0][1]), right=2)
    d += dirent(streams[1][0], 2, starts[1], len(streams[1][1]))
    d += b'\0' * (512 - len(d))
    out = hdr + struct.pack('<128I', *fat) + d + b''.join(data_sectors)
    return out

text = sys.argv[2].encode('cp1252') + b'\r'
TEXT_AT = 0x800
ccp = len(text)
# FIB (Word 97, nFib 193, table stream 1Table)
fibbase = struct.pack('<HHHHH', 0xA5EC, 193, 0, 0x0409, 0)
flags = (1 << 9)  # fWhichTblStm
fibbase += struct.pack('<HHHI', flags, 0xBF, 0, 0) + struct.pack('<BBHHII', 0, 0, 0, 0, 0, 0)
fibbase = fibbase[:32]
fibbase += b'\0' * (32 - len(fibbase))
rgw = struct.pack('<H', 14) + b'\0' * 28
lw = [0] * 22
lw[0] = TEXT_AT + ccp + 0x100  # cbMac
lw[3] = ccp  # ccpText
rglw = struct.pack('<H', 22) + struct.pack('<22i', *lw)
n = 93
fclcb = [0] * (n * 2)
# Clx: index 33
table = b''
clx_pieces = struct.pack('<ii', 0, ccp) + struct.pack('<HIH', 0, (TEXT_AT * 2) | 0x40000000, 0)
clx = b'\x02' + struct.pack('<I', len(clx_pieces)) + clx_pieces
def put(index, blob):
    global table
    fclcb[index * 2] = len(table)
    fclcb[index * 2 + 1] = len(blob)
    table += blob
put(33, clx)
# One section over the whole text.
put(6, struct.pack('<ii', 0, ccp) + struct.pack('<HiHi', 0, -1, 0, 0))
# One font.
name = 'Arial\0'.encode('utf-16-le')
ffn = struct.pack('<BHBB', 0, 400, 0, 0) + b'\0' * 10 + b'\0' * 24 + name
ffn = struct.pack('<B', len(ffn)) + ffn
put(15, struct.pack('<HH', 1, 0) + ffn)
# A style sheet without styles: its header only.
stshi = struct.pack('<HHHHHHHH', 0, 0x12, 0, 0, 0, 0, 0, 0) + b'\0' * 2
put(1, struct.pack('<H', len(stshi)) + stshi)
rgfclcb = struct.pack('<H', n) + struct.pack('<%dI' % (n * 2), *fclcb)
fib = fibbase + rgw + rglw + rgfclcb + struct.pack('<H', 0)
word = fib + b'\0' * (TEXT_AT - len(fib)) + text
word += b'\0' * (4096 - len(word)) if len(word) < 4096 else b''
table += b'\0' * (4096 - len(table))
open(sys.argv[1], 'wb').write(cfb([('WordDocument', word), ('1Table', table)]))
