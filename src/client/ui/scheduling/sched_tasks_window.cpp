// The scheduled tasks window: its controls, actions, caption, rights,
// connection and the server's answers.
#include "client/ui/scheduling/sched_tasks_window.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "client/core/connections/connection_rec.h"
#include "client/core/net/prc_response.h"
#include "client/core/connections/connection_data.h"
#include "client/ui/connections/client_data_module.h"
#include "client/ui/framework/requester_link.h"
#include "client/ui/main/main_form.h"
#include "client/ui/scheduling/sched_plan_dialog.h"
#include "client/ui/scheduling/sched_plan_frame.h"
#include "client/ui/scheduling/scheduler_log_window.h"
#include "client/ui/templates/template_popup.h"
#include "client/ui/templates/template_tree_frame.h"
#include "common/language/language_manager.h"
#include "common/text/text_case.h"
#include "common/ui/dialogs/message_dialog.h"

namespace kx {

namespace {

// Builds the window and carries its state from the user's edits and the server's answers to the
// caption and the actions. Edits end in SetModified, which is deaf while loading_ is above zero or
// no task is edited, and which refreshes the caption and through it the enabled actions. Saving is
// finished later: an upload's end starts TimerWait, and WaitDone then does what TimerWaitTag asks,
// 1 for a forced check and -1 for closing the window. Dialogs are called through function members
// that the constructor fills. The users are loaded through a requester of their own, apart from
// the window's other answers.
constexpr const char* kUsersSql =
    "select su.USER_NAME, su.NAME, op_email.DATA as EMAIL from SECURITY_USERS su left outer join OBJECT_PROPS "
    "op_email on op_email.OBJECT_ID=su.OBJECT_ID and op_email.PROPERTY_ID=-56 where   su.FLAG_GROUP=0 order by "
    "su.USER_NAME";

// Fills the SQL box at the start and is appended on request. Each property is a row of
// OBJECT_PROPS, hence the two joins; an object lacking either property drops out by the inner
// join, and one with an empty value by the coalesce tests.
constexpr const char* kSampleSql =
    "-- uživatelé (vlastnost -196) a jejich e-maily (vlastnost -56) z tříd zaměstnanců (-263) řešení 427\n"
    "select u.DATA as USER_NAME, e.DATA as EMAIL_TO\n"
    "from OBJECTS o\n"
    "join OBJECT_PROPS u on u.OBJECT_ID = o.OBJECT_ID and u.PROPERTY_ID = -196\n"
    "join OBJECT_PROPS e on e.OBJECT_ID = o.OBJECT_ID and e.PROPERTY_ID = -56\n"
    "where o.CSOL_ID = 427 and o.CLASS_ID = -263\n"
    "  and coalesce(u.DATA, '') <> '' and coalesce(e.DATA, '') <> ''\n";

// Returns the widget with its own type, so it can be created, named and stored in one expression.
template <class T>
T* TaskNamed(T* widget, const char* name, const char* accessible = nullptr) {
    widget->setObjectName(name);
    if (accessible) widget->setAccessibleName(QString::fromUtf8(accessible));
    return widget;
}

// The component name is both the key of the text and the object name, by which SetConnection later
// finds lbSecurity.
QLabel* Caption(const char* component, const char* def) {
    auto* label = new QLabel(QString::fromStdString(SchedTaskText(component, def)));
    label->setObjectName(component);
    return label;
}

}  // namespace

std::string SchedTaskText(const char* component, const char* def) {
    return LangComponentProperty("TfrmSchedTasks", component, "Caption", def);
}

// The order matters: the toolbar and the user list take the actions, the tree needs its panel and
// the status bar, BindDrops needs the edits, and TranslateTexts touches the tree's actions as well
// as the pages.
TfrmSchedTasks::TfrmSchedTasks(QWidget* parent)
    : TQVC_Form(parent), TimerWait(new QTimer(this)), TimerMsg(new QTimer(this)) {
    setObjectName("frmSchedTasks");
    CreateActions();
    CreateLayout();
    mFwdSQL->setPlainText(kSampleSql);
    TTemplTreeSettings settings;
    settings.Kinds = TemplateKindBit(tkSchedTask);
    settings.StatusBar = StatusBar;
    // The icons belong to the main form's data module; without either of them the tree keeps the
    // settings' default images.
    if (TfrmMain* main = frmMain(); main && main->DataModule()) settings.Images = &main->DataModule()->ilTemplates16;
    TemplateTree = new TfrmTemplTree(this, settings, pTemplates);
    BindTree();
    // Page 1 is the plan page, which CreateLayout leaves with an empty layout for this frame;
    // moving the tabs means changing this index.
    Plan = new TfrmSchedPlan(pcTask->widget(1));
    pcTask->widget(1)->layout()->addWidget(Plan);
    Plan->SetNearDateFormat(SchedNearDateFormat());
    Plan->OnPlanModified = [this] { SetModified(); };
    TimerWait->setSingleShot(true);
    // Starting a running timer restarts its 200 ms, so the tree's upload callback and the server's
    // templateUploaded close together lead to one WaitDone.
    TimerWait->setInterval(200);
    connect(TimerWait, &QTimer::timeout, this, [this] { WaitDone(); });
    TimerMsg->setSingleShot(true);
    TimerMsg->setInterval(10);
    // Shows the stored message from the event loop, after the code that started the timer has
    // returned.
    connect(TimerMsg, &QTimer::timeout, this, [this] { ShowMessage(msgKindBox_, msgText_, msgDetail_); });
    // Kind 1 is a warning, 3 an information, and anything else, such as the 0 passed by
    // ProcessCommand, an error.
    ShowMessage = [](int kind, const std::string& text, const std::string& detail) {
        MsgDlg(kind == 1 ? mtWarning : kind == 3 ? mtInformation : mtError, text, detail);
    };
    AskSave = [](const std::string& text) {
        // Three answers are needed: DoClose tells apart saving, dropping the changes and staying
        // open.
        return MsgBox(text, LangConst("MT_QUESTION"), MB_YESNOCANCEL | MB_ICONQUESTION);
    };
    OpenSchedulerLog = [](TConnectionRec* connection) { ShowSchedulerLog(connection); };
    AskYesNo = [](const std::string& text) {
        return MsgBox(text, LangConst("MT_QUESTION"), MB_YESNO | MB_ICONQUESTION) == IDYES;
    };
    // The picker's area lies to the lower left of the button.
    ChooseTemplate = [this](int kinds, TTemplateStorage& storage, TTemplateHeader& header) {
        const QPoint at = QCursor::pos();
        // With the cursor at (900, 300) the area starts at (500, 300) and is 400 wide and high, so
        // its right edge meets the cursor.
        return SelectTemplateFromPopup(GetConnection(), QRect(at - QPoint(400, 0), QSize(400, 400)),
                                       static_cast<TTemplateKinds>(kinds), {}, {}, storage, header, true);
    };
    BindDrops();
    TranslateTexts();
    ClearTask();
    resize(900, 560);
}

TfrmSchedTasks::~TfrmSchedTasks() {
    // The socket holds handlers bound to this window, so they must be taken off before the window
    // is gone.
    ReleaseUsersRequester();
    TimerWait->stop();
    TimerMsg->stop();
}

void TfrmSchedTasks::CreateActions() {
    const auto action = [this](const char* name) {
        auto* a = new QAction(this);
        a->setObjectName(name);
        // Adding the action to the window makes its shortcut work wherever the focus is inside it,
        // not just through the toolbar.
        addAction(a);
        return a;
    };
    acPost = action("acPost");
    // The shortcut obeys the enabled state set by UpdateActions, so it does nothing while there is
    // nothing to save.
    acPost->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    acCancel = action("acCancel");
    acTest = action("acTest");
    acTestTemplate = action("acTestTemplate");
    acSchedulerLog = action("acSchedulerLog");
    acSrcDB = action("acSrcDB");
    acInsertUser = action("acInsertUser");
    acDeleteUser = action("acDeleteUser");
    connect(acInsertUser, &QAction::triggered, this, [this] { InsertUserRow(); });
    connect(acDeleteUser, &QAction::triggered, this, [this] { DeleteUserRows(); });
    connect(acPost, &QAction::triggered, this, [this] { SaveTask(false); });
    connect(acCancel, &QAction::triggered, this, [this] { CancelTask(); });
    connect(acTest, &QAction::triggered, this, [this] { Test(); });
    connect(acTestTemplate, &QAction::triggered, this, [this] { TestTemplate(); });
    connect(acSchedulerLog, &QAction::triggered, this, [this] {
        // Both are tested at the click, since the connection can change after the action is bound.
        if (GetConnection() && OpenSchedulerLog) OpenSchedulerLog(GetConnection());
    });
    connect(acSrcDB, &QAction::triggered, this, [this] { PopupSourceDatabases(QCursor::pos()); });
}

void TfrmSchedTasks::CreateLayout() {
    auto* layout = new QVBoxLayout(this);
    tbMain = TaskNamed(new QToolBar(this), "tbMain");
    layout->addWidget(tbMain);
    auto* splitter = new QSplitter(this);
    pTemplates = TaskNamed(new QWidget, "pTmpl");
    new QVBoxLayout(pTemplates);
    splitter->addWidget(pTemplates);
    auto* right = new QWidget;
    auto* rightLayout = new QVBoxLayout(right);
    lbHeader = TaskNamed(new QLabel, "lbHeader");
    rightLayout->addWidget(lbHeader);
    pEdit = TaskNamed(new QWidget, "pEdit");
    auto* editLayout = new QVBoxLayout(pEdit);
    editLayout->setContentsMargins(0, 0, 0, 0);
    pcTask = TaskNamed(new QTabWidget, "pcTask");
    // The order of the five tabs is relied on elsewhere: TranslateTexts names them by index and
    // the constructor puts the plan into page 1. Their titles stay empty until then.
    pcTask->addTab(CreateGeneralPage(), {});
    auto* planPage = new QWidget;
    planPage->setObjectName("tsPlan");
    new QVBoxLayout(planPage);
    pcTask->addTab(planPage, {});
    pcTask->addTab(CreateActionPage(), {});
    pcTask->addTab(CreateMessagePage(), {});
    pcTask->addTab(CreateConditionPage(), {});
    editLayout->addWidget(pcTask);
    rightLayout->addWidget(pEdit, 1);
    splitter->addWidget(right);
    splitter->setStretchFactor(1, 2);
    layout->addWidget(splitter, 1);
    StatusBar = TaskNamed(new QStatusBar(this), "StatusBar");
    // UpdateCaption finds this label as the status bar's first QLabel and writes the modified mark
    // there; a label added before it would get the text instead.
    StatusBar->addPermanentWidget(new QLabel);
    layout->addWidget(StatusBar);
    // BindTree later inserts the tree's actions before acPost, so acPost has to be on the toolbar
    // by then.
    for (QAction* a : {acPost, acCancel, acTest, acTestTemplate, acSchedulerLog}) tbMain->addAction(a);
}

QWidget* TfrmSchedTasks::CreateGeneralPage() {
    auto* page = new QWidget;
    page->setObjectName("tsGeneral");
    auto* form = new QFormLayout(page);
    edName = TaskNamed(new QLineEdit, "edName", "Název");
    form->addRow(Caption("lbName", "Název:"), edName);
    edCathegory = TaskNamed(new QLineEdit, "edCathegory", "Kategorie");
    // Kept in a member because UpdateCaption rewrites it with a star when the task is modified.
    lbCathegory = Caption("lbCathegory", "Kategorie:");
    form->addRow(lbCathegory, edCathegory);
    mDescr = TaskNamed(new QPlainTextEdit, "mDescr", "Popis");
    mDescr->setMaximumHeight(80);
    form->addRow(Caption("lbDescr", "Popis:"), mDescr);
    edSecurity = TaskNamed(new QLineEdit, "edSecurity", "Vlastník");
    cbPrivate = TaskNamed(new QCheckBox, "cbPrivate");
    auto* owner = new QHBoxLayout;
    owner->addWidget(edSecurity);
    owner->addWidget(cbPrivate);
    form->addRow(Caption("lbSecurity", "Vlastník:"), owner);
    cbEnabled = TaskNamed(new QCheckBox, "cbEnabled");
    form->addRow(cbEnabled);
    lbForApp = TaskNamed(new QLabel, "lbForApp");
    lbLangID = TaskNamed(new QLabel, "lbLangID");
    form->addRow(lbForApp, lbLangID);
    const auto modified = [this] { SetModified(); };
    connect(edName, &QLineEdit::textEdited, this, [this](const QString& text) {
        QString name = text;
        // Dots and slashes are dropped as they are typed or pasted: a.b/c becomes abc.
        name.remove('.').remove('/').remove('\\');
        // setText raises textChanged but not textEdited, so this handler does not call itself. An
        // unchanged name is not set again, because that would move the cursor to the end.
        if (name != text) edName->setText(name);
        SetModified();
    });
    // textEdited reports the user's typing alone, so filling these fields by code does not mark
    // the task.
    for (QLineEdit* e : {edCathegory, edSecurity}) connect(e, &QLineEdit::textEdited, this, modified);
    // QPlainTextEdit has no signal for typing alone; textChanged also fires when code sets the
    // text, and there loading_ has to hold SetModified back.
    connect(mDescr, &QPlainTextEdit::textChanged, this, modified);
    connect(cbEnabled, &QCheckBox::toggled, this, modified);
    // clicked, unlike toggled, is not raised by setChecked, so FollowOwner's update of the box
    // does not come back here. Ticking writes the logged user as owner; unticking leaves the
    // owner's name.
    connect(cbPrivate, &QCheckBox::clicked, this, [this](bool on) {
        if (on && GetConnection()) edSecurity->setText(QString::fromStdString(std::string(GetConnection()->UserName)));
        SetModified();
    });
    return page;
}

QWidget* TfrmSchedTasks::CreateActionPage() {
    auto* page = new QWidget;
    page->setObjectName("tsAction");
    auto* layout = new QVBoxLayout(page);
    cbExecKind = TaskNamed(new QComboBox, "cbExecKind", "Akce");
    // The pages below stand in the order of these items: filter, database setup, and an empty page
    // for the message only.
    cbExecKind->addItems({"Filter", "DBSetup", "Message only"});
    layout->addWidget(cbExecKind);
    pcAction = TaskNamed(new QStackedWidget, "pcAction");
    // Builds one picker page and stores its widgets in the members passed by reference, so the
    // filter and database pages differ just in arguments.
    const auto picker = [this](const char* editName, QLineEdit*& edit, QLabel*& location, QLabel*& user,
                               const char* locationName, const char* userName, int kinds, const char* choose) {
        auto* p = new QWidget;
        auto* form = new QFormLayout(p);
        auto* row = new QHBoxLayout;
        edit = TaskNamed(new QLineEdit, editName);
        // Read-only, so the shown template changes through PickTemplate and not by typing.
        edit->setReadOnly(true);
        auto* button = new QToolButton;
        button->setText("...");
        button->setAccessibleName(QString::fromUtf8(choose));
        row->addWidget(edit);
        row->addWidget(button);
        form->addRow(row);
        location = TaskNamed(new QLabel, locationName);
        user = TaskNamed(new QLabel, userName);
        form->addRow(location, user);
        // The click handler outlives this call, so it captures copies of the pointers rather than
        // the reference parameters.
        QLineEdit* e = edit;
        QLabel *l = location, *u = user;
        connect(button, &QToolButton::clicked, this, [this, kinds, e, l, u] { PickTemplate(kinds, e, l, u); });
        return p;
    };
    pcAction->addWidget(picker("edFilter", edFilter, lbFilterLocation, lbFilterUser, "lbFilterLocation", "lbFilterUser",
                               TemplateKindBit(tkFilter), "Vybrat filtr"));
    pcAction->addWidget(picker("edDBS", edDBS, lbDBSLocation, lbDBSUser, "lbDBSLocation", "lbDBSUser",
                               TemplateKindBit(tkDBSetup), "Vybrat nastavení databáze"));
    pcAction->addWidget(new QWidget);
    layout->addWidget(pcAction);
    layout->addStretch();
    connect(cbExecKind, &QComboBox::currentIndexChanged, this, [this] { ExecKindChanged(); });
    return page;
}

QWidget* TfrmSchedTasks::CreateMessagePage() {
    auto* page = new QWidget;
    page->setObjectName("tsMessage");
    auto* layout = new QVBoxLayout(page);
    cbMsgKind = TaskNamed(new QComboBox, "cbMsgKind", "Zpráva");
    // Six kinds share the four pages added below, so an index in this box is not the index of its
    // page.
    cbMsgKind->addItems({"None", "Text", "Filter", "Report", "Updates", "Forward reminders"});
    layout->addWidget(cbMsgKind);
    pcMessage = TaskNamed(new QStackedWidget, "pcMessage");
    mMsgText = TaskNamed(new QPlainTextEdit, "mMsgText", "Text zprávy");
    pcMessage->addWidget(mMsgText);
    pcMessage->addWidget(new QWidget);
    auto* report = new QWidget;
    auto* reportForm = new QFormLayout(report);
    edReport = TaskNamed(new QLineEdit, "edReport");
    edReport->setReadOnly(true);
    auto* reportButton = new QToolButton;
    reportButton->setText("...");
    reportButton->setAccessibleName("Vybrat sestavu");
    auto* reportRow = new QHBoxLayout;
    reportRow->addWidget(edReport);
    reportRow->addWidget(reportButton);
    reportForm->addRow(reportRow);
    lbReportLocation = TaskNamed(new QLabel, "lbReportLocation");
    lbReportUser = TaskNamed(new QLabel, "lbReportUser");
    reportForm->addRow(lbReportLocation, lbReportUser);
    connect(reportButton, &QToolButton::clicked, this,
            [this] { PickTemplate(TemplateKindBit(tkReport), edReport, lbReportLocation, lbReportUser); });
    pcMessage->addWidget(report);
    ed_M4_RemindTo = TaskNamed(new QLineEdit, "ed_M4_RemindTo");
    pcMessage->addWidget(ed_M4_RemindTo);
    layout->addWidget(pcMessage);
    chbRepeatForUsersList = TaskNamed(new QCheckBox, "chbRepeatForUsersList");
    layout->addWidget(chbRepeatForUsersList);
    pcRecipients = TaskNamed(new QStackedWidget, "pcRecipients");
    edRecepients = TaskNamed(new QLineEdit, "edRecepients", "Příjemci");
    auto* simple = new QWidget;
    auto* simpleForm = new QFormLayout(simple);
    simpleForm->addRow(Caption("lbRecepients", "Příjemci:"), edRecepients);
    pcRecipients->addWidget(simple);
    pcUsersList = TaskNamed(new QTabWidget, "pcUsersList");
    // The user list puts acInsertUser and acDeleteUser on its buttons and menu, so CreateActions
    // must have run.
    pcUsersList->addTab(CreateRecipientsList(), {});
    auto* sqlPage = new QWidget;
    auto* sqlLayout = new QVBoxLayout(sqlPage);
    sqlLayout->setContentsMargins(0, 0, 0, 0);
    Label1 = TaskNamed(new QLabel, "Label1");
    // The text is set as an HTML anchor, and rich text is what makes it a link that raises
    // linkActivated.
    Label1->setTextFormat(Qt::RichText);
    connect(Label1, &QLabel::linkActivated, this, [this] { InsertSampleSql(); });
    sqlLayout->addWidget(Label1);
    mFwdSQL = TaskNamed(new QPlainTextEdit, "mFwdSQL", "SQL seznamu uživatelů");
    sqlLayout->addWidget(mFwdSQL);
    pcUsersList->addTab(sqlPage, {});
    // Page 0 holds the plain recipients and page 1 the users, as a fixed list or as SQL.
    pcRecipients->addWidget(pcUsersList);
    layout->addWidget(pcRecipients);
    const auto modified = [this] { SetModified(); };
    // activated fires for the user's choice alone, so selecting a kind by code does not run
    // MsgKindChosen.
    connect(cbMsgKind, &QComboBox::activated, this, [this](int index) { MsgKindChosen(index); });
    // The message text takes the condition's variables as macros.
    mMsgText->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(mMsgText, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QMenu* menu = BuildConditionMenu(false, mMsgText);
        // popup returns at once and the menu is built anew each time, so the menu has to delete
        // itself on closing.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(mMsgText->mapToGlobal(at));
    });
    connect(mMsgText, &QPlainTextEdit::textChanged, this, modified);
    connect(mFwdSQL, &QPlainTextEdit::textChanged, this, modified);
    for (QLineEdit* e : {edRecepients, ed_M4_RemindTo}) connect(e, &QLineEdit::textEdited, this, modified);
    // toggled also fires when code sets the box, so the pages follow a loaded task too;
    // SetModified still holds back while loading_ is raised.
    connect(chbRepeatForUsersList, &QCheckBox::toggled, this, [this] {
        ShowMessagePages();
        SetModified();
    });
    return page;
}

