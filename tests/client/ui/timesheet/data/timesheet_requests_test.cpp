// The request documents as an outside reader (xmllint) finds them: typed
// parameter fields, object keys as two integers, the range typed by the
// range mode, and only the group fields that the item statements name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/ui/timesheet/data/timesheet_records.h"
#include "client/ui/timesheet/data/timesheet_requests.h"
#include "common/templates/reports/query_param_maker.h"
#include "common/text/date_time.h"
#include "common/ui/planners/sp_resources.h"
#include "support/temp_dir.h"
#include "support/xmllint_xpath.h"

namespace kx {
namespace {

using test::MakeQueryParam;

// Two groups that differ on purpose: hall has a database number and extra values, office has
// neither. A field that exists for one group and is missing for the other can so be checked in one
// document.
class TimeSheetRequests : public ::testing::Test {
protected:
    void SetUp() override {
        TSPPlannerResource& red = resources.Add("Sál");
        // The colour is set on the resource and not in the group record, and the request is
        // expected to write it as #FF0000.
        red.SetColor(RGBColor(255, 0, 0));
        hall.Name = "Sál";
        hall.SolId = 1;
        hall.ObjectId = 10;
        // FLOOR has an empty value but is still a known field, and ČÍSLO needs letter case handled
        // beyond ASCII.
        hall.Extra = {"ROOM_NO=12", "FLOOR=", "ČÍSLO=5"};
        red.Data = &hall;
        TSPPlannerResource& plain = resources.Add("Kancelář");
        office.Name = "Kancelář";
        office.ObjectId = 11;
        plain.SetColor(RGBColor(0, 0x80, 0xFF));
        plain.Data = &office;
    }
    // What xmllint finds at each XPath of the document.
    std::vector<std::string> Find(const std::string& document, const std::vector<std::string>& xpaths) {
        // The same file is overwritten on each call. xmllint runs once per XPath, and the answers
        // come back in the order of the paths.
        const auto file = dir / "request.xml";
        test::WriteFile(file, document);
        std::vector<std::string> found;
        for (const std::string& xpath : xpaths) found.push_back(test::XmllintXPath(file, xpath));
        return found;
    }
    std::string Items(const std::vector<std::string>& statements, bool rangeMode, TDateTime from) {
        // The range spans seven days from the given moment and keeps its time of day.
        const TItemsRequest r{params, statements, from, from + 7, rangeMode, &resources};
        return BuildItemsRequest(r);
    }

