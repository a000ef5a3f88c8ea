#include "client/core/outlook/outlook_setting.h"

#include <algorithm>
#include <functional>

#include "common/records/dataset_fields.h"
#include "common/records/dataset_writer.h"
#include "common/text/str_utils.h"
#include "common/xml/xml_document.h"

namespace kx {

namespace {

// One stored value: how it goes into a row and comes out of one.
struct TConfigItem {
    std::string_view Name;
    std::function<void(const XmlNode& row)> Save;
    std::function<void(const XmlNode& row)> Load;
};

XmlNode ConfigData(const XmlNode& row) { return row.child("DATA"); }

TConfigItem TextItem(std::string_view name, std::function<std::string()> get, std::function<void(std::string)> set) {
    return {name, [get](const XmlNode& row) { SetChildString(row, "DATA", "DATA", get()); },
            [set](const XmlNode& row) { set(GetFieldAsString(ConfigData(row))); }};
}

TConfigItem LocationName(std::string_view name, TObjectDB& location) {
    return TextItem(name, [&location] { return location.Name; },
                    [&location](std::string text) { location.SetName(text); });
}

TConfigItem LocationKey(std::string_view name, TObjectDB& location) {
    return TextItem(name, [&location] { return location.GetKeyText(); },
                    [&location](std::string text) { location.SetKeyText(text); });
}

TConfigItem BoolItem(std::string_view name, bool& value) {
    return {name, [&value](const XmlNode& row) { SetChildBoolean(row, "DATA", "DATA", value); },
            [&value](const XmlNode& row) {
                const XmlNode data = ConfigData(row);
                value = data ? GetFieldAsBoolean(data, false) : false;
            }};
}

TConfigItem DateItem(std::string_view name, TDateTime& value) {
    return {name, [&value](const XmlNode& row) { SetChildDateTime(row, "DATA", "DATA", value); },
            [&value](const XmlNode& row) {
                const XmlNode data = ConfigData(row);
                value = data && !IsFieldNull(data) ? GetFieldAsDateTime(data) : 0;
            }};
}

TConfigItem BinaryItem(std::string_view name, std::function<std::string()> get,
                       std::function<void(const std::string&)> set) {
    return {name, [get](const XmlNode& row) { SetChildStream(row, "DATA_BINARY", "DATA_BINARY", get()); },
            [set](const XmlNode& row) {
                const XmlNode data = row.child("DATA_BINARY");
                if (!data) return;  // a binary row without its value is skipped
                std::string bytes;
                GetFieldAsStream(data, bytes);
                set(bytes);
            }};
}

TConfigItem FolderItem(std::string_view name, std::vector<std::string>& folders) {
    return BinaryItem(
        name,
        [&folders] {
            std::string text;
            for (const std::string& folder : folders) text += folder + "\r\n";
            return text;
        },
        [&folders](const std::string& bytes) { folders = TextLines(bytes); });
}

template <class Class>
TConfigItem ClassItem(std::string_view name, std::string_view prefix, TClassList<Class>& list) {
    return BinaryItem(
        name,
        [&list, prefix] {
            std::string text;
            for (size_t i = 0; i < list.size(); ++i) {
                text += "[" + std::string(prefix) + "_" + std::to_string(i) + "]\r\n";
                TNameValueLines lines;
                list[i]->SaveToStrings(lines);
                for (const std::string& line : lines) text += line + "\r\n";
            }
            return text;
        },
        [&list](const std::string& bytes) {
            // Every section gives one class, in the order of the text.
            std::vector<TNameValueLines> sections;
            for (const std::string& line : TextLines(bytes)) {
                if (!line.empty() && line.front() == '[' && line.back() == ']') sections.emplace_back();
                else if (!sections.empty() && !line.empty()) sections.back().push_back(line);
            }
            for (const TNameValueLines& lines : sections) {
                auto cls = std::make_unique<Class>();
                if (cls->LoadFromStrings(lines)) list.push_back(std::move(cls));
            }
        });
}

// The document of the stream, a new DATASET when the stream is empty.
XmlDocument ConfigDocument(const std::string& stream) {
    if (stream.empty()) return XmlDocument::Create(kDataSetRoot);
    XmlDocument doc = XmlDocument::LoadMemory(stream, "setting");
    if (!doc.root()) doc.setRoot(kDataSetRoot);
    return doc;
}

void SaveItems(std::string& stream, std::string_view section, const std::vector<TConfigItem>& items) {
    const bool fresh = stream.empty();
    XmlDocument doc = ConfigDocument(stream);
    for (const TConfigItem& item : items) {
        XmlNode row = doc.root().appendChild("R");
        SetChildString(row, "SECTION", "SECTION", section);
        SetChildString(row, "NAME", "NAME", item.Name);
        item.Save(row);
    }
    XmlSaveOptions options;
    if (fresh) options.encoding = std::string(kDataSetEncoding);
    stream = doc.saveMemory(options);
}

// False when the document has no rows.
bool LoadItems(std::string_view stream, std::string_view section, const std::vector<TConfigItem>& items,
               const std::function<void()>& beforeRows) {
    const XmlDocument doc = XmlDocument::LoadMemory(stream, "getConfRes");
    if (!doc.root() || !doc.root().child()) return false;
    if (beforeRows) beforeRows();
    for (XmlNode row : doc.root().children()) {
        if (GetFieldAsString(row.child("SECTION")) != section) continue;
        const std::string name = GetFieldAsString(row.child("NAME"));
        for (const TConfigItem& item : items)
            if (item.Name == name) item.Load(row);
    }
    return true;
}

std::vector<TConfigItem> SettingItems(TOutlSyncSetting& s, TClassList<TClassInboxDB>& inbox,
                                      TClassList<TClassSentMailDB>& sent, TClassList<TClassTaskDB>& tasks,
                                      TClassList<TClassAppointmentDB>& appointments,
                                      TClassList<TClassContactDB>& contacts) {
    return {LocationName("Contacts", s.ContactsLocation),
            LocationKey("ContactsKey", s.ContactsLocation),
            LocationName("Tasks", s.TasksLocation),
            LocationKey("TasksKey", s.TasksLocation),
            BoolItem("DelTasks", s.DeleteTasks),
            LocationName("Appointments", s.AppointmentsLocation),
            LocationKey("AppointmentsKey", s.AppointmentsLocation),
            BoolItem("DelAppointments", s.DeleteAppointments),
            LocationName("Inbox", s.InboxLocation),
            LocationKey("InboxKey", s.InboxLocation),
            LocationName("SentMail", s.SentMailLocation),
            LocationKey("SentMailKey", s.SentMailLocation),
            FolderItem("InboxFolders", s.InboxFolders),
            FolderItem("SentFolders", s.SentFolders),
            ClassItem("DBInbox", "Inbox", inbox),
            ClassItem("DBSentMail", "SentMail", sent),
            ClassItem("DBTask", "Task", tasks),
            ClassItem("DBAppointment", "Appointment", appointments),
            ClassItem("DBContact", "Contact", contacts)};
}

std::vector<TConfigItem> RangeItems(TOutlSyncRange& r) {
    return {BoolItem("Contacts", r.SyncContacts),
            LocationName("InContacts", r.InContactsLocation),
            LocationKey("InContactsKey", r.InContactsLocation),
            LocationName("OutContacts", r.OutContactsLocation),
            LocationKey("OutContactsKey", r.OutContactsLocation),
            BoolItem("ContactsOutlook", r.ContactsOutlook),
            BoolItem("Tasks", r.SyncTasks),
            LocationName("InTasks", r.InTasksLocation),
            LocationKey("InTasksKey", r.InTasksLocation),
            LocationName("OutTasks", r.OutTasksLocation),
            LocationKey("OutTasksKey", r.OutTasksLocation),
            BoolItem("TasksRange", r.TasksRange),
            DateItem("TasksFrom", r.TasksFrom),
            DateItem("TasksTo", r.TasksTo),
            BoolItem("TasksOutlook", r.TasksOutlook),
            BoolItem("Appointments", r.SyncAppointments),
            LocationName("InAppointments", r.InAppointmentsLocation),
            LocationKey("InAppointmentsKey", r.InAppointmentsLocation),
            LocationName("OutAppointments", r.OutAppointmentsLocation),
            LocationKey("OutAppointmentsKey", r.OutAppointmentsLocation),
            BoolItem("AppsRange", r.AppsRange),
            DateItem("AppsFrom", r.AppsFrom),
            DateItem("AppsTo", r.AppsTo),
            BoolItem("AppsOutlook", r.AppsOutlook),
            BoolItem("Inbox", r.SyncInbox),
            LocationName("FSInbox", r.FSInboxLocation),
            LocationKey("FSInboxKey", r.FSInboxLocation),
            BoolItem("SentMail", r.SyncSentMail),
            LocationName("FSSentMail", r.FSSentMailLocation),
            LocationKey("FSSentMailKey", r.FSSentMailLocation)};
}

}  // namespace

std::string OutlSyncGetConfParams(int solId, std::string_view section) {
    return "sol_id=" + std::to_string(solId) + ",cfg=sol,section=" + std::string(section) + ",dataset=1";
}

std::string OutlSyncSetConfParams(int solId, std::string_view section) {
    return "sol_id=" + std::to_string(solId) + ",cfg=sol,\"section=" + std::string(section) + "\",dataset=1";
}

// ---- TOutlSyncSetting ----

void TOutlSyncSetting::Clear() {
    for (TSettingLocation* location :
         {&ContactsLocation, &TasksLocation, &AppointmentsLocation, &InboxLocation, &SentMailLocation})
        location->Clear();
    DeleteTasks = DeleteAppointments = false;
    InboxFolders.clear();
    SentFolders.clear();
    inbox_.clear();
    sentMail_.clear();
    appointments_.clear();
    tasks_.clear();
    contacts_.clear();
}

bool TOutlSyncSetting::LoadFromStream(std::string_view stream) {
    return LoadItems(stream, kOutlSyncSettingSection,
                     SettingItems(*this, inbox_, sentMail_, tasks_, appointments_, contacts_), [this] { Clear(); });
}

bool TOutlSyncSetting::SaveToStream(std::string& stream) const {
    // The items only read what they save.
    auto& self = const_cast<TOutlSyncSetting&>(*this);
    SaveItems(stream, kOutlSyncSettingSection,
              SettingItems(self, self.inbox_, self.sentMail_, self.tasks_, self.appointments_, self.contacts_));
    return true;
}

TClassContactDB* TOutlSyncSetting::AddContactClass() { return contacts_.emplace_back(std::make_unique<TClassContactDB>()).get(); }
TClassTaskDB* TOutlSyncSetting::AddTaskClass() { return tasks_.emplace_back(std::make_unique<TClassTaskDB>()).get(); }
TClassAppointmentDB* TOutlSyncSetting::AddAppointmentClass() {
    return appointments_.emplace_back(std::make_unique<TClassAppointmentDB>()).get();
}
TClassInboxDB* TOutlSyncSetting::AddInboxClass() { return inbox_.emplace_back(std::make_unique<TClassInboxDB>()).get(); }
TClassSentMailDB* TOutlSyncSetting::AddSentMailClass() {
    return sentMail_.emplace_back(std::make_unique<TClassSentMailDB>()).get();
}

std::vector<const TClassDB*> TOutlSyncSetting::ListOf(int kind) const {
    std::vector<const TClassDB*> classes;
    const auto add = [&](const auto& list) {
        for (const auto& cls : list) classes.push_back(cls.get());
    };
    switch (kind) {
        case oskContact: add(contacts_); break;
        case oskTask: add(tasks_); break;
        case oskAppointment: add(appointments_); break;
        case oskInbox: add(inbox_); break;
        case oskSentMail: add(sentMail_); break;
        default: break;
    }
    return classes;
}

int TOutlSyncSetting::IndexOfClass(const TRPL_KEY& classKey, int kind) const {
    const std::vector<const TClassDB*> classes = ListOf(kind);
    for (size_t i = 0; i < classes.size(); ++i)
        if (classes[i]->HasKey(classKey)) return static_cast<int>(i);
    return -1;
}

int TOutlSyncSetting::SyncKindOfClass(const TRPL_KEY& classKey) const {
    for (int kind : {oskAppointment, oskTask, oskContact, oskInbox, oskSentMail})
        if (IndexOfClass(classKey, kind) >= 0) return kind;
    return oskNone;
}

bool TOutlSyncSetting::HasSyncClass(const TRPL_KEY& classKey) const {
    const int kind = SyncKindOfClass(classKey);
    return kind == oskAppointment || kind == oskTask || kind == oskContact;
}

void TOutlSyncSetting::RemoveClass(int solId) {
    const auto prune = [solId](auto& list) {
        std::erase_if(list, [solId](const auto& cls) { return cls->IsOfOtherSolution(solId); });
    };
    prune(inbox_);
    prune(sentMail_);
    prune(appointments_);
    prune(tasks_);
    prune(contacts_);
}

// ---- TOutlSyncRange ----

bool TOutlSyncRange::LoadFromStream(std::string_view stream) {
    LoadItems(stream, kOutlSyncRangeSection, RangeItems(*this), {});
    return true;
}

bool TOutlSyncRange::SaveToStream(std::string& stream) const {
    SaveItems(stream, kOutlSyncRangeSection, RangeItems(const_cast<TOutlSyncRange&>(*this)));
    return true;
}

}  // namespace kx
