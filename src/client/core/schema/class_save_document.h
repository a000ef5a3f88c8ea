#pragma once
// The class editor's state and the one document its save sends
// (insertClasses for a new class, updateClasses for an existing one): one R
// for the class holding the sections of its changed lists.
#include <cstdint>
#include <string>

#include "client/core/records/client_records.h"
#include "client/core/schema/change_marks.h"
#include "common/records/dataset_writer.h"

namespace kx {

struct TClassEditState {
    int DbGeneration = 4;   // 3 or 4
    uint8_t Mode = 0;       // 0 new class, 1 existing class
    TRPL_KEY ClassKey, ParentKey, IconKey;
    int64_t SolId = 0;      // the window's solution, for a new 4.x class

    std::string Name, DefObjName, Note;
    bool NameModified = false, DefObjNameModified = false, NoteModified = false;

    bool FixedNameChecked = false, NoNameChecked = false;
    bool StateFlag = false, FlagSecured = false, TreeSingle = false;

    // Set by user action (or, for a new class, by taking over the parent's).
    bool IconTouched = false, NamingTouched = false, StateTouched = false,
         SecuredTouched = false, TreeTouched = false, ThemesTouched = false;

    TChangeMarkList<TPropertyData> Props;
    TChangeMarkList<TRelationData> Rels;
    TChangeMarkList<TClassData> Children;
    std::vector<TThemeCheckRow> Themes;
    bool PropsModified = false, RelsModified = false, ChildrenModified = false;
};

// The fixed-name box is usable only while "no name" is unchecked.
inline bool FixedNameEnabled(const TClassEditState& s) { return !s.NoNameChecked; }
// 1 fixed name, 2 no name, 0 neither.
int FixedNameValue(const TClassEditState& s);

// The window holds changes worth a save or a question.
bool ClassHasChanges(const TClassEditState& s);
// Existing classes of database part 9 cannot be saved.
bool ClassCanSave(const TClassEditState& s);

// Choosing the single-class tree display: every valid child goes.
void ChooseTreeSingle(TClassEditState& s);
// Checking or unchecking a theme, with the touched mark recomputed.
void CheckTheme(TClassEditState& s, size_t index, bool checked);
// Recomputed list flags after list operations.
void RecomputeListFlags(TClassEditState& s);

// insertClasses or updateClasses.
inline const char* ClassSaveCommand(const TClassEditState& s) {
    return s.Mode == 0 ? "insertClasses" : "updateClasses";
}

void WriteClassSaveDocument(TDataSetWriter& w, const TClassEditState& s);
std::string ClassSaveDocument(const TClassEditState& s, TDataSetWriterOptions options = ClientDataSetOptions());

}  // namespace kx
