#pragma once
// The open databases of the client: one session per database entry of the
// connections manager, created on first use and kept until the entry is
// deleted. A session is a requester on its connection: the server's
// notifications and data answers for it arrive through its handlers; while
// the database is logged in it is active and keeps the per-database caches
// (themes, reminders, property values, code lists, value flags, database
// information) and drives its timers. Windows learn of changes through its
// events.
#include <QTimer>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/core/session/base_data_cmm.h"
#include "client/core/caches/bookmark_list.h"
#include "client/core/caches/cached_icon_list.h"
#include "client/core/session/ex_info_list.h"
#include "client/core/outlook/outlook_setting.h"
#include "client/core/caches/picture_list.h"
#include "client/core/records/prop_value_cache.h"
#include "client/core/records/reg_lists.h"
#include "client/core/session/session_info.h"
#include "client/core/caches/shortcut_list.h"
#include "client/core/caches/solution_list.h"
#include "common/templates/template_header.h"
#include "client/core/caches/user_record_lists.h"
#include "common/logging/notifier.h"

namespace kx {

struct TConnectionRec;
class TKartexOpenDatabaseList;
class TObjectCMM;

// Load bits of a session.
enum TSessionLoad : uint16_t {
    slClearingThemes = 1,
    slThemes = 2,
    slThemeDeletions = 4,
    slIcons = 8,
    slIconDeletions = 16,
    slDbInfo = 32,
    slSolutionList = 256,
    slExtendedInfo = 512,
};

// One change of the icon library that SendIconUpdates writes.
struct TIconUpdate {
    TRPL_KEY Key;
    bool NameChanged = false, LargeChanged = false, SmallChanged = false;
    std::string Name;
    std::string Large, Small;  // icon files; empty: no picture
};
enum TIconUpdateMode { iumInsert = 0, iumUpdate = 1, iumDelete = 2 };

class TKartexOpenDatabase : public TBaseDataCMM {
public:
    explicit TKartexOpenDatabase(TConnectionRec* connection, TKartexOpenDatabaseList* owner = nullptr);
    ~TKartexOpenDatabase() override;

    std::string ClassName() const override { return "TKartexOpenDatabase"; }
    void ProcessCommand(TPrcResponse& response) override;
    void ProcessStream(TPrcResponse& response) override;
    // The server notifies the session while it waits for nothing (a theme
    // deleted by another user, ...): taken in like any answer.
    bool ProcessNotification(TPrcResponse& response) override;

    // Logged in (true) or not; switching on re-attaches for a fresh requester id.
    void SetActive(bool value);
    void SetLoadFlags(uint16_t add, uint16_t remove);
    // The active solution id (0 when none was set, -1 after a failed solution
    // list), and as requests carry it.
    int SolIdValue() const { return Solutions->ActiveSolution(); }
    virtual std::string GetSolId() const { return std::to_string(SolIdValue()); }
    const std::string& GetDBTypeText() const { return Solutions->DbType(); }
    TPictureList& GetSmallImages() { return Icons.GetImageList(kIconSmall); }
    TPictureList& GetLargeImages() { return Icons.GetImageList(kIconLarge); }
    int IconCount() const { return Icons.GetImageList(kIconSmall).Count(); }
    // The shared shortcut list of the owning list; nullptr without one.
    TKX_ShortCutList* GetShortCutList() const;
    // The icon cache's image index of a key of this connection; negative when unknown.
    int IconImageIndex(const TRPL_KEY& key) const;
    // Where the session's file caches lie (the list's cache folder).
    std::string CacheFolder() const;
    // Where its bookmark file lies (the list's desktop folder).
    std::string DesktopFolder() const;
    // The bookmark, property-value and code-list files of the active
    // solution: read (at login to 3.x, at every solution change of 4.x;
    // the files of the solution read before are written first) and written
    // (at logout and when the session goes).
    void LoadFileCaches();
    void SaveFileCaches();
    // Database generation of the connection: 4 or 3.
    int Generation() const;
    int GetSecurityLevel() const { return DbInfo.SecurityLevel; }
    bool IsSecHidden(std::string_view name) const { return kx::IsSecHidden(SecHideItems, DbInfo, name); }

