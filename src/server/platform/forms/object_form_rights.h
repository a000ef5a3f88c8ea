#pragma once
// The user's right on one value of an object's form, as the filled form
// marks it and as a posted form is checked against it: the object's rights
// seen from the solution (OBJECT_RIGHTS: its object and class rows) merged
// with the property's (SECURITY_PROPERTIES,
// PROPERTY_ID) or relation's (SECURITY_RELATIONS, RELATION_ID) rows of the
// connection's user and of his group (the USER_SECURITY_ views, whose name
// the callers pass); a missing row allows.
#include <cstdint>
#include <string>

namespace kx {

class TPlatform;

enum TFormValueRight { fvrNone = 0, fvrReadOnly = 1, fvrReadWrite = 2 };

TFormValueRight FormValueRight(TPlatform& p, int64_t solID, int64_t objectID, const char* table, const char* column,
                               int64_t id);
// The right on the object's own row (name, class, key).
TFormValueRight FormObjectRight(TPlatform& p, int64_t solID, int64_t objectID);
// Whether the object a form request's comma text names (4.x SOL_ID and
// OBJECT_ID, 3.x OBJECTS_DB and OBJECTS_ID) exists and the user may read it,
// as the lookup of its form template sees it (platform_object_forms.cpp).
bool MayReadFormObject(TPlatform& p, const std::string& params);

}  // namespace kx
