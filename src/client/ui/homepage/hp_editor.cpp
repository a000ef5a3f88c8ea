// The home page editor: its window, modes, loading, storing and closing.
// The editing of its grids is in hp_editor_layout.cpp.
#include "client/ui/homepage/hp_editor.h"
#include "common/ui/model/component_model.h"

#include <QAction>
#include <QDragMoveEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#include "client/core/net/prc_response.h"
#include "client/core/session/refresh_event.h"
#include "client/ui/homepage/edit_button_dialog.h"
#include "client/ui/homepage/hp_clipboard.h"
#include "client/ui/homepage/hp_grid.h"
#include "client/ui/homepage/import_homex_dialog.h"
#include "client/ui/homepage/user_homepage_dialog.h"
#include "common/files/file_utils.h"
#include "common/language/language_manager.h"
#include "common/text/quoted_pair.h"
#include "common/ui/dialogs/message_dialog.h"

namespace kx {

namespace {

constexpr int kHomePageDataKind = 12;
constexpr int kEditorSenderType = 4;


// The fetch state of an entry's kind (1, 3, 5, 7, 9).
int FetchState(uint8_t kind) { return kind * 2 - 1; }

// The language of the requests: Czech until a language is chosen.
std::string RequestLangId() {
    const std::string id = LanguageManager().GetLangID();
    return id.empty() ? "CZ" : id;
}

}  // namespace

// The dialogs are called through replaceable function members, which get their defaults here.
// BuildWindow must run before the calls after it, since ApplySecurityLevel works on the actions
// and pages it creates. The window starts at level 0, without the administrator's tools.
TfrmHPEditor::TfrmHPEditor(QWidget* parent) : TQVC_Form(parent) {
    setObjectName("frmHPEditor");
    MessageBox = [](uint8_t kind, const std::string& text, const std::string& detail) {
        return MsgDlg(kind, text, detail);
    };
    EditButtonDialog = [](THEButton& button) { return kx::EditButton(&button); };
    UserDialog = [](TConnectionRec* connection, TUserObject& user, TTemplateParams& entry) {
        return ShowUserHomePageDialog(connection, user, entry);
    };
    ImportDialog = [this] {
        TfrmImportHomex dialog(this);
        // A cancelled import gives an empty list, for which ImportHomePage sends nothing.
        return dialog.exec() == QDialog::Accepted ? dialog.Files() : std::vector<std::string>{};
    };
    BuildWindow();
    AfterLanguageChange();
    ApplySecurityLevel(0);
    UpdateActions();
}

TfrmHPEditor::~TfrmHPEditor() = default;

void TfrmHPEditor::BuildWindow() {
    // Makes an action owned by the window. A null run leaves it unconnected, for actions whose
    // method takes an argument and is connected through a lambda below.
    const auto action = [this](const char* name, const std::string& caption, void (TfrmHPEditor::*run)()) {
        auto* a = new QAction(ToQString(caption), this);
        a->setObjectName(name);
        if (run) connect(a, &QAction::triggered, this, run);
        return a;
    };
    actSave = action("actSave", LangConst("HPE_SAVE", "Uložit"), &TfrmHPEditor::Save);
    actOpenUHP = action("actOpenUHP", LangConst("HPE_OPEN_UHP", "Úvodní stránka uživatele"), &TfrmHPEditor::OpenUserHomePage);
    actResetGrid = action("actResetGrid", LangConst("HPE_RESET_GRID", "Výchozí tlačítka"), nullptr);
    connect(actResetGrid, &QAction::triggered, this, [this] { ResetGrid(0); });
    acResetGridDefault = action("acResetGridDefault", LangConst("HPE_RESET_DEFAULT", "Výchozí rozložení"), nullptr);
    connect(acResetGridDefault, &QAction::triggered, this, [this] { ResetGrid(1); });
    acResetGridGroup = action("acResetGridGroup", LangConst("HPE_RESET_GROUP", "Rozložení skupiny"), nullptr);
    connect(acResetGridGroup, &QAction::triggered, this, [this] { ResetGrid(2); });
    acSetAsUserDefault = action("acSetAsUserDefault", LangConst("HPE_SET_USER_DEFAULT", "Nastavit jako úvodní stránku"),
                                &TfrmHPEditor::SetAsUserDefault);
    acResetUserDefault = action("acResetUserDefault", LangConst("HPE_RESET_USER_DEFAULT", "Zrušit volbu úvodní stránky"),
                                &TfrmHPEditor::ResetUserDefault);
    acImportHomePage = action("acImportHomePage", LangConst("HPE_IMPORT", "Import úvodní stránky"), &TfrmHPEditor::ImportHomePage);
    acAddCategory = action("acAddCategory", LangConst("HPE_ADD_CATEGORY", "Přidat kategorii"), &TfrmHPEditor::AddCategory);
    acDeleteCategory = action("acDeleteCategory", LangConst("HPE_DELETE_CATEGORY", "Smazat kategorii"), nullptr);
    connect(acDeleteCategory, &QAction::triggered, this, [this] { DeleteCategory(tabMenuIndex_); });
    actNewButton = action("actNewButton", LangConst("HPE_NEW_BUTTON", "Nové tlačítko"), &TfrmHPEditor::NewButton);
    actEditButton = action("actEditButton", LangConst("HPE_EDIT_BUTTON", "Upravit tlačítko"), &TfrmHPEditor::EditButton);
    actDeleteButton = action("actDeleteButton", LangConst("HPE_DELETE_BUTTON", "Smazat"), &TfrmHPEditor::DeleteItem);
    actCopy = action("actCopy", LangConst("HPE_COPY", "Kopírovat"), &TfrmHPEditor::CopyItem);
    actPaste = action("actPaste", LangConst("HPE_PASTE", "Vložit"), &TfrmHPEditor::PasteItem);
    actClose = action("actClose", LangConst("HPE_CLOSE", "Zavřít"), nullptr);
    connect(actClose, &QAction::triggered, this, [this] { Close(); });

    auto* toolBar = new QToolBar(this);
    btnOpen = new QToolButton(toolBar);
    btnOpen->setObjectName("btnOpen");
    btnOpen->setText(ToQString(LangConst("HPE_OPEN", "Otevřít")));
    pmOpen = new QMenu(btnOpen);
    pmOpen->setObjectName("pmOpen");
    btnOpen->setMenu(pmOpen);
    btnOpen->setPopupMode(QToolButton::InstantPopup);
    // The action returned by addWidget is kept because a widget in a toolbar is shown and hidden
    // through that action, not through the widget itself.
    btnOpenItem_ = toolBar->addWidget(btnOpen);
    toolBar->addAction(actSave);
    tbSetUserHomePage = new QToolButton(toolBar);
    tbSetUserHomePage->setObjectName("tbSetUserHomePage");
    tbSetUserHomePage->setText(acSetAsUserDefault->text());
    auto* pmDefHomePage = new QMenu(tbSetUserHomePage);
    pmDefHomePage->addAction(acResetUserDefault);
    pmDefHomePage->addAction(acSetAsUserDefault);
    tbSetUserHomePage->setMenu(pmDefHomePage);
    tbSetUserHomePage->setPopupMode(QToolButton::InstantPopup);
    toolBar->addWidget(tbSetUserHomePage);
    toolBar->addAction(acImportHomePage);
    btnOpenUHP = new QToolButton(toolBar);
    btnOpenUHP->setObjectName("btnOpenUHP");
    btnOpenUHP->setDefaultAction(actOpenUHP);
    btnOpenUHPItem_ = toolBar->addWidget(btnOpenUHP);
    toolBar->addAction(actResetGrid);
    btnResetGrid2 = new QToolButton(toolBar);
    btnResetGrid2->setObjectName("btnResetGrid2");
    btnResetGrid2->setText("▾");
    auto* apmResetGrid = new QMenu(btnResetGrid2);
    apmResetGrid->addAction(acResetGridDefault);
    apmResetGrid->addAction(acResetGridGroup);
    btnResetGrid2->setMenu(apmResetGrid);
    btnResetGrid2->setPopupMode(QToolButton::InstantPopup);
    toolBar->addWidget(btnResetGrid2);

    // One menu serves all four grids. UpdateActions decides from the target grid and cell which
    // entries are visible and enabled.
    auto* pmButton = new QMenu(this);
    pmButton->setObjectName("pmButton");
    pmButton->addAction(actNewButton);
    pmButton->addAction(actEditButton);
    pmButton->addAction(actDeleteButton);
    pmButton->addSeparator()->setObjectName("N1");
    pmButton->addAction(actCopy);
    pmButton->addAction(actPaste);

    Panel1 = new QWidget(this);
    Panel1->setObjectName("Panel1");
    TabSetCategories = new QTabBar(Panel1);
    TabSetCategories->setObjectName("TabSetCategories");
    TabSetCategories->setContextMenuPolicy(Qt::CustomContextMenu);
    auto* apmTabSet = new QMenu(this);
    apmTabSet->addAction(acAddCategory);
    apmTabSet->addAction(acDeleteCategory);
    connect(TabSetCategories, &QTabBar::customContextMenuRequested, this, [this, apmTabSet](const QPoint& at) {
        // The delete action reads this index when it is triggered, so it has to stay set while
        // exec runs. Afterwards it returns to -1; a click beside the tabs also gives -1 and
        // disables deleting.
        tabMenuIndex_ = TabSetCategories->tabAt(at);
        acDeleteCategory->setEnabled(tabMenuIndex_ >= 0);
        apmTabSet->exec(TabSetCategories->mapToGlobal(at));
        tabMenuIndex_ = -1;
    });
    connect(TabSetCategories, &QTabBar::currentChanged, this, &TfrmHPEditor::SelectCategory);
    edtCategoryCaption = new QLineEdit(Panel1);
    edtCategoryCaption->setObjectName("edtCategoryCaption");
    // textEdited reports typing only. With textChanged, a caption put in by the program would
    // count as a change and mark the layout modified.
    connect(edtCategoryCaption, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (!current_) return;
        current_->Caption = text.toStdString();
        const int tab = TabSetCategories->currentIndex();
        // An empty caption is kept as it is in the category, while its tab shows the text for a
        // hidden category so that it can still be found and clicked.
        if (tab >= 0) TabSetCategories->setTabText(tab, current_->Caption.empty() ? ToQString(LangConst("STR_HIDDEN_CATEGORY")) : text);
        SetLayoutModified(true);
    });
    sgHPCategories = new THPGrid(Panel1);
    sgHPCategories->setObjectName("sgHPCategories");
    auto* middle = new QVBoxLayout(Panel1);
    middle->setContentsMargins(0, 0, 0, 0);
    middle->addWidget(TabSetCategories);
    middle->addWidget(edtCategoryCaption);
    middle->addWidget(sgHPCategories, 1);
    lbUserInfo = new QLabel(Panel1);
    lbUserInfo->setObjectName("lbUserInfo");
    // User names and captions are shown literally, even when they contain something that looks
    // like markup.
    lbUserInfo->setTextFormat(Qt::PlainText);
    lbTemplateInfo = new QLabel(Panel1);
    lbTemplateInfo->setObjectName("lbTemplateInfo");
    lbTemplateInfo->setTextFormat(Qt::PlainText);
    auto* info = new QHBoxLayout;
    info->addWidget(new QLabel(ToQString(LangConst("HPE_USER_LABEL", "Uživatel:")), Panel1));
    info->addWidget(lbUserInfo, 1);
    info->addWidget(new QLabel(ToQString(LangConst("HPE_TEMPLATE_LABEL", "Šablona úvodní stránky:")), Panel1));
    info->addWidget(lbTemplateInfo, 1);
    middle->addLayout(info);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName("PageControl1");
    // Makes one page with a grid that fills it. The grid goes back through the reference, and the
    // page is not added to the tabs yet: ApplySecurityLevel chooses the pages.
    const auto page = [this](const char* name, THPGrid*& grid, const char* gridName) {
        auto* p = new QWidget(PageControl1);
        p->setObjectName(name);
        grid = new THPGrid(p);
        grid->setObjectName(gridName);
        auto* l = new QVBoxLayout(p);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(grid);
        return p;
    };
    tsDefaults = page("tsDefaults", sgDefaults, "sgDefaults");
    tsUsers = page("tsUsers", sgUsers, "sgUsers");
    tsDeleted = page("tsDeleted", sgDeleted, "sgDeleted");
    // Dragging over a page's tab shows that page.
    PageControl1->tabBar()->setAcceptDrops(true);
    PageControl1->tabBar()->installEventFilter(this);

