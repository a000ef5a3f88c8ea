/*
 * Checks CompressStream and DecompressStream, which store a 32-bit size followed by a bare -lh5-
 * bit stream. Compressed data goes back through our own decoder and, where lhasa is installed,
 * through that program inside an archive built here, so that an error shared by both our halves
 * would show. The Bits class writes streams field by field to reach decoder paths that the
 * compressor would not produce. Refused streams must raise ECorruptFile and leave the destination
 * as it was.
 */
#include "common/streams/lh5_codec.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "common/streams/stream_errors.h"
#include "support/sample_bytes.h"
#include "support/temp_dir.h"

namespace kx {
namespace {

std::string Compress(std::string_view s) {
    std::string out;
    CompressStream(s, out);
    return out;
}

std::string Decompress(std::string_view s, size_t maxSize = kDefaultMaxStreamSize) {
    std::string out;
    DecompressStream(s, out, maxSize);
    return out;
}

struct RoundTripCase {
    const char* name;
    std::string data;
};

// Used for our own decoder and for lhasa alike, so a case added here is tested with both. The
// sizes 8192 and 8193 sit on either side of the window.
std::vector<RoundTripCase> RoundTripCases() {
    return {
        {"empty", ""},
        {"one byte", "x"},
        {"one window of text", test::MixedBytes(8192, 1)},
        {"window plus one", test::MixedBytes(8193, 2)},
        {"window plus one random", test::RandomBytes(8193, 3)},
        {"three bytes", "abc"},
        {"match ending the input", "abcdXabcd_abc"},
        {"repeats at the window's edge", [] {
             // Copies from 8191, 8192 and 8193 bytes back: only the first is
             // inside the window every reader keeps.
             const std::string block = test::RandomBytes(8191, 9);
             // The second block repeats the first at distance 8191. The one after "x" starts 8191
             // + 1 = 8192 bytes behind its nearest copy, and the one after "yz" 8193. Being
             // random, the block offers no long match closer by.
             return block + block + "x" + block + "yz" + block;
         }()},
        {"long run", std::string(300000, 'a')},
        {"megabyte mixed", test::MixedBytes(1 << 20, 4)},
        {"megabyte random", test::RandomBytes(1 << 20, 5)},
        {"all byte values", [] {
             std::string s;
             // The first round runs through 0 to 255, the second through the even values twice,
             // and so on, so the byte statistics change along the 16384 bytes.
             for (int r = 0; r < 64; ++r)
                 for (int b = 0; b < 256; ++b) s.push_back(static_cast<char>(b * (r + 1)));
             return s;
         }()},
    };
}

TEST(Lh5Codec, RoundTripsExactly) {
    for (const auto& c : RoundTripCases()) {
        const std::string packed = Compress(c.data);
        EXPECT_EQ(Decompress(packed), c.data) << c.name;
    }
}

TEST(Lh5Codec, EmptyInputIsSizeZeroAndOneEmptyBlock) {
    // 16-bit count 0, empty code-length, character and position tables
    // (52 bits), then the end padding: 7 zero bytes.
    EXPECT_EQ(Compress(""), std::string(4 + 7, '\0'));
    // A size of zero is complete without a block, so the decoder must not ask for one.
    EXPECT_EQ(Decompress(std::string(4, '\0')), "");
}

TEST(Lh5Codec, SizeFieldIsLittleEndianLength) {
    const std::string packed = Compress(std::string(0x010203, 'z'));
    // The length has to be passed because the literal contains a zero byte, where the string would
    // otherwise end.
    EXPECT_EQ(packed.substr(0, 4), std::string("\x03\x02\x01\x00", 4));
}

TEST(Lh5Codec, AppendsToWhatDestHolds) {
    std::string dest = "head";
    CompressStream("payload payload payload", dest);
    EXPECT_EQ(dest.substr(0, 4), "head");
    std::string plain = "pre";
    DecompressStream(std::string_view(dest).substr(4), plain);
    EXPECT_EQ(plain, "prepayload payload payload");
}

TEST(Lh5Codec, LongRunsUseFullLengthMatches) {
    // One literal, then 3000 copies of 256 bytes (length code 509) at
    // distance 1, all in one block. Two character codes of 1 bit, one
    // position code of 0 bits: 64 bits of tables, 3001 bits of codes and 7
    // of padding, 384 bytes after the size.
    const std::string data(1 + 256 * 3000, '\0');
    const std::string packed = Compress(data);
    // 64 + 3001 + 7 = 3072 bits are exactly 384 bytes. Shorter matches or a second block would
    // need more, so a loss of match length shows up here even though the data still round-trips.
    EXPECT_EQ(packed.size(), 4u + 384u);
    EXPECT_EQ(Decompress(packed), data);
}

TEST(Lh5Codec, BlocksChangeWithoutLoss) {
    // Text compresses to ~3 bytes per match code; 2 MB fill the 16 KiB code
    // buffer many times.
    const std::string data = test::MixedBytes(2 << 20, 6);
    EXPECT_EQ(Decompress(Compress(data)), data);
}

TEST(Lh5Codec, CallsOnManyThreadsAtOnceAgree) {
    const std::string data = test::MixedBytes(300000, 7);
    const std::string expected = Compress(data);
    std::vector<std::thread> threads;
    // One int per thread, and not vector<bool>, whose elements share bytes: threads that write
    // neighbouring flags would race.
    std::vector<int> ok(6, 0);
    for (size_t t = 0; t < ok.size(); ++t) {
        // The index is captured by value because the loop changes t while the thread runs. The
        // rest is captured by reference and outlives the threads, which are joined before ok is
        // read.
        threads.emplace_back([&, t] {
            for (int i = 0; i < 3; ++i) {
                const std::string packed = Compress(data);
                ok[t] += packed == expected && Decompress(packed) == data;
            }
        });
    }
    for (auto& th : threads) th.join();
    for (int v : ok) EXPECT_EQ(v, 3);
}

// ---- lhasa reads what we write -------------------------------------------

std::uint16_t Crc16(std::string_view data) {
    // Reflected CRC-16 with polynomial 0xA001 and start value 0, the checksum LHA headers carry
    // for the unpacked data.
    std::uint16_t crc = 0;
    for (unsigned char b : data) {
        crc ^= b;
        for (int i = 0; i < 8; ++i) crc = (crc & 1) ? (crc >> 1) ^ 0xA001 : crc >> 1;
    }
    return crc;
}

void PutLE(std::string& out, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>(v >> (8 * i)));
}

// An LHA archive with one level-0 member holding our bare -lh5- stream.
std::string LzhArchive(const std::string& name, std::string_view plain, std::string_view lh5) {
    std::string h = "-lh5-";
    PutLE(h, static_cast<std::uint32_t>(lh5.size()), 4);
    PutLE(h, static_cast<std::uint32_t>(plain.size()), 4);
    PutLE(h, 0x58A86000, 4);  // DOS time stamp 2024-05-08
    h.push_back(0x20);         // attribute
    h.push_back(0);            // header level
    h.push_back(static_cast<char>(name.size()));
    h += name;
    PutLE(h, Crc16(plain), 2);
    unsigned sum = 0;
    // The sum covers the header from the method name to the CRC. The size and checksum bytes are
    // put in front afterwards and count in neither value. For "member.bin" the size is 22 + 10 =
    // 32; it must fit in one byte.
    for (unsigned char c : h) sum += c;
    std::string archive;
    archive.push_back(static_cast<char>(h.size()));
    archive.push_back(static_cast<char>(sum & 0xFF));
    archive += h;
    archive += lh5;
    // A zero where the next header's size would stand ends the archive.
    archive.push_back('\0');
    return archive;
}

bool HaveProgram(const char* name) {
    return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0;
}

TEST(Lh5Codec, LhasaExtractsOurStreamByteExact) {
    if (!HaveProgram("lhasa")) GTEST_SKIP() << "lhasa is not installed";
    test::TempDir dir;
    for (const auto& c : RoundTripCases()) {
        const std::string packed = Compress(c.data);
        const auto archive = dir / "test.lzh";
        const auto out = dir / "out.bin";
        // Drops our four-byte size field, which is not part of the -lh5- data; the archive header
        // carries the size instead.
        test::WriteFile(archive, LzhArchive("member.bin", c.data, std::string_view(packed).substr(4)));
        const std::string cmd = "lhasa pq '" + archive.string() + "' > '" + out.string() + "'";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << c.name;
        EXPECT_EQ(test::ReadFile(out), c.data) << c.name;
    }
}

// ---- damaged streams -------------------------------------------------------

// Builds bit streams by hand: fields most significant bit first.
class Bits {
public:
    explicit Bits(std::int32_t size) { PutLE(out_, static_cast<std::uint32_t>(size), 4); }
    // Appends the low n bits of v, so Put(3, 1) adds 0, 0, 1. The accumulator needs no reset after
    // a full byte, since eight more shifts push the old bits out.
    Bits& Put(int n, unsigned v) {
        for (int i = n - 1; i >= 0; --i) {
            acc_ = static_cast<unsigned char>(acc_ << 1 | ((v >> i) & 1));
            if (++bits_ == 8) {
                out_.push_back(static_cast<char>(acc_));
                bits_ = 0;
            }
        }
        return *this;
    }
    // A block header whose three tables each have a single symbol (0-bit codes).
    Bits& SingleCodeBlock(unsigned count, unsigned c, unsigned p) {
        // In each table a count of 0 says that a single symbol follows, and codes for it then take
        // no bits. The order is block count, code-length table, characters, positions.
        return Put(16, count).Put(5, 0).Put(5, 0).Put(9, 0).Put(9, c).Put(4, 0).Put(4, p);
    }
    std::string Done() {
        std::string s = out_;
        // Moves a partial byte up to the top and fills it with zero bits. The members stay
        // unchanged.
        if (bits_) s.push_back(static_cast<char>(acc_ << (8 - bits_)));
        return s;
    }

private:
    std::string out_;
    unsigned char acc_ = 0;
    int bits_ = 0;
};

TEST(Lh5Codec, ZeroBitCodesDecode) {
    // Legal and tiny: a literal block, then a block of 256-byte copies.
    const std::string s =
        Bits(1 + 3 * 256).SingleCodeBlock(1, 'q', 0).SingleCodeBlock(3, 509, 0).Done();
    // Symbol 509 stands for a copy of 256 bytes and position 0 for distance 1. Three such codes
    // repeat the one literal 768 times and read nothing from the stream.
    EXPECT_EQ(Decompress(s), std::string(1 + 3 * 256, 'q'));
}

TEST(Lh5Codec, DamagedStreamsAreRefusedCleanly) {
    struct Case {
        const char* name;
        std::string stream;
        size_t maxSize = kDefaultMaxStreamSize;
    };
    // Code lengths must fill the code space exactly: three 1-bit codes claim 3/2 of it, and
    // lengths 1 and 2 only 3/4. Out-of-range cases use the first value past the end, such as
    // character symbol 510 after 509 or position 14 after 13. The zero run asks for 20 + 511 = 531
    // entries in a table of 500. The copy before the start uses position 1, which is distance 2,
    // with no output yet.
    const Case cases[] = {
        {"shorter than the size field", std::string("\x01\x00", 2)},
        {"negative size", std::string("\xFF\xFF\xFF\xFF", 4) + std::string(8, '\0')},
        {"size over the limit", Bits(1 << 20).SingleCodeBlock(1, 'a', 0).Done(), 1000},
        {"no bits at all", Bits(10).Done()},
        {"block of zero codes", Bits(5).SingleCodeBlock(0, 'a', 0).Done()},
        {"too many code-length lengths", Bits(5).Put(16, 1).Put(5, 20).Done()},
        {"single code-length code out of range", Bits(5).Put(16, 1).Put(5, 0).Put(5, 19).Done()},
        {"code-length table over-subscribed",
         Bits(5).Put(16, 1).Put(5, 3).Put(3, 1).Put(3, 1).Put(3, 1).Put(2, 0).Done()},
        {"code-length table incomplete", Bits(5).Put(16, 1).Put(5, 2).Put(3, 1).Put(3, 2).Done()},
        {"code length over 16", Bits(5).Put(16, 1).Put(5, 1).Put(16, 0xFFFF).Done()},
        {"code-length table of zeros",
         Bits(5).Put(16, 1).Put(5, 3).Put(3, 0).Put(3, 0).Put(3, 0).Put(2, 3).Done()},
        {"too many character lengths", Bits(5).Put(16, 1).Put(5, 0).Put(5, 0).Put(9, 511).Done()},
        {"single character code out of range",
         Bits(5).Put(16, 1).Put(5, 0).Put(5, 0).Put(9, 0).Put(9, 510).Done()},
        {"character zero run past the table",
         Bits(5).Put(16, 1).Put(5, 0).Put(5, 2).Put(9, 500).Put(9, 511).Done()},
        {"single position code out of range",
         Bits(5).Put(16, 1).Put(5, 0).Put(5, 0).Put(9, 0).Put(9, 'a').Put(4, 0).Put(4, 14).Done()},
        {"copy from before the start", Bits(3).SingleCodeBlock(1, 256, 1).Done()},
        {"runs out of blocks", Bits(10).SingleCodeBlock(5, 'a', 0).Done()},
        // Claims 200 MB, produces one block's 16 MB and then has no bits left.
        {"small stream claiming a huge size", Bits(200 << 20).SingleCodeBlock(1, 'a', 0)
                                                   .SingleCodeBlock(65535, 509, 0).Done()},
    };
    for (const auto& c : cases) {
        // Some streams fail after output has begun: "runs out of blocks" yields five of its ten
        // bytes first. None of them may reach dest.
        std::string dest = "kept";
        try {
            DecompressStream(c.stream, dest, c.maxSize);
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const ECorruptFile& e) {
            EXPECT_STREQ(e.what(), "Compressed file is corrupt") << c.name;
        }
        EXPECT_EQ(dest, "kept") << c.name;
    }
}

TEST(Lh5Codec, RandomMutationsGiveOnlyCleanErrors) {
    const std::string data = test::MixedBytes(40000, 8);
    const std::string packed = Compress(data);
    std::mt19937 rng(12345);
    int refused = 0;
    for (int round = 0; round < 3000; ++round) {
        std::string s = packed;
        // The third kind leaves the four size bytes alone and damages the bit stream, while the
        // last one touches the size field only.
        switch (round % 4) {
            case 0: s[rng() % s.size()] ^= static_cast<char>(1 << rng() % 8); break;
            case 1: s.resize(rng() % s.size()); break;
            case 2:
                for (int i = 0; i < 8; ++i) s[4 + rng() % (s.size() - 4)] = static_cast<char>(rng());
                break;
            default: s[rng() % 4] = static_cast<char>(rng()); break;
        }
        try {
            const std::string out = Decompress(s, 1 << 20);
            // The stream has no checksum, so damaged input may decode without an error to other
            // bytes. Only the size limit can be checked here, not the contents.
            EXPECT_LE(out.size(), size_t{1} << 20);
        } catch (const ECorruptFile&) {
            ++refused;
        }
    }
    EXPECT_GT(refused, 0);
}

}  // namespace
}  // namespace kx