    // ---- requests ----
    void LoadThemes();
    void LoadDBInfo();
    void RequestReminders(bool all);
    // -1 and nothing sent for an empty text.
    int SendSqlTxt(const std::string& text);
    void LinkObjectsRelation(const TRPL_KEY& from, const TRPL_KEY& to, const TRPL_KEY& relation);
    void RequestTemplateHeaders();
    void LoadExtendedInfo();
    void SaveButtonOrder();
    void LoadSolutionList();
    void LoadIcons();
    void RequestIcon(const TRPL_CONN_KEY& key);
    void LoadLargeIcons();
    // nullptr (no array) and an unknown mode are internal errors; nothing is sent.
    void SendIconUpdates(int mode, const std::vector<TIconUpdate>* updates);
    void LinkObjectsRelations(const TRPL_KEYS* froms, const TRPL_KEY& to, const TRPL_KEY& relation);
    void CopySecurityRights(const std::string& params, const TRPL_KEY& from, const TRPL_KEYS& tos);
    void InsertMessage(TReminderData& reminder);
    void UpdateMessage(TReminderData& reminder);
    // Any requester may be the sender of these two.
    static int SendSqlTxt(TBaseDataCMM& sender, const std::string& text);
    static int ExecuteDbsScript(TBaseDataCMM& sender, const TTemplateStorage& storage, const std::string& script,
                                const std::string& params);
    void ReloadOutlookSettings();
    void RequestOutlookSetting(bool all);

    // ---- themes ----
    // Empties the theme cache and its pictures, announced as a theme change.
    void ClearThemes();
    // DATASET of the chosen themes' keys, after one row of nulls.
    std::string WriteCheckedThemeKeys() const;
    std::string CheckedThemesText(const std::string& noneText, const std::string& allText, int maxNames) const;

    void ClearTemplateItems(bool notify);

    // ---- object requests (one at a time; see TObjectCMM) ----
    // 0 started, -2 another object request runs, -3 it could not start.
    int OpenObject(const std::string& extra, const std::string& formName, const TRPL_KEY& key);
    int RequestOpenObject(const std::string& extra, const std::string& formName, const TRPL_KEY& key);
    // A form window whose form no longer exists opens its object again with
    // a fresh form list; a running object request is an internal error.
    void RequestOpenObjectReloadForms(bool newMode, const TRPL_KEY& key);
    int RequestNewObject(const TRPL_KEY& classKey, const TRPL_KEY& parentKey, int64_t levelIndex,
                         const std::string& objectName, const std::string& formName, const std::string& extra,
                         std::function<void(TObjectCMM&, int64_t objectId)> onCreated = {});
    int RequestDuplicateObject(const TRPL_KEY& key, const TRPL_KEY& parentKey);
    int RequestObjectForms(const TRPL_KEY& classKey);

    // ---- reminders ----
    void ClearReminders();
    void DeleteReminder(int index);
    int IndexOfReminder(const TRPL_KEY& key) const;
    void AddReminder(const TReminderData& reminder);

    TKartexOpenDatabaseList* Owner = nullptr;
    bool Active = false;
    bool Destroying = false;
    bool SendClientLogs = true;
    uint16_t LoadFlags = 0;
    TSessionDbInfo DbInfo;
    TSecHideItems SecHideItems;
    // The interface the database sets for its users: 0 none (the user
    // chooses), 1 the navigation pages, 2 the menus and tool bars.
    int ImposedInterface = 0;
    TThemeCache Themes;
    std::vector<TReminderData> Reminders;
    TReminderData NextReminder;
    TBookmarkList Bookmarks;
    TPropertiesValues PropertyValues;
    TRegLists RegLists;
    TObjPropValueFlags ValueFlags;
    // The view templates of the database (query templates for object views).
    TTemplateItems TemplateItems;
    TKODNotifier Notifier;
    TKODReminderNotifier ReminderNotifier;
    TCachedIconList Icons;
    std::unique_ptr<TKX_ExInfoList> ExInfo;
    std::unique_ptr<TKX_SolutionList> Solutions;
    std::unique_ptr<TOutlSyncSetting> OutlookSetting;
    bool OutlookSettingAll = false;
    // The client log writer: packs the logs newer than the stamp and gives
    // the package (empty when there is nothing new) and the new stamp.
    std::function<std::string(const std::string& stamp, std::string& newStamp)> ClientLogPacker;
    // The client program's file version and date as setClientLogs reports them.
    std::string ClientVersionText, ClientDateText;
    std::string LinkedText;
    std::string SqlDoneText;
    // The object whose edit form is being opened (a new one, for the form window).
    TRPL_KEY FormObjectKey;
    std::unique_ptr<TObjectCMM> ObjectRequest;  // the running object request, or none

