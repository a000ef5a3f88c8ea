#pragma once
// A stored object of the operative store (store, partner, material,
// document, generator) as the plug-in keeps it in memory.
#include <cstdint>
#include <string>
#include <vector>

#include "common/xml/xml_document.h"
#include "plugins/stockpad/model/model_object.h"

namespace kx::stockpad {

class TObjectDB : public TModelObject {
public:
    int32_t SolID = 0;  // while a script is written: a new material's number among its materials
    int32_t ObjectID = 0;  // 0 for objects made in the plug-in
    int32_t ParentID = 0;
    int32_t ClassSolID = 0;
    int32_t ClassID = 0;
    int32_t IconID = 0;
    int32_t ImageIndex = 0;  // in the client's small image list; -1 when the client gave none
    std::string Name;
    std::string ClassName;
    bool IsNew = true;  // the script must create it

    // Class name and name, trimmed.
    virtual std::string Caption() const;
    // Fills the object from one reply row; false when the row is not usable.
    virtual bool LoadFromRow(const XmlNode& row);
    // The object as one report row in element; false when it cannot be written.
    bool WriteToXML(XmlNode element);
    // The report row: the common columns of every object.
    virtual bool WriteReportRow(XmlNode row);
    // The object's writes in the save's list: none for stores and partners.
    virtual bool WriteStatements(XmlNode script);

    // The object picker's answer (name=value lines); false without an object id.
    bool LoadFromStrings(const std::vector<std::string>& lines);
    bool LoadFromText(std::string_view text);
    // Sets the picker's eight keys in lines (replacing lines of those keys).
    bool SaveToStrings(std::vector<std::string>& lines) const;
    // Those lines, each ended by CR LF: the stored form of a location.
    std::string SaveToText() const;
};

}  // namespace kx::stockpad
