#pragma once
// A mail-client item as its object reads back once the run has written the
// item into the records system: the fields the class writes take the item's
// values, every other field keeps the object's. Comparing an object with
// this, not with the item itself, lets an unchanged pair settle when the item
// holds something the class does not keep (a suffix where no property takes
// it): an update could never make the two equal.
#include "client/core/outlook/outlook_compare.h"
#include "client/core/outlook/outlook_mapping.h"

namespace kx {

// Without a class mapping the item is given back as it is.
TContactItem ContactAsStored(const TContactItem& item, const TContactItem& object, const TClassDB* cls);
TTaskItem TaskAsStored(const TTaskItem& item, const TTaskItem& object, const TClassDB* cls);
TAppointmentItem AppointmentAsStored(const TAppointmentItem& item, const TAppointmentItem& object,
                                     const TClassDB* cls);

}  // namespace kx