QWidget* TfrmSchedTasks::CreateConditionPage() {
    auto* page = new QWidget;
    page->setObjectName("tsCondition");
    auto* layout = new QVBoxLayout(page);
    edCondition = TaskNamed(new QLineEdit, "edCondition", "Podmínka");
    auto* row = new QHBoxLayout;
    row->addWidget(edCondition);
    auto* menuButton = TaskNamed(new QToolButton, "sbCondition", "Prvky podmínky");
    menuButton->setText("...");
    row->addWidget(menuButton);
    layout->addLayout(row);
    // Shared by the right click and the button, which is why it takes a point in screen
    // coordinates. Both handlers capture a copy, as this local ends with the method.
    const auto popup = [this](const QPoint& global) {
        QMenu* menu = BuildConditionMenu(true, edCondition);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(global);
    };
    edCondition->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(edCondition, &QWidget::customContextMenuRequested, this,
            [this, popup](const QPoint& at) { popup(edCondition->mapToGlobal(at)); });
    // The point is the button's lower left corner, so the menu opens beneath it.
    connect(menuButton, &QToolButton::clicked, this,
            [menuButton, popup] { popup(menuButton->mapToGlobal(QPoint(0, menuButton->height()))); });
    lbCondDescr = TaskNamed(new QLabel, "lbCondDescr");
    lbCondDescr->setWordWrap(true);
    layout->addWidget(lbCondDescr);
    layout->addStretch();
    // Text set by code does not raise textEdited, so DescribeCondition must be called separately
    // there.
    connect(edCondition, &QLineEdit::textEdited, this, [this] {
        DescribeCondition();
        SetModified();
    });
    return page;
}

