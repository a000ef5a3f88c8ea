#pragma once
// The client's records of repository rows (classes, objects, properties,
// relations, values, links, themes, icons, template headers, information
// lines, security rows) and the key columns of every key table for both
// database generations. Readers fill them from DATASET rows; windows,
// pickers and the session's caches pass them around and copy them.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/text/date_time.h"
#include "common/logging/errors.h"
#include "client/core/records/record_keys.h"
#include "common/records/object_records.h"

namespace kx {

class TConnectionData;
struct TConnectionRec;
class TPropertyValues;
class TRegList;

class EKeyNamesError : public EKxError {
public:
    using EKxError::EKxError;
};

// The column names of one key table; DbName is empty where the generation has
// no database-part column.
struct TRPL_KEY_NAMES {
    std::string DbName;
    std::string IdName;
};

enum TKeyTable : int {
    ktREF_BUG = 0,
    ktUfdTARGET = 1,
    ktCLASSES = 2,
    ktCLASS_PARENT = 3,
    ktGRAPHICS = 4,
    ktICONS = 5,
    ktMESSAGES = 6,
    ktOBJECTS = 7,
    ktOBJECT_ICON = 8,
    ktOBJECT_PARENT = 9,
    ktPROPS = 10,
    ktRELS = 11,
    ktSELECTIONS = 12,
    ktSPECIAL_ACTIONS = 13,
    ktTEMPLATES = 14,
    ktTHEMES = 15,
    ktOBJECT_PROPS = 16,
    ktOBJECT_RELS = 17,
    ktOBJ_REL_PROPS = 18,
};
inline constexpr int kKeyTableCount = 19;

// The table's name as messages show it ("OBJECTS"); "" outside 0..18.
std::string_view KeyTableName(int table);
// Key columns of a table for database generation 3 or 4; raises
// EKeyNamesError for a table the generation does not have and for any other
// generation.
TRPL_KEY_NAMES KeyNames(int table, int dbVersion);
// The key table of a tree node kind (low 7 bits count); 0 when none.
int NodeKindToKeyTable(int nodeKind);

// ---- records ----

struct TThemeData {
    TRPL_KEY Key;
    TDateTime LastUpdate = 0;
    std::string Name;
    int32_t ImageIndex = 0;
    std::string Note;
    int16_t SystemFlag = 0;
    bool Selected = false;
};

struct TIconData {
    TRPL_KEY Key;
    TDateTime LastUpdate = 0;
    std::string Name;
    int32_t ImageIndex = 0;
    bool HasSmall = false;
    bool HasLarge = false;
};

struct TPropertyData {
    int32_t LinkId = 0;
    TRPL_KEY Key;
    TDateTime LastUpdate = 0;
    std::string Name;
    int16_t Kind = 0;
    int16_t SpecialKind = 0;
    std::string Extension;
    uint8_t FixedValues = 0;
    std::string Note;
    int16_t StateFlag = 0;
    int16_t SystemFlag = 0;
    std::string Data, DataTo;
    int16_t ScFlag = 0;
    std::string ExprData, ExprDataTo, ExprExtension;
    std::string MsgData, MsgDataTo, MsgExtension;
    uint8_t FlagArray = 0;
    bool FlagEmpty = false;
    bool FullText = false;
    int32_t RegTypeId = 0;
};

struct TRelationData {
    int32_t LinkId = 0;
    TRPL_KEY Key;
    TDateTime LastUpdate = 0;
    std::string Name;
    uint8_t Bidirectional = 0;
    std::string Note;
    std::string Graphic;
    int16_t StateFlag = 0;
    int16_t SystemFlag = 0;
    std::string PropertyNames;
    uint8_t FlagArray = 0;
    bool FlagEmpty = false;
};

struct TClassData {
    TRPL_KEY Key, ParentKey, IconKey, GraphicsKey;
    TDateTime LastUpdate = 0;
    std::string Name, Note;
    uint8_t GraphicRelative = 0;
    uint8_t FixedName = 0;
    int16_t StateFlag = 0;
    int16_t SystemFlag = 0;
    int32_t ImageIndex = 0;
    int32_t Tag = 0;  // kept by the class windows
    uint8_t HasChildren = 0;
    uint8_t Marker = 0;  // kept by the class windows
    int16_t FlagDb = 0, FlagType = 0, FlagUsage = 0, FlagTree = 0, FlagSecured = 0;
    bool HasDefParent = false;
    int32_t DefParentTag = 0;  // kept by the class windows
    int32_t DefParentId = 0;
    std::string DefParentName;
    bool UseJParent = false;
    std::string DefObjName;
};

enum TObjectInfoKind : uint8_t {
    oikLocation = 0,
    oikContent = 1,
    oikObjectContent = 2,
    oikPropertyValue = 3,
    oikRelation = 4,
    oikRelationProperty = 5,
};

struct TObjectHistoryData {
    uint8_t InfoKind = 0;
    TDateTime Stamp = 0;
    std::string StampBy;
    TRPL_KEY Key;
    TDateTime RowUpdate = 0;
    TRPL_KEY TargetKey;
    TRPL_KEY IconKey;
    int16_t StateFlag = 0;
    std::string Name, Info;
    std::string Data, DataTo, Extension;
    int16_t Kind = 0, SpecialKind = 0;
    int32_t ImageIndex = 0;
    bool TargetNA = false;
};

struct TTemplateInfo {
    TRPL_KEY Key;
    std::string LastUpdate;  // the stamp as the row gives it
    std::string Caption, Name, Extension, Special, UserName;
    int32_t Tag = 0;
};
using TTemplatesArr = std::vector<TTemplateInfo>;

struct TSecurityRightsData {
    TRPL_KEY Key, TargetKey, GroupKey;
    std::string Name, Note;
    int16_t SystemFlag = 0;
    bool RSelect = false, RInsert = false, RUpdate = false, RDelete = false, RMove = false,
         RRels = false, Inherited = false;
};

struct TSecurityGroupData {
    TRPL_KEY Key;
    TDateTime LastUpdate = 0;
    std::string Name, Note;
    int16_t SystemFlag = 0;
    // The group's rights on themes and objects; the security windows fill them.
    std::vector<TSecurityRightsData> ThemeRights, ObjectRights;
};

struct TSecurityMemberData {
    TRPL_KEY Key;
    TDateTime LastUpdate = 0;
    TRPL_KEY GroupKey;
    std::string UserName;
    int16_t SystemFlag = 0;
};

struct TAnyData {
    TRPL_KEY Key, IconKey;
    std::string Name;
    int32_t ImageIndex = 0;
    std::string Note;
    std::string Columns;  // NAME=text pairs of the row's other columns, joined by ","
};

// Whether Outlook synchronisation can be reached; set once after start by
// CheckOutlookAvailable, read by the session.
extern bool OutlookAvailable;
// The Outlook synchronisation's own check; until it is installed nothing is
// reachable.
using TOutlookProbe = bool (*)();
void SetOutlookProbe(TOutlookProbe probe);
void CheckOutlookAvailable();

}  // namespace kx
