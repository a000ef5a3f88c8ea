#include "plugins/mailvault/core/object_model.h"

#include <charconv>
#include <sstream>

namespace mailvault {
namespace {

int32_t NumberOr0(std::string_view text) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    int32_t v = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    return ec == std::errc() && p == text.data() + text.size() ? v : 0;
}

bool HasLine(const TStringList& lines, std::string_view name) {
    for (const std::string& l : lines)
        if (l.size() > name.size() && l.compare(0, name.size(), name) == 0 && l[name.size()] == '=')
            return true;
    return false;
}

template <size_t N>
void LoadSlots(const TStringList& lines, const std::array<const char*, N>& names,
               std::array<std::unique_ptr<TPropertyDB>, N>& propertySlots) {
    for (size_t i = 0; i < N; ++i)
        propertySlots[i] = ParsePropertyRef(LineValue(lines, names[i]));
}

template <size_t N>
void WriteSlots(std::ostream& out, const std::array<const char*, N>& names,
                const std::array<std::unique_ptr<TPropertyDB>, N>& propertySlots) {
    for (size_t i = 0; i < N; ++i)
        out << names[i] << '=' << FormatPropertyRef(propertySlots[i].get()) << "\r\n";
}

TStringList ReadStream(std::istream& stream) {
    std::ostringstream all;
    all << stream.rdbuf();
    return SplitLines(all.str());
}

}  // namespace

TStringList SplitLines(std::string_view text) {
    TStringList lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.emplace_back(line);
        start = end + 1;
    }
    return lines;
}

std::string LineValue(const TStringList& lines, std::string_view name) {
    for (const std::string& l : lines)
        if (l.size() > name.size() && l.compare(0, name.size(), name) == 0 && l[name.size()] == '=')
            return l.substr(name.size() + 1);
    return {};
}

std::string FormatKeyPair(int32_t a, std::string_view separator, int32_t b) {
    return std::to_string(a) + std::string(separator) + std::to_string(b);
}

std::pair<int32_t, int32_t> ParseKeyPair(std::string_view text, std::string_view separator) {
    size_t at = separator.empty() ? std::string_view::npos : text.find(separator);
    if (at == std::string_view::npos)
        return {0, NumberOr0(text)};
    return {NumberOr0(text.substr(0, at)), NumberOr0(text.substr(at + separator.size()))};
}

std::unique_ptr<TPropertyDB> ParsePropertyRef(std::string_view text) {
    return std::make_unique<TPropertyDB>(ParseKeyPair(text, ",").second);
}

std::string FormatPropertyRef(const TPropertyDB* property) {
    return property == nullptr ? "0,0" : "0," + std::to_string(property->PropertyID);
}

// ---- Rows and lines ----

bool TObjectDB::LoadFromRow(const kx::XmlNode& row) {
    SolID = GetChildNodeInt(row, "SOL_ID");
    ObjectID = GetChildNodeInt(row, "OBJECT_ID");
    ParentID = GetChildNodeInt(row, "PARENT_ID");
    CSolID = GetChildNodeInt(row, "CSOL_ID");
    ClassID = GetChildNodeInt(row, "CLASS_ID");
    IconID = GetChildNodeInt(row, "ICON_ID");
    Name = GetChildNodeText(row, "NAME");
    ClassName = GetChildNodeText(row, "CLASS_NAME");
    ImageIndex = -1;
    return ObjectID != 0;
}

bool TObjectDB::LoadFromStrings(const TStringList& lines) {
    SolID = NumberOr0(LineValue(lines, "Object_Key_DB"));
    ObjectID = NumberOr0(LineValue(lines, "Object_Key_ID"));
    Name = LineValue(lines, "Object_Name");
    return ObjectID != 0;
}

bool TPropertyDB::LoadFromRow(const kx::XmlNode& row) {
    PropertyID = GetChildNodeInt(row, "PROPERTY_ID");
    Name = GetChildNodeText(row, "NAME");
    Kind = GetChildNodeInt(row, "KIND");
    SpecialKind = GetChildNodeInt(row, "SPECIAL_KIND");
    FixedValues = GetChildNodeInt(row, "FIXED_VALUES");
    Extension = GetChildNodeText(row, "EXTENSION");
    return PropertyID != 0;
}

bool TPropertyDB::LoadFromStrings(const TStringList& lines) {
    PropertyID = NumberOr0(LineValue(lines, "Property_Key_ID"));
    Name = LineValue(lines, "Property_Name");
    Kind = NumberOr0(LineValue(lines, "Property_Kind"));
    SpecialKind = NumberOr0(LineValue(lines, "Property_Special_Kind"));
    return PropertyID != 0;
}

