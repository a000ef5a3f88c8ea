#include "client/core/outlook/outlook_mapping.h"

#include "client/core/records/client_records.h"
#include "client/core/records/record_keys.h"
#include "common/records/object_records.h"
#include "common/text/text_case.h"
#include "common/text/whole_number.h"
#include "common/xml/xml_document.h"

namespace kx {

namespace {

// The row's child elements of those names, numbers read leniently.
template <class Visit>
void ForEachRowChild(const XmlNode& row, Visit visit) {
    for (XmlNode child : row.children()) visit(child.name(), child.text());
}

int LenientInt(std::string_view text) { return WholeNumberOr(text, 0); }

// The value of "name=" in the lines (names ignore letter case); found false when absent.
std::string LineValue(const TNameValueLines& lines, std::string_view name, bool* found = nullptr) {
    for (const std::string& line : lines) {
        const size_t eq = line.find('=');
        if (eq == std::string::npos || !SameTextAscii(std::string_view(line).substr(0, eq), name)) continue;
        if (found) *found = true;
        return line.substr(eq + 1);
    }
    if (found) *found = false;
    return {};
}

}  // namespace

void StrToKeyPair(std::string_view text, int& a, int& b, char separator) {
    const size_t at = text.find(separator);
    if (at == std::string_view::npos) {
        a = 0;
        b = LenientInt(text);
        return;
    }
    a = LenientInt(text.substr(0, at));
    b = LenientInt(text.substr(at + 1));
}

// ---- TObjectDB ----

bool TObjectDB::LoadFromRow(const XmlNode& row) {
    ForEachRowChild(row, [&](const std::string& name, const std::string& text) {
        if (name == "SOL_ID") SolID = LenientInt(text);
        else if (name == "OBJECT_ID") ObjectID = LenientInt(text);
        else if (name == "NAME") Name = text;
        else if (name == "CSOL_ID") ClassSolID = LenientInt(text);
        else if (name == "CLASS_ID") ClassID = LenientInt(text);
        else if (name == "CLASS_NAME") ClassName = text;
        else if (name == "ICON_ID") IconID = LenientInt(text);
    });
    return ObjectID != 0;
}

bool TObjectDB::SaveToRow(const XmlNode&) { return false; }

bool TObjectDB::AssignFrom(const TObjectData& data) {
    SolID = static_cast<int>(data.Key.DbID);
    ObjectID = static_cast<int>(data.Key.ID);
    Name = data.Name;
    ClassSolID = static_cast<int>(data.ClassKey.DbID);
    ClassID = static_cast<int>(data.ClassKey.ID);
    ClassName = data.ClassName;
    IconID = static_cast<int>(data.IconKey.ID);
    return ObjectID != 0;
}

bool TObjectDB::AssignTo(TObjectData& data) const {
    data.Key = {SolID, ObjectID};
    data.Name = Name;
    data.ClassKey = {ClassSolID, ClassID};
    data.ClassName = ClassName;
    data.IconKey = {0, IconID};
    return true;
}

std::string TObjectDB::GetKeyText() const { return KeyPairToStr(SolID, ObjectID, ';'); }

void TObjectDB::Clear() {
    ClearKey();
    ClassSolID = ClassID = 0;
    ClassName.clear();
}

void TObjectDB::ClearKey() {
    SolID = ObjectID = 0;
    Name.clear();
}

// ---- TPropertyDB ----

bool TPropertyDB::LoadFromRow(const XmlNode& row) {
    ForEachRowChild(row, [&](const std::string& name, const std::string& text) {
        if (name == "PROPERTY_ID") PropertyID = LenientInt(text);
        else if (name == "NAME") Name = text;
        else if (name == "KIND") Kind = LenientInt(text);
        else if (name == "SPECIAL_KIND") SpecialKind = LenientInt(text);
    });
    return PropertyID != 0;
}

bool TPropertyDB::SaveToRow(const XmlNode&) { return false; }

bool TPropertyDB::AssignFrom(const TPropertyData& data) {
    PropertyID = static_cast<int>(data.Key.ID);
    Name = data.Name;
    Kind = data.Kind;
    SpecialKind = data.SpecialKind;
    return PropertyID != 0;
}

bool TPropertyDB::AssignTo(TPropertyData& data) const {
    data.Key = {0, PropertyID};
    data.Name = Name;
    return true;
}

void TPropertyDB::Clear() {
    PropertyID = 0;
    Name.clear();
    Kind = SpecialKind = 0;
}

void TPropertyDB::SetMappingText(std::string_view text) {
    int first = 0;
    StrToKeyPair(text, first, PropertyID, ',');
}

// ---- TClassDB ----

TPropertyDB* TClassDB::GetProperty(int) { return nullptr; }

bool TClassDB::LoadFromRow(const XmlNode& row) {
    ForEachRowChild(row, [&](const std::string& name, const std::string& text) {
        if (name == "SOL_ID") SolID = LenientInt(text);
        else if (name == "CLASS_ID") ClassID = LenientInt(text);
        else if (name == "NAME") Name = text;
        else if (name == "ICON_ID") IconID = LenientInt(text);
    });
    return ClassID != 0;
}

bool TClassDB::SaveToRow(const XmlNode&) { return false; }

bool TClassDB::LoadFromStrings(const TNameValueLines& lines) {
    StrToKeyPair(LineValue(lines, "ClassKey"), SolID, ClassID, ';');
    return ClassID != 0;
}

bool TClassDB::SaveToStrings(TNameValueLines& lines) const {
    lines.push_back("ClassKey=" + KeyPairToStr(SolID, ClassID, ';'));
    return true;
}

bool TClassDB::AssignFrom(const TClassData& data) {
    SolID = static_cast<int>(data.Key.DbID);
    ClassID = static_cast<int>(data.Key.ID);
    Name = data.Name;
    IconID = static_cast<int>(data.IconKey.ID);
    return ClassID != 0;
}

bool TClassDB::AssignTo(TClassData& data) const {
    data.Key = {SolID, ClassID};
    data.Name = Name;
    data.IconKey = {0, IconID};
    return true;
}

bool TClassDB::IsOfOtherSolution(int solId) {
    if (SolID != solId && SolID == 2) SolID = solId;
    return SolID != 0 && SolID != solId;
}

// ---- classes with fixed fields ----

TPropertyDB* TClassFieldsDB::GetProperty(int index) {
    if (index < 0 || index >= static_cast<int>(properties_.size())) return nullptr;
    return &properties_[index];
}

bool TClassFieldsDB::LoadFromStrings(const TNameValueLines& lines) {
    if (!TClassDB::LoadFromStrings(lines)) return false;
    const auto& keys = Keys();
    for (size_t i = 0; i < keys.size(); ++i) properties_[i].SetMappingText(LineValue(lines, keys[i]));
    return true;
}

bool TClassFieldsDB::SaveToStrings(TNameValueLines& lines) const {
    TClassDB::SaveToStrings(lines);
    const auto& keys = Keys();
    for (size_t i = 0; i < keys.size(); ++i) lines.push_back(std::string(keys[i]) + "=" + properties_[i].GetMappingText());
    return true;
}

const std::vector<std::string_view>& TClassMailDB::Keys() const {
    static const std::vector<std::string_view> keys = {"Subject",    "ReceivedTime", "SentOn",  "UnRead",
                                                       "Importance", "Categories",   "Message", "Body"};
    return keys;
}

const std::vector<std::string_view>& TClassTaskDB::Keys() const {
    static const std::vector<std::string_view> keys = {"StartDate",       "DueDate",    "DateComplete",
                                                       "Importance",      "Status",     "PercentComplete",
                                                       "Categories",      "Subject",    "Body"};
    return keys;
}

const std::vector<std::string_view>& TClassAppointmentDB::Keys() const {
    static const std::vector<std::string_view> keys = {"Subject",    "StartTime",  "EndTime",  "BusyStatus",
                                                       "Importance", "Categories", "Location", "Body"};
    return keys;
}

TClassContactDB::TClassContactDB() {
    MakeProperties();
    StreetNumberProperty.PropertyID = -52;
}

const std::vector<std::string_view>& TClassContactDB::Keys() const {
    static const std::vector<std::string_view> keys = {
        "CompanyName",           "Title",          "FirstName",          "LastName",
        "Suffix",                "Email1Address",  "BusinessTelephoneNumber", "BusinessFaxNumber",
        "MobileTelephoneNumber", "MailingAddressStreet", "MailingAddressCity", "MailingAddressPostalCode",
        "OrganizationalIDNumber", "Birthday",      "Gender",             "GovernmentIDNumber",
        "Categories"};
    return keys;
}

bool TClassContactDB::LoadFromStrings(const TNameValueLines& lines) {
    if (!TClassFieldsDB::LoadFromStrings(lines)) return false;
    IsCompany = LenientInt(LineValue(lines, "IsCompany")) != 0;
    return true;
}

bool TClassContactDB::SaveToStrings(TNameValueLines& lines) const {
    TClassFieldsDB::SaveToStrings(lines);
    lines.push_back(std::string("IsCompany=") + (IsCompany ? "1" : "0"));
    return true;
}

}  // namespace kx