    QTimer TimerWait;       // 50 ms, one shot: tag 1 relation linked, tag 2 SQL done
    QTimer TimerReminders;  // 10 s, then 60 s (120 s while busy)
    QTimer TimerViews;      // 100 ms: tag 0 asks for template headers, tag 1 announces them
    int TimerWaitTag = 0;
    int TimerRemindersTag = 0;
    int TimerViewsTag = 0;
    // The client option RemindersShow: the reminders timer runs again only when 0.
    int RemindersShow = 0;

    std::function<void(TKartexOpenDatabase&, uint16_t set, uint16_t cleared)> OnLoadStateChange;
    std::function<void(TKartexOpenDatabase&, bool begin, bool noNewThemes)> OnThemesChange;
    std::function<void(TKartexOpenDatabase&, bool begin, bool changed, bool done)> OnIconsChange;
    // An error box of the session's own (a failed solution list, a failed object request).
    std::function<void(const std::string& text, const std::string& detail)> OnErrorBox;
    std::function<void(TKartexOpenDatabase&, bool isAdmin)> OnAdminChange;
    std::function<void(TKartexOpenDatabase&, const std::string& text)> OnObjectsRelationLinked;
    std::function<void(TKartexOpenDatabase&, const std::string& text)> OnSqlTxtDone;
    std::function<void(TKartexOpenDatabase&, const std::string& stream)> OnSqlTxtResult;
    std::function<void(TKartexOpenDatabase&, const std::string& text)> OnSqlTxtFailed;
    std::function<void(TKartexOpenDatabase&, bool named, const std::string& stream)> OnInlineDocument;
    std::function<void(TKartexOpenDatabase&)> OnShortcutsPublished;
    std::function<void(TKartexOpenDatabase&, const std::string& answer)> OnCopySecurityDone;
    std::function<void(TKartexOpenDatabase&, bool cleared, bool hasReminder)> OnRemindersChange;
    std::function<void(TKartexOpenDatabase&)> OnTemplateHeaders;
    std::function<void(const std::string& text)> OnServerError;
    // An object request chose a form: the form window opens (mode 0: a window
    // of the same object, form and user comes to the front instead); window
    // names the window that shows it, for those who listen to its events.
    std::function<int(TKartexOpenDatabase&, const TRPL_KEY& key, const std::string& params,
                      const std::string& caption, int mode, bool editable, const std::string& formUser,
                      const std::string& formLocation, const std::string& langId, QObject*& window)>
        OnOpenObjectForm;
    std::function<void(TKartexOpenDatabase&, const TRPL_KEY& key, const std::string& objectName)>
        OnNewObjectFormCancelled;

private:
    // The notification vocabulary of the session; false for a name outside it.
    bool TakeNotification(TPrcResponse& response);
    int StartObjectRequest(const std::function<void(TObjectCMM&)>& prepare);
    void ObjectRequestDone(TObjectCMM& request);
    // A running object request is cancelled and let go (freed later), so the
    // next one may start.
    void DropObjectRequest();
    void ErrorBox(const std::string& text, const std::string& detail);
    // Finished requests are freed once the call that finished them has returned.
    std::vector<std::unique_ptr<TObjectCMM>> finishedRequests_;
    void TimerWaitTimer();
    void TimerRemindersTimer();
    void TimerViewsTimer();
    void ReadDbInfo(const std::string& text, const std::optional<std::string>& stream);
    void ReadThemes(const std::string& stream);
    void ReadDeletedThemes(const std::string& stream);
    void ReadReminders(const std::string& stream);
    void ReadTemplateHeaders(const std::string& stream);
    void ReadExtendedInfo(const std::string& stream);
    void ReadSolutionList(const std::string& stream);
    void SolutionListFailed(const std::string& text);
    void ReadIcons(const std::string& stream);
    void ReadDeletedIcons(const std::string& stream);
    void IconDeleted(const std::string& text);
    void ReadOutlookSetting(const std::string& stream);
    void AddBuiltInIcons();
    void SetReminderImages();
    void IconsChange(bool begin, bool changed, bool done);
    void RestartReminders();
    void SendClientLogPackage();
    TRPL_CONN_KEY ConnKey(const TRPL_KEY& key) const;
    // The solution whose file caches are loaded; none before the first load.
    std::optional<int> cacheSolId_;
};

class TKartexOpenDatabaseList {
public:
    TKartexOpenDatabaseList();
    ~TKartexOpenDatabaseList();
    TKartexOpenDatabaseList(const TKartexOpenDatabaseList&) = delete;
    TKartexOpenDatabaseList& operator=(const TKartexOpenDatabaseList&) = delete;

