// The code lists of a session: the tree of values, the rows of the server
// and the cache file, checked against the file an independent script builds.
#include <gtest/gtest.h>

#include "client/core/caches/catalog_test_files.h"
#include "client/core/records/reg_lists.h"
#include "common/logging/kx_assert.h"
#include "common/text/base64.h"
#include "common/text/code_pages.h"
#include "common/xml/xml_document.h"

namespace kx {
namespace {

// An XML document needs exactly one root element, so the rows are wrapped in one, and callers then
// walk root().children() as they would the rows of a server answer.
XmlDocument Rows(const std::string& body) { return XmlDocument::LoadMemory("<DATASET>" + body + "</DATASET>"); }

// The note travels as Base64 of its CP1250 bytes, which keeps a CR LF pair that an XML parser
// would otherwise turn into a single LF, even inside CDATA. The other texts go in unescaped, so
// arguments must not contain "&" or "<".
std::string ValueRow(const std::string& key, const std::string& parent, int level, const std::string& shortName,
                     const std::string& name, const std::string& longName, const std::string& note, int subtype,
                     const std::string& inserted, const std::string& updated, const std::string& insertedBy,
                     const std::string& updatedBy) {
    return "<R><LIST_ID>" + key + "</LIST_ID><LIST_PARENT_ID>" + parent + "</LIST_PARENT_ID><LIST_LEVEL>" +
           std::to_string(level) + "</LIST_LEVEL><NAME_SHORT>" + shortName + "</NAME_SHORT><NAME>" + name +
           "</NAME><NAME_LONG>" + longName + "</NAME_LONG><NOTE><![CDATA[" + EncodeBase64(Utf8ToCp1250(note)) +
           "]]></NOTE><SUBTYPE_ID>" + std::to_string(subtype) + "</SUBTYPE_ID><INSERTED>" + inserted +
           "</INSERTED><LAST_UPDATE>" + updated + "</LAST_UPDATE><INSERTED_UN>" + insertedBy +
           "</INSERTED_UN><LAST_UPDATE_UN>" + updatedBy + "</LAST_UPDATE_UN></R>";
}

// The lists the script writes: two types read from the server's type rows
// (5 with values, 7 a dummy), an empty list 6 and a client value "_3".
void FillScriptLists(TRegLists& lists) {
    // Only R elements with the needed ids may count. Of the four entries under type 5, the one
    // without SUBTYPE_ID and the X element are to be skipped, leaving subtypes 2 and 10; the Q
    // element must not create a list 8.
    const XmlDocument types = Rows(
        "<R><TYPE_ID>5</TYPE_ID><NAME>Barvy</NAME><REG_LIST_SUBTYPES>"
        "<R><TYPE_ID>5</TYPE_ID><SUBTYPE_ID>2</SUBTYPE_ID><SELECTABLE>1</SELECTABLE><NAME>Hlavní</NAME>"
        "<INSERTED>2023-03-15 00:00:00</INSERTED><LAST_UPDATE>2023-03-17 06:00:00</LAST_UPDATE>"
        "<INSERTED_UN>ANNA</INSERTED_UN><LAST_UPDATE_UN>PETR</LAST_UPDATE_UN></R>"
        "<R><TYPE_ID>5</TYPE_ID><NAME>bez id</NAME></R>"
        "<X><TYPE_ID>5</TYPE_ID><SUBTYPE_ID>3</SUBTYPE_ID></X>"
        "<R><TYPE_ID>5</TYPE_ID><SUBTYPE_ID>10</SUBTYPE_ID><SELECTABLE>0</SELECTABLE><NAME>Vedlejší</NAME>"
        "<INSERTED>2023-03-15 00:00:00</INSERTED><LAST_UPDATE>2023-03-16 12:00:00</LAST_UPDATE>"
        "<INSERTED_UN>ANNA</INSERTED_UN></R>"
        "</REG_LIST_SUBTYPES></R>"
        "<R><TYPE_ID>7</TYPE_ID><NAME>Jen typ</NAME></R><Q><TYPE_ID>8</TYPE_ID></Q>");
    for (const XmlNode& row : types.root().children()) lists.LoadRowFromXML(row);
    TRegList* colours = lists.getRegTypeID(5);
    // The rows are out of order on purpose: child 11 comes before its parent 10, and key 10 comes
    // before key 9. Row 10 also carries the newest stamp and is followed by an older one, which
    // must not lower the stamp of the list.
    const XmlDocument values = Rows(
        ValueRow("11", "10", 1, "SZ", "Světle žlutá", "", "", 2, "2023-03-15 00:00:00", "2023-03-15 00:00:00", "ANNA",
                 "") +
        ValueRow("10", "", 0, "ZL", "Žlutá", "Žlutá barva", "poznámka\r\nřádek", 2, "2023-03-15 00:00:00",
                 "2023-03-18 12:00:00", "ANNA", "PETR") +
        ValueRow("9", "", 0, "MO", "Modrá", "", "", 10, "2023-03-15 00:00:00", "2023-03-16 00:00:00", "", ""));
    for (const XmlNode& row : values.root().children()) colours->LoadRowFromXML(row);
    TRegListValue client;
    client.insert = true;
    client.NAME = "Nová";
    // The number in a temporary key follows from how many values the list already holds: three
    // rows were loaded, so the first client value becomes "_3".
    EXPECT_EQ(colours->AppendValue(client)->LIST_ID, "_3");
    TRegList* empty = lists.addRegTypeID(6);
    empty->Name = "Prázdný";
    // No value row can supply a stamp here, so it is set by hand. Stamps are days with a fraction,
    // and .125 of a day is 03:00.
    empty->LAST_UPDATE = 45004.125;
}

TEST(CodeListCacheTest, FileIsTheScriptsFileAndReadsBack) {
    test::TempDir dir;
    TRegLists lists;
    FillScriptLists(lists);
    ASSERT_EQ(lists.Count(), 3);
    EXPECT_TRUE(lists.getRegTypeID(7)->Dummy);
    EXPECT_EQ(lists.getRegTypeID(8), nullptr);  // not a row
    EXPECT_EQ(lists.getRegTypeID(5)->SubTypesCount(), 2);
    const std::string file = (dir / "lists.rld").string();
    lists.Save(file);
    const std::string expected = test::ScriptCacheFile(dir, "rld");
    // Without the script's bytes there is nothing to compare with, so the test stops here instead
    // of reporting a misleading difference.
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(test::ReadFile(file), expected);

    TRegLists back;
    back.Load(file);
    // Three lists were in memory but two come back: dummy list 7 is not written, while list 6 is
    // kept although it has no values.
    ASSERT_EQ(back.Count(), 2);
    const TRegList& colours = *back.Items(0);
    EXPECT_EQ(colours.Name, "Barvy");
    // The list takes the newest stamp among its values: noon on the day given in the row of key
    // 10.
    EXPECT_DOUBLE_EQ(colours.LAST_UPDATE, 45003.5);
    // Four values were in memory; the client value "_3" is not written to the file.
    ASSERT_EQ(colours.Count(), 3);
    EXPECT_EQ(colours.FindByKey("10")->NOTE, "poznámka\r\nřádek");
    // Subtype 10 comes ahead of 2, so the subtypes follow neither ascending numbers nor the order
    // of the rows. Code that picks one by index has to allow for that.
    EXPECT_EQ(colours.SubTypes(0)->SUBTYPE_ID, 10);
    EXPECT_TRUE(colours.SubTypes(1)->SELECTABLE);
    const TRegList& empty = *back.Items(1);
    EXPECT_EQ(empty.Name, "Prázdný");
    EXPECT_DOUBLE_EQ(empty.LAST_UPDATE, 45004.125);
    EXPECT_EQ(empty.Count(), 0);
    // The same bytes once more: nothing was lost on the way.
    EXPECT_EQ(back.SaveToBytes(), expected);
}

TEST(CodeListCacheTest, DamagedFilesKeepWhatWasReadable) {
    TRegLists lists;
    for (int32_t id : {1, 2, 3}) {
        TRegList* list = lists.addRegTypeID(id);
        TRegListValue v;
        v.LIST_ID = "1";
        // A long name makes each list much bigger than 20 bytes, so the cut made below really
        // falls inside the third list.
        v.NAME = std::string(40, 'x');
        list->AppendValue(v);
    }
    const std::string bytes = lists.SaveToBytes();
    // The three lists differ only in their id and so take equal space after the 25 bytes at the
    // start. With 325 bytes in all, each would take 100 and the third would start at 225.
    const size_t thirdStart = 25 + 2 * ((bytes.size() - 25) / 3);
    struct Case {
        std::string name;
        std::string bytes;
        int lists;
    };
    std::string hugeCount = bytes;
    // The explicit length of 4 takes exactly these bytes, which read as 2147483647 in
    // little-endian order. The damage sits in the first list, and the expected result is 0: the
    // reader does not search for the intact lists behind it.
    hugeCount.replace(25 + 4 + 4 + 8, 4, std::string("\xff\xff\xff\x7f", 4));  // subtypes of the first list
    for (const Case& c : std::vector<Case>{
             {"whole", bytes, 3},
             {"cut inside the third list", bytes.substr(0, thirdStart + 20), 2},
             {"foreign header", "PAVORA REG_LIST CACHX" + bytes.substr(21), 0},
             {"shorter than the header", bytes.substr(0, 10), 0},
             {"a count beyond the file", hugeCount, 0},
         }) {
        // A fresh object for each case keeps lists read earlier out of the count. Loading must
        // also return normally on damaged bytes, because an exception here would fail the test.
        TRegLists read;
        read.LoadFromBytes(c.bytes);
        EXPECT_EQ(read.Count(), c.lists) << c.name;
    }
}

TEST(CodeListCacheTest, TreeOfValues) {
    TRegLists lists;
    TRegList& list = *lists.addRegTypeID(3);
    auto value = [&](const std::string& key, const std::string& parent, int level) {
        TRegListValue v;
        v.LIST_ID = key;
        v.LIST_PARENT_ID = parent;
        v.LIST_LEVEL = level;
        v.NAME_SHORT = "k" + key;
        v.NAME = "n" + key;
        return list.AppendValue(v);
    };
    value("2", "1", 2);   // before its parent
    value("5", "99", 1);  // a parent that never comes
    value("1", "", 0);
    value("1", "", 0);  // a key once
    std::vector<std::string> lines;
    std::vector<int64_t> objects;
    list.AssignToStrings(lines, &objects);
    EXPECT_EQ(lines, (std::vector<std::string>{"k1 - n1", "  k2 - n2"}));
    // The objects run parallel to the lines and hold the keys as numbers, so a caller can get from
    // a chosen line back to its value.
    EXPECT_EQ(objects, (std::vector<int64_t>{1, 2}));
    // Value 5 still counts although no line shows it: keys 1, 2 and 5 are held, while only 1 is a
    // root. The second "1" added nothing.
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(list.RootCount(), 1);

    // Deleting a key the list does not hold returns false but still moves the stamp of the list
    // forward.
    EXPECT_FALSE(list.DeleteByKey("77", 45010.0));
    EXPECT_DOUBLE_EQ(list.LAST_UPDATE, 45010.0);
    EXPECT_TRUE(list.DeleteByKey("2", 0));
    lines.clear();
    list.AssignToStrings(lines);
    EXPECT_EQ(lines, (std::vector<std::string>{"k1 - n1"}));

    // Keys sort as text: "10" before "9".
    value("9", "", 0);
    value("10", "", 0);
    EXPECT_EQ(list.Values(0)->LIST_ID, "1");
    EXPECT_EQ(list.Values(1)->LIST_ID, "10");
    // The order is now 1, 10, 5, 9. Index 2 belongs to value 5, because access by index also
    // reaches values whose parent is missing.
    EXPECT_EQ(list.Values(3)->LIST_ID, "9");

    TRegListValue fields;
    fields.LIST_ID = "10";
    fields.NAME = "updated";
    fields.INSERTED = 45020.0;
    EXPECT_EQ(list.UpdateValue(fields)->NAME, "updated");
    // No LAST_UPDATE was set in the fields, so the newer INSERTED alone is enough to move the
    // stamp from 45010 to 45020.
    EXPECT_DOUBLE_EQ(list.LAST_UPDATE, 45020.0);
    fields.LIST_ID.clear();
    // An update without a key is a mistake of the calling code, hence an assertion; bad keys in
    // server rows are reported differently, as ServerRowsNeverTripAnAssertion checks.
    EXPECT_THROW(list.UpdateValue(fields), EAssertionFailed);
}

// A value named as its own parent, or parents that lead back to a value,
// would hang the values under nothing the tree reaches: every value shows.
TEST(CodeListCacheTest, ParentsThatLeadBackToAValueNeverHideIt) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> values;  // key, parent, in adding order
        std::vector<std::string> lines;
    };
    // In each case the value added first ends up as the root. For the ring of two with the child
    // first, 2 waits for parent 1; when 1 arrives naming 2 as its parent, it goes under 2, giving
    // k2 and then k1. The pair "a" and "A" shows that keys match regardless of case.
    const std::vector<Case> cases = {
        {"own parent", {{"1", "1"}, {"2", "1"}}, {"k1 - n1", "k2 - n2"}},
        {"own parent, case of the key", {{"a", "A"}}, {"ka - na"}},
        {"two in a ring, child first", {{"2", "1"}, {"1", "2"}}, {"k2 - n2", "k1 - n1"}},
        {"two in a ring, parent first", {{"1", "2"}, {"2", "1"}}, {"k1 - n1", "k2 - n2"}},
        {"three in a ring", {{"1", "3"}, {"2", "1"}, {"3", "2"}, {"4", "3"}}, {"k1 - n1", "k2 - n2", "k3 - n3", "k4 - n4"}},
    };
    for (const Case& c : cases) {
        TRegLists lists;
        TRegList& list = *lists.addRegTypeID(3);
        for (const auto& [key, parent] : c.values) {
            TRegListValue v;
            v.LIST_ID = key;
            v.LIST_PARENT_ID = parent;
            v.NAME_SHORT = "k" + key;
            v.NAME = "n" + key;
            list.AppendValue(v);
        }
        std::vector<std::string> lines;
        list.AssignToStrings(lines);
        // Indentation depends on where the ring was broken, so it is removed and only the presence
        // and order of the values are compared.
        for (std::string& line : lines) line.erase(0, line.find_first_not_of(' '));
        EXPECT_EQ(lines, c.lines) << c.name;
        EXPECT_EQ(list.RootCount(), 1) << c.name;
    }
}

