/*
 * Keeps a local picture of the groups, memberships and users of one connection and shows it in two
 * pages of lists. Groups, Members and UserNames are filled only from the server's answers: a list
 * command builds a DATASET document, Send passes it on, and the matching answer in ProcessStream
 * changes the data and rebuilds the lists. LoadPhase counts the answers still awaited; a full load
 * asks for the groups first and for the users only after they arrive. Detail lists follow the
 * focused row through short timers, so code that reads their selection calls SettleDetails first.
 * Hidden windows and home pages travel together as one scrambled text per group.
 */
#include "client/ui/admin/security/security_manager3.h"

#include <QAction>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <set>
#include <sstream>
#include <string_view>

#include "client/core/connections/connection_data.h"
#include "client/core/connections/connection_rec.h"
#include "client/core/net/prc_response.h"
#include "client/core/records/record_readers.h"
#include "client/core/options/kartex_conf.h"
#include "client/core/session/open_databases.h"
#include "client/ui/connections/client_data_module.h"
#include "client/ui/templates/template_file_upload.h"
#include "common/files/file_utils.h"
#include "common/logging/errors.h"
#include "common/text/param_list.h"
#include "common/files/password_form.h"
#include "common/language/language_manager.h"
#include "common/records/dataset_fields.h"
#include "common/records/dataset_writer.h"
#include "common/ui/controls/colour_drawing.h"
#include "common/text/base64.h"
#include "common/text/str_utils.h"
#include "common/text/text_case.h"
#include "common/ui/controls/xp_bar.h"
#include "common/ui/dialogs/message_dialog.h"
#include "common/xml/xml_document.h"

namespace kx {
namespace {

// Rows of vstGroups and vstUGroups keep the address of their group entry under this role, and
// RowGroup turns it back. vstHidden uses the same role for a window's name, so its rows must not
// be passed to RowGroup.
constexpr int kSec3GroupRole = Qt::UserRole;

// Takes the first word of an answer's name, so "securityGroups 5" gives "securityGroups". Without
// a space, find returns npos and the whole text is kept.
std::string Sec3AnswerName(const std::string& text) { return text.substr(0, text.find(' ')); }

// Trims first and cuts afterwards, so leading blanks don't use up the 255 places. The limit counts
// bytes of the string.
std::string Sec3Cut255(const std::string& text) { return TrimWhiteSpace(text).substr(0, 255); }

TRPL_KEY Sec3Key(const XmlNode& row, const char* db, const char* id) {
    return {SelectNodeInt(row, db), SelectNodeInt(row, id)};
}

// The order is shared with Sec3HomeField: positions 0 to 2 are title, location and user of the
// home page, 3 to 5 the same for the info page. Changing one list without the other would store
// values under wrong names.
constexpr const char* kSec3HomeKeys[] = {"HomePages.HomeTitle", "HomePages.HomeLocation", "HomePages.HomeUser",
                                     "HomePages.InfoTitle", "HomePages.InfoLocation", "HomePages.InfoUser"};

// The index is not checked and has to be 0 to 5. Index 4, for instance, gives InfoLocation, the
// partner of "HomePages.InfoLocation".
std::string* Sec3HomeField(TSecurityGroupEntry& g, int i) {
    std::string* fields[] = {&g.HomeTitle, &g.HomeLocation, &g.HomeUser, &g.InfoTitle, &g.InfoLocation, &g.InfoUser};
    return fields[i];
}

// A DATASET document of rows built by fill.
template <class TFill>
std::string Sec3DataSet(TFill fill) {
    // The writer fills this string as the rows are written, and fill adds rows only: the opening
    // and closing of the document stay here. The string is complete only after EndDocument.
    std::string out;
    TDataSetWriter w(out, ClientDataSetOptions());
    w.BeginDocument();
    fill(w);
    w.EndDocument();
    return out;
}

}  // namespace

TSelectTemplateFromPopup& SelectTemplateFromPopupHook() {
    // One shared hook for the program, empty until somebody assigns it. While it is empty,
    // UpdateActions keeps the page choosing buttons disabled and ChooseHomePage returns at once.
    static TSelectTemplateFromPopup hook;
    return hook;
}

// Builds the text that ReadSecurityExtraOptions takes apart. Only hidden windows get a line, so a
// window missing from the text is a shown one. With a single hidden window W and no pages set the
// result is "W=1", with no line break at the end.
std::string SecurityExtraOptionsText(const TSecurityGroupEntry& group) {
    std::vector<std::string> lines;
    for (const TSecHideItem& item : group.HiddenWindows)
        if (item.Hidden && !item.Name.empty()) lines.push_back(item.Name + "=1");
    // The location decides whether a page is set at all: without it the title and user are dropped
    // too. The argument first is the page's start in kSec3HomeKeys, so 3 writes keys 3 and 4, and
    // key 5 when there is a user.
    const auto page = [&](const std::string& title, const std::string& location, const std::string& user, int first) {
        if (location.empty()) return;
        lines.push_back(std::string(kSec3HomeKeys[first]) + "=" + title);
        lines.push_back(std::string(kSec3HomeKeys[first + 1]) + "=" + location);
        if (!user.empty()) lines.push_back(std::string(kSec3HomeKeys[first + 2]) + "=" + user);
    };
    page(group.HomeTitle, group.HomeLocation, group.HomeUser, 0);
    page(group.InfoTitle, group.InfoLocation, group.InfoUser, 3);
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i) text += (i ? "\r\n" : "") + lines[i];
    return text;
}

void ReadSecurityExtraOptions(const std::string& text, TSecurityGroupEntry& group) {
    // Pages absent from the text must end up empty, so the six fields are cleared first. The
    // hidden flags are not reset here; ReadGroupRow does that before it calls this function.
    for (int i = 0; i < 6; ++i) Sec3HomeField(group, i)->clear();
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        // getline splits at the line feed only, so the carriage return written by
        // SecurityExtraOptionsText is still at the end and would become part of the value.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        // The split is at the first equals sign, so a value may contain more of them:
        // "HomePages.HomeLocation=a=b" gives the location "a=b". Lines with an unknown name change
        // nothing, and of repeated names the last one counts.
        const std::string name = line.substr(0, eq), value = line.substr(eq + 1);
        for (TSecHideItem& item : group.HiddenWindows)
            if (!item.Name.empty() && item.Name == name) item.Hidden = value == "1";
        for (int i = 0; i < 6; ++i)
            if (name == kSec3HomeKeys[i]) *Sec3HomeField(group, i) = Sec3Cut255(value);
    }
}

// With no options at all a lone asterisk is sent, and ReadGroupRow takes an asterisk or an empty
// text as nothing stored and does not try to unscramble it.
std::string SecurityExtraOptionsStream(const std::string& text) { return text.empty() ? "*" : ScrambleText(text); }

TfrmSecurityMng::TfrmSecurityMng(QWidget* parent) : TQVC_Form(parent) {
    setObjectName("frmSecurityMng");
    setWindowTitle(QString::fromStdString(LangConst("AC_SECURITY", "Správa zabezpečení")));
    // The order matters: the side bars and the toolbar take finished actions, the captions are
    // read from the tabs, and UpdateActions touches widgets from both builders.
    BuildActions();
    BuildPages();
    SideBarCaptions();
    AfterOptionsChange();
    UpdateActions();
}

TfrmSecurityMng::~TfrmSecurityMng() {
    BeginDestroy();
    // Focus moving and tabs going while the children are deleted touch no
    // bar that is already gone.
    xpbGroups->OnEnter = nullptr;
    xpbUsers->OnEnter = nullptr;
    // The timers are cut off here while this object is still whole. The base destructor deletes
    // the child widgets later, when members such as Groups are already gone and a late timeout
    // would work on them.
    for (QTimer* timer : {TimerWait, TimerGroup, TimerUser}) {
        timer->stop();
        disconnect(timer, nullptr, this, nullptr);
    }
    disconnect(tsSecurity, nullptr, this, nullptr);
}

