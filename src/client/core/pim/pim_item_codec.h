#pragma once
// How the records map to vCard 4 and iCalendar properties (the table is in
// the README). Reading fills a record from a component; writing changes only
// the properties mapped here and leaves every other property and
// subcomponent as another program wrote it.
#include <string>
#include <string_view>

#include "client/core/pim/pim_records.h"
#include "client/core/pim/pim_text_file.h"
#include "client/core/pim/pim_time_zone.h"

namespace kx {

// Dates: "yyyymmdd" (also with dashes) is a date, "yyyymmddThhmmss" a local
// time, with a trailing "Z" a UTC time and with a TZID parameter a time of
// that zone, both read into local time. A property that is absent is 0.
// Raises EPimFormatError for a value that is not a date.
TDateTime PimDateOf(const TPimProperty* prop, const TPimZones& zones = {});
// The local value as "yyyymmddThhmmss", or "yyyymmdd" with dateOnly.
std::string PimLocalDateText(TDateTime value, bool dateOnly);
std::string PimUtcDateText(TDateTime value);

// The tie properties X-KX-ITEMKEYSOL, X-KX-ITEMKEYID and X-KX-ITEMLASTSYNC.
TRPL_KEY PimReadKey(const TPimComponent& item);
void PimWriteKey(TPimComponent& item, const TRPL_KEY& key);
TDateTime PimReadLastSync(const TPimComponent& item);
void PimWriteLastSync(TPimComponent& item, TDateTime lastSync);

// The item component of a file: the VCARD, or the VTODO / VEVENT inside the
// VCALENDAR. nullptr when the file holds none.
TPimComponent* PimItemOf(TPimKind kind, std::vector<TPimComponent>& file);
// The file of a new item with that UID, with an empty item component.
std::vector<TPimComponent> PimNewFile(TPimKind kind, std::string_view uid);

void PimReadContact(const TPimComponent& vcard, TContactItem& item);
void PimWriteContact(TPimComponent& vcard, const TContactItem& item);
// The zones are those of the item's file. A time that an update leaves as
// it was keeps its property line; a changed one keeps its form (its zone,
// UTC or local time).
void PimReadTask(const TPimComponent& vtodo, TTaskItem& item, const TPimZones& zones = {});
void PimWriteTask(TPimComponent& vtodo, const TTaskItem& item, const TPimZones& zones = {});
void PimReadAppointment(const TPimComponent& vevent, TAppointmentItem& item, const TPimZones& zones = {});
void PimWriteAppointment(TPimComponent& vevent, const TAppointmentItem& item, const TPimZones& zones = {});

}  // namespace kx
