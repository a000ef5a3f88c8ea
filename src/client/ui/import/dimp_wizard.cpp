/*
 * Runs a four-page wizard that imports the files of a folder: options, a summary of the files
 * found, progress, and a report with the choice to commit or roll back. The form handles pages,
 * settings and pickers, while run_ carries out the import. Commands of the run leave through
 * SendRunCommand and SendRunStream, replies return through ProcessCommand, and run_ reports back
 * through OnStatus, OnReport and OnClosed. The keys of target, class and property live in the
 * tooltips of their edits, where saving and starting the import find them. The functions at the
 * end choose the form and turn its modal result into a number.
 */
#include "client/ui/import/dimp_wizard.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QFormLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStackedWidget>

#include "client/core/connections/connection_rec.h"
#include "client/core/net/prc_response.h"
#include "client/core/records/record_keys.h"
#include "client/ui/import/uimp_wizard.h"
#include "client/ui/pickers/class_popup.h"
#include "client/ui/pickers/object_popup.h"
#include "client/ui/pickers/prop_popup.h"
#include "common/files/folders.h"
#include "common/files/ini_file.h"
#include "common/language/language_manager.h"
#include "common/text/str_utils.h"
#include "common/text/text_case.h"
#include "common/ui/dialogs/shell_dialogs.h"
#include "common/ui/model/component_model.h"

namespace kx {

namespace dimp_wizard {

// The default masks apply where the settings file gives no Include or Exclude value.
constexpr std::string_view kDefaultInclude = "*.*";
constexpr std::string_view kDefaultExclude = "*.tmp,*.~*,*.log,*.prn";

QLineEdit* Edit(QWidget* parent, const char* name) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    return edit;
}

QPushButton* Button(QWidget* parent, const char* name, const QString& text) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    return button;
}

// An edit with its picker button on one row.
QWidget* EditRow(QWidget* parent, QLineEdit* edit, QPushButton* button) {
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    // No margins, so that an edit with a button lines up with the plain edits in the same form
    // layout.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(edit, 1);
    layout->addWidget(button);
    return row;
}

// The quotes enclose the whole name and value pair, which lets sbClassClick append a further
// parameter after a comma.
std::string QuotedKeyParam(const TRPL_KEY& key) { return "\"key=" + KeyToStr(key) + "\""; }

// By page: options, ready, progress, commit.
std::string PageCaption(int page) {
    switch (page) {
    case 0: return LangConst("DIMP_PAGE_OPTIONS");
    case 1: return LangConst("DIMP_PAGE_READY");
    case 2: return LangConst("DIMP_PAGE_PROGRESS");
    default: return LangConst("DIMP_PAGE_COMMIT");
    }
}

// Uses the same page numbers as PageCaption; a page added to one switch needs its case in the
// other.
std::string PageHint(int page) {
    switch (page) {
    case 0: return LangConst("DIMP_HINT_OPTIONS");
    case 1: return LangConst("DIMP_HINT_READY");
    case 2: return LangConst("DIMP_HINT_PROGRESS");
    default: return LangConst("DIMP_HINT_COMMIT");
    }
}

}  // namespace dimp_wizard