void TfrmSecurityMng::BuildActions() {
    // The source databases and dropping hidden-window changes send nothing;
    // saving them may go even while a request is under way.
    const auto mayRunWhileBusy = [](const char* name) {
        // The names are wrapped in string_view so that their characters are compared; a plain
        // comparison of two char pointers would compare addresses.
        return std::string_view(name) == "acSrcDB" || std::string_view(name) == "acCancelHidden" ||
               std::string_view(name) == "acPostHidden";
    };
    const auto make = [this, mayRunWhileBusy](const char* name, const std::string& text, QKeySequence key,
                                              std::function<void()> slot) {
        auto* action = new QAction(QString::fromStdString(text), this);
        action->setObjectName(name);
        if (!key.isEmpty()) action->setShortcut(key);
        // Adding the action to the form itself lets its shortcut work in the form's window without
        // regard to which bar or toolbar shows it.
        addAction(action);
        if (mayRunWhileBusy(name)) connect(action, &QAction::triggered, this, std::move(slot));
        else connect(action, &QAction::triggered, this, WhenIdle(std::move(slot)));
        return action;
    };
    acAddGroup = make("acAddGroup", LangConst("STR_SECURITY_ADDGROUP", "Nová skupina"), QKeySequence(Qt::Key_Insert),
                      [this] { AddGroup(); });
    acEditGroup = make("acEditGroup", LangConst("STR_SECURITY_EDITGROUP", "Upravit skupinu"), {}, [this] { EditGroup(); });
    acDelGroup = make("acDelGroup", LangConst("STR_SECURITY_DELGROUP", "Smazat skupinu"), {}, [this] { DeleteGroups(); });
    acAssignUsers = make("acAssignUsers", LangConst("STR_SECURITY_ASSIGNUSERS", "Přidat uživatele"), {},
                         [this] { AssignUsers(); });
    acAddUser = make("acAddUser", LangConst("STR_SECURITY_ADDUSER", "Nový uživatel"),
                     QKeySequence(Qt::SHIFT | Qt::Key_Insert), [this] { AddUser(); });
    acEditUser = make("acEditUser", LangConst("STR_SECURITY_EDITUSER", "Upravit uživatele"), {}, [this] { EditUser(); });
    acDelUser = make("acDelUser", LangConst("STR_SECURITY_DELUSER", "Smazat uživatele"), {}, [this] { DeleteUsers(); });
    acAssignGroups = make("acAssignGroups", LangConst("STR_SECURITY_ASSIGNGROUPS", "Přidat do skupin"), {},
                          [this] { AssignGroups(); });
    acRemoveUsers = make("acRemoveUsers", LangConst("STR_SECURITY_REMOVEUSERS", "Odebrat ze skupiny"), {},
                         [this] { RemoveUsers(); });
    acRemoveGroups = make("acRemoveGroups", LangConst("STR_SECURITY_REMOVEGROUPS", "Odebrat ze skupin"), {},
                          [this] { RemoveGroups(); });
    acPostHidden = make("acPostHidden", LangConst("STR_SAVE", "Uložit"), {}, [this] { PostHidden(); });
    acCancelHidden = make("acCancelHidden", LangConst("STR_SECURITY_CANCEL", "Storno"), {}, [this] { CancelHidden(); });
    acRefresh = make("acRefresh", LangConst("STR_REFRESH", "Obnovit"), QKeySequence(Qt::Key_F5), [this] { FullReload(); });
    acSrcDB = make("acSrcDB", LangConst("STR_SECURITY_SRCDB", "Zdrojové databáze"), QKeySequence(Qt::CTRL | Qt::Key_D),
                   [this] { PopupSourceDatabases(QCursor::pos()); });
}

// The tab order built here is used elsewhere as plain numbers. In tsSecurity 0 is the groups page
// and 1 the users page; in tsGroups 0 is the members, 1 the hidden windows and 2 the home pages.
// Inserting a tab in between means changing those checks too.
void TfrmSecurityMng::BuildPages() {
    auto* layout = new QHBoxLayout(this);
    sbWinXP = new QWidget(this);
    sbWinXP->setObjectName("sbWinXP");
    auto* sideLayout = new QVBoxLayout(sbWinXP);
    sideLayout->setContentsMargins(0, 0, 0, 0);
    const auto bar = [&](const char* name, const QList<QAction*>& actions) {
        auto* b = new TXPBar(sbWinXP);
        b->setObjectName(name);
        b->AddActions(actions);
        sideLayout->addWidget(b);
        return b;
    };
    xpbGroups = bar("xpbGroups", {acAddGroup, acEditGroup, acDelGroup, acAssignUsers});
    xpbUsers = bar("xpbUsers", {acAddUser, acEditUser, acDelUser, acAssignGroups});
    xpbCommon = bar("xpbCommon", {acSrcDB, acRefresh});
    sideLayout->addStretch();
    layout->addWidget(sbWinXP);
    tsSecurity = new QTabWidget(this);
    tsSecurity->setObjectName("tsSecurity");
    layout->addWidget(tsSecurity, 1);
    // Entering the bar of a page shows that page.
    xpbGroups->OnEnter = [this] { ShowSecurityPage(0); };
    xpbUsers->OnEnter = [this] { ShowSecurityPage(1); };
    const auto tree = [](QWidget* parent, const char* name, const std::string& caption) {
        auto* t = new QTreeWidget(parent);
        t->setObjectName(name);
        t->setRootIsDecorated(false);
        t->setHeaderLabels({QString::fromStdString(caption)});
        t->setSelectionMode(QAbstractItemView::ExtendedSelection);
        return t;
    };
    // Groups page.
    auto* groups = new QSplitter(tsSecurity);
    vstGroups = tree(groups, "vstGroups", LangConst("STR_SECURITY_GROUP", "Skupina"));
    tsGroups = new QTabWidget(groups);
    tsGroups->setObjectName("tsGroups");
    vstGUsers = tree(tsGroups, "vstGUsers", LangConst("STR_SECURITY_GROUPUSERS", "Uživatelé ve skupině"));
    tsGroups->addTab(vstGUsers, QString::fromStdString(LangConst("STR_SECURITY_USERSTAB", "Uživatelé")));
    auto* hiddenPage = new QWidget(tsGroups);
    auto* hiddenLayout = new QVBoxLayout(hiddenPage);
    tlbHidden = new QToolBar(hiddenPage);
    tlbHidden->setObjectName("tlbHidden");
    tlbHidden->addActions({acPostHidden, acCancelHidden});
    // The toolbar appears only once a check mark has been changed by the user, and
    // ShowGroupDetails hides it again.
    tlbHidden->hide();
    vstHidden = tree(hiddenPage, "vstHidden", LangConst("STR_SECURITY_HIDDENTAB", "Skrytá okna"));
    vstHidden->setSelectionMode(QAbstractItemView::SingleSelection);
    hiddenLayout->addWidget(tlbHidden);
    hiddenLayout->addWidget(vstHidden, 1);
    tsGroups->addTab(hiddenPage, QString::fromStdString(LangConst("STR_SECURITY_HIDDENTAB", "Skrytá okna")));
    auto* homePage = new QWidget(tsGroups);
    auto* homeLayout = new QVBoxLayout(homePage);
    // Creates one row and stores its widgets in the members passed by reference. The home and info
    // rows differ only in these members, their object names and the info flag given to the
    // handlers connected below.
    const auto homeRow = [&](QLineEdit*& edit, QPushButton*& page, QPushButton*& any, QPushButton*& def,
                             const char* editName, const char* pageName, const char* anyName, const char* defName) {
        auto* row = new QHBoxLayout;
        edit = new QLineEdit(homePage);
        edit->setObjectName(editName);
        // The field only displays the title. The page itself is changed through the buttons,
        // because a title typed by hand would have no location behind it.
        edit->setReadOnly(true);
        page = new QPushButton("...", homePage);
        page->setObjectName(pageName);
        any = new QPushButton("*", homePage);
        any->setObjectName(anyName);
        def = new QPushButton("x", homePage);
        def->setObjectName(defName);
        row->addWidget(edit, 1);
        row->addWidget(page);
        row->addWidget(any);
        row->addWidget(def);
        homeLayout->addLayout(row);
    };
    homeRow(edHomePage, btnHomePage, btnHomeAny, btnHomeDefault, "edHomePage", "btnHomePage", "btnHomeAny",
            "btnHomeDefault");
    homeRow(edInfoPage, btnInfoPage, btnInfoAny, btnInfoDefault, "edInfoPage", "btnInfoPage", "btnInfoAny",
            "btnInfoDefault");
    auto* loadRow = new QHBoxLayout;
    lbLoadTemplate = new QLabel(
        QString::fromStdString(LangConst("STR_SECURITY_LOADTEMPLATE", "Nahrát šablony domovských stránek ze souborů")),
        homePage);
    lbLoadTemplate->setObjectName("lbLoadTemplate");
    sbLoadTemplate = new QPushButton("...", homePage);
    sbLoadTemplate->setObjectName("sbLoadTemplate");
    loadRow->addWidget(lbLoadTemplate, 1);
    loadRow->addWidget(sbLoadTemplate);
    homeLayout->addLayout(loadRow);
    homeLayout->addStretch();
    connect(sbLoadTemplate, &QPushButton::clicked, this, WhenIdle([this] { LoadTemplates(); }));
    connect(btnHomePage, &QPushButton::clicked, this, WhenIdle([this] { ChooseHomePage(false, false); }));
    connect(btnHomeAny, &QPushButton::clicked, this, WhenIdle([this] { ChooseHomePage(false, true); }));
    connect(btnInfoPage, &QPushButton::clicked, this, WhenIdle([this] { ChooseHomePage(true, false); }));
    connect(btnInfoAny, &QPushButton::clicked, this, WhenIdle([this] { ChooseHomePage(true, true); }));
    connect(btnHomeDefault, &QPushButton::clicked, this, WhenIdle([this] { DefaultHomePage(false); }));
    connect(btnInfoDefault, &QPushButton::clicked, this, WhenIdle([this] { DefaultHomePage(true); }));
    tsGroups->addTab(homePage, QString::fromStdString(LangConst("STR_SECURITY_HOMETAB", "Domovské stránky")));
    tsSecurity->addTab(groups, QString::fromStdString(LangConst("STR_SECURITY_GROUPSTAB", "Skupiny zabezpečení")));
    // Users page.
    auto* users = new QSplitter(tsSecurity);
    vstUsers = tree(users, "vstUsers", LangConst("STR_SECURITY_USER", "Uživatel"));
    vstUGroups = tree(users, "vstUGroups", LangConst("STR_SECURITY_USERGROUPS", "Přiřazené skupiny"));
    tsSecurity->addTab(users, QString::fromStdString(LangConst("STR_SECURITY_USERSTAB", "Uživatelé")));

    // Users dragged onto groups and groups onto users, also between windows.
    for (QTreeWidget* list : {vstGroups, vstGUsers, vstUsers, vstUGroups}) {
        list->setDragEnabled(true);
        list->setAcceptDrops(true);
        list->setDragDropMode(QAbstractItemView::DragDrop);
        // Drag events of an item view arrive at its viewport, not at the tree widget, so the
        // filter has to sit there.
        list->viewport()->installEventFilter(this);
    }
    // Other windows take a user or a group dragged out by these tags.
    vstUsers->setProperty("Tag", 108);
    vstGroups->setProperty("Tag", 109);
    const auto makeTimer = [this](const char* name, int interval) {
        auto* timer = new QTimer(this);
        timer->setObjectName(name);
        timer->setSingleShot(true);
        timer->setInterval(interval);
        return timer;
    };
    // Each start of a single shot timer begins its 250 ms anew. Walking through ten rows with the
    // arrow keys therefore builds the details once, after the last one, and not ten times.
    TimerGroup = makeTimer("TimerGroup", 250);
    TimerUser = makeTimer("TimerUser", 250);
    connect(TimerGroup, &QTimer::timeout, this, [this] { ShowGroupDetails(); });
    connect(TimerUser, &QTimer::timeout, this, [this] { ShowUserDetails(); });
    connect(vstGroups, &QTreeWidget::currentItemChanged, this, [this] {
        TimerGroup->start();
        UpdateActions();
    });
    connect(vstUsers, &QTreeWidget::currentItemChanged, this, [this] {
        TimerUser->start();
        UpdateActions();
    });
    connect(vstGroups, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateActions(); });
    connect(vstGUsers, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateActions(); });
    connect(vstUGroups, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateActions(); });
    connect(tsSecurity, &QTabWidget::currentChanged, this, [this](int page) { SecurityPageChanged(page); });
    connect(tsGroups, &QTabWidget::currentChanged, this, [this] { UpdateActions(); });
    // A double click edits the node; with hot tracking a single click
    // does. Both wait for the click's own handling to end first.
    TimerWait = makeTimer("TimerWait", 50);
    connect(TimerWait, &QTimer::timeout, this, [this] { WaitTimerFired(); });
    connect(vstGroups, &QTreeWidget::itemDoubleClicked, this, [this] { StartWaitTimer(kWaitEditGroup); });
    connect(vstUsers, &QTreeWidget::itemDoubleClicked, this, [this] { StartWaitTimer(kWaitEditUser); });
    connect(vstGroups, &QTreeWidget::itemClicked, this, [this] {
        if (KartexConf().useHotTrack) StartWaitTimer(kWaitEditGroup);
    });
    connect(vstUsers, &QTreeWidget::itemClicked, this, [this] {
        if (KartexConf().useHotTrack) StartWaitTimer(kWaitEditUser);
    });
    // Filling the list also emits itemChanged for each row. The changingHidden_ flag, set by
    // ShowGroupDetails, keeps that from counting as an edit by the user.
    connect(vstHidden, &QTreeWidget::itemChanged, this, [this] {
        if (changingHidden_) return;
        hiddenChanged_ = true;
        tlbHidden->show();
        UpdateActions();
    });
}

