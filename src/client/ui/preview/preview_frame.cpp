/*
 * Requests the preview of an object or class from the server and shows the returned page in the
 * browser. A target becomes a command, and the reply stream is copied and waits for TimerNavigate,
 * which unpacks and opens it once the browser is idle. In-program links wait in the same way, and
 * navigateTag_ says which of the two jobs the next tick has to do. Failures come back as commands
 * and end in message pages, which run no script. Current says what is shown and which template was
 * asked for, so it has to be set before a request is sent or a reply is unpacked.
 */
#include "client/ui/preview/preview_frame.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QCursor>
#include <QFrame>
#include <QListWidget>
#include <QMenu>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWebEngineHttpRequest>
#include <QWebEngineSettings>

#include <filesystem>

#include "client/core/caches/user_record_lists.h"
#include "client/core/connections/connection_rec.h"
#include "client/core/records/client_records.h"
#include "client/core/records/record_keys.h"
#include "client/ui/browser/app_link_page.h"
#include "client/ui/browser/kx_web_browser.h"
#include "client/ui/connections/file_dialog.h"
#include "client/ui/preview/server_text.h"
#include "client/ui/preview/web_page_actions.h"
#include "common/files/atomic_file.h"
#include "common/files/folders.h"
#include "common/records/object_records.h"
#include "common/language/language_manager.h"
#include "common/templates/reports/report_streams.h"
#include "common/templates/template_kinds.h"
#include "common/text/param_list.h"
#include "common/text/quoted_pair.h"
#include "common/ui/dialogs/message_dialog.h"

