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
#include <string>
#include <vector>

#include "client/core/base_data_cmm.h"
#include "client/core/prop_value_cache.h"
#include "client/core/session_info.h"
#include "client/core/user_record_lists.h"

namespace kx {

struct TConnectionRec;
class TKartexOpenDatabaseList;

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
    // The active solution id as requests carry it ("" when none).
    virtual std::string GetSolId() const { return SolId; }
    int GetSecurityLevel() const { return DbInfo.SecurityLevel; }
    bool IsSecHidden(std::string_view name) const { return kx::IsSecHidden(SecHideItems, DbInfo, name); }

    // ---- requests ----
    void LoadThemes();
    void LoadDBInfo();
    void RequestReminders(bool all);
    // -1 and nothing sent for an empty text.
    int SendSqlTxt(const std::string& text);
    void LinkObjectsRelation(const TRPL_KEY& from, const TRPL_KEY& to, const TRPL_KEY& relation);
    void RequestTemplateHeaders(const std::string& params);

    // ---- reminders ----
    void ClearReminders();
    void DeleteReminder(int index);
    int IndexOfReminder(const TRPL_KEY& key) const;
    void AddReminder(const TReminderData& reminder);

    TKartexOpenDatabaseList* Owner = nullptr;
    bool Active = false;
    bool Destroying = false;
    bool SendClientLogs = true;
    std::string SolId;
    uint16_t LoadFlags = 0;
    TSessionDbInfo DbInfo;
    TSecHideItems SecHideItems;
    TThemeCache Themes;
    std::vector<TReminderData> Reminders;
    TReminderData NextReminder;
    TPropertiesValues PropertyValues;
    TRegLists RegLists;
    TObjPropValueFlags ValueFlags;
    TTemplatesArr TemplateHeaders;
    std::string LinkedText;
    std::string SqlDoneText;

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

private:
    // The notification vocabulary of the session; false for a name outside it.
    bool TakeNotification(TPrcResponse& response);
    void TimerWaitTimer();
    void TimerRemindersTimer();
    void TimerViewsTimer();
    void ReadDbInfo(const std::string& text, const std::optional<std::string>& stream);
    void ReadThemes(const std::string& stream);
    void ReadDeletedThemes(const std::string& stream);
    void ReadReminders(const std::string& stream);
    void ReadTemplateHeaders(const std::string& stream);
    void RestartReminders();
};

class TKartexOpenDatabaseList {
public:
    TKartexOpenDatabaseList() = default;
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
    // saved with the links of databases that no longer exist dropped.
    void LoadSolutions(const std::string& cacheFolder);
    bool SaveSolutions(const std::string& cacheFolder);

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
    std::vector<std::unique_ptr<TKartexOpenDatabase>> sessions_;
};

// The process-wide list (made and freed by the main window); nullptr before.
TKartexOpenDatabaseList* OpenDatabases();
void SetOpenDatabases(TKartexOpenDatabaseList* list);

}  // namespace kx