void TfrmSchedTasks::BindTree() {
    TemplateTree->acExecute->setVisible(false);
    tbMain->insertSeparator(acPost);
    // Each action goes directly before acPost, which keeps the order of this list: inserting A and
    // then B gives A, B, acPost.
    for (QAction* a : {TemplateTree->acAddTemplate, TemplateTree->acEditTemplate, TemplateTree->acDelTemplate,
                       TemplateTree->acDuplicate, TemplateTree->acLoadFromFile, TemplateTree->acSaveToFile,
                       TemplateTree->acRefreshTemplates})
        tbMain->insertAction(acPost, a);
    TemplateTree->OnTemplateDownloaded = [this](TfrmTemplTree&, const TTemplateStorage&, const std::string& stream) {
        TaskDownloaded(stream);
    };
    // The tree's add action starts a new task in the editor and leaves the passed storage and
    // header untouched.
    TemplateTree->OnAddTemplate = [this](TfrmTemplTree&, TTemplateStorage&, TTemplateHeader&) { NewTask(); };
    // The editor is emptied when the edited task's own node has gone. A task with no location was
    // never stored, so deleting others does not touch it.
    TemplateTree->OnTemplateDeleted = [this](TfrmTemplTree&) {
        if (editing_ && !storage_.Location.empty() && !TemplateTree->FindTemplateNode(storage_.Location, {}))
            ClearTask();
    };
    // The download's result comes back through OnTemplateDownloaded above.
    TemplateTree->OnDblClick = [this](TfrmTemplTree& tree) { tree.DownloadTemplate(); };
    TemplateTree->OnUploadFinished = [this](TfrmTemplTree&) { TimerWait->start(); };
}