namespace kx {

// The frame's page: in-program links go to the frame, never to the engine.
class TPreviewPage : public TAppLinkPage {
public:
    TPreviewPage(TfrmPreviewFrame& frame) : TAppLinkPage(&frame), frame_(frame) {}

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override {
        const bool tsp = url.fileName() == QLatin1String("tsp") && url.hasQuery();
        const std::string text =
            tsp ? "tsp?" + url.query(QUrl::FullyEncoded).toStdString() : url.toEncoded().toStdString();
        // Only this four-character copy is lowered for the comparison, so "APP:Open" matches
        // "app:" while the frame still gets the link in its own case.
        std::string head = text.substr(0, 4);
        for (char& c : head) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (head == "app:" || head == "tsp?") {
            // The link is handed over and the navigation refused, so the shown page stays in place
            // while the link waits for the timer.
            frame_.InterceptLink({QWebEngineView::forPage(this), text});
            return false;
        }
        return TAppLinkPage::acceptNavigationRequest(url, type, isMainFrame);
    }

private:
    TfrmPreviewFrame& frame_;
};

namespace {

constexpr char kMessagePage[] =
    "<BODY style=\"font-family:Tahoma, Arial; font-size:0.66em;margin:10px;border:none;overflow:auto;\">%1</BODY>";
// Values of navigateTag_; 0 means that no job is waiting. There is one slot, so a later job takes
// the place of an earlier one.
constexpr int kNavigateShow = 1;
constexpr int kNavigateLink = 2;

// The texts are looked up under TfrmObjects and not under this frame's own name, for example
// "TfrmObjects.acOPPrint.Caption"; def is the fallback text.
std::string ObjectsText(const char* action, const char* property, const char* def) {
    return LangProperty(std::string("TfrmObjects.") + action + "." + property, def);
}

}  // namespace

// The parts must exist before the actions, whose handlers and menus use them, and the actions
// before Translate, which gives them their texts. The frame then joins the parent's layout, or
// gives the parent one if it has none.
TfrmPreviewFrame::TfrmPreviewFrame(QWidget* owner, QWidget* parent) : TQVC_Frame(parent) {
    setObjectName("frmPreviewFrame");
    OnUploadFailed = [](const std::string& text) { MsgBox(text, LangConst("MT_ERROR", "Chyba"), MB_ICONERROR); };
    // The owner is recorded only when it differs from the parent, because the parent can be found
    // through the widget tree anyway.
    if (owner && owner != parent) setProperty("previewOwner", QVariant::fromValue<QObject*>(owner));
    CreateParts();
    CreateActions();
    TimerPreviews.setInterval(50);
    TimerPreviews.setSingleShot(false);
    connect(&TimerPreviews, &QTimer::timeout, this, [this] { TimerPreviewsTick(); });
    // This timer repeats, so it polls the browser every 5 ms until NavigateTimerTick finds it idle
    // and stops the timer.
    TimerNavigate.setInterval(5);
    connect(&TimerNavigate, &QTimer::timeout, this, [this] { NavigateTimerTick(); });
    Translate();
    if (parent && parent->layout()) parent->layout()->addWidget(this);
    else if (parent)
        (new QVBoxLayout(parent))->addWidget(this);
}

TfrmPreviewFrame::~TfrmPreviewFrame() {
    // The flag and the stopped timers keep a late tick from working on a half-destroyed frame, and
    // clearing the callbacks keeps the teardown from calling into the host.
    destroying_ = true;
    TimerPreviews.stop();
    TimerNavigate.stop();
    OnPreviewBegin = OnPreviewEnd = nullptr;
    OnNavigateLink = nullptr;
}

void TfrmPreviewFrame::CreateParts() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    wbPreview = new TKxWebBrowser(this);
    wbPreview->setObjectName("wbPreview");
    // The page must be replaced before anything is loaded, since it is what catches the in-program
    // links.
    wbPreview->setPage(new TPreviewPage(*this));
    // The list's mark for the shown preview is renewed when the title of the browser's page
    // changes, not when a request is sent.
    connect(wbPreview, &QWebEngineView::titleChanged, this, [this] { MarkShownPreview(); });
    connect(wbPreview, &QWebEngineView::loadFinished, this, [this] { UpdateActions(); });
    layout->addWidget(wbPreview, 1);
    pPreviewList = new QFrame(this);
    pPreviewList->setObjectName("pPreviewList");
    pPreviewList->setFrameShape(QFrame::NoFrame);
    auto* listLayout = new QVBoxLayout(pPreviewList);
    listLayout->setContentsMargins(0, 2, 0, 0);
    auto* bevel = new QFrame(pPreviewList);
    bevel->setObjectName("bevPreviewList");
    bevel->setFrameShape(QFrame::HLine);
    listLayout->addWidget(bevel);
    vstPreviews = new QListWidget(pPreviewList);
    vstPreviews->setObjectName("vstPreviews");
    vstPreviews->setMouseTracking(true);
    vstPreviews->setContextMenuPolicy(Qt::CustomContextMenu);
    listLayout->addWidget(vstPreviews);
    pPreviewList->setFixedHeight(110);
    pPreviewList->hide();
    layout->addWidget(pPreviewList);
    tlbPreviewsBar = new QToolBar(this);
    tlbPreviewsBar->setObjectName("tlbPreviewsBar");
    layout->addWidget(tlbPreviewsBar);
    internalPreviews = new QMenu(this);
    internalPreviews->setObjectName("internalPreviews");
    // Only the user's focus changes choose a default: the view also moves
    // its current row by itself when it gets the focus.
    connect(vstPreviews, &QListWidget::currentRowChanged, this, [this](int row) {
        // The row is -1 when the list loses its current item, for example when it is emptied. A
        // focus change passes false, so it chooses the entry without showing it.
        if (row >= 0 && vstPreviews->hasFocus() && vstPreviews->isVisible()) ChoosePreview(row, false);
    });
    // A click passes true and so also shows the template, even when the row was already the
    // current one and currentRowChanged stays silent.
    connect(vstPreviews, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { ChoosePreview(vstPreviews->row(item), true); });
}

