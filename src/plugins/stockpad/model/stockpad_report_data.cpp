/*
 * Writes documents, and the objects they refer to, as XML rows for the reports. An object's row
 * starts in TObjectDB::WriteToXML, which hands over to the class's WriteReportRow; the overrides
 * that produce a row write the base columns first and then their own. Materials, movements and
 * partners nest as further R elements inside the row. A failure anywhere below comes back as false
 * through AppendReportRow, and the partly written row stays in the data, so the caller has to give
 * that data up.
 */
#include "plugins/stockpad/model/stockpad_report_data.h"

#include "common/language/language_manager.h"
#include "common/text/date_format.h"
#include "common/text/format_settings.h"
#include "common/text/str_utils.h"
#include "common/text/time_utils.h"
#include "common/xml/xml_utils.h"
#include "plugins/stockpad/model/generator.h"
#include "plugins/stockpad/model/material.h"
#include "plugins/stockpad/model/moveable.h"
#include "plugins/stockpad/model/object_with_material.h"

namespace kx::stockpad {
namespace {

void AddColumn(XmlNode row, std::string_view name, std::string_view text) { row.appendChild(name, text); }
void AddColumn(XmlNode row, std::string_view name, int32_t value) { row.appendChild(name, std::to_string(value)); }
// Figures are narrowed from long double to double on the way to text, so digits beyond a double's
// precision are lost.
void AddNumber(XmlNode row, std::string_view name, long double value) {
    row.appendChild(name, FloatToDotStr(static_cast<double>(value)));
}

// An element holding one R per object; stops at the first row that fails.
template <class List>
bool AddRows(XmlNode row, std::string_view name, const List& objects) {
    // The holder is made before the rows, so an empty list still leaves its empty element.
    XmlNode holder = row.appendChild(name);
    for (auto* object : objects)
        if (!object->WriteToXML(holder.appendChild("R"))) return false;
    return true;
}

// An element holding the object's R when there is an object.
bool AddObjectRow(XmlNode row, std::string_view name, TObjectDB* object) {
    // No object counts as success and leaves an empty element: a movement without a source has an
    // empty SOURCE.
    XmlNode holder = row.appendChild(name);
    return !object || object->WriteToXML(holder.appendChild("R"));
}

}  // namespace

// The entry for writing an object's row. It refuses a null element, so the overrides of
// WriteReportRow need no check of their own.
bool TObjectDB::WriteToXML(XmlNode element) {
    return element && WriteReportRow(element);
}

// Classes with nothing to save inherit this and report success.
bool TObjectDB::WriteStatements(XmlNode) { return true; }

bool TObjectDB::WriteReportRow(XmlNode row) {
    AddColumn(row, "SOL_ID", SolID);
    AddColumn(row, "OBJECT_ID", ObjectID);
    AddColumn(row, "CSOL_ID", ClassSolID);
    AddColumn(row, "CLASS_ID", ClassID);
    AddColumn(row, "ICON_ID", IconID);
    // NAME carries the class name as well: class "Box" and name "12" give "Box 12". CLASS_NAME
    // repeats the class alone.
    AddColumn(row, "NAME", ClassName + " " + Name);
    AddColumn(row, "CLASS_NAME", ClassName);
    return true;
}

bool TObjectWithAddress::WriteReportRow(XmlNode row) {
    // The result can be ignored, as the base row only ever returns true.
    TObjectDB::WriteReportRow(row);
    AddColumn(row, "ULICE", Street);
    AddColumn(row, "CISLO_POPISNE", HouseNumber);
    AddColumn(row, "PSC", PostCode);
    AddColumn(row, "OBEC", Town);
    // The trimmed view looks into a temporary text that dies with this statement, hence the copy
    // into a string. Trimming removes the blank left by an absent part. "Dlouhá", "5", "11000" and
    // "Praha" give "Dlouhá 5, 11000 Praha".
    const std::string street(TrimControlsView(Street + " " + HouseNumber));
    const std::string town(TrimControlsView(PostCode + " " + Town));
    AddColumn(row, "ADDRESS", TrimControlsView(street + ", " + town));
    return true;
}

bool TMaterial::WriteReportRow(XmlNode row) {
    TObjectDB::WriteReportRow(row);
    AddNumber(row, "QUANTITY", Quantity);
    AddColumn(row, "QUANTITY_EXT", QuantityUnit);
    AddNumber(row, "PRICE", Price);
    AddColumn(row, "PRICE_EXT", PriceUnit);
    return AddRows(row, "EXPROP", ExProps);
}

// Needs its own null check, as it does not pass through TObjectDB::WriteToXML.
bool TObjectPropDB::WriteToXML(XmlNode row) {
    if (!row) return false;
    AddColumn(row, "OPROP_ID", OPropID);
    // A value whose property was not found is still written, without the three columns that come
    // from the property.
    if (Property) {
        AddColumn(row, "PROPERTY_ID", Property->PropertyID);
        AddColumn(row, "NAME", Property->Name);
        AddColumn(row, "KIND", Property->Kind);
    }
    AddColumn(row, "DATA", Data);
    AddColumn(row, "DATA_TO", DataTo);
    AddColumn(row, "EXTENSION", Extension);
    return true;
}

bool TMovement::WriteReportRow(XmlNode row) {
    TObjectDB::WriteReportRow(row);
    AddNumber(row, "QUANTITY", Quantity);
    AddColumn(row, "QUANTITY_EXT", QuantityUnit);
    AddNumber(row, "PRICE", Price);
    // Multiplied before the narrowing to double: 4 pieces at 2.5 give 10.
    AddNumber(row, "PRICE_ALL", Price * Quantity);
    AddColumn(row, "PRICE_EXT", PriceUnit);
    // DEST is not written once SOURCE has failed.
    return AddObjectRow(row, "SOURCE", Source) && AddObjectRow(row, "DEST", Destination);
}

bool TMoveable::WriteReportRow(XmlNode row) {
    TObjectDB::WriteReportRow(row);
    AddColumn(row, "NUMBER", Number);
    AddNumber(row, "PRICE_ALL", TotalPrice());
    AddColumn(row, "PRICE_EXT", PriceUnitText());
    // The document itself supplies the element names for its two partners, so they can differ by
    // document kind.
    return AddRows(row, "MOVEMENT", Movements) && AddObjectRow(row, SourceElement(), SourceObject()) &&
           AddObjectRow(row, DestinationElement(), DestinationObject());
}

// A generator has no report row; returning false makes any attempt to report one fail.
bool TGenerator::WriteReportRow(XmlNode) { return false; }

XmlDocument NewReportDataDocument(const std::string& userName, TDateTime saveTime) {
    XmlDocument data = CreateXMLDocument();
    XmlNode root = data.setRoot("COMPLEX_QUERY_RESULT");
    root.setAttr("alias", LangConst("STR_REPORT_ALIAS"));
    root.setAttr("version", "4.0");
    // The time comes from the caller, so all data documents of one save can show the same moment.
    root.appendChild("CREATED", FormatDateTime("d.mmmm yyyy", saveTime, *RegionalSettings()));
    root.appendChild("USER", userName);
    return data;
}

bool AppendReportRow(XmlDocument& data, TMoveable& document) {
    // Looking for the element first gathers documents of one kind: two of them give one kind
    // element with two R rows.
    XmlNode kind = data.root().child(document.KindElement());
    if (!kind) kind = data.root().appendChild(document.KindElement());
    return document.WriteToXML(kind.appendChild("R"));
}

std::string ReportDataText(const XmlDocument& data) {
    std::string bytes;
    SaveXMLDocumentToStream(data, bytes);
    return bytes;
}

}  // namespace kx::stockpad
