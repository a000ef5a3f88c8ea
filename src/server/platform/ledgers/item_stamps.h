#pragma once
// The change stamps of time sheet items. An item row names its object by
// OBJECT_ID; its stamp is the newest change time of that object's row, its
// values and its links, as the session's rights let it read them (0 when it
// cannot, or the object is gone). Rows go to the window with their stamp,
// the window sends it back with a change (REC_VERSION oid and lump, as a
// posted form does), and a change of an item changed since is refused, so a
// view loaded before another user's change never overwrites it.
#include <cstdint>

#include "common/records/dataset_writer.h"
#include "common/text/param_list.h"

namespace kx {

class TIBSQL;
class TPlatform;
class XmlNode;

double ItemChangeStamp(TPlatform& platform, int64_t objectID);

// The row attribute lump of the current row's object; nothing when the row
// names none or the stamp is 0.
void AddItemStampAttribute(TPlatform& platform, TIBSQL& row, TXmlAttributes& attributes);

// The object of the request's REC_VERSION; 0 when it has none or no stamp.
int64_t StampedObject(const XmlNode& request);
// Raises EDBError kStaleRecord when the request's stamp is not the object's
// stamp now.
void CheckItemStamp(TPlatform& platform, const XmlNode& request);
// The name=value pairs of the object's new stamp ("oid", "lump").
void AddItemStampResults(TPlatform& platform, int64_t objectID, StringList& results);

}  // namespace kx