// Runs at construction and again on a language change, so it sets texts on existing widgets and
// creates none.
void TfrmSchedTasks::TranslateTexts() {
    const auto set = [](QAction* a, const char* name, const char* def) {
        a->setText(QString::fromStdString(SchedTaskText(name, def)));
    };
    set(acPost, "acPost", "Uložit");
    set(acCancel, "acCancel", "Zrušit změny");
    set(acTest, "acTest", "Test");
    set(acTestTemplate, "acTestTemplate", "Test šablony");
    set(acSchedulerLog, "acSchedulerLog", "Log plánovače");
    set(acSrcDB, "acSrcDB", "Zdrojová databáze");
    TemplateTree->acAddTemplate->setText(QString::fromStdString(LangConst("STR_NEWSCHEDTASK")));
    TemplateTree->acAddTemplate->setToolTip(TemplateTree->acAddTemplate->text());
    // Must match the order of addTab in CreateLayout, as the loop below uses the position as the
    // tab index.
    static const char* const kTabs[] = {"tsGeneral", "tsPlan", "tsAction", "tsMessage", "tsCondition"};
    static const char* const kTabTexts[] = {"Obecné", "Plán", "Akce", "Zpráva", "Podmínka"};
    for (int i = 0; i < 5; ++i)
        pcTask->setTabText(i, QString::fromStdString(LangComponentProperty("TfrmSchedTasks", kTabs[i], "Caption",
                                                                           kTabTexts[i])));
    cbPrivate->setText(QString::fromStdString(SchedTaskText("cbPrivate", "Soukromá")));
    cbEnabled->setText(QString::fromStdString(SchedTaskText("cbEnabled", "Povolena")));
    chbRepeatForUsersList->setText(QString::fromStdString(SchedTaskText("chbRepeatForUsersList", "Opakovat pro seznam uživatelů")));
    pcUsersList->setTabText(0, QString::fromStdString(SchedTaskText("tsFixedList", "Seznam uživatelů")));
    pcUsersList->setTabText(1, QString::fromStdString(SchedTaskText("tsSqlList", "SQL")));
    set(acInsertUser, "acInsertUser", "Přidat uživatele");
    set(acDeleteUser, "acDeleteUser", "Odebrat uživatele");
    Label1->setText("<a href=\"sample\">" + QString::fromStdString(SchedTaskText("Label1", "Vložit vzorový SQL")) +
                    "</a>");
    vstFwdList->setHorizontalHeaderLabels({QString::fromStdString(SchedTaskText("colUser", "Uživatel")),
                                           QString::fromStdString(SchedTaskText("colEmails", "E-maily"))});
    UpdateCaption();
}

