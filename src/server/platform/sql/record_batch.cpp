#include "server/platform/sql/record_batch.h"

#include "server/db/db_errors.h"
#include "server/platform/sql/object_sql.h"
#include "server/platform/platform.h"

namespace kx {

bool RunRecordBatch(TPlatform& platform, std::string_view input, std::string& message,
                    const TRecordBatchRow& applyRow) {
    message.clear();
    bool ok = false;
    try {
        TOwnTransaction transaction(platform);
        XmlDocument document;
        if (!LoadDataSetRows(input, document)) {
            message = kInvalidRecordList;
            return transaction.Finish(false, message);
        }
        size_t given = 0, done = 0;
        std::string kept;
        for (const XmlNode& row : document.root().children()) {
            ++given;
            std::string failure;
            bool rowDone = false;
            try {
                rowDone = applyRow(row, failure);
            } catch (const EBatchStop& e) {
                message = OneLineError(kept.empty() ? std::string(e.what()) : kept);
                return transaction.Finish(false, message);
            } catch (const std::exception& e) {
                failure = e.what();
            }
            if (rowDone)
                ++done;
            else if (kept.empty())
                kept = OneLineError(failure);
        }
        ok = done > 0;
        if (done < given) {
            message = "rowsAffected " + std::to_string(done) + "/" + std::to_string(given);
            if (!kept.empty()) message += ", " + kept;
        }
        return transaction.Finish(ok, message);
    } catch (const std::exception& e) {
        message = OneLineError(e.what());
        return false;
    }
}

bool RecordStatementDone(bool ok, const std::string& resultText, std::string& failure) {
    if (!ok) {
        failure = resultText;
        return false;
    }
    if (resultText == "0") {
        failure = kNoMatchingRecord;
        return false;
    }
    return true;
}

bool ExecSingleRecordStatement(TPlatform& platform, const std::string& sql, std::string& message) {
    message.clear();
    std::string result;
    if (!platform.SqlExec(sql, result)) {
        message = result;
        return false;
    }
    if (result == "0") message = kNoMatchingRecord;
    return true;
}

}  // namespace kx