    TKartexOpenDatabase* Add(std::unique_ptr<TKartexOpenDatabase> session);
    void Remove(const TKartexOpenDatabase* session);
    size_t Count() const { return sessions_.size(); }
    TKartexOpenDatabase* Session(size_t i) const { return sessions_[i].get(); }
    // The same session when it is still in the list, else nullptr.
    TKartexOpenDatabase* FindSession(const TKartexOpenDatabase* session) const;
    int IndexOfConnection(const TConnectionRec* connection, bool onlyActive) const;
    // The session of that connection (only an active one when onlyActive), or nullptr.
    TKartexOpenDatabase* FindByConnection(const TConnectionRec* connection, bool onlyActive) const;
    int IndexOfDatabase(std::string_view server, std::string_view port, std::string_view alias) const;
    // The session of a connection, created when missing, active exactly when logged in.
    TKartexOpenDatabase* GetSession(TConnectionRec* connection);
    void DeactivateConnection(const TConnectionRec* connection);
    void RemoveSession(const TConnectionRec* connection);
    void DeactivateAll();

    // solutions.xml in the cache folder: loaded into SolutionsStream, and
    // saved with the links of databases that no longer exist dropped and
    // every session's solutions written. The folder is also where the
    // sessions keep their file caches. A save, and a new session, first read
    // the file of a folder that was not loaded yet: the list never writes a
    // file it did not read (nor one that exists and cannot be read).
    void LoadSolutions(const std::string& cacheFolder);
    bool SaveSolutions(const std::string& cacheFolder);
    bool SaveSolutions() { return SaveSolutions(CacheFolder); }
    // The user key a new session's solution list starts with.
    std::string SolutionUser(const TConnectionRec& connection) const;

    // OnChange and "AfterChange" for the session.
    void RaiseChange(TKartexOpenDatabase* session);

    bool Destroying = false;
    std::string CacheFolder;
    // The folder of the sessions' bookmark files; the client's desktop folder when empty.
    std::string DesktopFolder;
    TKODListNotifier Notifier;
    TImageHeap SmallHeap{kIconSize16}, LargeHeap{kIconSize32};
    // The one shortcut tree all sessions share.
    TKX_ShortCutList ShortCuts;
    std::string LangId;
    std::string ProductId;
    std::string LoginUser;
    std::string LastServer, LastPort, LastAlias, LastUser;
    int LastSolId = 0;
    std::string SolutionsStream;
    // Raised with the session when it changed (created, made active or not).
    std::function<void(TKartexOpenDatabase*)> OnChange;
    std::function<void(TKartexOpenDatabase*)> OnBeforeDelete;

private:
    // Reads the folder's solutions.xml unless SolutionsStream holds it
    // already; sessions whose solutions did not come from the server take
    // their cached ones from it. False, nothing changed, when the file
    // exists and cannot be read.
    bool EnsureSolutionsRead(const std::string& cacheFolder);
    void ReloadSessionSolutions(bool everySession);
    void Listen(TKartexOpenDatabase* session);
    void OnSolutionListChange(TKartexOpenDatabase* session);
    void OnSolutionChange(TKartexOpenDatabase* session);
    void OnSessionExInfoLoaded(TKartexOpenDatabase* session);

    std::vector<std::unique_ptr<TKartexOpenDatabase>> sessions_;
    // The folder whose solutions.xml SolutionsStream holds; none until read.
    std::optional<std::string> solutionsFolder_;
};

// The process-wide list (made and freed by the main window); nullptr before.
TKartexOpenDatabaseList* OpenDatabases();
void SetOpenDatabases(TKartexOpenDatabaseList* list);

}  // namespace kx