TEST(CodeListCacheTest, ServerRowsNeverTripAnAssertion) {
    TRegLists lists;
    TRegList& list = *lists.addRegTypeID(4);
    const XmlDocument rows = Rows("<R><NAME>no key</NAME></R><R><LIST_ID>0</LIST_ID></R><V><LIST_ID>3</LIST_ID></V>");
    const std::vector<XmlNode> r = rows.root().children();
    // A missing key and the key "0" are refused alike, with an ordinary error that the code
    // reading an answer can catch.
    for (int i : {0, 1}) {
        try {
            list.LoadRowFromXML(r[static_cast<size_t>(i)]);
            ADD_FAILURE() << "row " << i << " was taken";
        } catch (const EKxError& e) {
            EXPECT_STREQ(e.what(), "invalid row key of reg. list");
        }
    }
    // An element with another name is no row at all: the result is null and nothing is thrown,
    // even though its key would be valid.
    EXPECT_EQ(list.LoadRowFromXML(r[2]), nullptr);
    EXPECT_EQ(list.Count(), 0);
}

TEST(CodeListCacheTest, ValueRowsWrittenAndReadBack) {
    TRegListValue v;
    v.LIST_ID = "12";
    v.LIST_PARENT_ID = "4";
    v.LIST_LEVEL = 1;
    v.NAME_SHORT = "ks";
    v.NAME = "Kus";
    v.NOTE = "řádek\r\ndalší";
    v.SUBTYPE_ID = 3;
    v.INSERTED = 45000.25;
    v.LAST_UPDATE = 45001.5;
    v.INSERTED_UN = "ANNA";
    XmlDocument doc = XmlDocument::Create("DATASET");
    XmlNode row = doc.root().appendChild("R");
    v.SaveToXMLRow(row, TXmlRowFormat::fmtRegList);
    // Going through text and a new parse checks the written form itself, including the encoded
    // note with its line break, not just the nodes in memory.
    const XmlDocument back = XmlDocument::LoadMemory(doc.saveMemory());
    TRegListValue read;
    read.LoadFromXMLRow(back.root().child("R"));
    EXPECT_EQ(read.LIST_PARENT_ID, "4");
    EXPECT_EQ(read.NOTE, v.NOTE);
    EXPECT_EQ(read.SUBTYPE_ID, 3);
    EXPECT_DOUBLE_EQ(read.INSERTED, 45000.25);
    EXPECT_DOUBLE_EQ(read.LAST_UPDATE, 45001.5);
    EXPECT_EQ(read.INSERTED_UN, "ANNA");
    XmlNode property = doc.root().appendChild("P");
    // The property format uses other element names than the list format, and the key comes first,
    // as REG_LIST_ID.
    v.SaveToXMLRow(property, TXmlRowFormat::fmtProperty);
    EXPECT_EQ(property.child().name(), "REG_LIST_ID");
    EXPECT_EQ(property.child().text(), "12");
}

