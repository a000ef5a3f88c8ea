// Batch edits of many objects: each object passes the rights of its single
// write (the update right), one transaction per edit; rows that fail stay
// unchanged and are named in the warning.
#include <cstdlib>
#include <string>

#include "server/db/db_errors.h"
#include "server/platform/batch_objects.h"
#include "server/platform/bound_sql.h"
#include "server/platform/object_sql.h"
#include "server/platform/platform.h"
#include "server/platform/record_rights.h"

namespace kx {

namespace {

constexpr const char* kInvalidXml = "Invalid XML";
constexpr const char* kNoRecord = "No matching record found.";

// The name of the object at index: the first run of "#" becomes the
// counter, counting up from start, zero-padded to the run's length; without
// a run the counter is appended.
std::string CountedName(const std::string& pattern, int64_t start, int index) {
    std::string number = std::to_string(start + index);
    const size_t run = pattern.find('#');
    if (run == std::string::npos) return pattern + number;
    const size_t length = pattern.find_first_not_of('#', run) == std::string::npos
                              ? pattern.size() - run
                              : pattern.find_first_not_of('#', run) - run;
    if (number.size() < length) number.insert(0, length - number.size(), '0');
    return pattern.substr(0, run) + number + pattern.substr(run + length);
}

void SetName(TPlatform& p, const TRPL_KEY& key, const std::string& name) {
    TBoundSQL update(p,
                     p.Is4x() ? "update OBJECTS set NAME=:NAME where OBJECT_ID=:ID"
                              : "update OBJECTS set NAME=:NAME where RPL_GUID_DB=:DB and RPL_GUID_ID=:ID",
                     {});
    TIBSQL& q = update.Statement();
    q.ParamByName("NAME").SetAsString(name);
    q.ParamByName("ID").SetAsInt64(key.ID);
    if (!p.Is4x()) q.ParamByName("DB").SetAsInt64(key.DbID);
    const int64_t rows = update.Run().RowsAffected;
    q.Close();
    if (rows == 0) throw EDBError(kNoRecord);
}

}  // namespace

bool TPlatform::RenameObjects(const std::string& name, const std::string* counter, std::string_view input,
                              std::string& errorText, std::string& warning) {
    errorText.clear();
    warning.clear();
    XmlDocument document;
    if (!LoadBatchObjects(input, document)) {
        errorText = kInvalidXml;
        return false;
    }
    const int64_t start = counter ? std::strtoll(counter->c_str(), nullptr, 10) : 0;
    TBatchOutcome outcome;
    const bool ok = ApplyToBatchObjects(
        *this, document, 0,
        [&](const TBatchObject& object) {
            CheckObjectWriteRight(*this, object.Key);
            SetName(*this, object.Key, counter ? CountedName(name, start, object.Index) : name);
        },
        outcome, errorText);
    if (!ok) return false;
    if (outcome.Done == 0 && outcome.Rows > 0) {
        errorText = outcome.LastError;
        return false;
    }
    warning = BatchWarning(outcome);
    return true;
}

}  // namespace kx
