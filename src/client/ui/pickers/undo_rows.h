#pragma once
// The logged changes of an object as the undo list shows them: the rows of
// an undoList answer, their texts, the parameter texts of the requests and
// the summary of an undoResult answer.
#include <cstdint>
#include <string>
#include <string_view>

#include "common/records/rpl_key.h"
#include "common/text/time_utils.h"

namespace kx {

class XmlNode;

struct TUndoObjectData {
    std::string Part;  // "OH" object, "LH" location, "OPH" property value, "ORH" relation
    int32_t DHID = 0;
    int32_t Op = -1;  // 0 insert, 1 change, 2 delete
    int32_t ObjectID = 0, DetailID = 0;
    TDateTime LastUpdate = 0;
    std::string LastUpdateUser, Description, DataDesc;
};

TUndoObjectData ReadUndoRow(const XmlNode& row);
// "vložení", "změna" (1 and -1), "smazání"; empty for others.
std::string UndoOperationName(int op);
// "objektu", "umístění", "vlastnosti", "relace"; empty for others.
std::string UndoPartName(std::string_view part);
// The text of column 0: operation, part and description.
std::string UndoRowCaption(const TUndoObjectData& row);
// The shown time: the short date and long time format.
std::string UndoTimeText(TDateTime value);

// type=object,"key=db,id"
std::string UndoListParams(const TRPL_KEY& key);
// type=object,from=<dhid>,to=,"key=<sol>,<id>"
std::string UndoParams(int32_t dhid, int solId, const TRPL_KEY& key);
// The detail of the done message: one line per undone step (DHID not 0);
// its line breaks are the two characters backslash and n.
std::string UndoSummary(const std::string& dataset);

}  // namespace kx
