// The scheduled tasks window's task: a new one, one downloaded from the
// tree, the controls written back into a SCHED_TASK document and uploaded,
// and the test runs.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>

#include "client/core/connections/connection_rec.h"
#include "client/ui/scheduling/sched_plan_frame.h"
#include "client/ui/scheduling/sched_tasks_window.h"
#include "client/ui/templates/template_tree_frame.h"
#include "common/language/language_manager.h"
#include "common/templates/schedules/plan_code.h"
#include "common/templates/schedules/sched_task_template.h"
#include "common/text/str_utils.h"
#include "common/text/text_case.h"
#include "common/text/time_utils.h"
#include "common/ui/dialogs/message_dialog.h"

namespace kx {

namespace {

// Moves a task between the window's controls and its stored document. LoadTask fills the controls
// from a stream, SaveTask writes them into a new document and uploads it, and UploadDone settles
// whether a new task was accepted. storage_ holds the identity of the open task from load to save,
// and msgKind_ the message kind last accepted. loading_ counts nested fills of the controls, so
// each raise needs its lowering, and modified_ is cleared after a fill because filling may set it.
const char* const kMailTypes[] = {"notReaded", "notSent", "ALL"};

// "yyyy-mm-dd hh:nn:ss", the date alone when it has no time part.
std::string NextRunText(TDateTime date) {
    // A run at exactly midnight has no time part either and is written as a date.
    if (TimeOfDayMs(date) == 0) return DateTimeToIsoStr("yyyy-mm-dd", date);
    return DateTimeToIsoStr("yyyy-mm-dd hh:nn:ss", date);
}

}  // namespace

// Empties the editor and hides it. The action and message boxes, msgKind_ and the plan keep their
// values, so a caller that opens a task has to set them itself.
void TfrmSchedTasks::ClearTask() {
    ++loading_;
    editing_ = false;
    modified_ = false;
    ClearTemplateStorage(storage_, true);
    Variables.clear();
    variablesKind_ = -1;
    for (QLineEdit* e : {edName, edCathegory, edSecurity, edFilter, edDBS, edReport, edRecepients, ed_M4_RemindTo,
                         edCondition})
        e->clear();
    for (QLabel* l : {lbForApp, lbLangID, lbFilterLocation, lbFilterUser, lbDBSLocation, lbDBSUser, lbReportLocation,
                      lbReportUser})
        l->clear();
    mDescr->clear();
    mMsgText->clear();
    vstFwdList->setRowCount(0);
    cbEnabled->setChecked(true);
    chbRepeatForUsersList->setChecked(false);
    pEdit->setVisible(false);
    --loading_;
    DescribeCondition();
    UpdateCaption();
}

void TfrmSchedTasks::NewTask() {
    // Unsaved changes block a new task without a question; TaskDownloaded is where the user is
    // asked.
    if (modified_) return;
    ClearTask();
    ++loading_;
    editing_ = true;
    pEdit->setVisible(true);
    pcTask->setCurrentIndex(0);
    // UploadDone looks at this mark: only a task still marked as new reports a failed upload.
    storage_.AsNew = true;
    cbExecKind->setCurrentIndex(sekFilter);
    msgKind_ = smkText;
    cbMsgKind->setCurrentIndex(smkText);
    Plan->SetPlanCode({});
    // An empty plan has no item to edit, so a new task starts with one default item.
    Plan->AddPlan();
    ExecKindChanged();
    --loading_;
    // Adding the plan item and changing the kinds count as edits, so the mark is cleared after
    // them.
    modified_ = false;
    edName->setFocus();
    UpdateCaption();
}

void TfrmSchedTasks::TaskDownloaded(const std::string& stream) {
    if (modified_) {
        const int answer = AskSave(LangConst("MSG_SAVE_CHANGES"));
        if (answer == IDCANCEL) return;
        // The downloaded stream is dropped here: the edited task is saved and the tree is sent
        // back to the location it had before the save. A refusal to save falls through to loading
        // the stream.
        if (answer == IDYES) {
            const std::string location = storage_.Location;
            SaveTask(false);
            TemplateTree->SelectTemplate(location);
            return;
        }
        modified_ = false;
    }
    LoadTask(stream);
}

void TfrmSchedTasks::LoadTask(const std::string& stream) {
    try {
        ClearTask();
        TScheduledTaskTemplate task;
        task.LoadFromStream(stream, false);
        // A stream without a root leaves the editor empty and hidden. The return comes before
        // loading_ is raised, so the count stays even.
        if (!task.HasRoot()) return;
        ++loading_;
        editing_ = true;
        pEdit->setVisible(true);
        const TTemplateHeader header = task.GetHeader();
        storage_ = task.GetStorage();
        // The task came from the tree, so it is not new and a later upload is not treated as a
        // first one.
        storage_.AsNew = false;
        edName->setText(QString::fromStdString(header.Name));
        edCathegory->setText(QString::fromStdString(header.Cathegory));
        mDescr->setPlainText(QString::fromStdString(header.Description));
        edSecurity->setText(QString::fromStdString(storage_.User));
        cbEnabled->setChecked(IsSchedTaskEnabled(storage_.Attr));
        lbForApp->setText(QString::fromStdString(header.For));
        lbLangID->setText(QString::fromStdString(header.LangID));
        const int kind = task.GetTaskKind();
        const TTemplateStorage part = task.GetTaskStorage();
        if (kind == tkFilter || kind == tkDBSetup) {
            const bool filter = kind == tkFilter;
            cbExecKind->setCurrentIndex(filter ? sekFilter : sekDBSetup);
            (filter ? edFilter : edDBS)->setText(QString::fromStdString(task.GetTaskTitle()));
            (filter ? lbFilterLocation : lbDBSLocation)->setText(QString::fromStdString(part.Location));
            (filter ? lbFilterUser : lbDBSUser)->setText(QString::fromStdString(part.User));
        } else {
            cbExecKind->setCurrentIndex(sekMessageOnly);
        }
        // A kind outside 0 to 5 is pulled to the nearer end, so 7 becomes 5, and the box gets an
        // index in that range.
        msgKind_ = std::clamp(task.GetMessageKind(), 0, 5);
        cbMsgKind->setCurrentIndex(msgKind_);
        if (msgKind_ == smkText) mMsgText->setPlainText(QString::fromStdString(task.GetMessageText()));
        if (msgKind_ == smkReport) {
            const TTemplateStorage report = task.GetReportStorage();
            edReport->setText(QString::fromStdString(task.GetReportTitle()));
            lbReportLocation->setText(QString::fromStdString(report.Location));
            lbReportUser->setText(QString::fromStdString(report.User));
        }
        chbRepeatForUsersList->setChecked(task.HasMailList());
        edCondition->setText(QString::fromStdString(task.GetCondition()));
        std::string www, service, remindTo;
        task.GetCheckWWW(www, service, remindTo);
        ed_M4_RemindTo->setText(QString::fromStdString(remindTo));
        edRecepients->setText(QString::fromStdString(task.GetRecipients()));
        LoadMailList(task);
        // Runs once the kinds are set, since it fits the pages to them and may turn a message kind
        // the action does not allow into text.
        ExecKindChanged();
        // Reads the location and user labels, so they must be filled by now. The condition is
        // described at once with what is known and again when the answer arrives.
        RequestConditionVariables();
        DescribeCondition();
        Plan->SetPlanCode(task.GetPlan());
        --loading_;
        modified_ = false;
        UpdateCaption();
    } catch (const std::exception& e) {
        // The exception may come before or after the raise above, so the count is set to zero
        // outright instead of being lowered.
        loading_ = 0;
        ShowMessage(0, LangConst("MT_COMMONERROR"), e.what());
    }
}

void TfrmSchedTasks::LoadMailList(TScheduledTaskTemplate& task) {
    // Called for what it does to the task, its result being unused; the list is read from MailList
    // afterwards.
    task.GetMailList();
    const TUserMailList& list = task.MailList();
    vstFwdList->setRowCount(0);
    // Type 2 is a list given by an SQL query, which has no rows; any other type is shown as users
    // in the table.
    if (list.ListType == 2) {
        mFwdSQL->setPlainText(QString::fromStdString(list.SQL));
        pcUsersList->setCurrentIndex(1);
        return;
    }
    pcUsersList->setCurrentIndex(0);
    for (const TUserMailItem& item : list.Items) AddUserRow(item.UserName, item.GetEmails(), item.MailType);
    SortUserRows();
}

// The name without Czech diacritics, then " 2", " 3", ... while the tree
// holds a template of that location.
std::string TfrmSchedTasks::FreeLocation(const std::string& name) const {
    std::string base = name;
    RemoveDiacritics(base);
    std::string location = base;
    // The first repeat is numbered 2: with "Stock" and "Stock 2" both in the tree, the result is
    // "Stock 3".
    for (int n = 2; TemplateTree->FindTemplateNode(location, {}); ++n) location = base + " " + std::to_string(n);
    return location;
}

// Builds the document from scratch out of the controls and uploads it. A test saves the task as
// well; it differs in the next run written to the header and in TimerWaitTag.
void TfrmSchedTasks::SaveTask(bool test) {
    try {
        TScheduledTaskTemplate task;
        TTemplateHeader header;
        header.Kind = tkSchedTask;
        header.LangID = lbLangID->text().toStdString();
        header.For = lbForApp->text().toStdString();
        header.Cathegory = edCathegory->text().toStdString();
        header.Name = edName->text().toStdString();
        // The pair "\r\n" goes first, so that it becomes one space; replacing "\n" first would
        // leave the "\r" behind.
        header.Description = ReplaceAll(ReplaceAll(mDescr->toPlainText().toStdString(), "\r\n", " "), "\n", " ");
        storage_.User = edSecurity->text().toStdString();
        // The location is chosen once, at the first save. Renaming a task later changes its header
        // but not where it is stored.
        if (storage_.Location.empty()) storage_.Location = FreeLocation(header.Name);
        storage_.Attr = SchedTaskAttr(storage_.Attr, cbEnabled->isChecked());
        // A test keeps the current time as the next run. Otherwise this is the moment from which
        // the plan is searched, and a plan that throws gives 0 and an empty text.
        TDateTime date = Now();
        if (!test) {
            try {
                GetNearestPlanDate(Plan->GetPlanCode(), date);
            } catch (const std::exception&) {
                date = 0;
            }
        }
        header.Special = date != 0 ? NextRunText(date) : std::string();
        task.SetHeader(header);
        task.SetStorage(storage_);
        task.SetPlan(Plan->GetPlanCode());
        const int exec = cbExecKind->currentIndex();
        if (exec == sekFilter || exec == sekDBSetup) {
            const bool filter = exec == sekFilter;
            task.SetTaskKind(filter ? tkFilter : tkDBSetup);
            TTemplateStorage part;
            part.Location = (filter ? lbFilterLocation : lbDBSLocation)->text().toStdString();
            part.User = (filter ? lbFilterUser : lbDBSUser)->text().toStdString();
            task.SetTaskStorage(part);
            task.SetTaskTitle((filter ? edFilter : edDBS)->text().toStdString());
        } else {
            task.SetTaskKind(0);
        }
        switch (msgKind_) {
        case smkText:
            task.SetMessageKind(smkText);
            task.SetMessageText(mMsgText->toPlainText().toStdString());
            break;
        case smkFilter: task.SetMessageKind(smkFilter); break;
        case smkReport: {
            task.SetMessageKind(smkReport);
            TTemplateStorage report;
            report.Location = lbReportLocation->text().toStdString();
            report.User = lbReportUser->text().toStdString();
            task.SetReportStorage(report);
            task.SetReportTitle(edReport->text().toStdString());
            break;
        }
        case smkUpdates:
            // Updates and forwarding stand without an action, so a kind set above from the action
            // box is taken back.
            task.SetTaskKind(0);
            task.SetMessageKind(smkUpdates);
            task.SetCheckWWW({}, {}, ed_M4_RemindTo->text().toStdString());
            break;
        case smkForward:
            task.SetTaskKind(0);
            task.SetMessageKind(smkForward);
            SaveMailList(task);
            break;
        default: task.SetMessageKind(smkNone);
        }
        // These message kinds have recipients of their own choice: either the users list or the
        // typed addresses is stored, not both.
        if (msgKind_ >= smkText && msgKind_ <= smkReport) {
            if (chbRepeatForUsersList->isChecked()) {
                SaveMailList(task);
            } else {
                const std::string recipients = SchedRecipientsText(edRecepients->text().toStdString());
                task.SetRecipients(recipients);
                // The field then shows the recipients as stored, with blanks trimmed and empty
                // entries gone.
                edRecepients->setText(QString::fromStdString(recipients));
            }
            if (exec != sekMessageOnly) task.SetCondition(edCondition->text().toStdString());
        }
        const std::string stream = task.SaveToStream();
        TimerWaitTag = test ? 1 : 0;
        const std::string location = storage_.Location;
        TemplateTree->UploadTemplate(storage_, stream,
                                     [this, location](TfrmTemplTree&, const TTemplateStorage& s, const std::string& text,
                                                      bool ok) { UploadDone(s, text, ok); });
        // The editor counts as saved from here on; UploadDone sets the mark again when a new task
        // is refused.
        modified_ = false;
        UpdateCaption();
    } catch (const std::exception& e) {
        ShowMessage(0, LangConst("MT_COMMONERROR"), e.what());
    }
}

void TfrmSchedTasks::SaveMailList(TScheduledTaskTemplate& task) {
    TUserMailList& list = task.MailList();
    list.Clear();
    // Forwarding takes the table whichever page is chosen, in line with ShowMessagePages, which
    // hides the SQL page for it.
    if (pcUsersList->currentIndex() == 0 || msgKind_ == smkForward) {
        list.ListType = 1;
        for (int row = 0; row < vstFwdList->rowCount(); ++row) {
            QTableWidgetItem* user = vstFwdList->item(row, 0);
            if (!user || user->text().trimmed().isEmpty()) continue;
            // Names are put in capitals before the search, so rows "novak" and "NOVAK" become one
            // entry with the addresses of both and the mail type of the later row.
            user->setText(user->text().toUpper());
            const std::string name = user->text().toStdString();
            TUserMailItem* item = list.FindUser(name);
            if (!item) {
                list.Items.emplace_back();
                item = &list.Items.back();
                item->UserName = name;
            }
            item->MailType = static_cast<uint8_t>(user->data(Qt::UserRole).toInt());
            if (QTableWidgetItem* mails = vstFwdList->item(row, 1)) item->AddEmails(mails->text().toStdString());
        }
    } else {
        list.ListType = 2;
        list.SQL = mFwdSQL->toPlainText().toStdString();
    }
    task.SaveMailList();
}

void TfrmSchedTasks::UploadDone(const TTemplateStorage& storage, const std::string& text, bool ok) {
    // An answer for a task that is no longer open, or for one already stored before, changes
    // nothing here.
    if (storage.Location != storage_.Location || !storage_.AsNew) return;
    if (!ok) {
        // AsNew stays set after a failure, so the next save is again treated as that of a new
        // task.
        modified_ = true;
        msgKindBox_ = 3;
        msgText_ = "Uložení naplánované úlohy pod názvem \"" + storage_.Location +
                   "\" se nezdařilo\\n je duplicitní jméno šablony, použijte jiné.";
        msgDetail_ = text;
        TimerMsg->start();
        UpdateCaption();
        return;
    }
    storage_.AsNew = false;
}

void TfrmSchedTasks::CancelTask() {
    // Cleared first, or the download below would end in the question whether to save the changes
    // being thrown away.
    modified_ = false;
    if (!storage_.Location.empty() && TemplateTree->FindTemplateNode(storage_.Location, {})) {
        TemplateTree->SelectTemplate(storage_.Location);
        TemplateTree->DownloadTemplate();
    } else {
        // A task the tree does not hold has nothing to go back to, so the editor is emptied.
        ClearTask();
    }
}

void TfrmSchedTasks::TestTemplate() {
    if (!GetConnection() || storage_.Location.empty()) return;
    SendCommand("schedForceCheck",
                "activeonly=1,SOL_ID=" + std::to_string(GetSolId()) + ",\"location=" + storage_.Location + "\"");
}

void TfrmSchedTasks::Test() {
    // An open task with a name is saved first, and SaveTask sets TimerWaitTag to 1 itself.
    // Otherwise the waiting timer is started directly.
    if (editing_ && !edName->text().isEmpty()) {
        SaveTask(true);
        return;
    }
    TimerWaitTag = 1;
    TimerWait->start();
    UpdateActions();
}

void TfrmSchedTasks::ExecKindChanged() {
    const int exec = cbExecKind->currentIndex();
    // During a load the variables are left alone. When the user changes the action they belong to
    // the old one, and -1 makes TakeConditionVariables drop an answer still on its way.
    if (loading_ == 0) {
        Variables.clear();
        variablesKind_ = -1;
    }
    pcAction->setCurrentIndex(std::clamp(exec, 0, 2));
    // A filter message needs a filter action, and no message at all needs some action; both fall
    // back to text, which goes with every action. Updates and forwarding are left as chosen.
    if (!SchedMessageKindAllowed(msgKind_, exec) && (msgKind_ == smkFilter || msgKind_ == smkNone)) {
        msgKind_ = smkText;
        cbMsgKind->setCurrentIndex(smkText);
    }
    ShowMessagePages();
    SetModified();
}

void TfrmSchedTasks::MsgKindChosen(int index) {
    if (!SchedMessageKindAllowed(index, cbExecKind->currentIndex())) {
        // msgKind_ still holds the last accepted kind, so the box goes back to it.
        cbMsgKind->setCurrentIndex(msgKind_);
        return;
    }
    msgKind_ = index;
    ShowMessagePages();
    SetModified();
}

void TfrmSchedTasks::ShowMessagePages() {
    // Raised because the boxes set below are changed by the code, not by the user.
    ++loading_;
    switch (msgKind_) {
    case smkText: pcMessage->setCurrentIndex(0); break;
    case smkReport: pcMessage->setCurrentIndex(2); break;
    case smkUpdates: pcMessage->setCurrentIndex(3); break;
    // A filter message, forwarding and no message share this page.
    default: pcMessage->setCurrentIndex(1);
    }
    // Updates have no users list and forwarding has no other recipients, so the box is set to
    // match and locked.
    const bool fixedRepeat = msgKind_ == smkUpdates || msgKind_ == smkForward;
    chbRepeatForUsersList->setEnabled(!fixedRepeat);
    if (msgKind_ == smkUpdates) chbRepeatForUsersList->setChecked(false);
    if (msgKind_ == smkForward) chbRepeatForUsersList->setChecked(true);
    pcRecipients->setVisible(msgKind_ != smkUpdates && msgKind_ != smkNone);
    const bool usersList = msgKind_ == smkForward || chbRepeatForUsersList->isChecked();
    pcRecipients->setCurrentIndex(usersList ? 1 : 0);
    // Reminders go forward to a fixed list only.
    pcUsersList->setTabVisible(1, msgKind_ != smkForward);
    if (msgKind_ == smkForward) pcUsersList->setCurrentIndex(0);
    pcTask->setTabVisible(4, cbExecKind->currentIndex() != sekMessageOnly && msgKind_ != smkNone);
    --loading_;
}

// Opens the chooser at the current template and takes over title, location and user together. When
// the user cancels, none of the three changes.
void TfrmSchedTasks::PickTemplate(int kinds, QLineEdit* edit, QLabel* location, QLabel* user) {
    TTemplateStorage storage;
    storage.Location = location->text().toStdString();
    storage.User = user->text().toStdString();
    TTemplateHeader header;
    if (!ChooseTemplate(kinds, storage, header)) return;
    // A database setup is shown by its description, other kinds by category and name, as in
    // "Stock\\Daily", or by the name alone without a category.
    const bool dbSetup = kinds == TemplateKindBit(tkDBSetup);
    const std::string shown = dbSetup ? header.Description
                                      : (header.Cathegory.empty() ? header.Name : header.Cathegory + "\\" + header.Name);
    edit->setText(QString::fromStdString(shown));
    location->setText(QString::fromStdString(storage.Location));
    user->setText(QString::fromStdString(storage.User));
    // Comes after the labels are set, since the request reads them. A report adds no variables, so
    // choosing one asks for nothing.
    if (edit == edFilter || edit == edDBS) RequestConditionVariables();
    SetModified();
}

}  // namespace kx