void TfrmPreviewFrame::CreateActions() {
    // Each action is also added to the frame itself, and its object name is what the popup entries
    // derive their own names from.
    auto make = [this](QAction*& action, const char* name) {
        action = new QAction(this);
        action->setObjectName(name);
        addAction(action);
    };
    make(acPreviewSetDefault, "acPreviewSetDefault");
    make(acPreviewUnsetDefault, "acPreviewUnsetDefault");
    make(acLoadPreviewFromFile, "acLoadPreviewFromFile");
    make(acSavePreviewToFile, "acSavePreviewToFile");
    make(acOPPrint, "acOPPrint");
    make(acOPPreview, "acOPPreview");
    make(acOPSaveAsHTML, "acOPSaveAsHTML");
    make(acOPSaveAs, "acOPSaveAs");
    make(acOPSend, "acOPSend");
    make(acOPSendAsAttach, "acOPSendAsAttach");
    make(acCopy, "acCopy");
    connect(acOPPrint, &QAction::triggered, this, [this] { WebPagePrint(wbPreview); });
    connect(acOPPreview, &QAction::triggered, this, [this] { WebPagePrintPreview(wbPreview); });
    connect(acOPSaveAsHTML, &QAction::triggered, this, [this] { WebPageSaveAsHTML(wbPreview, PreviewFrameOptions()); });
    connect(acOPSaveAs, &QAction::triggered, this, [this] { WebPageSaveAs(wbPreview); });
    connect(acOPSend, &QAction::triggered, this, [this] { WebPageSend(wbPreview, PreviewFrameOptions()); });
    connect(acOPSendAsAttach, &QAction::triggered, this,
            [this] { WebPageSendAsAttachment(wbPreview, PreviewFrameOptions()); });
    connect(acCopy, &QAction::triggered, this, [this] { WebPageCopy(wbPreview); });
    connect(acPreviewSetDefault, &QAction::triggered, this, [this] {
        // SelectedPreview gives an index into Previews, or a negative number when nothing is
        // selected, so it is checked before the cast to size_t.
        if (const int i = SelectedPreview(); i >= 0) SetDefaultPreview(Previews[static_cast<size_t>(i)].Item);
    });
    connect(acPreviewUnsetDefault, &QAction::triggered, this, [this] { UnsetDefaultPreview(); });
    connect(acLoadPreviewFromFile, &QAction::triggered, this, [this] { LoadPreviewFromFile(); });
    connect(acSavePreviewToFile, &QAction::triggered, this, [this] {
        if (const int i = SelectedPreview(); i >= 0) SavePreviewToFile(i);
    });
    tlbPreviewsBar->addAction(acOPPreview);
    tlbPreviewsBar->addAction(acOPPrint);
    tlbPreviewsBar->addSeparator();
    tlbPreviewsBar->addAction(acOPSaveAsHTML);
    tlbPreviewsBar->addAction(acOPSend);
    tlbPreviewsBar->addSeparator();
    tlbPreviewsBar->addAction(acLoadPreviewFromFile);
    tlbPreviewsBar->addAction(acSavePreviewToFile);
    // The popup calls the handlers directly: its items stay whatever the
    // actions' state (embedded frames hide the actions themselves).
    auto item = [this](QAction* action) {
        QAction* entry = internalPreviews->addAction(QString());
        // The first two letters are replaced: "acOPPrint" gives "miOPPrint".
        entry->setObjectName("mi" + action->objectName().mid(2));
        connect(entry, &QAction::triggered, action, &QAction::trigger);
        // Only the text is copied from the action, not its visibility, so an entry stays in the
        // popup when SetEmbedded hides the action. Entries start with no text and get it when
        // Translate sets the action's.
        connect(action, &QAction::changed, entry, [entry, action] { entry->setText(action->text()); });
    };
    item(acOPPreview);
    item(acOPPrint);
    internalPreviews->addSeparator();
    item(acOPSaveAsHTML);
    item(acOPSaveAs);
    // The copy action is added itself, without a separate entry, so in the popup it follows its
    // own enabled state.
    internalPreviews->addAction(acCopy);
    internalPreviews->addSeparator();
    item(acOPSend);
    item(acOPSendAsAttach);
    QMenu* listMenu = new QMenu(vstPreviews);
    listMenu->addAction(acPreviewSetDefault);
    listMenu->addAction(acPreviewUnsetDefault);
    listMenu->addAction(acSavePreviewToFile);
    connect(vstPreviews, &QWidget::customContextMenuRequested, listMenu,
            [this, listMenu](const QPoint& at) { listMenu->popup(vstPreviews->viewport()->mapToGlobal(at)); });
    UpdateActions();
}

