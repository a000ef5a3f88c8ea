#pragma once
// Rows of a universal view: the answer of `uniViewRequest`, a tree of rows
// of mixed kinds. Each row holds a record of its own kind, so no reader
// writes outside its row. Rows of the kinds read by the generic reader hold
// a TAnyData (what that reader fills).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "client/core/records/client_records.h"
#include "client/core/records/node_tree.h"
#include "common/xml/xml_document.h"

namespace kx {

class TKartexOpenDatabase;

enum TUniViewKind : uint8_t {
    uvkAny = 0,
    uvkObject = 1,
    uvkObjProp = 2,
    uvkObjRel = 3,
    uvkObjRelProp = 4,
    uvkLocationHist = 5,
    uvkRelHist = 6,
    uvkRelPropHist = 7,
    uvkClass = 8,
    uvkClassProperty = 9,
    uvkClassRelation = 10,
    uvkClassTheme = 11,
    uvkRelation = 12,
    uvkRelationProperty = 13,
    uvkRelationTheme = 14,
    uvkProperty = 15,
    uvkPropertyValue = 16,
    uvkPropertyTheme = 17,
    uvkTheme = 18,
    uvkIcon = 19,
    uvkTemplate = 20,
    uvkSelection = 21,
    uvkMessage = 22,
    uvkSecurityGroup = 23,
    uvkSecurityMember = 24,
    uvkAutoCalcExpr = 25,
    uvkObjPropHist = 26,
};
inline constexpr int kUniViewKindCount = 27;

using TUniViewRecord = std::variant<std::monostate, TAnyData, TObjectData, TObjPropData, TObjRelData,
                                    TObjectHistoryData, TClassData, TRelationData, TPropertyData, TThemeData,
                                    TIconData>;

enum TUniViewFilter : uint8_t { uvfShown = 0, uvfAncestorOfMatch = 1, uvfHidden = 2 };

struct TCommonData {
    uint8_t Kind = 0;
    TUniViewRecord Data;
    // The row's group element in the answer (kept alive with its document).
    std::shared_ptr<const XmlDocument> SourceDocument;
    XmlNode Source;
    bool HasSubRows = false;
    std::vector<std::unique_ptr<TCommonData>> Columns;
    uint8_t Filter = uvfShown;  // what the last text filter made of the row
};
using TUniViewTree = TNodeTree<TCommonData>;

// What reading rows needs of the session.
struct TUniViewContext {
    int Gen = 4;
    int64_t SolId = 0;
    // The image of an icon key; unset: -1.
    std::function<int(const TRPL_KEY&)> IconImage;
    // The image of the session's theme entry of a key; unset: -1.
    std::function<int(const TRPL_KEY&)> ThemeImage;
};
TUniViewContext UniViewContextOf(TKartexOpenDatabase& session);

// The group element name of a kind ("" for 0 and outside 0..26); the kind
// of a name (case-sensitive), -1 when none.
std::string_view UniViewKindName(int kind);
int UniViewKindOfName(std::string_view name);

void InitUniViewRow(TCommonData& row);
void FreeUniViewRow(TCommonData& row);

std::string UniViewRowText(const TCommonData& row);
std::string UniViewRowHint(const TCommonData& row);
int UniViewRowImageIndex(const TCommonData& row, bool stateImage);
TRPL_KEY UniViewRowKey(const TCommonData& row);
int16_t UniViewRowFlags(const TCommonData& row);
bool UniViewRowDeleteCommand(const TCommonData& row, std::string& command, std::string& params);
bool UniViewRowsDeleteCommand(const TCommonData& row, std::string& command);
bool UniViewRowDetailCommand(const TCommonData& row, std::string& command, std::string& params);

void UniViewRowFromXml(const XmlNode& element, TCommonData& row, const TUniViewContext& context);
// Loads a whole answer under parent (nullptr: the top level) in one update
// bracket. A damaged answer raises EXmlError; nodes added before stay.
void LoadUniViewResult(std::string_view stream, TUniViewTree& tree, const TUniViewContext& context,
                       bool columnsWanted, PTreeNode parent);

// Shows the rows whose text (or a column's, or with lookUpNotes the hint)
// contains text, case-insensitively, with their ancestors; hides the rest.
// The first match is returned with its column (-1: the row's own text).
// An empty text shows every row, gives count -1 and nullptr.
PTreeNode FindUniViewRowByText(TUniViewTree& tree, std::string_view text, int& column, int& count,
                               bool lookUpNotes = false);
PTreeNode FindUniViewRowNext(TUniViewTree& tree, PTreeNode node, std::string_view text, bool backwards,
                             int& column, bool lookUpNotes = false);
PTreeNode FindUniViewRowByKey(TUniViewTree& tree, int kind, const TRPL_KEY& key, PTreeNode start);

}  // namespace kx
