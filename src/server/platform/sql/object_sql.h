#pragma once
// Statement helpers of the object operations of the data platform: the
// transaction pattern as a scope, selects into reply documents, counted
// statements and record statements built from DATASET row elements.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <iosfwd>
#include <optional>
#include <utility>
#include <string>
#include <string_view>
#include <vector>

#include "common/records/rpl_key.h"
#include "common/xml/xml_document.h"
#include "server/db/db_errors.h"
#include "server/db/ib_sql.h"

namespace kx {

class TPlatform;

// Starts a transaction when none is active; Finish ends only the one it
// started: commit on success (a failed commit fails the result), else roll
// back. A scope left without Finish rolls its own transaction back.
class TOwnTransaction {
public:
    // Default: as the connection starts its transactions (read-write, or
    // read-only while a reading command runs). ReadOnly: the transaction
    // started here refuses every write, also one that a selectable
    // procedure or an autonomous block attempts.
    enum class TMode { Default, ReadOnly };
    explicit TOwnTransaction(TPlatform& platform, TMode mode = TMode::Default);
    ~TOwnTransaction();
    TOwnTransaction(const TOwnTransaction&) = delete;
    TOwnTransaction& operator=(const TOwnTransaction&) = delete;
    bool Owned() const { return own_; }
    // Returns ok after the commit or rollback; errorText gets a commit failure.
    bool Finish(bool ok, std::string& errorText);
    // Reads change nothing: commit also after a failure.
    bool FinishRead(bool ok, std::string& errorText);

private:
    TPlatform& p_;
    bool own_ = false;
    bool done_ = false;
};

// The transaction pattern around one operation: clears errorText, runs body
// (its result decides; an exception's message becomes errorText and fails),
// then ends the transaction it started: a write commits a success and rolls
// back a failure, a read commits either way.
template <class Body> bool RunInOwnTransaction(TPlatform& platform, std::string& errorText, bool read, Body&& body) {
    errorText.clear();
    try {
        TOwnTransaction tr(platform);
        bool ok = false;
        try {
            ok = body();
        } catch (const std::exception& e) {
            errorText = OneLineError(e.what());
            ok = false;
        }
        return read ? tr.FinishRead(ok, errorText) : tr.Finish(ok, errorText);
    } catch (const std::exception& e) {
        errorText = OneLineError(e.what());
        return false;
    }
}

// A statement on the platform's connection and transaction, its text set and
// prepared.
class TPlatformSQL : public TIBSQL {
public:
    TPlatformSQL(TPlatform& platform, const std::string& sql);
};

// Whether a statement that ran stands on a row whose first column is not NULL.
bool FirstValueFound(TIBSQL& sql);
// The trimmed text of a field (GetAsTrimString); empty, or nothing, when it
// is NULL.
std::string FieldText(TIBXSQLVAR& field);
std::string FieldText(TIBSQL& sql, int index);
std::optional<std::string> FieldTextOrNull(TIBXSQLVAR& field);

// Runs a select (bind, when given, sets its parameters first) and calls row
// for each of its rows. Inside the caller's transaction; raises on failure.
void ForEachRow(TPlatform& platform, const std::string& sql, const std::function<void(TIBSQL&)>& row,
                const std::function<void(TIBSQL&)>& bind = {});

// An integer as it goes into SQL text.
inline std::string SqlInt(int64_t value) { return std::to_string(value); }
// A key as it goes into SQL text: "db,id".
std::string SqlKey(const TRPL_KEY& key);
// The same, "NULL,NULL" for the empty key.
std::string SqlKeyOrNull(const TRPL_KEY& key);
// The key that a 3.x row carries in its RPL_GUID_DB and RPL_GUID_ID elements.
TRPL_KEY RowKey3(const XmlNode& row);
// A new 3.x key: this database's id and the next value of the generator.
// In the caller's transaction; raises on failure.
TRPL_KEY NewKey3(TPlatform& platform, const std::string& generator);
// A text as a quoted SQL literal (single quotes doubled).
std::string SqlQuoted(std::string_view text);

// The select's rows as the plain-text DATASET document of the select reply
// or, asText, a text table. isEmpty (when given): no row. Inside the caller's
// transaction; raises on failure.
void WriteSelectRows(TPlatform& platform, const std::string& sql, std::ostream& out, bool asText,
                     bool* isEmpty = nullptr);
// The same within the transaction pattern; false with the error text
// (CR LF as "\n") on a failure.
bool SelectToStream(TPlatform& platform, const std::string& sql, std::ostream& out, bool asText,
                    std::string& errorText, bool* isEmpty = nullptr);
// Runs a select whose parameters bind sets and writes its rows as a text
// table (asText) or a DATASET document. Inside the caller's transaction;
// raises on failure.
void WriteBoundSelect(TPlatform& platform, const std::string& sql, const std::function<void(TIBSQL&)>& bind,
                      std::ostream& out, bool asText);
// Runs a statement; the rows it affected. Raises on failure.
int64_t ExecCount(TPlatform& platform, const std::string& sql);
// Text values bound by parameter name (a blob parameter takes the bytes).
using TBoundTexts = std::initializer_list<std::pair<std::string_view, std::string_view>>;
void BindTexts(TIBSQL& sql, TBoundTexts values);
// Binds value by parameter name, an empty value as NULL.
void SetParamTextOrNull(TIBSQL& sql, std::string_view param, const std::string& value);
// ExecCount with bound values.
int64_t ExecBound(TPlatform& platform, const std::string& sql, TBoundTexts values);
// The trimmed text of the first column of the first row; empty without a
// row or for NULL. Raises on failure.
std::string SelectText(TPlatform& platform, const std::string& sql);
// The first column of the first row as an integer; false without a row or for NULL.
bool SelectInt(TPlatform& platform, const std::string& sql, int64_t& value);

// The integer text of a row's child element (0 when missing or no number).
int64_t ElementInt(const XmlNode& row, std::string_view name);
// The same where a value that is not a number is an error: 0 when missing
// or empty, else raises EDBError "'<text>' is not a valid integer value".
int64_t ElementIntStrict(const XmlNode& row, std::string_view name);
// A decimal integer of a request; raises EDBError "'<text>' is not a valid
// integer value" for anything else (also an empty text).
int64_t StrictInt(const std::string& text);
// Column elements of a row (every child element).
std::vector<XmlNode> ColumnElements(const XmlNode& row);

// A record statement from a template with "%s" places: an UPDATE's
// "SET %s" gets "A=:A, ..." and an INSERT's "(%s) VALUES(%s)" gets the
// column list and the parameters. The columns are the row's elements that
// allowed names (comma-separated, letter case ignored; empty: every element,
// which must then be an identifier) and that are not in skipped. The
// statement's parameters take the values of the same-named elements (NULL
// when missing). Returns the rows affected; raises on failure.
int64_t ExecRecordStatement(TPlatform& platform, const std::string& sqlTemplate, const XmlNode& row,
                            std::string_view allowed, std::string_view skipped = {});

// Loads a request document from bytes; false when it does not load or has
// no root.
bool LoadRequestDocument(std::string_view bytes, XmlDocument& document);
// Loads a DATASET document from bytes; false when it does not load or its
// root holds no row element.
bool LoadDataSetRows(std::string_view bytes, XmlDocument& document);

// A 3.x read over a DATASET list of theme keys: the union of one(theme) over
// the listed themes (the theme as "db,id", "NULL,NULL" for a row without an
// id); plain without a list. false when the list does not load or gives no
// select.
bool ThemeUnion3(const std::string* themes, const std::function<std::string(const std::string&)>& one,
                 const std::string& plain, std::string& sql);

}  // namespace kx
