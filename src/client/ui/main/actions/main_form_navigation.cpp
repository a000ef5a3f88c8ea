// The main window's navigation panel (solutions button, back, forward, the
// active window, the full-text box and the search button), its navigation
// pages with their action panels, and the rights that hide actions, buttons
// and pages.
#include <QAction>
#include <QCursor>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <vector>

#include "client/core/caches/solution_list.h"
#include "client/core/connections/connection_data.h"
#include "client/core/connections/connection_rec.h"
#include "client/core/options/kartex_conf.h"
#include "client/core/session/open_databases.h"
#include "client/ui/framework/action_panel.h"
#include "client/ui/connections/connections_frame.h"
#include "client/ui/controls/glow_button.h"
#include "client/core/net/oms_request.h"
#include "client/core/session/ex_info_list.h"
#include "client/ui/main/actions/action_panel_items.h"
#include "client/ui/main/actions/action_panels.h"
#include "client/ui/main/actions/location_condition.h"
#include "client/ui/main/main_form.h"
#include "client/ui/main/actions/navigation_texts.h"
#include "client/ui/menus/menu_item_tags.h"
#include "client/ui/menus/solutions_menu.h"
#include "client/ui/pickers/search_popup.h"
#include "client/ui/selections/selection_popup_button.h"
#include "common/language/language_manager.h"
#include "common/ui/model/component_model.h"
#include "common/ui/model/lang_texts.h"

