// The settings' two storage forms and their check; the requests that carry
// them are in mailvault_settings_load.cpp.
#include "plugins/mailvault/core/mailvault_settings.h"

#include <charconv>
#include <sstream>

#include "common/files/ini_file.h"
#include "common/language/language_manager.h"
#include "common/records/dataset_fields.h"
#include "common/text/base64.h"
#include "common/text/code_pages.h"

namespace mailvault {
namespace {

// The texts of the binary rows are 8-bit texts of the client's code page.
std::string ToStored(std::string_view utf8) { return kx::Utf8ToCp1250Lenient(utf8); }
std::string FromStored(std::string_view bytes) { return kx::Cp1250ToUtf8(bytes); }

bool ReadNumber(std::string_view text, int32_t& value) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && ec == std::errc() && p == text.data() + text.size();
}

int32_t NumberOr(std::string_view text, int32_t def) {
    int32_t v = 0;
    return ReadNumber(text, v) ? v : def;
}

template <typename T>
std::string LocationLines(const std::vector<std::unique_ptr<T>>& list) {
    std::string text;
    for (const auto& o : list) text += FormatKeyPair(o->SolID, ";", o->ObjectID) + "\r\n";
    return text;
}

template <typename T>
void AddLocations(std::string_view text, std::string_view separator, std::vector<std::unique_ptr<T>>& list) {
    for (const std::string& line : SplitLines(text)) {
        auto [sol, id] = ParseKeyPair(line, separator);
        if (sol != 0 && id != 0) list.push_back(std::make_unique<T>(sol, id));
    }
}

template <typename T, typename W>
std::string MappingSections(const char* prefix, const std::vector<std::unique_ptr<T>>& list, W write) {
    std::ostringstream out;
    for (size_t i = 0; i < list.size(); ++i) {
        out << '[' << prefix << '.' << i << "]\r\n";
        write(*list[i], out);
    }
    return out.str();
}

// A mapping is kept when its lines name a class (LoadFromStrings).
template <typename T>
void AddMapping(const kx::TIniDocument& ini, const std::string& section, std::vector<std::unique_ptr<T>>& list) {
    TStringList lines;
    for (const auto& [key, value] : ini.ReadSectionValues(section)) lines.push_back(key + "=" + value);
    auto mapping = std::make_unique<T>();
    if (!lines.empty() && mapping->LoadFromStrings(lines)) list.push_back(std::move(mapping));
}

template <typename T>
void AddMappings(std::string_view text, std::vector<std::unique_ptr<T>>& list) {
    const kx::TIniDocument ini = kx::TIniDocument::FromText(text);
    for (const std::string& section : ini.ReadSections()) AddMapping(ini, section, list);
}

std::string ListLines(const std::vector<std::string>& list) {
    std::string text;
    for (const std::string& s : list) text += s + "\r\n";
    return text;
}

std::string Line(std::string_view name, std::string_view def) { return kx::LangConst(name, def) + "\r\n"; }
std::string NumberedLine(std::string_view name, size_t number, std::string_view def) {
    return kx::LangFormat(name, {static_cast<int64_t>(number)}, def) + "\r\n";
}

bool HasProperty(const std::unique_ptr<TPropertyDB>& slot) { return slot && slot->PropertyID != 0; }

// Step 7 to 9 of the check: every mapping names its class and its key property.
template <typename T>
void CheckMappings(const std::vector<std::unique_ptr<T>>& list, const char* noClass, const char* noKey,
                   std::string_view noClassText, std::string_view noKeyText, std::string& errors) {
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i]->ClassID == 0)
            errors += NumberedLine(noClass, i + 1, noClassText);
        else if (!HasProperty(list[i]->Slots[0]))
            errors += NumberedLine(noKey, i + 1, noKeyText);
    }
}

