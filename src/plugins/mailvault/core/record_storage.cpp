#include "plugins/mailvault/core/record_storage.h"

#include <charconv>

#include "common/language/language_manager.h"
#include "common/records/dataset_fields.h"
#include "common/text/base64.h"
#include "common/text/code_pages.h"
#include "common/text/time_utils.h"
#include "common/text/utf8_iter.h"
#include "plugins/mailvault/core/command_document.h"
#include "plugins/mailvault/core/mailvault_records.h"
#include "plugins/mailvault/core/mailvault_settings.h"

namespace mailvault {
namespace {

constexpr char kIsoFormat[] = "yyyy-mm-dd hh:nn:ss";
// Message mapping slots past the thirty fields of the table.
constexpr size_t kTypeSlot = 30, kFilesSlot = 31, kEventsSlot = 32;

int64_t Decimal(std::string_view text) {
    int64_t v = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    return ec == std::errc() && p == text.data() + text.size() ? v : 0;
}

// A column of a property row: present or not, and its text.
struct TColumn {
    bool present = false;
    std::string text;
};
TColumn Column(const kx::XmlNode& row, const char* name) {
    const kx::XmlNode c = row.child(name);
    return c ? TColumn{true, kx::GetFieldAsString(c)} : TColumn{};
}

// Assigns a published property without raising its change flag.
template <typename R>
void AssignDirect(R& record, size_t index, const TPropertyValue& value) {
    const auto changed = record.Changed;
    const bool modified = record.Modified;
    R::Properties()[index].set(record, value);
    record.Changed = changed;
    record.Modified = modified;
}

// The value text a property is stored with.
template <typename R>
std::string ValueText(const R& record, size_t index) {
    const auto& p = R::Properties()[index];
    const TPropertyValue v = p.get(record);
    switch (p.kind) {
        case TPropertyKind::Text: return std::get<std::string>(v);
        case TPropertyKind::Boolean: return std::get<bool>(v) ? "1" : "0";
        case TPropertyKind::DateTime: return kx::DateTimeToIsoStr(kIsoFormat, std::get<double>(v));
        default: return std::to_string(std::get<int64_t>(v));
    }
}

// The property that holds a row's value: the slot whose id is PROPERTY_ID.
template <size_t N>
int SlotOf(const std::array<std::unique_ptr<TPropertyDB>, N>& list, int32_t propertyID) {
    if (propertyID == 0) return -1;
    for (size_t i = 0; i < N; ++i)
        if (list[i] && list[i]->PropertyID == propertyID) return static_cast<int>(i);
    return -1;
}

std::vector<kx::XmlNode> Rows(const kx::XmlDocument& doc) {
    return doc.root() ? doc.root().children("R") : std::vector<kx::XmlNode>{};
}

std::string SettingError(const char* name, std::string_view def) { return kx::LangConst(name, def); }

// The new object's SELECT, or the keys of the existing one.
void AddObjectKeys(kx::XmlNode root, const TRecordKey& object, const TObjectDB* parent, const TRecordKey& cls,
                   std::string_view name) {
    if (object.SolID == 0 && object.ID == 0) {
        AddSelectElement(root, "ODB",
                         "select sol_id as ODB, object_id as OID from make_new_object(/*PARENT*/ " +
                             std::to_string(parent->SolID) + "," + std::to_string(parent->ObjectID) +
                             ",/*CLASS*/ " + std::to_string(cls.SolID) + "," + std::to_string(cls.ID) + ",'" +
                             std::string(name) + "',NULL)");
    } else {
        AddExpressionElement(root, "ODB", std::to_string(object.SolID), false);
        AddExpressionElement(root, "OID", std::to_string(object.ID), false);
    }
}

size_t ElementCount(const kx::XmlNode& root) { return root.children().size(); }

std::string Script(const kx::XmlDocument& doc, bool modified, size_t before) {
    if (!modified || ElementCount(doc.root()) <= before) return {};
    return doc.saveMemory({.encoding = "windows-1250"});
}

std::string QuotedList(const std::vector<std::string>& names) {
    std::string list;
    for (const std::string& n : names) {
        if (!list.empty()) list += ",";
        std::string q = "'";
        for (char c : n) q += c == '\'' ? std::string("''") : std::string(1, c);
        list += q + "'";
    }
    return list;
}

// The comma-text list of an attachment's data_to.
std::string FileInfoList(const TVXFileData& f) {
    std::vector<std::string> items{"FileMetaType=" + std::to_string(static_cast<int>(f.FileMetaType))};
    const auto add = [&](const char* name, const std::u16string& value) {
        if (!value.empty()) items.push_back(std::string(name) + "=" + kx::WideStringToString(value, kx::kCodePageUtf8));
    };
    add("FileGuid", f.FileGuid);
    add("UpFileGuid", f.UpFileGuid);
    add("Format", f.Format);
    add("MimeType", f.MimeType);
    return CommaText(items);
}

void AddFileValues(kx::XmlNode step, const TVXFileData& f, bool saveBinaries) {
    const std::string name = kx::WideStringToString(f.FileDescr, kx::kCodePageUtf8);
    if (!name.empty()) {
        const size_t dot = name.rfind('.');
        AddDataElement(step, "DATA", false, false, name.substr(0, dot), false);
        AddDataElement(step, "EXTENSION", false, false, dot == std::string::npos ? "" : name.substr(dot + 1), false);
    }
    if (const std::string list = FileInfoList(f); !list.empty())
        AddDataElement(step, "DATA_TO", true, false, kx::EncodeBase64Lines(kx::EncodeBase64Lines(list)), true);
    if (saveBinaries) {
        const std::string& bytes = !f.XMLContent.empty() ? f.XMLContent : f.EncodedContent;
        if (!bytes.empty()) AddDataElement(step, "DATA_BINARY", true, false, kx::EncodeBase64Lines(bytes), true);
    }
}

// One row per list entry: the entry's row of that position is updated, or
// inserted when the object has none; rows past the list go to the recycle bin.
template <typename T, typename F>
void AddRowList(kx::XmlNode root, int32_t propertyID, const std::vector<T>& list, const std::string& insertSql,
                const std::string& updateSql, F values) {
    const std::string rows = " oprop_id as pid from object_props_for_object($ODB, $OID, 0) where property_id=" +
                             std::to_string(propertyID) + " and r_select=1";
    for (size_t i = 0; i < list.size(); ++i) {
        AddSelectElement(root, "PID", "select first 1 skip " + std::to_string(i) + rows);
        values(AddInsertElement(AddIfElement(root, "'$PID'='NULL'"), insertSql), list[i]);
        values(AddUpdateElement(AddIfElement(root, "'$PID'<>'NULL'"), updateSql), list[i]);
    }
    AddUpdateElement(AddForSelectElement(root, "select skip " + std::to_string(list.size()) + rows),
                     "update object_props set state_flag=1 where oprop_id=$PID");
}

void LoadFileRow(TVXMessage& m, const kx::XmlNode& row, bool loadBinaries) {
    TVXFileData f;
    const TColumn data = Column(row, "DATA"), ext = Column(row, "EXTENSION"), to = Column(row, "DATA_TO");
    bool hasMime = false;
    if (ext.present) {
        f.MimeType = kx::UTF8ToWide(ext.text);
        hasMime = true;
        if (!data.text.empty()) f.FileDescr = kx::UTF8ToWide(data.text + "." + ext.text);
    }
    if (!to.text.empty()) {
        for (const std::string& item : ParseCommaText(kx::DecodeBase64(to.text))) {
            const size_t eq = item.find('=');
            if (eq == std::string::npos) continue;
            const std::string name = item.substr(0, eq), value = item.substr(eq + 1);
            if (name == "FileMetaType") f.FileMetaType = static_cast<TVXFileMetaType>(Decimal(value));
            else if (value.empty()) continue;
            else if (name == "FileGuid") f.FileGuid = kx::UTF8ToWide(value);
            else if (name == "UpFileGuid") f.UpFileGuid = kx::UTF8ToWide(value);
            else if (name == "Format") f.Format = kx::UTF8ToWide(value);
            else if (name == "MimeType") f.MimeType = kx::UTF8ToWide(value), hasMime = true;
        }
    }
    if (loadBinaries) kx::GetFieldAsStream(row.child("DATA_BINARY"), f.EncodedContent);
    if (f.FileDescr.empty() || !hasMime || (loadBinaries && f.EncodedContent.empty())) return;
    m.Files.push_back(std::move(f));
}

void LoadEventRow(TVXMessage& m, const kx::XmlNode& row) {
    const TColumn data = Column(row, "DATA"), to = Column(row, "DATA_TO");
    const TDateTime time = kx::IsoStrToDateTime(data.text);
    if (time != 0 && to.present) m.Events.push_back({time, to.text});
}

}  // namespace

// ---- The name=value lists ----

std::string CommaText(const std::vector<std::string>& items) {
    std::string text;
    for (const std::string& item : items) {
        if (!text.empty()) text += ",";
        if (item.find_first_of(" ,\"") == std::string::npos) {
            text += item;
            continue;
        }
        text += '"';
        for (char c : item) text += c == '"' ? std::string("\"\"") : std::string(1, c);
        text += '"';
    }
    return text;
}

std::vector<std::string> ParseCommaText(std::string_view text) {
    std::vector<std::string> items;
    size_t i = 0;
    while (i < text.size()) {
        std::string item;
        if (text[i] == '"') {
            for (++i; i < text.size(); ++i) {
                if (text[i] != '"') item += text[i];
                else if (i + 1 < text.size() && text[i + 1] == '"') item += text[++i];
                else break;
            }
            i = text.find(',', i);
        } else {
            const size_t end = text.find(',', i);
            item = std::string(text.substr(i, end == std::string_view::npos ? std::string_view::npos : end - i));
            i = end;
        }
        items.push_back(std::move(item));
        if (i == std::string_view::npos) break;
        ++i;
    }
    return items;
}

// ---- Property updates ----

void AddPropertyUpdate(const kx::XmlNode& root, const TPropertyDB* property, std::string_view value, int kind,
                       bool nameMode) {
    kx::XmlNode step;
    if (nameMode) {
        step = AddUpdateElement(root, kind == 1 ? "update objects set note=:VALUE where object_id=$OID"
                                                : "update objects set name=:VALUE where object_id=$OID");
    } else {
        if (!property || property->PropertyID == 0) return;
        const std::string id = std::to_string(property->PropertyID);
        const std::string v = value.empty() ? "NULL" : ":VALUE";
        std::string set;
        switch (kind) {
            case ukDataTo: set = "data_to=" + v; break;
            case ukBinary: set = "data_binary=" + v; break;
            case ukCodeList:
                set = "data_to=" + v + ",data=(select data from property_values where property_id=" + id +
                      " and data_to=" + v + ")";
                break;
            default: set = "data=" + v; break;
        }
        step = AddUpdateElement(root, "update object_props set " + set +
                                          " where object_id=$OID and state_flag=0 and property_id=" + id);
    }
    if (value.empty()) return;
    if (!nameMode && kind == ukBinary)
        AddDataElement(step, "VALUE", true, false, kx::EncodeBase64Lines(value), true);
    else
        AddDataElement(step, "VALUE", false, false, value, false);
}

// ---- Contacts ----

void TVXContact::LoadFromProperties(std::string_view rows, const TKX_SettingMailvault& settings) {
    const TClassContact* cls = settings.FindContactType(ClassKey.SolID, ClassKey.ID);
    if (cls) {
        const kx::XmlDocument doc = kx::XmlDocument::LoadMemory(rows, "object properties");
        for (const kx::XmlNode& row : Rows(doc)) {
            const int slot = SlotOf(cls->Slots, kx::GetChildNodeInt(row, "PROPERTY_ID"));
            if (slot < 0) continue;
            const TColumn data = Column(row, "DATA"), to = Column(row, "DATA_TO");
            const size_t i = static_cast<size_t>(slot);
            if (i == 1) {
                if (to.present) AssignDirect(*this, i, TPropertyValue{Decimal(to.text)});
            } else if (!data.present) {
                continue;
            } else if (i == 8) {
                AssignDirect(*this, i, TPropertyValue{kx::IsoStrToDateTime(data.text)});
            } else if (i == 23) {
                AssignDirect(*this, i, TPropertyValue{Decimal(data.text)});
            } else if (i == 24 || i == 25) {
                AssignDirect(*this, i, TPropertyValue{data.text == "1"});
            } else {
                AssignDirect(*this, i, TPropertyValue{data.text});
            }
        }
    }
    if (pnFirstName().empty() && pnLastName().empty()) AssignDirect(*this, 7, TPropertyValue{Name});
}

std::string TVXContact::SaveScript(const TKX_SettingMailvault& settings) {
    const TClassContact* cls = settings.FindContactType(ClassKey.SolID, ClassKey.ID);
    if (!cls) {
        if (settings.ContactTypes.empty())
            throw kx::EKxError(SettingError("ERR_SETTING_NOTCONTACTTYPE", "Není nastavena třída kontaktů."));
        cls = settings.ContactTypes.front().get();
        ClassKey = {cls->SolID, cls->ClassID};
    }
    const bool fresh = ObjectKey.SolID == 0 && ObjectKey.ID == 0;
    if (fresh && settings.ContactLocations.empty())
        throw kx::EKxError(SettingError("ERR_SETTING_NOTCONTACTLOC", "Není nastaveno umístění kontaktů."));
    kx::XmlDocument doc = kx::XmlDocument::Create("DBSETUP");
    kx::XmlNode root = doc.root();
    AddObjectKeys(root, ObjectKey, fresh ? settings.ContactLocations.front().get() : nullptr, ClassKey, "");
    const size_t before = ElementCount(root);
    if (!firmName().empty() && Changed[7])
        AddPropertyUpdate(root, nullptr, firmName(), 0, true);
    else if (!pnFirstName().empty() && !pnLastName().empty() && (Changed[3] || Changed[5]))
        AddPropertyUpdate(root, nullptr, pnLastName() + " " + pnFirstName(), 0, true);
    for (size_t i = 0; i < TClassContact::kSlotCount; ++i) {
        if (!Changed[i]) continue;
        AddPropertyUpdate(root, cls->Slots[i].get(), ValueText(*this, i), i == 1 ? ukCodeList : ukData, false);
    }
    return Script(doc, Modified, before);
}

// ---- Messages ----

void TVXMessage::LoadFromProperties(std::string_view rows, bool loadBinaries, const TKX_SettingMailvault& settings) {
    const TClassMessage* cls = settings.FindMessageInType(ClassKey.SolID, ClassKey.ID);
    if (!cls) cls = settings.FindMessageOutType(ClassKey.SolID, ClassKey.ID);
    if (!cls && !settings.MessageInTypes.empty()) {
        cls = settings.MessageInTypes.front().get();
        ClassKey = {cls->SolID, cls->ClassID};
    }
    if (!cls) return;
    const kx::XmlDocument doc = kx::XmlDocument::LoadMemory(rows, "object properties");
    for (const kx::XmlNode& row : Rows(doc)) {
        const int slot = SlotOf(cls->Slots, kx::GetChildNodeInt(row, "PROPERTY_ID"));
        if (slot < 0) continue;
        const size_t i = static_cast<size_t>(slot);
        if (i == kFilesSlot) {
            LoadFileRow(*this, row, loadBinaries);
            continue;
        }
        if (i == kEventsSlot) {
            LoadEventRow(*this, row);
            continue;
        }
        const TColumn data = Column(row, "DATA"), to = Column(row, "DATA_TO");
        if (i == 26) {
            if (!to.text.empty()) AssignDirect(*this, i, TPropertyValue{Decimal(to.text)});
            else if (data.present) AssignDirect(*this, i, TPropertyValue{Decimal(data.text)});
            continue;
        }
        if (!data.present) continue;
        switch (Properties()[i].kind) {
            case TPropertyKind::Text: AssignDirect(*this, i, TPropertyValue{data.text}); break;
            case TPropertyKind::Boolean: AssignDirect(*this, i, TPropertyValue{data.text == "1"}); break;
            case TPropertyKind::DateTime:
                AssignDirect(*this, i, TPropertyValue{kx::IsoStrToDateTime(data.text)});
                break;
            default: AssignDirect(*this, i, TPropertyValue{Decimal(data.text)}); break;
        }
    }
}

std::string TVXMessage::SaveScript(bool saveBinaries, const TKX_SettingMailvault& settings) {
    const TClassMessage* cls = settings.FindMessageInType(ClassKey.SolID, ClassKey.ID);
    const TObjectDB* parent = settings.InboxLocation.get();
    const char* noParent = "ERR_SETTING_NOTINBOXLOC";
    std::string_view noParentText = "Není nastaveno umístění přijatých zpráv.";
    if (!cls && (cls = settings.FindMessageOutType(ClassKey.SolID, ClassKey.ID))) {
        parent = settings.OutboxLocations.empty() ? nullptr : settings.OutboxLocations.front().get();
        noParent = "ERR_SETTING_NOTOUTBOXLOC";
        noParentText = "Není nastaveno umístění odeslaných zpráv.";
    }
    if (!cls) {
        if (settings.MessageInTypes.empty())
            throw kx::EKxError(SettingError("ERR_SETTING_NOTMESSINTYPE", "Není nastavena třída přijatých zpráv."));
        cls = settings.MessageInTypes.front().get();
        ClassKey = {cls->SolID, cls->ClassID};
    }
    const bool fresh = ObjectKey.SolID == 0 && ObjectKey.ID == 0;
    if (fresh && (!parent || parent->ObjectID == 0)) throw kx::EKxError(SettingError(noParent, noParentText));
    kx::XmlDocument doc = kx::XmlDocument::Create("DBSETUP");
    kx::XmlNode root = doc.root();
    AddObjectKeys(root, ObjectKey, parent, ClassKey, fresh ? kx::LangConst("STR_NEW_MESSAGE", "Nová zpráva") : "");
    if (fresh) {
        AddPropertyUpdate(root, cls->SendAs.get(), kx::LangConst("STR_AS_MAILVAULT", "Datová schránka"), ukData,
                          false);
        if (!settings.SecureGroups.empty())
            AddInsertElement(root, "insert into security_objects (USER_NAME, OBJECT_ID, R_SELECT) select su.user_name, "
                                   "$OID, 0 from security_users su where su.flag_group=1 and su.user_name in (" +
                                       QuotedList(settings.SecureGroups) + ")");
    }
    const size_t before = ElementCount(root);
    if (!dmAnnotation().empty() && Changed[14])
        AddPropertyUpdate(root, nullptr, dmAnnotation().substr(0, kx::Utf8PrefixBytes(dmAnnotation(), 255)), 0, true);
    if (Sent)
        AddUpdateElement(root, "update object_props set data='1' where object_id=$OID and property_id=" +
                                   std::to_string(kMessageFlagProperty) + " and state_flag=0");
    if (Account) {
        AddSelectElement(root, "REL_ID",
                         "select orel_id as REL_ID from object_rels_for_object($ODB, $OID, 0)  where relation_id=" +
                             std::to_string(kMessageAccountRelation) +
                             " and r_select=1 and target_id is not null");
        AddSelectElement(AddIfElement(root, "'$REL_ID'='NULL'"), "REL_ID",
                         "select orel_id from make_new_relation($OID," + std::to_string(Account->ObjectKey.ID) + "," +
                             std::to_string(kMessageAccountRelation) + ")");
    }
    for (size_t flag = 0; flag < kFlagCount; ++flag) {
        if (!Changed[flag]) continue;
        if (flag < 30) {
            AddPropertyUpdate(root, cls->Slots[flag].get(), ValueText(*this, flag), flag == 26 ? ukCodeList : ukData,
                              false);
        } else if (flag == kTypeFlag) {
            AddPropertyUpdate(root, cls->Slots[kTypeSlot].get(), dmType(), ukData, false);
        } else if (flag == kFilesFlag && cls->Slots[kFilesSlot] && cls->Slots[kFilesSlot]->PropertyID != 0) {
            const int32_t id = cls->Slots[kFilesSlot]->PropertyID;
            AddRowList(root, id, Files,
                       "insert into object_props (object_id,property_id,data,data_to,extension,data_binary) values "
                       "($OID," + std::to_string(id) + ",:DATA,:DATA_TO,:EXTENSION,:DATA_BINARY)",
                       "update object_props set data=:DATA, data_to=:DATA_TO, extension=:EXTENSION, "
                       "data_binary=:DATA_BINARY where oprop_id=$PID",
                       [saveBinaries](kx::XmlNode step, const TVXFileData& f) { AddFileValues(step, f, saveBinaries); });
        } else if (flag == kEventsFlag && cls->Slots[kEventsSlot] && cls->Slots[kEventsSlot]->PropertyID != 0) {
            const int32_t id = cls->Slots[kEventsSlot]->PropertyID;
            AddRowList(root, id, Events,
                       "insert into object_props (object_id,property_id,data,data_to) values ($OID," +
                           std::to_string(id) + ",:DATA,:DATA_TO)",
                       "update object_props set data=:DATA, data_to=:DATA_TO where oprop_id=$PID",
                       [](kx::XmlNode step, const TVXEventData& e) {
                           AddDataElement(step, "DATA", false, false, kx::DateTimeToIsoStr(kIsoFormat, e.Time), false);
                           AddDataElement(step, "DATA_TO", false, false, e.Descr, false);
                       });
        }
    }
    return Script(doc, Modified, before);
}

}  // namespace mailvault