TfrmDImpWiz::TfrmDImpWiz(QWidget* parent) : TQVC_Form(parent), run_(*this) {
    setObjectName("frmDImpWiz");
    PlugInsFolder = ClientFolders().UserPlugInsFolder;
    // The callbacks are set before CreatePages has made the labels. That works because the lambdas
    // look the widgets up when they are called, not when they are stored.
    run_.OnStatus = [this](const std::string& entry, int position) {
        lbStatus->setText(ToQString(LangConst("PG_INSERTINGRECORD")));
        lbStatus2->setText(ToQString(entry));
        pbProgress->setValue(position);
    };
    run_.OnReport = [this](bool errors) { RunReported(errors); };
    run_.OnClosed = [this](int result) { RunClosed(result); };
    // The pickers are replaceable function objects, preset here with the real popups. Each gets
    // the key now held by the edit as its starting point and returns whether something was chosen.
    Pickers.Object = [this](QPoint at, const TRPL_KEY& start, TObjectData& picked) {
        picked.Key = start;
        return SelectObjectKeyAt(GetConnection(), at, picked, LangConst("DIMP_TARGET"), "", "");
    };
    Pickers.Class = [this](QPoint at, const TRPL_KEY& start, TClassData& picked) {
        picked.Key = start;
        return SelectClass(GetConnection(), at, picked, LangConst("DIMP_CLASS"));
    };
    Pickers.Property = [this](QPoint at, const TRPL_KEY& start, const TRPL_KEY& classKey,
                              const std::string& className, TPropertyData& picked) {
        SelectPropertyOfClass(GetConnection(), at, &start, &classKey, className, picked);
        // Success is judged by the key: if the popup fills none in, the pick counts as cancelled.
        return !picked.Key.IsEmpty();
    };
    CreatePages();
    ApplyTexts();
    KeyPreview = true;
    // Enter presses Next and Escape presses Back, whatever Back means on the page: it ends the
    // wizard on the options page and rolls the import back on the commit page. During progress
    // both buttons are disabled, so the keys do nothing here.
    OnKeyDown = [this](QObject*, int& key, Qt::KeyboardModifiers) {
        QPushButton* target = key == Qt::Key_Return || key == Qt::Key_Enter ? sbNext
                              : key == Qt::Key_Escape                       ? sbBack
                                                                            : nullptr;
        if (!target || !target->isEnabled()) return;
        key = 0;
        target->click();
    };
    resize(600, 440);
}

// Called from the destructor body, while run_ and the other members still exist; they are
// destroyed after it and before the base class.
TfrmDImpWiz::~TfrmDImpWiz() { BeginDestroy(); }

// The same wizard with its help button in view; CreatePages builds that button hidden, and the
// plain form leaves it so.
TfrmDImpWiz4::TfrmDImpWiz4(QWidget* parent) : TfrmDImpWiz(parent) {
    btnHelp->show();
    connect(btnHelp, &QPushButton::clicked, this, [this] { ShowHelp("Import.htm"); });
}

// Needs pcDImp to exist already, since the page is created as its child. Some captions are left
// empty here and filled by ApplyTexts.
QWidget* TfrmDImpWiz::CreateOptionsPage() {
    using namespace dimp_wizard;
    auto* page = new QWidget(pcDImp);
    page->setObjectName("tsOptions");
    auto* form = new QFormLayout(page);
    edFolder = Edit(page, "edFolder");
    edInclude = Edit(page, "edInclude");
    edExclude = Edit(page, "edExclude");
    edTarget = Edit(page, "edTarget");
    edClass = Edit(page, "edClass");
    edProperty = Edit(page, "edProperty");
    // These three show the name of a key kept in the tooltip. Typing would change the name without
    // the key, so they are changed through the pickers.
    for (QLineEdit* edit : {edTarget, edClass, edProperty}) edit->setReadOnly(true);
    sbBrowse = Button(page, "sbBrowse", "...");
    sbTarget = Button(page, "sbTarget", "...");
    sbClass = Button(page, "sbClass", "...");
    sbProperty = Button(page, "sbProperty", "...");
    cbSubfolders = new QCheckBox(page);
    cbSubfolders->setObjectName("cbSubfolders");
    lbFolder = new QLabel(page);
    form->addRow(lbFolder, EditRow(page, edFolder, sbBrowse));
    form->addRow(ToQString(LangConst("DIMP_INCLUDE")), edInclude);
    form->addRow(ToQString(LangConst("DIMP_EXCLUDE")), edExclude);
    form->addRow(QString(), cbSubfolders);
    form->addRow(ToQString(LangConst("DIMP_TARGET")), EditRow(page, edTarget, sbTarget));
    form->addRow(ToQString(LangConst("DIMP_CLASS")), EditRow(page, edClass, sbClass));
    form->addRow(ToQString(LangConst("DIMP_PROPERTY")), EditRow(page, edProperty, sbProperty));
    // These are the four fields edFolderChange requires, so each change re-evaluates Next. The
    // masks are left out because they may be empty.
    for (QLineEdit* edit : {edFolder, edTarget, edClass, edProperty})
        connect(edit, &QLineEdit::textChanged, this, [this] { edFolderChange(); });
    connect(sbBrowse, &QPushButton::clicked, this, [this] { sbBrowseClick(); });
    connect(sbTarget, &QPushButton::clicked, this, [this] { sbTargetClick(); });
    connect(sbClass, &QPushButton::clicked, this, [this] { sbClassClick(); });
    connect(sbProperty, &QPushButton::clicked, this, [this] { sbPropertyClick(); });
    return page;
}