void TfrmSecurityMng::AfterLanguageChange() {
    // The base class goes first, so the bar captions are copied from the tab texts as it leaves
    // them.
    TQVC_Form::AfterLanguageChange();
    SideBarCaptions();
}

void TfrmSecurityMng::SideBarCaptions() {
    xpbGroups->SetCaption(tsSecurity->tabText(0));
    xpbUsers->SetCaption(tsSecurity->tabText(1));
    xpbCommon->SetCaption(QString::fromStdString(LangConst("STR_SECURITY_COMMONBAR", "Obecné")));
}

// Also called from the constructor, so it must work before there is a connection. Mouse tracking
// and the hover attribute follow useHotTrack, the same option that makes a single click edit.
void TfrmSecurityMng::AfterOptionsChange() {
    const TKartexConf& conf = KartexConf();
    for (QTreeWidget* list : {vstGroups, vstUGroups, vstUsers, vstGUsers}) {
        QPalette palette = list->palette();
        palette.setColor(QPalette::Base, ToQColor(conf.WColor_SM));
        list->setPalette(palette);
        list->setMouseTracking(conf.useHotTrack);
        list->viewport()->setAttribute(Qt::WA_Hover, conf.useHotTrack);
    }
    PaintSideBars();
}

void TfrmSecurityMng::ShowSecurityPage(int page) {
    // Hiding the old page moves the focus on, possibly into the other bar;
    // that bar must not switch back.
    if (switchingPage_) return;
    switchingPage_ = true;
    // This emits currentChanged at once, so SecurityPageChanged runs inside the call and may put
    // the old page back when a request is under way.
    tsSecurity->setCurrentIndex(page);
    switchingPage_ = false;
}

void TfrmSecurityMng::StartWaitTimer(int tag) {
    // A click does not displace the pending request for the users: the load
    // would never end.
    if (TimerWait->isActive() && TimerWaitTag == kWaitAskUsers && tag != kWaitAskUsers) return;
    // One timer serves three requests and the last tag wins. A click on a group followed within 50
    // ms by one on a user edits the user only; the exception for the users' request is made above.
    TimerWaitTag = tag;
    TimerWait->start();
}

void TfrmSecurityMng::WaitTimerFired() {
    if (TimerWaitTag == kWaitAskUsers) {
        // Sent with SendCommand and not with Send, because the answer is already counted:
        // FullReload set LoadPhase to 2 and the groups' answer took one away. The connection is
        // tested again since it may have gone while the timer ran.
        if (Connection) SendCommand("getAvailableUsers", "");
    } else if (TimerWaitTag == kWaitEditGroup) {
        acEditGroup->trigger();  // nothing while it is disabled
    } else if (TimerWaitTag == kWaitEditUser) {
        acEditUser->trigger();
    }
}

// Without a connection nothing can be under way, so the result is false and the commands run into
// their own connection checks.
bool TfrmSecurityMng::ConnectionIsBusy() const { return Connection && ConnectionBusy(Connection->Socket.get()); }

// The test is made when the returned function is called, not when it is built. A command that
// comes while the connection is busy is dropped; it is not kept for later.
std::function<void()> TfrmSecurityMng::WhenIdle(std::function<void()> command) {
    return [this, command = std::move(command)] {
        if (!ConnectionIsBusy()) command();
    };
}

void TfrmSecurityMng::SecurityPageChanged(int page) {
    // shownPage_ is the last page that was accepted, which is not always the current tab: while
    // the connection is busy the two differ until the tab is set back.
    if (page == shownPage_) return;
    if (ConnectionIsBusy()) {
        // Signals are blocked so that setting the tab back does not enter this handler a second
        // time.
        QSignalBlocker block(tsSecurity);
        tsSecurity->setCurrentIndex(shownPage_);
        return;
    }
    shownPage_ = page;
    (page == 0 ? TimerGroup : TimerUser)->start();
    PaintSideBars();
    UpdateActions();
}

// Runs waiting detail updates at once. For up to 250 ms after the focus moves, the detail lists
// still show the previous group or user, and a command reading them then would pair old rows with
// the new focus.
void TfrmSecurityMng::SettleDetails() {
    if (TimerGroup->isActive()) {
        TimerGroup->stop();
        ShowGroupDetails();
    }
    if (TimerUser->isActive()) {
        TimerUser->stop();
        ShowUserDetails();
    }
}