namespace kx {
namespace {

// Builds the navigation row and keeps it in step with the selected connection, the active session
// and its solution. Clicks and menu choices are resolved to a connection record or an open
// session, then passed on to a login, a solution change or a window. State comes back through
// ShowCurrentSolution and UpdateSolutionsButton, which feed the panel's button and the tool bar's
// action from the same texts. Rights are gathered into a context first and then applied by object
// name, so the names set during creation act as lookup keys. CreateNavigation has to run before
// the handlers, which dereference the widgets and actions it makes.
constexpr int kNaviFullWidth = 210, kNaviCompactWidth = 70;

}  // namespace

// The database actions and the action panels must exist beforehand: three actions are dereferenced
// directly, and the panel contents are found by object name. The order of the names is the order
// in which they are handed to the panel.
void TfrmMain::FillFixedActionPanels() {
    TfrmMain& main = *this;
    // The database actions are made without captions; the panels and menus show these.
    main.acImport->setText(ToQString(LangProperty("TfrmImpWiz.Self.Caption", "Import dat")));
    BindLangText(main.acExport, LangKey("AC_EXPORT", "Export dat"));
    main.acOutlookSync->setText(ToQString(LangProperty("TfrmObjects.acOutlookSync.Hint", "Synchronizovat s Outlookem")));
    const std::pair<TActionPanel*, std::vector<const char*>> panels[] = {
        {&main.ActionPanels().Design(),
         {"acClassesN", "acJoinClasses", "acScriptEditor", "acFormDesigner", "acRelations", "acProperties", "acClasses",
          "acIcons"}},
        {&main.ActionPanels().Admin(),
         {"acSecurity", "acSrvConsole", "acSchedTasks", "acServerManager", "acImport", "acExport", "acOutlookSync"}},
    };
    for (const auto& [panel, names] : panels) {
        std::vector<std::pair<QAction*, bool>> actions;
        // findChild yields null for a name no action carries, and that null goes into the list as
        // it is. The false is the flag that ApplyRights fills with asCheck for the settings panel.
        for (const char* name : names) actions.emplace_back(main.findChild<QAction*>(name), false);
        TActionPanels::SetActions(*panel, actions);
    }
}

// The panels of the main window's own actions take their captions again (after a language switch).
void TfrmMain::RetranslateActionPanels() { actionPanels_->Retranslate(); }

// Expects bSolutions, bnActionSetting and miView_ to be there already, as it connects to them or
// adds to them. The tool bar is made first also because tbSOLs, which gets the solutions menu at
// the end, is created there.
void TfrmMain::CreateNavigation(QVBoxLayout& layout) {
    // Above the panel interface's bar, so the window tabs follow either one.
    CreateMenuToolBar(layout);
    tbMainFncs = new QWidget(this);
    tbMainFncs->setObjectName("tbMainFncs");
    auto* row = new QHBoxLayout(tbMainFncs);
    row->setContentsMargins(0, 0, 0, 0);
    PanelNavi = new QWidget(tbMainFncs);
    PanelNavi->setObjectName("PanelNavi");
    auto* navi = new QHBoxLayout(PanelNavi);
    navi->setContentsMargins(0, 0, 0, 0);
    bSolutionsButton = new TX2_GlowButton(PanelNavi);
    bSolutionsButton->setObjectName("bSolutions");
    bSolutionsButton->DropDownButton = true;
    bSolutionsButton->OnClick = [this](TX2_GlowButton&) { bSolutionsClick(); };
    // The signal carries changes only; the state bSolutions has at this moment is not copied to
    // the button.
    connect(bSolutions, &QAction::enabledChanged, bSolutionsButton, &QWidget::setEnabled);
    navi->addWidget(bSolutionsButton);
    // Makes one small button, names it and appends it to the row, so the order of the calls is the
    // order on screen. The click handler is connected even when run is null, which the search
    // button has to undo.
    const auto button = [&](const char* name, const TLangKey& hint, void (TfrmMain::*run)()) {
        auto* b = new QToolButton(PanelNavi);
        b->setObjectName(name);
        BindLangText(b, hint, "toolTip");
        // Screen readers and the desktop tests name a button by its hint, not by "<".
        BindLangText(b, hint, "accessibleName");
        connect(b, &QToolButton::clicked, this, [this, run] { (this->*run)(); });
        navi->addWidget(b);
        return b;
    };
    button("bNaviBack", LangKey("STR_MAIN_NAVI_BACK", "Zpět"), &TfrmMain::bNaviBackClick)->setText("<");
    button("bNaviForward", LangKey("STR_MAIN_NAVI_FORWARD", "Vpřed"), &TfrmMain::bNaviForwardClick)->setText(">");
    button("bNaviActive", TLangKey{}, &TfrmMain::bNaviActiveClick);
    edFullText = new QLineEdit(PanelNavi);
    edFullText->setObjectName("edFullText");
    BindLangText(edFullText, LangKey("STR_MAIN_FULLTEXT", "Rychlé hledání"), "accessibleName");
    // The stretch of 1 gives the text box the spare width of the panel, while the buttons around
    // it keep their own size.
    navi->addWidget(edFullText, 1);
    // Only while the connections window's selected connection is logged in.
    AttachQuickSearchBox(
        edFullText, this,
        [this]() -> TConnectionRec* {
            // Looked up anew on each call, because the connections window may not exist yet and
            // its selection changes. A null result means there is nothing to search in.
            TfrmConnections* frame = Connections();
            TConnectionRec* rec = frame ? frame->CurrentConnection : nullptr;
            return rec && rec->LoginState == lsLoggedIn ? rec : nullptr;
        },
        [this](TConnectionRec* connection, const TRPL_KEY& key) { ShowObject(connection, key, false); });
    // The search button needs a handler of its own, so it passes no method.
    QToolButton* find = button("bNaviFind", LangKey("AC_SEARCH", "Hledat"), nullptr);
    // Removes the connection the helper just made, which would call through a null method pointer
    // on a click. It drops every clicked connection to this window, so it must come before the
    // real handler is connected with the same receiver.
    disconnect(find, &QToolButton::clicked, this, nullptr);
    connect(find, &QToolButton::clicked, this, [this] {
        if (TKartexOpenDatabase* session = ActiveSession())
            ShowConnectionWindow("TfrmSearch4", session->Connection, false);
    });
    navi->addWidget(CreateSelectionPopupButton(*this, PanelNavi));
    row->addWidget(PanelNavi);

    actionPanels_ = new TActionPanels(*tbMainFncs);
    CreateActionPanels();
    row->addWidget(&actionPanels_->Pages(), 1);
    layout.addWidget(tbMainFncs);

    // The classes wizard a second time, for the settings panel of level 1.
    acClassesN2 = new QAction(this);
    BindLangText(acClassesN2, LangKey("AC_CLASSESN", "Správce typů objektů"));
    acClassesN2->setObjectName("acClassesN2");
    addAction(acClassesN2);
    // The original action is looked up at the click and not here, so acClassesN may be created
    // later than this one; without it the click does nothing.
    connect(acClassesN2, &QAction::triggered, this, [this] {
        if (QAction* wizard = findChild<QAction*>("acClassesN")) wizard->trigger();
    });
    mi_NaviSize = miView_->addAction(QString());
    mi_NaviSize->setObjectName("mi_NaviSize");
    connect(mi_NaviSize, &QAction::triggered, this, [this] { mi_NaviSizeClick(); });
    // Takes the member pointer by reference and fills it in, so the action can be reached through
    // its field afterwards. Each call appends to the view menu, hence the calls below set the menu
    // order.
    const auto make = [this](QAction*& action, const char* name, const TLangKey& caption,
                             void (TfrmMain::*run)()) {
        action = miView_->addAction(QString());
        action->setObjectName(name);
        BindLangText(action, caption);
        connect(action, &QAction::triggered, this, [this, run] { (this->*run)(); });
    };
    make(acLogin, "acLogin", LangKey("AC_LOGIN", "Přihlásit"), &TfrmMain::acLoginExecute);
    make(acLogOut, "acLogOut", LangKey("AC_LOGOUT", "Odhlásit"), &TfrmMain::acLogOutExecute);
    make(acDeskDBLogin, "acDeskDBLogin", LangKey("AC_DESKDBLOGIN", "Databáze"), &TfrmMain::acDeskDBLoginExecute);
    make(acBtnOrder, "acBtnOrder", LangKey("AC_BTNORDER", "Nastavení akcí"), &TfrmMain::acBtnOrderExecute);
    make(acOpenLast, "acOpenLast", LangKey("AC_OPENLAST", "Otevřít poslední"), &TfrmMain::acOpenLastExecute);
    connect(bnActionSetting, &QAction::triggered, this, [this] { acBtnOrderExecute(); });
    // The enabled states are worked out as the menu opens, so they match the connection selected
    // at that moment.
    connect(miView_, &QMenu::aboutToShow, this, [this] { UpdateSelectionActions(); });
    pumSolutions = new QMenu(this);
    pumSolutions->setObjectName("pumSolutions");
    connect(pumSolutions, &QMenu::aboutToShow, this, [this] { pumSolutionsPopup(); });
    bSolutionsButton->DropDownMenu = pumSolutions;
    tbSOLs->setMenu(pumSolutions);
    // Gives both buttons their texts for the state without a session. It needs bSolutionsButton
    // and tbSOLs, so it stands after their creation.
    UpdateSolutionsButton(nullptr, nullptr);
}


// The menu interface has no navigation panel: its tool bar's combo button
// takes the solutions button's part (a click as the button's, the arrow its menu).
void TfrmMain::CreateMenuToolBar(QVBoxLayout& layout) {
    dpRTM4A = new QToolBar(this);
    dpRTM4A->setObjectName("dpRTM4A");
    dpRTM4A->setMovable(false);
    tbSOLs = new QAction(this);
    tbSOLs->setObjectName("tbSOLs");
    connect(tbSOLs, &QAction::triggered, this, [this] { bSolutionsClick(); });
    auto* button = new QToolButton(dpRTM4A);
    button->setObjectName("tbSOLsButton");
    // The button mirrors its default action: a new text or enabled state set on tbSOLs shows up
    // here without touching the button.
    button->setDefaultAction(tbSOLs);
    button->setPopupMode(QToolButton::MenuButtonPopup);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    dpRTM4A->addWidget(button);
    connect(bSolutions, &QAction::enabledChanged, tbSOLs, &QAction::setEnabled);
    // Style 0 is the panel interface, where the bar stays hidden; any other value shows it.
    dpRTM4A->setVisible(InterfaceStyle != 0);
    layout.addWidget(dpRTM4A);
}

namespace {
// Null both when the connections window does not exist and when nothing is selected in it, so
// callers have one check to make.
TConnectionRec* SelectedConnection(const TfrmMain& main) {
    TfrmConnections* frame = main.Connections();
    return frame ? frame->CurrentConnection : nullptr;
}
}  // namespace

void TfrmMain::acLoginExecute() {
    if (TConnectionRec* rec = SelectedConnection(*this))
        LoginDatabase(rec->Server.str(), rec->Port.str(), rec->Alias.str(), false);
}

void TfrmMain::acLogOutExecute() {
    TConnectionRec* rec = SelectedConnection(*this);
    if (!rec || rec->LoginState != lsLoggedIn) return;
    // Connections() cannot be null here, since rec was obtained through it.
    Connections()->DisconnectNode(Connections()->NodeOf(rec));
    // The next login asks again instead of offering the last credentials.
    TConnectionsManager& manager = Connections()->Manager();
    manager.LastUser.clear();
    manager.LastPassword.clear();
}

// An active session is not enough: its solution id must be above 0, so an id of 0 leaves the
// action disabled.
void TfrmMain::acBtnOrderUpdate() {
    const TKartexOpenDatabase* session = ActiveSession();
    acBtnOrder->setEnabled(session && session->SolIdValue() > 0);
}

// The state is worked out again first, because the call may come from bnActionSetting without the
// view menu having been opened. Passing the check also proves that ActiveSession() is not null for
// the call below.
void TfrmMain::acBtnOrderExecute() {
    acBtnOrderUpdate();
    if (!acBtnOrder->isEnabled()) return;
    ShowConnectionWindow("TfrmActionSetting", ActiveSession()->Connection, true);
}

// Opens the last used database if the tree still holds it, otherwise the first child of the first
// top-level item. With an empty tree nothing happens, and no window is closed.
void TfrmMain::acOpenLastExecute() {
    TfrmConnections* frame = Connections();
    if (!frame) return;
    // Copies, not references: CloseAll below may change the connections, and the address has to
    // outlast it.
    std::string server = openDatabases_->LastServer, port = openDatabases_->LastPort, alias = openDatabases_->LastAlias;
    const bool known = frame->FindDatabase(server, port, alias) != nullptr;
    if (!known) {
        QTreeWidgetItem* first = frame->Tree()->topLevelItemCount() > 0 ? frame->Tree()->topLevelItem(0) : nullptr;
        const TConnectionRec* rec = first && first->childCount() > 0 ? frame->RecordOf(first->child(0)) : nullptr;
        if (!rec) return;
        server = rec->Server.str();
        port = rec->Port.str();
        alias = rec->Alias.str();
    }
    // The flag is set by bSolutionsChange. It is cleared before closing, so a second call does not
    // close everything again unless another choice was made in between.
    if (SolutionChosen) {
        SolutionChosen = false;
        frame->CloseAll();
    }
    // Closing may rebuild the tree: the database is looked up again.
    TConnectionRec* rec = frame->FindDatabase(server, port, alias);
    if (!rec) return;
    // Only the fallback moves the selection in the tree; a database found by its last address is
    // logged in without that.
    if (!known) frame->FocusDatabase(rec);
    LoginDatabase(server, port, alias, false);
}

// Login is offered for a connection that is not logged in or whose login failed, logout only for a
// logged in one. While a login is running (lsLoggingIn) both are therefore disabled, as they are
// with no selection.
void TfrmMain::UpdateSelectionActions() {
    const TConnectionRec* rec = SelectedConnection(*this);
    const bool loggedIn = rec && rec->LoginState == lsLoggedIn;
    acLogin->setEnabled(rec && (rec->LoginState == lsNotLoggedIn || rec->LoginState == lsLoginFailed));
    acLogOut->setEnabled(loggedIn);
    if (QAction* security = findChild<QAction*>("acSecurity")) security->setEnabled(loggedIn);
    acBtnOrderUpdate();
}

// Either argument may be null, and the parts of the state belonging to it then keep their
// defaults. The pointers are read only during the call; session details and solution details are
// filled in independently of each other.
void TfrmMain::UpdateSolutionsButton(TKartexOpenDatabase* session, const TKX_Solution* solution) {
    TSolutionsButtonState state;
    state.Compact = NaviCompact();
    state.HasSession = session != nullptr;
    if (session) {
        state.Active = session->Active;
        state.Generation = session->Generation();
        state.Alias = session->Connection ? session->Connection->Alias.str() : std::string();
    }
    if (solution) {
        state.HasSolution = true;
        state.ShortName = solution->ShortName;
        state.Name = solution->Name;
        state.Note = solution->Note;
        state.SolutionImage = solution->IconIndex;
    }
    const TSolutionsButtonTexts t = SolutionsButtonTexts(state);
    bSolutionsButton->SetCaption(t.Caption);
    bSolutionsButton->SetOfficeHint({t.HintTitle, t.Notes});
    bSolutionsButton->SetImageIndex(t.Image);
    // Assistive tools read the caption the button paints.
    bSolutionsButton->setAccessibleName(QString::fromStdString(t.Caption));
    tbSOLs->setText(QString::fromStdString(t.ToolCaption));
    tbSOLs->setProperty("imageIndex", t.Image);
}

void TfrmMain::mi_NaviSizeClick() {
    // The property holds 1 for the compact size and 0 for the full one. It is written before
    // ApplyNaviSize, which asks NaviCompact() for the size to use.
    setProperty("naviSize", NaviCompact() ? 0 : 1);
    ApplyNaviSize();
}

// The caption names the change a click would make, not the present size, so it depends on the
// state and is set again with each size change instead of being bound to one language key.
void TfrmMain::UpdateNaviSizeCaption() {
    mi_NaviSize->setText(QString::fromStdString(NaviCompact() ? LangConst("STR_MAIN_NAVI_CAPTION_0", "Zvětšit")
                                                              : LangConst("STR_MAIN_NAVI_CAPTION_1", "Zmenšit")));
}

void TfrmMain::ApplyNaviSize() {
    const bool compact = NaviCompact();
    UpdateNaviSizeCaption();
    const QScreen* screen = QGuiApplication::primaryScreen();
    // 96 dots per inch count as scale 1.0, which is also used when there is no primary screen.
    const double scale = screen ? screen->logicalDotsPerInch() / 96.0 : 1.0;
    TX2_GlowButton& b = *bSolutionsButton;
    // Adding 0.5 before the cast rounds to the nearest pixel. At 120 dpi the scale is 1.25, so the
    // full width is 210 * 1.25 + 0.5 = 263 and the compact one 87.5 + 0.5 = 88.
    b.setFixedWidth(static_cast<int>((compact ? kNaviCompactWidth : kNaviFullWidth) * scale + 0.5));
    b.Layout = compact ? blGlyphTop : blGlyphLeft;
    b.DropDownPosition = compact ? dpBottom : dpRight;
    b.DropDownSize = compact ? 13 : 20;
    b.SetSpacing(compact ? 0 : 2);
    b.SetMarginVert(compact ? 3 : 2);
    b.SetMarginHorz(compact ? 4 : 10);
    b.ButtonFrame = compact ? bfCircle : bfHalfCircle;
    QFont font = b.font();
    font.setBold(true);
    font.setPointSize(9);
    b.setFont(font);
    b.SetShowCaption(true);
    // The button's texts depend on the compact state too, so they are made again after the layout
    // has changed.
    ShowCurrentSolution();
}

// The solution stays null without a session, without its solution list or when the list lacks the
// id; the button then shows the session alone.
void TfrmMain::ShowCurrentSolution() {
    TKartexOpenDatabase* session = ActiveSession();
    const TKX_Solution* solution =
        session && session->Solutions ? session->Solutions->FindBySolID(session->SolIdValue()) : nullptr;
    UpdateSolutionsButton(session, solution);
}

void TfrmMain::pumSolutionsPopup() {
    const auto chosen = [this](QAction* item) { bSolutionsChange(item); };
    for (size_t i = 0; i < openDatabases_->Count(); ++i)
        BuildSolutionsMenu(*pumSolutions, *openDatabases_->Session(i), chosen);
    // The mark goes to the active solution's item; when CheckSolutionItems returns false, the item
    // of the session itself is tried instead.
    if (TKartexOpenDatabase* session = ActiveSession())
        if (!CheckSolutionItems(*pumSolutions, session, session->SolIdValue())) CheckSessionItems(*pumSolutions, session);
}

// An item's tag is either a solution (TKX_SOL_ID) or a whole database (TKX_KOD). An item without a
// tag, or with another kind, gives no session and ends the method, though SolutionChosen has been
// set by then.
void TfrmMain::bSolutionsChange(QAction* item) {
    SolutionChosen = true;
    TMenuItemTag* tag = item ? ItemTag(item) : nullptr;
    auto* solution = dynamic_cast<TKX_SOL_ID*>(tag);
    auto* database = dynamic_cast<TKX_KOD*>(tag);
    TKartexOpenDatabase* session = solution ? solution->Session : database ? database->Session : nullptr;
    // The tag keeps a plain session pointer from the time the menu was built, so it is compared
    // with the open sessions before anything is read through it.
    if (!session || !openDatabases_->FindSession(session)) return;
    TConnectionRec* rec = session->Connection;
    if (rec && rec->LoginState != lsLoggedIn && Connections() && Connections()->NodeOf(rec)) {
        bSolutionsButton->setEnabled(false);
        LoginDatabase(rec->Server.str(), rec->Port.str(), rec->Alias.str(), false);
    }
    if (solution) session->Solutions->SetActiveSolution(solution->SolId);
    else iAfterSolutionChange(session);
}

// Serves both the panel's button and the tool bar's action, and chooses by login state: no
// selection opens the connections window, a running or finished login the home page, a failed one
// the connections window with that database focused. What remains is a connection not logged in,
// which starts the login.
void TfrmMain::bSolutionsClick() {
    TfrmConnections* frame = Connections();
    TConnectionRec* rec = frame ? frame->CurrentConnection : nullptr;
    if (!rec) return acConnections->trigger();
    if (rec->LoginState == lsLoggedIn || rec->LoginState == lsLoggingIn) {
        // The home page of the selection.
        if (Hooks.ShowHomePage) Hooks.ShowHomePage(*rec, false);
        return;
    }
    if (rec->LoginState == lsLoginFailed) {
        frame->FocusDatabase(rec);
        return acConnections->trigger();
    }
    acLogin->trigger();
}

// Goes to the next form in ChildForms() order and wraps at the end: with three forms and the last
// one active, (2 + 1) % 3 = 0 picks the first. An active form missing from the list also leads to
// the first. If the chosen form is hidden, the one after it is taken.
void TfrmMain::bNaviBackClick() {
    const std::vector<TQVC_Form*> forms = ChildForms();
    if (forms.empty()) return;
    TQVC_Form* active = ActiveChildForm();
    auto it = std::find(forms.begin(), forms.end(), active);
    size_t next = it == forms.end() ? 0 : (static_cast<size_t>(it - forms.begin()) + 1) % forms.size();
    if (forms[next]->isHidden()) next = (next + 1) % forms.size();
    BringFormToTop(forms[next]);
}

void TfrmMain::bNaviForwardClick() {
    const std::vector<TQVC_Form*> forms = ChildForms();
    if (forms.empty()) return;
    TQVC_Form* active = ActiveChildForm();
    auto it = std::find(forms.begin(), forms.end(), active);
    const size_t n = forms.size();
    // The count is added before subtracting because size_t is unsigned and 0 - 1 would wrap to a
    // huge value. With three forms and the first active, (0 + 3 - 1) % 3 = 2 picks the last, which
    // is also the start when the active form is not listed.
    size_t prev = it == forms.end() ? n - 1 : (static_cast<size_t>(it - forms.begin()) + n - 1) % n;
    if (forms[prev]->isHidden()) prev = (prev + n - 1) % n;
    BringFormToTop(forms[prev]);
}

void TfrmMain::bNaviActiveClick() {
    if (!ActiveChildForm()) return;
    // The left edge at half the button's height, in screen coordinates.
    const QPoint anchor = bSolutionsButton->mapToGlobal(QPoint(0, bSolutionsButton->height() / 2));
    ShowWindowSwitcher(anchor);
}

void TfrmMain::acDeskDBLoginExecute() {
    pumOpenDB_->setProperty("tag", 0);
    FillOpenDatabaseMenu();
    QList<QAction*> items;
    for (QAction* item : pumOpenDB_->actions())
        if (!item->isSeparator()) items.push_back(item);
    // With a single database there is nothing to choose, so its item runs at once. Separators were
    // left out above, otherwise one database and a separator would count as two.
    if (items.size() == 1) return items.front()->trigger();
    pumOpenDB_->popup(QCursor::pos());
}

void TfrmMain::FillSecurityEntries(TKartexOpenDatabase& session) {
    // Must come first: the loop below writes into SecHideItems by index, up to 21, and relies on
    // the table having those entries.
    FillSecHideTable(session);
    static const std::pair<int, const char*> kImages[] = {
        {6, "acFilters"},     {7, "acTimeSheet"},   {8, "acTimeSheet"}, {10, "acClasses"},  {11, "acRelations"},
        {12, "acProperties"}, {13, "acIcons"},      {15, "acRecycleBin"}, {16, "acReports"}, {17, "acSchedTasks"},
        {18, "acSecurity"},   {19, "acImport"},     {20, "acOutlookSync"}, {21, "acSrvConsole"},
    };
    for (const auto& [entry, action] : kImages)
        session.SecHideItems[entry].ImageIndex = ImageIndex(findChild<QAction*>(action));
}

void TfrmMain::setSecurity2(TKartexOpenDatabase* session, int level) { ApplyRights(RightsContextOf(session, level)); }

// A null session gives generation 0 and leaves EntryHidden unset. The function stored in
// EntryHidden holds the bare session pointer, so the context must not be kept longer than the
// session lives.
TMainRightsContext TfrmMain::RightsContextOf(TKartexOpenDatabase* session, int level) const {
    TMainRightsContext context;
    context.Generation = session ? session->Generation() : 0;
    context.Level = level;
    context.PanelInterface = InterfaceStyle == 0;
    context.OutlookOption = !KartexConf().NoOutlookCheck;
    if (session) context.ImposedInterface = session->ImposedInterface;
    if (session)
        context.EntryHidden = [session](int entry) {
            // Numbers outside the table count as not hidden: with 22 entries, both -1 and 22 give
            // false.
            return entry >= 0 && entry < static_cast<int>(session->SecHideItems.size()) &&
                   session->SecHideItems[entry].Hidden;
        };
    return context;
}

// Answers from the same visibility list that ApplyRights uses, but for the given connection and
// without changing the window. An action that does not exist is not offered; one the list does not
// mention is.
bool TfrmMain::MenuOffers(TConnectionRec* connection, const std::string& actionName) const {
    const QAction* action = findChild<QAction*>(QString::fromStdString(actionName));
    if (!action) return false;
    TKartexOpenDatabase* session = connection ? SessionOf(connection) : nullptr;
    // Without a session the menu shows what it shows now.
    if (!session) return action->isVisible();
    for (const auto& [name, visible] : MainRightsVisibility(RightsContextOf(session, session->GetSecurityLevel())))
        if (name == actionName) return visible;
    return true;
}

void TfrmMain::ApplyRights(const TMainRightsContext& given) {
    TMainRightsContext context = given;
    // A negative result means that no interface is imposed. The switch comes before the visibility
    // is worked out, because that depends on the style in use.
    if (const int imposed = ImposedInterfaceStyle(context); imposed >= 0 && imposed != InterfaceStyle)
        ApplyInterfaceStyle(imposed);
    // The panel interface's own actions follow the interface in use.
    context.PanelInterface = InterfaceStyle == 0;
    // Hiding a page moves the tab widget on by itself; the new page is the one to go to.
    QTabWidget& pages = actionPanels_->Pages();
    // Remembered before the loop, since afterwards the tab widget may already have moved to
    // another page.
    const QWidget* before = pages.currentWidget();
    for (const auto& [name, visible] : MainRightsVisibility(context)) {
        const QString objectName = QString::fromStdString(name);
        // Names need not be unique: an action and a widget can share one, so all matches of both
        // kinds are handled.
        for (QAction* action : findChildren<QAction*>(objectName)) action->setVisible(visible);
        for (QWidget* widget : findChildren<QWidget*>(objectName)) {
            // A page of the tab widget is shown or hidden through its tab, because the tab widget
            // itself manages the visibility of its pages. For other widgets indexOf gives -1 and
            // they are set directly.
            const int page = pages.indexOf(widget);
            if (page >= 0) pages.setTabVisible(page, visible);
            else widget->setVisible(visible);
        }
    }
    // Only a user who stood on the design or admin page that has just been hidden is moved;
    // otherwise the current page is left alone.
    if ((before == &actionPanels_->DesignPage() || before == &actionPanels_->AdminPage()) &&
        !pages.isTabVisible(pages.indexOf(before)))
        pages.setCurrentWidget(&actionPanels_->NewPage());
    std::vector<std::pair<QAction*, bool>> settings;
    for (const auto& [name, asCheck] : SettingsPanelActions(context))
        settings.emplace_back(findChild<QAction*>(QString::fromStdString(name)), asCheck);
    TActionPanels::SetActions(actionPanels_->Settings(), settings);
}

// A null parent means the new object is requested without one. The location condition is built for
// the key made of the entry's SolId2 and ClassId.
void TfrmMain::paNewObjectsActionClick(TKartexOpenDatabase& session, const TKX_ExInfo& entry,
                                       const TRPL_KEY* parent) {
    const std::string condition = LocationCondition(session, TRPL_KEY{entry.SolId2, entry.ClassId});
    std::unique_ptr<TOMS_Request> request =
        NewObjectRequest(entry, parent, condition, LangConst("STR_NEWOBJECT", "Nový objekt"));
    ExecuteRequest(request);
}

void TfrmMain::mi_NewByClassClick(TKartexOpenDatabase& session, const TKX_ExInfo& entry) {
    // The hook may be unset or find no focused item; both lead to an empty optional and so to a
    // null parent. The local keeps the key alive for the call that gets its address.
    const std::optional<TRPL_KEY> parent = FocusedFilterItem ? FocusedFilterItem(session) : std::nullopt;
    paNewObjectsActionClick(session, entry, parent ? &*parent : nullptr);
}

// Differs from ButtonsActionClick only in the method name put into the request, showFilter here
// and showReport there.
void TfrmMain::paFiltersActionClick(const TKX_ExInfo& entry) {
    std::unique_ptr<TOMS_Request> request = TemplateShowRequest(entry, "showFilter");
    ExecuteRequest(request);
}

void TfrmMain::ButtonsActionClick(const TKX_ExInfo& entry) {
    std::unique_ptr<TOMS_Request> request = TemplateShowRequest(entry, "showReport");
    ExecuteRequest(request);
}

// The free function of the same name has to be called with kx::, as the plain name would find this
// method, which takes other arguments. The session parameter is unnamed because the result depends
// on the class key alone.
std::string TfrmMain::LocationCondition(TKartexOpenDatabase&, const TRPL_KEY& classKey) const {
    // The database merges the rights of the session's user and his groups.
    return kx::LocationCondition(static_cast<int>(classKey.DbID), static_cast<int>(classKey.ID));
}

}  // namespace kx
