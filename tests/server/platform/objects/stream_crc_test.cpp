// Checksum texts of documents, the marker search, the balanced tree and the
// property time list of the cached reads.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include "common/text/time_utils.h"
#include "server/platform/objects/balanced_tree.h"
#include "server/platform/objects/property_time_list.h"
#include "server/platform/objects/stream_crc.h"

namespace kx {
namespace {

// Feeds small in-memory inputs to the helpers of the cached reads and compares the results with
// fixed values. The checksum is taken both from a stream and straight from the bytes, and the two
// routes must agree. The searches return byte offsets, or -1 when nothing matches. The tree test
// brings its own integer item type, which tells the tree how to order and copy items.
TEST(StreamCrc, TextIsTheChecksumInMemoryOrder) {
    // The CRC-32 of "123456789" is the number CBF43926; written lowest byte first, as it lies in
    // little-endian memory, it reads 26 39 F4 CB.
    struct Case { std::string bytes; const char* text; } cases[] = {
        {"", "00000000"},
        {"123456789", "2639F4CB"},
    };
    for (const auto& c : cases) {
        std::istringstream in(c.bytes);
        std::string text;
        StreamCRC32Hex(in, text);
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(DataCRC32Hex(c.bytes), c.text);
    }
    // Longer than one read piece.
    std::string big(10000, 'x');
    std::istringstream in(big);
    std::string text;
    StreamCRC32Hex(in, text);
    EXPECT_EQ(text, DataCRC32Hex(big));
}

TEST(StreamFindText, FindsFromTheStartPosition) {
    // One stream serves all six searches, so a search that ran to the end without a match must not
    // spoil the next one.
    std::istringstream in("abc MARK def mark");
    EXPECT_EQ(StreamFindText(in, "MARK", 0, false), 4);
    EXPECT_EQ(StreamFindText(in, "MARK", 5, false), -1);
    EXPECT_EQ(StreamFindText(in, "MARK", 5, true), 13);
    EXPECT_EQ(StreamFindText(in, "MARK", 999, false), 4);  // past the end: from 0
    EXPECT_EQ(StreamFindText(in, "", 3, false), 3);
    EXPECT_EQ(StreamFindText(in, "markx", 0, true), -1);
}

// Stored documents are bytes: bytes that are no UTF-8 never stop a search,
// and letters compare by the windows-1250 case rules ("Č" is 0xC8, "č" 0xE8).
TEST(StreamFindText, ComparesBytesByWindows1250CaseRules) {
    const std::string pdf("%PDF-1.4\n\xe2\xe3\xcf\xd3\n<<marker>>");
    // The bytes are windows-1250 while the searched text is UTF-8. The letter E after a high byte
    // is written \x45 or \x65, because a hex escape would swallow a plain E as one more digit.
    // Offsets count bytes: in the first document 9 bytes of header line, 4 high bytes, a line feed
    // and "<<" put the marker at 16.
    struct Case {
        std::string bytes;
        const char* text;
        bool ignoreCase;
        int64_t found;
    } cases[] = {
        {pdf, "MARKER", true, 16},
        {pdf, "marker", false, 16},
        {pdf, "MARKER", false, -1},
        {"abc \xc8\x45\x53KY text", "česky", true, 4},
        {"abc \xe8\x65sky text", "ČESKY", true, 4},
        {"abc \xe8\x65sky text", "česky", false, 4},
        {"abc \xe8\x65sky text", "Česky", false, -1},
        {"\x8a\x9a \xa9", "šŠ", true, 0},  // "Š" 0x8A, "š" 0x9A
        {"\xa9\xa5\xb9", "©ą", true, 0},  // "©" has no case, "Ą" 0xA5 folds to "ą" 0xB9
        {std::string("\xff\x00\x80 end", 7), "END", true, 4},
        {"\xc3\x84hnlich", "Ähnlich", true, -1},  // UTF-8 bytes are not windows-1250 "Ä"
        {"\xc4hnlich", "ähnlich", true, 0},
    };
    for (const Case& c : cases) {
        std::istringstream in(c.bytes);
        EXPECT_EQ(StreamFindText(in, c.text, 0, c.ignoreCase), c.found) << c.text;
    }
}

struct IntItem : TBinTreeItem {
    explicit IntItem(int k) : key(k) {}
    // The sign is that of the other key minus this one: positive when the other item is larger.
    // The cast needs a tree that holds nothing but IntItem.
    int Compare(const TBinTreeItem& o) const override { return static_cast<const IntItem&>(o).key - key; }
    void CopyTo(TBinTreeItem& o) const override { static_cast<IntItem&>(o).key = key; }
    int key;
};

TEST(BalancedTree, AscendingKeysStayBalanced) {
    TBinTree tree;
    // Without rebalancing, rising keys would form a chain of height 7 with 1 at the root; seven
    // balanced items fit in height 3 with 4 on top.
    for (int k = 1; k <= 7; ++k) {
        std::unique_ptr<TBinTreeItem> item = std::make_unique<IntItem>(k);
        bool found = false, grew = false;
        TBinTreeItem* existing = nullptr;
        tree.Insert(item, tree.Root, found, grew, existing);
        EXPECT_FALSE(found);
    }
    EXPECT_EQ(tree.Height(), 3);
    EXPECT_EQ(static_cast<IntItem&>(*tree.Root).key, 4);
    std::unique_ptr<TBinTreeItem> again = std::make_unique<IntItem>(5);
    bool found = false, grew = false;
    TBinTreeItem* existing = nullptr;
    tree.Insert(again, tree.Root, found, grew, existing);
    EXPECT_TRUE(found);
    ASSERT_NE(existing, nullptr);
    EXPECT_EQ(static_cast<IntItem*>(existing)->key, 5);
    EXPECT_NE(again, nullptr);  // handed back
    EXPECT_EQ(TBinTree().Find(IntItem(1)), nullptr);
    // Descending and zigzag orders too.
    TBinTree other;
    // 12 arrives between 10 and 15, just after 15 went in below 10, so a single rotation is not
    // enough there.
    for (int k : {50, 40, 30, 20, 10, 15, 12, 13, 45, 44}) {
        std::unique_ptr<TBinTreeItem> item = std::make_unique<IntItem>(k);
        other.Insert(item, other.Root, found, grew, existing);
    }
    // When sibling heights differ by at most one, height 5 takes at least 12 items, so these ten
    // must fit in 4.
    EXPECT_LE(other.Height(), 4);
    for (int k : {50, 40, 30, 20, 10, 15, 12, 13, 45, 44}) EXPECT_NE(other.Find(IntItem(k)), nullptr) << k;
    EXPECT_EQ(other.Find(IntItem(11)), nullptr);
}

TEST(PropertyTimeList, LoadsLinesAndKeepsTheFirstTime) {
    TPropertyList list;
    // Covers both line endings, an empty line, a negative id and a repeated id: 12 counts once,
    // which leaves two entries.
    list.LoadFromText("12=2024-01-02 03:04:05\r\n\n-1=2020-01-01 00:00:00\n12=2025-01-01 00:00:00\n");
    EXPECT_EQ(list.Count(), 2u);
    TDateTime t = 0;
    ASSERT_TRUE(list.Find(12, t));
    EXPECT_EQ(DateTimeToDEF_DateTimeFormat(t), "2024-01-02 03:04:05");
    ASSERT_TRUE(list.Find(-1, t));
    // A failed lookup must leave the caller's time as it was, so a recognizable value is put there
    // first.
    t = 42;
    EXPECT_FALSE(list.Find(7, t));
    EXPECT_EQ(t, 42);
    TPropertyList bad;
    EXPECT_THROW(bad.LoadFromText("no equals sign\n"), EPropertyListError);
    EXPECT_THROW(bad.LoadFromText("x=2024-01-01 00:00:00\n"), EPropertyListError);
}

}  // namespace
}  // namespace kx