void TfrmDImpWiz::CreatePages() {
    using namespace dimp_wizard;
    auto* layout = new QVBoxLayout(this);
    lbPage = new QLabel(this);
    lbPage->setObjectName("lbPage");
    QFont bold = lbPage->font();
    bold.setBold(true);
    lbPage->setFont(bold);
    lbPageHint = new QLabel(this);
    lbPageHint->setObjectName("lbPageHint");
    layout->addWidget(lbPage);
    layout->addWidget(lbPageHint);
    pcDImp = new QStackedWidget(this);
    pcDImp->setObjectName("pcDImp");
    tsOptions = CreateOptionsPage();
    // The order in which the pages are added gives them the indexes 0 to 3 that PageCaption and
    // PageHint switch on, so a page moved here must move there too.
    pcDImp->addWidget(tsOptions);

    tsReady = new QWidget(pcDImp);
    tsReady->setObjectName("tsReady");
    mReady = new QPlainTextEdit(tsReady);
    mReady->setObjectName("mReady");
    mReady->setReadOnly(true);
    (new QVBoxLayout(tsReady))->addWidget(mReady);
    pcDImp->addWidget(tsReady);

    tsProgress = new QWidget(pcDImp);
    tsProgress->setObjectName("tsProgress");
    auto* progress = new QVBoxLayout(tsProgress);
    lbStatus = new QLabel(tsProgress);
    lbStatus->setObjectName("lbStatus");
    lbStatus2 = new QLabel(tsProgress);
    lbStatus2->setObjectName("lbStatus2");
    // Shows file and folder names, which Qt could otherwise take for rich text when they contain
    // markup characters.
    lbStatus2->setTextFormat(Qt::PlainText);
    pbProgress = new QProgressBar(tsProgress);
    pbProgress->setObjectName("pbProgress");
    progress->addStretch();
    progress->addWidget(lbStatus);
    progress->addWidget(lbStatus2);
    progress->addWidget(pbProgress);
    progress->addStretch();
    pcDImp->addWidget(tsProgress);

    tsCommit = new QWidget(pcDImp);
    tsCommit->setObjectName("tsCommit");
    auto* commit = new QVBoxLayout(tsCommit);
    reReport = new QPlainTextEdit(tsCommit);
    reReport->setObjectName("reReport");
    reReport->setReadOnly(true);
    // Both radio buttons have tsCommit as parent, so Qt makes them exclude each other, and
    // checking one is enough to clear the other.
    rbCommit = new QRadioButton(tsCommit);
    rbCommit->setObjectName("rbCommit");
    rbRollback = new QRadioButton(tsCommit);
    rbRollback->setObjectName("rbRollback");
    lbRecommended = new QLabel(tsCommit);
    lbRecommended->setObjectName("lbRecommended");
    commit->addWidget(reReport, 1);
    for (QRadioButton* radio : {rbCommit, rbRollback}) {
        auto* row = new QHBoxLayout;
        row->addWidget(radio);
        row->addStretch();
        commit->addLayout(row);
    }
    commit->addWidget(lbRecommended);
    pcDImp->addWidget(tsCommit);
    layout->addWidget(pcDImp, 1);

    auto* buttons = new QHBoxLayout;
    btnHelp = Button(this, "btnHelp", QString());
    btnHelp->hide();
    buttons->addWidget(btnHelp);
    buttons->addStretch();
    sbBack = Button(this, "sbBack", QString());
    sbNext = Button(this, "sbNext", QString());
    sbCancel = Button(this, "sbCancel", QString());
    for (QPushButton* button : {sbBack, sbNext, sbCancel}) buttons->addWidget(button);
    layout->addLayout(buttons);
    connect(sbBack, &QPushButton::clicked, this, [this] { sbBackClick(); });
    connect(sbNext, &QPushButton::clicked, this, [this] { sbNextClick(); });
    // Cancel ends with mrAbort while Back on the options page ends with mrCancel; RunWizard turns
    // these into 2 and 1.
    connect(sbCancel, &QPushButton::clicked, this, [this] { End(mrAbort); });
}

