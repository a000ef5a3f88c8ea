#pragma once
// The rows of the recycle bin: what a recycleBin answer row says about a
// deleted record, the parameter texts of the bin's requests and the key
// list that restoring or removing sends.
#include <string>
#include <string_view>
#include <vector>

#include "common/records/rpl_key.h"
#include "common/text/time_utils.h"

namespace kx {

class XmlNode;

// Record kinds of deleted rows, as the KIND texts name them.
enum TRecycleBinKind : int {
    rbkObject = 0,
    rbkObjProp = 1,
    rbkObjRel = 2,
    rbkRelProp = 3,
    rbkClass = 4,
    rbkProperty = 5,
    rbkRelation = 6,
};
inline constexpr int kRecycleBinKindCount = 7;
inline constexpr int kRecycleBinPageCount = 3;
inline constexpr int kRecycleBinChunk = 300;

struct TRecycleBinData {
    int Kind = rbkObject;
    TRPL_KEY Key;
    std::string Caption, Path, Info;
    TDateTime Deleted = 0;
    std::string DeletedBy;
    TRPL_KEY IconKey;
    int ImageIndex = -1;
};

// "object" ... "relation"; -1 for any other text.
int RecycleBinKindFromText(std::string_view text);
std::string_view RecycleBinKindText(int kind);
// The page that lists a kind (0 objects, 1 object properties, 2 object
// relations); -1 for definitions, which have no page.
int RecycleBinPageOfKind(int kind);
// The kind a page asks for.
int RecycleBinKindOfPage(int page);

// One answer row by the bin's reading rules; documentKindName is the name of
// the document property kind put before values that are documents. A row
// without a known KIND is of defaultKind (the kind the answer was asked for).
TRecycleBinData ReadRecycleBinRow(const XmlNode& row, const std::string& documentKindName, int defaultKind = rbkObject);

// "SOL_ID=n,kind=k,r_from=f,r_cnt=300".
std::string RecycleBinRequestParams(int solId, int kind, int from);
// The value of one name=value pair of a parameter text; empty when missing.
std::string RecycleBinParam(std::string_view params, std::string_view name);

// The DATASET of KIND, RPL_GUID_DB and RPL_GUID_ID rows for restoreRecords
// and removeRecords.
std::string RecycleBinKeysDocument(const std::vector<const TRecycleBinData*>& rows);

}  // namespace kx
