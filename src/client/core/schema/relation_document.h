#pragma once
// The relation editor's save: one R for the relation with the links of its
// properties (each with the default value the relation gives it) and, on
// 3.x databases, its themes; sent with insertRelations or updateRelations.
#include <cstdint>
#include <string>
#include <vector>

#include "client/core/records/client_records.h"
#include "client/core/schema/change_marks.h"
#include "common/records/dataset_writer.h"

namespace kx {

struct TRelationEditState {
    int DbGeneration = 4;  // 3 or 4
    uint8_t Mode = 0;      // 0 new, 1 existing
    TRPL_KEY Key;
    std::string Name, Note;
    // A new relation starts bidirectional, default array mode, not required.
    bool Bidirectional = true, StateFlag = false, FlagEmpty = false;
    uint8_t FlagArray = 0;

    TChangeMarkList<TPropertyData> Props;  // Data/DataTo: the relation's default
    std::vector<TThemeCheckRow> Themes;
};

inline bool RelationPropsChanged(const TRelationEditState& s) { return s.Props.HasChanges(); }

inline const char* RelationSaveCommand(const TRelationEditState& s) {
    return s.Mode == 0 ? "insertRelations" : "updateRelations";
}

void WriteRelationDocument(TDataSetWriter& w, const TRelationEditState& s);
std::string RelationDocument(const TRelationEditState& s, TDataSetWriterOptions options = ClientDataSetOptions());

}  // namespace kx
