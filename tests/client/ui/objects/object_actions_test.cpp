// The texts the objects window builds for creating, deleting and locating
// objects, and the rules of its back/forward history.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include "client/ui/objects/history/nav_history.h"
#include "client/ui/objects/object_queries.h"
#include "client/ui/objects/objects_window.h"
#include "support/qt/qt_wait.h"
#include "common/xml/xml_document.h"

namespace kx {
namespace {

// Parses the built text back instead of comparing strings, so layout may change as long as names,
// types and values hold. Generation 4 must name the key columns SOL_ID and OBJECT_ID, generation 3
// RPL_GUID_DB and RPL_GUID_ID.
TEST(ObjectCreateRows, SeveralObjectsGoAsIntegerKeyColumnsOfTheirGeneration) {
    for (const auto& [generation, db, id] : {std::tuple{4, "SOL_ID", "OBJECT_ID"}, {3, "RPL_GUID_DB", "RPL_GUID_ID"}}) {
        // The keys differ in both parts and one id is negative, so a swapped column or a lost sign
        // shows up in the rows.
        const XmlDocument doc = XmlDocument::LoadMemory(ObjectKeysDataSet({{1, 60}, {1, 61}, {2, -7}}, generation));
        ASSERT_TRUE(doc.root()) << generation;
        EXPECT_EQ(doc.root().name(), "DATASET");
        std::vector<std::string> rows;
        for (const XmlNode& row : doc.root().children("R")) {
            const XmlNode first = row.child(db), second = row.child(id);
            ASSERT_TRUE(first && second) << generation;
            EXPECT_EQ(first.attr("type"), "integer");
            EXPECT_EQ(second.attr("type"), "integer");
            EXPECT_TRUE(first.attr("isNull").empty());
            rows.push_back(first.text() + "," + second.text());
        }
        // A vector comparison: the rows must come in the order of the keys passed in.
        EXPECT_EQ(rows, (std::vector<std::string>{"1,60", "1,61", "2,-7"})) << generation;
    }
}

TEST(ObjectLocateQueries, ThePathQueryAsksTheAncestorsOfTheGeneration) {
    // The 1 and the key's 7 differ on purpose. Generation 4 passes the separate argument and drops
    // the key's first part, giving (1,70); generation 3 does the reverse, giving (7,70).
    EXPECT_EQ(ObjectParentsQuery(4, 1, {7, 70}), "select SOL_ID,PARENT_ID from object_parents(1,70)");
    EXPECT_EQ(ObjectParentsQuery(3, 1, {7, 70}), "select RPL_GUID_DB,RPL_GUID_ID from object_parents(7,70)");
}

struct PropertyCase {
    const char* what;
    int generation;
    // An empty key adds no property condition. Generation 4 uses only the id, so {1, -2} and {0,
    // -2} give the same text; generation 3 compares both parts.
    TRPL_KEY property;
    // An empty value adds no condition on DATA or DATA_TO.
    std::string value;
    std::string condition;  // what the query ends with; empty: no query at all
};

TEST(ObjectLocateQueries, ThePropertyValueQueryKeepsTheValueALiteral) {
    // Each quote in a value is doubled, so O'Brien becomes 'O''Brien' and text after a quote stays
    // inside the literal. The word NULL, in any case, is the exception: it turns into "is null"
    // tests instead of a quoted string.
    const PropertyCase cases[] = {
        {"nothing restricts", 4, {}, "", ""},
        {"a property alone", 4, {1, -2}, "", " and p.PROPERTY_ID=-2"},
        {"quotes doubled", 4, {0, -2}, "O'Brien", " and p.PROPERTY_ID=-2 and (p.DATA='O''Brien' or p.DATA_TO='O''Brien')"},
        {"a statement is no statement", 4, {}, "x'; delete from objects; --",
         " and (p.DATA='x''; delete from objects; --' or p.DATA_TO='x''; delete from objects; --')"},
        {"NULL in any case", 4, {}, "nUlL", " and (p.DATA is null or p.DATA_TO is null)"},
        {"3.x keys", 3, {5, 6}, "a", " and p.PROPERTIES_DB=5 and p.PROPERTIES_ID=6 and (p.DATA='a' or p.DATA_TO='a')"},
        {"3.x empty key", 3, {}, "", ""},
    };
    for (const PropertyCase& c : cases) {
        const std::string query = PropertyValueQuery(c.generation, 1, c.property, c.value);
        if (c.condition.empty()) {
            EXPECT_EQ(query, "") << c.what;
            continue;
        }
        // Must precede the substr below: with a shorter query the unsigned subtraction would wrap
        // and substr would throw instead of reporting the case.
        ASSERT_GE(query.size(), c.condition.size()) << c.what;
        EXPECT_EQ(query.substr(query.size() - c.condition.size()), c.condition) << c.what;
        // The 1 is the second argument of PropertyValueQuery. Generation 3 takes the database from
        // the row instead.
        EXPECT_NE(query.find(c.generation >= 4 ? "OBJECTS_BY_KEY(1, p.OBJECT_ID)" : "OBJECTS_BY_KEY(p.OBJECTS_DB"),
                  std::string::npos)
            << c.what;
        // 4.x reads the values the user may read, 3.x the table.
        const char* values = c.generation >= 4 ? " from V_OBJECT_PROPS p left join " : " from OBJECT_PROPS p left join ";
        EXPECT_NE(query.find(values), std::string::npos)
            << c.what;
    }
}

TEST(ObjectLocateQueries, TheFirstRowOfAnAnswerGivesTheObject) {
    const std::string v4 =
        "<?xml version=\"1.0\"?><DATASET><R><SOL_ID>1</SOL_ID><OBJECT_ID>30</OBJECT_ID><NAME>T</NAME></R>"
        "<R><SOL_ID>1</SOL_ID><OBJECT_ID>31</OBJECT_ID></R></DATASET>";
    // The second row holds 31, so 30 shows that later rows are ignored.
    EXPECT_EQ(FirstObjectKeyOfAnswer(v4, 4), (TRPL_KEY{1, 30}));
    const std::string v3 =
        "<?xml version=\"1.0\"?><DATASET><R><RPL_GUID_DB>4</RPL_GUID_DB><RPL_GUID_ID>9</RPL_GUID_ID></R></DATASET>";
    EXPECT_EQ(FirstObjectKeyOfAnswer(v3, 3), (TRPL_KEY{4, 9}));
    EXPECT_TRUE(FirstObjectKeyOfAnswer("<?xml version=\"1.0\"?><DATASET/>", 4).IsEmpty());
    // Truncated XML gives the same empty key as an answer without rows; the key alone doesn't tell
    // the two apart.
    EXPECT_TRUE(FirstObjectKeyOfAnswer("<DATASET><R>", 4).IsEmpty());
}

// The history as its keys' ids, and the current index.
std::pair<std::vector<int64_t>, int> Ids(const TRPL_KEY_LABELS& history, int index) {
    std::vector<int64_t> ids;
    // Only the ids are compared; the first key part and the label play no role in these checks.
    for (const TRPL_KEY_LABEL& e : history) ids.push_back(e.Key.ID);
    return {ids, index};
}

TEST(ObjectLocateHistory, EntriesFollowTheFocusedObjects) {
    TRPL_KEY_LABELS history;
    // -1 goes with an empty history; the first entry moves it to 0.
    int index = -1;
    // Both history and index are changed in place, so each call builds on the state the previous
    // ones left.
    const auto add = [&](int64_t id, int capacity = 3) { AddNavHistoryEntry(history, index, capacity, {{1, id}, "", -1}); };
    add(1);
    add(2);
    add(2);  // the current one again: nothing
    EXPECT_EQ(Ids(history, index), (std::pair<std::vector<int64_t>, int>{{1, 2}, 1}));
    add(3);
    // With capacity 3, {1, 2, 3} becomes {2, 3, 4} and the index stays at 2, still on the newest
    // entry.
    add(4);  // full: the oldest goes
    EXPECT_EQ(Ids(history, index), (std::pair<std::vector<int64_t>, int>{{2, 3, 4}, 2}));
    index = 0;  // went back twice
    add(5);     // another object: the entries after the current one go
    EXPECT_EQ(Ids(history, index), (std::pair<std::vector<int64_t>, int>{{2, 5}, 1}));
    index = 0;
    add(5);  // the next entry is the last and has it: moving forward
    EXPECT_EQ(Ids(history, index), (std::pair<std::vector<int64_t>, int>{{2, 5}, 1}));
    // Zero capacity ignores the new entry but doesn't clear the existing ones or move the index.
    add(9, 0);  // no capacity: nothing kept
    EXPECT_EQ(Ids(history, index), (std::pair<std::vector<int64_t>, int>{{2, 5}, 1}));
}

TEST(ObjectLookupField, WithoutAConnectionNothingIsLookedUpAndF3GoesToTheField) {
    TfrmObjects4 window;
    window.show();
    // A widget reports hasFocus only in the active window, so the focus checks below depend on
    // this.
    QApplication::setActiveWindow(&window);
    window.vstTree->setFocus();
    QTest::keyClicks(window.edLookup, "abc");
    EXPECT_FALSE(window.tbLookUp->isEnabled());
    EXPECT_EQ(window.LookupPosition(), -1);
    // Return reaches the field directly, a second way to start a lookup besides the disabled
    // button.
    QTest::keyClick(window.edLookup, Qt::Key_Return);
    EXPECT_FALSE(window.LookupRunning);
    window.vstTree->setFocus();
    // Focus has to be off the field before F3 is pressed, otherwise the last check would pass
    // without the key doing anything. Focus changes may need the event loop, hence the wait.
    ASSERT_TRUE(test::WaitUntil([&] { return window.vstTree->hasFocus(); }));
    QTest::keyClick(window.vstTree, Qt::Key_F3);
    EXPECT_TRUE(test::WaitUntil([&] { return window.edLookup->hasFocus(); }));
}

}  // namespace
}  // namespace kx
