#pragma once
// The batch rule of the dictionary writes: the rows of a DATASET document
// are applied one by one inside one transaction; a failing row is skipped
// and the first failure text is kept; fewer rows done than given answers
// "rowsAffected done/given" (with ", " and that text) and is a success only
// when some row took effect.
#include <functional>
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

// Starts a transaction when none is active and ends only that one (commit
// on success, rollback on failure). message: empty or the outcome above;
// "Invalid or empty record list" for an input without rows.
bool RunRecordBatch(TPlatform& platform, std::string_view input, std::string& message,
                    const TRecordBatchRow& applyRow);

// A record statement's result text (the rows affected): true for at least
// one row; "No matching record found." for none; any other text is the
// statement's failure.
bool RecordStatementDone(bool ok, const std::string& resultText, std::string& failure);

}  // namespace kx
