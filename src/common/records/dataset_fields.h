#pragma once
// Typed access to the field elements of DATASET rows (an element per
// column with the attributes type and isNull): reading a value as text,
// number, boolean, date-time or bytes, and storing one in the form the
// field's type asks for (wire texts: "." as decimal point, dates
// "yyyy-mm-dd hh:nn:ss"; text and binary values in CDATA, binary Base64).
// Display texts (GetFieldAsString) follow the regional settings. Nothing
// happens for a null element handle.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "common/records/dataset_writer.h"
#include "common/text/date_time.h"
#include "common/xml/xml_document.h"

namespace kx {

// The field's type: given, or (for Unknown) the one its type attribute
// names; a missing attribute counts as String.
TDataSetFieldType FieldType(const XmlNode& element, TDataSetFieldType given = TDataSetFieldType::Unknown);
bool IsFieldNull(const XmlNode& element);

void SetFieldNull(const XmlNode& element, TDataSetFieldType type = TDataSetFieldType::Unknown);
std::string GetFieldAsString(const XmlNode& element);
// An empty text makes the field null.
void SetFieldAsString(const XmlNode& element, std::string_view text,
                      TDataSetFieldType type = TDataSetFieldType::Unknown);
int64_t GetFieldAsInteger(const XmlNode& element);
void SetFieldAsInteger(const XmlNode& element, int64_t value, TDataSetFieldType type = TDataSetFieldType::Unknown);
bool GetFieldAsBoolean(const XmlNode& element, bool def);
void SetFieldAsBoolean(const XmlNode& element, bool value, TDataSetFieldType type = TDataSetFieldType::Unknown);
TDateTime GetFieldAsDateTime(const XmlNode& element);
void SetFieldAsDateTime(const XmlNode& element, TDataSetFieldType type, TDateTime value);
// The value's bytes: binary decoded, other values as their text.
void GetFieldAsStream(const XmlNode& element, std::string& out);
bool GetFieldToFile(const XmlNode& element, const std::filesystem::path& file);
void SetFieldAsStream(const XmlNode& element, std::string_view bytes,
                      TDataSetFieldType type = TDataSetFieldType::Unknown);

// Child values: the child the XPath selects under parent, made (named
// name) when missing; each sets the child's type attribute.
bool SetChildString(const XmlNode& parent, std::string_view xpath, std::string_view name, std::string_view text);
bool SetChildInteger(const XmlNode& parent, std::string_view xpath, std::string_view name, int64_t value);
bool SetChildBoolean(const XmlNode& parent, std::string_view xpath, std::string_view name, bool value);
// type "time" for a value below 1 (a time without date), else "datetime".
bool SetChildDateTime(const XmlNode& parent, std::string_view xpath, std::string_view name, TDateTime value);
bool SetChildStream(const XmlNode& parent, std::string_view xpath, std::string_view name, std::string_view bytes);

std::string SelectNodeText(const XmlNode& node, std::string_view xpath, std::string_view def = {});
int SelectNodeInt(const XmlNode& node, std::string_view xpath, int def = 0);
// True when the XPath selects an element, and then its value (a number
// text that is not a number gives 0).
bool TrySelectNodeText(const XmlNode& node, std::string_view xpath, std::string& value);
bool TrySelectNodeInt(const XmlNode& node, std::string_view xpath, int32_t& value);
bool TrySelectNodeSmallInt(const XmlNode& node, std::string_view xpath, int16_t& value);
bool TrySelectNodeBool(const XmlNode& node, std::string_view xpath, bool& value);
bool TrySelectNodeDateTime(const XmlNode& node, std::string_view xpath, TDateTime& value);
bool TrySelectNodeStream(const XmlNode& node, std::string_view xpath, std::string& value);

// The functions user-form scripts call on a DATASET text.
// The first row's values of two fields (names upper-cased; the second only
// when named); true when either was found, both empty otherwise.
bool StrXmlDatasetValue(std::string_view dataXml, std::string_view fieldName1, std::string_view fieldName2,
                        std::string& value1, std::string& value2);
// name=value entries of the first row: of the listed fields (a comma list),
// or of every field without a list. True when at least one was made.
bool StrXmlDatasetValues(std::string_view dataXml, std::string_view fieldNames, std::vector<std::string>& values);
// The texts of every row's fields, rows padded to the longest one.
void StrXmlDatasetMultirowsValue(std::string_view dataXml, std::vector<std::vector<std::string>>& rows);

}  // namespace kx