    test::TempDir dir;
    TSPPlannerResources resources;
    TTimeSheetGroup hall, office;
    // One parameter per way of writing: P and Q are object keys, N, T, F and D carry their own
    // types, and S is empty. T holds a line break, & and < to show that text survives the
    // escaping.
    TQueryParamList params = {
        MakeQueryParam("P", qptString, "5,17", "OBJECT"),  MakeQueryParam("Q", qptString, "0,3", "CLASS"),
        MakeQueryParam("N", qptInteger, "42"),             MakeQueryParam("T", qptText, "řádek\nhttp://a?b=1&c=<2>"),
        MakeQueryParam("F", qptFloat, "1.5"),              MakeQueryParam("D", qptDateTime, "2024-03-01 10:00:00"),
        MakeQueryParam("S", qptString, ""),
    };
};

TEST_F(TimeSheetRequests, ItemRequestTypesItsParametersAndNamesOnlyTheGroupFieldsUsed) {
    const TDateTime march1 = EncodeDate(2024, 3, 1);
    // COLOR is named before NAME, and NAME in small letters. The document still has to write NAME
    // first.
    const std::string statement =
        "select * from EVENTS where COLOR = :GROUPS$COLOR and ROOM = :groups$name and NO = :GROUPS$ROOM_NO";
    const std::string doc = Items({statement, "select 2 from DUAL"}, true, march1 + EncodeTime(8, 0, 0, 0));
    const struct {
        // A key becomes two integers and its own name disappears: P "5,17" gives P_DB 5 and P_ID
        // 17, with no P left. A database part of 0, as in Q, is sent as null, like the empty S.
        // The second group has no ROOM_NO value, yet the field is there and marked null, so both
        // groups have the same fields.
        std::string xpath, expected;
    } cases[] = {
        {"string(/TS_ITEMS_REQUEST/PARAMETERS/P_DB)", "5"},
        {"string(/TS_ITEMS_REQUEST/PARAMETERS/P_DB/@type)", "integer"},
        {"string(/TS_ITEMS_REQUEST/PARAMETERS/P_ID)", "17"},
        {"string(/TS_ITEMS_REQUEST/PARAMETERS/P_ID/@type)", "integer"},
        {"string(/TS_ITEMS_REQUEST/PARAMETERS/Q_DB/@isNull)", "1"},
        {"string(/TS_ITEMS_REQUEST/PARAMETERS/Q_ID)", "3"},
        {"count(/TS_ITEMS_REQUEST/PARAMETERS/P)", "0"},
        {"string(/TS_ITEMS_REQUEST/PARAMETERS/N/@type)", "integer"},
        {"string(/TS_ITEMS_REQUEST/PARAMETERS/T)", "řádek\nhttp://a?b=1&c=<2>"},
        {"string(/TS_ITEMS_REQUEST/PARAMETERS/T/@type)", "text"},
        {"string(/TS_ITEMS_REQUEST/PARAMETERS/F/@type)", "float"},
        {"string(/TS_ITEMS_REQUEST/PARAMETERS/D)", "2024-03-01 10:00:00"},
        {"string(/TS_ITEMS_REQUEST/PARAMETERS/D/@type)", "datetime"},
        {"string(/TS_ITEMS_REQUEST/PARAMETERS/S/@isNull)", "1"},
        {"string(/TS_ITEMS_REQUEST/PARAMETERS/TIME_FROM)", "2024-03-01 08:00:00"},
        {"string(/TS_ITEMS_REQUEST/PARAMETERS/TIME_FROM/@type)", "datetime"},
        {"string(/TS_ITEMS_REQUEST/PARAMETERS/TIME_TO)", "2024-03-08 08:00:00"},
        {"count(/TS_ITEMS_REQUEST/GROUPS/GROUP)", "2"},
        {"string(/TS_ITEMS_REQUEST/GROUPS/GROUP[1]/COLOR)", "#FF0000"},
        {"string(/TS_ITEMS_REQUEST/GROUPS/GROUP[2]/COLOR)", "#0080FF"},
        {"string(/TS_ITEMS_REQUEST/GROUPS/GROUP[1]/NAME)", "Sál"},
        {"string(/TS_ITEMS_REQUEST/GROUPS/GROUP[1]/ROOM_NO)", "12"},
        {"string(/TS_ITEMS_REQUEST/GROUPS/GROUP[2]/ROOM_NO/@isNull)", "1"},
        // Fixed fields first, then the extra values named.
        {"name(/TS_ITEMS_REQUEST/GROUPS/GROUP[1]/*[1])", "NAME"},
        {"name(/TS_ITEMS_REQUEST/GROUPS/GROUP[1]/*[2])", "COLOR"},
        {"count(/TS_ITEMS_REQUEST/GROUPS/GROUP[1]/*)", "3"},
        {"count(/TS_ITEMS_REQUEST/ITEMS/ITEM)", "2"},
        {"string(/TS_ITEMS_REQUEST/ITEMS/ITEM[1])", statement},
    };
    std::vector<std::string> xpaths;
    for (const auto& c : cases) xpaths.push_back(c.xpath);
    const std::vector<std::string> found = Find(doc, xpaths);
    // The results line up with the cases by index, and a failure prints the whole document beside
    // the path.
    for (size_t i = 0; i < found.size(); ++i) EXPECT_EQ(found[i], cases[i].expected) << cases[i].xpath << "\n" << doc;
}

TEST_F(TimeSheetRequests, TheRangeIsADateStringAtMidnightWithoutRangeMode) {
    const TDateTime march1 = EncodeDate(2024, 3, 1);
    const struct {
        // Range mode changes the declared type and not the text: midnight is written as the bare
        // date both ways, any other moment with its time.
        bool rangeMode;
        TDateTime from;
        std::string text, type;
    } cases[] = {
        {false, march1, "2024-03-01", "string"},
        {false, march1 + EncodeTime(10, 30, 0, 0), "2024-03-01 10:30:00", "string"},
        {true, march1, "2024-03-01", "datetime"},
    };
    for (const auto& c : cases) {
        // The last two counts expect that neither bound is null and that GROUPS is missing, since
        // a statement naming no group field needs none.
        const std::vector<std::string> found = Find(
            Items({"select 1 from DUAL"}, c.rangeMode, c.from),
            {"string(/TS_ITEMS_REQUEST/PARAMETERS/TIME_FROM)", "string(/TS_ITEMS_REQUEST/PARAMETERS/TIME_FROM/@type)",
             "count(//TIME_FROM[@isNull])", "count(/TS_ITEMS_REQUEST/GROUPS)"});
        EXPECT_EQ(found, (std::vector<std::string>{c.text, c.type, "0", "0"})) << c.text;
    }
}

TEST_F(TimeSheetRequests, GroupRequestCarriesTheStatementsAsTheyStandAndNoParametersWithoutAny) {
    // The ]]> would end a CDATA section early, and the quotes, -- and ; would trip code that tried
    // to parse the statement. It has to come back character for character.
    const std::string tricky = "select NAME from T where A = ':GROUPS$NAME' and B = ']]>' -- ';drop";
    // Without parameters the PARAMETERS element is left out, not written empty. In this document a
    // GROUP holds a statement, while in the item request it holds a group's values.
    const std::vector<std::string> none = Find(BuildGroupsRequest({}, {"select 1 from DUAL", tricky}),
                                               {"count(/TS_GROUPS_REQUEST/PARAMETERS)", "count(//GROUP)",
                                                "string(/TS_GROUPS_REQUEST/GROUPS/GROUP[2])"});
    EXPECT_EQ(none, (std::vector<std::string>{"0", "2", tricky}));
    // The groups do not depend on the time shown, so no TIME_FROM is added to the parameters.
    const std::vector<std::string> some = Find(BuildGroupsRequest(params, {"select 1 from DUAL"}),
                                               {"string(/TS_GROUPS_REQUEST/PARAMETERS/P_ID)",
                                                "count(/TS_GROUPS_REQUEST/PARAMETERS/TIME_FROM)"});
    EXPECT_EQ(some, (std::vector<std::string>{"17", "0"}));
}

TEST_F(TimeSheetRequests, GroupFieldsReferredToAreFoundInAnyLetterCase) {
    const struct {
        std::vector<std::string> statements;
        // Fixed fields come in their own order, then the extra ones in the order of the group's
        // Extra list: ROOM_NO before FLOOR, although the statements name FLOOR first. A name that
        // neither knows is left out.
        std::vector<std::string> fields;
    } cases[] = {
        {{"select 1 from DUAL"}, {}},
        {{":groups$object_id", ":GROUPS$PARENT_ID and :Groups$Name"}, {"NAME", "OBJECT_ID", "PARENT_ID"}},
        {{":GROUPS$FLOOR", ":GROUPS$ROOM_NO"}, {"ROOM_NO", "FLOOR"}},
        {{":GROUPS$UNKNOWN"}, {}},
        {{"where N = :groups$číslo"}, {"ČÍSLO"}},
    };
    for (const auto& c : cases) EXPECT_EQ(ReferredGroupFields(c.statements, &resources), c.fields);
    // Extra fields are known from the resources alone, so without them ROOM_NO is not recognized.
    EXPECT_EQ(ReferredGroupFields({":GROUPS$ROOM_NO"}, nullptr), std::vector<std::string>{});
}

}  // namespace
}  // namespace kx
