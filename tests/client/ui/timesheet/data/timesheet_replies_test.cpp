// The readers of the groups and items replies on recorded replies: bar
// styles, times without an end, rows without access, resources by group,
// names alike, duplicates, and a reply that cannot be read whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "client/ui/admin/classes/source_language.h"
#include "client/ui/timesheet/data/timesheet_replies.h"
#include "common/text/code_pages.h"
#include "common/text/date_time.h"
#include "common/text/time_utils.h"
#include "common/ui/planners/sp_resources.h"
#include "common/ui/planners/sp_source.h"

namespace kx {
namespace {

// A reply as the server writes it: rows of typed column elements.
std::string Reply(const std::string& rows) {
    // The literals here are UTF-8 while the declaration names windows-1250; without the conversion
    // the Czech letters would not match the declared encoding.
    return Utf8ToCp1250("<?xml version=\"1.0\" encoding=\"windows-1250\"?>\n<DATASET>" + rows + "</DATASET>");
}

// The value goes in unescaped. That lets a caller pass a CDATA section, but a bare & or < in a
// value would break the document.
std::string Column(const std::string& name, const std::string& value, const std::string& type = "string") {
    return "<" + name + " type=\"" + type + "\">" + value + "</" + name + ">";
}

// sid is the index of the statement a row came from and picks its Definition from the node list;
// group is the index of the resource an item belongs to. A negative group leaves the attribute
// out.
std::string Row(const std::string& columns, int sid = 0, int group = -1) {
    const std::string g = group < 0 ? "" : " group=\"" + std::to_string(group) + "\"";
    return "<R sid=\"" + std::to_string(sid) + "\"" + g + ">" + columns + "</R>";
}

TDateTime At(int day, int hour, int minute = 0, int second = 0) {
    return EncodeDate(2024, 3, day) + EncodeTime(hour, minute, second, 0);
}

class TimeSheetRequestsReplies : public ::testing::Test {
protected:
    // Item() casts without a check and relies on this factory: the source has to make TTSPlanItem
    // objects before a reply is read into it.
    void SetUp() override { source.ItemClass = [] { return new TTSPlanItem; }; }

    TTimeSheetReadResult Groups(const std::string& rows) {
        // The last member turns an icon key into an image index. Adding 100 makes the result
        // recognizable: ICON_ID 7 has to come out as image 107.
        TGroupsReading g{resources, groups, groupNodes, [](const TRPL_KEY& k) { return static_cast<int>(k.ID) + 100; }};
        return ReadGroups(Reply(rows), g);
    }
    TTimeSheetReadResult Items(const std::string& rows) {
        // The source is not emptied between calls, so a second Items() in one test reads into what
        // the first one left.
        TItemsReading i{source, &resources, itemNodes, {}, [this](int p) { progress.push_back(p); }};
        return ReadItems(Reply(rows), i);
    }
    TTSPlanItem& Item(int i) { return *static_cast<TTSPlanItem*>(source.Items(i)); }

