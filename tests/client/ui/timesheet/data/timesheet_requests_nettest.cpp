// The request documents through the real KxSrv4 and its answers read back:
// rooms (objects of a class named by a key parameter) become the groups,
// meetings with two date properties the items of one week, each in its
// room's group, exactly as isql-fb selects them.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "client/ui/timesheet/data/timesheet_replies.h"
#include "client/ui/timesheet/data/timesheet_requests.h"
#include "common/templates/reports/query_param_maker.h"
#include "common/text/date_time.h"
#include "common/text/time_utils.h"
#include "common/ui/planners/sp_resources.h"
#include "common/ui/planners/sp_source.h"
#include "support/fb_test_db.h"
#include "support/line_client.h"
#include "support/protocol_exchange.h"
#include "support/schema_db.h"
#include "support/server_process.h"

namespace kx {
namespace {

// Class 1,1 holds the rooms and class 1,2 the meetings. Properties -1, -2 and -3 are a meeting's
// start, end and room; MeetingsSeed and MeetingsOfRoom use the same numbers, so a change here has
// to be made there as well.
constexpr const char* kSeed =
    "INSERT INTO SOLUTIONS (SOL_ID, NAME, INSTALL_HASH) VALUES (1, 'One', 'h1');\n"
    "INSERT INTO CLASSES (SOL_ID, CLASS_ID, NAME, FIXED_NAME) VALUES (1, 1, 'Místnost', 2);\n"
    "INSERT INTO CLASSES (SOL_ID, CLASS_ID, NAME, FIXED_NAME) VALUES (1, 2, 'Porada', 2);\n"
    "INSERT INTO PROPERTIES (PROPERTY_ID, NAME, KIND) VALUES (-1, 'Začátek', 5);\n"
    "INSERT INTO PROPERTIES (PROPERTY_ID, NAME, KIND) VALUES (-2, 'Konec', 5);\n"
    "INSERT INTO PROPERTIES (PROPERTY_ID, NAME, KIND) VALUES (-3, 'Kde', 0);\n"
    "INSERT INTO CLASS_PROPS (CSOL_ID, CLASS_ID, PROPERTY_ID, DATA) VALUES (1, 2, -1, 'none');\n"
    "INSERT INTO CLASS_PROPS (CSOL_ID, CLASS_ID, PROPERTY_ID, DATA) VALUES (1, 2, -2, 'none');\n"
    "INSERT INTO CLASS_PROPS (CSOL_ID, CLASS_ID, PROPERTY_ID, DATA) VALUES (1, 2, -3, 'none');\n"
    "INSERT INTO OBJECTS (OBJECT_ID, CSOL_ID, CLASS_ID, NAME) VALUES (10, 1, 1, 'Sál');\n"
    "INSERT INTO OBJECTS (OBJECT_ID, CSOL_ID, CLASS_ID, NAME) VALUES (11, 1, 1, 'Kancelář');\n";

struct TMeeting {
    int id;
    // The room is given by name, not by object number, and a null end means that the meeting has
    // none.
    const char *name, *room, *from, *to;
};
// For the week from 4 March, 20, 21 and 22 are the expected items. 23 starts after it, 25 before
// it, and 24 lies inside but is refused by HAS_ACCESS. An end is missing from 21, and 22 runs from
// midnight to midnight.
const TMeeting kMeetings[] = {
    {20, "Porada A", "Sál", "2024-03-04 09:00:00", "2024-03-04 10:30:00"},
    {21, "Školení", "Kancelář", "2024-03-05 13:00:00", nullptr},
    {22, "Celodenní", "Sál", "2024-03-06 00:00:00", "2024-03-07 00:00:00"},
    {23, "Příští týden", "Sál", "2024-03-12 09:00:00", nullptr},
    {24, "Tajná", "Kancelář", "2024-03-07 08:00:00", "2024-03-07 09:00:00"},
    {25, "Minulý týden", "Kancelář", "2024-03-01 08:00:00", nullptr},
};

std::string MeetingsSeed() {
    std::string sql;
    for (const TMeeting& m : kMeetings) {
        const std::string id = std::to_string(m.id);
        // Names and values are pasted between apostrophes as they are, so the table must not hold
        // an apostrophe.
        sql +=
            "INSERT INTO OBJECTS (OBJECT_ID, CSOL_ID, CLASS_ID, NAME) VALUES (" + id + ", 1, 2, '" + m.name + "');\n";
        // Null data writes no property row at all. The left join on the end then yields a null
        // TIME_TO, which is how a meeting without an end reaches the reader.
        auto value = [&](int property, const char* data) {
            if (data)
                sql += "INSERT INTO OBJECT_PROPS (OBJECT_ID, PROPERTY_ID, DATA) VALUES (" + id + ", " +
                       std::to_string(property) + ", '" + data + "');\n";
        };
        value(-1, m.from);
        value(-2, m.to);
        value(-3, m.room);
    }
    return sql;
}

// The statements as a template's author writes them: named parameters only.
const std::string kRooms =
    "select OBJECT_ID, CSOL_ID as SOL_ID, CLASS_ID, NAME, 'Místnost' as CLASS_NAME,\n"
    "  case when OBJECT_ID = 10 then '#FF0000' end as COLOR\n"
    "from OBJECTS where CSOL_ID = :ROOMS_DB and CLASS_ID = :ROOMS_ID order by OBJECT_ID";
// The week's meetings of the group's room; rangeTest compares the start with
// the range (strings without range mode, date-times with it).
std::string MeetingsOfRoom(const std::string& rangeTest) {
    // The end is joined with a left join, since an inner one would lose meeting 21. :GROUPS$NAME
    // is the group's bare name, "Sál", which is what the room property stores; the resource's
    // displayed name "Místnost Sál" would match nothing.
    return "select o.OBJECT_ID, o.CSOL_ID as SOL_ID, o.NAME as TITLE, f.DATA as TIME_FROM, t.DATA as TIME_TO,\n"
           "  case when o.OBJECT_ID = 24 then 0 else 1 end as HAS_ACCESS\n"
           "from OBJECTS o join OBJECT_PROPS f on f.OBJECT_ID = o.OBJECT_ID and f.PROPERTY_ID = -1\n"
           "  left join OBJECT_PROPS t on t.OBJECT_ID = o.OBJECT_ID and t.PROPERTY_ID = -2\n"
           "  join OBJECT_PROPS r on r.OBJECT_ID = o.OBJECT_ID and r.PROPERTY_ID = -3\n"
           "where o.CLASS_ID = 2 and r.DATA = :GROUPS$NAME and " + rangeTest + "\norder by f.DATA";
}

// A date-time text of isql-fb in the form the requests write; "" stays.
std::string Wire(const std::string& text) { return text.empty() ? text : TimeSheetTimeText(IsoStrToDateTime(text)); }

class TimeSheetRequestsServer : public ::testing::Test {
protected:
    void SetUp() override {
        database = test::CreateSchemaDatabase(server.Root());
        isql = std::make_unique<test::FbTestDb>(test::FbTestDb::ExistingFile{}, database);
        // The commit makes the rows visible to the server, which reads the database over a
        // connection of its own.
        isql->Run(std::string(kSeed) + MeetingsSeed() + "commit;\n");
        // The database has to be listed before the server starts and the login below names it.
        test::ListServerDatabase(server, "main", database, test::kListedPassword);
        test::TServerStart start;
        start.CopyLanguages = true;
        ASSERT_TRUE(server.Start(start)) << server.Error();
        ASSERT_TRUE(admin.Connect(server.Port()));
        // The server speaks first. Its opening line has to be taken off the connection, or Ask
        // would read it as the answer to the login.
        ASSERT_TRUE(admin.ReadLine());
        const std::string reply =
            test::Ask(admin, "login database=main,username=sysdba,password=" + test::kListedPassword + ",GUI=1");
        ASSERT_EQ(reply.substr(0, 6), "logged") << reply;
        // A CLASS parameter travels as two integers, so "1,1" arrives in the statement as
        // :ROOMS_DB and :ROOMS_ID.
        params.push_back(test::MakeQueryParam("ROOMS", qptString, "1,1", "CLASS"));
        source.ItemClass = [] { return new TTSPlanItem; };
    }

