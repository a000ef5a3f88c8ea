#pragma once
// The object list of a batch edit: a document whose root holds one R per
// object (SOL_ID, OBJECT_ID on 4.x; RPL_GUID_DB, RPL_GUID_ID on 3.x), and the
// walk that applies one write to each inside one transaction. A row whose
// write fails (an exception) changes nothing and does not stop the walk;
// the rows that took effect stay when the transaction commits.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/records/rpl_key.h"
#include "common/xml/xml_document.h"

namespace kx {

class TIBSQL;
class TPlatform;

struct TBatchObject {
    int64_t SolID = 0;  // 4.x: the row's solution (the default when the row has none)
    TRPL_KEY Key;       // 4.x: (solution, object id); 3.x: the object's key
    int Index = 0;      // place in the document, from 0
};

struct TBatchOutcome {
    int Rows = 0;
    int Done = 0;
    std::string LastError;  // the text of the last failing row
    std::string Failures;   // "key=db,id: text" per failing row, joined by "\n" (two characters)
};

// Loads the document; false when it has no root or the root no child.
bool LoadBatchObjects(std::string_view bytes, XmlDocument& document);
// The start of every batch edit: clears both texts and loads the objects;
// false with "Invalid XML" when they do not load.
bool StartBatchEdit(std::string_view input, XmlDocument& document, std::string& errorText, std::string& warning);

// Walks the R elements of the root in document order (other elements are
// skipped) in the caller's transaction or one of its own, which it commits
// at the end. write raises to fail a row. false when the transaction could
// not be started or committed (errorText then says why).
bool ApplyToBatchObjects(TPlatform& p, const XmlDocument& document, int64_t defaultSolID,
                         const std::function<void(const TBatchObject&)>& write, TBatchOutcome& outcome,
                         std::string& errorText);

// The warning of a batch that left some rows undone: "rowsAffected d/n" and
// the failing rows.
std::string BatchWarning(const TBatchOutcome& outcome);

// The common ending of the batch edits: false with the last error when no
// row took effect, else true with the warning of the rows that failed.
bool BatchResult(const TBatchOutcome& outcome, std::string& errorText, std::string& warning);

// A key of two request pairs (numbers; missing ones 0).
TRPL_KEY ParamKey(const std::vector<std::string>& params, const char* db, const char* id);

// Parts of a statement whose values are bound by name: conditions (each
// " and ...") or assignments (joined by ", "). Key columns are the id
// column alone on 4.x and both halves on 3.x.
class TBoundParts {
public:
    explicit TBoundParts(bool v4) : v4_(v4) {}
    const std::string& Sql() const { return sql_; }
    bool Empty() const { return sql_.empty(); }

    void Condition(const std::string& sql) { sql_ += " and " + sql; }
    void KeyIs(const std::string& db, const std::string& id, const TRPL_KEY& key, const std::string& name);
    // An empty text also matches NULL.
    void TextIs(const std::string& column, const std::string& value);

    void Assignment(const std::string& sql) { Assign(sql); }
    // The empty key stores NULL.
    void SetKey(const std::string& db, const std::string& id, const TRPL_KEY& key, const std::string& name);
    // The empty text stores NULL.
    void SetText(const std::string& column, const std::string& value);

    void Bind(TIBSQL& q) const;

private:
    void Assign(const std::string& sql) { sql_ += (sql_.empty() ? "" : ", ") + sql; }

    bool v4_;
    std::string sql_;
    std::vector<std::pair<std::string, std::optional<int64_t>>> ints_;
    struct TText {
        std::string Name, Value;
        bool NullWhenEmpty;
    };
    std::vector<TText> texts_;
};

// The live rows (STATE_FLAG 0) of a table that belong to the object by its
// owner columns and meet where get the assignments; the rows changed.
// Raises on failure.
struct TOwnedRows {
    std::string Table, OwnerDb, OwnerId;
};
int64_t UpdateOwnedRows(TPlatform& p, const TOwnedRows& rows, const TRPL_KEY& object, const TBoundParts& set,
                        const TBoundParts& where);
// An object's property values and its links (from its side).
TOwnedRows ObjectValueRows(bool v4);
TOwnedRows ObjectLinkRows(bool v4);
// The key columns of a value's property, a link's type and its target.
struct TKeyColumns {
    std::string Db, Id;
};
TKeyColumns PropertyColumns(bool v4);
TKeyColumns RelationColumns(bool v4);
TKeyColumns TargetColumns(bool v4);

// A value part of a request (a pair such as "OldData"); none when missing.
// The client encloses the values in double quotes of their own, which are
// taken off (doubled quotes inside made single).
std::optional<std::string> ValuePart(const std::vector<std::string>& params, const std::string& name);

// The value parts a request gives (pairs prefix + "Data", "DataTo",
// "Extension"; a missing pair is no part) as conditions or assignments;
// whether it gave any.
bool AddValueFilters(const std::vector<std::string>& params, const std::string& prefix, TBoundParts& where);
bool AddValueAssignments(const std::vector<std::string>& params, const std::string& prefix, TBoundParts& set);

// The batch edits that count rows: change runs on each object that passes
// its update right and returns the rows it changed; message "rowsAffected n"
// of them all.
bool ChangeEachObject(TPlatform& p, std::string_view input, const std::function<int64_t(const TRPL_KEY&)>& change,
                      std::string& message, std::string& errorText, std::string& warning);

}  // namespace kx
