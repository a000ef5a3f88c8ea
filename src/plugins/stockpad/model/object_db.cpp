#include "plugins/stockpad/model/object_db.h"

#include "common/text/float_format.h"
#include "common/text/str_utils.h"
#include "common/text/text_case.h"
#include "plugins/stockpad/model/icon_image_index.h"
#include "plugins/stockpad/model/row_columns.h"
#include "plugins/support/host_entries.h"

namespace kx::stockpad {
namespace {

int32_t PickerInt(const std::vector<std::string>& lines, std::string_view key, int32_t fallback) {
    bool found = false;
    const std::string value = HostLineValue(lines, key, &found);
    int number = 0;
    return found && TryStrToInt(value, number) ? number : fallback;
}

void SetPickerLine(std::vector<std::string>& lines, std::string_view key, const std::string& value) {
    const std::string line = std::string(key) + "=" + value;
    for (std::string& existing : lines) {
        const size_t eq = existing.find('=');
        if (eq != std::string::npos && SameTextAscii(std::string_view(existing).substr(0, eq), key)) {
            existing = line;
            return;
        }
    }
    lines.push_back(line);
}

}  // namespace

std::string TObjectDB::Caption() const { return std::string(TrimControlsView(ClassName + " " + Name)); }

bool TObjectDB::LoadFromRow(const XmlNode& row) {
    SolID = GetChildNodeInt(row, "SOL_ID");
    ObjectID = GetChildNodeInt(row, "OBJECT_ID");
    ParentID = GetChildNodeInt(row, "PARENT_ID");
    ClassSolID = GetChildNodeInt(row, "CSOL_ID");
    ClassID = GetChildNodeInt(row, "CLASS_ID");
    IconID = GetChildNodeInt(row, "ICON_ID");
    Name = GetChildNodeText(row, "NAME");
    ClassName = GetChildNodeText(row, "CLASS_NAME");
    if (IconID != 0) ImageIndex = IconImageIndex(IconID);
    IsNew = false;
    return ClassID != 0;
}

bool TObjectDB::LoadFromStrings(const std::vector<std::string>& lines) {
    SolID = PickerInt(lines, "Object_Key_DB", 0);
    ObjectID = PickerInt(lines, "Object_Key_ID", 0);
    ClassSolID = PickerInt(lines, "Object_Class_DB", 0);
    ClassID = PickerInt(lines, "Object_Class_ID", 0);
    IconID = PickerInt(lines, "Object_Icon_ID", 0);
    ImageIndex = PickerInt(lines, "Object_ImageIndex", -1);
    Name = HostLineValue(lines, "Object_Name");
    ClassName = HostLineValue(lines, "Object_ClassesName");
    if (ImageIndex == -1 && IconID != 0) ImageIndex = IconImageIndex(IconID);
    IsNew = false;
    return ObjectID != 0;
}

bool TObjectDB::LoadFromText(std::string_view text) { return LoadFromStrings(SplitHostLines(text)); }

bool TObjectDB::SaveToStrings(std::vector<std::string>& lines) const {
    SetPickerLine(lines, "Object_Key_DB", std::to_string(SolID));
    SetPickerLine(lines, "Object_Key_ID", std::to_string(ObjectID));
    SetPickerLine(lines, "Object_Class_DB", std::to_string(ClassSolID));
    SetPickerLine(lines, "Object_Class_ID", std::to_string(ClassID));
    SetPickerLine(lines, "Object_Icon_ID", std::to_string(IconID));
    SetPickerLine(lines, "Object_ImageIndex", std::to_string(ImageIndex));
    SetPickerLine(lines, "Object_Name", Name);
    SetPickerLine(lines, "Object_ClassesName", ClassName);
    return true;
}

std::string TObjectDB::SaveToText() const {
    std::vector<std::string> lines;
    SaveToStrings(lines);
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

}  // namespace kx::stockpad