    auto* splitter = new QSplitter(this);
    splitter->addWidget(Panel1);
    splitter->addWidget(PageControl1);
    splitter->setStretchFactor(0, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(toolBar);
    layout->addWidget(splitter, 1);

    // The grids know nothing of buttons or categories: they ask the editor through these
    // callbacks, and each callback passes its own grid so that shared methods can tell them apart.
    for (THPGrid* grid : {sgHPCategories, sgDefaults, sgUsers, sgDeleted}) {
        grid->ButtonAt = [this, grid](int c, int r) { return ItemButton(grid, c, r); };
        grid->HasItemAt = [this, grid](int c, int r) { return HasItem(grid, c, r); };
        grid->CanDrop = [this, grid](THPGrid* source) { return AcceptsDrop(grid, source); };
        grid->Drop = [this, grid](THPGrid* source, int c, int r) { DropItem(grid, source, c, r); };
        grid->Resized = [this, grid] {
            if (grid == sgHPCategories) RefillCategoryGrid();
            else RefillRightGrids();
        };
        // Both signals are needed: a click on the current cell does not change it, and moving by
        // keyboard is no click. Qt gives the row first, while SetTarget takes the column first.
        connect(grid, &QTableWidget::cellClicked, this, [this, grid](int r, int c) { SetTarget(grid, c, r); });
        connect(grid, &QTableWidget::currentCellChanged, this, [this, grid](int r, int c) { SetTarget(grid, c, r); });
        connect(grid, &QWidget::customContextMenuRequested, this, [this, grid, pmButton](const QPoint& at) {
            if (grid == sgHPCategories && !layoutLoaded_) return;
            const QModelIndex cell = grid->indexAt(at);
            if (cell.isValid()) grid->setCurrentCell(cell.row(), cell.column());
            // A click outside the cells sets the target to -1, -1. UpdateActions then disables
            // edit, delete and copy, while new and paste can still apply to the grid.
            SetTarget(grid, cell.isValid() ? cell.column() : -1, cell.isValid() ? cell.row() : -1);
            pmButton->exec(grid->viewport()->mapToGlobal(at));
        });
    }
    connect(sgUsers, &QTableWidget::cellDoubleClicked, this, [this](int r, int c) {
        SetTarget(sgUsers, c, r);
        EditButton();
    });
    resize(900, 600);
}

bool TfrmHPEditor::eventFilter(QObject* watched, QEvent* event) {
    // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both events. The drag is
    // ignored because the tab bar itself takes no drop, and returning true keeps the bar from
    // handling the event. Away from the tabs tabAt gives -1 and the page stays.
    if (PageControl1 && watched == PageControl1->tabBar() && (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove)) {
        auto* drag = static_cast<QDragMoveEvent*>(event);
        const int tab = PageControl1->tabBar()->tabAt(drag->position().toPoint());
        if (tab >= 0) PageControl1->setCurrentIndex(tab);
        drag->ignore();
        return true;
    }
    return TQVC_Form::eventFilter(watched, event);
}

// Any level above 0 means administrator, who gets the pages of default and user buttons; others
// get the page of removed buttons and the menu of templates. The method can be called again at any
// time with another level, as it rebuilds the tabs from nothing.
void TfrmHPEditor::ApplySecurityLevel(int level) {
    admin_ = level > 0;
    RefreshInfo();
    actNewButton->setVisible(admin_);
    actEditButton->setVisible(admin_);
    acImportHomePage->setVisible(admin_);
    btnOpenItem_->setVisible(!admin_);
    btnOpenUHPItem_->setVisible(admin_);
    actOpenUHP->setVisible(admin_);
    while (PageControl1->count() > 0) PageControl1->removeTab(0);
    if (admin_) {
        PageControl1->addTab(tsDefaults, ToQString(LangConst("HPE_DEFAULTS_PAGE", "Výchozí tlačítka")));
        PageControl1->addTab(tsUsers, ToQString(LangConst("HPE_USERS_PAGE", "Uživatelská tlačítka")));
        PageControl1->setCurrentWidget(tsDefaults);
    } else {
        PageControl1->addTab(tsDeleted, ToQString(LangConst("HPE_DELETED_PAGE", "Odebraná tlačítka")));
        PageControl1->setCurrentWidget(tsDeleted);
    }
    // Must come last: it narrows the visibility set above by connection and target grid, and reads
    // whether the import action is visible.
    UpdateActions();
}

void TfrmHPEditor::GetDesktopProperties(StringList& paths, bool& isVisible) {
    TQVC_Form::GetDesktopProperties(paths, isVisible);
    paths.push_back("PageControl1.Width");
}

void TfrmHPEditor::AfterLanguageChange() {
    TQVC_Form::AfterLanguageChange();
    setWindowTitle(ToQString(LangConst("HPE_CAPTION", "Editor úvodní stránky")));
    // The info labels contain translated texts, so they are filled again after the language has
    // changed.
    RefreshInfo();
}

// ------------------------------------------------------------------ loading

void TfrmHPEditor::SetConnection(TConnectionRec* connection) {
    // Read before the base call, which replaces Connection; afterwards a change could no longer be
    // noticed.
    const TConnectionRec* before = Connection;
    TQVC_Form::SetConnection(connection);
    // The same connection again keeps the loading that runs: one request at a time.
    if (!Connection || Connection == before) return;
    // Replies are told apart by state_ alone, so it is set before the request goes out. State 11
    // waits for the row of the current user, the first step of loading.
    state_ = 11;
    SendCommand("sqlSelect",
                "select user_name,group_name,flag_group,system_flag, name,object_id,un_nt from security_users where "
                "user_name=user");
}

int TfrmHPEditor::Ask(uint8_t kind, const std::string& text, const std::string& detail) {
    // Without a message box the answer is Cancel, the one that neither stores nor discards
    // changes.
    return MessageBox ? MessageBox(kind, text, detail) : IDCANCEL;
}

void TfrmHPEditor::ShowError(const std::string& text, const std::string& detail) { Ask(mtError, text, detail); }

// Hands a data reply to the step that waits for it: 11 is the user row, 12 the template list, and
// 1, 3, 5, 7 and 9 are the documents of a home page. In the idle state 0 and the storing states 6
// and 8 a stream is ignored. Exceptions end here as an error message.
void TfrmHPEditor::ProcessStream(TPrcResponse& response) {
    const std::string block = response.Stream;
    try {
        if (state_ == 11) HandleUserRow(block);
        else if (state_ == 12) HandleTemplateList(block);
        else if (state_ % 2 == 1 && state_ <= 9) HandleBlock(block);
    } catch (const std::exception& e) {
        Ask(mtError, e.what());
    }
}

void TfrmHPEditor::ProcessCommand(TPrcResponse& response) {
    const std::string& event = response.Event;
    // In these states a failed fetch means that nothing is stored for the user layout (5), user
    // buttons (7) or group layout (9). An empty block lets HandleBlock use its fallbacks and go on
    // with the queue.
    if (event == "getConfFailed" && (state_ == 5 || state_ == 7 || state_ == 9)) {
        HandleBlock({});
        return;
    }
    if (event == "confUpdated") {
        BroadcastHomePageChanged();
        // A modified flag is cleared when the store is confirmed, not when it is sent, so after a
        // failure the change still counts as unsaved. State 6 is the layout, 8 the user buttons.
        if (state_ == 6) SetLayoutModified(false);
        if (state_ == 8) SetUserButtonsModified(false);
        if (state_ == 6 || state_ == 8) SendNextStore();
        return;
    }
    if (event == "templateUploaded") return;
    // The queue stays where it is: nothing more is sent after a failure.
    Ask(mtError, event + " " + response.Params);
}

void TfrmHPEditor::HandleUserRow(const std::string& block) {
    const XmlDocument doc = ParseHomePageDocument(block);
    const XmlNode row = doc.root().child();
    TUserObject user;
    // The row is read into a local user, so a bad reply leaves user_ as it was. The exception is
    // shown by ProcessStream.
    if (!row || !user.ReadRow(row)) throw EHomePageError("XML ERROR: Chyba při načtení uživatele.");
    user_ = user;
    // An administrator skips the template list: the initial location, if there is one, is fetched
    // at once, and SendNext with an empty queue just goes idle. Others need the list first,
    // because they open templates from its menu.
    if (admin_) {
        if (!InitialLocation.empty()) Queue(TTemplateParams(InitialLocation, 1, "", "", "rpt"));
        SendNext();
    } else {
        state_ = 12;
        SendCommand("getHomePageTemplates", "SOL_ID=" + std::to_string(GetSolId()) + ",langid=" +
                                                RequestLangId() + ",main=1,full=1");
    }
    RefreshInfo();
}

void TfrmHPEditor::HandleTemplateList(const std::string& block) {
    templates_.clear();
    const XmlDocument doc = ParseHomePageDocument(block);
    for (XmlNode row : doc.root().children()) {
        TTemplateParams entry;
        if (!entry.ReadRow(row)) continue;
        entry.Kind = 1;
        // The server's list names report templates only.
        if (entry.Extension.empty()) entry.Extension = "rpt";
        // The initial template is queued while the list is read, so SendNext at the end opens it
        // without a click. With no match the queue is empty and the editor goes idle.
        if (entry.Location == InitialLocation) Queue(entry);
        templates_.push_back(entry);
    }
    const auto shown = [](const TTemplateParams& t) { return ToQString(t.Description.empty() ? t.Caption : t.Description); };
    // Sorted by the same text the menu shows, ignoring case and following the locale. Entries with
    // equal texts keep the server's order.
    std::stable_sort(templates_.begin(), templates_.end(), [&](const TTemplateParams& a, const TTemplateParams& b) {
        return QString::localeAwareCompare(shown(a).toLower(), shown(b).toLower()) < 0;
    });
    pmOpen->clear();
    for (size_t i = 0; i < templates_.size(); ++i) {
        const TTemplateParams& t = templates_[i];
        QString caption = shown(t);
        if (t.Special.find("HOMEX") == std::string::npos) caption += " (" + ToQString(t.Special) + ")";
        QAction* item = pmOpen->addAction(caption);
        // The index refers to the sorted templates_, so menu and list have to be rebuilt together,
        // in this order. An index taken before the sort would open another template.
        connect(item, &QAction::triggered, this, [this, i] { OpenTemplate(static_cast<int>(i)); });
    }
    SendNext();
}

void TfrmHPEditor::Queue(const TTemplateParams& entry) { queue_.push_back(entry); }

// Sends the first waiting request and sets the state its reply will be handled in; a kind 4 entry,
// for example, waits in state 7. HandleBlock calls this again after each reply, so one fetch runs
// at a time. An empty queue ends the loading with state 0.
void TfrmHPEditor::SendNext() {
    if (queue_.empty()) {
        state_ = 0;
        sgHPCategories->viewport()->update();
        UpdateActions();
        return;
    }
    // Copied, because pop_front destroys the element in the queue.
    const TTemplateParams entry = queue_.front();
    queue_.pop_front();
    state_ = FetchState(entry.Kind);
    if (entry.Kind == 1) currentTemplate_ = entry;
    SendCommand(entry.RequestCommand(), entry.RequestParams(GetSolId(), false, RequestLangId()));
}

// Handles one document of the loading and asks for the next. States 3, 5 and 7 catch their own
// errors, so broken buttons or a broken layout are reported and the remaining documents still
// load.
void TfrmHPEditor::HandleBlock(const std::string& block) {
    try {
        switch (state_) {
            case 1:
                HandleReportTemplate(block);
                break;
            case 3:
                try {
                    defaults_.LoadFromStream(block);
                    // The location of the user buttons is already known here: it was read from the
                    // report template, whose reply comes before the requests it queues.
                    defaults_.BuildDefaultLayout(currentTemplate_.Location, userButtonsEntry_.Location, defaultLayout_);
                    defaults_.SetBase(currentTemplate_.Location);
                } catch (const std::exception& e) {
                    // A half-built default layout must not stay, since the user layout step and
                    // ResetGrid would take any text that is not empty.
                    defaultLayout_.clear();
                    ShowError(LangConst("HMP_ERR_DEF_BTNS", "Chyba při načtení předdefinovaných tlačítek"), e.what());
                }
                RefillRightGrids();
                break;
            case 5:
                // The user's own layout wins, then the group's, then the default one. If all are
                // empty, the skeleton made by HandleReportTemplate is read. Both fallbacks must
                // therefore have arrived before this reply.
                if (!block.empty()) layoutDoc_ = block;
                else if (!groupLayout_.empty()) layoutDoc_ = groupLayout_;
                else if (!defaultLayout_.empty()) layoutDoc_ = defaultLayout_;
                try {
                    ReadCurrentLayout();
                } catch (const std::exception& e) {
                    ShowError(LangConst("HMP_ERR_GRID_BTNS", LangConst("ERR_LOAD_GRID")), e.what());
                }
                break;
            case 7:
                try {
                    // With no stored buttons, the empty document set by HandleReportTemplate stays
                    // as the base for saving.
                    if (!block.empty()) {
                        userButtonsDoc_ = block;
                        users_.LoadFromStream(block);
                        users_.SetBase(userButtonsEntry_.Location);
                    }
                } catch (const std::exception& e) {
                    ShowError(LangConst("HMP_ERR_USR_BTNS", "Chyba při načtení uživatelských tlačítek"), e.what());
                }
                SetUserButtonsModified(false);
                RefillRightGrids();
                break;
            case 9:
                if (!block.empty()) groupLayout_ = block;
                break;
        }
    } catch (const std::exception& e) {
        Ask(mtError, e.what());
    }
    if (supportsButtons_) {
        SendNext();
    } else {
        // A template that lacks one of its button entries may already have queued others. They are
        // dropped, and the editor goes idle with its pages disabled.
        queue_.clear();
        state_ = 0;
    }
    UpdateActions();
}

void TfrmHPEditor::HandleReportTemplate(const std::string& block) {
    userButtonsDoc_ = HPEEmptyButtonsDocument();
    layoutDoc_ = HPELayoutSkeleton(currentTemplate_.Location, "");
    // Set before parsing, so that a document that cannot be read also counts as unsupported and
    // HandleBlock stops the loading.
    supportsButtons_ = false;
    const XmlDocument doc = ParseHomePageDocument(block);
    bool defaults = false, users = false, grid = false;
    for (XmlNode e : doc.root().children()) {
        if (defaults && users && grid) break;
        const std::string name = e.name(), ext = e.attr("ext"), flag = e.attr("flag"), location = e.attr("location");
        if (name == "TEMPLATE" && ext == "hpb" && flag == "def_btns") {
            defaults = true;
            defaultsLocation_ = location;
            // The skeleton carries the locations of the buttons, so it is made anew as each one
            // becomes known.
            layoutDoc_ = HPELayoutSkeleton(defaultsLocation_, "");
            Queue(TTemplateParams(location, 2, "", "", "hpb"));
        } else if (name == "CONF_TEMPLATE" && ext == "hpb" && flag == "user_btns") {
            users = true;
            layoutDoc_ = HPELayoutSkeleton(defaultsLocation_, location);
            userButtonsEntry_ = TTemplateParams(location, 4, "", "", "hpb");
            users_.SetBase(location);
            Queue(userButtonsEntry_);
        } else if (name == "CONF_TEMPLATE" && ext == "hpu" && flag == "user_grid") {
            grid = true;
            layoutDoc_ = HPELayoutSkeleton(defaultsLocation_, userButtonsEntry_.Location);
            // A user without a group gets no group request; groupLayout_ then stays empty and is
            // passed over as a fallback.
            if (!user_.GroupName.empty()) {
                groupLayoutEntry_ = TTemplateParams(location, 5, "", user_.GroupName, "hpu");
                // The group layout is queued ahead of the user's because the latter falls back on
                // it. With the entries in the order tested here, the replies pass through states
                // 3, 7, 9 and 5.
                Queue(groupLayoutEntry_);
            }
            userLayoutEntry_ = TTemplateParams(location, 3, "", user_.UserName, "hpu");
            Queue(userLayoutEntry_);
        }
    }
    supportsButtons_ = defaults && users && grid;
    if (supportsButtons_) RefreshInfo();
    else Ask(mtInformation, "Vybraná šablona nepodporuje tlačítka,\\n co budeme dělat?");
}

// The tabs hold raw pointers to the categories, so they are removed first, with signals blocked to
// keep SelectCategory from running in between. The null current_ makes the caption field ignore
// typing.
void TfrmHPEditor::ClearCategories() {
    const QSignalBlocker block(TabSetCategories);
    while (TabSetCategories->count() > 0) TabSetCategories->removeTab(0);
    categories_.clear();
    current_ = nullptr;
}

void TfrmHPEditor::AppendCategoryTab(THPCategory* category) {
    // Adding the first tab would make it current and call SelectCategory in the middle of the
    // filling. ReadCurrentLayout selects the category itself once all tabs exist.
    const QSignalBlocker block(TabSetCategories);
    const int tab = TabSetCategories->addTab(category->Caption.empty() ? ToQString(LangConst("STR_HIDDEN_CATEGORY")) : ToQString(category->Caption));
    TabSetCategories->setTabData(tab, QVariant::fromValue(static_cast<void*>(category)));
    category->Tab = TabSetCategories;
}

// Turns layoutDoc_ into categories and tabs, replacing the present ones. A layout that ReadLayout
// refuses is reported and leaves the grid empty with layoutLoaded_ false, which makes
// UpdateActions disable the panel. Exceptions are left to the callers.
void TfrmHPEditor::ReadCurrentLayout() {
    ClearCategories();
    layoutLoaded_ = false;
    std::vector<THPCategory> read;
    std::string message;
    const bool ok = ReadLayout(layoutDoc_, read, message);
    if (!ok) {
        Ask(mtInformation, message);
        RefillCategoryGrid();
        RefreshInfo();
        return;
    }
    for (THPCategory& category : read) {
        // Each category gets its own allocation, so its address holds while the vector grows. The
        // tab data and current_ point to it.
        categories_.push_back(std::make_unique<THPCategory>(std::move(category)));
        AppendCategoryTab(categories_.back().get());
    }
    layoutLoaded_ = true;
    SetLayoutModified(false);
    // A layout without categories selects -1, meaning none.
    SelectCategory(categories_.empty() ? -1 : 0);
    sgHPCategories->setCurrentCell(0, 0);
    RefreshInfo();
    UpdateActions();
}

void TfrmHPEditor::RefreshInfo() {
    // Can be called before the labels are built, and then does nothing.
    if (!lbUserInfo) return;
    // With the default format, user "anna" in group "office" is shown as "anna (office)".
    lbUserInfo->setText(ToQString(LangFormat("STR_USER_INFO", {user_.UserName, user_.GroupName}, "%s (%s)")));
    if (!layoutLoaded_)
        lbTemplateInfo->setText(ToQString(LangConst("STR_NOT_LOADED") + (admin_ ? LangConst("STR_SELECT_TEMPLATE_AND_USER") : "")));
    else
        lbTemplateInfo->setText(ToQString(currentTemplate_.Caption + " (" + currentTemplate_.Location + "." +
                                  currentTemplate_.Extension + ")"));
}

// Empties what belongs to the opened home page: buttons, categories, documents, queue and flags.
// The user and the template list stay. Callers set currentTemplate_ and queue their request after
// it, as it would wipe both.
void TfrmHPEditor::Reset() {
    defaults_.Clear();
    defaults_.Icons.Clear();
    users_.Clear();
    users_.Icons.Clear();
    deleted_.clear();
    ClearCategories();
    currentTemplate_ = userButtonsEntry_ = userLayoutEntry_ = groupLayoutEntry_ = TTemplateParams();
    userButtonsDoc_.clear();
    layoutDoc_.clear();
    defaultLayout_.clear();
    groupLayout_.clear();
    queue_.clear();
    state_ = 0;
    layoutLoaded_ = supportsButtons_ = layoutModified_ = userButtonsModified_ = false;
    defaultsLocation_.clear();
    RefillCategoryGrid();
    RefillRightGrids();
    RefreshInfo();
}

// True means that the caller may throw the present page away. Yes starts saving but still returns
// false: the stores wait for confirmations, and a Reset by the caller would empty the documents
// and the queue they need. Cancel also gives false.
bool TfrmHPEditor::AskSaveChanges() {
    if (!layoutModified_ && !userButtonsModified_) return true;
    // What is not saved would be lost: the user decides first.
    const int answer = Ask(mtQuestionCancel, LangConst("MSG_SAVE_CHANGES"));
    if (answer == IDYES) {
        Save();
        return false;
    }
    return answer == IDNO;
}

void TfrmHPEditor::OpenTemplate(int index) {
    if (index < 0 || index >= static_cast<int>(templates_.size()) || !AskSaveChanges()) return;
    const TTemplateParams entry = templates_[static_cast<size_t>(index)];
    Reset();
    currentTemplate_ = entry;
    btnOpen->setText(ToQString(entry.Caption));
    Queue(entry);
    SendNext();
}

void TfrmHPEditor::OpenUserHomePage() {
    if (!admin_ || !UserDialog || !AskSaveChanges()) return;
    // The dialog changes copies, so cancelling it leaves the user and the opened page alone.
    TUserObject user = user_;
    TTemplateParams entry;
    if (!InitialLocation.empty()) entry = TTemplateParams(InitialLocation, 1, "", "", "rpt");
    if (!UserDialog(Connection, user, entry)) return;
    Reset();
    // Set after Reset and before the request, because the reply queues the layouts under this
    // user's name and group.
    user_ = user;
    entry.Kind = 1;
    if (entry.Extension.empty()) entry.Extension = "rpt";
    currentTemplate_ = entry;
    Queue(entry);
    SendNext();
    RefreshInfo();
}

// ------------------------------------------------------------------ storing

void TfrmHPEditor::Save() {
    // Both documents are built before anything is sent, so an error in either stores nothing. The
    // user buttons go first and are written by an administrator only; the layout follows for
    // everyone.
    try {
        if (admin_) {
            userButtonsDoc_ = SaveButtonsDocument(users_, userButtonsDoc_);
            Queue(userButtonsEntry_);
        }
        std::vector<THPCategory> categories;
        for (const auto& c : categories_) categories.push_back(*c);
        layoutDoc_ = WriteLayout(layoutDoc_, categories);
        // The layout is stored under the user being edited, whatever name the entry held before.
        if (!user_.UserName.empty()) userLayoutEntry_.UserName = user_.UserName;
        Queue(userLayoutEntry_);
    } catch (const std::exception& e) {
        // The user buttons may already be queued when writing the layout fails, and must not be
        // sent with a later save.
        queue_.clear();
        Ask(mtError, e.what());
        return;
    }
    SendNextStore();
}

// Sends one store and returns; ProcessCommand calls it again on confirmation. An empty queue means
// that all is stored.
void TfrmHPEditor::SendNextStore() {
    if (queue_.empty()) {
        state_ = 0;
        UpdateActions();
        // If the user answered Yes on closing, the window closes now. The call is queued so that
        // the response handler, which is still running, returns before the window may be freed.
        if (closeAnswer_ == IDYES) QMetaObject::invokeMethod(this, [this] { Close(); }, Qt::QueuedConnection);
        return;
    }
    const TTemplateParams entry = queue_.front();
    queue_.pop_front();
    // Kind 3 is the layout and waits in state 6; the other kind stored, the user buttons, waits in
    // state 8. The state tells ProcessCommand which flag to clear.
    state_ = entry.Kind == 3 ? 6 : 8;
    SendStream(entry.Kind == 3 ? layoutDoc_ : userButtonsDoc_, "setConfBin",
               entry.RequestParams(GetSolId(), true, RequestLangId()));
}

void TfrmHPEditor::BroadcastHomePageChanged() {
    BroadcastRefresh({this, kEditorSenderType, TDataKey::Whole(Connection, kHomePageDataKind)});
}

void TfrmHPEditor::SetAsUserDefault() {
    // Any answer but Yes sends nothing. The user name is added only when one is known.
    if (Ask(mtQuestion, LangConst("STR_SET_ACTUAL_HOMEPAGE"), currentTemplate_.Location) != IDYES) return;
    std::string params = "SOL_ID=" + std::to_string(GetSolId()) + ",cfg=user_sol,section=HOMEPAGE," +
                         QuotedPair("name=LOCATION");
    if (!user_.UserName.empty()) params += "," + QuotedPair("username=" + user_.UserName);
    SendCommand("setConfValue", params + "," + QuotedPair("value=" + currentTemplate_.Location));
}

// Stores an empty value under the same name that SetAsUserDefault fills, and does so without
// asking.
void TfrmHPEditor::ResetUserDefault() {
    std::string params = "SOL_ID=" + std::to_string(GetSolId()) + ",cfg=user_sol,section=HOMEPAGE," +
                         QuotedPair("name=LOCATION");
    if (!user_.UserName.empty()) params += "," + QuotedPair("username=" + user_.UserName);
    SendCommand("setConfValue", params + "," + QuotedPair("value="));
}

void TfrmHPEditor::ImportHomePage() {
    if (!admin_ || !ImportDialog) return;
    for (const std::string& file : ImportDialog()) {
        std::string bytes;
        // Empty names and files that cannot be read are passed over without a message, and the
        // others are still sent.
        if (file.empty() || !LoadFileToString(bytes, file)) continue;
        // Uploads go out one after another without the queue or state_, and their
        // "templateUploaded" replies need no further step.
        SendStream(bytes, "uploadTemplate",
                   QuotedPair("location=" + ExtractFileNameNoExt(file)) + "," + QuotedPair("user=") +
                       ",attr=0,SOL_ID=" + std::to_string(GetSolId()));
    }
}

// Takes a loaded layout in place of the current one: 0 means the group's, or the default when
// there is none, 1 the default, and any other number the group's, doing nothing when that is
// empty. Nothing reaches the server before Save.
void TfrmHPEditor::ResetGrid(int which) {
    std::string taken;
    if (which == 0) taken = groupLayout_.empty() ? defaultLayout_ : groupLayout_;
    else if (which == 1) taken = defaultLayout_;
    else if (!groupLayout_.empty()) taken = groupLayout_;
    else return;
    layoutDoc_ = taken;
    try {
        ReadCurrentLayout();
        // ReadCurrentLayout clears the flag as for a freshly loaded layout, so the change has to
        // be marked after it.
        SetLayoutModified(true);
    } catch (const std::exception& e) {
        ShowError(LangConst("HMP_ERR_GRID_BTNS", LangConst("ERR_LOAD_GRID")), e.what());
    }
}

// ------------------------------------------------------------------ closing

void TfrmHPEditor::DoClose(TCloseAction& action) {
    // No discards the changes and falls through to the real closing. Yes and Cancel both keep the
    // window for now; after Yes, SendNextStore closes it, and that second pass finds the flags
    // cleared and asks nothing.
    if (layoutModified_ || userButtonsModified_) {
        closeAnswer_ = Ask(mtQuestionCancel, LangConst("MSG_SAVE_CHANGES"));
        if (closeAnswer_ == IDYES) Save();
        // Yes closes once the last store is confirmed.
        if (closeAnswer_ != IDNO) {
            action = caNone;
            return;
        }
    }
    action = caFree;
    TQVC_Form::DoClose(action);
}

void TfrmHPEditor::SetLayoutModified(bool on) {
    layoutModified_ = on;
    UpdateActions();
}

void TfrmHPEditor::SetUserButtonsModified(bool on) {
    userButtonsModified_ = on;
    UpdateActions();
}

// Works out the state of all actions anew from the flags, the connection and the target cell, so
// it can be called after any change and in any number. Code that alters one of these has to call
// it, or the menus show old states.
void TfrmHPEditor::UpdateActions() {
    // Does nothing until the actions have been built.
    if (!actSave) return;
    actSave->setEnabled(layoutLoaded_ && (layoutModified_ || userButtonsModified_));
    actResetGrid->setEnabled(supportsButtons_);
    btnResetGrid2->setEnabled(supportsButtons_);
    tbSetUserHomePage->setEnabled(supportsButtons_);
    PageControl1->setEnabled(supportsButtons_);
    Panel1->setEnabled(layoutLoaded_);
    acResetGridGroup->setEnabled(!groupLayout_.empty());
    acSetAsUserDefault->setEnabled(true);
    // Visibility stands for the administrator's right here: ApplySecurityLevel hides the import
    // for others.
    acImportHomePage->setEnabled(acImportHomePage->isVisible() && Connection);
    const bool hasConnection = Connection != nullptr;
    const bool onUsers = targetGrid_ == sgUsers;
    const bool hasCell = targetGrid_ && targetColumn_ >= 0 && targetRow_ >= 0;
    actNewButton->setVisible(hasConnection && admin_ && onUsers);
    actNewButton->setEnabled(layoutLoaded_);
    actEditButton->setVisible(hasConnection && admin_ && onUsers);
    // The cell is tested first, so ItemButton is not called with column or row -1. An empty cell
    // has no button to edit.
    actEditButton->setEnabled(layoutLoaded_ && hasCell && ItemButton(sgUsers, targetColumn_, targetRow_));
    // Items can be deleted from the user buttons and from the layout; in the grids of default and
    // removed buttons the entry is hidden.
    actDeleteButton->setVisible(hasConnection && (onUsers || targetGrid_ == sgHPCategories));
    actDeleteButton->setEnabled(layoutLoaded_ && hasCell && HasItem(targetGrid_, targetColumn_, targetRow_));
    // In the layout a cell needs a name to be copied, in the other grids a whole button.
    actCopy->setEnabled(hasConnection && layoutLoaded_ && hasCell &&
                        (targetGrid_ == sgHPCategories ? !ItemName(targetGrid_, targetColumn_, targetRow_).empty()
                                                       : ItemButton(targetGrid_, targetColumn_, targetRow_) != nullptr));
    // Each grid takes its own clipboard form: the layout a button ID, the user buttons a whole
    // button and only for an administrator. The other two grids accept no paste. No cell is
    // required, so pasting on an empty spot stays possible.
    actPaste->setEnabled(hasConnection && layoutLoaded_ && targetGrid_ &&
                         ((targetGrid_ == sgHPCategories && ClipboardHasButtonID()) ||
                          (targetGrid_ == sgUsers && admin_ && ClipboardHasButton())));
}

}  // namespace kx