bool TClassDB::LoadFromRow(const kx::XmlNode& row) {
    SolID = GetChildNodeInt(row, "SOL_ID");
    ClassID = GetChildNodeInt(row, "CLASS_ID");
    IconID = GetChildNodeInt(row, "ICON_ID");
    Name = GetChildNodeText(row, "NAME");
    ImageIndex = -1;
    return ClassID != 0;
}

bool TClassDB::LoadClassForm(const TStringList& lines) {
    SolID = NumberOr0(LineValue(lines, "Class_Key_DB"));
    ClassID = NumberOr0(LineValue(lines, "Class_Key_ID"));
    Name = LineValue(lines, "Class_Name");
    return ClassID != 0;
}

bool TClassDB::LoadFromStrings(const TStringList& lines) { return LoadClassForm(lines); }

const std::array<const char*, TClassMessage::kSlotCount>& TClassMessage::SlotNames() {
    static const std::array<const char*, kSlotCount> names = {
        "dmID", "dbIDSender", "dmSender", "dmSenderAddress", "dmSenderType", "dmRecipient", "dmRecipientAddress",
        "dmAmbiguousRecipient", "dmSenderOrgUnit", "dmSenderOrgUnitNum", "dbIDRecipient", "dmRecipientOrgUnit",
        "dmRecipientOrgUnitNum", "dmToHands", "dmAnnotation", "dmRecipientRefNumber", "dmSenderRefNumber",
        "dmRecipientIdent", "dmSenderIdent", "dmLegalTitleLaw", "dmLegalTitleYear", "dmLegalTitleSect",
        "dmLegalTitlePar", "dmLegalTitlePoint", "dmPersonalDelivery", "dmAllowSubstDelivery", "dmMessageStatus",
        "dmAttachmentSize", "dmDeliveryTime", "dmAcceptanceTime", "dmType", "dmFiles", "dmEvents",
    };
    return names;
}

const std::array<const char*, TClassContact::kSlotCount>& TClassContact::SlotNames() {
    static const std::array<const char*, kSlotCount> names = {
        "dbID", "dbType", "ic", "pnFirstName", "pnMiddleName", "pnLastName", "pnLastNameAtBirth", "firmName",
        "biDate", "biCity", "biCounty", "biState", "adCity", "adStreet", "adNumberInStreet",
        "adNumberInMunicipality", "adZipCode", "adState", "nationality", "email", "telNumber", "identifier",
        "registryCode", "dbState", "dbEffectiveOVM", "dbOpenAddressing",
    };
    return names;
}

bool TClassMessage::LoadFromStrings(const TStringList& lines) {
    // The short form names the class only.
    if (LoadClassForm(lines))
        return true;
    auto [sol, cls] = ParseKeyPair(LineValue(lines, "ClassKey"), ",");
    SolID = sol;
    ClassID = cls;
    SendAs = ParsePropertyRef(LineValue(lines, "SendAs"));
    LoadSlots(lines, SlotNames(), Slots);
    return SolID != 0 && ClassID != 0;
}

bool TClassMessage::LoadFromStream(std::istream& stream) { return LoadFromStrings(ReadStream(stream)); }

bool TClassContact::LoadFromStrings(const TStringList& lines) {
    if (LoadClassForm(lines))
        return true;
    auto [sol, cls] = ParseKeyPair(LineValue(lines, "ClassKey"), ",");
    SolID = sol;
    ClassID = cls;
    IsCompany = HasLine(lines, "IsCompany") ? NumberOr0(LineValue(lines, "IsCompany")) : 0;
    LoadSlots(lines, SlotNames(), Slots);
    return SolID != 0 && ClassID != 0;
}

bool TClassContact::LoadFromStream(std::istream& stream) { return LoadFromStrings(ReadStream(stream)); }

bool WriteClassMessage(const TClassMessage& cls, std::ostream& out) {
    out << "ClassKey=" << FormatKeyPair(cls.SolID, ",", cls.ClassID) << "\r\n";
    out << "SendAs=" << FormatPropertyRef(cls.SendAs.get()) << "\r\n";
    WriteSlots(out, TClassMessage::SlotNames(), cls.Slots);
    return true;
}

bool WriteClassContact(const TClassContact& cls, std::ostream& out) {
    out << "ClassKey=" << FormatKeyPair(cls.SolID, ",", cls.ClassID) << "\r\n";
    out << "IsSearch=0,0\r\n";
    out << "IsCompany=" << cls.IsCompany << "\r\n";
    WriteSlots(out, TClassContact::SlotNames(), cls.Slots);
    return true;
}

}  // namespace mailvault