TEST(CodeListCacheTest, StateParamsLeaveOutDummiesAndListsWithoutStamp) {
    TRegLists lists;
    FillScriptLists(lists);
    lists.addRegTypeID(9);  // no stamp
    // The stamp is set so that only the dummy flag can keep list 7 out of the result.
    lists.getRegTypeID(7)->LAST_UPDATE = 45000.0;  // dummy
    // Half a millisecond as a fraction of a day, taken twice, is one millisecond; it must show as
    // .0010 in the four decimals.
    lists.getRegTypeID(6)->LAST_UPDATE = 45004.125 + 0.5 / 86400000.0 * 2;  // one millisecond later
    // Each entry brings its own leading comma and quotes, so the text can be attached directly
    // behind earlier parameters and is empty when no list qualifies.
    EXPECT_EQ(lists.SaveStateToParams("rl_"),
              ",\"rl_5=2023-03-18 12:00:00.0000\",\"rl_6=2023-03-19 03:00:00.0010\"");
}

TEST(CodeListCacheTest, FileNames) {
    struct Case {
        std::string port;
        uint8_t major;
        int solution;
        std::string name;
    };
    // Port 4050 is left out of the name while 4051 is written into it. The solution number is
    // added for major 4 but not for 3, even when it is 7, and dots and spaces become underscores.
    for (const Case& c : std::vector<Case>{{"4051", 4, 7, "a_b_4051_x_y_7.rld"},
                                           {"4051", 3, 7, "a_b_4051_x_y.rld"},
                                           {"4050", 4, 7, "a_b_x_y_7.rld"},
                                           {"4050", 3, 0, "a_b_x_y.rld"}}) {
        const auto rec = test::Connection("a.b", c.port, "x y", c.major);
        EXPECT_EQ(TRegLists::GetFileName(*rec, c.solution, "/cache/"), "/cache/" + c.name);
        EXPECT_EQ(TRegLists::GetFileName(*rec, c.solution, "/cache"), "/cache/" + c.name) << "inside the folder";
    }
    // An empty folder must give the bare name, with no leading slash that would point to the root
    // of the disk.
    EXPECT_EQ(TRegLists::GetFileName(*test::Connection("a.b", "4050", "x y", 3), 0, ""), "a_b_x_y.rld");
}

}  // namespace
}  // namespace kx