void TfrmSchedTasks::AfterLanguageChange() {
    TQVC_Form::AfterLanguageChange();
    TranslateTexts();
    // Tests the pointers because the base form could report a language before the constructor has
    // made the tree and the plan.
    if (TemplateTree) TemplateTree->LanguageChanged();
    if (Plan) Plan->Retranslate();
}

std::string TfrmSchedTasks::GetWindowHint() const { return SchedTaskText("self", "Plánované úlohy"); }

void TfrmSchedTasks::UpdateCaption() {
    SetCaption(GetWindowHint() + ConnectionCaptionSuffix(Connection, LangConst("STR_LOCALHOSTALIAS", "místní")));
    // The header has three states: no task edited, a new task with neither name nor location, and
    // otherwise the name as it stands in the field.
    if (!editing_) {
        lbHeader->setText(" " + QString::fromStdString(LangConst("LB_NOSTEDITED")));
    } else if (edName->text().isEmpty() && storage_.Location.empty()) {
        lbHeader->setText(QString::fromStdString(LangConst("LB_TEMPSCHEDTASK")));
    } else {
        lbHeader->setText(edName->text());
    }
    lbCathegory->setText(QString::fromStdString(SchedTaskText("lbCathegory", "Kategorie:")) + (modified_ ? " *" : ""));
    lbHeader->setStyleSheet(modified_ ? "background-color: #e0ffe0" : "");
    if (auto* panel = qobject_cast<QLabel*>(StatusBar->children().isEmpty() ? nullptr : StatusBar->findChild<QLabel*>()))
        panel->setText(modified_ ? QString::fromStdString(LangConst("STR_MODIFIED")) : QString());
    // Refreshing the actions here means that a change of modified_ or editing_ needs a single
    // call.
    UpdateActions();
}

