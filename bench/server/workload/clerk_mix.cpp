#include "clerk_mix.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <ostream>
#include <sstream>
#include <stdexcept>

#include "server/engines/filter_engine4.h"
#include "server/engines/search_engine4.h"
#include "server/platform/objects/object_reads_sql.h"
#include "server/platform/platform.h"

namespace kx::bench::workload {

namespace {

constexpr int kTexts = 1000;  // requests of a command, taken in turns
constexpr int kSearches = 50;  // different name starts searched
constexpr int kStandardMode = 1;  // the edit page's read mode
using TParams = std::vector<TFbStatement::TParam>;
using TNamedValues = std::map<std::string, TFbStatement::TParam>;

// The server's named parameters (:SOL, :OID, ...) as positional ones; their
// values in order.
std::string Positional(std::string sql, const TNamedValues& values, TParams& params) {
    params.clear();
    for (size_t at = sql.find(':'); at != std::string::npos; at = sql.find(':', at)) {
        size_t end = at + 1;
        while (end < sql.size() && (std::isalnum(static_cast<unsigned char>(sql[end])) || sql[end] == '_')) ++end;
        const auto value = values.find(sql.substr(at + 1, end - at - 1));
        if (value == values.end()) {
            at = end;
            continue;
        }
        sql.replace(at, end - at, "?");
        params.emplace_back(value->second);
        ++at;
    }
    return sql;
}

// A server's statement on the floor's attachment; params get the values of
// its named parameters in order.
TFbStatement& Named(TFloorConn& f, const std::string& sql, const TNamedValues& values, TParams& params) {
    return f.Statement(Positional(sql, values, params));
}

// Runs a server's statement, row called on each of its rows.
void RunNamed(TFloorConn& f, const std::string& sql, const TNamedValues& values,
              const std::function<void(TFbStatement&)>& row = {}) {
    TParams params;
    TFbStatement& s = Named(f, sql, values, params);
    if (row)
        s.Run(params, [&](const auto&, const auto&) { row(s); });
    else
        s.Run(params);
}

// Record n of a command's turns: spread over the database, never of the
// class one group may not read.
int64_t Pick(const TWorkloadDb& db, size_t n) {
    int64_t r = static_cast<int64_t>((n * 7919 + 13) % static_cast<size_t>(db.Records));
    if (RecordClass(r) == kDeniedClass) r = (r + 1) % db.Records;
    return r;
}

std::string KeyParams(int64_t object) { return "\"key=1," + std::to_string(object) + "\",SOL_ID=1"; }

// A data command's text: its size after the command, then the block.
std::string WithData(const std::string& command, const std::string& params, const std::string& data) {
    return command + " " + std::to_string(data.size()) + (params.empty() ? "" : " " + params) + "\r\n" + data;
}

template <class Text> std::vector<std::string> Texts(Text&& text) {
    std::vector<std::string> texts;
    for (size_t n = 0; n < kTexts; ++n) texts.push_back(text(n));
    return texts;
}

TClerkCommand Command(std::string name, std::string reply, int requests) {
    TClerkCommand c;
    c.Name = std::move(name);
    c.Reply = " " + std::move(reply) + " ";
    c.Requests = requests;
    return c;
}

// Runs one request's statements in a transaction of its own.
template <class Body> void InRequest(TFloorConn& c, Body&& body) {
    c.Start();
    body();
    c.Commit();
}

std::string SearchParams(size_t n, const TWorkloadDb& db) {
    const std::string name = RecordName(Pick(db, n) / 10 * 10);
    return "SOL_ID=1,text=" + name.substr(0, name.size() - 1) + ",StartWith=1,scope=name";
}

const char* const kSheetTemplate =
    "<FILTER name=\"Class 1\"><CONDITION><OBJECT_CLASS><CLASS key=\"1,1\"/></OBJECT_CLASS></CONDITION>"
    "<COLUMNS><PROPERTY key=\"-1\">Property 1.1</PROPERTY></COLUMNS></FILTER>";

// The server's statement of a folder's children (GetObjectChildrenByThemes).
const char* const kChildrenSql =
    "select SOL_ID,OBJECT_ID,PARENT_ID,CSOL_ID,CLASS_ID,ICON_ID,NAME,O_NAME,ORDER_ID,LOCATED,"
    "LOCATED_UN,LAST_UPDATE, LAST_UPDATE_UN,LOCKED_UN,R_SECURED,STATE_FLAG,SYSTEM_FLAG,HAS_CHILDREN,"
    "CLASS_NAME,IS_JOINED,R_SELECT,R_UPDATE,R_MOVE  from object_children(?,?,0) OBJ";

TClerkCommand Children(const std::string& name, int64_t folder, int requests) {
    TClerkCommand c = Command(name, "objectChildren", requests);
    c.Texts = {"getObjectChildren " + KeyParams(folder) + "\r\n"};
    c.Floor = [folder](TFloorConn& f, size_t) { InRequest(f, [&] { f.Statement(kChildrenSql).Run({1, folder}); }); };
    return c;
}

TClerkCommand GetObject(const TWorkloadDb& db) {
    TClerkCommand c = Command("getObject", "object", 4000);
    c.Texts = Texts([&](size_t n) { return "getObject " + KeyParams(RecordId(Pick(db, n))) + "\r\n"; });
    c.Floor = [db](TFloorConn& f, size_t n) {
        InRequest(f, [&] { f.Statement("select * from objects_by_key(?,?) O").Run({1, RecordId(Pick(db, n))}); });
    };
    return c;
}


TClerkCommand EditProperties(const TWorkloadDb& db, const TServerTexts& t) {
    TClerkCommand c = Command("editProperties", "objectSysEdit", 2000);
    c.Texts = Texts([&](size_t n) { return "getObjectSysEdit " + KeyParams(RecordId(Pick(db, n))) + ",properties\r\n"; });
    c.Floor = [db, t](TFloorConn& f, size_t n) {
        InRequest(f, [&] {
            RunNamed(f, t.Properties, {{"SOL", 1}, {"OID", RecordId(Pick(db, n))}}, [&](TFbStatement& row) {
                RunNamed(f, t.Offered, {{"PROPERTY", row.IntColumn(row.ColumnIndex("PROPERTY_ID"))}});
            });
        });
    };
    return c;
}

TClerkCommand EditRelations(const TWorkloadDb& db, const TServerTexts& t) {
    TClerkCommand c = Command("editRelations", "objectSysEdit", 2000);
    c.Texts = Texts([&](size_t n) { return "getObjectSysEdit " + KeyParams(RecordId(Pick(db, n))) + ",relations\r\n"; });
    c.Floor = [db, t](TFloorConn& f, size_t n) {
        const int64_t object = RecordId(Pick(db, n));
        InRequest(f, [&] {
            RunNamed(f, t.Relations, {{"SOL", 1}, {"OID", object}}, [&](TFbStatement& link) {
                RunNamed(f, t.LinkProperties, {{"SOL", 1}, {"OID", object}, {"LINK", link.IntColumn(link.ColumnIndex("OREL_ID"))}},
                         [&](TFbStatement& props) {
                             RunNamed(f, t.LinkOffered, {{"PROPERTY", props.IntColumn(props.ColumnIndex("PROPERTY_ID"))}});
                         });
            });
        });
    };
    return c;
}

TClerkCommand Search(const TWorkloadDb& db, const std::vector<TServerSearch>& statements) {
    // Each search reads every name: fewer of them as the records grow.
    TClerkCommand c = Command("searchByName", "searchResult",
                              static_cast<int>(std::max<int64_t>(50, 1000 * 10000 / db.Records)));
    for (size_t n = 0; n < kSearches; ++n) c.Texts.push_back("search " + SearchParams(n, db) + "\r\n");
    c.Floor = [statements](TFloorConn& f, size_t n) {
        const TServerSearch& search = statements[n % statements.size()];
        InRequest(f, [&] { RunNamed(f, search.Sql, TNamedValues(search.Words.begin(), search.Words.end())); });
    };
    return c;
}

TClerkCommand Sheet(const TServerTexts& t, int64_t records) {
    // A sheet of a tenth of all records: fewer of them as it grows.
    TClerkCommand c = Command("filterSheet", "objectsSheet",
                              static_cast<int>(std::max<int64_t>(20, 400 * 10000 / records)));
    c.Texts = {WithData("getObjectsSheet", "SOL_ID=1", kSheetTemplate)};
    c.Floor = [t](TFloorConn& f, size_t) { InRequest(f, [&] { f.Statement(t.Sheet).Run({}); }); };
    return c;
}

TClerkCommand History(const TWorkloadDb& db, const TServerTexts& t) {
    TClerkCommand c = Command("history", "HistoryForObject", 2000);
    c.Texts = Texts([&](size_t n) { return "getHistoryForObject " + KeyParams(RecordId(Pick(db, n))) + "\r\n"; });
    c.Floor = [db, t](TFloorConn& f, size_t n) {
        const int64_t object = RecordId(Pick(db, n));
        InRequest(f, [&] {
            // The readability check first, as the platform makes it.
            f.Statement("select 1 from OBJECTS where OBJECT_ID=?").Run({object});
            f.Statement("select R_SELECT from OBJECT_RIGHTS(?, ?)").Run({1, object});
            for (const std::string& sql : t.History) RunNamed(f, sql, {{"SOL", 1}, {"OID", object}});
        });
    };
    return c;
}

// The first value row of each of the records a save takes in turns.
std::vector<int64_t> SavedRows(const TWorkloadDb& db) {
    TFbDirect direct(db.Path, "WIN1250");
    direct.Start();
    TFbStatement row(direct.Db(), direct.Tr(), "select OPROP_ID from OBJECT_PROPS where OBJECT_ID=? and PROPERTY_ID=?");
    std::vector<int64_t> rows;
    for (size_t n = 0; n < kTexts; ++n) {
        const int64_t r = Pick(db, n);
        int64_t id = 0;
        row.Run({RecordId(r), PropertyId(RecordClass(r), 1 + static_cast<int>(r % kPropertiesPerClass))},
                [&](const auto&, const auto&) { id = row.IntColumn(0); });
        if (id == 0) throw std::runtime_error("no value row of record " + std::to_string(r));
        rows.push_back(id);
    }
    direct.Commit();
    return rows;
}

TClerkCommand SaveValue(const TWorkloadDb& db) {
    TClerkCommand c = Command("saveValue", "rowsAffected", 2000);
    const std::vector<int64_t> rows = SavedRows(db);
    c.Texts = Texts([&](size_t n) {
        const std::string doc = "<?xml version=\"1.0\" encoding=\"windows-1250\"?><DATASET><R>"
                                "<SOL_ID type=\"integer\">1</SOL_ID><OBJECT_ID type=\"integer\">" +
                                std::to_string(RecordId(Pick(db, n))) + "</OBJECT_ID><PROPS_UPDATED><R>"
                                "<OPROP_ID type=\"integer\">" + std::to_string(rows[n]) + "</OPROP_ID>"
                                "<DATA type=\"string\">Saved " + std::to_string(n) + "</DATA></R></PROPS_UPDATED></R></DATASET>";
        return WithData("updateObjects", "", doc);
    });
    c.Floor = [rows](TFloorConn& f, size_t n) {
        InRequest(f, [&] {
            f.Statement("update OBJECT_PROPS set DATA=?, DATA_TO=?, EXTENSION=? where OPROP_ID=?")
                .Run({"Saved " + std::to_string(n), "", "", rows[n % rows.size()]});
        });
    };
    return c;
}

}  // namespace

TFloorConn::TFloorConn(const std::string& database, const std::string& user)
    : db_(database, "WIN1250", "SYSDBA", "KXSERVER") {
    // The rights views read the acting user from the session's context.
    std::string name = user;
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    db_.Start();
    TFbStatement(db_.Db(), db_.Tr(), "select rdb$set_context('USER_SESSION', 'KX_USER', '" + name + "') from rdb$database")
        .Run({});
    db_.Commit();
}

TFbStatement& TFloorConn::Statement(const std::string& sql) {
    // KX_BENCH_FLOOR_PREPARE=each prepares every statement anew, as the
    // server does: what the prepares cost.
    static const bool each = [] {
        const char* v = std::getenv("KX_BENCH_FLOOR_PREPARE");
        return v && std::string(v) == "each";
    }();
    auto& s = prepared_[sql];
    if (!s || each) {
        s.reset();
        s = std::make_unique<TFbStatement>(db_.Db(), db_.Tr(), sql);
    }
    return *s;
}

TServerTexts ReadServerTexts(const TWorkloadDb& db, const std::string& user, const std::vector<std::string>& searches,
                             const std::string& sheetTemplate) {
    TPlatform p;
    std::string error, version, type;
    if (!p.Login("floor", db.Path, user, "masterkey", "", "WIN1250", error, version, type))
        throw std::runtime_error("login of " + user + ": " + error);
    TServerTexts t;
    t.Properties = PropertyReadSQL4(p, kStandardMode);
    t.Offered = OfferedValuesSQL4(p, kStandardMode);
    t.Relations = RelationReadSQL4(p);
    t.LinkProperties = LinkPropertiesSQL4(kStandardMode);
    t.LinkOffered = LinkOfferedValuesSQL4(p, kStandardMode);
    t.History = ObjectHistoryStatements4();
    for (const std::string& params : searches) {
        TSearchEngine4 search(p);
        if (!search.ParseParams(params, error)) throw std::runtime_error(error);
        const std::string sql = search.BuildStatement();
        t.Search.push_back({sql, search.WordParams()});
    }
    TFilterEngine4 sheet(p);
    std::ostringstream out;
    std::string name, fields, warning;
    if (!sheet.GetObjectsSheet(sheetTemplate, "SOL_ID=1", name, fields, out, error, warning))
        throw std::runtime_error("sheet: " + error);
    t.Sheet = sheet.LastSQL();
    p.Disconnect();
    return t;
}

std::vector<TClerkCommand> ClerkMix(const TWorkloadDb& db) {
    std::vector<std::string> searches;
    for (size_t n = 0; n < kSearches; ++n) searches.push_back(SearchParams(n, db));
    const TServerTexts t = ReadServerTexts(db, db.Users[1], searches, kSheetTemplate);
    TClerkCommand bigFolder = Children("children10k", db.BigFolder, 20);
    bigFolder.MaxClients = 50;
    return {Children("children10", db.SmallFolder, 4000),
            std::move(bigFolder),
            GetObject(db),
            EditProperties(db, t),
            EditRelations(db, t),
            Search(db, t.Search),
            Sheet(t, db.Records),
            History(db, t),
            SaveValue(db)};
}

}  // namespace kx::bench::workload
