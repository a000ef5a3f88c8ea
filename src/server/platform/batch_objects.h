#pragma once
// The object list of a batch edit: a document whose root holds one R per
// object (SOL_ID, OBJECT_ID on 4.x; RPL_GUID_DB, RPL_GUID_ID on 3.x), and the
// walk that applies one write to each inside one transaction. A row whose
// write fails (an exception) changes nothing and does not stop the walk;
// the rows that took effect stay when the transaction commits.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "common/records/rpl_key.h"
#include "common/xml/xml_document.h"

namespace kx {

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

}  // namespace kx