void TfrmSchedTasks::UpdateActions() {
    const bool connected = GetConnection() != nullptr;
    // A running TimerWait means that an upload has just ended and WaitDone is still to come.
    const bool idle = !TimerWait->isActive();
    const bool named = editing_ && !edName->text().isEmpty();
    // A named task with changes can be saved but not tested as a template; once modified_ is
    // cleared the two swap, given an enabled task, a connection and an idle timer.
    acPost->setEnabled(modified_ && named);
    acCancel->setEnabled(modified_ && named);
    // Tag 1 marks a forced check already waiting for the timer, so a second one cannot be started
    // meanwhile.
    acTest->setEnabled(connected && idle && TimerWaitTag != 1);
    acTestTemplate->setEnabled(named && !modified_ && cbEnabled->isChecked() && connected && idle);
    acSchedulerLog->setEnabled(connected);
}

void TfrmSchedTasks::SetModified() {
    // Fields filled by code raise the same signals as edits; the counter tells them apart and,
    // unlike a flag, allows nested loading.
    if (loading_ > 0 || !editing_) return;
    modified_ = true;
    // Called even when already modified, so that the header follows the name as it is typed.
    UpdateCaption();
}

void TfrmSchedTasks::ApplySecurityLevel(int level) {
    TQVC_Form::ApplySecurityLevel(level);
    // The owner's field needs level 3, while the actions below need just level 1. At level 0 the
    // log and the tree's refresh remain.
    edSecurity->setVisible(level >= 3);
    for (QAction* a : {acPost, acCancel, acTest, acTestTemplate, TemplateTree->acAddTemplate,
                       TemplateTree->acEditTemplate, TemplateTree->acDelTemplate, TemplateTree->acDuplicate,
                       TemplateTree->acLoadFromFile, TemplateTree->acSaveToFile})
        a->setVisible(level > 0);
}