// Must run after each change of the page, the selection or the connection, since the states are
// computed here and not bound to anything. Page actions need a document, list actions a selected
// entry, and loading from a file only a connection.
void TfrmPreviewFrame::UpdateActions() {
    const bool document = WebPageHasDocument(wbPreview);
    for (QAction* action : {acOPPrint, acOPPreview, acOPSaveAsHTML, acOPSaveAs, acOPSend, acOPSendAsAttach, acCopy})
        action->setEnabled(document);
    const bool selected = SelectedPreview() >= 0;
    acPreviewSetDefault->setEnabled(selected);
    acPreviewUnsetDefault->setEnabled(selected);
    acSavePreviewToFile->setEnabled(selected);
    acLoadPreviewFromFile->setEnabled(Connection != nullptr);
}

// Hides the toolbar and the actions that print, send, load or save. The copy action and the two
// for the default preview stay visible.
void TfrmPreviewFrame::SetEmbedded(bool embedded) {
    embedded_ = embedded;
    for (QAction* action : {acLoadPreviewFromFile, acSavePreviewToFile, acOPPrint, acOPPreview, acOPSaveAsHTML,
                            acOPSaveAs, acOPSend, acOPSendAsAttach})
        action->setVisible(!embedded);
    tlbPreviewsBar->setVisible(!embedded);
}

// Can be called again after a change of language: it only sets texts, and the popup entries follow
// through their changed signal. A missing hint falls back to the built-in caption.
void TfrmPreviewFrame::Translate() {
    struct TActionText {
        QAction* Action;
        const char* Name;
        const char* Caption;
    };
    const TActionText texts[] = {
        {acPreviewSetDefault, "acPreviewSetDefault", "Nastavit jako výchozí náhled"},
        {acPreviewUnsetDefault, "acPreviewUnsetDefault", "Zrušit výchozí náhled"},
        {acLoadPreviewFromFile, "acLoadPreviewFromFile", "Nahrát náhled ze souboru ..."},
        {acSavePreviewToFile, "acSavePreviewToFile", "Uložit náhled do souboru ..."},
        {acOPPrint, "acOPPrint", "Tisk ..."},
        {acOPPreview, "acOPPreview", "Náhled tisku"},
        {acOPSaveAsHTML, "acOPSaveAsHTML", "Uložit jako HTML ..."},
        {acOPSaveAs, "acOPSaveAs", "Uložit jako ..."},
        {acOPSend, "acOPSend", "Odeslat ..."},
        {acOPSendAsAttach, "acOPSendAsAttach", "Odeslat jako přílohu ..."},
    };
    for (const TActionText& t : texts) {
        t.Action->setText(QString::fromStdString(ObjectsText(t.Name, "Caption", t.Caption)));
        t.Action->setToolTip(QString::fromStdString(ObjectsText(t.Name, "Hint", t.Caption)));
    }
    acCopy->setText(QString::fromStdString(LangComponentProperty("TfrmDocFrame", "acCopy", "Caption", "Kopírovat")));
}

void TfrmPreviewFrame::SetConnection(TConnectionRec* connection) {
    // Setting the same connection again still reaches the base class but keeps the page and the
    // list. Another connection clears them, because the keys and templates held here belong to the
    // old one.
    if (connection == Connection) {
        TQVC_Frame::SetConnection(connection);
        return;
    }
    TQVC_Frame::SetConnection(connection);
    ClearPreview();
    UpdateActions();
}