template <typename T>
T* FindMapping(const std::vector<std::unique_ptr<T>>& list, int32_t solID, int32_t classID) {
    for (const auto& m : list)
        if (m->SolID == solID && m->ClassID == classID) return m.get();
    return nullptr;
}

void AppendRow(kx::XmlNode root, std::string_view name, std::string_view data, bool binary) {
    kx::XmlNode row = root.appendChild("R");
    kx::SetChildString(row, "SECTION", "SECTION", kSettingSection);
    kx::SetChildString(row, "NAME", "NAME", name);
    if (binary)
        kx::SetChildStream(row, "DATA_BINARY", "DATA_BINARY", ToStored(data));
    else
        kx::SetChildString(row, "DATA", "DATA", data);
}

}  // namespace

void TKX_SettingMailvault::Clear() {
    NameQueue.clear();
    QueueBusy = false;
    InboxLocation.reset();
    OutboxLocations.clear();
    ContactLocations.clear();
    MessageInTypes.clear();
    MessageOutTypes.clear();
    ContactTypes.clear();
    SavingPlace = true;
    SavingPath.clear();
    MaxDownMess = 1000;
    AutoCreateNewContact = true;
    AuthorizedCA.clear();
    SecureGroups.clear();
    Loaded = false;
}

std::string TKX_SettingMailvault::CurrentFormParams() {
    return "sol_id=" + std::to_string(kMailvaultSolutionID) + ",cfg=sol,\"section=" + std::string(kSettingSection) +
           "\",dataset=1";
}

std::string TKX_SettingMailvault::OldFormParams() {
    return "sol_id=" + std::to_string(kMailvaultSolutionID) + ",cfg=sol,section=MAILVAULT,name=SETTING,bin=1";
}

std::string TKX_SettingMailvault::SaveToDataSet() const {
    kx::XmlDocument doc = kx::XmlDocument::Create("DATASET");
    kx::XmlNode root = doc.root();
    AppendRow(root, "SavingPlace", SavingPlace ? "1" : "0", false);
    AppendRow(root, "SavingPath", SavingPath, false);
    AppendRow(root, "MaxMessage", std::to_string(MaxDownMess), false);
    AppendRow(root, "AutoCreateContact", AutoCreateNewContact ? "1" : "0", false);
    AppendRow(root, "LocationMessageIn",
              InboxLocation ? FormatKeyPair(InboxLocation->SolID, ";", InboxLocation->ObjectID) : "0;0", false);
    AppendRow(root, "LocationMessageOut", LocationLines(OutboxLocations), true);
    AppendRow(root, "LocationContact", LocationLines(ContactLocations), true);
    const auto message = [](const TClassMessage& c, std::ostream& out) { WriteClassMessage(c, out); };
    const auto contact = [](const TClassContact& c, std::ostream& out) { WriteClassContact(c, out); };
    AppendRow(root, "TypeMessageIn", MappingSections("TypeMessageIn", MessageInTypes, message), true);
    AppendRow(root, "TypeMessageOut", MappingSections("TypeMessageOut", MessageOutTypes, message), true);
    AppendRow(root, "TypeContact", MappingSections("TypeContact", ContactTypes, contact), true);
    AppendRow(root, "AuthorizedCA", ListLines(AuthorizedCA), true);
    AppendRow(root, "SecureGroups", ListLines(SecureGroups), true);
    return doc.saveMemory({.encoding = "windows-1250"});
}

