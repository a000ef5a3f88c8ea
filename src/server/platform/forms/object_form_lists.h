#pragma once
// The values a property of a filled object form offers: its fixed values or,
// when the property takes its values from a code list, that list.
#include <cstdint>

#include "common/xml/xml_document.h"

namespace kx {

class TPlatform;
class TUserFormTemplate;

// Gives the entry reg_type_id (when the property has a code list) and a
// VALUES child (key_db, key_id, reg_type_id) with one R per offered value.
// Values the client already caches (its pv_/rl_ names) are left out: VALUES
// then says data="cache" and holds no rows.
void FillOfferedValues(TPlatform& platform, const TUserFormTemplate& form, XmlNode entry, int64_t propertyID);

}  // namespace kx