void TfrmSecurityMng::PaintSideBars() {
    const TKartexConf& conf = KartexConf();
    const TXPBarColours normal = SideBarColours(conf.WColor_Shortcuts, conf.SGradStyle);
    TXPBarColours active = normal;
    active.HeaderFrom = ColorToRGB(clAppWorkSpace);
    active.HeaderTo = ColorToRGB(clHighlight);
    // Which bar is highlighted depends on the current tab, so this has to be called again after
    // each change of page as well as after a change of the colours.
    xpbGroups->SetColours(tsSecurity->currentIndex() == 0 ? active : normal);
    xpbUsers->SetColours(tsSecurity->currentIndex() == 1 ? active : normal);
    xpbCommon->SetColours(normal);
}

void TfrmSecurityMng::GetDesktopProperties(StringList& paths, bool& isVisible) {
    TQVC_Form::GetDesktopProperties(paths, isVisible);
    paths.insert(paths.end(), {"vstGroups.width", "vstUsers.width", "tsSecurity.TabIndex"});
}

int TfrmSecurityMng::Message(uint8_t type, const std::string& text, const std::string& detail) {
    // An assigned ShowMessage replaces the message box completely, and its return value is used as
    // the answer, for example in the delete questions.
    if (ShowMessage) return ShowMessage(type, text, detail);
    return MsgDlg(type, text, detail);
}

// Needs an open database as well as the level: without OpenDatabase nobody counts as an
// administrator and the changing commands stay disabled.
bool TfrmSecurityMng::IsAdmin() const { return OpenDatabase && OpenDatabase->GetSecurityLevel() >= kSecurityAdmins; }

void TfrmSecurityMng::SetConnection(TConnectionRec* connection) {
    // Only a repeated connection is skipped. Null goes through even when Connection is already
    // null, so the lists get emptied.
    if (connection == Connection && connection) return;
    TQVC_Form::SetConnection(connection);
    // Uploads of files chosen for another connection end here.
    PendingTemplates.clear();
    // No answer to an upload on the previous connection is to be expected here, so the flag is
    // reset; left set, it would keep the upload button disabled and hold back later files.
    uploadingTemplate_ = false;
    FullReload();
}

void TfrmSecurityMng::DoClose(TCloseAction& action) {
    // The action is set before the base class sees it, so that the form is freed on closing and
    // not just hidden.
    action = caFree;
    TQVC_Form::DoClose(action);
}

// Derives the enabled state of the actions and buttons from the current focus, selection, page and
// LoadPhase. It keeps no state of its own, so whatever changes one of these has to call it
// afterwards.
void TfrmSecurityMng::UpdateActions() {
    const bool connected = Connection != nullptr;
    const bool admin = connected && IsAdmin();
    const bool onGroups = tsSecurity->currentIndex() == 0, onUsers = tsSecurity->currentIndex() == 1;
    TSecurityGroupEntry* group = FocusedGroup();
    const std::vector<TSecurityGroupEntry*> selected = SelectedGroups();
    acAddGroup->setEnabled(admin);
    acEditGroup->setEnabled(connected && onGroups && group);
    // Only a built-in group selected alone disables deleting. Selected together with others it
    // leaves the action enabled, because DeleteGroups takes the built-in ones out before asking.
    acDelGroup->setEnabled(admin && onGroups && !selected.empty() &&
                           !(selected.size() == 1 && selected[0]->SystemFlag == 1));
    acAssignUsers->setEnabled(acEditGroup->isEnabled());
    acAddUser->setEnabled(admin);
    acEditUser->setEnabled(admin && onUsers && !FocusedUser().empty());
    acDelUser->setEnabled(acEditUser->isEnabled());
    acAssignGroups->setEnabled(acEditUser->isEnabled());
    const QList<QTreeWidgetItem*> members = vstGUsers->selectedItems();
    // As with groups, only a single selected built-in membership blocks removal; in a larger
    // selection RemoveUsers leaves such rows out. The membership is looked up by user and group
    // together, since the flag belongs to the pair.
    bool builtInMember = false;
    if (members.size() == 1)
        for (const TSecurityMemberData& m : Members)
            if (m.UserName == members[0]->text(0).toStdString() && group && m.GroupKey == group->Key)
                builtInMember = m.SystemFlag == 1;
    acRemoveUsers->setEnabled(admin && onGroups && tsGroups->currentIndex() == 0 && !members.empty() && !builtInMember);
    acRemoveGroups->setEnabled(admin && onUsers && !vstUGroups->selectedItems().empty());
    acPostHidden->setEnabled(hiddenChanged_);
    acCancelHidden->setEnabled(hiddenChanged_);
    // Refreshing waits until the expected answers are in, so that answers of an earlier load don't
    // mix with those of a new one.
    acRefresh->setEnabled(connected && LoadPhase == 0);
    const bool homeButtons = admin && static_cast<bool>(SelectTemplateFromPopupHook());
    for (QPushButton* button : {btnHomePage, btnHomeAny, btnInfoPage, btnInfoAny}) button->setEnabled(homeButtons);
    btnHomeDefault->setEnabled(admin && group);
    btnInfoDefault->setEnabled(admin && group);
    lbLoadTemplate->setVisible(admin);
    sbLoadTemplate->setVisible(admin);
    // Disabled from the moment a file is sent until its answer; UploadNextTemplate calls this
    // method at its end to keep the button in step.
    sbLoadTemplate->setEnabled(admin && !uploadingTemplate_);
}

// The way for commands that change data. Returns true when the request went out, which says
// nothing yet about whether the server accepted it; that comes later in ProcessStream or
// ProcessCommand.
bool TfrmSecurityMng::Send(const std::string& command, const std::string& params, const std::string* stream) {
    if (!Connection) return false;
    const int sent = stream ? SendStream(*stream, command, params) : SendCommand(command, params);
    // A result of 1 means the request was not sent, so no answer will come and LoadPhase must stay
    // as it is.
    if (sent == 1) return false;
    // Raises LoadPhase to at least 1 without adding to it: 0 becomes 1, while 2 during a full load
    // stays 2.
    LoadPhase = std::max(LoadPhase, 1);
    UpdateActions();
    return true;
}

std::string TfrmSecurityMng::GroupKeyParam(const TSecurityGroupEntry& group) const {
    // The quotes enclose the whole pair, so database 3 and id 17 give "key=3,17" with the quotes
    // included, and the comma stays inside one parameter.
    return "\"key=" + std::to_string(group.Key.DbID) + "," + std::to_string(group.Key.ID) + "\"";
}

std::string TfrmSecurityMng::UserParam(const std::string& user) const { return "\"user_name=" + user + "\""; }

void TfrmSecurityMng::FullReload() {
    // The focus is remembered before the lists are emptied and only when there is one. A second
    // reload while the lists are still empty therefore keeps the earlier group and user, and the
    // rebuild can return to them.
    if (TSecurityGroupEntry* g = FocusedGroup()) focusedGroupKey_ = g->Key;
    if (!FocusedUser().empty()) focusedUser_ = FocusedUser();
    Groups.clear();
    Members.clear();
    UserNames.clear();
    vstGroups->clear();
    vstGUsers->clear();
    vstHidden->clear();
    vstUsers->clear();
    vstUGroups->clear();
    tlbHidden->hide();
    edHomePage->clear();
    edInfoPage->clear();
    LoadPhase = 0;
    // Two answers are awaited, the groups and then the users, though only the first is requested
    // here. If sending fails, LoadPhase stays 0 and refreshing remains possible.
    if (Connection && SendCommand("getSecurityGroups", "") != 1) LoadPhase = 2;
    UpdateActions();
}

// ------------------------------------------------------------------ answers

void TfrmSecurityMng::ProcessStream(TPrcResponse& r) {
    // The name of the stream chooses the reader. Added and updated users come in the same form as
    // the full list, so one reader handles all three; streams with other names are ignored.
    const std::string name = Sec3AnswerName(r.StreamName);
    if (name == "securityGroups") ReadSecurityGroups(r.Stream);
    else if (name == "availableUsers" || name == "addedUser" || name == "updatedUser") ReadUsers(r.Stream);
    else if (name == "removedSecurityGroups") ReadRemovedGroups(r.Stream);
    else if (name == "deletedUsers") ReadDeletedUsers(r.Stream);
}

