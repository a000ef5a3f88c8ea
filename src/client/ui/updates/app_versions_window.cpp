/*
 * Builds a modal, tabbed window of version data, fills its local parts at once and its server
 * parts when the answers arrive. ShowVersions writes the client's version, sends the request and
 * only then enters the modal loop. Answers return by two ways: ProcessCommand takes the text
 * events, ProcessStream takes the version document and passes it to LoadVersionInfo. The server
 * fields are shared by all of these, and the pages are filled by appending, so ClearServerInfo has
 * to run before a new document is loaded. ShowAppVersions ties it together: settings, error sink,
 * connection and start page are set before ShowVersions.
 */
#include "client/ui/updates/app_versions_window.h"

#include <QDesktopServices>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QUrl>
#include <QVBoxLayout>

#include "client/core/net/prc_response.h"
#include "client/core/session/ex_info_list.h"
#include "client/core/session/open_databases.h"
#include "client/ui/updates/rich_runs.h"
#include "common/files/folders.h"
#include "common/files/ini_file.h"
#include "common/files/version_info.h"
#include "common/language/language_manager.h"
#include "common/text/time_utils.h"

namespace kx {

namespace {

// Set by the constructor and reset by the destructor; it does not own the window. With two windows
// alive it points to the one built last.
TfrmAppVersions* g_verappVersions = nullptr;

// The kind counted in the open database's ExInfo list; a count above 0 adds the updates note to
// the window title.
constexpr int kVerUpdateItemKind = 9;

// fromStdString reads the bytes as UTF-8, which the Czech texts with their accents depend on.
QString VerText(const std::string& text) { return QString::fromStdString(text); }

// Hands the label back so that creating, naming and storing it fit in one expression.
QLabel* VerNamed(QLabel* label, const char* name) {
    label->setObjectName(name);
    return label;
}

}  // namespace

TfrmAppVersions* AppVersionsWindow() { return g_verappVersions; }

// settings_ is moved in before the body runs, because both page builders read it for their link
// texts. The body then creates the pages before it lays them out, and calls FillComponents last
// since that writes into reComponents.
TfrmAppVersions::TfrmAppVersions(QWidget* parent, TVersionSettings settings)
    : TQVC_Form(parent), settings_(std::move(settings)) {
    setObjectName("frmAppVersions");
    g_verappVersions = this;
    const TVersionInfo& program = ProgramVersionInfo();
    // Public and read only when the pages are filled, so a caller may replace it between
    // construction and ShowVersions.
    ClientVersion = {program.GetFileVersion(), DateTimeToIsoStr("dd.mm.yyyy", program.GetFileDate())};
    setWindowTitle(VerText(program.GetProductName()));
    lbPage = VerNamed(new QLabel(VerText(LangConst("STR_APPVER_TITLE", "Verze aplikace")), this), "lbPage");
    QFont bold = lbPage->font();
    bold.setBold(true);
    lbPage->setFont(bold);
    lbPageHint = VerNamed(
        new QLabel(VerText(LangConst("STR_APPVER_HINT", "Informace o aplikaci, připojeném serveru, databázi a dostupných verzích ke stažení")),
                   this),
        "lbPageHint");
    pgMain = new QTabWidget(this);
    pgMain->setObjectName("pgMain");
    tsAbout = BuildAboutPage();
    pgMain->addTab(tsAbout, VerText(LangConst("STR_APPVER_ABOUT", "O aplikaci")));
    // The edit itself is the tab page, so both members point to one widget; the same holds for
    // tsComponents and reComponents below.
    tsSolutions = reSolutions = RichPage("reSolutions");
    pgMain->addTab(tsSolutions, VerText(LangConst("STR_APPVER_SOLUTIONS", "Řešení")));
    tsUpdatesInfo = BuildUpdatesPage();
    pgMain->addTab(tsUpdatesInfo, VerText(LangConst("STR_APPVER_UPDATES", "Aktualizace")));
    tsComponents = reComponents = RichPage("reComponents");
    pgMain->addTab(tsComponents, VerText(LangConst("STR_APPVER_COMPONENTS", "Komponenty")));
    sbCancel = new QPushButton(VerText(LangConst("STR_APPVER_CLOSE", "Zavřít")), this);
    sbCancel->setObjectName("sbCancel");
    connect(sbCancel, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(sbCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lbPage);
    layout->addWidget(lbPageHint);
    layout->addWidget(pgMain, 1);
    layout->addLayout(buttons);
    FillComponents();
    resize(560, 460);
}

// The comparison matters when a newer window has taken the pointer over: destroying the older one
// must not hide the newer one from AppVersionsWindow.
TfrmAppVersions::~TfrmAppVersions() {
    if (g_verappVersions == this) g_verappVersions = nullptr;
}

// The window is only the first parent; adding the edit to a tab widget or to a page's layout moves
// it under that widget, which then deletes it.
QTextEdit* TfrmAppVersions::RichPage(const char* name) {
    auto* edit = new QTextEdit(this);
    edit->setObjectName(name);
    edit->setReadOnly(true);
    return edit;
}

QWidget* TfrmAppVersions::BuildAboutPage() {
    auto* page = new QWidget(this);
    auto* grid = new QGridLayout;
    // Adds one caption and value pair in grid line "at". The value is a reference to the member
    // pointer, so the call itself sets the member; the caption is returned for a row that must be
    // hidden as a whole.
    const auto row = [&](int at, const std::string& caption, QLabel*& value, const char* name) {
        auto* cap = new QLabel(VerText(caption), page);
        grid->addWidget(cap, at, 0);
        value = VerNamed(new QLabel(page), name);
        // Lets the user mark a version with the mouse and copy it.
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        grid->addWidget(value, at, 1);
        return cap;
    };
    row(0, LangConst("STR_APPVER_CLIENT", "Verze klienta:"), lbClientVersion, "lbClientVersion");
    row(1, LangConst("STR_APPVER_SERVER", "Verze serveru:"), lbServerVersion, "lbServerVersion");
    row(2, LangConst("STR_APPVER_DATABASE", "Verze databáze:"), lbDatabaseVersion, "lbDatabaseVersion");
    lbDBServerVersionCap = row(3, LangConst("STR_APPVER_DBSERVER", "Verze db serveru:"), lbDBServerVersion, "lbDBServerVersion");
    // Caption and value are hidden together until LoadVersionInfo gets a document that names a
    // database server version.
    lbDBServerVersionCap->hide();
    lbDBServerVersion->hide();
    btnRefresh1 = new QPushButton(VerText(LangConst("STR_APPVER_REFRESH", "Obnovit")), page);
    btnRefresh1->setObjectName("btnRefresh1");
    // The answer comes to ProcessCommand as WWWChecked or WWWCheckFailed, and both lead to a new
    // getWWWVersionInfo request. Without a connection the click does nothing.
    connect(btnRefresh1, &QPushButton::clicked, this, [this] {
        if (Connection) SendCommand("WWWCheck", "cfg=1");
    });
    lbWWW = VerNamed(new QLabel(page), "lbWWW");
    // The href is only a placeholder that makes the text a link. QLabel does not open links itself
    // by default, it emits linkActivated, and the handler works out the address.
    lbWWW->setText("<a href=\"#\">" + VerText(ProductPageAddress(settings_, ProgramVersionInfo().GetProductName(), false)) +
                   "</a>");
    connect(lbWWW, &QLabel::linkActivated, this, [this] { OpenProductPage(false); });
    lbCopyrightTXT = VerNamed(new QLabel(VerText(ProgramVersionInfo().GetLegalCopyright()), page), "lbCopyrightTXT");
    // The text is present from the start; RequestServerInfo removes it once there is a connection,
    // and ProcessCommand reuses the label for its error texts.
    lbNoConnection = VerNamed(new QLabel(VerText(LangConst("STR_APPVER_NOCONNECTION", "Klient není připojen k aplikačnímu serveru.")), page),
                           "lbNoConnection");
    lbNoConnection->setWordWrap(true);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(grid);
    layout->addWidget(btnRefresh1, 0, Qt::AlignLeft);
    layout->addWidget(new QLabel(VerText(LangConst("STR_APPVER_MOREINFO", "Další informace o produktu naleznete na domovských stránkách")),
                                 page));
    layout->addWidget(lbWWW);
    layout->addStretch(1);
    layout->addWidget(lbCopyrightTXT);
    layout->addWidget(lbNoConnection);
    return page;
}

QWidget* TfrmAppVersions::BuildUpdatesPage() {
    auto* page = new QWidget(this);
    lbWWW2 = VerNamed(new QLabel(page), "lbWWW2");
    lbWWW2->setText(VerText(LangConst("STR_APPVER_DOWNLOADPAGE", "Stránka ke stažení:")) + " <a href=\"#\">" +
                    VerText(ProductPageAddress(settings_, ProgramVersionInfo().GetProductName(), true)) + "</a>");
    connect(lbWWW2, &QLabel::linkActivated, this, [this] { OpenProductPage(true); });
    reUpdateInfo = RichPage("reUpdateInfo");
    lbVersionsLastUpdate = VerNamed(new QLabel(page), "lbVersionsLastUpdate");
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(lbWWW2);
    layout->addWidget(reUpdateInfo, 1);
    layout->addWidget(lbVersionsLastUpdate);
    return page;
}

// Builds the address from the same settings and product name as the link texts, so the page that
// opens is the one shown; download selects between the two addresses.
void TfrmAppVersions::OpenProductPage(bool download) {
    QDesktopServices::openUrl(QUrl(VerText(ProductPageAddress(settings_, ProgramVersionInfo().GetProductName(), download))));
}

// The order counts: ShowModal holds control until the window closes, so the client's data must be
// in place and the request sent before it. The version document is then loaded while the window is
// open.
void TfrmAppVersions::ShowVersions() {
    AfterLanguageChange();
    FillClientInfo();
    RequestServerInfo();
    ShowModal();
}

void TfrmAppVersions::FillClientInfo() {
    std::string title = ProgramVersionInfo().GetProductName();
    // Each pointer is tested before the next is followed, so without an open database or its list
    // the title is just the product name.
    if (OpenDatabase && OpenDatabase->ExInfo && OpenDatabase->ExInfo->GetKindCount(kVerUpdateItemKind) > 0)
        title += " - " + LangConst("STR_NEW_UPDATES", "byly nalezeny aktualizace");
    setWindowTitle(VerText(title));
    // This is the plain text; LoadVersionInfo replaces it only when the server's document leads to
    // a bold client label.
    lbClientVersion->setText(VerText(ClientVersionText(ClientVersion) + ", EurekaLog"));
}

// Resets what an earlier document filled in. With hide the server version becomes empty, otherwise
// it shows the loading text. lbNoConnection and lbVersionsLastUpdate are left alone, so messages
// written there outlive a new request.
void TfrmAppVersions::ClearServerInfo(bool hide) {
    lbServerVersion->setText(hide ? QString() : VerText(LangConst("PG_LOADINGDATA", "Načítání dat")));
    lbDatabaseVersion->clear();
    lbDBServerVersion->clear();
    // The client label's weight and colour also come from the server's document, so they go back
    // to plain; its text stays.
    QFont plain = lbClientVersion->font();
    plain.setBold(false);
    lbClientVersion->setFont(plain);
    lbClientVersion->setStyleSheet({});
    reSolutions->clear();
    reUpdateInfo->clear();
}

void TfrmAppVersions::RequestServerInfo() {
    ClearServerInfo(false);
    if (Connection) {
        lbNoConnection->clear();  // the form's text is for a window without a server
        SendCommand("getWWWVersionInfo", "");
    } else {
        // No answer will come without a connection, so the loading text set just above is taken
        // away again; lbNoConnection keeps its message.
        lbServerVersion->clear();
    }
}

void TfrmAppVersions::ProcessCommand(TPrcResponse& response) {
    // Removes the loading text first, so the failure branches leave no sign of a pending answer.
    // The branches that ask again get it back through RequestServerInfo.
    ClearServerInfo(true);
    const std::string& event = response.Event;
    if (event == "WWWVersionInfoFailed") {
        lbNoConnection->setText(VerText(LangConst("STR_VERSIONINFOFAILED", "Chyba při zpracování. ") + response.Params));
    } else if (event == "WWWChecked") {
        RequestServerInfo();
    } else if (event == "WWWCheckFailed") {
        // The message survives the request below because ClearServerInfo does not touch this
        // label; it is replaced when a document with a last update time is loaded. The page is
        // switched so that the user sees it.
        lbVersionsLastUpdate->setText(VerText(LangConst("STR_WWWVERSIONFAILED", "Chyba přístupu na WWW: ") + response.Params));
        pgMain->setCurrentWidget(tsUpdatesInfo);
        RequestServerInfo();
    } else {
        // Every other event ends here and is taken to mean that the server does not know the
        // request.
        lbNoConnection->setText(VerText(LangConst("STR_APPVER_NOTSUPPORTED", "Aplikační server nepodporuje informace o verzích.")));
    }
}

void TfrmAppVersions::ProcessStream(TPrcResponse& response) {
    if (response.StreamName != "WWWVersionInfo") {
        // Not an answer of this window: reported, nothing loaded.
        if (OnErrorLine) OnErrorLine(LangConst("STR_APPVER_WRONGSTREAM", "Neočekávaná odpověď serveru: ") + response.StreamName);
        return;
    }
    LoadVersionInfo(response.Stream);
}

void TfrmAppVersions::SetClientLabel(const TClientLabel& label) {
    QFont font = lbClientVersion->font();
    font.setBold(label.bold);
    lbClientVersion->setFont(font);
    lbClientVersion->setText(VerText(label.text));
    // RunColour's value is written as a hex name, so a red label gets "color: #ff0000". The empty
    // sheet for an uncoloured label drops a colour set earlier.
    lbClientVersion->setStyleSheet(label.coloured ? "color: " + RunColour(label.colour).name() : QString());
}

// Parses the document, lets BuildVersionPages compare it with ClientVersion and writes the
// results. The runs are appended, so a second call without ClearServerInfo between would show both
// texts twice.
void TfrmAppVersions::LoadVersionInfo(const std::string& stream) {
    const TVersionInfoDocument doc = ReadVersionInfoDocument(stream);
    if (doc.hasSrvVersion) lbServerVersion->setText(VerText(doc.srvVersion));
    // Pairs each program id from the settings with the family name BuildVersionPages is given for
    // it.
    const std::vector<TClientFamily> families = {{settings_.pavoraPid, "Pavora"}, {settings_.brandelPid, "Brandel"}};
    const TVersionPages pages =
        BuildVersionPages(doc, ClientVersion, families, [](const std::string& name) { return LangConst(name); });
    // A label that is not bold leaves the text of FillClientInfo in place.
    if (pages.client.bold) SetClientLabel(pages.client);
    AppendRuns(*reUpdateInfo, pages.updates);
    AppendRuns(*reSolutions, pages.solutions);
    if (doc.hasLastUpdate)
        lbVersionsLastUpdate->setText(
            VerText(LangConst("STR_VersionsLastUpdate", "Načtení dostupných verzí proběhlo ") + doc.lastUpdate));
    lbDatabaseVersion->setText(VerText(doc.dbVersion));
    lbDBServerVersion->setText(VerText(doc.dbSrvVersion));
    // Caption and value follow the same test, so an empty version never leaves a caption standing
    // alone.
    lbDBServerVersion->setVisible(!doc.dbSrvVersion.empty());
    lbDBServerVersionCap->setVisible(!doc.dbSrvVersion.empty());
}

// Lists a fixed table, independent of any server. It clears the edit first, so a repeated call
// does not double the list.
void TfrmAppVersions::FillComponents() {
    reComponents->clear();
    TRichRuns runs;
    const struct {
        const char *name, *version, *origin;
    } packs[] = {
        {"Jedi JVCL", "3.0", "Project JEDI, jvcl.delphi-jedi.org"},
        {"Unified Interbase", "2.1", "Henri Gourvest, progdigy.com"},
        {"VirtualTree", "4.3.0", "Mike Lischke, soft-gems.net"},
        {"WSocket", "5.31", "François Piette, overbyte.be"},
        {"SynEdit", "1.419 2005/02/25 12:44:28", "SynEdit project, synedit.sourceforge.net"},
        {"CoolTrayIcon", "2002, upraveno Brandel", "Troels Jakobsen"},
    };
    for (const auto& pack : packs) {
        // Each pack gives two runs: the name in blue at 12 points, then version and origin in
        // black at 8 points. The second starts with a line break to leave the name's line and ends
        // with two, which makes an empty line before the next name.
        runs.push_back({pack.name, TRunColour::Blue, 12, 0});
        runs.push_back({std::string("\r\nVerze: ") + pack.version + "\r\n" + pack.origin + "\r\n\r\n", TRunColour::Black,
                        8, 32});
    }
    AppendRuns(*reComponents, runs);
}

void ShowAppVersions(QWidget* parent, TConnectionRec* connection, bool aboutPage,
                     const std::function<void(const std::string&)>& errorLine) {
    // The window lives on the stack, so AppVersionsWindow finds it only during this call. The
    // settings are read from the ini file anew each time.
    TfrmAppVersions window(parent, ReadVersionSettings(TIniDocument::Load(GetProductIniFileName())));
    window.OnErrorLine = errorLine;
    // Has to precede ShowVersions, whose request is sent only if the connection is already set.
    window.SetConnection(connection);
    window.pgMain->setCurrentWidget(aboutPage ? window.tsAbout : window.tsUpdatesInfo);
    window.ShowVersions();
}

}  // namespace kx
