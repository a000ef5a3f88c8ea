/*
 * Reads an object's change stamp from the database, hands it out with rows and results, and
 * compares it with the one a request brings back. The stamp leaves and returns as text under the
 * name lump, and 0 means "no stamp" at every step, so such a request passes unchecked.
 * CheckItemStamp reads the stamp afresh and so must run before the change it guards;
 * AddItemStampResults reads it again and belongs after that change.
 */
#include "server/platform/ledgers/item_stamps.h"

#include <charconv>

#include "common/protocol/record_version.h"
#include "common/text/str_utils.h"
#include "common/text/time_utils.h"
#include "common/xml/xml_document.h"
#include "server/db/db_errors.h"
#include "server/platform/platform.h"
#include "server/platform/sql/bound_sql.h"

namespace kx {
namespace {

// Through the rights views, so that a clerk's session learns no stamp of
// what he may not read; one name per place, each bound.
constexpr const char* kStampSql =
    "select max(S) from (select LAST_UPDATE as S from V_OBJECTS where OBJECT_ID = :O "
    "union all select LAST_UPDATE from V_OBJECT_PROPS where OBJECT_ID = :P "
    "union all select LAST_UPDATE from V_OBJECT_RELS where OBJECT_ID_FROM = :R)";

// The whole text must be one number: "12" gives 12, while "12a", an empty text or a number beyond
// 64 bits gives 0. The test of end is needed because from_chars stops at the "a" without an error.
int64_t IdOf(std::string_view text) {
    text = TrimWhiteSpaceView(text);
    int64_t id = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), id);
    return ec == std::errc() && end == text.data() + text.size() ? id : 0;
}

// Stamps compare as the text they travel in.
bool SameStamp(double a, double b) { return FloatToDotStr(a) == FloatToDotStr(b); }

}  // namespace

double ItemChangeStamp(TPlatform& platform, int64_t objectID) {
    if (objectID == 0 || !platform.Is4x()) return 0;
    TBoundSQL q(platform, kStampSql, {{"O", objectID}, {"P", objectID}, {"R", objectID}});
    TIBSQL& row = q.Run();
    // max() over no rows still returns one row holding null, so the null test is what turns an
    // unreadable or deleted object into 0.
    const double stamp = row.Eof() || row.Fields(0).GetIsNull() ? 0 : row.Fields(0).GetAsDateTime();
    row.Close();
    return stamp;
}

void AddItemStampAttribute(TPlatform& platform, TIBSQL& row, TXmlAttributes& attributes) {
    const int column = row.GetFieldIndex("OBJECT_ID");
    if (column < 0 || row.Fields(column).GetIsNull()) return;
    const double stamp = ItemChangeStamp(platform, IdOf(row.Fields(column).GetAsTrimString()));
    if (stamp != 0) attributes.emplace_back("lump", FloatToDotStr(stamp));
}

int64_t StampedObject(const XmlNode& request) {
    const XmlNode version = request ? request.child("REC_VERSION") : XmlNode();
    if (!version || DotStrToFloat(TrimWhiteSpace(version.attr("lump"))) == 0) return 0;
    return IdOf(version.attr("oid"));
}

void CheckItemStamp(TPlatform& platform, const XmlNode& request) {
    const int64_t object = StampedObject(request);
    if (object == 0) return;
    const double loaded = DotStrToFloat(TrimWhiteSpace(request.child("REC_VERSION").attr("lump")));
    // The loaded stamp has been through text once and may have lost digits, so comparing the
    // doubles directly could refuse an unchanged item. An object gone since the load now has stamp
    // 0, which differs from the loaded one, and is refused too.
    if (!SameStamp(ItemChangeStamp(platform, object), loaded)) throw EDBError(kStaleRecord);
}

void AddItemStampResults(TPlatform& platform, int64_t objectID, StringList& results) {
    SetParamValue(results, "oid", std::to_string(objectID));
    SetParamValue(results, "lump", FloatToDotStr(ItemChangeStamp(platform, objectID)));
}

}  // namespace kx
