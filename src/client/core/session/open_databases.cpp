/*
 * Keeps the sessions of the database connections and the list that owns them. A session takes the
 * server's answers in ProcessCommand and ProcessStream, hands them to its readers and reports
 * through its callbacks, with LoadFlags marking what is being read; timers put off or repeat work.
 * GetSession finds or creates the session of a connection, switches it on or off through SetActive
 * and brings back the solution used last. The list shares its solutions document with the
 * sessions, listens to their notifiers and passes changes on. The solutions file has to be read
 * before it is saved.
 */
#include "client/core/session/open_databases.h"

#include <algorithm>

#include "client/core/connections/connection_data.h"
#include "client/core/connections/connection_rec.h"
#include "client/core/session/object_cmm.h"
#include "client/core/records/record_readers.h"
#include "client/core/caches/solutions_file.h"
#include "common/text/param_list.h"
#include "common/text/text_case.h"

namespace kx {

namespace {

// Not owned: SetOpenDatabases stores the pointer, and the destructor of the list it names sets it
// back to null, so OpenDatabases can return null.
TKartexOpenDatabaseList* gOpenDatabases = nullptr;

bool Is(const std::string& name, std::string_view expected) { return SameTextAscii(name, expected); }

int GenerationOf(const TConnectionRec* rec) { return rec && rec->DbVersion.a == 4 ? 4 : 3; }

// An empty port stands for the default one, so a connection that spells out the default port and
// one that leaves it empty compare equal in GetSession.
std::string PortText(const TConnectionRec* c) { return c->Port.empty() ? std::string(kDefaultPortText) : c->Port.str(); }

}  // namespace

int TKartexOpenDatabase::Generation() const { return GenerationOf(Connection); }

// ---------------------------------------------------------------------------
// Session

TKartexOpenDatabase::TKartexOpenDatabase(TConnectionRec* connection, TKartexOpenDatabaseList* owner)
    : TBaseDataCMM(100), Owner(owner) {
    ExInfo = std::make_unique<TKX_ExInfoList>([this](int64_t iconId) { return IconImageIndex({0, iconId}); });
    // The button order goes to the server whenever the list changes while logged in.
    ExInfo->Notifier.AddListener(this, "KOD", [this](void*) {
        if (Active) SaveButtonOrder();
    }, "AfterChange");
    Solutions = std::make_unique<TKX_SolutionList>(
        owner ? &owner->LargeHeap : nullptr, owner ? &owner->SmallHeap : nullptr,
        owner ? &owner->SolutionsStream : nullptr, connection ? connection->Server.str() : std::string(),
        connection ? PortText(connection) : std::string(), connection ? connection->Alias.str() : std::string(),
        connection && owner ? owner->SolutionUser(*connection) : std::string());
    Bookmarks.OnError = [this](const std::string& text, const std::exception& e) { ErrorBox(text, e.what()); };
    TimerWait.setInterval(50);
    TimerWait.setSingleShot(true);
    TimerReminders.setInterval(10000);
    TimerViews.setInterval(100);
    QObject::connect(&TimerWait, &QTimer::timeout, [this] { TimerWaitTimer(); });
    QObject::connect(&TimerReminders, &QTimer::timeout, [this] { TimerRemindersTimer(); });
    QObject::connect(&TimerViews, &QTimer::timeout, [this] { TimerViewsTimer(); });
    SetConnection(connection);
}

TKartexOpenDatabase::~TKartexOpenDatabase() {
    Destroying = true;
    OutlookSetting.reset();
    // Saved while Connection is still attached and the session still counts as active.
    if (Active) SaveFileCaches();
    // The request keeps a reference to this session, so it has to go before the session's own
    // parts.
    ObjectRequest.reset();
    finishedRequests_.clear();
    TimerWait.stop();
    ClearReminders();
    TimerReminders.stop();
    TimerViews.stop();
    // No event from here on: the windows that set them may be gone already.
    ClearTemplateItems(false);
    ClearThemes();
    SetConnection(nullptr);
}

void TKartexOpenDatabase::SetActive(bool value) {
    if (value == Active) return;
    const std::string cacheFolder = CacheFolder();
    // On a logout the caches are written first, while Active and the connection's data still
    // describe the login that filled them.
    if (Active) {
        SaveFileCaches();
        if (Connection && !cacheFolder.empty()) Icons.SaveForConnection(*Connection, cacheFolder);
    }
    Active = value;
    if (value) {
        // A fresh requester id: answers to the previous login no longer reach the session.
        TConnectionRec* connection = Connection;
        SetConnection(nullptr);
        SetConnection(connection);
        if (connection && !cacheFolder.empty()) Icons.LoadForConnection(*connection, cacheFolder);
        // 4.x databases read them when their active solution is set, and
        // at a new login of the solution that stayed active.
        if (Generation() == 3 || SolIdValue() > 0) LoadFileCaches();
    } else {
        Bookmarks.Clear();
        cacheSolId_.reset();
        TimerWait.stop();
        TimerReminders.stop();
        TimerViews.stop();
        DropObjectRequest();  // its answers will not come after the logout
    }
}

// The event gets just the bits that really change, and before LoadFlags takes them. With LoadFlags
// 5, add 3 and remove 4 it gets set 2 and cleared 4, and LoadFlags becomes 3. A bit in both add
// and remove ends up cleared.
void TKartexOpenDatabase::SetLoadFlags(uint16_t add, uint16_t remove) {
    const uint16_t set = add & ~LoadFlags;
    const uint16_t cleared = remove & LoadFlags;
    if (OnLoadStateChange) OnLoadStateChange(*this, set, cleared);
    LoadFlags = static_cast<uint16_t>((LoadFlags | add) & ~remove);
}

// ---- answers ----

void TKartexOpenDatabase::ProcessCommand(TPrcResponse& response) { TakeNotification(response); }

bool TKartexOpenDatabase::ProcessNotification(TPrcResponse& response) { return TakeNotification(response); }

bool TKartexOpenDatabase::TakeNotification(TPrcResponse& response) {
    const std::string& name = response.Event;
    const std::string& text = response.Params;
    if (Is(name, "solutionListFailed")) {
        SolutionListFailed(text);
    } else if (Is(name, "iconDeleted")) {
        IconDeleted(text);
    } else if (Is(name, "connected")) {
        if (Connection) ParseServerBanner(text, *Connection);
    } else if (Is(name, "isUserAdmin") || Is(name, "DBInfo")) {
        ReadDbInfo(text, std::nullopt);
    } else if (Is(name, "themeDeleted")) {
        SetLoadFlags(slThemeDeletions, 0);
        if (OnThemesChange) OnThemesChange(*this, true, false);
        int64_t db = 0, id = 0;
        // An unreadable key removes nothing, but the closing event and the flag's removal still
        // follow, so listeners are not left in the middle of a change.
        if (ParseKeyValue(ParamValue(ParseParamsText(text), "key"), db, id)) Themes.RemoveTheme({db, id});
        if (OnThemesChange) OnThemesChange(*this, false, false);
        SetLoadFlags(0, slThemeDeletions);
    } else if (Is(name, "objectsRelationLinked")) {
        // Kept and handed out 50 ms later by TimerWaitTimer, so the handler runs after the answer
        // has been dealt with. TimerWaitTag picks the event: 1 for this one, 2 for sqlTxtDone.
        LinkedText = text;
        TimerWaitTag = 1;
        TimerWait.start();
    } else if (Is(name, "sqlTxtDone")) {
        SqlDoneText = text;
        TimerWaitTag = 2;
        TimerWait.start();
    } else if (Is(name, "sqlTxtFailed")) {
        if (OnSqlTxtFailed) OnSqlTxtFailed(*this, text);
    } else if (Is(name, "shortcutsPublished")) {
        if (OnShortcutsPublished) OnShortcutsPublished(*this);
    } else if (Is(name, "copySecurityRecordsDone")) {
        if (OnCopySecurityDone) OnCopySecurityDone(*this, name);
    } else if (Is(name, "commandFail") || Is(name, "commandWarning") || Is(name, "setDBInfoFailed")) {
        // Passing LoadFlags as the bits to remove ends each load in progress, since the answer is
        // not matched to one of them; a load left marked would seem to run on.
        SetLoadFlags(0, LoadFlags);
        if (text.find("setClientLogs") != std::string::npos)
            SendClientLogs = false;
        else if (OnServerError)
            OnServerError(text);
    } else {
        return false;  // not one of the session's answers: ignored
    }
    return true;
}

void TKartexOpenDatabase::ProcessStream(TPrcResponse& response) {
    const std::string& commandText = response.StreamName;
    if (commandText.empty()) {
        if (OnInlineDocument) OnInlineDocument(*this, false, response.Stream);
        return;
    }
    // Only the part before the first blank selects the reader. Unlike in TObjectCMM, a name that
    // matches none is passed over without an error.
    const size_t blank = commandText.find(' ');
    const std::string name = commandText.substr(0, blank);
    const std::string params = blank == std::string::npos ? std::string() : commandText.substr(blank + 1);
    // These two may carry an informative text after their name.
    if (Is(name, "extendedInfo")) ReadExtendedInfo(response.Stream);
    else if (Is(name, "solutionList")) ReadSolutionList(response.Stream);
    else if (Is(name, "isUserAdmin")) ReadDbInfo(params, response.Stream);
    else if (Is(name, "icons")) ReadIcons(response.Stream);
    else if (Is(name, "deletedIcons")) ReadDeletedIcons(response.Stream);
    else if (Is(name, "getConfRes")) ReadOutlookSetting(response.Stream);
    else if (Is(name, "themes")) ReadThemes(response.Stream);
    else if (Is(name, "deletedThemes")) ReadDeletedThemes(response.Stream);
    else if (Is(name, "sqlTxtResult")) {
        if (OnSqlTxtResult) OnSqlTxtResult(*this, response.Stream);
    } else if (Is(name, "inlineReportAsMHT") || Is(name, "inlineObjectsSheet")) {
        if (OnInlineDocument) OnInlineDocument(*this, true, response.Stream);
    } else if (Is(name, "reminders")) ReadReminders(response.Stream);
    else if (Is(name, "templateHeaders")) ReadTemplateHeaders(response.Stream);
}

// Takes the database information from a command's text alone or together with a stream.
// ParseDBInfo comes first, so a text it refuses leaves the admin flag and the hidden items as they
// were.
void TKartexOpenDatabase::ReadDbInfo(const std::string& text, const std::optional<std::string>& stream) {
    try {
        ParseDBInfo(text, stream, DbInfo);
        if (DbInfo.DbType != GetDBTypeText()) {
            Solutions->SetDbType(DbInfo.DbType);
            // While slDbInfo is set the information was asked for by LoadDBInfo, and the list is
            // not told; a change that comes unasked is announced.
            if (!(LoadFlags & slDbInfo) && Owner) Owner->RaiseChange(this);
        }
    } catch (const ESessionError& e) {
        // The previous security level stays; the dispatcher reports the error.
        SetLoadFlags(0, slDbInfo);
        throw;
    }
    if (Connection) Connection->IsAdmin = DbInfo.SecurityLevel == kSecurityAdmins;
    FillSecHide(SecHideItems, DbInfo);
    if (OnAdminChange) OnAdminChange(*this, DbInfo.SecurityLevel == kSecurityAdmins);
    SetLoadFlags(0, slDbInfo);
}

void TKartexOpenDatabase::ReadThemes(const std::string& stream) {
    if (OnThemesChange) OnThemesChange(*this, true, false);
    SetLoadFlags(slThemes, 0);
    // The value reported if the answer cannot be read: true when themes are already held.
    bool noNewThemes = Themes.ThemeCount() > 0;
    try {
        const XmlDocument doc = XmlDocument::LoadMemory(stream, "answer");
        noNewThemes = Themes.ReadThemesAnswer(doc.root(), Generation());
    } catch (const EKxError&) {
        // A broken answer ends the reading; the end event still fires.
    }
    if (OnThemesChange) OnThemesChange(*this, false, noNewThemes);
    SetLoadFlags(0, slThemes);
}

void TKartexOpenDatabase::ReadDeletedThemes(const std::string& stream) {
    SetLoadFlags(slThemeDeletions, 0);
    if (OnThemesChange) OnThemesChange(*this, true, false);
    try {
        const XmlDocument doc = XmlDocument::LoadMemory(stream, "answer");
        Themes.ReadDeletedThemes(doc.root());
    } catch (const EKxError&) {
    }
    if (OnThemesChange) OnThemesChange(*this, false, false);
    SetLoadFlags(0, slThemeDeletions);
}

void TKartexOpenDatabase::ReadReminders(const std::string& stream) {
    try {
        const XmlDocument doc = XmlDocument::LoadMemory(stream, "answer");
        const XmlNode root = doc.root();
        // The generations use the same elements differently. In 4.x CURRENT is the reminder that
        // is next and NEXT the list, and the event fires only if something differs. In 3.x CURRENT
        // is the list, NEXT/R is used when that list is empty, and the event follows each readable
        // answer.
        if (Generation() == 4) {
            bool changed = false;
            if (!root || !root.child()) {
                ClearReminders();
                changed = true;
            } else {
                TReminderData current;
                if (XmlNode cur = root.child("CURRENT"))
                    for (XmlNode row : cur.children()) if (row.isElement()) ReadReminderRow(row, current);
                std::vector<TReminderData> next;
                if (XmlNode n = root.child("NEXT"))
                    for (XmlNode row : n.children())
                        if (row.isElement()) ReadReminderRow(row, next.emplace_back());
                // A reminder counts as changed when its key or its LastUpdate differs, so a poll
                // that brings the same data raises no event.
                if (!(current.Key == NextReminder.Key) || current.LastUpdate != NextReminder.LastUpdate) {
                    NextReminder = current;
                    changed = true;
                }
                // With equal counts the rows are compared place by place and the differing ones
                // replaced; a different count replaces the list as a whole.
                if (next.size() == Reminders.size()) {
                    for (size_t i = 0; i < next.size(); ++i)
                        if (!(next[i].Key == Reminders[i].Key) || next[i].LastUpdate != Reminders[i].LastUpdate) {
                            Reminders[i] = next[i];
                            changed = true;
                        }
                } else {
                    Reminders = std::move(next);
                    changed = true;
                }
            }
            if (changed) {
                SetReminderImages();
                if (OnRemindersChange) OnRemindersChange(*this, false, NextReminder.Key.ID != 0);
            }
        } else {
            ClearReminders();
            bool any = false;
            if (root)
                if (XmlNode cur = root.child("CURRENT"))
                    for (XmlNode row : cur.children())
                        if (row.isElement()) {
                            ReadReminderRow(row, Reminders.emplace_back());
                            any = true;
                        }
            if (!any) {
                if (XmlNode row = root ? root.selectOne("NEXT/R") : XmlNode()) ReadReminderRow(row, NextReminder);
            } else {
                NextReminder = Reminders.front();
            }
            SetReminderImages();
            if (OnRemindersChange) OnRemindersChange(*this, false, any);
        }
    } catch (const EKxError&) {
        // A broken answer ends the reading.
    }
    // Also after a broken answer: sending a request left the timer stopped, and without this the
    // polling would end.
    RestartReminders();
}

void TKartexOpenDatabase::ReadTemplateHeaders(const std::string& stream) {
    ClearTemplateItems(false);
    try {
        const XmlDocument doc = XmlDocument::LoadMemory(stream, "answer");
        if (doc.root() && doc.root().name() == "TEMPLATE_HEADERS")
            for (XmlNode row : doc.root().children()) {
                TTemplateItem item;
                item.Header = ReadTemplateHeader(row);
                if (item.Header.Kind != tkQuery) continue;
                item.Storage = ReadTemplateStorage(row);
                item.ImageIndex = IconImageIndex({item.Header.IconDb, item.Header.IconId});
                TemplateItems.push_back(std::move(item));
            }
    } catch (const EKxError&) {
        // What was read stays.
    }
    if (OnTemplateHeaders) {
        // Tag 1 makes TimerViewsTimer report the headers that are here; with tag 0 it would
        // request them again.
        TimerViewsTag = 1;
        TimerViews.start();
    }
}

void TKartexOpenDatabase::RestartReminders() {
    if (RemindersShow == 0) TimerReminders.start();
}

// ---- requests ----

void TKartexOpenDatabase::ClearThemes() {
    if (!Destroying) {
        SetLoadFlags(slClearingThemes, 0);
        if (OnThemesChange) OnThemesChange(*this, true, false);
    }
    Themes.ClearThemes();
    if (!Destroying) {
        if (OnThemesChange) OnThemesChange(*this, false, false);
        SetLoadFlags(0, slClearingThemes);
    }
}

void TKartexOpenDatabase::LoadThemes() {
    // Set before ClearThemes, so its events already show a load in progress. ReadThemes takes the
    // flag away once the 3.x answer has come.
    SetLoadFlags(slThemes, 0);
    ClearThemes();
    if (Generation() == 3)
        SendCommand("getThemes", "");
    else
        SetLoadFlags(0, slThemes);  // 4.x databases have no themes
}

void TKartexOpenDatabase::LoadDBInfo() {
    SetLoadFlags(slDbInfo, 0);
    // A 4.x login answer already holds this information and is read without another request. Both
    // ways end in ReadDbInfo, which clears slDbInfo.
    if (Connection && Connection->Socket && !Connection->Socket->LoginAnswer.empty() && Generation() == 4) {
        ReadDbInfo(Connection->Socket->LoginAnswer, std::nullopt);
        return;
    }
    SendCommand("isUserAdmin", "");
}

void TKartexOpenDatabase::RequestReminders(bool all) {
    TimerReminders.stop();
    TimerReminders.setInterval(60000);
    // The choice is kept in the tag because TimerRemindersTimer repeats the request by it. In 4.x
    // databases the all argument is ignored.
    TimerRemindersTag = (all && Generation() != 4) ? 1 : 0;
    SendCommand("getReminders", TimerRemindersTag == 1 ? "all" : "");
}

int TKartexOpenDatabase::SendSqlTxt(const std::string& text) { return SendSqlTxt(*this, text); }

void TKartexOpenDatabase::LinkObjectsRelation(const TRPL_KEY& from, const TRPL_KEY& to, const TRPL_KEY& relation) {
    // Emptied so that the text of an earlier link cannot be taken for this one's answer.
    LinkedText.clear();
    SendCommand("linkObjectsRelation", KeyParamItem("ObjectKeyFrom", from.DbID, from.ID) + "," +
                                           KeyParamItem("ObjectKeyTo", to.DbID, to.ID) + "," +
                                           KeyParamItem("RelationKey", relation.DbID, relation.ID));
}

// ---- reminders ----

void TKartexOpenDatabase::ClearReminders() {
    // Fires first, so a handler still finds the old reminders. Of NextReminder only the key is
    // reset; test the key to learn whether there is one, as the other fields keep old values.
    if (OnRemindersChange) OnRemindersChange(*this, true, true);
    Reminders.clear();
    NextReminder.Key = {};
}

void TKartexOpenDatabase::DeleteReminder(int index) {
    if (index < 0 || index >= static_cast<int>(Reminders.size())) return;
    // Moves NextReminder along before the erase, while the follower is still at index 1: deleting
    // index 0 of A, B, C makes B the next and leaves B, C. Removing another index leaves
    // NextReminder alone.
    if (index == 0) {
        if (Reminders.size() > 1)
            NextReminder = Reminders[1];
        else
            NextReminder.Key = {};
    }
    Reminders.erase(Reminders.begin() + index);
}

int TKartexOpenDatabase::IndexOfReminder(const TRPL_KEY& key) const {
    for (size_t i = 0; i < Reminders.size(); ++i)
        if (SameKey(Reminders[i].Key, key)) return static_cast<int>(i);
    return -1;
}

void TKartexOpenDatabase::AddReminder(const TReminderData& reminder) {
    // Appended first, so Reminders.front() exists below even if the list was empty. The list is
    // not sorted by time; once NextReminder is set, a new reminder replaces it only when its
    // Received is strictly earlier.
    Reminders.push_back(reminder);
    if (NextReminder.Key.IsEmpty())
        NextReminder = Reminders.front().Received < reminder.Received ? Reminders.front() : reminder;
    else if (reminder.Received < NextReminder.Received)
        NextReminder = reminder;
}

// ---- timers ----

void TKartexOpenDatabase::TimerWaitTimer() {
    TimerWait.stop();
    const int tag = TimerWaitTag;
    // Cleared before the handlers run, so a handler that starts a new wait does not have its tag
    // wiped out.
    TimerWaitTag = 0;
    if (tag == 1 && OnObjectsRelationLinked) OnObjectsRelationLinked(*this, LinkedText);
    if (tag == 2 && OnSqlTxtDone) OnSqlTxtDone(*this, SqlDoneText);
}

void TKartexOpenDatabase::TimerRemindersTimer() {
    TimerReminders.stop();
    if (!Connection || !Connection->Socket || ConnectionBusy(Connection->Socket.get())) {
        // A busy connection gets no further command; the poll is tried again in two minutes,
        // against one minute normally.
        TimerReminders.setInterval(120000);
        RestartReminders();
        return;
    }
    TimerReminders.setInterval(60000);
    try {
        SendClientLogPackage();
    } catch (const std::exception&) {
        // The reminders go out all the same.
    }
    // The timer is left stopped here; ReadReminders starts it again, so polls cannot pile up while
    // an answer is late.
    SendCommand("getReminders", TimerRemindersTag == 1 ? "all" : "");
}

void TKartexOpenDatabase::TimerViewsTimer() {
    TimerViews.stop();
    if (!Connection) return;
    if (Connection->Socket && ConnectionBusy(Connection->Socket.get())) {
        TimerViews.start();
        return;
    }
    if (TimerViewsTag == 1) {
        TimerViewsTag = 0;
        if (OnTemplateHeaders) OnTemplateHeaders(*this);
    } else {
        RequestTemplateHeaders();
    }
}

// ---------------------------------------------------------------------------
// List

TKartexOpenDatabaseList::TKartexOpenDatabaseList() : SolutionsStream(DefaultSolutionsDocument()) {}

TKartexOpenDatabaseList::~TKartexOpenDatabaseList() {
    Destroying = true;
    // Needs the sessions, because each one writes its own solutions; they are then destroyed while
    // the list's heaps and stream still exist, to which their Solutions were given pointers.
    if (!CacheFolder.empty()) SaveSolutions();
    sessions_.clear();
    if (gOpenDatabases == this) gOpenDatabases = nullptr;
}

TKartexOpenDatabase* TKartexOpenDatabaseList::Add(std::unique_ptr<TKartexOpenDatabase> session) {
    session->Owner = this;
    sessions_.push_back(std::move(session));
    Listen(sessions_.back().get());
    return sessions_.back().get();
}

void TKartexOpenDatabaseList::Listen(TKartexOpenDatabase* session) {
    // The listeners capture the plain session pointer; they sit in notifiers the session itself
    // owns and so do not outlive it.
    session->Solutions->Notifier.AddListener(this, "TKartexOpenDatabaseList",
                                             [this, session](void*) { OnSolutionListChange(session); }, "AfterChange");
    session->Solutions->Notifier.AddListener(this, "TKartexOpenDatabaseList",
                                             [this, session](void*) { OnSolutionChange(session); }, "AfterSolutionChange");
    session->Notifier.AddListener(this, "TKartexOpenDatabaseList",
                                  [this, session](void*) { OnSessionExInfoLoaded(session); }, "AfterLoadExInfo");
}

void TKartexOpenDatabaseList::RaiseChange(TKartexOpenDatabase* session) {
    if (OnChange) OnChange(session);
    Notifier.Notify(session, "AfterChange");
}

void TKartexOpenDatabaseList::OnSolutionListChange(TKartexOpenDatabase* session) { RaiseChange(session); }

void TKartexOpenDatabaseList::OnSolutionChange(TKartexOpenDatabase* session) {
    // A logged-out session must not overwrite LastSolId, which GetSession uses to bring back the
    // solution used last.
    if (!session->Active) return;
    LastSolId = session->SolIdValue();
    if (session->Generation() == 4) session->LoadFileCaches();
    // A list taken from the file cache does not yet count; the extended information waits for the
    // server's list.
    if (session->Solutions->FilledFromServer()) session->LoadExtendedInfo();
    Notifier.Notify(session, "AfterSolutionChange");
}

void TKartexOpenDatabaseList::OnSessionExInfoLoaded(TKartexOpenDatabase* session) {
    if (session->Active) Notifier.Notify(session, "AfterLoadExInfo");
}

// The logged-in user comes first, then the name stored with the connection, then the user of the
// last login.
std::string TKartexOpenDatabaseList::SolutionUser(const TConnectionRec& c) const {
    if (c.LoginState == lsLoggedIn) return c.LoginUser.str();
    if (!c.UserName.empty()) return c.UserName.str();
    return LoginUser;
}

void TKartexOpenDatabaseList::Remove(const TKartexOpenDatabase* session) {
    std::erase_if(sessions_, [&](const auto& s) { return s.get() == session; });
}

// Compares addresses without following the pointer, so it may be asked about a session that could
// have been destroyed; null means it is no longer listed.
TKartexOpenDatabase* TKartexOpenDatabaseList::FindSession(const TKartexOpenDatabase* session) const {
    for (const auto& s : sessions_)
        if (s.get() == session) return s.get();
    return nullptr;
}

int TKartexOpenDatabaseList::IndexOfConnection(const TConnectionRec* connection, bool onlyActive) const {
    for (size_t i = 0; i < sessions_.size(); ++i)
        if (sessions_[i]->Connection == connection) return (!onlyActive || sessions_[i]->Active) ? static_cast<int>(i) : -1;
    return -1;
}

TKartexOpenDatabase* TKartexOpenDatabaseList::FindByConnection(const TConnectionRec* connection,
                                                               bool onlyActive) const {
    const int i = connection ? IndexOfConnection(connection, onlyActive) : -1;
    return i < 0 ? nullptr : sessions_[i].get();
}

int TKartexOpenDatabaseList::IndexOfDatabase(std::string_view server, std::string_view port,
                                             std::string_view alias) const {
    for (size_t i = 0; i < sessions_.size(); ++i) {
        const TConnectionRec* c = sessions_[i]->Connection;
        if (c && c->Server.str() == server && c->Port.str() == port && c->Alias.str() == alias)
            return static_cast<int>(i);
    }
    return -1;
}

// Finds or creates the session and brings it in line with the connection's login state; connection
// must not be null, as its fields are read without a test. The returned session stays owned by the
// list.
TKartexOpenDatabase* TKartexOpenDatabaseList::GetSession(TConnectionRec* connection) {
    TKartexOpenDatabase* session = FindByConnection(connection, false);
    if (!session) {
        // A new session's solutions start from the file, never from a list
        // that was not read.
        if (!CacheFolder.empty()) EnsureSolutionsRead(CacheFolder);
        session = Add(std::make_unique<TKartexOpenDatabase>(connection, this));
    }
    session->SetActive(connection->LoginState == lsLoggedIn);
    session->TimerReminders.stop();
    RaiseChange(session);
    if (session->Generation() != 4 || connection->IsCommon) {
        // Only 4.x databases have solutions.
        if (session->Solutions->ActiveSolution() != 0)
            session->Solutions->SetActiveSolution(0);
        else if (session->Active)
            Notifier.Notify(session, "AfterSolutionChange");
        if (session->Active) Notifier.Notify(session, "AfterLoadExInfo");
    } else if (connection->Server.str() == LastServer && PortText(connection) == LastPort &&
               connection->Alias.str() == LastAlias) {
        // The solution that was active the last time.
        session->Solutions->SetActiveSolution(LastSolId);
    }
    if (session->Active) {
        if (!connection->LoginUser.empty()) LoginUser = connection->LoginUser.str();
        if (LastUser != LoginUser) {
            LastUser = LoginUser;
            // Databases without a user of their own start with the last login's solutions.
            for (const auto& other : sessions_) {
                const TConnectionRec* c = other->Connection;
                // Leaves out those for which SolutionUser would not fall back to LoginUser, and
                // the session at hand.
                if (other.get() == session || !c || !c->UserName.empty() || c->LoginState == lsLoggedIn) continue;
                if (other->Solutions->User() != LastUser) other->Solutions->SetSource(LastUser);
            }
        }
        // Recorded only now: the comparison further up must see the previous login. Stored
        // earlier, each connection would match itself and be given the solution number of another
        // database.
        if (connection->Server.str() != LastServer || PortText(connection) != LastPort ||
            connection->Alias.str() != LastAlias) {
            LastServer = connection->Server.str();
            LastPort = PortText(connection);
            LastAlias = connection->Alias.str();
        }
    }
    return session;
}

void TKartexOpenDatabaseList::DeactivateConnection(const TConnectionRec* connection) {
    TKartexOpenDatabase* session = FindByConnection(connection, true);
    if (!session) return;
    // The session stays in the list, and a second call finds no active one and does nothing. The
    // events below carry null and not the session.
    session->SetActive(false);
    if (OnChange) OnChange(nullptr);
    Notifier.Notify(nullptr, "AfterSolutionChange");
}

void TKartexOpenDatabaseList::RemoveSession(const TConnectionRec* connection) {
    TKartexOpenDatabase* session = FindByConnection(connection, false);
    if (!session) return;
    // Told while the session is still alive; Remove destroys it, and pointers kept to it are
    // dangling from then on.
    if (OnBeforeDelete) OnBeforeDelete(session);
    Notifier.Notify(session, "BeforeDelete");
    Remove(session);
}

void TKartexOpenDatabaseList::DeactivateAll() {
    if (Destroying) {
        sessions_.clear();
        return;
    }
    for (const auto& s : sessions_) s->SetActive(false);
}

void TKartexOpenDatabaseList::LoadSolutions(const std::string& cacheFolder) {
    CacheFolder = cacheFolder;
    std::string stream;
    const bool read = ReadSolutionsStream(cacheFolder, stream);
    SolutionsStream = std::move(stream);
    // An empty solutionsFolder_ means the stream did not come from the file, and makes
    // EnsureSolutionsRead try again later.
    if (read) solutionsFolder_ = cacheFolder;
    else solutionsFolder_.reset();
    // Sessions made before the file was read take their cached solutions now.
    ReloadSessionSolutions(true);
}

bool TKartexOpenDatabaseList::EnsureSolutionsRead(const std::string& cacheFolder) {
    // Read once per folder. On failure the present stream and the sessions stay as they are.
    if (solutionsFolder_ == cacheFolder) return true;
    std::string stream;
    if (!ReadSolutionsStream(cacheFolder, stream)) return false;
    SolutionsStream = std::move(stream);
    solutionsFolder_ = cacheFolder;
    ReloadSessionSolutions(false);
    return true;
}

void TKartexOpenDatabaseList::ReloadSessionSolutions(bool everySession) {
    for (const auto& s : sessions_) {
        // A list that came from the server is not replaced by the file's, unless the caller asks
        // for every session.
        if (!everySession && s->Solutions->FilledFromServer()) continue;
        try {
            s->Solutions->LoadFromStream(SolutionsStream);
        } catch (const EKxError&) {
        }
    }
}

bool TKartexOpenDatabaseList::SaveSolutions(const std::string& cacheFolder) {
    // An unread file must not be overwritten: the document in memory would not hold what the file
    // does.
    if (!EnsureSolutionsRead(cacheFolder)) return false;  // the file stays as it is
    try {
        // Work goes on in a copy, which becomes SolutionsStream only after the file was written,
        // so that memory and file do not drift apart on a failure.
        std::string stream = SolutionsStream;
        PruneDbLinks(stream, [this](const std::string& server, const std::string& port, const std::string& alias) {
            return IndexOfDatabase(server, port, alias) >= 0;
        });
        for (const auto& s : sessions_)
            if (s->Connection) s->Solutions->SaveToStream(stream);
        if (!SaveSolutionsStream(cacheFolder, stream)) return false;
        SolutionsStream = std::move(stream);
        return true;
    } catch (const EKxError&) {
        return false;  // the file stays as it was
    }
}

TKartexOpenDatabaseList* OpenDatabases() { return gOpenDatabases; }
void SetOpenDatabases(TKartexOpenDatabaseList* list) { gOpenDatabases = list; }

}  // namespace kx