// Runs after CreatePages, because it writes to widgets that have to exist by then.
void TfrmDImpWiz::ApplyTexts() {
    setWindowTitle(ToQString(LangConst("DIMP_CAPTION", "Import dokumentů")));
    sbBack->setText(ToQString(LangConst("UIMP_BACK", "< Zpět")));
    sbNext->setText(ToQString(LangConst("UIMP_NEXT", "Další >")));
    sbCancel->setText(ToQString(LangConst("UIMP_CANCEL", "Storno")));
    btnHelp->setText(ToQString(LangConst("DIMP_HELP")));
    lbFolder->setText(ToQString(LangConst("DIMP_FOLDER")));
    cbSubfolders->setText(ToQString(LangConst("DIMP_SUBFOLDERS")));
    rbCommit->setText(ToQString(LangConst("UIMP_COMMIT", "Potvrdit import")));
    rbRollback->setText(ToQString(LangConst("UIMP_ROLLBACK", "Vrátit import")));
    lbRecommended->setText(ToQString(LangConst("DIMP_RECOMMENDED")));
}

void TfrmDImpWiz::showEvent(QShowEvent* event) {
    TQVC_Form::showEvent(event);
    // A window can receive several show events. Loading again would overwrite what the user
    // entered and throw the wizard back to its first page.
    if (shown_) return;
    shown_ = true;
    LoadDimpSettings();
    ShowPage(tsOptions);
}

void TfrmDImpWiz::DoClose(TCloseAction& action) {
    // A transaction the run left open is not left to the server.
    run_.Abandon();
    // DoClose does not go through End, so the settings are saved here as well.
    SaveDimpSettings();
    TQVC_Form::DoClose(action);
}

// The common way out for the buttons and for a finished run. The run is abandoned and the settings
// are saved before the modal result is set.
void TfrmDImpWiz::End(int result) {
    run_.Abandon();
    SaveDimpSettings();
    SetModalResult(result);
}

void TfrmDImpWiz::ShowPage(QWidget* page) {
    pcDImp->setCurrentWidget(page);
    // Read after the switch, so the index is that of the new page.
    lbPage->setText(ToQString(dimp_wizard::PageCaption(pcDImp->currentIndex())));
    lbPageHint->setText(ToQString(dimp_wizard::PageHint(pcDImp->currentIndex())));
    // Back is set first because Next copies its state on every page but the options page, where
    // the fields decide. During progress all three buttons are off.
    sbBack->setEnabled(page != tsProgress);
    if (page == tsOptions) edFolderChange();
    else sbNext->setEnabled(sbBack->isEnabled());
    // Cancel is also off on the commit page, so that its buttons lead to a decision: Next carries
    // out the chosen radio button, and Back rolls back.
    sbCancel->setEnabled(page != tsCommit && page != tsProgress);
}

void TfrmDImpWiz::edFolderChange() {
    // The edits also change while another page is shown: BuildDocumentList rewrites the folder
    // during the scan, and a late reply may set a path. Without this test such a change would
    // enable Next on the progress page.
    if (pcDImp->currentWidget() != tsOptions) return;
    bool filled = true;
    for (const QLineEdit* edit : {edFolder, edTarget, edClass, edProperty}) filled = filled && !edit->text().isEmpty();
    sbNext->setEnabled(filled);
}

TRPL_KEY TfrmDImpWiz::HintKey(const QLineEdit* edit) { return StrToKey(edit->toolTip().toStdString()); }

void TfrmDImpWiz::SetHintKey(QLineEdit* edit, const TRPL_KEY& key) {
    // The tooltip is the storage of the key, not just a hint: HintKey parses it back and the
    // settings file keeps it. An empty key is stored as an empty tooltip.
    edit->setToolTip(key.IsEmpty() ? QString() : ToQString(KeyToStr(key)));
}

// Built anew on each call, so a PlugInsFolder changed before the form is first shown decides where
// the settings are read from.
std::string TfrmDImpWiz::SettingsFile() const { return IncludeTrailingSlash(PlugInsFolder) + "dimp.ini"; }

