/*
 * Applies one caller-supplied write to the objects listed in a request document and tallies the
 * result. LoadBatchObjects accepts the document, ApplyToBatchObjects walks its rows in one
 * transaction, and BatchWarning turns the tally into text. The tally is added to and never reset
 * here, so each walk needs a fresh TBatchOutcome.
 */
#include "server/platform/batch_objects.h"

#include "server/db/db_errors.h"
#include "server/platform/object_sql.h"
#include "server/platform/platform.h"

namespace kx {

bool LoadBatchObjects(std::string_view bytes, XmlDocument& document) {
    return LoadRequestDocument(bytes, document) && document.root().child();
}

bool ApplyToBatchObjects(TPlatform& p, const XmlDocument& document, int64_t defaultSolID,
                         const std::function<void(const TBatchObject&)>& write, TBatchOutcome& outcome,
                         std::string& errorText) {
    errorText.clear();
    try {
        TOwnTransaction tr(p);
        const bool v4 = p.Is4x();
        for (const XmlNode& row : document.root().children("R")) {
            TBatchObject object;
            // The index is the count before this row, and failing rows advance it too: three rows
            // get 0, 1 and 2.
            object.Index = outcome.Rows++;
            if (v4) {
                const int64_t sol = ElementInt(row, "SOL_ID");
                object.SolID = sol != 0 ? sol : defaultSolID;
                object.Key = {object.SolID, ElementInt(row, "OBJECT_ID")};
            } else {
                object.SolID = defaultSolID;
                object.Key = RowKey3(row);
            }
            try {
                write(object);
                ++outcome.Done;
            } catch (const std::exception& e) {
                outcome.LastError = OneLineError(e.what());
                if (!outcome.Failures.empty()) outcome.Failures += "\\n";
                outcome.Failures += "key=" + std::to_string(object.Key.DbID) + "," + std::to_string(object.Key.ID) +
                                    ": " + outcome.LastError;
            }
        }
        // Failed rows do not make the result false; the caller learns of them from Done being less
        // than Rows.
        return tr.Finish(true, errorText);
    } catch (const std::exception& e) {
        errorText = OneLineError(e.what());
        return false;
    }
}

std::string BatchWarning(const TBatchOutcome& outcome) {
    if (outcome.Done == outcome.Rows) return {};
    return "rowsAffected " + std::to_string(outcome.Done) + "/" + std::to_string(outcome.Rows) + "\\n" +
           outcome.Failures;
}

}  // namespace kx
