#pragma once
// TfrmReminders: the due reminders of one session and what the user does
// with them: open the object or command a reminder refers to, postpone it,
// mark it read, write or change one, go to its object. Two presentations by
// the client option RemindersKind: a small list window (0), or alert popups
// near the notification area (any other value). The window holds no
// reminders of its own: it shows the session's reminder cache by index.
#include <QPointer>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

#include "client/core/session/session_info.h"
#include "client/ui/framework/qvc_form.h"

class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class QSoundEffect;
class QTreeWidget;

namespace kx {

class TReminderAlertPopup;

class TfrmReminders : public TQVC_Form {
    Q_OBJECT
public:
    // Shows an object in the main window: (connection, object key, 1).
    using TGotoHandler = std::function<void(TConnectionRec*, const TRPL_KEY&, int)>;

    explicit TfrmReminders(bool alerts, QWidget* parent = nullptr);
    ~TfrmReminders() override;

    std::string ClassName() const override { return "TfrmReminders"; }
    int GetOpenSecurityLevel() const override { return 0; }
    int GetEditSecurityLevel() const override { return 0; }
    void ProcessCommand(TPrcResponse& response) override;
    void AfterLanguageChange() override;

    bool Alerts() const { return alerts_; }
    // Shows the session's cache again.
    void Fill();
    void ClearContent();
    // The cache index of the reminder the user acts on, or -1.
    int SelectedReminderIndex(bool withObject) const;
    std::vector<TReminderData>* Cache() const;

    void Open();
    void Again(int interval = -1);
    void MarkReaded();
    void New();
    void Edit();
    void Goto();
    void UpdateActions();
    // The alert popup's step from one reminder to another.
    void MessageChanged();
    void RebuildAlertMessages();
    void PlaceAlerts();
    void ShowAlerts();

    TGotoHandler GotoHandler;
    // The clocks: the time and the milliseconds of a tick count.
    std::function<TDateTime()> Clock;
    std::function<int64_t()> Ticks;
    // Asks whether a command another user wrote may run; the box shows it.
    std::function<bool(const std::string& command)> ConfirmCommand;
    // The dialog of a new or changed reminder (the reminder dialog unless set).
    std::function<bool(int dbVersion, TReminderData& reminder, bool editing)> ReminderDialog;
    // Refusals of the window's changes, as the errors list got them.
    std::vector<std::string> ErrorLines;
    bool IconsPending = false;
    std::vector<TRPL_KEY> PendingIcons;
    QTimer TimerIcons;

    QTreeWidget* vstItems = nullptr;
    QLabel *imgIcon = nullptr, *lbTitle = nullptr, *lbNote = nullptr, *lbAgain = nullptr;
    QComboBox* cbAgain = nullptr;
    QPushButton *sbAgain = nullptr, *sbOpen = nullptr, *sbRemove = nullptr, *sbNew = nullptr, *sbEdit = nullptr,
                *sbClose = nullptr;
    QMenu* pumItems = nullptr;
    QMenu* miAgain = nullptr;
    QAction *acOpen = nullptr, *acAgain = nullptr, *acMarkReaded = nullptr, *acNew = nullptr, *acEdit = nullptr,
            *acGoto = nullptr;
    TReminderAlertPopup* aaReminders = nullptr;

protected:
    // The alert form is never shown itself: closing it takes its popup away.
    void DoClose(TCloseAction& action) override;

private:
    void Build();
    void BuildMenu();
    void ShowDetail();
    void RemoveSelected();
    void SendSql(const std::string& sql);
    void Broadcast();
    void AfterRemoval();
    void FillAlertMessage(size_t message, int index, const TReminderData& reminder);
    void RemoveAlertMessage(int position);
    void ClearAlertMessages();
    void PlaySound();
    void BringProgramToFront();
    TDateTime NowValue() const { return Clock ? Clock() : Now(); }

    bool alerts_;
    int lastActive_ = -1;
    int64_t lastChange_ = 0;
    int sqlPending_ = 0;
    QSoundEffect* sound_ = nullptr;
};

// The operations the main window calls.
void ShowRemindersWindow(TConnectionRec* connection, bool refreshOnly, TfrmReminders::TGotoHandler gotoHandler,
                         QWidget* owner);
void RefreshRemindersWindow(TConnectionRec* connection);
// Every window with null, else the connection's; the reminder dialog too.
void CloseReminderWindows(TConnectionRec* connection);
TfrmReminders* FindRemindersWindow(TConnectionRec* connection);
// The open reminders windows, the newest first.
std::vector<TfrmReminders*> RemindersWindows();
// Set while popups appear: the main window keeps its place in the Z order.
bool& KeepMainWindowZOrder();

}  // namespace kx