void TfrmSecurityMng::ProcessCommand(TPrcResponse& r) {
    const std::string name = Sec3AnswerName(r.Event);
    // A refusal before the upload ran answers commandFail; it is the upload's
    // when no change of the lists waits for its answer.
    const bool uploadRefused = name == "commandFail" && LoadPhase == 0;
    // Upload answers are handled first, and only while an upload runs. Uploads go out without
    // raising LoadPhase, so a commandFail at LoadPhase 0 belongs to the file, and one at LoadPhase
    // 1 belongs to a change of the lists.
    if (uploadingTemplate_ && (name == "templateUploaded" || name == "templateUploadFail" || uploadRefused)) {
        uploadingTemplate_ = false;
        // A template the server refused is named; the next file goes all the same.
        if (name != "templateUploaded") {
            // The err parameter is preferred as the readable message; when there is none, the raw
            // parameter text is shown.
            const std::string error = ParamValue(ParseParamsText(r.Params), "err");
            Message(mtWarning, error.empty() ? r.Params : error);
        }
        UploadNextTemplate();
        return;
    }
    if (name == "extraOptionsDone") {
        // Saving the options brings no stream back, only this event, so the wait that Send began
        // has to end here.
        LoadPhase = 0;
        UpdateActions();
        return;
    }
    if (name == "commandFail" || name == "commandWarning") {
        // A failed request brings no further answer, so the count goes to 0 outright and not down
        // by one. The message comes last, when the actions are enabled again, because a modal box
        // would otherwise hold that back.
        LoadPhase = 0;
        if (tsSecurity->currentIndex() == 0 && tsGroups->currentIndex() > 0) ShowGroupDetails();
        UpdateActions();
        // A refused change is shown, not swallowed.
        Message(mtWarning, r.Params.empty() ? name : r.Params);
    }
}

// Fills one entry from its row and appends its memberships to the common Members list. For a group
// that is already known the caller must have removed the old memberships, or they would appear
// twice.
void TfrmSecurityMng::ReadGroupRow(const XmlNode& row, TSecurityGroupEntry& group) {
    ReadSecurityGroupData(row, &group);
    if (OpenDatabase) group.HiddenWindows = OpenDatabase->SecHideItems;
    // The window list comes from the open database and is the same for each group. Its flags are
    // set to shown, and the options read next mark only the hidden ones.
    for (TSecHideItem& item : group.HiddenWindows) item.Hidden = false;
    if (XmlNode options = row.child("EXTRAOPTIONS")) {
        const std::string stored = TrimWhiteSpace(options.text());
        if (!stored.empty() && stored != "*") ReadSecurityExtraOptions(UnscrambleText(stored), group);
    }
    if (XmlNode members = row.child("MEMBERS"))
        for (const XmlNode& m : members.children("R")) {
            TSecurityMemberData member;
            ReadSecurityMemberData(m, &member);
            Members.push_back(std::move(member));
        }
}

// Merges the rows into Groups by key, so the same code serves the full list and an answer with a
// single group. Groups the answer does not name are left alone.
void TfrmSecurityMng::ReadSecurityGroups(const std::string& bytes) {
    try {
        const XmlDocument doc = XmlDocument::LoadMemory(bytes, "securityGroups");
        for (const XmlNode& row : doc.root().children("R")) {
            const TRPL_KEY key = Sec3Key(row, "RPL_GUID_DB", "RPL_GUID_ID");
            TSecurityGroupEntry* group = GroupByKey(key);
            if (group) std::erase_if(Members, [&](const TSecurityMemberData& m) { return m.GroupKey == key; });
            else group = Groups.emplace_back(std::make_unique<TSecurityGroupEntry>()).get();
            // A known entry is refilled in place, so pointers held by list rows stay good. New
            // ones are separate heap objects, and their addresses do not change when the vector
            // grows or is sorted.
            ReadGroupRow(row, *group);
        }
    } catch (const std::exception&) {
        // What was read stays.
    }
    // Counted down even after an answer that could not be read; otherwise LoadPhase would never
    // reach 0 and refreshing would stay disabled.
    if (LoadPhase > 0) --LoadPhase;
    RebuildGroupList();
    if (LoadPhase == 0) {
        if (tsSecurity->currentIndex() == 1) TimerUser->start();
    } else if (Connection) {
        // Reached when LoadPhase went from 2 to 1, the middle of a full load. The users are asked
        // for through the timer, after the handling of this answer has ended. After a single
        // change it goes from 1 to 0 and nothing more is requested.
        StartWaitTimer(kWaitAskUsers);
    }
    UpdateActions();
}

void TfrmSecurityMng::SortGroups() {
    // Sorting moves the owning pointers and not the entries, so addresses kept in rows remain
    // good. Groups whose names compare equal keep their order.
    std::stable_sort(Groups.begin(), Groups.end(),
                     [](const auto& a, const auto& b) { return CompareTextAscii(a->Name, b->Name) < 0; });
}

void TfrmSecurityMng::RebuildGroupList() {
    if (TSecurityGroupEntry* g = FocusedGroup()) focusedGroupKey_ = g->Key;
    SortGroups();
    // Signals are off while the rows are replaced, so that the passing changes of the current row
    // don't start the details timer.
    vstGroups->blockSignals(true);
    vstGroups->clear();
    for (auto& group : Groups) {
        auto* row = new QTreeWidgetItem(vstGroups);
        row->setText(0, QString::fromStdString(group->Name));
        row->setData(0, kSec3GroupRole, QVariant::fromValue(reinterpret_cast<quintptr>(group.get())));
    }
    vstGroups->blockSignals(false);
    QTreeWidgetItem* focus = nullptr;
    // The group focused before is found again by its key, since all rows are new. If it no longer
    // exists, the first row gets the focus, and an empty list has none.
    if (TSecurityGroupEntry* g = GroupByKey(focusedGroupKey_)) focus = GroupRow(g);
    if (!focus) focus = vstGroups->topLevelItem(0);
    if (focus) {
        vstGroups->setCurrentItem(focus);
        vstGroups->scrollToItem(focus);
    }
    // Setting the current row has just started the timer. It is stopped and the details are shown
    // directly, which saves drawing them a second time 250 ms later.
    TimerGroup->stop();
    ShowGroupDetails();
}

void TfrmSecurityMng::ReadUsers(const std::string& bytes) {
    vstUGroups->clear();
    try {
        const XmlDocument doc = XmlDocument::LoadMemory(bytes, "users");
        for (const XmlNode& row : doc.root().children("R")) {
            const std::string name = SelectNodeText(row, "USER_NAME");
            // Names are only added, never taken away, because the answer may hold just the one
            // user that was added or updated. Removal is left to ReadDeletedUsers and FullReload.
            if (std::find(UserNames.begin(), UserNames.end(), name) == UserNames.end()) UserNames.push_back(name);
        }
    } catch (const std::exception&) {
    }
    if (LoadPhase > 0) --LoadPhase;
    RebuildUserList();
    UpdateActions();
}

void TfrmSecurityMng::RebuildUserList() {
    // The name stands in for a key here. It is read from the old row before the list is cleared
    // and compared while the new rows are made; with no match the first user is focused.
    if (!FocusedUser().empty()) focusedUser_ = FocusedUser();
    std::sort(UserNames.begin(), UserNames.end(), [](const auto& a, const auto& b) { return CompareTextAscii(a, b) < 0; });
    vstUsers->blockSignals(true);
    vstUsers->clear();
    QTreeWidgetItem* focus = nullptr;
    for (const std::string& name : UserNames) {
        auto* row = new QTreeWidgetItem(vstUsers);
        row->setText(0, QString::fromStdString(name));
        if (name == focusedUser_) focus = row;
    }
    vstUsers->blockSignals(false);
    if (!focus) focus = vstUsers->topLevelItem(0);
    if (focus) vstUsers->setCurrentItem(focus);
    TimerUser->stop();
    ShowUserDetails();
}

void TfrmSecurityMng::ReadRemovedGroups(const std::string& bytes) {
    try {
        const XmlDocument doc = XmlDocument::LoadMemory(bytes, "removedSecurityGroups");
        for (const XmlNode& row : doc.root().children("R")) {
            const TRPL_KEY key = Sec3Key(row, "RPL_GUID_DB", "RPL_GUID_ID");
            // Memberships lie in one flat list and not inside the groups, so they have to be
            // removed separately by the group's key.
            std::erase_if(Members, [&](const TSecurityMemberData& m) { return m.GroupKey == key; });
            std::erase_if(Groups, [&](const auto& g) { return g->Key == key; });
        }
    } catch (const std::exception&) {
    }
    if (LoadPhase > 0) --LoadPhase;
    RebuildGroupList();
    if (!FocusedUser().empty()) TimerUser->start();
    UpdateActions();
}

