#pragma once
// The texts of the operation wizard between objects: the hint of the
// properties page and the summary of the confirmation page, composed from
// the language texts of each operation (each text a few lines, a missing
// line counting as empty).
#include <cstdint>
#include <string>

#include "common/text/param_list.h"

namespace kx {

// The three texts of an operation (operation 6 uses those of 5), the copy
// lead-in of operation 5 and the word "and".
struct TBObjInfoTexts {
    StringList I1, I2, I3;
    std::string Info4, And;
};

// What the summary says about the chosen operation.
struct TBObjSummaryInput {
    int Operation = 0;
    bool Several = false;  // more than one source object
    uint8_t DropMode = 0;
    std::string RelationName;                         // 3
    std::string PropName, Value, ValueTo, Extension;  // 7, 9 to 12 (display texts)
    std::string DestPropName;                         // 8
    int Copies = 1;                                   // 6
    bool PasteProps = true, PasteRels = false, PasteRelProps = false, PasteChildren = false;
};

// The four labels of the confirmation page; Detail is quoted when set.
struct TBObjSummary {
    std::string Info1, Detail, Info2, Info3;
};

// The operation's texts from the language file.
TBObjInfoTexts BObjInfoTexts(int operation);
TBObjSummary BObjSummarise(const TBObjSummaryInput& input, const TBObjInfoTexts& texts);
// What a copy takes along, after the paste options.
std::string BObjCopyText(const TBObjSummaryInput& input, const TBObjInfoTexts& texts);
// The hint of the properties page for operation 7 to 12; empty for others.
std::string BObjPropertiesHint(int operation);

}  // namespace kx