void TfrmSchedTasks::GetDesktopProperties(StringList& paths, bool& isVisible) {
    TQVC_Form::GetDesktopProperties(paths, isVisible);
    // pTmpl is the object name of the panel with the tree; its width is added to what the base
    // form lists.
    paths.push_back("pTmpl.Width");
}

void TfrmSchedTasks::SetConnection(TConnectionRec* connection) {
    // Setting the same connection again must not clear the edited task or load the users anew.
    if (connection == GetConnection()) return;
    // The requester belongs to the old connection's socket, so it is released before the window
    // moves to the new one.
    ReleaseUsersRequester();
    ClearTask();
    TQVC_Form::SetConnection(connection);
    TemplateTree->SetConnection(connection);
    if (connection) {
        const bool v4 = GetDbVersion() == 4;
        // A version 4 database shows neither the owner, its label nor the private box.
        edSecurity->setVisible(!v4);
        cbPrivate->setVisible(!v4);
        if (auto* label = findChild<QLabel*>("lbSecurity")) label->setVisible(!v4);
        TemplateTree->RefreshTemplates();
        LoadUsers();
    } else {
        // A disabled owner field also makes TakeDrop refuse users and groups.
        edSecurity->setEnabled(false);
    }
    UpdateCaption();
}

void TfrmSchedTasks::LoadUsers() {
    // Releasing first keeps a repeated load from leaving two registrations on the socket.
    ReleaseUsersRequester();
    TConnectionRec* connection = GetConnection();
    if (!connection || !connection->Socket) return;
    // Remembered apart from the window's connection, so the release reaches the socket that holds
    // the registration.
    usersConnection_ = connection;
    usersRequesterId_ = connection->Socket->RegisterRequester("TfrmSchedTasks: users", 1,
                                                              MakeHandler<&TfrmSchedTasks::UsersAnswer>(this),
                                                              MakeHandler<&TfrmSchedTasks::UsersRows>(this));
    // UsersRows reads the result by the column names USER_NAME, NAME and EMAIL, so the two must
    // change together. The outer join keeps users without an e-mail.
    SendCommandOn(*connection, "sqlSelect", kUsersSql, usersRequesterId_, RequesterId);
}