void TKX_SettingMailvault::LoadFromDataSet(std::string_view document) {
    try {
        const kx::XmlDocument doc = kx::XmlDocument::LoadMemory(document, "getConfRes");
        if (!doc.root()) return;
        for (const kx::XmlNode& row : doc.root().children()) {
            if (kx::GetFieldAsString(row.child("SECTION")) != kSettingSection) continue;
            const std::string name = kx::GetFieldAsString(row.child("NAME"));
            const kx::XmlNode data = row.child("DATA");
            const std::string text = data ? kx::GetFieldAsString(data) : std::string();
            std::string bytes;
            kx::GetFieldAsStream(row.child("DATA_BINARY"), bytes);
            const std::string lines = FromStored(bytes);
            if (name == "SavingPlace") {
                SavingPlace = !data || NumberOr(text, 0) == 1;
            } else if (name == "SavingPath") {
                SavingPath = text;
            } else if (name == "MaxMessage") {
                MaxDownMess = NumberOr(text, 1000);
            } else if (name == "AutoCreateContact") {
                AutoCreateNewContact = data && NumberOr(text, 0) == 1;
            } else if (name == "LocationMessageIn") {
                auto [sol, id] = ParseKeyPair(text, ";");
                if (sol != 0 && id != 0) InboxLocation = std::make_unique<TObjectMessageIn>(sol, id);
            } else if (name == "LocationMessageOut") {
                AddLocations(lines, ";", OutboxLocations);
            } else if (name == "LocationContact") {
                AddLocations(lines, ";", ContactLocations);
            } else if (name == "TypeMessageIn") {
                AddMappings(lines, MessageInTypes);
            } else if (name == "TypeMessageOut") {
                AddMappings(lines, MessageOutTypes);
            } else if (name == "TypeContact") {
                AddMappings(lines, ContactTypes);
            } else if (name == "AuthorizedCA") {
                AuthorizedCA = SplitLines(lines);
            } else if (name == "SecureGroups") {
                SecureGroups = SplitLines(lines);
            }
        }
    } catch (const std::exception&) {
        throw kx::EKxError("Chyba");
    }
}

void TKX_SettingMailvault::LoadFromOldForm(std::string_view stored) {
    const kx::TIniDocument ini = kx::TIniDocument::FromText(FromStored(kx::DecodeBase64(stored)));
    const auto location = [&](const std::string& section, auto& list) {
        AddLocations(ini.ReadString(section, "ObjectKey", ""), ",", list);
    };
    auto [sol, id] = ParseKeyPair(ini.ReadString("Setting", "InboxLoc", "0,0"), ",");
    if (sol != 0 && id != 0) InboxLocation = std::make_unique<TObjectMessageIn>(sol, id);
    for (int32_t i = 0, n = ini.ReadInteger("Setting", "SendboxLocCount", 0); i < n; ++i)
        location("SendboxLoc" + std::to_string(i), OutboxLocations);
    for (int32_t i = 0, n = ini.ReadInteger("Setting", "ContactLocCount", 0); i < n; ++i)
        location("ContactLoc" + std::to_string(i), ContactLocations);
    for (int32_t i = 0, n = ini.ReadInteger("Setting", "ContactTypeCount", 0); i < n; ++i)
        AddMapping(ini, "ContactType" + std::to_string(i), ContactTypes);
    for (int32_t i = 0, n = ini.ReadInteger("Setting", "MessInTypeCount", 0); i < n; ++i)
        AddMapping(ini, "MessInType" + std::to_string(i), MessageInTypes);
    for (int32_t i = 0, n = ini.ReadInteger("Setting", "MessOutTypeCount", 0); i < n; ++i)
        AddMapping(ini, "MessOutType" + std::to_string(i), MessageOutTypes);
    SavingPlace = ini.ReadBool("Setting", "SavingPlace", false);
    SavingPath = ini.ReadString("Setting", "SavingPath", "");
    MaxDownMess = ini.ReadInteger("Setting", "MaxDownMess", 1000);
    AutoCreateNewContact = ini.ReadBool("Setting", "AutoCreateNewContact", true);
    for (int i = 0;; ++i) {
        std::string ca = ini.ReadString("AuthorizedCA", std::to_string(i), "");
        if (ca.empty()) break;
        AuthorizedCA.push_back(std::move(ca));
    }
}

