#include "clerk_mix.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <sstream>
#include <stdexcept>

#include "record_draws.h"
#include "server/engines/filter_engine4.h"
#include "server/engines/search_engine4.h"
#include "server/platform/objects/object_reads_sql.h"
#include "server/platform/platform.h"

namespace kx::bench::workload {

namespace {

// Requests of a command, taken in turns: as many records drawn.
constexpr int kTexts = 20000;
// The save's texts go round the drawn records this many times, each round
// with other values (see ServerSavedValue).
constexpr int kSaveRounds = 4;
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

[[noreturn]] void FloorFailed(const std::string& what) {
    std::fprintf(stderr, "the floor failed: %s\n", what.c_str());
    std::exit(1);
}

// A floor's statement that must find rows, as the server's answer must.
void RequireRows(size_t rows, const std::string& sql) {
    if (rows == 0) FloorFailed("no row from " + sql);
}

// Runs a server's statement in the kept read transaction, row called on
// each of its rows; the rows it found.
size_t RunNamed(TFloorConn& f, const std::string& sql, const TNamedValues& values,
                const std::function<void(TFbStatement&)>& row = {}) {
    TParams params;
    TFbStatement& s = f.Read(Positional(sql, values, params));
    if (row) return s.Run(params, [&](const auto&, const auto&) { row(s); });
    return s.Run(params);
}

std::string KeyParams(int64_t object) { return "\"key=1," + std::to_string(object) + "\",SOL_ID=1"; }

// A data command's text: its size after the command, then the block.
std::string WithData(const std::string& command, const std::string& params, const std::string& data) {
    return command + " " + std::to_string(data.size()) + (params.empty() ? "" : " " + params) + "\r\n" + data;
}

template <class Text> std::vector<std::string> Texts(Text&& text, size_t count = kTexts) {
    std::vector<std::string> texts;
    for (size_t n = 0; n < count; ++n) texts.push_back(text(n));
    return texts;
}

TClerkCommand Command(std::string name, std::string reply) {
    TClerkCommand c;
    c.Name = std::move(name);
    c.Reply = " " + std::move(reply) + " ";
    return c;
}

// The records of a run's requests: request n names Records[n % size].
struct TDrawn {
    std::vector<int64_t> Records;
    int64_t At(size_t n) const { return Records[n % Records.size()]; }
    int64_t Id(size_t n) const { return RecordId(At(n)); }
};

std::string SearchParams(size_t n, const TDrawn& drawn) {
    const std::string name = RecordName(drawn.At(n) / 10 * 10);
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

TClerkCommand Children(const std::string& name, int64_t folder) {
    TClerkCommand c = Command(name, "objectChildren");
    c.Texts = {"getObjectChildren " + KeyParams(folder) + "\r\n"};
    c.Floor = [folder](TFloorConn& f, size_t) { RequireRows(f.Read(kChildrenSql).Run({1, folder}), kChildrenSql); };
    return c;
}

TClerkCommand GetObject(const TDrawn& drawn) {
    TClerkCommand c = Command("getObject", "object");
    c.Texts = Texts([&](size_t n) { return "getObject " + KeyParams(drawn.Id(n)) + "\r\n"; });
    c.Floor = [drawn](TFloorConn& f, size_t n) {
        const char* sql = "select * from objects_by_key(?,?) O";
        RequireRows(f.Read(sql).Run({1, drawn.Id(n)}), sql);
    };
    return c;
}

TClerkCommand EditProperties(const TDrawn& drawn, const TServerTexts& t) {
    TClerkCommand c = Command("editProperties", "objectSysEdit");
    c.Texts = Texts([&](size_t n) { return "getObjectSysEdit " + KeyParams(drawn.Id(n)) + ",properties\r\n"; });
    c.Floor = [drawn, t](TFloorConn& f, size_t n) {
        const size_t rows = RunNamed(f, t.Properties, {{"SOL", 1}, {"OID", drawn.Id(n)}}, [&](TFbStatement& row) {
            RunNamed(f, t.Offered, {{"PROPERTY", row.IntColumn(row.ColumnIndex("PROPERTY_ID"))}});
        });
        RequireRows(rows, t.Properties);
    };
    return c;
}

TClerkCommand EditRelations(const TDrawn& drawn, const TServerTexts& t) {
    TClerkCommand c = Command("editRelations", "objectSysEdit");
    c.Texts = Texts([&](size_t n) { return "getObjectSysEdit " + KeyParams(drawn.Id(n)) + ",relations\r\n"; });
    c.Floor = [drawn, t](TFloorConn& f, size_t n) {
        const int64_t object = drawn.Id(n);
        RunNamed(f, t.Relations, {{"SOL", 1}, {"OID", object}}, [&](TFbStatement& link) {
            RunNamed(f, t.LinkProperties, {{"SOL", 1}, {"OID", object}, {"LINK", link.IntColumn(link.ColumnIndex("OREL_ID"))}},
                     [&](TFbStatement& props) {
                         RunNamed(f, t.LinkOffered, {{"PROPERTY", props.IntColumn(props.ColumnIndex("PROPERTY_ID"))}});
                     });
        });
    };
    return c;
}

TClerkCommand Search(const TDrawn& drawn, const std::vector<TServerSearch>& statements) {
    TClerkCommand c = Command("searchByName", "searchResult");
    for (size_t n = 0; n < kSearches; ++n) c.Texts.push_back("search " + SearchParams(n, drawn) + "\r\n");
    c.Floor = [statements](TFloorConn& f, size_t n) {
        const TServerSearch& search = statements[n % statements.size()];
        RequireRows(RunNamed(f, search.Sql, TNamedValues(search.Words.begin(), search.Words.end())), search.Sql);
    };
    return c;
}

TClerkCommand Sheet(const TServerTexts& t) {
    TClerkCommand c = Command("filterSheet", "objectsSheet");
    c.Texts = {WithData("getObjectsSheet", "SOL_ID=1", kSheetTemplate)};
    c.Floor = [t](TFloorConn& f, size_t) { RequireRows(f.Read(t.Sheet).Run({}), t.Sheet); };
    return c;
}

TClerkCommand History(const TDrawn& drawn, const TServerTexts& t) {
    TClerkCommand c = Command("history", "HistoryForObject");
    c.Texts = Texts([&](size_t n) { return "getHistoryForObject " + KeyParams(drawn.Id(n)) + "\r\n"; });
    c.Floor = [drawn, t](TFloorConn& f, size_t n) {
        const int64_t object = drawn.Id(n);
        // The readability check first, as the platform makes it.
        f.Read("select 1 from OBJECTS where OBJECT_ID=?").Run({object});
        f.Read("select R_SELECT from OBJECT_RIGHTS(?, ?)").Run({1, object});
        for (const std::string& sql : t.History) RunNamed(f, sql, {{"SOL", 1}, {"OID", object}});
    };
    return c;
}

// The first value row of each drawn record's property that a save writes.
std::vector<int64_t> SavedRows(const TWorkloadDb& db, const TDrawn& drawn) {
    TFbDirect direct(db.Path, "WIN1250");
    direct.Start();
    TFbStatement row(direct.Db(), direct.Tr(), "select OPROP_ID from OBJECT_PROPS where OBJECT_ID=? and PROPERTY_ID=?");
    std::vector<int64_t> rows;
    for (size_t n = 0; n < kTexts; ++n) {
        const int64_t r = drawn.At(n);
        int64_t id = 0;
        row.Run({RecordId(r), PropertyId(RecordClass(r), 1 + static_cast<int>(r % kPropertiesPerClass))},
                [&](const auto&, const auto&) { id = row.IntColumn(0); });
        if (id == 0) throw std::runtime_error("no value row of record " + std::to_string(r));
        rows.push_back(id);
    }
    direct.Commit();
    return rows;
}

// A right check of the server's before it writes a row (CheckRow): the row
// is there, and the user may update it.
void RequireUpdatable(TFloorConn& f, const std::string& table, const std::string& column, const std::string& reader,
                      int64_t id) {
    const std::string exists = "select 1 from " + table + " where " + column + "=?";
    RequireRows(f.Write(exists).Run({id}), exists);
    TFbStatement& right = f.Write("select R_UPDATE from " + reader + "(0,?)");
    int64_t allowed = 0;
    right.Run({id}, [&](const auto&, const auto&) { allowed = right.IntColumn(0); });
    if (allowed != 1) FloorFailed("no right to update " + table + " " + std::to_string(id));
}

// The save as the server's updateObjects makes it for a document of one
// object and one changed value: in one transaction the object's right, the
// value row's, then the value alone.
void SaveFloor(TFloorConn& f, int64_t object, int64_t row, const std::string& data) {
    f.Start();
    RequireUpdatable(f, "OBJECTS", "OBJECT_ID", "objects_by_key", object);
    RequireUpdatable(f, "OBJECT_PROPS", "OPROP_ID", "object_props_by_key", row);
    f.Write("UPDATE OBJECT_PROPS SET DATA=? WHERE OPROP_ID =?").Run({data, row});
    f.Commit();
}

}  // namespace

std::string ServerSavedValue(size_t n) { return "Saved " + std::to_string(n); }
std::string FloorSavedValue(size_t n) { return "Floor " + std::to_string(n); }

namespace {

TClerkCommand SaveValue(const TWorkloadDb& db, const TDrawn& drawn) {
    TClerkCommand c = Command("saveValue", "rowsAffected");
    c.Rows = false;
    const std::vector<int64_t> rows = SavedRows(db, drawn);
    c.Texts = Texts([&](size_t n) {
        const std::string doc = "<?xml version=\"1.0\" encoding=\"windows-1250\"?><DATASET><R>"
                                "<SOL_ID type=\"integer\">1</SOL_ID><OBJECT_ID type=\"integer\">" +
                                std::to_string(drawn.Id(n)) + "</OBJECT_ID><PROPS_UPDATED><R>"
                                "<OPROP_ID type=\"integer\">" + std::to_string(rows[n % rows.size()]) + "</OPROP_ID>"
                                "<DATA type=\"string\">" + ServerSavedValue(n) + "</DATA></R></PROPS_UPDATED></R></DATASET>";
        return WithData("updateObjects", "", doc);
    }, kTexts * kSaveRounds);
    c.Floor = [drawn, rows](TFloorConn& f, size_t n) {
        SaveFloor(f, drawn.Id(n), rows[n % rows.size()], FloorSavedValue(n));
    };
    return c;
}

}  // namespace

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

std::vector<TClerkCommand> ClerkMix(const TWorkloadDb& db, uint64_t seed) {
    const TDrawn drawn{DrawRecords(db, kTexts, seed)};
    std::vector<std::string> searches;
    for (size_t n = 0; n < kSearches; ++n) searches.push_back(SearchParams(n, drawn));
    const TServerTexts t = ReadServerTexts(db, db.Users[1], searches, kSheetTemplate);
    TClerkCommand bigFolder = Children("children10k", db.BigFolder);
    bigFolder.MaxClients = 50;
    // 200 sheets of a tenth of the records at once: the server's workers
    // take the cores the load's readers share, and the server lets a client
    // go that has read nothing of its reply (6.7 MB at 100,000) for a minute.
    TClerkCommand sheet = Sheet(t);
    sheet.MaxClients = 50;
    return {Children("children10", db.SmallFolder),
            std::move(bigFolder),
            GetObject(drawn),
            EditProperties(drawn, t),
            EditRelations(drawn, t),
            Search(drawn, t.Search),
            std::move(sheet),
            History(drawn, t),
            SaveValue(db, drawn)};
}

}  // namespace kx::bench::workload
