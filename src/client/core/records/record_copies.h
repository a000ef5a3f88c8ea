#pragma once
// Copies of client records from one list into another (a picked class into a
// class's relations, a property into a class, an object into the bookmarks):
// which fields each copy takes, and which it leaves as they were.
#include "client/core/records/client_records.h"

namespace kx {

void CopyThemeData(TThemeData& dest, const TThemeData& source, bool withFlags);
void CopyIconData(TIconData& dest, const TIconData& source);
void CopyPropertyData(TPropertyData& dest, const TPropertyData& source, bool withFlags, bool withData);
void CopyRelationData(TRelationData& dest, const TRelationData& source, bool withFlags);
void CopyClassData(TClassData& dest, const TClassData& source);
void CopyObjectData(TObjectData& dest, const TObjectData& source, bool full);
// The whole chain is copied with the same options; with values, Values gets
// each source value without its order, binary data and special text.
void CopyObjPropData(TObjPropData& dest, const TObjPropData& source, bool withValues, bool withFlags);

// Releases the texts of an object record.
void FreeObjectDataStrings(TObjectData& data);
void FinalizeObjectData(TObjectData& data);

}  // namespace kx