namespace kx {
namespace {

// What an editor does to a cached list: new values take temporary keys no
// other value holds (also after one of them went), a regList answer
// replaces the values but keeps the subtypes, and saved or forgotten edits
// settle the list.
TEST(CodeListCacheTest, EditorsTemporaryKeysAnswersAndSettling) {
    TRegLists lists;
    const XmlDocument types = Rows(
        "<R><TYPE_ID>4</TYPE_ID><NAME>Jednotky</NAME><REG_LIST_SUBTYPES><R><TYPE_ID>4</TYPE_ID><SUBTYPE_ID>1</SUBTYPE_ID>"
        "<NAME>Hmotnost</NAME></R></REG_LIST_SUBTYPES></R>");
    lists.LoadRowFromXML(types.root().child());
    TRegList& list = *lists.FindList(4);
    EXPECT_TRUE(list.MustReadAgain()) << "known only by its type";
    const XmlDocument answer = XmlDocument::LoadMemory(
        "<REG_LIST><NAME>Jednotky</NAME><LAST_UPDATE>2026-01-05 06:07:08</LAST_UPDATE>" +
        ValueRow("31", "", 0, "kg", "Kilogram", "", "", 1, "2026-01-02 03:04:05", "2026-01-03 00:00:00", "", "") +
        ValueRow("32", "31", 1, "g", "Gram", "", "", 1, "2026-01-02 03:04:05", "2026-01-03 00:00:00", "", "") +
        "</REG_LIST>");
    // The answer has no subtypes, so the one loaded with the type row must survive. The stamp
    // comes from the answer's own LAST_UPDATE, which is newer than that of either value row.
    list.LoadValuesFromXML(answer.root());
    EXPECT_FALSE(list.MustReadAgain());
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.SubTypesCount(), 1);
    EXPECT_EQ(CacheStampText(list.LAST_UPDATE), "2026-01-05 06:07:08.0000");