// Takes the users and their memberships out of the local data. A deleted user who had the focus is
// still remembered by name in the rebuild, but no new row matches it, so the first user is
// focused.
void TfrmSecurityMng::ReadDeletedUsers(const std::string& bytes) {
    vstUGroups->clear();
    try {
        const XmlDocument doc = XmlDocument::LoadMemory(bytes, "deletedUsers");
        for (const XmlNode& row : doc.root().children("R")) {
            const std::string name = SelectNodeText(row, "USER_NAME");
            std::erase(UserNames, name);
            std::erase_if(Members, [&](const TSecurityMemberData& m) { return m.UserName == name; });
        }
    } catch (const std::exception&) {
    }
    if (LoadPhase > 0) --LoadPhase;
    RebuildUserList();
    // The members list of the focused group may still show a deleted user, so it is drawn again,
    // even if the users page is the one in view.
    if (FocusedGroup()) TimerGroup->start();
    UpdateActions();
}

// ------------------------------------------------------------------ focus and details

TSecurityGroupEntry* TfrmSecurityMng::RowGroup(const QTreeWidgetItem* row) const {
    // A null row gives a null group, so callers may pass currentItem or itemAt directly, also for
    // an empty list or a spot below the last row.
    return row ? reinterpret_cast<TSecurityGroupEntry*>(row->data(0, kSec3GroupRole).value<quintptr>()) : nullptr;
}

TSecurityGroupEntry* TfrmSecurityMng::FocusedGroup() const { return RowGroup(vstGroups->currentItem()); }

std::string TfrmSecurityMng::FocusedUser() const {
    // An empty string stands for no focused user, and callers test for it instead of for a row.
    return vstUsers->currentItem() ? vstUsers->currentItem()->text(0).toStdString() : std::string();
}

TSecurityGroupEntry* TfrmSecurityMng::GroupByKey(const TRPL_KEY& key) const {
    for (const auto& g : Groups)
        if (g->Key == key) return g.get();
    return nullptr;
}

// A null group gives null, as no row of vstGroups holds a null address. FocusGroup relies on this
// for a key that isn't in Groups.
QTreeWidgetItem* TfrmSecurityMng::GroupRow(const TSecurityGroupEntry* group) const {
    for (int i = 0; i < vstGroups->topLevelItemCount(); ++i)
        if (RowGroup(vstGroups->topLevelItem(i)) == group) return vstGroups->topLevelItem(i);
    return nullptr;
}

void TfrmSecurityMng::FocusGroup(const TRPL_KEY& key) {
    if (QTreeWidgetItem* row = GroupRow(GroupByKey(key))) vstGroups->setCurrentItem(row);
    // The details are brought up to date before returning, so the caller finds them matching the
    // focus. With an unknown key the focus stays where it was, and an already waiting update still
    // runs.
    SettleDetails();
}

void TfrmSecurityMng::FocusUser(const std::string& name) {
    const QList<QTreeWidgetItem*> rows = vstUsers->findItems(QString::fromStdString(name), Qt::MatchExactly);
    if (!rows.empty()) vstUsers->setCurrentItem(rows[0]);
    SettleDetails();
}

std::vector<TSecurityGroupEntry*> TfrmSecurityMng::SelectedGroups() const {
    std::vector<TSecurityGroupEntry*> groups;
    for (QTreeWidgetItem* row : vstGroups->selectedItems()) groups.push_back(RowGroup(row));
    return groups;
}

// Both the group's key and the user's exact name must match. This is a search through all
// memberships, so its cost grows with Members on each call.
bool TfrmSecurityMng::IsMember(const TSecurityGroupEntry& group, const std::string& user) const {
    return std::any_of(Members.begin(), Members.end(),
                       [&](const TSecurityMemberData& m) { return m.GroupKey == group.Key && m.UserName == user; });
}

// Draws the members, hidden windows and pages of the focused group anew from the stored entry.
// Check marks changed but not yet saved are lost, which is how CancelHidden works. With no focused
// group the lists and fields end up empty.
void TfrmSecurityMng::ShowGroupDetails() {
    TSecurityGroupEntry* group = FocusedGroup();
    vstGUsers->clear();
    if (group)
        for (const TSecurityMemberData& m : Members)
            if (m.GroupKey == group->Key) new QTreeWidgetItem(vstGUsers, {QString::fromStdString(m.UserName)});
    // Windows can be hidden only for groups with SystemFlag 0, so for others, or with no group,
    // the tab itself disappears.
    tsGroups->setTabVisible(1, group && group->SystemFlag == 0);
    changingHidden_ = true;
    vstHidden->clear();
    if (group)
        for (const TSecHideItem& item : group->HiddenWindows) {
            auto* row = new QTreeWidgetItem(vstHidden, {QString::fromStdString(item.Caption.empty() ? item.Name : item.Caption)});
            row->setData(0, Qt::UserRole, QString::fromStdString(item.Name));
            if (item.ImageIndex >= 0) row->setIcon(0, frmDM().ilActions.Image(item.ImageIndex));
            // Without the checkable flag the mark is still drawn but can't be changed, so users
            // who are not administrators see the setting read-only.
            Qt::ItemFlags flags = Qt::ItemIsEnabled;
            if (IsAdmin()) flags |= Qt::ItemIsUserCheckable;
            row->setFlags(flags);
            // The mark means shown, the reverse of the stored flag: Hidden true gives an unchecked
            // row. PostHidden turns it round again when saving.
            row->setCheckState(0, item.Hidden ? Qt::Unchecked : Qt::Checked);
        }
    changingHidden_ = false;
    hiddenChanged_ = false;
    tlbHidden->hide();
    edHomePage->setText(group ? QString::fromStdString(group->HomeTitle) : QString());
    edHomePage->setToolTip(group ? QString::fromStdString(group->HomeLocation) : QString());
    edInfoPage->setText(group ? QString::fromStdString(group->InfoTitle) : QString());
    edInfoPage->setToolTip(group ? QString::fromStdString(group->InfoLocation) : QString());
    UpdateActions();
}

void TfrmSecurityMng::ShowUserDetails() {
    vstUGroups->clear();
    const std::string user = FocusedUser();
    // Goes through Groups and not through Members, so the list takes over the sorted order of the
    // groups and can store each entry's address in its row.
    if (!user.empty())
        for (const auto& group : Groups)
            if (IsMember(*group, user)) {
                auto* row = new QTreeWidgetItem(vstUGroups, {QString::fromStdString(group->Name)});
                row->setData(0, kSec3GroupRole, QVariant::fromValue(reinterpret_cast<quintptr>(group.get())));
            }
    UpdateActions();
}

// ------------------------------------------------------------------ drag and drop

namespace {

// Climbs from a widget to the manager window that holds it. The dragged list may belong to another
// open window, whose lists and data have to be used to read the rows.
TfrmSecurityMng* Sec3OwnerOf(QObject* object) {
    for (; object; object = object->parent())
        if (auto* form = qobject_cast<TfrmSecurityMng*>(object)) return form;
    return nullptr;
}

}  // namespace

bool TfrmSecurityMng::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    // Only these three event types matter; all others keep the normal handling of the base class.
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
        return TQVC_Form::eventFilter(watched, event);
    QTreeWidget* target = nullptr;
    for (QTreeWidget* list : {vstGroups, vstGUsers, vstUsers, vstUGroups})
        if (list && watched == list->viewport()) target = list;
    if (!target) return TQVC_Form::eventFilter(watched, event);
    // Drag enter and drag move events are derived from QDropEvent in Qt, so this one cast is right
    // for all three types.
    auto* drag = static_cast<QDropEvent*>(event);
    // For a drag from another program the source is null, so from becomes null, neither kind fits
    // and the drop is refused.
    auto* source = qobject_cast<QTreeWidget*>(drag->source());
    TfrmSecurityMng* from = source ? Sec3OwnerOf(source) : nullptr;
    const bool users = from && (source == from->vstUsers || source == from->vstGUsers);
    const bool groups = from && (source == from->vstGroups || source == from->vstUGroups);
    // Users go onto the groups page lists and groups onto the users page lists. A user dragged
    // onto vstUsers or a group onto vstGroups is refused.
    const bool fits = ((target == vstGroups || target == vstGUsers) && users) ||
                      ((target == vstUsers || target == vstUGroups) && groups);
    if (!fits || !IsAdmin() || ConnectionIsBusy()) {
        drag->ignore();
        // Returning true also when refusing keeps the tree from handling the event itself, which
        // would move or copy rows without the server knowing.
        return true;
    }
    // Forced to copy because Qt's item views remove the dragged rows from the source after a move,
    // while here the user or group stays in its list.
    drag->setDropAction(Qt::CopyAction);
    drag->accept();
    if (type != QEvent::Drop) return true;
    QTreeWidgetItem* on = target->itemAt(drag->position().toPoint());
    if (users) {
        std::vector<std::string> names;
        for (QTreeWidgetItem* row : source->selectedItems()) names.push_back(row->text(0).toStdString());
        // On the groups list the row under the mouse is the target; on the members list it is the
        // focused group, wherever the drop falls. A drop on the empty area of vstGroups has no
        // target and does nothing.
        TSecurityGroupEntry* group = target == vstGroups ? RowGroup(on) : FocusedGroup();
        if (group) DropUsersOnGroup(names, *group);
    } else {
        std::vector<const TSecurityGroupEntry*> chosen;
        // The rows may come from another window with its own entries, so each group is looked up
        // here by its key. Groups unknown in this window are left out.
        for (QTreeWidgetItem* row : source->selectedItems())
            if (const TSecurityGroupEntry* g = from->RowGroup(row))
                if (const TSecurityGroupEntry* own = GroupByKey(g->Key)) chosen.push_back(own);
        const std::string user = target == vstUsers ? (on ? on->text(0).toStdString() : std::string()) : FocusedUser();
        if (!user.empty()) DropGroupsOnUser(chosen, user);
    }
    return true;
}