void TfrmSchedTasks::ProcessCommand(TPrcResponse& r) {
    if (SameTextAscii(r.Event, "templateUploaded")) {
        TimerWait->start();
    } else if (SameTextAscii(r.Event, "schedForceFailed")) {
        std::string text;
        // Returns the kind of box for ShowMessage and fills the text from the answer's parameters.
        const int box = SchedForceFailedBox(r.Params, text);
        ShowMessage(box, text, {});
    } else if (SameTextAscii(r.Event, "commandFail") || SameTextAscii(r.Event, "commandWarning") ||
               SameTextAscii(r.Event, "Error")) {
        ShowMessage(0, r.Params, {});
    }
    // Runs after any answer, since an upload has just started TimerWait and the test actions must
    // be disabled until WaitDone.
    UpdateActions();
}

void TfrmSchedTasks::ProcessStream(TPrcResponse& r) {
    // Compares the first 8 characters, the length of the word, so a name that goes on after it
    // matches too. Shorter names are compared whole and ignored.
    if (SameTextAscii(r.StreamName.substr(0, 8), "template")) return TakeConditionVariables(r.Stream);
}

void TfrmSchedTasks::InsertSampleSql() {
    if (!AskYesNo("Vložit vzorový SQL?")) return;
    // Appends below the SQL already there instead of replacing it; textChanged then marks the task
    // modified.
    mFwdSQL->appendPlainText(kSampleSql);
}

void TfrmSchedTasks::WaitDone() {
    const int tag = TimerWaitTag;
    // Cleared before acting, because close may lead to another save that sets the tag again, and a
    // later reset would wipe it.
    TimerWaitTag = 0;
    if (tag == 1 && GetConnection()) SendCommand("schedForceCheck", "activeonly=1");
    else if (tag == -1) close();
    // The single-shot timer is no longer active here, so the test actions can come back.
    UpdateActions();
}

void TfrmSchedTasks::DoClose(TCloseAction& action) {
    if (modified_) {
        const int answer = AskSave(LangConst("MT_SCHEDTASKCHANGED"));
        if (answer == IDCANCEL) {
            action = caNone;
            return;
        }
        if (answer == IDYES) {
            // Saving ends with the server's answer, so this close is called off. The tag makes
            // WaitDone close the window again after the upload.
            action = caNone;
            SaveTask(false);
            TimerWaitTag = -1;
            return;
        }
        // The changes are given up, so a further close does not ask about them again.
        modified_ = false;
    }
    // A pending timer would otherwise send a check or show a message after the window has closed.
    TimerWait->stop();
    TimerMsg->stop();
    TQVC_Form::DoClose(action);
}

}  // namespace kx