void TfrmPreviewFrame::SetPaneConnection(TConnectionRec* connection, int solId) {
    SetConnection(connection);
    // Set after SetConnection, and only with a connection and a positive id; a solId of 0 leaves
    // the present value alone.
    if (connection && solId > 0) SolId = solId;
}

bool TfrmPreviewFrame::PaneBusy() const { return wbPreview->ReadyState() == 1; }

// Forgets the record but keeps Current.Location and Current.User. With a blank page already shown
// nothing is loaded, and then OnPreviewEnd is not called either.
void TfrmPreviewFrame::ClearPreview() {
    pPreviewList->hide();
    Previews.clear();
    RebuildListWidget();
    Current.Kind = 0;
    Current.Key = {};
    Current.ClassKey = {};
    if (!BlankShown) ShowMessagePage(mkText, {});
}

// The kind picks a fixed text or the given one; without a connection the page is empty whatever
// the kind. Escaping comes before the line breaks are put in, so "a<b" shows as typed while a
// newline still becomes a real <br>.
void TfrmPreviewFrame::ShowMessagePage(int kind, const std::string& text) {
    std::string body;
    if (Connection) {
        if (kind == mkTemplateNotFound)
            body = LangConst("STR_ERROR", "Chyba") + " " + LangConst("MT_TEMPLATENOTFOUND", "Šablona nenalezena.");
        else if (kind == mkNoTemplate)
            body = LangConst("STR_NOPREVIEWTEMPLATE", "Pro tento záznam není k dispozici žádná šablona náhledu.");
        else
            body = text;
    }
    // Server texts are shown as text.
    LoadMessageHtml(QString::fromStdString(body).toHtmlEscaped().replace("\n", "<br>"));
    // Only an empty plain text counts as blank. This flag lets ClearPreview skip a reload, so it
    // has to be false whenever something readable is shown.
    BlankShown = kind == mkText && text.empty();
    if (OnPreviewEnd) OnPreviewEnd(this);
}

void TfrmPreviewFrame::ShowPageFile(const std::string& fileName) {
    if (PaneBusy()) wbPreview->Stop();
    // With Kind back at 0 the page belongs to no record, and ShowPreviewTemplate then sends no
    // request for it.
    Current = {};
    pPreviewList->hide();
    // Message pages switch scripts off in the same browser, so each path that opens a page file
    // has to switch them on again first.
    wbPreview->page()->settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, true);
    MessageShown = false;
    BlankShown = false;
    wbPreview->Navigate(QWebEngineHttpRequest(QUrl::fromLocalFile(QString::fromStdString(fileName))));
    UpdateActions();
}

void TfrmPreviewFrame::ShowPageHtml(const std::string& html) {
    if (PaneBusy()) wbPreview->Stop();
    Current = {};
    pPreviewList->hide();
    wbPreview->page()->settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
    wbPreview->LoadHtml(QString::fromStdString(html));
    MessageShown = true;
    BlankShown = html.empty();
    UpdateActions();
}

void TfrmPreviewFrame::LoadMessageHtml(const QString& body) {
    // Message pages run no script.
    wbPreview->page()->settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
    // The text is put in by a single replacement, so a "%1" inside the body itself is left as it
    // is.
    wbPreview->LoadHtml(QString::fromLatin1(kMessagePage).arg(body));
    MessageShown = true;
    ArrangePreviewList();
    UpdateActions();
}