    // The list takes ownership through the moved pointer, and the raw pointer returned is only
    // borrowed, so it must not be used once the value is deleted.
    const auto added = [&](const char* name) {
        auto v = std::make_unique<TRegListValue>();
        v->insert = true;
        v->NAME = name;
        return list.AppendValue2(std::move(v));
    };
    TRegListValue* a = added("a");
    TRegListValue* b = added("b");
    EXPECT_EQ(a->LIST_ID, "_2");
    EXPECT_EQ(b->LIST_ID, "_3");
    list.Delete(a, 0);
    // Three values remain (31, 32 and _3), so counting alone would give "_3" again. That key is
    // taken, and the next free one is "_4".
    EXPECT_EQ(added("c")->LIST_ID, "_4") << "never the key b holds";

    list.FindByKey("32")->deleted = true;
    list.FindByKey("31")->Modified = true;
    // Settling finishes both kinds of edit: values marked deleted leave the list, and changed ones
    // stay but lose their mark.
    list.SettleSavedChanges();
    EXPECT_EQ(list.FindByKey("32"), nullptr);
    EXPECT_FALSE(list.FindByKey("31")->Modified);

    // The values go, but the subtypes stay because they came with the type row and not with the
    // values.
    list.MarkToReadAgain();
    EXPECT_TRUE(list.MustReadAgain());
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.SubTypesCount(), 1);
    EXPECT_EQ(lists.SaveStateToParams("rl_"), "") << "an emptied list reports no stamp";
}

}  // namespace
}  // namespace kx
