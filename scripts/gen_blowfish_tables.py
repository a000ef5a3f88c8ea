#!/usr/bin/env python3
# Prints the table part of src/common/blowfish_tables.cpp.
# Hex digits of pi's fraction: the Blowfish initial P-array and S-boxes.
words = 18 + 4 * 256
bits = words * 32 + 64
one = 1 << bits
def arctan_inv(x):
    total = 0; term = one // x; n = 1; sign = 1; x2 = x * x
    while term:
        total += sign * (term // n)
        term //= x2; n += 2; sign = -sign
    return total
pi = 16 * arctan_inv(5) - 4 * arctan_inv(239)
frac = pi - (3 << bits)
frac >>= 64
vals = [(frac >> (32 * (words - 1 - i))) & 0xFFFFFFFF for i in range(words)]
assert vals[0] == 0x243F6A88 and vals[17] == 0x8979FB1B and vals[18] == 0xD1310BA6, hex(vals[18])
assert vals[-1] == 0x3AC372E6, hex(vals[-1])
def emit(name, arr):
    out = ["const std::uint32_t %s[%d] = {" % (name, len(arr))]
    for i in range(0, len(arr), 6):
        out.append("    " + " ".join("0x%08X," % v for v in arr[i:i+6]))
    out.append("};")
    return "\n".join(out)
print(emit("kInitialP", vals[:18]))
print("const std::uint32_t kInitialS[4][256] = {")
for b in range(4):
    arr = vals[18 + 256*b: 18 + 256*(b+1)]
    print("  {")
    for i in range(0, 256, 6):
        print("    " + " ".join("0x%08X," % v for v in arr[i:i+6]))
    print("  },")
print("};")