void TfrmDImpWiz::LoadDimpSettings() {
    TIniDocument ini;
    try {
        // If this throws, ini stays an empty document and the reads below return their defaults:
        // the two default masks, subfolders on and the other fields empty.
        ini = TIniDocument::Load(SettingsFile());
    } catch (const std::exception&) {
        // Unreadable settings: the defaults.
    }
    const auto text = [&](std::string_view section, std::string_view key, std::string_view def = {}) {
        return ToQString(ini.ReadString(section, key, def));
    };
    edFolder->setText(text("Folders", "1"));
    edInclude->setText(text("Folder_1", "Include", dimp_wizard::kDefaultInclude));
    edExclude->setText(text("Folder_1", "Exclude", dimp_wizard::kDefaultExclude));
    edTarget->setText(text("Folder_1", "Target"));
    // Name and key are stored side by side and must be loaded together, because the import uses
    // the key while the user sees the name.
    edTarget->setToolTip(text("Folder_1", "TargetKey"));
    cbSubfolders->setChecked(ini.ReadBool("Options", "Subfolders", true));
    edClass->setText(text("Options", "Class"));
    edClass->setToolTip(text("Options", "ClassKey"));
    edProperty->setText(text("Options", "Property"));
    edProperty->setToolTip(text("Options", "PropertyKey"));
}

void TfrmDImpWiz::SaveDimpSettings() {
    try {
        // The folder is made first, so that Save has somewhere to write.
        ForceFolder(PlugInsFolder);
        // Changes are made to the loaded document instead of a new one, so entries that this form
        // does not write pass through the load and save.
        TIniDocument ini = TIniDocument::Load(SettingsFile());
        const auto write = [&](std::string_view section, std::string_view key, const QString& value) {
            ini.WriteString(section, key, value.toStdString());
        };
        write("Folders", "1", edFolder->text());
        write("Folder_1", "Include", edInclude->text());
        write("Folder_1", "Exclude", edExclude->text());
        write("Folder_1", "Target", edTarget->text());
        write("Folder_1", "TargetKey", edTarget->toolTip());
        ini.WriteBool("Options", "Subfolders", cbSubfolders->isChecked());
        write("Options", "Class", edClass->text());
        write("Options", "ClassKey", edClass->toolTip());
        write("Options", "Property", edProperty->text());
        write("Options", "PropertyKey", edProperty->toolTip());
        ini.Save(SettingsFile());
    } catch (const std::exception&) {
        // Settings that cannot be written are not worth losing the import for.
    }
}

void TfrmDImpWiz::sbBrowseClick() {
    std::string folder;
    const QPoint at = sbBrowse->mapToGlobal(sbBrowse->rect().bottomLeft());
    if (BrowseForFolderEx(nullptr, lbFolder->text().toStdString(), edFolder->text().toStdString(), folder, at, 0x40))
        edFolder->setText(ToQString(folder));
}

void TfrmDImpWiz::sbTargetClick() {
    TObjectData data;
    const QPoint at = sbTarget->mapToGlobal(sbTarget->rect().bottomRight());
    if (!Pickers.Object || !Pickers.Object(at, HintKey(edTarget), data) || data.Key.IsEmpty()) return;
    // The picker gives a key but not the full path, so the server is asked for it. The key is
    // stored right away, and the text follows when ProcessCommand receives objectPath; until then
    // the edit shows its former text.
    SendCommand("getObjectPath", dimp_wizard::QuotedKeyParam(data.Key));
    SetHintKey(edTarget, data.Key);
}

void TfrmDImpWiz::sbClassClick() {
    TClassData data;
    const QPoint at = sbClass->mapToGlobal(sbClass->rect().bottomRight());
    if (!Pickers.Class || !Pickers.Class(at, HintKey(edClass), data) || data.Key.IsEmpty()) return;
    // Works like the target: the key is stored at once and the name comes with the classFullName
    // reply.
    SendCommand("getClassFullName", dimp_wizard::QuotedKeyParam(data.Key) + ",pathifempty=1");
    SetHintKey(edClass, data.Key);
}

void TfrmDImpWiz::sbPropertyClick() {
    TPropertyData property;
    const QPoint at = sbProperty->mapToGlobal(sbProperty->rect().bottomRight());
    if (!Pickers.Property ||
        !Pickers.Property(at, HintKey(edProperty), HintKey(edClass), edClass->text().toStdString(), property) ||
        property.Key.IsEmpty())
        return;
    SetHintKey(edProperty, property.Key);
    // The picked property brings its own name, so no request to the server is needed here.
    edProperty->setText(ToQString(property.Name));
}

