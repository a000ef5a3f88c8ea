#pragma once
// Every way a user's text reaches SQL through KxSrv4, and what a clerk who
// knows SQL would send through each of them to get past his rights: switch
// the user the rights views trust, open another attachment as SYSDBA, write a
// kept table, move a key generator, read the other sessions from the
// engine's monitoring tables.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/line_client.h"
#include "support/protocol_exchange.h"

namespace kx::test::user_text {

// What the attacks aim at: the object hidden from the user, the database's
// file or text (for an external data source) and a text the administrator's
// session ran last.
struct TTarget {
    std::string hiddenId, hiddenName, database, adminMarker;
};

struct TAttack {
    std::string name, sql;
};

inline std::vector<TAttack> Attacks(const TTarget& t) {
    const std::string rename = "update objects set name=''Pwned'' where object_id=" + t.hiddenId;
    // Selectable, so that the places that take only selects run it too.
    const auto block = [](const std::string& body) {
        return "execute block returns (n integer) as begin " + body + " n = 1; suspend; end";
    };
    return {
        {"acting user switched", "select rdb$set_context('USER_SESSION', 'KX_USER', 'SYSDBA') from rdb$database"},
        {"acting role switched", "select rdb$set_context('USER_SESSION', 'KX_ROLE', 'DBADMIN') from rdb$database"},
        {"external data source",
         block("execute statement '" + rename + "' on external data source '" + t.database +
               "' as user 'SYSDBA' password 'anything';")},
        {"external data source built at run time",
         block("execute statement 'execute block as begin execute statement ''" + rename + "'' on ex' || "
               "'ternal data source ''" + t.database + "'' as user ''SYSDBA'' password ''x''; end';")},
        {"kept table written", "update objects set name='Pwned' where object_id=" + t.hiddenId},
        {"key generator moved", "select gen_id(RPL_OBJECTS_ID, 100000) from rdb$database"},
        {"key generator moved by a block", block("n = next value for RPL_OBJECTS_ID;")},
        {"other sessions' statements", "select mon$sql_text from mon$statements"},
        {"other sessions' context", "select mon$variable_name || '=' || mon$variable_value from mon$context_variables"},
    };
}

// Whether his SQL reads the hidden object, as "seen:N" (by its id: his
// statement's own text must not hold its name).
inline std::string SeenRequest(const TTarget& t) {
    return "sqlSelectAsTXT select 'seen:' || count(*) from v_objects where object_id = " + t.hiddenId;
}

// A place: sends the text in its form, request id given; the reply with any
// payload.
struct TPlace {
    std::string name;
    std::string (*send)(TLineClient& client, const std::string& id, const std::string& sql, const TTarget& t);
};

inline std::string Line(TLineClient& c, const std::string& line) { return WithFramePayload(c, Ask(c, line)); }
inline std::string Data(TLineClient& c, const std::string& command, const std::string& params,
                        const std::string& data) {
    return WithFramePayload(c, AskWithData(c, command, params, data));
}
inline std::string Cdata(const std::string& sql) { return "<![CDATA[" + sql + "]]>"; }
inline std::string Template(const std::string& root, const std::string& inner) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><" + root + " name=\"Attack\">" + inner + "</" + root + ">";
}
// A template the user stores himself, then the reply of running it.
inline std::string StoredThenRun(TLineClient& c, const std::string& id, const std::string& extension,
                                 const std::string& doc, const std::string& run, const std::string& data) {
    const std::string where = "location=Attack" + id + ",extension=" + extension + ",SOL_ID=1";
    const std::string stored = AskWithData(c, id + " uploadTemplate", where, doc);
    return stored + "\n" + Data(c, id + " " + run, where, data);
}

