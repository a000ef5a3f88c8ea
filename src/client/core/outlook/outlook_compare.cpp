#include "client/core/outlook/outlook_compare.h"

#include <algorithm>

#include "client/core/outlook/outlook_as_stored.h"
#include "client/core/pim/outlook_ole_application.h"
#include "client/core/records/record_keys.h"
#include "common/language/language_manager.h"
#include "common/text/base64.h"
#include "common/text/code_pages.h"
#include "common/text/text_case.h"
#include "common/text/time_utils.h"
#include "common/text/whole_number.h"
#include "common/xml/xml_document.h"

namespace kx {

namespace {

// Builds the column list and the joins of an object query.
struct TSelectBuilder {
    std::string Columns = "select o.sol_id, o.object_id, o.icon_id, o.LAST_UPDATE";
    std::string Joins;

    bool Add(int n, const TPropertyDB* property, std::string_view name, bool binary = false, bool endValue = false) {
        if (!property || property->PropertyID == 0) return false;
        const std::string alias = "op" + std::to_string(n);
        Columns += ", " + alias + (endValue ? ".DATA_TO" : binary ? ".DATA_BINARY" : ".DATA") + " as " +
                   std::string(name) + ", " + alias + ".last_update as LAST_UPDATE_" + std::to_string(n);
        Joins += " left join object_props_for_object(o.sol_id,o.object_id,0) " + alias + " on " + alias +
                 ".property_id=" + std::to_string(property->PropertyID);
        return true;
    }
    void AddOr(int n, const TPropertyDB* property, std::string_view name, std::string_view fallback,
               bool binary = false) {
        if (!Add(n, property, name, binary)) Columns += fallback;
    }
};

TDateTime IsoDateOr0(const std::string& text) {
    if (text.empty()) return 0;
    return IsoStrToDateTime(text);
}

std::string TrimmedText(std::string text) {
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

bool HoldsObject(const TObjectDB& location) { return location.ObjectID != 0; }

void ReadContactColumn(TContactItem& c, const std::string& name, const std::string& text, std::string& streetNumber) {
    static const std::pair<const char*, std::string TContactItem::*> kTexts[] = {
        {"COMPANYNAME", &TContactItem::CompanyName},
        {"TITLE", &TContactItem::Title},
        {"FIRSTNAME", &TContactItem::FirstName},
        {"LASTNAME", &TContactItem::LastName},
        {"SUFFIX", &TContactItem::Suffix},
        {"EMAIL1ADDRESS", &TContactItem::Email1Address},
        {"BUSINESSTELEPHONENUMBER", &TContactItem::BusinessTelephoneNumber},
        {"BUSINESSFAXNUMBER", &TContactItem::BusinessFaxNumber},
        {"MOBILETELEPHONENUMBER", &TContactItem::MobileTelephoneNumber},
        {"MAILINGADDRESSSTREET", &TContactItem::MailingAddressStreet},
        {"MAILINGADDRESSCITY", &TContactItem::MailingAddressCity},
        {"MAILINGADDRESSPOSTALCODE", &TContactItem::MailingAddressPostalCode},
        {"ORGANIZATIONALIDNUMBER", &TContactItem::OrganizationalIDNumber},
        {"GOVERNMENTIDNUMBER", &TContactItem::GovernmentIDNumber},
        {"CATEGORIES", &TContactItem::Categories},
    };
    for (const auto& [column, member] : kTexts)
        if (name == column) c.*member = text;
    if (name == "STREET_NUMBER") streetNumber = TrimmedText(text);
    else if (name == "BIRTHDAY") c.Birthday = IsoDateOr0(text);
    else if (name == "GENDER") c.Gender = GenderFromCode(text);
}

// Task and appointment columns; SOLVE sets the flag.
template <class Item>
void ReadCommonColumn(Item& item, const std::string& name, const XmlNode& element, bool& solve) {
    const std::string text = element.text();
    if (name == "SUBJECT") item.Subject = text;
    else if (name == "CATEGORIES") item.Categories = text;
    else if (name == "BODY") {
        // The object's note comes as its windows-1250 bytes, a task's binary
        // value as the UTF-8 bytes the synchronisation wrote.
        const std::string bytes = DecodeBase64(text);
        item.Body = IsValidUtf8(bytes) ? bytes : Cp1250ToUtf8(bytes);
    }
    else if (name == "IMPORTANCE") item.Importance = ImportanceFromCode(text);
    else if (name == "SOLVE") solve = WholeNumberOr(text, 0) != 0;
}

}  // namespace

TOutlookSyncCompare::TOutlookSyncCompare(TOutlSyncSetting& setting, TOutlookOLEApplication& outlook)
    : setting_(setting), outlook_(outlook) {}

std::vector<const TClassDB*> TOutlookSyncCompare::SectionClasses(int kind) const {
    std::vector<const TClassDB*> classes;
    switch (kind) {
        case oskContact:
            for (int i = 0; i < setting_.ContactClassCount(); ++i) classes.push_back(setting_.ContactClasses(i));
            break;
        case oskTask:
            for (int i = 0; i < setting_.TaskClassCount(); ++i) classes.push_back(setting_.TaskClasses(i));
            break;
        case oskAppointment:
            for (int i = 0; i < setting_.AppointmentClassCount(); ++i) classes.push_back(setting_.AppointmentClasses(i));
            break;
        case oskInbox:
            for (int i = 0; i < setting_.InboxClassCount(); ++i) classes.push_back(setting_.InboxClasses(i));
            break;
        case oskSentMail:
            for (int i = 0; i < setting_.SentMailClassCount(); ++i) classes.push_back(setting_.SentMailClasses(i));
            break;
        default: break;
    }
    return classes;
}

const TClassDB* TOutlookSyncCompare::ClassOf(const TSyncRow& row) const {
    const int index = setting_.IndexOfClass(row.ClassKey, row.Kind);
    if (index < 0) return nullptr;
    return SectionClasses(row.Kind)[index];
}

// ---- queries ----

std::string TOutlookSyncCompare::BuildObjectSelect(const TSyncRow& row, bool singleObject) const {
    const TClassDB* cls = ClassOf(row);
    TSelectBuilder b;
    const auto p = [cls](int index) { return cls ? cls->GetProperty(index) : nullptr; };
    if (row.Kind == oskContact) {
        const auto* contact = dynamic_cast<const TClassContactDB*>(cls);
        if (contact && contact->IsCompany) {
            b.AddOr(1, p(0), "COMPANYNAME", ", O.O_NAME as COMPANYNAME");
        } else {
            b.AddOr(2, p(3), "LASTNAME", ", O.O_NAME as LASTNAME");
            b.Add(3, p(1), "TITLE");
            b.Add(4, p(2), "FIRSTNAME");
            b.Add(5, p(4), "SUFFIX");
            b.Columns += ", (select relo.target from object_rels_for_object(o.sol_id,o.object_id,0) relo "
                         "where relo.relation_id=-1) as COMPANYNAME";
        }
        b.Add(6, p(5), "EMAIL1ADDRESS");
        b.Add(7, p(6), "BUSINESSTELEPHONENUMBER");
        b.Add(8, p(7), "BUSINESSFAXNUMBER");
        b.Add(9, p(8), "MOBILETELEPHONENUMBER");
        b.Add(10, p(9), "MAILINGADDRESSSTREET");
        b.Add(18, contact ? &contact->StreetNumberProperty : nullptr, "STREET_NUMBER");
        b.Add(11, p(10), "MAILINGADDRESSCITY");
        b.Add(12, p(11), "MAILINGADDRESSPOSTALCODE");
        b.Add(13, p(12), "ORGANIZATIONALIDNUMBER");
        b.Add(14, p(13), "BIRTHDAY");
        b.Add(15, p(14), "GENDER", false, true);
        b.Add(16, p(15), "GOVERNMENTIDNUMBER");
        b.Add(17, p(16), "CATEGORIES");
    } else if (row.Kind == oskTask || row.Kind == oskAppointment) {
        b.Columns += ", (select relo.orel_id from object_rels_for_object(o.sol_id,o.object_id,0) relo "
                     "where relo.relation_id=-24 and relo.target_id=" +
                     std::to_string(CurrentUserKey.ID) + ") as SOLVE";
        const bool task = row.Kind == oskTask;
        b.AddOr(1, p(task ? 7 : 0), "SUBJECT", ", O.O_NAME as SUBJECT");
        b.AddOr(2, p(task ? 8 : 7), "BODY", ", O.NOTE as BODY", true);
        if (task) {
            b.Add(3, p(0), "STARTDATE");
            b.Add(4, p(1), "DUEDATE", false, true);
            b.Add(5, p(2), "DATECOMPLETED");
            b.Add(6, p(3), "IMPORTANCE", false, true);
            b.Add(7, p(4), "STATUS", false, true);
            b.Add(8, p(5), "PERCENTCOMPLETE");
            b.Add(9, p(6), "CATEGORIES");
        } else {
            b.Add(3, p(1), "STARTTIME");
            b.Add(4, p(2), "ENDTIME", false, true);
            b.Add(6, p(4), "IMPORTANCE", false, true);
            b.Add(7, p(3), "BUSYSTATUS", false, true);
            b.Add(8, p(6), "LOCATION");
            b.Add(9, p(5), "CATEGORIES");
        }
    }
    std::string end;
    if (singleObject)
        end = "from objects_by_key(" + KeyToStr(SyncItemKey(row.Item), ',') + ") o " + b.Joins;
    else
        end = "from v_objects a left join objects_by_key(" + std::to_string(SolId) + ",a.object_id) o on 1=1 " + b.Joins;
    return b.Columns + " " + end + " " + "where o.object_id is not null";
}

std::string TOutlookSyncCompare::BuildRangeSelect(int kind, const TClassDB& cls) const {
    TSyncRow row;
    row.Kind = kind;
    row.ClassKey = cls.GetKey();
    row.Item = NewSyncItem(kind);
    std::string sql = BuildObjectSelect(row, false);
    sql += " and o.state_flag=0 ";
    sql += "and o.csol_id=" + std::to_string(cls.SolID) + " and o.class_id=" + std::to_string(cls.ClassID);
    const TObjectDB& in = kind == oskContact ? Range.InContactsLocation
                          : kind == oskTask  ? Range.InTasksLocation
                                             : Range.InAppointmentsLocation;
    if (HoldsObject(in))
        sql += " and (select 1 from object_parents(o.sol_id,o.object_id) where sol_id=" + std::to_string(in.SolID) +
               " and parent_id=" + std::to_string(in.ObjectID) + ")=1";
    const bool period = (kind == oskTask && Range.TasksRange) || (kind == oskAppointment && Range.AppsRange);
    if (period) {
        const TDateTime from = kind == oskTask ? Range.TasksFrom : Range.AppsFrom;
        const TDateTime to = (kind == oskTask ? Range.TasksTo : Range.AppsTo) + 1;
        const std::string between = " between '" + DateTimeToIsoStr(kDefDateTimeFormat, from) + "' and '" +
                                    DateTimeToIsoStr(kDefDateTimeFormat, to) + "'";
        std::vector<std::string> alternatives;
        if (sql.find("op3.") != std::string::npos) alternatives.push_back("op3.data" + between);
        if (sql.find("op4.") != std::string::npos) alternatives.push_back("op4.data_to" + between);
        if (kind == oskTask && sql.find("op5.") != std::string::npos) alternatives.push_back("op5.data" + between);
        if (!alternatives.empty()) {
            std::string joined;
            for (const std::string& alternative : alternatives) joined += (joined.empty() ? "" : " or ") + alternative;
            sql += " and (" + joined + ")";
        }
    }
    return sql;
}

// ---- reading rows ----

std::string TOutlookSyncCompare::ReadObjectRow(TSyncRow& row, const XmlNode& element, bool singleObject) const {
    const TRPL_KEY kept = SyncItemKey(row.Item);
    row.Item = NewSyncItem(row.Kind);
    row.IconKey = {};
    bool solve = false;
    std::string streetNumber;
    TRPL_KEY key = singleObject ? kept : TRPL_KEY{};
    TDateTime lastUpdate = 0;
    for (XmlNode child : element.children()) {
        const std::string name = child.name();
        const std::string text = child.text();
        if (!singleObject && (name == "RPL_GUID_DB" || name == "SOL_ID")) key.DbID = WholeNumberOr(text, 0);
        else if (!singleObject && (name == "RPL_GUID_ID" || name == "OBJECT_ID")) key.ID = WholeNumberOr(text, 0);
        else if (name == "ICONS_DB") row.IconKey.DbID = WholeNumberOr(text, 0);
        else if (name == "ICONS_ID" || name == "ICON_ID") row.IconKey.ID = WholeNumberOr(text, 0);
        else if (name.rfind("LAST_UPDATE", 0) == 0) lastUpdate = std::max(lastUpdate, IsoDateOr0(text));
        else if (auto* c = std::get_if<TContactItem>(&row.Item)) ReadContactColumn(*c, name, text, streetNumber);
        else if (auto* t = std::get_if<TTaskItem>(&row.Item)) {
            ReadCommonColumn(*t, name, child, solve);
            if (name == "STARTDATE") t->StartDate = IsoDateOr0(text);
            else if (name == "DUEDATE") t->DueDate = IsoDateOr0(text);
            else if (name == "DATECOMPLETED") t->DateCompleted = IsoDateOr0(text);
            else if (name == "STATUS") t->Status = TaskStatusFromCode(text);
            else if (name == "PERCENTCOMPLETE") t->PercentComplete = WholeNumberOr(text, 0);
        } else if (auto* a = std::get_if<TAppointmentItem>(&row.Item)) {
            ReadCommonColumn(*a, name, child, solve);
            if (name == "LOCATION") a->Location = text;
            else if (name == "STARTTIME") a->Start = IsoDateOr0(text);
            else if (name == "ENDTIME") a->End = IsoDateOr0(text);
            else if (name == "BUSYSTATUS") a->BusyStatus = BusyStatusFromCode(text);
        }
    }
    std::visit(
        [&](auto& item) {
            if constexpr (!std::is_same_v<std::decay_t<decltype(item)>, std::monostate>) item.Key = key;
            if constexpr (requires { item.LastSync; }) item.LastSync = lastUpdate;
        },
        row.Item);
    if (auto* c = std::get_if<TContactItem>(&row.Item)) {
        const std::string suffix = " " + streetNumber;
        const std::string& street = c->MailingAddressStreet;
        if (!streetNumber.empty() &&
            !(street.size() >= suffix.size() && street.compare(street.size() - suffix.size(), suffix.size(), suffix) == 0))
            c->MailingAddressStreet = TrimmedText(street + " " + streetNumber);
        return ContactDisplayName(*c);
    }
    if ((row.Kind == oskTask || row.Kind == oskAppointment) && !solve) row.ClassKey = {};
    return SyncItemDisplayText(row.Item);
}

int TOutlookSyncCompare::FindDatabaseRow(int kind, const TRPL_KEY& key) const {
    if (IsEmptyItemKey(key)) return -1;
    for (size_t i = 0; i < DatabaseRows.size(); ++i)
        if (DatabaseRows[i].Kind == kind && SameItemKey(SyncItemKey(DatabaseRows[i].Item), key))
            return static_cast<int>(i);
    return -1;
}

void TOutlookSyncCompare::SortDatabaseRows() {
    const auto sortText = [](const TSyncRow& row) {
        if (const auto* c = std::get_if<TContactItem>(&row.Item))
            return c->Title + c->FirstName + c->LastName + c->Suffix + c->CompanyName;
        return SyncItemDisplayText(row.Item);
    };
    std::stable_sort(DatabaseRows.begin(), DatabaseRows.end(), [&](const TSyncRow& a, const TSyncRow& b) {
        if (a.Kind != b.Kind) return a.Kind < b.Kind;
        const auto* ma = std::get_if<TMailItem>(&a.Item);
        const auto* mb = std::get_if<TMailItem>(&b.Item);
        if (ma && mb) return a.Kind == oskInbox ? ma->ReceivedTime > mb->ReceivedTime : ma->SentOn > mb->SentOn;
        return CompareTextUser(sortText(a), sortText(b)) < 0;
    });
}

// ---- loading ----

void TOutlookSyncCompare::AddGivenObject(const TRPL_KEY& objectKey, const TRPL_KEY& classKey, int kind) {
    TSyncRow row;
    row.Kind = kind;
    row.ClassKey = classKey;
    row.Item = NewSyncItem(kind);
    std::visit(
        [&](auto& item) {
            if constexpr (!std::is_same_v<std::decay_t<decltype(item)>, std::monostate>) item.Key = objectKey;
        },
        row.Item);
    DatabaseRows.push_back(std::move(row));
}

void TOutlookSyncCompare::ReportError(const std::string& reason) {
    Report += "\n" + LangConst("MT_COMMONERROR") + " " + reason;
}

void TOutlookSyncCompare::StartLoadGivenObjects() {
    RangeMode = false;
    Report.clear();
    Busy = true;
    Loaded = false;
    RequestState = kOutlSyncStateGiven;
    cursor_ = 0;
    RequestNextGivenObject();
}

void TOutlookSyncCompare::RequestNextGivenObject() {
    if (cursor_ < DatabaseRows.size()) {
        SendSelect(BuildObjectSelect(DatabaseRows[cursor_], true));
        return;
    }
    FinishDatabase();
}

void TOutlookSyncCompare::StartLoadRange() {
    RangeMode = true;
    Report.clear();
    Busy = true;
    Loaded = false;
    RequestState = kOutlSyncStateRange;
    DatabaseRows.clear();
    OutlookRows.clear();
    section_ = Range.SyncContacts ? oskContact : NextSection(oskContact);
    classIndex_ = -1;
    RequestNextClass();
}

int TOutlookSyncCompare::NextSection(int after) const {
    if (after == oskContact && Range.SyncTasks) return oskTask;
    if ((after == oskContact || after == oskTask) && Range.SyncAppointments) return oskAppointment;
    return oskNone;
}

void TOutlookSyncCompare::RequestNextClass() {
    while (section_ != oskNone) {
        ++classIndex_;
        const std::vector<const TClassDB*> classes = SectionClasses(section_);
        if (classIndex_ < static_cast<int>(classes.size())) {
            SendSelect(BuildRangeSelect(section_, *classes[classIndex_]));
            return;
        }
        section_ = NextSection(section_);
        classIndex_ = -1;
    }
    FinishDatabase();
}

void TOutlookSyncCompare::FinishDatabase() {
    SortDatabaseRows();
    LoadOutlookAndPair();
}

void TOutlookSyncCompare::ReceiveStream(const std::string& stream) {
    try {
        const XmlDocument doc = XmlDocument::LoadMemory(stream, "sqlSelect");
        if (RequestState == kOutlSyncStateGiven) {
            if (doc.root() && cursor_ < DatabaseRows.size())
                if (XmlNode first = doc.root().child()) ReadObjectRow(DatabaseRows[cursor_], first, true);
        } else if (RequestState == kOutlSyncStateRange && doc.root()) {
            const TClassDB* cls = SectionClasses(section_)[classIndex_];
            for (XmlNode element : doc.root().children()) {
                TSyncRow row;
                row.Kind = section_;
                row.ClassKey = cls->GetKey();
                row.Item = NewSyncItem(section_);
                ReadObjectRow(row, element, false);
                DatabaseRows.push_back(std::move(row));
            }
        }
    } catch (const std::exception& e) {
        // The list would silently lack rows: say so and go on.
        ReportError(e.what());
    }
    if (RequestState == kOutlSyncStateGiven) {
        ++cursor_;
        RequestNextGivenObject();
    } else if (RequestState == kOutlSyncStateRange) {
        RequestNextClass();
    }
}

// ---- the Outlook pass ----

namespace {

template <class Item>
bool ReadOutlookItem(TOutlookOLEApplication& outlook, int kind, int index, Item& item) {
    if constexpr (std::is_same_v<Item, TContactItem>) return kind == oskContact && outlook.GetContact(index, item);
    else if constexpr (std::is_same_v<Item, TTaskItem>) return kind == oskTask && outlook.GetTask(index, item);
    else return kind == oskAppointment && outlook.GetAppointment(index, item);
}

int OutlookCount(TOutlookOLEApplication& outlook, int kind) {
    return kind == oskContact ? outlook.ContactCount() : kind == oskTask ? outlook.TaskCount() : outlook.AppointmentCount();
}

int OutlookFind(TOutlookOLEApplication& outlook, int kind, const TRPL_KEY& key) {
    return kind == oskContact ? outlook.FindContact(key) : kind == oskTask ? outlook.FindTask(key) : outlook.FindAppointment(key);
}

bool OutlookGet(TOutlookOLEApplication& outlook, int kind, int index, TSyncItem& item) {
    return std::visit(
        [&](auto& i) {
            using T = std::decay_t<decltype(i)>;
            if constexpr (std::is_same_v<T, TContactItem> || std::is_same_v<T, TTaskItem> ||
                          std::is_same_v<T, TAppointmentItem>)
                return ReadOutlookItem(outlook, kind, index, i);
            else return false;
        },
        item);
}

std::string ItemEntryID(const TSyncItem& item) {
    return std::visit(
        [](const auto& i) -> std::string {
            if constexpr (std::is_same_v<std::decay_t<decltype(i)>, std::monostate>) return {};
            else return i.EntryID;
        },
        item);
}

}  // namespace

void TOutlookSyncCompare::AddOutlookPartner(size_t index, TSyncItem item, int outlookIndex) {
    TSyncRow& o = OutlookRows[index];
    o.EntryID = ItemEntryID(item);
    o.Item = std::move(item);
    o.ImageIndex = o.Kind;
    o.OutlookIndex = outlookIndex;
    ProposeAction(DatabaseRows[index], o);
}

void TOutlookSyncCompare::AddPair(int kind, const TRPL_KEY& classKey, TSyncItem item, int outlookIndex) {
    TSyncRow o;
    o.Kind = kind;
    o.ClassKey = classKey;
    o.EntryID = ItemEntryID(item);
    o.Item = std::move(item);
    o.ImageIndex = kind;
    o.OutlookIndex = outlookIndex;
    TSyncRow d;
    d.Kind = kind;
    d.ClassKey = classKey;
    d.Item = NewSyncItem(kind);
    DatabaseRows.push_back(std::move(d));
    OutlookRows.push_back(std::move(o));
    ProposeAction(DatabaseRows.back(), OutlookRows.back());
}

void TOutlookSyncCompare::ReadOutlookFolder(int kind) {
    const std::vector<const TClassDB*> classes = SectionClasses(kind);
    const TObjectDB& out = kind == oskContact ? Range.OutContactsLocation
                           : kind == oskTask  ? Range.OutTasksLocation
                                              : Range.OutAppointmentsLocation;
    const bool period = (kind == oskTask && Range.TasksRange) || (kind == oskAppointment && Range.AppsRange);
    const int count = OutlookCount(outlook_, kind);
    for (int index = 1; index <= count; ++index) {
        TSyncItem item = NewSyncItem(kind);
        if (!OutlookGet(outlook_, kind, index, item)) continue;  // an unreadable item is skipped
        const TRPL_KEY key = SyncItemKey(item);
        if (const int found = FindDatabaseRow(kind, key); found >= 0) {
            AddOutlookPartner(static_cast<size_t>(found), std::move(item), index);
            continue;
        }
        if (!IsEmptyItemKey(key) && (HoldsObject(out) || period)) continue;  // an object outside the loaded set
        TRPL_KEY classKey;
        if (kind == oskContact) {
            const auto& c = std::get<TContactItem>(item);
            const bool companyOnly = !c.CompanyName.empty() && c.FirstName.empty() && c.LastName.empty();
            const bool person = !c.FirstName.empty() || !c.LastName.empty();
            for (const TClassDB* cls : classes) {
                const bool isCompany = static_cast<const TClassContactDB*>(cls)->IsCompany;
                if ((isCompany && companyOnly) || (!isCompany && person)) {
                    classKey = cls->GetKey();
                    break;
                }
            }
        } else if (!classes.empty()) {
            classKey = classes.front()->GetKey();
        }
        AddPair(kind, classKey, std::move(item), index);
    }
}

void TOutlookSyncCompare::ReadMailFolders(int kind) {
    const std::vector<const TClassDB*> classes = SectionClasses(kind);
    if (classes.empty()) return;
    for (const std::string& folder : kind == oskInbox ? setting_.InboxFolders : setting_.SentFolders) {
        const int count = outlook_.FolderItemCount(folder);
        for (int index = 1; index <= count; ++index) {
            TMailItem mail;
            if (!outlook_.GetMail(folder, index, mail)) continue;
            if (!IsEmptyItemKey(mail.Key)) continue;  // already taken over
            AddPair(kind, classes.front()->GetKey(), std::move(mail), index);
        }
    }
}

void TOutlookSyncCompare::LoadOutlookAndPair() {
    OutlookRows.clear();
    if (outlook_.Connect()) {
        for (const TSyncRow& d : DatabaseRows) {
            TSyncRow o;
            o.Kind = d.Kind;
            o.ClassKey = d.ClassKey;
            OutlookRows.push_back(std::move(o));
        }
        const bool wholeContacts = RangeMode && Range.SyncContacts && Range.ContactsOutlook;
        const bool wholeTasks = RangeMode && Range.SyncTasks && Range.TasksOutlook;
        const bool wholeApps = RangeMode && Range.SyncAppointments && Range.AppsOutlook;
        if (RangeMode) {
            if (wholeContacts && setting_.ContactClassCount() > 0) ReadOutlookFolder(oskContact);
            if (wholeTasks && setting_.TaskClassCount() > 0) ReadOutlookFolder(oskTask);
            if (wholeApps && setting_.AppointmentClassCount() > 0) ReadOutlookFolder(oskAppointment);
            if (Range.SyncInbox) ReadMailFolders(oskInbox);
            if (Range.SyncSentMail) ReadMailFolders(oskSentMail);
        }
        for (size_t i = 0; i < DatabaseRows.size(); ++i) {
            TSyncRow& o = OutlookRows[i];
            if (!std::holds_alternative<std::monostate>(o.Item)) continue;
            const int kind = DatabaseRows[i].Kind;
            TSyncItem item = NewSyncItem(kind);
            const bool whole = (kind == oskContact && wholeContacts) || (kind == oskTask && wholeTasks) ||
                               (kind == oskAppointment && wholeApps);
            const int index = whole ? -1 : OutlookFind(outlook_, kind, SyncItemKey(DatabaseRows[i].Item));
            if (index > 0) {
                if (!OutlookGet(outlook_, kind, index, item)) item = NewSyncItem(kind);
                o.ImageIndex = kind;
                o.OutlookIndex = index;
                o.EntryID = ItemEntryID(item);
            }
            o.Item = std::move(item);
            ProposeAction(DatabaseRows[i], o);
        }
    } else {
        ReportError(outlook_.LastError());
    }
    Busy = false;
    Loaded = true;
    if (RangeMode) DropIdleRows();
    UpdateCandidateFlags();
}

// ---- proposals ----

void TOutlookSyncCompare::ProposeAction(TSyncRow& d, TSyncRow& o) const {
    d.Action = o.Action = saNone;
    const TRPL_KEY kD = SyncItemKey(d.Item), kO = SyncItemKey(o.Item);
    if (d.Kind == oskInbox || d.Kind == oskSentMail) {
        o.Action = saInsDB;
        return;
    }
    bool decided = true;
    if (IsEmptyItemKey(kO)) {
        if (IsEmptyItemKey(kD)) o.Action = saInsDB;
        else d.Action = saInsOutlook;
    } else if (IsEmptyItemKey(kD)) {
        o.Action = saDelOutlook;
    } else if (SameItemKey(kD, kO)) {
        if (SyncItemLastSync(d.Item) == SyncItemLastSync(o.Item)) decided = false;
        else d.Action = saUpdOutlook;
    } else {
        d.Action = o.Action = saConflict;
    }
    const auto finished = [&](bool same, bool option, bool done) {
        if (!decided && !same) o.Action = saUpdDB;
        if (o.Action != saNone || !option || !done) return;
        d.Action = saNone;
        if (!IsEmptyItemKey(kO)) o.Action = saDelOutlook;
    };
    // Only what an update of the object could change counts as a difference.
    const TClassDB* cls = ClassOf(d);
    if (const auto* c = std::get_if<TContactItem>(&d.Item)) {
        if (!decided && !SameContactItem(*c, ContactAsStored(std::get<TContactItem>(o.Item), *c, cls)))
            o.Action = saUpdDB;
    } else if (const auto* t = std::get_if<TTaskItem>(&d.Item)) {
        finished(SameTaskItem(*t, TaskAsStored(std::get<TTaskItem>(o.Item), *t, cls)), setting_.DeleteTasks,
                 t->Status == 2 || t->Status == 4);
    } else if (const auto* a = std::get_if<TAppointmentItem>(&d.Item)) {
        finished(SameAppointmentItem(*a, AppointmentAsStored(std::get<TAppointmentItem>(o.Item), *a, cls)),
                 setting_.DeleteAppointments, a->BusyStatus == 0 || a->BusyStatus == 3);
    }
}

int TOutlookSyncCompare::DropIdleRows() {
    int conflict = -1;
    const size_t pairs = std::min(DatabaseRows.size(), OutlookRows.size());
    size_t kept = 0;
    for (size_t i = 0; i < pairs; ++i) {
        if (DatabaseRows[i].Action == saNone && OutlookRows[i].Action == saNone) continue;
        if (kept != i) {
            DatabaseRows[kept] = std::move(DatabaseRows[i]);
            OutlookRows[kept] = std::move(OutlookRows[i]);
        }
        if (conflict < 0 && DatabaseRows[kept].Action == saConflict) conflict = static_cast<int>(kept);
        ++kept;
    }
    DatabaseRows.erase(DatabaseRows.begin() + static_cast<std::ptrdiff_t>(kept),
                       DatabaseRows.begin() + static_cast<std::ptrdiff_t>(pairs));
    OutlookRows.erase(OutlookRows.begin() + static_cast<std::ptrdiff_t>(kept),
                      OutlookRows.begin() + static_cast<std::ptrdiff_t>(pairs));
    return conflict;
}

bool TOutlookSyncCompare::IsJoinCandidate(bool databaseSide, const TSyncRow& row) const {
    if (row.Kind != oskContact && row.Kind != oskTask && row.Kind != oskAppointment) return false;
    const bool open = row.Action == saNone || row.Action == saConflict;
    if (databaseSide) {
        if (!(open || row.Action == saInsOutlook) || IsEmptyItemKey(SyncItemKey(row.Item))) return false;
        return std::any_of(OutlookRows.begin(), OutlookRows.end(), [&](const TSyncRow& o) {
            return o.Kind == row.Kind && o.Action == saInsDB && o.OutlookIndex > 0 && JoinMatchGrade(row.Item, o.Item) > 0;
        });
    }
    if (row.OutlookIndex <= 0 || !(open || row.Action == saInsDB)) return false;
    return std::any_of(DatabaseRows.begin(), DatabaseRows.end(), [&](const TSyncRow& d) {
        return d.Kind == row.Kind && d.Action == saInsOutlook && !IsEmptyItemKey(SyncItemKey(d.Item)) &&
               JoinMatchGrade(row.Item, d.Item) > 0;
    });
}

void TOutlookSyncCompare::UpdateCandidateFlags() {
    for (TSyncRow& d : DatabaseRows) d.Candidate = IsJoinCandidate(true, d);
    for (TSyncRow& o : OutlookRows) o.Candidate = IsJoinCandidate(false, o);
}

}  // namespace kx