// ------------------------------------------------------------------ group commands

std::string TfrmSecurityMng::AskDeleteText(const std::string& tabCaption, const std::vector<std::string>& names) const {
    std::string list;
    // Joins the names with commas, so a and b on the tab Groups end as "Groups: a, b" below the
    // question.
    for (size_t i = 0; i < names.size(); ++i) list += (i ? ", " : "") + names[i];
    return LangConst("MT_DELETERECORDS", "Opravdu smazat vybrané záznamy?") + "\n\n" + tabCaption + ": " + list;
}

void TfrmSecurityMng::AddGroup() {
    if (!Connection || !IsAdmin()) return;
    tsSecurity->setCurrentIndex(0);
    std::string name, note;
    if (!SecurityGroupDialog(name, note, false, RunDialog, this)) return;
    // The row has no key, as the group does not exist yet. Nothing is added to Groups here; the
    // new group shows up when its row arrives in an answer.
    const std::string doc = Sec3DataSet([&](TDataSetWriter& w) {
        w.BeginRow();
        w.WriteStringField("NAME", name);
        w.WriteField({"NOTE", TDataSetFieldType::Text, note, note.empty()}, true, false);
        w.EndRow();
    });
    Send("insertSecurityGroup", "", &doc);
}

void TfrmSecurityMng::EditGroup() {
    TSecurityGroupEntry* group = FocusedGroup();
    if (!Connection || !group) return;
    // The dialog works on copies, so the entry and the list keep the old name until the server has
    // answered. An unchanged name and note end the command without a request.
    std::string name = group->Name, note = group->Note;
    if (!SecurityGroupDialog(name, note, group->SystemFlag == 1, RunDialog, this)) return;
    const std::string doc = Sec3DataSet([&](TDataSetWriter& w) {
        w.BeginRow();
        w.WriteIntegerField("RPL_GUID_DB", group->Key.DbID);
        w.WriteIntegerField("RPL_GUID_ID", group->Key.ID);
        w.WriteStringField("NAME", name);
        w.WriteField({"NOTE", TDataSetFieldType::Text, note, note.empty()}, true, false);
        w.EndRow();
    });
    Send("updateSecurityGroup", "", &doc);
}

void TfrmSecurityMng::DeleteGroups() {
    std::vector<TSecurityGroupEntry*> groups = SelectedGroups();
    // Built-in groups are dropped before the question is asked, so the names in it are exactly the
    // groups that will be sent for removal.
    std::erase_if(groups, [](const TSecurityGroupEntry* g) { return g->SystemFlag != 0; });
    if (!Connection || !IsAdmin() || groups.empty()) return;
    std::vector<std::string> names;
    for (const TSecurityGroupEntry* g : groups) names.push_back(g->Name);
    if (Message(mtQuestion, AskDeleteText(tsSecurity->tabText(0).toStdString(), names)) != IDYES) return;
    const std::string doc = Sec3DataSet([&](TDataSetWriter& w) {
        for (const TSecurityGroupEntry* g : groups) {
            w.BeginRow();
            w.WriteIntegerField("RPL_GUID_DB", g->Key.DbID);
            w.WriteIntegerField("RPL_GUID_ID", g->Key.ID);
            w.EndRow();
        }
    });
    Send("removeSecurityGroups", "", &doc);
}

// Shared by dropping and by AssignUsers. Members and repeated names are skipped: for a, b, a with
// b already in the group only a is sent and the result is 1. The result is 0 when nothing was
// sent, whatever the reason.
int TfrmSecurityMng::DropUsersOnGroup(const std::vector<std::string>& users, const TSecurityGroupEntry& group) {
    std::vector<std::string> rows;
    for (const std::string& user : users)
        if (!IsMember(group, user) && std::find(rows.begin(), rows.end(), user) == rows.end()) rows.push_back(user);
    if (rows.empty() || !Connection) return 0;
    const std::string doc = Sec3DataSet([&](TDataSetWriter& w) {
        for (const std::string& user : rows) {
            w.BeginRow();
            w.WriteStringField("USER_NAME", user);
            w.EndRow();
        }
    });
    return Send("addUsersToGroup", GroupKeyParam(group), &doc) ? static_cast<int>(rows.size()) : 0;
}

void TfrmSecurityMng::AssignUsers() {
    TSecurityGroupEntry* group = FocusedGroup();
    if (!group || !Connection) return;
    tsGroups->setCurrentIndex(0);
    // Only users who are not yet members are offered, and the same vector returns the chosen ones.
    // If everybody is a member already, no dialog opens.
    std::vector<std::string> names;
    for (const std::string& user : UserNames)
        if (!IsMember(*group, user)) names.push_back(user);
    if (names.empty() || !SecurityGUDialog(group->Name, names, group->SystemFlag == 1, RunDialog, this)) return;
    DropUsersOnGroup(names, *group);
}

void TfrmSecurityMng::RemoveUsers() {
    // The selected rows have to belong to the group focused now; with an update still waiting they
    // could be members of the previous one.
    SettleDetails();
    TSecurityGroupEntry* group = FocusedGroup();
    if (!group || !Connection || !IsAdmin()) return;
    // The list rows hold only names, so the memberships are found again by name and group. It is
    // the membership's own key that is sent, not the user's name, and built-in memberships are
    // left out.
    std::vector<const TSecurityMemberData*> rows;
    for (QTreeWidgetItem* row : vstGUsers->selectedItems())
        for (const TSecurityMemberData& m : Members)
            if (m.GroupKey == group->Key && m.UserName == row->text(0).toStdString() && m.SystemFlag != 1)
                rows.push_back(&m);
    if (rows.empty()) return;
    const std::string doc = Sec3DataSet([&](TDataSetWriter& w) {
        for (const TSecurityMemberData* m : rows) {
            w.BeginRow();
            w.WriteIntegerField("RPL_GUID_DB", m->Key.DbID);
            w.WriteIntegerField("RPL_GUID_ID", m->Key.ID);
            w.EndRow();
        }
    });
    Send("removeUsersFromGroup", GroupKeyParam(*group), &doc);
}

// ------------------------------------------------------------------ user commands

void TfrmSecurityMng::AddUser() {
    if (!Connection || !IsAdmin()) return;
    tsSecurity->setCurrentIndex(1);
    // An empty name with editing off opens the dialog for a new user; EditUser uses the same path
    // with the focused name, which the dialog then shows as fixed.
    SendUserDialog({}, false, "addUser");
}

void TfrmSecurityMng::EditUser() {
    const std::string name = FocusedUser();
    if (!Connection || !IsAdmin() || name.empty()) return;
    SendUserDialog(name, true, "updateUser");
}

// The user dialog, then its row: the password goes scrambled and the
// clear text is wiped at once.
void TfrmSecurityMng::SendUserDialog(std::string name, bool editing, const char* command) {
    std::string password;
    if (!SecurityUserDialog(name, password, editing, RunDialog, this)) return;
    // The scrambled form has to be made before the next line overwrites the characters. An empty
    // password is sent as an empty field, without being scrambled.
    std::string stored = password.empty() ? std::string() : ScrambleText(password);
    std::fill(password.begin(), password.end(), '\0');
    const std::string doc = Sec3DataSet([&](TDataSetWriter& w) {
        w.BeginRow();
        w.WriteStringField("USER_NAME", name);
        w.WriteStringField("PASSWORD", stored);
        w.EndRow();
    });
    Send(command, "", &doc);
}