// The translated sentence is escaped with a control character in place of the name, and the
// finished name goes in afterwards. With the name put in first, its <b> tags would be escaped too
// and appear as text.
void TfrmPreviewFrame::ShowProgressPage(const std::string& name, bool bold) {
    // The name is the one part in bold; all of it is shown as text.
    constexpr char kNameMark[] = "\x1F";
    QString html = QString::fromStdString(LangFormat("PG_CREATINGOBJPREVIEW", {std::string(kNameMark)},
                                                     "Vytvářím náhled objektu %s ..."))
                       .toHtmlEscaped();
    QString shown = QString::fromStdString(name).toHtmlEscaped();
    if (bold && !name.empty()) shown = "<b>" + shown + "</b>";
    LoadMessageHtml(Connection ? html.replace(QString::fromLatin1(kNameMark), shown) : QString());
    BlankShown = false;
    // This page reports OnPreviewEnd itself, so callers that wait for a reply must call
    // OnPreviewBegin after it.
    if (OnPreviewEnd) OnPreviewEnd(this);
}

void TfrmPreviewFrame::ShowObjectPreview(const TPreviewTarget* target) {
    PreviewFailed = false;
    // Accepted are kind 1 with an Object and kind 8 with a Class; a null target, a missing record
    // or another kind clears the preview.
    if (!target || (target->Kind == 1 && !target->Object) || (target->Kind == 8 && !target->Class) ||
        (target->Kind != 1 && target->Kind != 8)) {
        ClearPreview();
        return;
    }
    Current = {};
    Current.Kind = static_cast<uint8_t>(target->Kind);
    pPreviewList->hide();
    if (target->Kind == 1) {
        Current.Key = target->Object->Key;
        Current.ClassKey = target->Object->ClassKey;
        ShowProgressPage(target->Object->Name, false);
        // Comes after the progress page, whose OnPreviewEnd would otherwise tell the host that the
        // preview is finished before the reply has arrived.
        if (OnPreviewBegin) OnPreviewBegin(this);
        // Looks up the user's own default for this class and language. An empty Location leaves
        // the choice of template to the server, and ProcessCommand later words a failure
        // accordingly.
        const TUserObjectPreview preview =
            GetUserObjectPreview(UserObjectPreviews(), LanguageManager().GetLangID(), Current.ClassKey);
        Current.Location = preview.Location;
        Current.User = preview.User;
        SendObjectPreview(Current.Location, Current.User);
        TimerPreviewsTick();
        return;
    }
    // A class is its own class, so both keys are the same. No progress page is shown and
    // OnPreviewBegin is not called on this path.
    Current.Key = target->Class->Key;
    Current.ClassKey = target->Class->Key;
    SendClassPreview();
}

// The database generation decides how the object is named. For key 2/57, generation 3 sends
// OBJECTS_DB=2 and OBJECTS_ID=57, while generation 4 sends OBJECT_ID=57 after the solution
// parameter. With another generation, or no connection, nothing is sent.
void TfrmPreviewFrame::SendObjectPreview(const std::string& location, const std::string& user) {
    if (!Connection) return;
    const int generation = GetDbVersion();
    const std::string head = QuotedPair("langid=" + LanguageManager().GetLangID()) + "," +
                             BuildTemplateParamsEx(location, user, tkReport, -1);
    if (generation == 3) {
        SendCommand("getObjectPreview", head + "," + QuotedPair("OBJECTS_DB=" + std::to_string(Current.Key.DbID)) +
                                            "," + QuotedPair("OBJECTS_ID=" + std::to_string(Current.Key.ID)));
    } else if (generation == 4) {
        std::string sol;
        // The result is joined to head without a comma, so any separator has to come with it.
        FrameAddSolIdParam(*this, 0, sol);
        SendCommand("getObjectPreview", head + sol + "," + QuotedPair("OBJECT_ID=" + std::to_string(Current.Key.ID)));
    }
}

void TfrmPreviewFrame::SendClassPreview() {
    if (!Connection) return;
    const std::string lang = QuotedPair("langid=" + LanguageManager().GetLangID());
    // Both forms carry the same key under other names: 2/57 goes as SOL_ID=2 and CLASS_ID=57 in
    // generation 4, otherwise as CLASSES_DB=2 and CLASSES_ID=57.
    const bool v4 = GetDbVersion() == 4;
    SendCommand("getClassPreview",
                lang + "," + QuotedPair((v4 ? "SOL_ID=" : "CLASSES_DB=") + std::to_string(Current.Key.DbID)) + "," +
                    QuotedPair((v4 ? "CLASS_ID=" : "CLASSES_ID=") + std::to_string(Current.Key.ID)));
}