    TSPPlannerResources resources;
    TTimeSheetGroupList groups;
    TSPCustomSource source;
    // These integers stand in for tree nodes. Their addresses are compared and their values do not
    // matter.
    int a = 0, b = 0, c = 0;
    // Indexed by a row's sid: among groups 0 gives a and 1 gives b, among items 0 gives c. An
    // index past the end gives no Definition.
    std::vector<PTreeNode> groupNodes{&a, &b}, itemNodes{&c};
    std::vector<int> progress;
};

TEST_F(TimeSheetRequestsReplies, MarkGivesTheBarStyle) {
    const struct {
        std::string mark;
        // Marks outside the known numbers, such as 6, x or an empty text, fall back to style 2,
        // and blanks around a number are ignored.
        int style;
    } cases[] = {{"0", 0}, {"1", 4}, {"2", 1}, {"3", 5}, {"5", 3}, {"4", 2}, {"6", 2}, {"x", 2}, {"", 2}, {" 1 ", 4}};
    for (const auto& c : cases) EXPECT_EQ(BarStyleOfMark(c.mark), c.style) << c.mark;
    std::string rows;
    for (const auto& c : cases)
        rows += Row(Column("TIME_FROM", "2024-03-01 10:00:00", "datetime") + Column("MARK", c.mark, "integer"));
    // Dated a day after the others, so this row is item 10 whether items stand by arrival or by
    // start.
    rows += Row(Column("TIME_FROM", "2024-03-02 10:00:00", "datetime"));
    ASSERT_FALSE(Items(rows).Failed);
    // Ten marks and the row without one. The assertion stops the test before Item(10) could reach
    // past the end.
    ASSERT_EQ(source.Count(), 11);
    EXPECT_EQ(Item(10).BarStyle(), 2);  // no MARK: the default
}

TEST_F(TimeSheetRequestsReplies, TimesWithoutAnEndLastASecondOrAWholeDay) {
    const struct {
        std::string from, to;
        TDateTime start, end;
        // A missing end is replaced: one second after a start with a time, the next midnight after
        // a bare date. An end before the start, 08:00 after 09:00, counts as missing too. All-day
        // means exactly one day from midnight to midnight, so 6 to 8 March is not all-day.
        bool allDay, noEnd;
    } cases[] = {
        {"2024-03-01 10:00:00", "", At(1, 10), At(1, 10, 0, 1), false, true},
        {"2024-03-02", "", At(2, 0), At(3, 0), true, true},
        {"2024-03-03 00:00:00", "2024-03-04 00:00:00", At(3, 0), At(4, 0), true, false},
        {"2024-03-04 09:00:00", "2024-03-04 11:30:00", At(4, 9), At(4, 11, 30), false, false},
        {"2024-03-05 09:00:00", "2024-03-05 08:00:00", At(5, 9), At(5, 9, 0, 1), false, true},
        {"2024-03-06", "2024-03-08", At(6, 0), At(8, 0), false, false},
    };
    std::string rows;
    // An empty end leaves out the TIME_TO column altogether instead of sending an empty one.
    for (const auto& c : cases)
        rows +=
            Row(Column("TIME_FROM", c.from, "datetime") + (c.to.empty() ? "" : Column("TIME_TO", c.to, "datetime")));
    ASSERT_FALSE(Items(rows).Failed);
    ASSERT_EQ(source.Count(), 6);
    for (int i = 0; i < 6; ++i) {
        const auto& c = cases[i];
        EXPECT_EQ(DateTimeToIsoStr(kDefDateTimeFormat, Item(i).StartTime()),
                  DateTimeToIsoStr(kDefDateTimeFormat, c.start))
            << c.from;
        EXPECT_EQ(DateTimeToIsoStr(kDefDateTimeFormat, Item(i).EndTime()), DateTimeToIsoStr(kDefDateTimeFormat, c.end))
            << c.from;
        EXPECT_EQ(Item(i).AllDay(), c.allDay) << c.from;
        EXPECT_EQ(Item(i).NoEnd != 0, c.noEnd) << c.from;
        // Filling an item from a reply must not mark it as changed.
        EXPECT_FALSE(Item(i).Modified()) << c.from;
    }
}

TEST_F(TimeSheetRequestsReplies, ItemColumnsFillTheItemAndRowsWithoutAccessAreSkipped) {
    // Groups come first because an item's group attribute is an index into the resources: group 1
    // of the first row is Kancelář.
    ASSERT_FALSE(Groups(Row(Column("NAME", "Sál")) + Row(Column("NAME", "Kancelář"))).Failed);
    const std::string rows =
        Row(Column("TIME_FROM", "2024-03-01 10:00:00") + Column("SOL_ID", "1", "integer") +
                Column("OBJECT_ID", "20", "integer") + Column("CLASS_NAME", "Porada") + Column("NAME", "Týdenní") +
                Column("COLOR", " #00FF00 ") + Column("READ_ONLY", "1", "integer") +
                Column("REMINDER", "1", "integer") + Column("NOTE", "<![CDATA[UG96buFta2E=]]>", "binary") +
                Column("ROOM_NO", " 12 ") + Column("HAS_ACCESS", "1"),
            0, 1) +
        Row(Column("TIME_FROM", "2024-03-01 11:00:00") + Column("TITLE", "Tajné") + Column("HAS_ACCESS", "0"), 0, 0) +
        Row(Column("TIME_FROM", "2024-03-01 12:00:00") + Column("TITLE", "Oběd"), 5, 7);
    const TTimeSheetReadResult r = Items(rows);
    EXPECT_FALSE(r.Failed);
    // Rows counts the row without access as well, Added does not. The third row has no HAS_ACCESS
    // column and is still added, so a missing column does not hide a row.
    EXPECT_EQ(r.Rows, 3);
    EXPECT_EQ(r.Added, 2);
    ASSERT_EQ(source.Count(), 2);
    const TTSPlanItem& first = Item(0);
    // Without a TITLE the text is put together from CLASS_NAME and NAME, and TitleGiven stays 0 to
    // tell the two cases apart.
    EXPECT_EQ(first.Text(), "Porada Týdenní");
    EXPECT_EQ(first.TitleGiven, 0);
    EXPECT_EQ(first.Key, (TRPL_KEY{1, 20}));
    // The reply has no separate class database column here; the value equals SOL_ID.
    EXPECT_EQ(first.ClassSolId, 1);
    EXPECT_EQ(first.ColorText, "#00FF00");
    EXPECT_EQ(first.Color(), RGBColor(0, 255, 0));
    EXPECT_TRUE(first.Locked());
    EXPECT_EQ(first.Reminder, 1);
    EXPECT_EQ(first.Icons().StateIndex(0), 1);
    EXPECT_EQ(first.Note, "Poznámka");
    // A column the reader has no field for is kept as NAME=value with the blanks trimmed, which is
    // where custom hint macros find it.
    EXPECT_EQ(first.Extra, (StringList{"ROOM_NO=12"}));
    EXPECT_EQ(first.Resource(), "Kancelář");
    EXPECT_EQ(first.ResourceItem(), &resources.Items(1));
    EXPECT_EQ(first.Definition, &c);
    // A group or statement the reply names wrongly gives none.
    EXPECT_EQ(Item(1).Text(), "Oběd");
    EXPECT_EQ(Item(1).ResourceItem(), nullptr);
    EXPECT_EQ(Item(1).Definition, nullptr);
}

TEST_F(TimeSheetRequestsReplies, GroupsBecomeResourcesNamedApartWithShortNames) {
    const std::string rows = Row(Column("NAME", "Sál") + Column("CLASS_NAME", "Místnost") + Column("COLOR", "#FF0000") +
                                 Column("SOL_ID", "1", "integer") + Column("OBJECT_ID", "10", "integer") +
                                 Column("ICON_ID", "7", "integer") + Column("FLOOR", " 2 ")) +
                             Row(Column("NAME", "SÁL") + Column("CLASS_NAME", "místnost"), 1) +
                             Row(Column("NAME", "Eva") + Column("SHORT_NAME", "E")) + Row(Column("NAME", "Ola")) +
                             Row(Column("NAME", "Olga")) + Row(Column("NAME", "Skrytá") + Column("HAS_ACCESS", "0")) +
                             Row(Column("NAME", "Jiná"), 9);
    const TTimeSheetReadResult r = Groups(rows);
    EXPECT_FALSE(r.Failed);
    EXPECT_EQ(r.Added, 6);
    ASSERT_EQ(resources.Count(), 6);
    ASSERT_EQ(groups.size(), 6u);
    const struct {
        // A name is the class and the name joined, and one that differs from an earlier one merely
        // in letter case gets a number: "místnost SÁL (2)". A given short name stays. Otherwise a
        // longer name is cut to three letters and a dot, letters and not bytes as "Mís." shows,
        // and a name of three letters like Ola gets none.
        std::string name, shortName;
    } expected[] = {{"Místnost Sál", "Mís."}, {"místnost SÁL (2)", "mís."}, {"Eva", "E"},
                    {"Ola", ""},              {"Olga", "Olg."},            {"Jiná", "Jin."}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(resources.Items(i).Name(), expected[i].name);
        EXPECT_EQ(resources.Items(i).ShortName(), expected[i].shortName);
        // The list owns the group records and each resource points at its own, so the list has to
        // outlive any use of that pointer.
        EXPECT_EQ(GroupOfResource(&resources.Items(i)), groups[i].get());
    }
    const TTimeSheetGroup& hall = *groups[0];
    EXPECT_EQ(hall.SolId, 1);
    EXPECT_EQ(hall.ClassSolId, 1);
    EXPECT_EQ(hall.ObjectId, 10);
    EXPECT_EQ(hall.IconKey, (TRPL_KEY{0, 7}));
    EXPECT_EQ(hall.Color, "#FF0000");
    EXPECT_EQ(hall.Extra, (StringList{"FLOOR=2"}));
    EXPECT_EQ(hall.Definition, &a);
    EXPECT_EQ(groups[1]->Definition, &b);
    EXPECT_EQ(groups[5]->Definition, nullptr);
    EXPECT_EQ(groups[1]->Color, "white");
    EXPECT_EQ(resources.Items(0).Color(), RGBColor(255, 0, 0));
    EXPECT_EQ(resources.Items(0).ImageIndex(), 107);
    // Letter case is ignored and the numbered namesake counts too, although its name ends in (2).
    EXPECT_EQ(CountResourcesNamed(resources, "MÍSTNOST sál"), 2);
}

TEST_F(TimeSheetRequestsReplies, DuplicatesAreRemovedAndProgressIsReported) {
    // Pairs of equal rows, then one with the same key at another time.
    std::string rows;
    // i / 2 gives each key from 0 to 74 to two equal rows, so 75 of these 150 are surplus.
    for (int i = 0; i < 150; ++i)
        rows += Row(Column("TIME_FROM", "2024-03-01 10:00:00") + Column("TIME_TO", "2024-03-01 11:00:00") +
                    Column("OBJECT_ID", std::to_string(i / 2), "integer") + Column("TITLE", "x"));
    // Same key and start as one of the pairs but a later end, which makes it a different item and
    // no duplicate.
    rows += Row(Column("TIME_FROM", "2024-03-01 10:00:00") + Column("TIME_TO", "2024-03-01 12:00:00") +
                Column("OBJECT_ID", "1", "integer") + Column("TITLE", "x"));
    ASSERT_FALSE(Items(rows).Failed);
    EXPECT_EQ(progress, (std::vector<int>{53}));
    ASSERT_EQ(source.Count(), 151);
    std::vector<int> steps;
    EXPECT_EQ(RemoveDuplicateItems(source, [&](int p) { steps.push_back(p); }), 75);
    // 151 rows less the 75 surplus ones.
    ASSERT_EQ(source.Count(), 76);
    std::vector<int64_t> keys;
    for (int i = 0; i < 75; ++i) keys.push_back(Item(i).Key.ID);
    // Items of equal times may stand in any order, so the keys are sorted first. Key i at place i
    // then proves that one of each pair is left.
    std::sort(keys.begin(), keys.end());
    for (int i = 0; i < 75; ++i) EXPECT_EQ(keys[i], i);
    EXPECT_EQ(Item(75).Key.ID, 1);  // the same key later stays
    EXPECT_EQ(steps, (std::vector<int>{87}));
    // A second pass finds nothing more, and the progress callback may be left out.
    EXPECT_EQ(RemoveDuplicateItems(source), 0);
}

TEST_F(TimeSheetRequestsReplies, AReplyThatCannotBeReadWholeSaysSoAndKeepsWhatWasRead) {
    test::UseSourceLanguage("czech.xml");
    ASSERT_FALSE(Items(Row(Column("TIME_FROM", "2024-03-01 10:00:00") + Column("TITLE", "Zůstane"))).Failed);
    // Ninety bytes end just before the > of the TIME_FROM start tag, so not even one row is
    // complete.
    const std::string truncated = Reply(Row(Column("TIME_FROM", "2024-03-02 10:00:00"))).substr(0, 90);
    const TTimeSheetReadResult r = Items(truncated);
    EXPECT_TRUE(r.Failed);
    EXPECT_FALSE(r.Error.empty());
    // The number in the message belongs to this read alone: 0, although the source still holds the
    // item read before.
    EXPECT_EQ(r.Message(), "Položky časového plánu se nepodařilo načíst celé; načteno: 0.");
    ASSERT_EQ(source.Count(), 1);
    EXPECT_EQ(Item(0).Text(), "Zůstane");
    EXPECT_TRUE(Items(Row(Column("TIME_FROM", "2024-03-02 10:00:00"))).Message().empty());

    // The first row is whole, yet no resource is expected. Broken group replies add nothing, not
    // even the rows before the break.
    TTimeSheetReadResult g = Groups("<R><NAME>a</NAME></R><R");
    EXPECT_TRUE(g.Failed);
    EXPECT_EQ(g.Message(), "Skupiny časového plánu se nepodařilo načíst celé; načteno: 0.");
    EXPECT_EQ(resources.Count(), 0);

    // A source that makes other items stops at the first row, nothing added.
    TSPCustomSource plain;
    // This source has no ItemClass set, so it does not make the TTSPlanItem objects the reader
    // needs. The null resources and empty callbacks are allowed.
    TItemsReading i{plain, nullptr, itemNodes, {}, {}};
    const TTimeSheetReadResult wrong = ReadItems(Reply(Row(Column("TITLE", "a"))), i);
    EXPECT_TRUE(wrong.Failed);
    EXPECT_EQ(plain.Count(), 0);
}

}  // namespace
}  // namespace kx