    // The reply stream of a request document, or the reply line when it is none.
    std::string Send(const std::string& command, const std::string& reply, const std::string& document) {
        const std::string header = test::AskWithData(admin, "1 " + command, "", document);
        // An unexpected answer is handed on as text in place of the reply, so that the caller's
        // reader meets it instead of waiting for a payload that was not announced.
        if (header.find(" " + reply) == std::string::npos) return "not " + reply + ": " + header;
        return test::FramePayload(admin, header);
    }

    // Members are destroyed in reverse order, so the client connection and the isql session go
    // before the server they depend on.
    test::TServerProcess server;
    std::string database;
    std::unique_ptr<test::FbTestDb> isql;
    test::TLineClient admin;
    TQueryParamList params;
    TSPPlannerResources resources;
    TTimeSheetGroupList groups;
    TSPCustomSource source;
    // No nodes are given, so the items and groups read here have no Definition.
    std::vector<PTreeNode> none;
};

TEST_F(TimeSheetRequestsServer, GroupsAndAWeeksItemsReadBackAsIsqlSelectsThem) {
    TGroupsReading g{resources, groups, none, {}};
    const TTimeSheetReadResult read =
        ReadGroups(Send("tsGroupsRequest", "tsGroups", BuildGroupsRequest(params, {kRooms})), g);
    ASSERT_FALSE(read.Failed) << read.Error;
    // Ordered by OBJECT_ID like kRooms, so that row i of both answers is the same room.
    const auto rooms =
        isql->Query("select OBJECT_ID, NAME from OBJECTS where CSOL_ID = 1 and CLASS_ID = 1 order by OBJECT_ID;");
    ASSERT_EQ(resources.Count(), static_cast<int>(rooms.size()));
    for (int i = 0; i < resources.Count(); ++i) {
        EXPECT_EQ(groups[i]->ObjectId, std::stoi(rooms[i].at("OBJECT_ID")));
        EXPECT_EQ(resources.Items(i).Name(), "Místnost " + rooms[i].at("NAME"));
    }
    EXPECT_EQ(resources.Items(0).Color(), RGBColor(255, 0, 0));

    using TRow = std::tuple<std::string, std::string, std::string, std::string>;
    std::vector<TRow> expected;
    // The stored texts run from year to second, so comparing them as strings orders them by time.
    // The range is half open: 4 March is in, 11 March is out.
    for (const auto& row : isql->Query(
             "select r.DATA as ROOM, o.NAME, f.DATA as T_FROM, coalesce(t.DATA, '') as T_TO from OBJECTS o "
             "join OBJECT_PROPS f on f.OBJECT_ID = o.OBJECT_ID and f.PROPERTY_ID = -1 "
             "left join OBJECT_PROPS t on t.OBJECT_ID = o.OBJECT_ID and t.PROPERTY_ID = -2 "
             "join OBJECT_PROPS r on r.OBJECT_ID = o.OBJECT_ID and r.PROPERTY_ID = -3 "
             "where o.CLASS_ID = 2 and o.OBJECT_ID <> 24 and f.DATA >= '2024-03-04' and f.DATA < '2024-03-11';"))
        expected.emplace_back("Místnost " + row.at("ROOM"), row.at("NAME"), Wire(row.at("T_FROM")),
                              Wire(row.at("T_TO")));
    std::sort(expected.begin(), expected.end());
    // Guards against a comparison of two empty lists, which would pass without showing anything.
    EXPECT_EQ(expected.size(), 3u);

    const struct {
        // Without range mode the bounds arrive as strings and are compared with the stored text;
        // with it they arrive as date-times, so the column has to be cast. Both ways must select
        // the same meetings.
        bool rangeMode;
        std::string rangeTest;
    } cases[] = {
        {false, "f.DATA >= :TIME_FROM and f.DATA < :TIME_TO"},
        {true, "cast(f.DATA as timestamp) >= :TIME_FROM and cast(f.DATA as timestamp) < :TIME_TO"},
    };
    const TDateTime monday = EncodeDate(2024, 3, 4);
    for (const auto& c : cases) {
        // Without this the second case would find the items of the first as well.
        source.Clear();
        const TItemsRequest request{params, {MeetingsOfRoom(c.rangeTest)}, monday, monday + 7, c.rangeMode, &resources};
        TItemsReading i{source, &resources, none, {}, {}};
        const TTimeSheetReadResult items =
            ReadItems(Send("tsItemsRequest", "tsItems", BuildItemsRequest(request)), i);
        ASSERT_FALSE(items.Failed) << items.Error;
        std::vector<TRow> got;
        for (int n = 0; n < source.Count(); ++n) {
            const auto& item = *static_cast<TTSPlanItem*>(source.Items(n));
            // An item without an end carries a made-up one a second after its start. It is written
            // as empty here to match the coalesce in the expected query.
            const std::string end = item.NoEnd ? "" : TimeSheetTimeText(item.EndTime());
            got.emplace_back(item.Resource(), item.Text(), TimeSheetTimeText(item.StartTime()), end);
        }
        // Both lists are sorted because neither query promises an order over all rooms.
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, expected) << c.rangeTest;
    }
}

// A value that looks like SQL stays a value: the server binds it.
TEST_F(TimeSheetRequestsServer, ParameterValuesNeverBecomeStatementText) {
    // Pasted between quotes, this text would close the string and make the condition true for all
    // objects, rooms and meetings alike. As a bound value it equals no name.
    params.push_back(test::MakeQueryParam("WHO", qptString, "x' or 1=1 --"));
    TGroupsReading g{resources, groups, none, {}};
    // The second condition matches one room, so a working request returns exactly one row and
    // differs from one that failed or found nothing.
    const std::string statement = "select OBJECT_ID, NAME from OBJECTS where NAME = :WHO or NAME = 'Sál'";
    const TTimeSheetReadResult read =
        ReadGroups(Send("tsGroupsRequest", "tsGroups", BuildGroupsRequest(params, {statement})), g);
    ASSERT_FALSE(read.Failed) << read.Error;
    ASSERT_EQ(resources.Count(), 1);
    // The statement selects no CLASS_NAME, so the name stands without a class in front.
    EXPECT_EQ(resources.Items(0).Name(), "Sál");
}

}  // namespace
}  // namespace kx