void TfrmDImpWiz::sbNextClick() {
    // The current page decides what Next does. The progress page has no case, because the wizard
    // leaves it when the scan or the run is done.
    QWidget* page = pcDImp->currentWidget();
    if (page == tsOptions) return BuildDocumentList();
    if (page == tsReady) return StartDocumentImport();
    if (page == tsCommit) EndDocumentImport();
}

void TfrmDImpWiz::sbBackClick() {
    QWidget* page = pcDImp->currentWidget();
    if (page == tsOptions) return End(mrCancel);
    if (page == tsReady) return ShowPage(tsOptions);
    if (page != tsCommit) return;
    lbStatus->setText(ToQString(LangConst("UIMP_PG_ROLLBACKING")));
    lbStatus2->clear();
    // The page has to change before Finish: RunClosed looks for the options page to tell that the
    // wizard should stay open after this rollback.
    ShowPage(tsOptions);
    run_.Finish(false);
}

void TfrmDImpWiz::BuildDocumentList() {
    lbStatus->setText(ToQString(LangConst("DIMP_PG_SCANFOLDERS")));
    lbStatus2->clear();
    // The number of files is not known before the scan, so the bar stays hidden and the folder
    // names show the progress.
    pbProgress->hide();
    ShowPage(tsProgress);
    const std::vector<std::string> include = DocumentMasks(edInclude->text().toStdString(), true);
    const std::vector<std::string> exclude = DocumentMasks(edExclude->text().toStdString(), false);
    const std::string root = IncludeTrailingSlash(edFolder->text().toStdString());
    // The folder is written back with its trailing slash, so the edit and the saved settings hold
    // the form that was scanned.
    edFolder->setText(ToQString(root));
    // The kx:: prefix picks the free function; the bare name would find this method. The list is
    // kept in a member so that StartDocumentImport imports what was counted here, without a second
    // scan. Files added to the folder later are not in it until the user passes the options page
    // again.
    list_ = kx::BuildDocumentList(root, cbSubfolders->isChecked(), include, exclude, [this](const std::string& folder) {
        lbStatus2->setText(ToQString(folder));
    });
    mReady->setPlainText(ToQString(LangFormat("DIMP_READY", {list_.FileCount()}) + "\r\n\r\n" +
                                   LangConst("DIMP_UPD_WARNING")));
    ShowPage(tsReady);
}

void TfrmDImpWiz::StartDocumentImport() {
    ReportText.clear();
    reReport->clear();
    pbProgress->show();
    lbStatus->setText(ToQString(LangConst("UIMP_PG_STARTING")));
    lbStatus2->clear();
    // A range of 0 to 0 would turn the Qt bar into a busy indicator, so an empty list gets a
    // maximum of 1; 12 entries give 0 to 12.
    pbProgress->setRange(0, std::max<int>(1, static_cast<int>(list_.Entries.size())));
    pbProgress->setValue(0);
    // Shown before Start, because a refused command is answered on the spot, and a page that such
    // an answer brings up must not be covered again by the progress page.
    ShowPage(tsProgress);
    TDocumentsSetup setup;
    setup.generation = Generation();
    setup.sol = GetSolId();
    // The import works with the keys from the tooltips; the names in the edits are not passed on.
    setup.target = HintKey(edTarget);
    setup.classKey = HintKey(edClass);
    setup.property = HintKey(edProperty);
    run_.Start(list_, setup);
}

void TfrmDImpWiz::RunReported(bool errors) {
    (errors ? rbRollback : rbCommit)->setChecked(true);
    ReportText = run_.ReportText;
    reReport->setPlainText(ToQString(ReportText));
    ShowPage(tsCommit);
}

void TfrmDImpWiz::EndDocumentImport() {
    const bool commit = rbCommit->isChecked();
    lbStatus->setText(ToQString(commit ? LangConst("UIMP_PG_COMMITING") : LangConst("UIMP_PG_ROLLBACKING")));
    lbStatus2->clear();
    // After a rollback the caller should not receive the report of an import that was undone.
    // RunClosed fills the text again if the run closes with result 1.
    if (!commit) ReportText.clear();
    ShowPage(tsProgress);
    run_.Finish(commit);
}

