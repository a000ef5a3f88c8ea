#pragma once
// The small objects the synchronisation wizard hangs on the nodes of its
// setting and range trees. The bound ones change the setting or range they
// were made for in place and do not own it.
#include <string>

#include "client/core/outlook/outlook_setting.h"

namespace kx {

// The node of a setting kind (0 contacts .. 4 sent mail).
class TSettingGroup {
public:
    explicit TSettingGroup(int kind) : Kind(kind) {}
    int Kind;
    std::string Caption() const;
};

// The node of a kind's class list.
class TSettingTypes {
public:
    explicit TSettingTypes(int kind) : Kind(kind) {}
    int Kind;
    std::string Caption() const;
};

std::string SettingLocationCaption(const TSettingLocation& location);
std::string RangeLocationCaption(const TRangeLocation& location);

// The node of a folder tree: 0 inbox, 1 sent mail.
class TSettingOutlookFolders {
public:
    explicit TSettingOutlookFolders(int kind) : Kind(kind) {}
    int Kind;
    std::string Caption() const;
};

// One mail folder, from one line "EntryID=caption" of ListFolders.
class TSettingOutlookFolder {
public:
    explicit TSettingOutlookFolder(const std::string& line);
    std::string Caption;
    std::string EntryID;
};

// 0 DeleteTasks, 1 DeleteAppointments.
class TSettingBoolean {
public:
    TSettingBoolean(TOutlSyncSetting& setting, int kind) : setting_(setting), Kind(kind) {}
    std::string Caption() const;
    std::string GetValueText() const;
    // True exactly when the text is the current "yes" text.
    void SetValueText(const std::string& text);

private:
    bool& Value() const;
    TOutlSyncSetting& setting_;

public:
    const int Kind;
};

// 0..7: SyncContacts, ContactsOutlook, SyncTasks, TasksOutlook,
// SyncAppointments, AppsOutlook, SyncInbox, SyncSentMail.
class TRangeBoolean {
public:
    TRangeBoolean(TOutlSyncRange& range, int kind) : range_(range), Kind(kind) {}
    std::string Caption() const;
    bool GetValue() const { return Value(); }
    void SetValue(bool value) { Value() = value; }

private:
    bool& Value() const;
    TOutlSyncRange& range_;

public:
    const int Kind;
};

// 0 the task period, 1 the appointment period; columns 0 from, 1 to.
class TRangeDateTime {
public:
    TRangeDateTime(TOutlSyncRange& range, int kind) : range_(range), Kind(kind) {}
    std::string Caption() const;
    bool GetEnabled() const;
    void SetEnabled(bool value);
    TDateTime GetDate(int column) const;
    // "dd.mm.yyyy", empty for 0.
    std::string GetDateText(int column) const;
    // Read by the user's date format; raises EConvertError for no date.
    void SetDateText(int column, const std::string& text);

private:
    TDateTime& Date(int column) const;
    TOutlSyncRange& range_;

public:
    const int Kind;
};

}  // namespace kx
