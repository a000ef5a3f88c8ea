#pragma once
// TfrmReminders4: the document window of a 4.x database in which a user
// manages every message that concerns him (reminders to himself, sent and
// received messages): reading, writing, postponing, marking read or unread,
// deleting, their history of changes, row conditions and the command a
// message carries. The window of the command "system.showReminders".
#include <QTimer>

#include <memory>
#include <string>
#include <vector>

#include "client/core/reminders/reminder_conditions.h"
#include "client/core/reminders/reminder_records.h"
#include "client/ui/framework/qvc_form.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace kx {

class TDateTimePickerEx;

class TfrmReminders4 : public TQVC_Form {
    Q_OBJECT
    Q_PROPERTY(int cbAgain_ItemIndex READ AgainIndex WRITE SetAgainIndex)
    Q_PROPERTY(QString RowFilter READ RowFilter WRITE SetRowFilter)
public:
    explicit TfrmReminders4(QWidget* parent = nullptr);
    ~TfrmReminders4() override;

    std::string ClassName() const override { return "TfrmReminders4"; }
    int GetOpenSecurityLevel() const override { return 0; }
    int GetEditSecurityLevel() const override { return 0; }
    void DoRefreshEvent(const TRefreshEvent& event, int eventId, int& status) override;
    bool HandlesOwnRefresh() const override { return true; }
    void ApplyCommand() override;
    bool CanReuseForCommand(const TOMS_Request&) const override { return true; }
    bool AcceptsCommand(std::string_view name) const override;
    std::string GetHelpTopic(const std::string& topic) const override;
    int GetRequesterFlag() const override { return 1; }
    void SetConnection(TConnectionRec* connection) override;
    void ProcessCommand(TPrcResponse& response) override;
    void ProcessStream(TPrcResponse& response) override;
    void GetDesktopProperties(StringList& paths, bool& isVisible) override;
    void AfterLanguageChange() override;

    int AgainIndex() const;
    void SetAgainIndex(int index);
    QString RowFilter() const;
    void SetRowFilter(const QString& text);

    // The list's answer and the history's (also for tests).
    void FillList(const std::string& dataset);
    void FillUsers(const std::string& dataset);
    void FillHistory(const std::string& dataset);

    // The actions.
    void Again();
    void MarkReaded();
    void Remove();
    void New();
    void Post();
    void Cancel();
    void Refresh();
    void Open();
    void TreeOptions();
    void UpdateActions();
    void UpdateActionsAfterAnswer();

    // The record and flags of a list row; the rows an action works on.
    TReminderData& RecordOf(QTreeWidgetItem* item);
    reminders4::TReminderFlags FlagsOf(QTreeWidgetItem* item);
    std::vector<QTreeWidgetItem*> ActionRows() const;
    bool Editing() const { return new_ || changed_; }
    std::string UserName() const;

    QToolButton *btnAgain = nullptr, *btnNew = nullptr, *btnRemove = nullptr, *btnMarkReaded = nullptr,
                *btnRefresh = nullptr, *btnTreeOptions = nullptr;
    QComboBox* cbAgain = nullptr;
    QTreeWidget* vstItems = nullptr;
    QTabWidget* pgDetail = nullptr;
    QLineEdit* edSubject = nullptr;
    QLabel* dtpSent = nullptr;
    TDateTimePickerEx* dtpDeliverAt = nullptr;
    QLabel* lbReceiveInfo = nullptr;
    QPlainTextEdit* mBody = nullptr;
    QComboBox* edUsers = nullptr;
    QComboBox* cbDestSolution = nullptr;
    QLineEdit* edActionOMS = nullptr;
    QToolButton *btnOpen = nullptr, *btnPost = nullptr, *btnCancel = nullptr;
    QTreeWidget* vstHistory = nullptr;
    QTimer TimerHistory;
    THeadConditionsList Conditions;
    // The refusals of the window's changes, as the errors list got them.
    std::vector<std::string> ErrorLines;

private:
    void Build();
    void BuildDetail();
    QTreeWidgetItem* AddRow(const TReminderData& record);
    void ShowRow(QTreeWidgetItem* item);
    void ShowDetail();
    void LockEditors(bool locked);
    void Edited();
    void RequestHistory();
    void SendSql(const std::string& sql);
    void ReportError(const std::string& text);
    void SendList();
    void BroadcastChange();
    // The session's cached copy of a message, when it has one.
    void ApplyToCache(const TReminderData& record);
    std::vector<TReminderData> ReadRows(const std::string& dataset, bool history) const;

    bool new_ = false, changed_ = false, filling_ = false;
    bool readChecked_ = false;  // how acMarkReaded shows
    int sqlPending_ = 0;        // changes sent and not yet answered
    TReminderData focusedCopy_;
    reminders4::TReminderFlags focusedFlags_ = 0;
    int wantedHistory_ = -1, requestedHistory_ = -1;
    QTreeWidgetItem* focused_ = nullptr;
};

}  // namespace kx
