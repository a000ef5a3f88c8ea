#pragma once
// The rules of the operation wizard between objects: the pending operation
// the objects windows fill, which value operations the properties of source
// and target allow, what the wizard falls back to when the chosen one is
// not allowed, and how entered amounts, intervals and copies are kept in
// range.
#include <cstdint>
#include <string>
#include <vector>

#include "common/records/object_records.h"

class QObject;
class QTreeWidget;
class QTreeWidgetItem;

namespace kx {

// Operations: 1 change order, 2 move, 3 relate, 4 synchronise, 5 copy,
// 6 copy n times, 7 to 10 amounts (transfer, depot, deliver, split), 11 and
// 12 intervals (transfer, split).
inline constexpr int kBObjOperationCount = 13;

struct TBObjWizOperation {
    QObject* Source = nullptr;          // the tree, list view or clipboard the objects come from
    QTreeWidget* TargetTree = nullptr;  // the tree dropped on
    QTreeWidgetItem* TargetNode = nullptr;
    uint8_t DropMode = 0;  // 1 above, 2 onto, 3 below the target
    int32_t DropX = 0, DropY = 0;
    uint8_t Action = 0;
    TRPL_KEY FirstKey, SecondKey;
    int16_t Copies = 0;
    std::string Value, ValueTo;
    // The dragged objects and the object dropped on, as the drop handler
    // read them from its nodes.
    std::vector<TObjectData> SourceObjects;
    TObjectData TargetObject;
};

// The operation's image in the action images; -1 for none.
int BObjOperationImage(int operation);

// Everything but the drop point back to nothing.
void ClearBObjWizOperation(TBObjWizOperation& operation);

// A property value row of the wizard; Child marks a row of a target's child
// (its Name then is "<child's full name> (<property name>)").
struct TBObjPropRow {
    TObjPropData Data;
    bool Child = false;
};

struct TBObjInfo {
    std::vector<TBObjPropRow> Source, Destination;
};

// Source row s and destination row d form a pair of the special kind.
bool BObjIsPair(const TBObjPropRow& s, const TBObjPropRow& d, int specialKind, const std::string& firstCaption);
bool BObjPairExists(const TBObjInfo& info, int specialKind, const std::string& firstCaption);
// The operations (bit n for operation n) the properties do not allow.
// sameClassSource: some source object is of the target's class.
uint16_t BObjHiddenOperations(const TBObjInfo& info, const std::string& firstCaption, bool sameClassSource);
// The operation that replaces a hidden one, among the visible ones; -1 when
// none of its candidates is visible.
int BObjFallback(int hidden, uint16_t visible);
// The replacement of a focused 8, 9 or 10 when the page opens with a default
// operation; the operation itself when none applies.
int BObjPreferred(int focused, uint16_t visible);

// The amount entered kept between 0 and what the source holds; stored form in and out.
std::string BObjClampAmount(const std::string& value, const TObjPropData& source);
// The interval entered kept inside the source's, swapped when reversed; an
// empty end takes the source's end.
void BObjClampInterval(std::string& value, std::string& valueTo, const TObjPropData& source);
// The copies typed: 1 to 32000, else the up-down's value.
int BObjCopies(const std::string& text, int upDown);

// Reads a BOInfo answer; raises EKxError for an unreadable one.
TBObjInfo ReadBObjInfo(const std::string& dataset, int generation);

}  // namespace kx
