#pragma once
// The object, property and relation pickers that plug-ins ask for. Until
// those pickers are built they choose nothing (false, the record unchanged),
// as a cancelled picker does.
#include <QPoint>

#include <string>

#include "client/core/records/client_records.h"
#include "client/ui/pickers/picker_placement.h"
#include "common/records/object_records.h"

namespace kx {

struct TConnectionRec;

// object: preset with a key; true on OK with the chosen object.
bool SelectObjectKeyAt(TConnectionRec* connection, QPoint point, TObjectData& object, const std::string& placeFilter,
                       const std::string& defaultPlace, const std::string& caption);
bool SelectPropertyOfClass(TConnectionRec* connection, QPoint point, const TRPL_KEY& preset, TPropertyData& property);
bool SelectRelation(TConnectionRec* connection, const TPickerRect& rect, const TRPL_KEY& preset,
                    TRelationData& relation);

}  // namespace kx