bool TKX_SettingMailvault::Validate(std::string& errors) const {
    errors.clear();
    if (!InboxLocation || InboxLocation->ObjectID == 0)
        errors += Line("ERR_SETTING_NOTINBOXLOC", "Není nastaveno umístění přijatých zpráv.");
    if (OutboxLocations.empty())
        errors += Line("ERR_SETTING_NOTOUTBOXLOC", "Není nastaveno umístění odeslaných zpráv.");
    if (ContactLocations.empty())
        errors += Line("ERR_SETTING_NOTCONTACTLOC", "Není nastaveno umístění kontaktů.");
    if (ContactTypes.empty())
        errors += Line("ERR_SETTING_NOTCONTACTTYPE", "Není nastavena třída kontaktů.");
    if (MessageInTypes.empty())
        errors += Line("ERR_SETTING_NOTMESSINTYPE", "Není nastavena třída přijatých zpráv.");
    if (MessageOutTypes.empty())
        errors += Line("ERR_SETTING_NOTMESSOUTTYPE", "Není nastavena třída odeslaných zpráv.");
    CheckMappings(ContactTypes, "ERR_SETTING_NOTOBJECTKEY_CONTACT", "ERR_SETTING_NOTDBID_CONTACT",
                  "Třída kontaktů č. %d nemá zvolenou třídu objektů.",
                  "Třída kontaktů č. %d nemá vlastnost pro ID datové schránky.", errors);
    CheckMappings(MessageInTypes, "ERR_SETTING_NOTOBJECTKEY_MESSIN", "ERR_SETTING_NOTDMID_MESSIN",
                  "Třída přijatých zpráv č. %d nemá zvolenou třídu objektů.",
                  "Třída přijatých zpráv č. %d nemá vlastnost pro ID zprávy.", errors);
    CheckMappings(MessageOutTypes, "ERR_SETTING_NOTOBJECTKEY_MESSOUT", "ERR_SETTING_NOTDMID_MESSOUT",
                  "Třída odeslaných zpráv č. %d nemá zvolenou třídu objektů.",
                  "Třída odeslaných zpráv č. %d nemá vlastnost pro ID zprávy.", errors);
    if (SavingPlace && SavingPath.empty())
        errors += Line("ERR_SETTING_NOTPATH", "Není nastavena složka pro ukládání souborů zpráv.");
    return errors.empty();
}

TClassMessageIn* TKX_SettingMailvault::FindMessageInType(int32_t solID, int32_t classID) const {
    return FindMapping(MessageInTypes, solID, classID);
}
TClassMessageOut* TKX_SettingMailvault::FindMessageOutType(int32_t solID, int32_t classID) const {
    return FindMapping(MessageOutTypes, solID, classID);
}
TClassContact* TKX_SettingMailvault::FindContactType(int32_t solID, int32_t classID) const {
    return FindMapping(ContactTypes, solID, classID);
}

std::string TNameQuery::Sql() const {
    if (Object)
        return "select sol_id,object_id,parent_id,csol_id,class_id,icon_id,o_name as name,class_name from "
               "objects_by_key(" + std::to_string(Object->SolID) + "," + std::to_string(Object->ObjectID) + ")";
    if (Class)
        return "select sol_id,class_id,icon_id,name from classes where sol_id=" + std::to_string(Class->SolID) +
               " and class_id=" + std::to_string(Class->ClassID);
    return "select property_id,name,kind,special_kind,fixed_values,extension from properties where property_id=" +
           std::to_string(Property ? Property->PropertyID : 0);
}

bool SettingsNotStored(const std::string& errorText) {
    // The load's error is the reply's name, ": " and its text, which opens
    // with the message item (empty when the row does not exist).
    const std::string prefix = "getConfFailed: ";
    if (errorText.rfind(prefix, 0) != 0) return false;
    const std::string text = errorText.substr(prefix.size());
    return text.empty() || text.rfind("\"err=\"", 0) == 0;
}

}  // namespace mailvault
