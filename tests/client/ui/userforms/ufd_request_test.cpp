// The pure parts of the user form window: the text of its form request, the
// names of the files it takes out of a reply, the page of a link its
// browser cannot show, calculated controls in order and cell references.
#include <gtest/gtest.h>

#include <QObject>

#include "client/ui/userforms/ufd_calculated.h"
#include "client/ui/userforms/ufd_files.h"
#include "client/ui/userforms/ufd_request.h"
#include "common/text/param_list.h"

namespace kx {
namespace {

// Feeds small inputs to functions that need neither window nor server, and compares the exact
// result. Request() gives the request tests a fresh baseline with solution 1 and object 42, so a
// test changes just the fields it is about. The request text is checked literally and also by
// parsing it back, which shows what a reader of the text gets. The other tests mostly walk a table
// of cases, with null or empty expectations for refused input.
TObjectFormRequest Request() {
    TObjectFormRequest r;
    r.Location = "L";
    r.LangId = "CZ";
    r.SolId = 1;
    r.ObjectId = 42;
    r.User = "U";
    return r;
}

TEST(UserFormWindowRequest, TheTextNamesTheFormTheObjectAndTheCachedStamps) {
    TObjectFormRequest r = Request();
    EXPECT_EQ(ObjectFormRequestText(r),
              "\"location=L\",langid=CZ,SOL_ID=1,OBJECT_ID=42,\"user=U\",\"last_update=\",arrays=2");
    // CacheStamps brings its own leading comma and quotes and goes to the end as it stands, while
    // Extras land between user and last_update.
    r.LastUpdate = "2026-01-02 03:04:05.0060";
    r.CacheStamps = ",\"pv_7=2026-01-01 00:00:00.0000\",\"rl_3=2026-01-01 00:00:00.0000\"";
    r.Extras = {"mode=1"};
    EXPECT_EQ(ObjectFormRequestText(r),
              "\"location=L\",langid=CZ,SOL_ID=1,OBJECT_ID=42,\"user=U\",mode=1,\"last_update=2026-01-02 "
              "03:04:05.0060\",arrays=2,\"pv_7=2026-01-01 00:00:00.0000\",\"rl_3=2026-01-01 00:00:00.0000\"");
    r = Request();
    // Generation 3 swaps the key names: SOL_ID=1,OBJECT_ID=42 becomes OBJECTS_DB=5,OBJECTS_ID=42.
    // The first number then comes from ObjectDb, not from SolId.
    r.Generation = 3;
    r.ObjectDb = 5;
    EXPECT_EQ(ObjectFormRequestText(r),
              "\"location=L\",langid=CZ,OBJECTS_DB=5,OBJECTS_ID=42,\"user=U\",\"last_update=\",arrays=2");
}

TEST(UserFormWindowRequest, NoValueAndNoParameterAddsOrReplacesAnItemOfTheRequest) {
    struct Case {
        StringList extras;
        const char* location;
        const char* user;
        // How many extras must be left out of the text and reported.
        size_t dropped;
    };
    // In the second case 11 of 12 extras go and ok=1 stays: reserved names match in either letter
    // case, and the prefixes pv_ and rl_ are reserved too. In the other two a quote inside a value
    // must not end its item, so nothing is dropped.
    const Case cases[] = {
        {{"X=x\",SOL_ID=9"}, "L", "U", 0},
        {{"SOL_ID=9", "object_id=3", "Location=evil", "USER=root", "langid=EN", "OBJECTS_DB=1", "OBJECTS_ID=2",
          "last_update=x", "arrays=1", "pv_1=x", "RL_2=y", "ok=1"},
         "L", "U", 11},
        {{}, "a\",SOL_ID=9,\"b", "c\"d", 0},
    };
    for (const Case& c : cases) {
        TObjectFormRequest r = Request();
        r.Extras = c.extras;
        r.Location = c.location;
        r.User = c.user;
        StringList dropped;
        const std::string text = ObjectFormRequestText(r, &dropped);
        const StringList items = ParseParamsText(text);
        int solIds = 0;
        // Counts the items themselves, because a lookup by name gives one value and would hide a
        // second SOL_ID.
        for (const std::string& item : items) solIds += item.rfind("SOL_ID=", 0) == 0;
        EXPECT_EQ(solIds, 1) << text;
        EXPECT_EQ(ParamValue(items, "SOL_ID"), "1") << text;
        EXPECT_EQ(ParamValue(items, "OBJECT_ID"), "42") << text;
        EXPECT_EQ(ParamValue(items, "location"), c.location) << text;
        EXPECT_EQ(ParamValue(items, "user"), c.user) << text;
        EXPECT_EQ(ParamValue(items, "arrays"), "2") << text;
        EXPECT_EQ(dropped.size(), c.dropped) << text;
    }
    TObjectFormRequest r = Request();
    // The awkward value is not cut or altered: it comes back whole as the value of X.
    r.Extras = {"X=x\",SOL_ID=9"};
    EXPECT_EQ(ParamValue(ParseParamsText(ObjectFormRequestText(r)), "X"), "x\",SOL_ID=9");
}

TEST(UserFormWindowFiles, FileNamesStayOneNameInsideTheFormsFolder) {
    const std::filesystem::path folder = "/forms/Osoba_1_42";
    struct Case {
        const char *source, *tail, *extension, *expected;
    };
    // The tail follows the source with no separator, so "PROPERTY.DATA_BINARY" and "0_7" give
    // "PROPERTY.DATA_BINARY0_7.png". An empty extension adds no dot. A null expectation means the
    // name is refused.
    const Case cases[] = {
        {"PROPERTY.DATA_BINARY", "0_7", "png", "/forms/Osoba_1_42/PROPERTY.DATA_BINARY0_7.png"},
        {"OBJECT.ICON", "", "", "/forms/Osoba_1_42/OBJECT.ICON"},
        {"PROPERTY.VALUE", "", "../x", nullptr},
        {"PROPERTY.VALUE", "", "a/b", nullptr},
        {"PROPERTY.VALUE", "", "a\\b", nullptr},
        {"../PROPERTY", "", "png", nullptr},
        {"/etc/passwd", "", "", nullptr},
        {"", "", "", nullptr},
    };
    for (const Case& c : cases) {
        const auto path = FormFilePath(folder, c.source, c.tail, c.extension);
        if (!c.expected) {
            EXPECT_FALSE(path) << c.source << " " << c.extension;
            continue;
        }
        ASSERT_TRUE(path) << c.source;
        EXPECT_EQ(*path, c.expected);
        // An equal parent proves that the result is one name directly below the folder.
        EXPECT_EQ(path->parent_path(), folder);
    }
}

TEST(UserFormWindowFiles, TheLinkPageShowsTheLinkAsText) {
    EXPECT_EQ(AboutLinkPage("mailto:a@b.cz", "a@b.cz"), "about:<a href=\"mailto:a@b.cz\">a@b.cz</a>");
    EXPECT_EQ(AboutLinkPage("mailto:\"><script>x</script>", "\"><script>x</script>"),
              "about:<a href=\"mailto:&quot;&gt;&lt;script&gt;x&lt;/script&gt;\">&quot;&gt;&lt;script&gt;x&lt;/"
              "script&gt;</a>");
}

TEST(UserFormChangesCalculated, EntriesFollowTheirOrderAndTheControlsTheyDependOn) {
    QObject a, b, c;
    const auto entry = [](QObject* control, int order, std::vector<QObject*> dependencies) {
        TCalculatedComponent e;
        e.Control = control;
        e.Order = order;
        e.Dependencies = std::move(dependencies);
        return e;
    };
    // A (order 2) and B (order 1) where B depends on A: B goes behind A.
    std::vector<TCalculatedComponent> entries{entry(&a, 2, {}), entry(&b, 1, {&a})};
    // By order alone B (1) would come before A (2); the dependency outranks the number.
    SortCalculatedControls(entries);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].Control, &a);
    EXPECT_EQ(entries[1].Control, &b);
    // Without order after those with one; a cycle ends.
    entries = {entry(&c, -1, {}), entry(&a, 3, {&b}), entry(&b, 3, {&a})};
    SortCalculatedControls(entries);
    // A and B wait for each other with the same order 3, so their mutual place is left open and
    // just the end of the list is checked.
    EXPECT_EQ(entries.back().Control, &c);
}

TEST(UserFormChangesCalculated, CellReferencesGiveRowAndColumn) {
    struct Case {
        const char *text, *reference;
        int row, column;
    };
    // A single index is the column: GRID[4] gives row -1 and column 4. Indexes that are not
    // numbers keep the reference but give -1 and 0, the same numbers as no match, so Reference
    // tells the two apart. Spaces stay in Reference and do not disturb the numbers.
    const Case cases[] = {
        {"$GRID[2,3] + 1", "GRID[2,3]", 2, 3}, {"GRID[4]", "GRID[4]", -1, 4}, {"GRID[a,b]", "GRID[a,b]", -1, 0},
        {"GRID[1", "", -1, 0},                 {"OTHER[1,2]", "", -1, 0},     {"GRID[ 5 , 6 ]", "GRID[ 5 , 6 ]", 5, 6},
    };
    for (const Case& c : cases) {
        const TCellReference ref = ParseCellReference(c.text, "GRID");
        EXPECT_EQ(ref.Reference, c.reference) << c.text;
        EXPECT_EQ(ref.Row, c.row) << c.text;
        EXPECT_EQ(ref.Column, c.column) << c.text;
    }
}

}  // namespace
}  // namespace kx
