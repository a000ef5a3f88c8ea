/*
 * Pins down the byte format and the failure behaviour of THKStreams, a container of named byte
 * strings. A saved container is two flag bytes and a body of signature, entry count and entries;
 * the body may be compressed, encrypted or both. Some tests save and reload through the class,
 * while others build the bytes by hand from LE16, LE32 and Entry, so that writer and reader are
 * held to a fixed layout and not just to each other. An encrypted body needs Key or OnAskForKey
 * set before LoadFromStream. ExpectRefused feeds in broken bytes and checks that the old contents
 * survive.
 */
#include "common/streams/hk_streams.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "common/streams/blowfish.h"
#include "common/streams/lh5_codec.h"
#include "common/streams/stream_errors.h"
#include "support/sample_bytes.h"

namespace kx {
namespace {

const std::string kSignature("\x01\x02\x03\x04\x05\x06\x07\x08", 8);

// Shifts the value as unsigned, so the damage cases can write negative numbers too: -5 becomes FB
// FF FF FF, low byte first.
std::string LE32(std::int32_t v) {
    std::string s;
    for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>(static_cast<std::uint32_t>(v) >> (8 * i)));
    return s;
}

std::string LE16(std::uint16_t v) { return {static_cast<char>(v), static_cast<char>(v >> 8)}; }

// One entry on the wire is a 16-bit name length, the name, a 32-bit data length and the data, so
// Entry("a", "1") takes 2 + 1 + 4 + 1 = 8 bytes. Nothing is converted here: a non-ASCII name must
// be passed as its windows-1250 bytes.
std::string Entry(const std::string& name, const std::string& data) {
    return LE16(static_cast<std::uint16_t>(name.size())) + name + LE32(static_cast<std::int32_t>(data.size())) + data;
}

// Collects the names in index order, so one comparison checks count, order and spelling together.
std::vector<std::string> Names(const THKStreams& c) {
    std::vector<std::string> names;
    for (int i = 0; i < c.Count(); ++i) names.push_back(c.Name(i));
    return names;
}

TEST(HKStreams, EmptyContainerStoredIsFlagsSignatureAndCount) {
    THKStreams c;
    c.Compressed = false;
    // Two flag bytes, eight of signature and four of count give the 14 bytes expected below.
    EXPECT_EQ(c.SaveToString(), std::string("  ", 2) + kSignature + LE32(0));
    EXPECT_EQ(c.SaveToString().size(), 14u);

    THKStreams packed;  // compressed by default
    const std::string bytes = packed.SaveToString();
    EXPECT_EQ(bytes.substr(0, 2), "& ");
    THKStreams back;
    // Loading replaces the contents and does not merge into them: "old" has to be gone although
    // the loaded container brings no entries.
    back.AddStream("old", "entry");
    back.LoadFromStream(bytes);
    EXPECT_EQ(back.Count(), 0);
    EXPECT_TRUE(back.Compressed);
}

TEST(HKStreams, EntriesAreWrittenInCaseInsensitiveNameOrder) {
    THKStreams c;
    c.Compressed = false;
    c.AddStream("b", "2");
    c.AddStream("A", "1");
    c.AddStream("c", "3");
    EXPECT_EQ(c.SaveToString(), std::string("  ", 2) + kSignature + LE32(3) + Entry("A", "1") +
                                    Entry("b", "2") + Entry("c", "3"));
    std::string dest;
    EXPECT_TRUE(c.GetStream("B", dest));
    EXPECT_EQ(dest, "2");
}

TEST(HKStreams, FirstOfARepeatedNameStays) {
    THKStreams c;
    c.AddStream("x", "first");
    c.AddStream("X", "second");
    std::string taken = "adopted";
    // AdoptStream has to empty its source even when the name is already present and the data is
    // dropped, so the caller finds the string in the same state either way.
    c.AdoptStream("x", std::move(taken));
    EXPECT_TRUE(taken.empty());
    ASSERT_EQ(c.Count(), 1);
    EXPECT_EQ(c.Data(0), "first");

    // Also when a container holds the name twice.
    const std::string raw = std::string("  ", 2) + kSignature + LE32(2) + Entry("dup", "one") + Entry("DUP", "two");
    THKStreams loaded;
    loaded.LoadFromStream(raw);
    ASSERT_EQ(loaded.Count(), 1);
    EXPECT_EQ(loaded.Data(0), "one");
}

TEST(HKStreams, RoundTripsEveryFlagCombination) {
    const std::string big = test::MixedBytes(300000, 11);
    for (bool compressed : {false, true}) {
        for (bool encrypted : {false, true}) {
            THKStreams c;
            c.Compressed = compressed;
            c.Encrypted = encrypted;
            c.Key = "heslo ěščř";
            c.AddStream("QUERYRESULT", big);
            c.AddStream("empty", "");
            c.AddStream("Sestava č. 1.html", "<p>ahoj</p>");
            const std::string bytes = c.SaveToString();
            EXPECT_EQ(bytes[0], compressed ? '&' : ' ');
            EXPECT_EQ(bytes[1], encrypted ? '*' : ' ');

            THKStreams back;
            // Starts from the opposite value, so the check after loading can pass only if
            // LoadFromStream sets Compressed from the flag byte.
            back.Compressed = !compressed;
            back.Key = "heslo ěščř";
            back.LoadFromStream(bytes);
            EXPECT_EQ(back.Compressed, compressed);
            EXPECT_EQ(back.Encrypted, encrypted);
            // The order ignores case. Compared as bytes, "QUERYRESULT" would come before "empty",
            // because 'Q' is 0x51 and 'e' is 0x65.
            EXPECT_EQ(Names(back), (std::vector<std::string>{"empty", "QUERYRESULT", "Sestava č. 1.html"}));
            EXPECT_EQ(*back.FindStream("queryresult"), big);
            EXPECT_EQ(*back.FindStream("EMPTY"), "");
        }
    }
}

TEST(HKStreams, NamesAreWindows1250OnTheWire) {
    THKStreams c;
    c.Compressed = false;
    c.AddStream("č", "d");
    // The UTF-8 name has two bytes but its windows-1250 form has one, so the length field must
    // count the converted name: 1, not 2.
    EXPECT_EQ(c.SaveToString(), std::string("  ", 2) + kSignature + LE32(1) + Entry("\xE8", "d"));
}

TEST(HKStreams, ProtocolPayloadIsRecognisedAndUnpacked) {
    THKStreams c;
    c.AddStream("1", "stream data of a reply");
    const std::string payload = c.SaveToString();
    EXPECT_TRUE(THKStreams::IsContainer(payload));

    THKStreams plain;
    plain.Compressed = false;
    plain.AddStream("1", "x");
    EXPECT_TRUE(THKStreams::IsContainer(plain.SaveToString()));

    THKStreams in;
    in.LoadFromStream(payload);
    std::string dest;
    ASSERT_TRUE(in.GetStream("1", dest));
    EXPECT_EQ(dest, "stream data of a reply");
}

TEST(HKStreams, IsContainerLooksAtFlagAndSignatureOnly) {
    struct Case {
        std::string bytes;
        bool expected;
    };
    // A leading '&' is enough by itself, because the signature of a compressed container lies
    // inside the packed body and cannot be compared without unpacking. Otherwise the eight bytes
    // after the flags decide, and the first flag may be something other than a space, as "x*"
    // shows. Seven matching bytes are too few.
    const Case cases[] = {
        {"", false},
        {"&", true},
        {"&garbage", true},
        {"  " + kSignature, true},
        {"x*" + kSignature + "more", true},
        {" *" + kSignature.substr(0, 7), false},
        {"  \x01\x02\x03\x04\x05\x06\x07\x09", false},
        {"plain document text", false},
    };
    for (const auto& c : cases) EXPECT_EQ(THKStreams::IsContainer(c.bytes), c.expected) << c.bytes;

    THKStreams garbage;
    // A true result from IsContainer is no promise that the load succeeds; callers still have to
    // expect ECorruptFile.
    EXPECT_THROW(garbage.LoadFromStream("&garbage that is no stream"), ECorruptFile);
}

TEST(HKStreams, MissingEntryLeavesDestAlone) {
    THKStreams c;
    c.AddStream("a", "1");
    // Filled beforehand, so that a failed lookup which cleared or overwrote it would be noticed.
    std::string dest = "unchanged";
    EXPECT_FALSE(c.GetStream("b", dest));
    EXPECT_FALSE(c.GetStream("", dest));
    EXPECT_EQ(dest, "unchanged");
    // An empty name is skipped without an exception, and the count stays at the one entry added
    // above.
    c.AddStream("", "ignored");
    EXPECT_EQ(c.Count(), 1);
    c.ClearStreams();
    EXPECT_EQ(c.Count(), 0);
}

TEST(HKStreams, EncryptedContainerNeedsItsKey) {
    THKStreams c;
    c.Encrypted = true;
    c.Key = "secret";
    c.AddStream("doc", "confidential");
    const std::string bytes = c.SaveToString();
    EXPECT_EQ(bytes.find("confidential"), std::string::npos);

    int corruptCalls = 0;
    THKStreams noKey;
    // Neither Key nor OnAskForKey is set here. The callback runs once, and the exception is still
    // thrown; handling OnCorrupt does not swallow the error.
    noKey.OnCorrupt = [&](THKStreams&) { ++corruptCalls; };
    EXPECT_THROW(noKey.LoadFromStream(bytes), ECorruptFile);
    EXPECT_EQ(corruptCalls, 1);

    THKStreams wrongKey;
    // Keys differ by case although entry names do not. The failed load also leaves Key as the
    // caller set it.
    wrongKey.Key = "Secret";
    EXPECT_THROW(wrongKey.LoadFromStream(bytes), ECorruptFile);
    EXPECT_EQ(wrongKey.Key, "Secret");

    THKStreams asks;
    // OnAskForKey wins over a Key that is already set, and the key it returned is kept in Key
    // after the load.
    asks.Key = "ignored";
    asks.OnAskForKey = [](THKStreams&) { return std::string("secret"); };
    asks.LoadFromStream(bytes);
    EXPECT_EQ(asks.Key, "secret");
    EXPECT_TRUE(asks.Encrypted);
    EXPECT_EQ(*asks.FindStream("doc"), "confidential");
}

TEST(HKStreams, EncryptedWithoutKeyWritesPlainAndWeakKeyWritesNothing) {
    THKStreams c;
    c.Encrypted = true;
    c.AddStream("a", "b");
    // The flag byte tells how the body was written, not what Encrypted asked for, so it is a space
    // when Key is empty.
    EXPECT_EQ(c.SaveToString()[1], ' ');

    c.Key = "key2031";  // weak: its schedule repeats an S-box value
    std::string dest = "before";
    // The refusal has to come before anything is appended, or dest would be left with the start of
    // a container.
    EXPECT_THROW(c.SaveToStream(dest), EKeyRefused);
    EXPECT_EQ(dest, "before");
}

TEST(HKStreams, WriteLimitsAreRefused) {
    THKStreams c;
    // The name length is a 16-bit field. 65535 is the largest it can hold, and 65536 would be
    // written as 0, which would make a reader take the name's bytes for the data size.
    EXPECT_THROW(c.AddStream(std::string(65536, 'n'), "x"), EStreamError);
    EXPECT_NO_THROW(c.AddStream(std::string(65535, 'n'), "x"));
    // 0xC3 opens a two-byte UTF-8 sequence that has no second byte, so the name fails in
    // conversion and not at the length limit.
    EXPECT_THROW(c.AddStream("bad \xC3", "x"), EConvertError);
}

// ---- names and keys in windows-1250 ----------------------------------------

TEST(HKStreams, NamesOutsideWindows1250AreRefused) {
    THKStreams c;
    c.AddStream("keep", "1");
    for (const std::string name : {"日本", "中国", "plán ☃", "Ωmega"}) {
        try {
            c.AddStream(name, "x");
            ADD_FAILURE() << name << ": accepted";
        } catch (const EStreamError& e) {
            EXPECT_NE(std::string(e.what()).find("windows-1250"), std::string::npos) << e.what();
        }
        std::string data = "adopted";
        EXPECT_THROW(c.AdoptStream(name, std::move(data)), EStreamError) << name;
        // Looking up a name that cannot be converted gives null and does not throw, unlike adding
        // it.
        EXPECT_EQ(c.FindStream(name), nullptr) << name;
    }
    EXPECT_EQ(Names(c), std::vector<std::string>{"keep"});
    EXPECT_EQ(c.FindStream("??"), nullptr);
}

TEST(HKStreams, KeysOutsideWindows1250AreRefused) {
    // What a key of "??" encrypts; "日本" and "中国" must not open it.
    THKStreams question;
    question.Encrypted = true;
    question.Key = "??";
    question.AddStream("doc", "secret");
    const std::string bytes = question.SaveToString();

    for (const std::string key : {"日本", "中国"}) {
        THKStreams writer;
        writer.Encrypted = true;
        writer.Key = key;
        writer.AddStream("doc", "secret");
        std::string dest = "before";
        try {
            writer.SaveToStream(dest);
            ADD_FAILURE() << key << ": saved";
        } catch (const EKeyRefused& e) {
            EXPECT_NE(std::string(e.what()).find("windows-1250"), std::string::npos) << e.what();
        }
        EXPECT_EQ(dest, "before");

        THKStreams reader;
        reader.Key = key;
        reader.AddStream("keep", "1");
        EXPECT_THROW(reader.LoadFromStream(bytes), EKeyRefused) << key;
        EXPECT_EQ(Names(reader), std::vector<std::string>{"keep"});
        EXPECT_EQ(reader.Key, key);

        THKStreams asks;
        asks.OnAskForKey = [&](THKStreams&) { return key; };
        EXPECT_THROW(asks.LoadFromStream(bytes), EKeyRefused) << key;
    }
}

TEST(HKStreams, NamesMatchWithoutRegardToCaseByWindows1250Rules) {
    struct Case {
        std::string first, second;
        bool same;
    };
    // Letters pair up one to one within windows-1250. Accents count, so "č" and "c" are two names,
    // and "ß" is not expanded to "SS". A wrong pairing would show as a dropped or a doubled entry.
    const Case cases[] = {
        {"Č", "č", true},
        {"ŽLUŤOUČKÝ KŮŇ.html", "žluťoučký kůň.HTML", true},
        {"ŁÓDŹ", "łódź", true},
        {"Šárka", "šÁRKA", true},
        {"ĽUBICA Ř", "ľubica ř", true},
        {"č", "c", false},
        {"é", "e", false},
        {"ß", "SS", false},
    };
    for (const auto& t : cases) {
        THKStreams c;
        c.Compressed = false;
        c.AddStream(t.first, "first");
        c.AddStream(t.second, "second");
        EXPECT_EQ(c.Count(), t.same ? 1 : 2) << t.first << " / " << t.second;
        ASSERT_NE(c.FindStream(t.second), nullptr) << t.second;
        EXPECT_EQ(*c.FindStream(t.second), t.same ? "first" : "second") << t.second;

        // Reloaded: every name comes back, with the case it was written in.
        THKStreams back;
        back.LoadFromStream(c.SaveToString());
        // When the two names are equal but for case, the spelling of the first is the one that is
        // stored and written.
        std::vector<std::string> expected{t.first};
        if (!t.same) expected.push_back(t.second);
        std::vector<std::string> names = Names(back);
        // Both lists are sorted by bytes, so this check covers the spelling only and does not
        // depend on the container's own order.
        std::sort(names.begin(), names.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(names, expected) << t.first;
    }

    // A container that holds "Č" and "č" keeps the first.
    THKStreams loaded;
    loaded.LoadFromStream(std::string("  ", 2) + kSignature + LE32(2) + Entry("\xC8", "upper") + Entry("\xE8", "lower"));
    ASSERT_EQ(loaded.Count(), 1);
    EXPECT_EQ(loaded.Name(0), "Č");
    EXPECT_EQ(*loaded.FindStream("č"), "upper");
}

// ---- damaged containers ----------------------------------------------------

std::string Stored(const std::string& block) { return std::string("  ", 2) + block; }

// CompressStream appends to its output, so the two flag bytes can be put there first and the
// packed block lands right behind them.
std::string Compressed(const std::string& block) {
    std::string out = "& ";
    CompressStream(block, out);
    return out;
}

class DamagedContainer : public ::testing::Test {
protected:
    // The container gets contents and a Compressed value that differs from the default, so a load
    // that changes state before it has checked the whole input is caught. The encrypted cases
    // depend on the key "k" set here.
    void ExpectRefused(const std::string& bytes, const std::string& what) {
        THKStreams c;
        c.Compressed = false;
        c.Key = "k";
        c.AddStream("keep", "me");
        int calls = 0;
        c.OnCorrupt = [&](THKStreams&) { ++calls; };
        try {
            c.LoadFromStream(bytes);
            ADD_FAILURE() << what << ": accepted";
        } catch (const ECorruptFile& e) {
            EXPECT_STREQ(e.what(), "File is corrupt.") << what;
        }
        EXPECT_EQ(calls, 1) << what;
        // Nothing of the damaged input replaced what the container held.
        EXPECT_EQ(Names(c), std::vector<std::string>{"keep"}) << what;
        EXPECT_FALSE(c.Compressed) << what;
        EXPECT_EQ(c.Key, "k") << what;
    }
};

TEST_F(DamagedContainer, TableOfDamage) {
    // This block has 8 + 4 + 8 + 9 = 29 bytes. Offset 8 is therefore the count and offset 12 the
    // first entry, which is where the cases below cut. The first 14 bytes end just after the first
    // name's length, with the name itself gone.
    const std::string good = kSignature + LE32(2) + Entry("a", "1") + Entry("b", "22");
    struct Case {
        const char* name;
        std::string bytes;
    };
    // Sizes and counts must be checked against the bytes that remain, without adding first. In
    // "data size beyond the input" the data would start at offset 19 of the block, and 19 +
    // 0x7FFFFFF0 no longer fits a signed 32-bit integer, so a check made on the sum could wrap and
    // let the size through.
    const Case cases[] = {
        {"empty", ""},
        {"one byte", " "},
        {"flags only", "  "},
        {"wrong signature", Stored("\x01\x02\x03\x04\x05\x06\x07\x07" + good.substr(8))},
        {"negative count", Stored(kSignature + LE32(-1))},
        {"count beyond the input", Stored(kSignature + LE32(0x7FFFFFFF) + Entry("a", "1"))},
        {"count one too many", Stored(kSignature + LE32(3) + good.substr(12))},
        {"truncated in a name", Stored(good.substr(0, 14))},
        {"truncated in the data", Stored(good.substr(0, good.size() - 1))},
        {"negative data size", Stored(kSignature + LE32(1) + LE16(1) + "a" + LE32(-5) + "xxxxx")},
        {"data size beyond the input", Stored(kSignature + LE32(1) + LE16(1) + "a" + LE32(0x7FFFFFF0))},
        {"name length beyond the input", Stored(kSignature + LE32(1) + LE16(0xFFFF) + "abc")},
        {"compressed, wrong signature inside", Compressed("\x08\x07\x06\x05\x04\x03\x02\x01" + good.substr(8))},
        {"compressed, truncated block inside", Compressed(good.substr(0, good.size() - 3))},
        {"compressed, no stream", "& "},
        {"compressed, negative size", "& " + LE32(-100) + std::string(10, '\0')},
        {"encrypted, not whole blocks", " *" + std::string(13, 'x')},
        {"encrypted, no key supplied", " *" + std::string(16, 'x')},
        {"encrypted, padding longer than the stream", [] {
             std::string block = std::string("1234567") + '\x08';  // the key is "k"
             // Encrypts in place under the key that ExpectRefused sets. Under a different key the
             // last byte, 8, would not come out of decryption, and the case would test something
             // else.
             TBlowfish("k").EncryptBlocks(block.data(), block.size());
             return "&*" + block;
         }()},
    };
    for (const auto& c : cases) ExpectRefused(c.bytes, c.name);
}

// A weak key encrypts nothing: the writer of such a container set the
// encrypted flag over a plain body. It reads back with that key.
TEST(HKStreams, ContainerOfAWeakKeyReadsBackWithThatKey) {
    const std::string weakKey = "key2031";
    const std::string block = kSignature + LE32(2) + Entry("doc", "plain contents") + Entry("\xC8", "");
    for (bool compressed : {false, true}) {
        std::string bytes = compressed ? Compressed(block) : Stored(block);
        // Both helpers write a space as the second flag. Changing it to '*' marks the body as
        // encrypted while its bytes stay plain.
        bytes[1] = '*';

        THKStreams c;
        c.Key = weakKey;
        c.LoadFromStream(bytes);
        EXPECT_TRUE(c.Encrypted);
        EXPECT_EQ(c.Compressed, compressed);
        EXPECT_EQ(c.Key, weakKey);
        EXPECT_EQ(Names(c), (std::vector<std::string>{"doc", "Č"}));
        EXPECT_EQ(*c.FindStream("DOC"), "plain contents");

        THKStreams asks;
        asks.OnAskForKey = [&](THKStreams&) { return weakKey; };
        asks.LoadFromStream(bytes);
        EXPECT_EQ(asks.Key, weakKey);
        EXPECT_EQ(*asks.FindStream("doc"), "plain contents");

        // Writing with the weak key stays refused.
        std::string dest;
        // The load set Encrypted and kept the weak key, so saving the same object again runs into
        // the refusal although reading worked.
        EXPECT_THROW(c.SaveToStream(dest), EKeyRefused);
        EXPECT_TRUE(dest.empty());

        // Any other key takes the plain body for ciphertext, and so does no key.
        for (const std::string other : {"secret", ""}) {
            THKStreams wrong;
            wrong.Key = other;
            EXPECT_THROW(wrong.LoadFromStream(bytes), ECorruptFile) << compressed << " " << other;
        }
    }

    // A real ciphertext is not taken for plain under a weak key.
    THKStreams strong;
    // The reverse case: the body is truly encrypted, so reading it as plain under the weak key has
    // to end in ECorruptFile and not in odd entries.
    strong.Encrypted = true;
    strong.Key = "secret";
    strong.AddStream("doc", "confidential");
    THKStreams weak;
    weak.Key = weakKey;
    EXPECT_THROW(weak.LoadFromStream(strong.SaveToString()), ECorruptFile);
}

TEST_F(DamagedContainer, SizeOverTheLimitIsRefusedBeforeDecoding) {
    THKStreams c;
    c.AddStream("big", std::string(2 << 20, 'z'));
    const std::string bytes = c.SaveToString();
    EXPECT_LT(bytes.size(), 2000u);  // a tiny payload that claims 2 MB
    THKStreams small;
    // Unpacked, the body has 2097152 data bytes plus 21 bytes of signature, count and entry
    // header. That is over this limit of 1048576 and under the 4194304 set next, where the same
    // object loads it after the refusal.
    small.MaxSize = 1 << 20;
    EXPECT_THROW(small.LoadFromStream(bytes), ECorruptFile);
    small.MaxSize = 4 << 20;
    small.LoadFromStream(bytes);
    EXPECT_EQ(small.FindStream("big")->size(), 2u << 20);
}

// Thousands of seeded mutations of real containers: every outcome is a clean
// load or ECorruptFile. Run under AddressSanitizer in CI.
TEST_F(DamagedContainer, RandomMutationsGiveOnlyCleanErrors) {
    std::vector<std::string> originals;
    for (bool compressed : {true, false}) {
        for (bool encrypted : {false, true}) {
            THKStreams c;
            c.Compressed = compressed;
            c.Encrypted = encrypted;
            c.Key = "k";
            c.AddStream("1", test::MixedBytes(6000, 21));
            c.AddStream("QUERYRESULT", "<DATASET><R><C>1</C></R></DATASET>");
            c.AddStream("z", "");
            originals.push_back(c.SaveToString());
        }
    }
    // The fixed seed gives the same number sequence on each run, so a failing round can be
    // repeated.
    std::mt19937 rng(2024);
    int loaded = 0, refused = 0;
    for (int round = 0; round < 4000; ++round) {
        std::string s = originals[round % originals.size()];
        // Each round changes a fresh copy in one of five ways: flipped bits, a cut, an insertion,
        // an overwritten field or a new flag byte. Damage does not pile up over rounds, so s is
        // long enough for the arithmetic below.
        switch (rng() % 5) {
            case 0:
                for (int i = 0, n = 1 + rng() % 4; i < n; ++i) s[rng() % s.size()] ^= static_cast<char>(1 << rng() % 8);
                break;
            case 1: s.resize(rng() % s.size()); break;
            case 2: s.insert(rng() % s.size(), std::string(1 + rng() % 8, static_cast<char>(rng()))); break;
            case 3: {  // a size or count field rewritten near the start of the body
                // Skips the two flags and picks one of the next 40 bytes, where a stored container
                // keeps its count and first sizes. At the very end fewer than four bytes are
                // replaced, so the length stays the same.
                const size_t at = 2 + rng() % std::min<size_t>(s.size() - 2, 40);
                const std::string v = LE32(static_cast<std::int32_t>(rng()));
                s.replace(at, std::min<size_t>(4, s.size() - at), v.substr(0, std::min<size_t>(4, s.size() - at)));
                break;
            }
            default: s[rng() % 2] = static_cast<char>(rng()); break;
        }
        THKStreams c;
        c.Key = "k";
        // Caps what a mutated size field can make the loader produce in a round at 1 MB.
        c.MaxSize = 1 << 20;
        // Catches ECorruptFile alone. An exception of an unrelated type, such as std::bad_alloc,
        // leaves the loop and fails the test.
        try {
            c.LoadFromStream(s);
            ++loaded;
        } catch (const ECorruptFile&) {
            ++refused;
        }
    }
    EXPECT_EQ(loaded + refused, 4000);
    // Guards the test itself: if the mutations stopped doing harm, the sum above would still be
    // 4000.
    EXPECT_GT(refused, 1000);
}

}  // namespace
}  // namespace kx
