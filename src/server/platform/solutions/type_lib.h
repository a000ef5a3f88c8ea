#pragma once
// The solution library: one database per language id in the library folder,
// with the tables of a 3.x records database. Its components are described
// to the client, copied into the session's database, or written as a
// database setup script that does the same copy.
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/records/rpl_key.h"

namespace kx {

class TPlatform;
class TIBSQL;

inline constexpr std::string_view kTypeLibAccessDenied = "Access denied";

// A language id names a file: letters only, at most 8 of them.
bool IsTypeLibLangID(std::string_view langID);
// The library database of a language: <folder><LANGID>.fdb, the id upper-cased.
std::string TypeLibDatabaseFile(const std::string& folder, std::string_view langID);
// The langid of a parameter text, checked; empty with errorText set otherwise.
std::string TypeLibLangID(const std::string& params, std::string& errorText);

// Opens the platform's library connection (the session's credentials) and
// closes it again when it goes out of scope.
class TTypeLibConnection {
public:
    // Raises EKxError when the library of langID is missing or cannot be opened.
    TTypeLibConnection(TPlatform& platform, std::string_view langID);
    ~TTypeLibConnection();
    TTypeLibConnection(const TTypeLibConnection&) = delete;
    TTypeLibConnection& operator=(const TTypeLibConnection&) = delete;

    // A statement on the library, in its read transaction.
    TIBSQL& Query();

private:
    TPlatform& p_;
};

// One column value of a copied row; no value is NULL.
struct TTypeLibValue {
    std::string column;
    std::optional<std::string> value;
    bool binary = false;
};
using TTypeLibRow = std::vector<TTypeLibValue>;

// How a row reaches the session's database.
enum class TTypeLibWrite {
    Upsert,         // inserted, or updated when its key is there
    InsertMissing,  // inserted only when its key is not there
    Template,       // by name, extension and owner
};

// The statement that writes row into table; its values are named by their
// columns (":NAME"), NULL values are written as NULL.
std::string TypeLibWriteSQL(const std::string& table, const TTypeLibRow& row, TTypeLibWrite how);

// The steps of an import: each a library row and how it is written.
struct TTypeLibStep {
    std::string table;
    TTypeLibRow row;
    TTypeLibWrite how = TTypeLibWrite::Upsert;
    std::string caption;
    // The statement, when it is not the one TypeLibWriteSQL makes of the row.
    std::string sql;
};

// The statement of a step.
std::string TypeLibStepSQL(const TTypeLibStep& step);

// The rows of a library select whose parameters :DB and :ID take key.
std::vector<TTypeLibRow> ReadTypeLibRows(TIBSQL& library, const std::string& sql, const TRPL_KEY& key);

// Reads the selection document and collects the library rows it selects
// (themes, icons, properties, relations, classes with their links, data
// objects and templates), targets of links that the selection lacks added
// as InsertMissing steps. Raises EKxError on a bad document or a key the
// library does not hold. Sections named in leaveOut are skipped; those
// that held rows are added to leftOut.
std::vector<TTypeLibStep> CollectTypeLibSteps(TIBSQL& library, std::string_view selection,
                                              const std::set<std::string>& leaveOut = {},
                                              std::set<std::string>* leftOut = nullptr);

// What a database of version 4 has no place for: themes and their links,
// and data objects (sections of the description and selection).
const std::set<std::string>& TypeLibNot4x();
// The reply text naming the kinds of leftOut sections; empty when none.
std::string TypeLibLeftOutText(const std::set<std::string>& leftOut);

// The steps of a 3.x selection rewritten for a database of version 4: rows
// are matched by name (classes within solution solID) and get ids of that
// database from its generators; link keys and class parents are looked up
// by the names the library gives them; each property brings its code list.
// Templates of a user have no place there: they are named in leftOut.
std::vector<TTypeLibStep> TypeLibSteps4x(TIBSQL& library, const std::vector<TTypeLibStep>& steps, int64_t solID,
                                         std::set<std::string>& leftOut);

// The DBSETUP template that runs the steps: header name and description
// from the parameters dbsid and note.
std::string TypeLibScript(const std::vector<TTypeLibStep>& steps, const std::string& params);

}  // namespace kx