void TfrmDImpWiz::RunClosed(int result) {
    // Result 2 is handled by page. After Back the options page is showing and the wizard stays
    // open for another try; after Next with the rollback chosen the progress page is showing, so
    // the wizard ends with mrCancel.
    if (result == 2 && pcDImp->currentWidget() == tsOptions) return;  // Back on the commit page
    if (result == 1) ReportText = run_.ReportText;
    // Result 0 gives mrOk and anything else mrCancel, which RunWizard returns as 0 and 1.
    End(result == 0 ? mrOk : mrCancel);
}

void TfrmDImpWiz::SendRunCommand(const std::string& command, const std::string& params) {
    // A refused command brings no reply, and the run would wait for one. It is therefore told of a
    // commandFail event, just as if the reply had come from outside.
    if (SendCommand(command, params) == srRefused) run_.ProcessText("commandFail", command);
}

void TfrmDImpWiz::SendRunStream(const std::string& stream, const std::string& command, const std::string& params) {
    // Streams need the same treatment, with the command name as the text of the failure.
    if (SendStream(stream, command, params) == srRefused) run_.ProcessText("commandFail", command);
}

void TfrmDImpWiz::ProcessCommand(TPrcResponse& response) {
    // These two replies belong to the pickers and are matched without regard to ASCII case; other
    // events go to the run. Setting the text also re-evaluates Next through textChanged.
    if (SameTextAscii(response.Event, "objectPath")) return edTarget->setText(ToQString(response.Params));
    if (SameTextAscii(response.Event, "classFullName")) return edClass->setText(ToQString(response.Params));
    run_.ProcessText(response.Event, response.Params);
}

namespace dimp_wizard {

int RunWizard(TfrmDImpWiz& form, std::string& report, TConnectionRec* connection, const QRect& bounds) {
    if (bounds.isEmpty()) {
        // Centres the form on the primary screen: for a 1920 x 1080 screen at the origin and a 600
        // x 440 form, (959, 539) minus (299, 219) places it at (660, 320).
        if (QScreen* screen = QGuiApplication::primaryScreen())
            form.move(screen->geometry().center() - form.rect().center());
    } else {
        form.setGeometry(bounds);
    }
    report.clear();
    form.SetConnection(connection);
    const int result = form.ShowModal();
    // Taken after the modal loop, when RunClosed and EndDocumentImport have settled what the text
    // should be.
    report = form.ReportText;
    // The caller gets 0 for a finished import, 2 when the user pressed Cancel and 1 for any other
    // ending.
    return result == mrOk ? 0 : result == mrAbort ? 2 : 1;
}

}  // namespace dimp_wizard

int ShowDocumentsImportWizard(const std::string&, std::string& report, TConnectionRec* connection,
                              const QRect& bounds) {
    // Returns before RunWizard, so the caller's report keeps the text it had.
    if (!connection) return 1;
    TfrmDImpWiz form;
    return dimp_wizard::RunWizard(form, report, connection, bounds);
}

int ShowDocumentsImportWizard4(const std::string&, std::string& report, TConnectionRec* connection,
                               const QRect& bounds) {
    if (!connection) return 1;
    TfrmDImpWiz4 form;
    return dimp_wizard::RunWizard(form, report, connection, bounds);
}

int RunDocumentsImport(TConnectionRec* connection, QWidget* form, const std::string& name, std::string& report) {
    // Set in advance as the explanation for the return below; once a wizard runs, RunWizard clears
    // it and puts its own report there.
    report = LangConst("MT_NOACTIVECONNECTION");
    if (!connection || connection->LoginState != lsLoggedIn) return 1;
    // The geometry of an embedded form is relative to its parent and would misplace the wizard. An
    // empty rectangle makes RunWizard centre it on the screen instead.
    const QRect bounds = form && form->isWindow() ? form->geometry() : QRect();
    // Version 4 gets the form with the help button; any other version gets the plain one.
    if (connection->DbVersion.a == 4) return ShowDocumentsImportWizard4(name, report, connection, bounds);
    return ShowDocumentsImportWizard(name, report, connection, bounds);
}

}  // namespace kx