void TfrmPreviewFrame::ShowTemplate(const std::string& location) {
    TTemplateItem item;
    item.Storage.Location = location;
    // Only the location is given, so the template's user stays the one of the current preview.
    item.Storage.User = Current.User;
    ShowPreviewTemplate(item, {});
}

void TfrmPreviewFrame::ReloadTemplate() {
    TTemplateItem item;
    item.Storage.Location = Current.Location;
    item.Storage.User = Current.User;
    ShowPreviewTemplate(item, {});
}

void TfrmPreviewFrame::ShowPreviewTemplate(const TTemplateItem& item, const std::string& name) {
    PreviewFailed = false;
    pPreviewList->hide();
    ShowProgressPage(name, true);
    if (OnPreviewBegin) OnPreviewBegin(this);
    // Only objects are shown through a chosen template. For other kinds the OnPreviewBegin just
    // reported is closed at once, and Location and User stay unchanged.
    if (Current.Kind != 1) {
        if (OnPreviewEnd) OnPreviewEnd(this);
        return;
    }
    Current.Location = item.Storage.Location;
    Current.User = item.Storage.User;
    SendObjectPreview(Current.Location, Current.User);
}

void TfrmPreviewFrame::SetupForUserForm(TConnectionRec* connection, const TRPL_KEY& objectKey) {
    if (connection != Connection) {
        // Cleared first so that the ClearPreview inside SetConnection really loads an empty page
        // for the new connection.
        BlankShown = false;
        Translate();
        SetConnection(connection);
    }
    // The same object keeps its chosen template and is only requested again; another one starts
    // over with the user's default.
    if (Current.Kind == 1 && SameKey(Current.Key, objectKey)) {
        ReloadTemplate();
        return;
    }
    TObjectData data;
    data.Key = objectKey;
    // The target points to a local record. That is enough, because ShowObjectPreview copies the
    // keys and uses the name before it returns.
    const TPreviewTarget target{1, &data, nullptr};
    ShowObjectPreview(&target);
}

// ------------------------------------------------------------------ replies

void TfrmPreviewFrame::ProcessCommand(TPrcResponse& response) {
    std::string event = response.Event;
    // Event names are compared in lower case; the response itself is not changed.
    for (char& c : event) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (event == "templateuploaded" || event == "templateuploadfail") {
        // A failed upload says why; the queue goes on either way.
        if (event == "templateuploadfail" && OnUploadFailed) {
            // When the reply has no "err" value, its whole parameter text is shown instead, so the
            // user gets some reason in either case.
            const std::string error = ParamValue(ParseParamsText(response.Params), "err");
            OnUploadFailed(ServerTextWithLineBreaks(error.empty() ? response.Params : error));
        }
        MoveUploadQueue();
    } else if (event == "objectpreviewfailed" || event == "classpreviewfailed") {
        PreviewFailed = true;
        // Where the server was to choose, a record without any preview
        // template is no error; a template that was asked for and is gone is.
        ShowMessagePage(Current.Location.empty() ? mkNoTemplate : mkTemplateNotFound, {});
    } else if (event == "commandfail" || event == "commandwarning" || event == "error") {
        ShowMessagePage(mkText, response.Params);
    }
}

