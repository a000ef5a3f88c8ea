#pragma once
// The field writers of collecting and posting: a control's guessed value
// type, a property kind's field type, text, date-time and yes/no values
// written as a DATASET field of that type, the rows of an array memo, and
// the change records of the server's post answer written back into the
// filled form.
#include <string>

#include "common/records/dataset_writer.h"
#include "common/text/date_time.h"
#include "common/xml/xml_document.h"

class QObject;

namespace kx {

// 7 rich edits, images, media; 2 check and radio buttons, radio groups;
// 6 date pickers; 4 month calendars; an edit by its text (3, 2 or 0); else 0.
int GuessControlValueType(const QObject* control);
// The field type a property value of that kind is written with (8: keep).
int PropertyKindTypeCode(int kind);

void WriteFieldFromText(const XmlNode& element, const std::string& text, TDataSetFieldType type);
void WriteFieldFromDateTime(const XmlNode& element, TDataSetFieldType type, TDateTime value);
void WriteFieldFromBoolean(const XmlNode& element, bool value, TDataSetFieldType type);
// One R per memo line: the field named by the source field and the line's value id.
void WriteArrayMemo(const XmlNode& entry, const QObject* memo, const std::string& field, TDataSetFieldType type);
// One change record of a post answer applied to the form's MAPPING.
void ApplyChangeRecord(const XmlNode& mapping, const XmlNode& record);

}  // namespace kx