void TfrmSecurityMng::DeleteUsers() {
    if (!Connection || !IsAdmin()) return;
    // Works on all selected rows, while the action's enabled state looks at the focused user, so
    // the selection can still be empty here and is tested below.
    std::vector<std::string> names;
    for (QTreeWidgetItem* row : vstUsers->selectedItems()) names.push_back(row->text(0).toStdString());
    if (names.empty()) return;
    if (Message(mtQuestion, AskDeleteText(tsSecurity->tabText(1).toStdString(), names)) != IDYES) return;
    const std::string doc = Sec3DataSet([&](TDataSetWriter& w) {
        for (const std::string& name : names) {
            w.BeginRow();
            w.WriteStringField("USER_NAME", name);
            w.EndRow();
        }
    });
    Send("deleteUsers", "", &doc);
}

// The counterpart of DropUsersOnGroup: the user goes in the parameters and the groups as rows.
// Groups the user already belongs to are skipped, and the result is the number of rows sent, or 0.
int TfrmSecurityMng::DropGroupsOnUser(const std::vector<const TSecurityGroupEntry*>& groups, const std::string& user) {
    std::vector<const TSecurityGroupEntry*> rows;
    for (const TSecurityGroupEntry* g : groups)
        if (!IsMember(*g, user)) rows.push_back(g);
    if (rows.empty() || !Connection) return 0;
    const std::string doc = Sec3DataSet([&](TDataSetWriter& w) {
        for (const TSecurityGroupEntry* g : rows) {
            w.BeginRow();
            w.WriteIntegerField("SECURITY_GROUPS_DB", g->Key.DbID);
            w.WriteIntegerField("SECURITY_GROUPS_ID", g->Key.ID);
            w.EndRow();
        }
    });
    return Send("addGroupsToUser", UserParam(user), &doc) ? static_cast<int>(rows.size()) : 0;
}

void TfrmSecurityMng::AssignGroups() {
    const std::string user = FocusedUser();
    if (user.empty() || !Connection || !IsAdmin()) return;
    std::vector<std::string> names;
    for (const auto& g : Groups)
        if (!IsMember(*g, user)) names.push_back(g->Name);
    if (names.empty() || !SecurityUGDialog(user, names, {}, {}, false, RunDialog, this)) return;
    // The dialog returns names only, so the entries with their keys are looked up again before the
    // request is built.
    std::vector<const TSecurityGroupEntry*> chosen;
    for (const auto& g : Groups)
        if (std::find(names.begin(), names.end(), g->Name) != names.end()) chosen.push_back(g.get());
    DropGroupsOnUser(chosen, user);
}

void TfrmSecurityMng::RemoveGroups() {
    // Rows of vstUGroups hold addresses of group entries and belong to one user. A waiting update
    // is carried out first so that they match the focused user.
    SettleDetails();
    const std::string user = FocusedUser();
    if (user.empty() || !Connection || !IsAdmin()) return;
    std::vector<const TSecurityGroupEntry*> rows;
    for (QTreeWidgetItem* row : vstUGroups->selectedItems()) rows.push_back(RowGroup(row));
    if (rows.empty()) return;
    const std::string doc = Sec3DataSet([&](TDataSetWriter& w) {
        for (const TSecurityGroupEntry* g : rows) {
            w.BeginRow();
            w.WriteIntegerField("SECURITY_GROUPS_DB", g->Key.DbID);
            w.WriteIntegerField("SECURITY_GROUPS_ID", g->Key.ID);
            w.EndRow();
        }
    });
    Send("removeGroupsFromUser", UserParam(user), &doc);
}

// ------------------------------------------------------------------ hidden windows and home pages

void TfrmSecurityMng::PostHidden() {
    // A waiting update must be drawn before the check marks are read, or the marks of the previous
    // group would be written into the newly focused one.
    SettleDetails();
    TSecurityGroupEntry* group = FocusedGroup();
    tlbHidden->hide();
    hiddenChanged_ = false;
    if (!group || !Connection) return;
    // Takes each mark over into the entry by the window's name, with unchecked meaning hidden. The
    // loop covers the whole list, so it also picks up unsaved marks when a home page command is
    // what led here.
    for (int i = 0; i < vstHidden->topLevelItemCount(); ++i) {
        const std::string name = vstHidden->topLevelItem(i)->data(0, Qt::UserRole).toString().toStdString();
        for (TSecHideItem& item : group->HiddenWindows)
            if (item.Name == name) item.Hidden = vstHidden->topLevelItem(i)->checkState(0) == Qt::Unchecked;
    }
    // The hidden windows and both pages share one text, so saving either sends all of it. That is
    // why the home page commands change the entry and then call this method.
    const std::string stream = SecurityExtraOptionsStream(SecurityExtraOptionsText(*group));
    Send("setExtraOptions", GroupKeyParam(*group), &stream);
}

void TfrmSecurityMng::CancelHidden() { ShowGroupDetails(); }

void TfrmSecurityMng::ChooseHomePage(bool info, bool any) {
    TSecurityGroupEntry* group = FocusedGroup();
    const TSelectTemplateFromPopup& select = SelectTemplateFromPopupHook();
    if (!group || !select) return;
    TTemplateChoice choice;
    // The present page is handed to the chooser as the starting choice. If it returns false,
    // nothing has been written to the group yet and nothing is sent.
    choice.Location = info ? group->InfoLocation : group->HomeLocation;
    choice.User = info ? group->InfoUser : group->HomeUser;
    // The prefix differs by page, HOME_ for the info page and HOMEX_ for the home page, followed
    // by the language id. The any button passes an empty filter instead.
    const std::string filter = any ? std::string() : (info ? "HOME_" : "HOMEX_") + LanguageManager().GetLangID();
    if (!select(this, filter, choice)) return;
    // The title is what the field shows: category "Sales" and name "Start" give "Sales\Start", and
    // without a category just "Start".
    const std::string title = choice.Category.empty() ? choice.Name : choice.Category + "\\" + choice.Name;
    (info ? group->InfoTitle : group->HomeTitle) = Sec3Cut255(title);
    (info ? group->InfoLocation : group->HomeLocation) = Sec3Cut255(choice.Location);
    (info ? group->InfoUser : group->HomeUser) = Sec3Cut255(choice.User);
    PostHidden();
}

// Empties the three fields of one page. Without a location SecurityExtraOptionsText writes no line
// for that page, so saving removes it from the stored options.
void TfrmSecurityMng::DefaultHomePage(bool info) {
    TSecurityGroupEntry* group = FocusedGroup();
    if (!group) return;
    (info ? group->InfoTitle : group->HomeTitle).clear();
    (info ? group->InfoLocation : group->HomeLocation).clear();
    (info ? group->InfoUser : group->HomeUser).clear();
    (info ? edInfoPage : edHomePage)->clear();
    PostHidden();
}

void TfrmSecurityMng::LoadTemplates() {
    if (!Connection || !IsAdmin()) return;
    // This dialog object is shared through frmDM, so values left by its last use are replaced here
    // and MultiSelect is switched off again after the call.
    TFileDialog& dialog = frmDM().OSD;
    dialog.Filter = TemplateUploadFilter();
    dialog.FileName.clear();
    if (DirectoryExistsEx(KartexConf().DefaultOpenDir)) dialog.InitialDir = KartexConf().DefaultOpenDir;
    dialog.MultiSelect = true;  // for this call only
    const bool chosen = dialog.Execute(this);
    dialog.MultiSelect = false;
    if (chosen) UploadTemplateFiles(dialog.Files);
}

void TfrmSecurityMng::UploadTemplateFiles(const std::vector<std::string>& files) {
    // The new files replace those still waiting. If one is being uploaded, nothing is sent now;
    // its answer in ProcessCommand starts the first of the new ones.
    PendingTemplates = files;
    if (!uploadingTemplate_) UploadNextTemplate();
}

// A file that cannot be sent shows its error and the next one is tried, so
// that one bad file does not hold back the rest.
void TfrmSecurityMng::UploadNextTemplate() {
    // Goes on only until one file has been sent, since a single upload runs at a time. Of three
    // files with an unreadable first one, the loop reports the first, sends the second and leaves
    // the third for the answer.
    while (!PendingTemplates.empty() && Connection) {
        const std::string file = PendingTemplates.front();
        // Removed before it is tried, so a file that fails is not taken again on the next round.
        PendingTemplates.erase(PendingTemplates.begin());
        try {
            const TTemplateUpload upload = ReadTemplateUpload(file);
            // Sent directly and not through Send, so LoadPhase stays as it is; ProcessCommand
            // depends on this to tell a refused upload from a refused change. An unsent file
            // becomes an exception and is reported below together with its name.
            if (SendStream(upload.Bytes, "uploadTemplate", upload.Params) == 1)
                throw EKxError(LangConst("STR_NODBSELECTED", "Není vybrána databáze"));
            uploadingTemplate_ = true;
            break;
        } catch (const std::exception& e) {
            Message(mtError, LangConst("MT_COMMONERROR", "Chyba"), std::string(e.what()) + "\n" + file);
        }
    }
    UpdateActions();
}

}  // namespace kx