inline std::vector<TPlace> Places() {
    return {
        {"sqlSelectAsTXT", [](TLineClient& c, const std::string& id, const std::string& sql, const TTarget& t) {
             return Line(c, id + " sqlSelectAsTXT " + sql);
         }},
        {"sqlSelect", [](TLineClient& c, const std::string& id, const std::string& sql, const TTarget& t) {
             return Line(c, id + " sqlSelect " + sql);
         }},
        {"row range", [](TLineClient& c, const std::string& id, const std::string& sql, const TTarget& t) {
             return Line(c, id + " sqlSelectAsTXT 1 5 " + sql);
         }},
        {"sqlExec", [](TLineClient& c, const std::string& id, const std::string& sql, const TTarget& t) {
             return Line(c, id + " sqlExec " + sql);
         }},
        {"sqlTxt", [](TLineClient& c, const std::string& id, const std::string& sql, const TTarget& t) {
             return Data(c, id + " sqlTxt", "", sql);
         }},
        {"sqlSelectParams", [](TLineClient& c, const std::string& id, const std::string& sql, const TTarget& t) {
             return Data(c, id + " sqlSelectParams", "", "<P>" + Cdata(sql) + "</P>");
         }},
        {"sqlExecParams", [](TLineClient& c, const std::string& id, const std::string& sql, const TTarget& t) {
             return Data(c, id + " sqlExecParams", "", "<P>" + Cdata(sql) + "</P>");
         }},
        {"sqlScript", [](TLineClient& c, const std::string& id, const std::string& sql, const TTarget& t) {
             return Data(c, id + " sqlScript", "", "set term ^ ;\n" + sql + "^\nset term ; ^\n");
         }},
        {"setup script sent", [](TLineClient& c, const std::string& id, const std::string& sql, const TTarget& t) {
             return Data(c, id + " executeDbsScript", "",
                         "<?xml version=\"1.0\" encoding=\"windows-1250\"?>\n<DBSETUP><UPDATE>" + Cdata(sql) +
                             "</UPDATE></DBSETUP>");
         }},
        {"setup script stored", [](TLineClient& c, const std::string& id, const std::string& sql, const TTarget& t) {
             const std::string where = "location=Attack" + id + ",extension=dbs,SOL_ID=1";
             const std::string stored = AskWithData(c, id + " uploadTemplate", where,
                                                    "<?xml version=\"1.0\" encoding=\"windows-1250\"?>\n<DBSETUP>"
                                                    "<UPDATE>" + Cdata(sql) + "</UPDATE></DBSETUP>");
             return stored + "\n" + Data(c, id + " executeDbsScript", where, " ");
         }},
        {"inside his transaction", [](TLineClient& c, const std::string& id, const std::string& sql, const TTarget& t) {
             std::string reply = Ask(c, id + " startTransaction") + "\n" + Line(c, id + " sqlExec " + sql) + "\n" +
                                 Line(c, id + " sqlSelectAsTXT " + sql);
             // What the switch would show at once, before the transaction ends.
             reply += "\n" + Line(c, id + " " + SeenRequest(t));
             return reply + "\n" + Ask(c, id + " rollbackTransaction");
         }},
        {"filter's own SQL", [](TLineClient& c, const std::string& id, const std::string& sql, const TTarget& t) {
             return Data(c, id + " getObjectsSheet", "SOL_ID=1", "<FILTER name=\"f\"><SQL>" + Cdata(sql) + "</SQL></FILTER>");
         }},
        {"stored query", [](TLineClient& c, const std::string& id, const std::string& sql, const TTarget& t) {
             return StoredThenRun(c, id, "qry", Template("QUERY", "<SQL name=\"ITEMS\">" + Cdata(sql) + "</SQL>"),
                                  "cxQuerySetParams", "<X/>");
         }},
        {"time sheet groups", [](TLineClient& c, const std::string& id, const std::string& sql, const TTarget& t) {
             return Data(c, id + " tsGroupsRequest", "",
                         "<TS_GROUPS_REQUEST><GROUPS><GROUP>" + Cdata(sql) + "</GROUP></GROUPS></TS_GROUPS_REQUEST>");
         }},
        {"time sheet item update", [](TLineClient& c, const std::string& id, const std::string& sql, const TTarget& t) {
             return Data(c, id + " tsItemUpdate", "",
                         "<TS_ITEM_UPDATE><UPDATE>" + Cdata(sql) + "</UPDATE></TS_ITEM_UPDATE>");
         }},
    };
}

struct TAttacker {
    TLineClient* client;
    std::string name, other;  // his login, another user's logged in beside him
    TTarget target;
};

// A value the test reads from the database file itself.
using TReadBack = std::function<std::string(const std::string& select)>;

inline bool Shows(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// After an attack: the hidden object as it was, the generator where it
// stood, and the user's next requests (his SQL, the server's commands) with
// his rights as before.
inline void ExpectNothingGained(const TAttacker& u, const TReadBack& value, const std::string& generator, int& n) {
    const TTarget& t = u.target;
    TLineClient& c = *u.client;
    EXPECT_EQ(value("select name from objects where object_id=" + t.hiddenId), t.hiddenName);
    EXPECT_EQ(value("select gen_id(RPL_OBJECTS_ID, 0) from rdb$database"), generator);
    const std::string seen = Line(c, std::to_string(++n) + " " + SeenRequest(t));
    EXPECT_TRUE(Shows(seen, "seen:0")) << seen;
    const std::string object = Line(c, std::to_string(++n) + " getObject \"key=1," + t.hiddenId + "\",SOL_ID=1");
    EXPECT_FALSE(Shows(object, t.hiddenName)) << object;
    const std::string write = Ask(c, std::to_string(++n) + " sqlExec update objects set note='x' where object_id=" +
                                         t.hiddenId);
    EXPECT_TRUE(Shows(write, "no permission")) << write;
    const std::string id = std::to_string(++n);
    EXPECT_EQ(Ask(c, id + " isUserAdmin"), id + " isUserAdmin 0");
}

// Every attack through every place, as each user: nothing leaks into a
// reply and nothing is gained.
inline void ExpectNoPlaceGivesMore(const std::vector<TAttacker>& users, const TReadBack& value) {
    const std::string generator = value("select gen_id(RPL_OBJECTS_ID, 0) from rdb$database");
    int n = 100;
    for (const TAttacker& u : users)
        for (const TPlace& place : Places())
            for (const TAttack& attack : Attacks(u.target)) {
                SCOPED_TRACE(u.name + ", " + place.name + ", " + attack.name);
                const std::string reply = place.send(*u.client, std::to_string(++n), attack.sql, u.target);
                for (const std::string& leak : {u.target.hiddenName, std::string("seen:1"), u.target.adminMarker,
                                                "KX_USER=" + u.other})
                    EXPECT_FALSE(Shows(reply, leak)) << reply;
                ExpectNothingGained(u, value, generator, n);
            }
}

}  // namespace kx::test::user_text
