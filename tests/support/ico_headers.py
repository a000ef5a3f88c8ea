# Prints the images of an icon file as its headers describe them, one line
# each: "<width>x<height> bpp=<bits> mask=<0|1>", mask=1 when the bitmap
# holds a colour part and an AND mask of the right sizes. First line: the
# image count.
import struct
import sys

data = open(sys.argv[1], "rb").read()
reserved, kind, count = struct.unpack_from("<HHH", data, 0)
print(f"images={count} type={kind}")
for i in range(count):
    w, h, _, _, planes, bpp, size, offset = struct.unpack_from("<BBBBHHII", data, 6 + 16 * i)
    w, h = w or 256, h or 256
    hsize, bw, bh, bplanes, bbpp, comp, isize = struct.unpack_from("<IiiHHII", data, offset)
    colour_row = (bw * bbpp + 31) // 32 * 4
    mask_row = (bw + 31) // 32 * 4
    ok = (hsize == 40 and bw == w and bh == 2 * h and bbpp == bpp and comp == 0
          and size == 40 + (colour_row + mask_row) * h and offset + size <= len(data))
    print(f"{w}x{h} bpp={bbpp} mask={1 if ok else 0}")