void TfrmPreviewFrame::ProcessStream(TPrcResponse& response) {
    if (!response.StreamName.empty()) {
        // The first word of the name tells the kind of stream: "template x" gives "template", and
        // a name without a space is taken whole. Named streams are never shown as the preview
        // page.
        const std::string word = response.StreamName.substr(0, response.StreamName.find(' '));
        if (word == "objectPreviews") FillPreviewList(response.Stream);
        else if (word == "template" && !saveFileName_.empty())
            WriteFileAtomic(saveFileName_, response.Stream);
        return;
    }
    if (!response.IsMfStream) return;
    TimerNavigate.stop();
    // The page is opened from a later tick, after this call has returned, so the reply is kept as
    // a copy. A newer reply replaces one that was not shown yet.
    pendingStream_ = response.CreateCopy();
    if (PaneBusy()) wbPreview->Stop();
    navigateTag_ = kNavigateShow;
    TimerNavigate.start();
}

void TfrmPreviewFrame::NavigateTimerTick() {
    if (destroying_) {
        TimerNavigate.stop();
        return;
    }
    // The timer keeps running while the browser is busy, so the job is tried again 5 ms later.
    if (PaneBusy()) return;
    TimerNavigate.stop();
    if (navigateTag_ == kNavigateShow) {
        NavigatePreviewTemplate();
        pendingStream_.reset();
    } else if (navigateTag_ == kNavigateLink) {
        // The link is taken out of the member before the host's handler runs. Its browser pointer
        // is null if that browser was destroyed while the link waited.
        const TPreviewLink link = pendingLink_;
        pendingLink_ = {};
        if (OnNavigateLink) {
            bool cancel = false;
            // The value of cancel is not read afterwards, because the page already refused the
            // navigation when the link was caught.
            OnNavigateLink(link.Browser.data(), link.URL, cancel);
        }
    }
    navigateTag_ = 0;
}

std::string TfrmPreviewFrame::PreviewFolder() const {
    // Object 2/57 gives "PREVIEW_1_2_57". No separator is added, so ReportsFolder has to end with
    // one. The template is not part of the name, so all templates of one record share a folder.
    return ClientFolders().ReportsFolder + "PREVIEW_" + std::to_string(Current.Kind) + "_" +
           std::to_string(Current.Key.DbID) + "_" + std::to_string(Current.Key.ID);
}

void TfrmPreviewFrame::NavigatePreviewTemplate() {
    if (!pendingStream_) return;
    // Creating the folder and unpacking can throw. The error becomes a message page here instead
    // of leaving the timer's handler.
    try {
        const std::string folder = PreviewFolder();
        std::filesystem::create_directories(folder);
        std::string mainFile;
        ExtractReportStreams(pendingStream_->Stream, folder, mainFile);
        std::error_code ec;
        // The error code form of the check does not throw, so a main file that is missing or
        // cannot be read leads to the "template not found" page.
        if (!mainFile.empty() && std::filesystem::is_regular_file(mainFile, ec)) {
            wbPreview->page()->settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, true);
            MessageShown = false;
            wbPreview->Navigate(QWebEngineHttpRequest(QUrl::fromLocalFile(QString::fromStdString(mainFile))));
            UpdateActions();
            // Reported when the navigation has been started, not when the page has finished
            // loading.
            if (OnPreviewEnd) OnPreviewEnd(this);
        } else {
            ShowMessagePage(mkTemplateNotFound, {});
        }
        BlankShown = false;
    } catch (const std::exception& e) {
        ShowMessagePage(mkText, e.what());
    }
}

// Called from within the engine's navigation request, so it only notes the link. The host's
// handler, which may replace the page, runs from a later tick when the browser is idle.
void TfrmPreviewFrame::InterceptLink(const TPreviewLink& link) {
    pendingLink_ = link;
    navigateTag_ = kNavigateLink;
    TimerNavigate.start();
}

// Either a right-button release or a context menu event opens the popup, and other browsers are
// ignored. The event brings no position, so the cursor's is used.
void TfrmPreviewFrame::BrowserMouseEvent(QEvent::Type type, Qt::MouseButton button, QWebEngineView* browser) {
    if (browser == wbPreview && button == Qt::RightButton &&
        (type == QEvent::MouseButtonRelease || type == QEvent::ContextMenu))
        internalPreviews->popup(QCursor::pos());
}

}  // namespace kx
