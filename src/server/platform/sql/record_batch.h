#pragma once
// The batch rule of the dictionary writes: the rows of a DATASET document
// are applied one by one inside one transaction; a failing row is skipped
// and the first failure text is kept; fewer rows done than given answers
// "rowsAffected done/given" (with ", " and that text) and is a success only
// when some row took effect.
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "common/xml/xml_document.h"

namespace kx {

class TPlatform;

inline constexpr const char* kNoMatchingRecord = "No matching record found.";
inline constexpr const char* kInvalidRecordList = "Invalid or empty record list";

// Applies one row: true when it took effect; false with the failure text
// (may stay empty). An exception is a failure of that row with its message.
using TRecordBatchRow = std::function<bool(const XmlNode& row, std::string& failure)>;

// Thrown by a row to end the whole batch: the result is false, the message
// the first failure text (this one unless an earlier row left one), and
// the transaction the batch started is rolled back.
class EBatchStop : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Starts a transaction when none is active and ends only that one (commit
// on success, rollback on failure). message: empty or the outcome above;
// "Invalid or empty record list" for an input without rows.
bool RunRecordBatch(TPlatform& platform, std::string_view input, std::string& message,
                    const TRecordBatchRow& applyRow);

// A record statement's result text (the rows affected): true for at least
// one row; "No matching record found." for none; any other text is the
// statement's failure.
bool RecordStatementDone(bool ok, const std::string& resultText, std::string& failure);

// A single-record write by key through SqlExec: false with the failure;
// true with "No matching record found." when it affected no row, else
// with an empty message.
bool ExecSingleRecordStatement(TPlatform& platform, const std::string& sql, std::string& message);

}  // namespace kx
