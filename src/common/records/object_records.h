#pragma once
// The shared records of one object, one property value and one relation link
// as lists, sheets and windows keep them (filled from DATASET rows and from
// the filter result sheet).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/records/rpl_key.h"
#include "common/text/date_time.h"

namespace kx {

class TPropertyValues;
class TRegList;

inline constexpr size_t kUserNameCapacity = 31;

struct TObjectData {
    TRPL_KEY Key, ParentKey, ClassKey, IconKey;
    TDateTime LastUpdate = 0;
    std::string Name, OName, Note;
    int32_t LevelIndex = 0;
    std::string LockedBy;  // at most kUserNameCapacity characters
    int16_t StateFlag = 0;
    int16_t SystemFlag = 0;
    int32_t ImageIndex = 0;
    TDateTime Located = 0;
    std::string LocatedBy;
    TDateTime Updated = 0;
    std::string UpdatedBy;
    TDateTime Created = 0;
    std::string CreatedBy;
    std::string ClassName, Caption;
    uint8_t HasChildren = 0;
    uint8_t Marker = 0;
    uint8_t SecurityRoot = 0;
    std::string Detail;
    uint8_t IsJoined = 0;
    bool RightSecured = false, RightSelect = false, RightUpdate = false, RightMove = false;
};

struct TPropValueData {
    int32_t PropertyDbID = 0;
    int32_t ValueId = 0;
    TDateTime LastUpdate = 0;
    std::string Data, DataTo, Extension;
    int16_t SystemFlag = 0;
    int32_t OrderId = 0;
    std::string DataBinary;
    std::string Special;
};
using TPropValues = std::vector<TPropValueData>;

struct TObjPropData {
    TRPL_KEY Key;
    TDateTime RowUpdate = 0;
    TRPL_KEY OwnerKey;
    TRPL_KEY PropertyKey;
    std::string Extension, Data, DataTo, DataBinary;
    uint8_t DocFlag = 0;
    TDateTime LastUpdate = 0;
    std::string UpdatedBy;
    int16_t StateFlag = 0;
    int16_t SystemFlag = 0;
    std::string Name;
    int16_t Kind = 0;
    int16_t SpecialKind = 0;
    uint8_t FixedValues = 0;
    TPropValues Values;
    std::string ExprData, ExprDataTo, ExprExtension;
    std::string MsgData, MsgDataTo, MsgExtension;
    uint8_t FlagArray = 0;
    bool FlagEmpty = false;
    int32_t RegListId = 0;
    // The next value of the same (array) property; owned by this record.
    std::unique_ptr<TObjPropData> Next;
    TPropertyValues* PropertyValues = nullptr;       // not owned
    TRegList* RegList = nullptr;                     // not owned

    // Zero-fills the record and drops the chain.
    void Clear() { *this = TObjPropData(); }
    // Records in the chain, this one included.
    size_t ChainLength() const;
};

struct TObjRelData {
    TRPL_KEY Key;
    TDateTime RowUpdate = 0;
    TRPL_KEY FromKey, ToKey, RelationKey;
    uint8_t Bidirectional = 0;
    TDateTime LastUpdate = 0;
    std::string UpdatedBy;
    int16_t StateFlag = 0;
    int16_t SystemFlag = 0;
    std::string RelationName, TargetName;
    TRPL_KEY TargetIconKey;
    int32_t TargetImageIndex = 0;
    int16_t TargetDir = 0;
    bool TargetNA = false;
    bool RightUpdate = false;
    uint8_t FlagArray = 0;
    bool FlagEmpty = false;
};

}  // namespace kx
