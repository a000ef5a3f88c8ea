#pragma once
// What a solution remembers about its mail-client synchronisation: the
// setting (which classes go with which item kind, the locations, the mail
// folders, the deletion options) and the range of one run. Both travel as
// DATASET rows of the configuration sections "OutlSync.Setting" and
// "OutlSync.Range".
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "client/core/outlook/outlook_mapping.h"
#include "common/text/date_time.h"

namespace kx {

// Synchronisation kinds.
enum TOutlSyncKind : int { oskNone = 0, oskContact = 1, oskTask = 2, oskAppointment = 3, oskInbox = 4, oskSentMail = 5 };

inline constexpr std::string_view kOutlSyncSettingSection = "OutlSync.Setting";
inline constexpr std::string_view kOutlSyncRangeSection = "OutlSync.Range";

// getConf parameters of a solution's section, and setConfSection's.
std::string OutlSyncGetConfParams(int solId, std::string_view section);
std::string OutlSyncSetConfParams(int solId, std::string_view section);

class TSettingLocation : public TObjectDB {
public:
    explicit TSettingLocation(int kind) : Kind(kind) {}
    int Kind;  // 0 contacts, 1 tasks, 2 appointments, 3 inbox, 4 sent mail
};

class TRangeLocation : public TObjectDB {
public:
    explicit TRangeLocation(int kind) : Kind(kind) {}
    int Kind;  // 0 in/1 out contacts, 2/3 tasks, 4/5 appointments, 6 inbox, 7 sent mail
};

template <class Class>
using TClassList = std::vector<std::unique_ptr<Class>>;

class TOutlSyncSetting {
public:
    TSettingLocation ContactsLocation{0};
    TSettingLocation TasksLocation{1};
    bool DeleteTasks = false;
    TSettingLocation AppointmentsLocation{2};
    bool DeleteAppointments = false;
    TSettingLocation InboxLocation{3};
    TSettingLocation SentMailLocation{4};
    std::vector<std::string> InboxFolders;
    std::vector<std::string> SentFolders;

    void Clear();
    // False (the setting unchanged) for a document without rows. Raises the
    // XML parser's error for a stream that is no document.
    bool LoadFromStream(std::string_view stream);
    // Appends the rows to the document in the stream (a new one when empty).
    bool SaveToStream(std::string& stream) const;

    TClassContactDB* AddContactClass();
    TClassTaskDB* AddTaskClass();
    TClassAppointmentDB* AddAppointmentClass();
    TClassInboxDB* AddInboxClass();
    TClassSentMailDB* AddSentMailClass();
    int ContactClassCount() const { return static_cast<int>(contacts_.size()); }
    int TaskClassCount() const { return static_cast<int>(tasks_.size()); }
    int AppointmentClassCount() const { return static_cast<int>(appointments_.size()); }
    int InboxClassCount() const { return static_cast<int>(inbox_.size()); }
    int SentMailClassCount() const { return static_cast<int>(sentMail_.size()); }
    TClassContactDB* ContactClasses(int index) const { return At(contacts_, index); }
    TClassTaskDB* TaskClasses(int index) const { return At(tasks_, index); }
    TClassAppointmentDB* AppointmentClasses(int index) const { return At(appointments_, index); }
    TClassInboxDB* InboxClasses(int index) const { return At(inbox_, index); }
    TClassSentMailDB* SentMailClasses(int index) const { return At(sentMail_, index); }
    // Frees the class; its former position, -1 when it is not in the list.
    int RemoveContactClass(const TClassDB* cls) { return Remove(contacts_, cls); }
    int RemoveTaskClass(const TClassDB* cls) { return Remove(tasks_, cls); }
    int RemoveAppointmentClass(const TClassDB* cls) { return Remove(appointments_, cls); }
    int RemoveInboxClass(const TClassDB* cls) { return Remove(inbox_, cls); }
    int RemoveSentMailClass(const TClassDB* cls) { return Remove(sentMail_, cls); }

    // -1 when absent or the kind is not 1 to 5.
    int IndexOfClass(const TRPL_KEY& classKey, int kind) const;
    // Appointment, task, contact, inbox, sent mail, in that order; 0 when none.
    int SyncKindOfClass(const TRPL_KEY& classKey) const;
    // In the appointment, task or contact classes (mail classes do not count).
    bool HasSyncClass(const TRPL_KEY& classKey) const;
    // Classes of solution 2 become the solution's; those of other solutions go.
    void RemoveClass(int solId);

private:
    template <class Class>
    static Class* At(const TClassList<Class>& list, int index) {
        return index >= 0 && index < static_cast<int>(list.size()) ? list[index].get() : nullptr;
    }
    template <class Class>
    static int Remove(TClassList<Class>& list, const TClassDB* cls) {
        for (size_t i = 0; i < list.size(); ++i) {
            if (list[i].get() != cls) continue;
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            return static_cast<int>(i);
        }
        return -1;
    }
    // The class list of a kind, as base pointers.
    std::vector<const TClassDB*> ListOf(int kind) const;

    TClassList<TClassInboxDB> inbox_;
    TClassList<TClassSentMailDB> sentMail_;
    TClassList<TClassAppointmentDB> appointments_;
    TClassList<TClassTaskDB> tasks_;
    TClassList<TClassContactDB> contacts_;
};

class TOutlSyncRange {
public:
    bool SyncContacts = false;
    TRangeLocation InContactsLocation{0};
    TRangeLocation OutContactsLocation{1};
    bool ContactsOutlook = false;
    bool SyncTasks = false;
    TRangeLocation InTasksLocation{2};
    TRangeLocation OutTasksLocation{3};
    bool TasksRange = false;
    TDateTime TasksFrom = 0;
    TDateTime TasksTo = 0;
    bool TasksOutlook = false;
    bool SyncAppointments = false;
    TRangeLocation InAppointmentsLocation{4};
    TRangeLocation OutAppointmentsLocation{5};
    bool AppsRange = false;
    TDateTime AppsFrom = 0;
    TDateTime AppsTo = 0;
    bool AppsOutlook = false;
    bool SyncInbox = false;
    TRangeLocation FSInboxLocation{6};
    bool SyncSentMail = false;
    TRangeLocation FSSentMailLocation{7};

    // Fields without a row keep their values. Always true.
    bool LoadFromStream(std::string_view stream);
    bool SaveToStream(std::string& stream) const;
};

}  // namespace kx
