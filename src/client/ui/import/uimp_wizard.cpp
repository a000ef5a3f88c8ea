/*
 * Runs the universal import as a modal wizard. sbNextClick drives it: the current page decides
 * which step comes next, and in automatic mode a timer presses it again. The file is opened into
 * source_, read into table_ with the options on the page, and its header row is matched with the
 * mapping in items_. Settings travel between scheme file and controls as a TImportScheme. loading_
 * marks the times when the code itself changes the controls, and End closes the wizard with a
 * result and a report, which RunWizard turns into the caller's number.
 */
#include "client/ui/import/uimp_wizard.h"

#include <QLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>

#include <Qsci/qsciscintilla.h>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <filesystem>

#include "client/core/connections/connection_rec.h"
#include "client/core/import/import_code_page.h"
#include "client/core/import/import_errors.h"
#include "client/core/import/import_mapping.h"
#include "client/core/options/kartex_conf.h"
#include "client/ui/connections/file_dialog.h"
#include "client/ui/import/uimp_preview_model.h"
#include "common/files/file_formats.h"
#include "common/files/folders.h"
#include "common/language/language_manager.h"
#include "common/text/code_page_list.h"
#include "common/text/str_utils.h"
#include "common/ui/dialogs/message_dialog.h"

namespace kx {

namespace uimp_wizard {

// A position in the list of cbTxtCP, not a code page number, so it has to follow the order of that
// list.
constexpr int kUtf8Entry = 114;
// In milliseconds, shared by the automatic steps and by the wait after a changed option.
constexpr int kTimerDelay = 200;

std::string NewSchemeText() { return LangConst("UIMP_NEW_SCHEME", "<Nové schéma>"); }

// The combo box position is an index into the code page list; with nothing selected, 1250 is
// taken.
unsigned EntryNumber(const QComboBox* list) {
    int index = list->currentIndex();
    return index < 0 ? 1250u : CodePageListEntry(index).Number;
}

// A number that leads to no list entry leaves the selection as it was.
void SelectNumber(QComboBox* list, unsigned number) {
    int index = IndexOfCodePage(ImportListedCodePage(number));
    if (index >= 0 && index != list->currentIndex()) list->setCurrentIndex(index);
}

std::string JoinWidths(const std::vector<int>& widths) {
    std::string text;
    for (size_t i = 0; i < widths.size(); ++i) text += (i ? "," : "") + std::to_string(widths[i]);
    return text;
}

// Reads back what JoinWidths writes, and also what a user types: "8, x,,-3" gives 8, 10, 0. Blanks
// are trimmed, empty items skipped, negative widths raised to 0. For the last item find returns
// npos, which std::min turns into the end of the text; comma + 1 then lies past the end and stops
// the loop.
std::vector<int> SplitWidths(const std::string& text) {
    std::vector<int> widths;
    size_t start = 0;
    while (start <= text.size()) {
        size_t comma = std::min(text.find(',', start), text.size());
        std::string_view item = TrimWhiteSpaceView(std::string_view(text).substr(start, comma - start));
        if (!item.empty()) {
            try {
                widths.push_back(std::max(0, std::stoi(std::string(item))));
            } catch (const std::exception&) {
                widths.push_back(10);  // as a scheme reads an item that is no number
            }
        }
        start = comma + 1;
    }
    return widths;
}

// The editor's lines as the scheme stores a script: each ended by CR LF.
std::string ScriptText(const QsciScintilla* editor) {
    QString text = editor->text();
    text.remove('\r');  // pasted lines may bring their own CR
    // Blank text is returned without an added line end, so an empty editor gives an empty script.
    if (text.trimmed().isEmpty()) return text.toStdString();
    std::string script;
    for (const QString& line : text.split('\n')) script += line.toStdString() + "\r\n";
    return script;
}

// Undoes ScriptText: "a\r\nb\r\n" becomes "a\nb". Chopping exactly one line end removes the one
// ScriptText put after the last line; without it a script would grow by a line with each load and
// save.
QString EditorText(const std::string& script) {
    QString text = QString::fromStdString(script);
    text.replace("\r\n", "\n");
    if (text.endsWith('\n')) text.chop(1);
    return text;
}

}  // namespace uimp_wizard

TfrmUImpWiz::TfrmUImpWiz(QWidget* parent)
    : TQVC_Form(parent), preview_(std::make_unique<TImportPreviewModel>()), run_(*this) {
    setObjectName("frmUImpWiz");
    run_.OnStatus = [this](const std::string& phase, const std::string& row, int position) {
        lbStatus->setText(QString::fromStdString(phase));
        lbStatus2->setText(QString::fromStdString(row));
        pbProgress->setValue(position);
    };
    run_.OnReport = [this](bool commit) { RunReported(commit); };
    run_.OnClosed = [this](int result) { RunClosed(result); };
    PlugInsFolder = ClientFolders().UserPlugInsFolder;
    CreatePages();
    // Single shot, so each automatic step has to arm the timer for the next one and a wizard that
    // has ended is not stepped again.
    TimerAuto.setSingleShot(true);
    TimerAuto.setInterval(uimp_wizard::kTimerDelay);
    TimerChange.setSingleShot(true);
    TimerChange.setInterval(uimp_wizard::kTimerDelay);
    connect(&TimerAuto, &QTimer::timeout, this, [this] { sbNextClick(); });
    connect(&TimerChange, &QTimer::timeout, this, [this] { UpdateSource(); });
    // Starting positions only; SchemeToControls moves both lists to the code pages of the loaded
    // scheme.
    cbTxtCP->setCurrentIndex(0);
    cbDbfCP->setCurrentIndex(1);
    ApplyTexts();
    resize(720, 520);
}

TfrmUImpWiz::~TfrmUImpWiz() {
    BeginDestroy();
    // The grid is detached first, so the model reset inside ReleaseSource no longer reaches it.
    vstTable->setModel(nullptr);
    ReleaseSource();
}

TfrmUImpWiz4::TfrmUImpWiz4(QWidget* parent) : TfrmUImpWiz(parent) {
    cbTxtCP->setCurrentIndex(14);  // windows-1250
    btnHelp->show();
    connect(btnHelp, &QPushButton::clicked, this, [this] { ShowHelp("Import.htm"); });
    // The base constructor applied the texts before this class was constructed, when a virtual
    // call could not yet reach its overrides; here they are applied again.
    AfterLanguageChange();
}

void TfrmUImpWiz4::AfterLanguageChange() {
    TQVC_Form::AfterLanguageChange();
    ApplyTexts();
}

// A form whose Generation() is 4 takes only databases with DbVersion.a of 4, and the other form
// refuses exactly those. A null connection passes unchecked. RunWizard calls this before showing
// the form, so a mismatch throws before a page is seen.
void TfrmUImpWiz::SetConnection(TConnectionRec* connection) {
    TQVC_Form::SetConnection(connection);
    if (!connection) return;
    const int generation = connection->DbVersion.a;
    if (Generation() == 4 && generation != 4) throw EKxError("TfrmUImpWiz: ONLY for 4.x databases (internal error).");
    if (Generation() != 4 && generation == 4) throw EKxError("TfrmUImpWiz: ONLY for 3.x databases (internal error).");
}

void TfrmUImpWiz::showEvent(QShowEvent* event) {
    TQVC_Form::showEvent(event);
    // A window can be shown again after being hidden; the set-up and the start of the automatic
    // mode belong to the first time only, or the user's entries would be overwritten.
    if (shown_) return;
    shown_ = true;
    InitSourcePage();
    loading_ = false;
    ShowPage(tsSource);
    if (AutoMode) TimerAuto.start();
}

void TfrmUImpWiz::DoClose(TCloseAction& action) {
    // A transaction the run left open is not left to the server.
    run_.Abandon();
    SavePrivateSettings();
    TQVC_Form::DoClose(action);
}

// Ends the wizard from any step. An empty report keeps the ReportText set earlier. Both timers are
// stopped so that no waiting step or reread fires once the result is set. A step that calls this
// returns right after it, and sbNextClick sees from the modal result that it must not go on.
void TfrmUImpWiz::End(int result, const std::string& report) {
    if (!report.empty()) ReportText = report;
    run_.Abandon();
    TimerAuto.stop();
    TimerChange.stop();
    SavePrivateSettings();
    SetModalResult(result);
}

std::string TfrmUImpWiz::SchemeFilePath(const std::string& name) const {
    return ImportSchemeFile(PlugInsFolder, name).string();
}

// Switches the page and brings caption, grid and buttons in line with it. Back and Next are off on
// the progress page and while loading_ is set, so loading_ has to be cleared before a page is
// shown that the user should leave. The source page is the exception: its Next depends only on a
// source being entered. On the commit page Cancel is off, which leaves Next and Back, the latter
// rolling back.
void TfrmUImpWiz::ShowPage(QWidget* page) {
    pcUImp->setCurrentWidget(page);
    const bool options = page == tsRC_TXT || page == tsRC_XLS || page == tsRC_DBF || page == tsRC_XML;
    const std::string caption = page == tsSource      ? LangConst("UIMP_PAGE_SOURCE")
                                : options             ? LangConst("UIMP_PAGE_OPTIONS")
                                : page == tsMapping   ? LangConst("UIMP_PAGE_MAPPING")
                                : page == tsReady     ? LangConst("UIMP_PAGE_READY")
                                : page == tsProgress  ? LangConst("UIMP_PAGE_PROGRESS")
                                                      : LangConst("UIMP_PAGE_COMMIT");
    lbPage->setText(QString::fromStdString(caption));
    if (options) {
        // The preview grid moves to the page in use.
        page->layout()->addWidget(vstTable);
        vstTable->show();
    }
    const bool back = page != tsProgress && !loading_;
    sbBack->setEnabled(back);
    sbNext->setEnabled(page == tsSource ? !edSource->text().isEmpty() : back);
    sbCancel->setEnabled(page != tsCommit);
    // Coming back to the source drops the opened file and its rows; the next press of Next opens
    // the file afresh.
    if (page == tsSource) ReleaseSource();
}

// Follows sourceKind_, which sbNextClick sets from the file name on leaving the source page. A
// kind this generation cannot import gives the source page itself.
QWidget* TfrmUImpWiz::OptionsPage() const {
    switch (ImportSourceClass(sourceKind_, Generation())) {
    case TImportSourceClass::Xml: return tsRC_XML;
    case TImportSourceClass::Text: return tsRC_TXT;
    case TImportSourceClass::Sheet: return tsRC_XLS;
    case TImportSourceClass::Dbf: return tsRC_DBF;
    case TImportSourceClass::None: break;
    }
    return tsSource;
}

// The source dialog's filter: every supported format, then each one, in the
// order of their extensions, then all files.
std::string TfrmUImpWiz::SourceFilter() const {
    // Each kind is tested against the generation of the form, so the dialog offers no format that
    // RowColDefinition would then refuse.
    TFileFormatSet formats;
    for (int kind : {import_kind::Csv, import_kind::Dbf, import_kind::Sml, import_kind::Txt, import_kind::Xls,
                     import_kind::Xlsx, import_kind::Xml})
        if (ImportSourceClass(kind, Generation()) != TImportSourceClass::None) formats.set(size_t(kind));
    return LangConst("FF_ALL_SUPPORTED") + "|" + GetFileFormatsFilterOfSet(formats, true, {}, true) + "|" +
           GetFileFormatsFilterOfSet(formats, false, {}, true) + "|" + LangConst("FF_ALL_FILES");
}

void TfrmUImpWiz::sbBrowseClick() {
    TFileDialog dialog(TFileDialog::fdOpen);
    dialog.Filter = SourceFilter();
    const std::filesystem::path current = edSource->text().toStdString();
    std::error_code error;
    // A path that exists goes in whole; of one that is gone only the file name is kept, so the
    // dialog is not sent to a missing folder. The error_code overloads keep an unreachable path
    // from throwing here.
    if (!current.empty()) dialog.FileName = std::filesystem::exists(current, error) ? current.string() : current.filename().string();
    const std::string& folder = KartexConf().DefaultOpenDir;
    if (!folder.empty() && std::filesystem::is_directory(folder, error)) dialog.InitialDir = folder;
    if (dialog.Execute(this)) edSource->setText(QString::fromStdString(dialog.FileName));
}

// Lets go of the file and the rows together. The model points at table_, so it is reset after the
// clearing; otherwise the grid would go on asking for rows that no longer exist.
void TfrmUImpWiz::ReleaseSource() {
    source_.release();
    table_.clear();
    if (preview_) preview_->setTable(&table_);
}

void TfrmUImpWiz::InitSourcePage() {
    // Keeps OptionChanged from taking the filling of the controls for the user's edits.
    loading_ = true;
    cbScheme->clear();
    cbScheme->addItem(QString::fromStdString(uimp_wizard::NewSchemeText()));
    for (const std::string& name : ImportSchemeNames(PlugInsFolder)) cbScheme->addItem(QString::fromStdString(name));
    TImportPrivateSettings settings = ReadImportPrivateSettings(PlugInsFolder);
    // A scheme the caller names wins over the last one.
    QString wanted = QString::fromStdString(
        SchemeFileName.empty() ? settings.lastScheme : std::filesystem::path(SchemeFileName).stem().string());
    QListWidgetItem* selected = nullptr;
    // Compared without case, and a caller's file name by its stem, so "Orders.ini" finds the entry
    // "orders". When nothing matches, the first entry, the new scheme, is selected.
    for (int i = 0; i < cbScheme->count() && !selected; ++i)
        if (cbScheme->item(i)->text().compare(wanted, Qt::CaseInsensitive) == 0) selected = cbScheme->item(i);
    if (!selected && cbScheme->count() > 0) selected = cbScheme->item(0);
    cbScheme->setCurrentItem(selected);
    if (selected) LoadScheme(selected->text().toStdString(), true);
    // Order of precedence for the source: the caller's file, then the path in the scheme just
    // loaded, then the last one used. The caller's file is cleared once taken, so it applies a
    // single time.
    if (!CallerSource.empty()) {
        edSource->setText(QString::fromStdString(CallerSource));
        CallerSource.clear();
    }
    if (edSource->text().isEmpty()) edSource->setText(QString::fromStdString(settings.lastSource));
    loading_ = false;
    sbNext->setEnabled(!edSource->text().isEmpty());
}

// Called twice for a scheme. On the source page only its path is wanted, as the remaining settings
// are read for a source kind that is known only when Next is pressed; the second call then fills
// all other controls. loading_ goes back to its former value instead of false, because
// InitSourcePage calls this while it is still loading.
void TfrmUImpWiz::LoadScheme(const std::string& listText, bool sourceOnly) {
    const bool wasLoading = loading_;
    loading_ = true;
    const std::string name = ImportSchemeName(listText);
    TIniDocument ini;
    try {
        ini = TIniDocument::Load(SchemeFilePath(name));
    } catch (const std::exception&) {
        // An unreadable scheme reads as a fresh one.
    }
    std::string newScheme = uimp_wizard::NewSchemeText();
    // The scheme named Default is shown under the new scheme text without its first and last byte:
    // "<Nové schéma>" becomes "Nové schéma". The cut counts bytes, which is right for the one-byte
    // angle brackets whatever letters stand between them.
    edSaveScheme->setText(QString::fromStdString(
        name == "Default" && newScheme.size() >= 2 ? newScheme.substr(1, newScheme.size() - 2) : name));
    if (sourceOnly) {
        edSource->setText(QString::fromStdString(ReadImportSchemeSource(ini)));
    } else {
        // The scheme handed to the reader starts from the present values of the controls, not from
        // the defaults of TImportScheme.
        TImportScheme scheme = ControlsToScheme();
        ReadImportScheme(ini, sourceKind_, Generation(), scheme);
        SchemeToControls(scheme);
    }
    loading_ = wasLoading;
}

// Counterpart of ControlsToScheme. A setting added to the scheme has to be handled in both, or it
// is lost between loading and saving; only the source path is left out here, since LoadScheme sets
// it by itself.
void TfrmUImpWiz::SchemeToControls(const TImportScheme& scheme) {
    edTxtSep->setText(QString::fromStdString(scheme.separator));
    edTxtQuote->setText(QString::fromStdString(scheme.quote));
    cbTxtFixed->setChecked(scheme.fixed);
    fixedCols_ = scheme.fixedCols;
    edTxtFixedCols->setText(QString::fromStdString(uimp_wizard::JoinWidths(fixedCols_)));
    uimp_wizard::SelectNumber(cbTxtCP, scheme.textCodePage);
    uimp_wizard::SelectNumber(cbDbfCP, scheme.dbfCodePage);
    // The text and the sheet page have their own boxes for these two numbers. Both pairs are
    // filled, so it does not matter here which page will be shown.
    for (QSpinBox* first : {edTxtFirst, edXlsFirst}) first->setValue(scheme.firstRec);
    for (QSpinBox* header : {edTxtHRow, edXlsHRow}) header->setValue(scheme.headerRow);
    edXlsSheet->setValue(scheme.sheet);
    cbXmlPath->setEditText(QString::fromStdString(scheme.xpath));
    edXmlAttr->setText(QString::fromStdString(scheme.valChildAttr));
    cbXmlCDataMime->setChecked(scheme.cdataB64);
    cbXmlTrim->setChecked(scheme.trim);
    cbXmlValIsChildAttr->setChecked(scheme.valIsChild);
    cbXmlValIsAttr->setChecked(!scheme.valIsChild);
    seDBS->setText(uimp_wizard::EditorText(scheme.dbsText));
    pcMapping->setCurrentWidget(scheme.dbs ? tsRecDBS : tsRecMap);
    items_ = scheme.columns;
    cbRowKind->setCurrentIndex(scheme.rowKind);
}

TImportScheme TfrmUImpWiz::ControlsToScheme() const {
    TImportScheme scheme;
    scheme.source = edSource->text().toStdString();
    scheme.fixed = cbTxtFixed->isChecked();
    scheme.separator = edTxtSep->text().toStdString();
    scheme.quote = edTxtQuote->text().toStdString();
    scheme.textCodePage = uimp_wizard::EntryNumber(cbTxtCP);
    // The widths last accepted, not the text now in the box: UpdateSource parses the box and
    // stores the result here when fixed columns are on.
    scheme.fixedCols = fixedCols_;
    // Only a sheet source takes its row numbers from the sheet page; every other class uses the
    // boxes of the text page, which is why UpdateSource sets those for Dbf and XML.
    const bool sheet = ImportSourceClass(sourceKind_, Generation()) == TImportSourceClass::Sheet;
    scheme.firstRec = (sheet ? edXlsFirst : edTxtFirst)->value();
    scheme.headerRow = (sheet ? edXlsHRow : edTxtHRow)->value();
    scheme.sheet = edXlsSheet->value();
    scheme.dbfCodePage = uimp_wizard::EntryNumber(cbDbfCP);
    scheme.xpath = cbXmlPath->currentText().toStdString();
    scheme.valChildAttr = edXmlAttr->text().toStdString();
    scheme.cdataB64 = cbXmlCDataMime->isChecked();
    scheme.trim = cbXmlTrim->isChecked();
    scheme.valIsChild = cbXmlValIsChildAttr->isChecked();
    // With nothing chosen the index is -1, which is stored as 0.
    scheme.rowKind = std::max(0, cbRowKind->currentIndex());
    scheme.dbs = pcMapping->currentWidget() == tsRecDBS;
    scheme.dbsText = uimp_wizard::ScriptText(seDBS);
    scheme.columns = items_;
    return scheme;
}

void TfrmUImpWiz::SaveScheme() {
    TImportScheme scheme = ControlsToScheme();
    SaveImportSchemeFile(PlugInsFolder, edSaveScheme->text().toStdString(), sourceKind_, Generation(), scheme);
}

// Remembers the name the scheme is saved under when saving is ticked, otherwise the entry selected
// in the list. InitSourcePage selects that name at the next start unless the caller gives a
// scheme.
void TfrmUImpWiz::SavePrivateSettings() {
    TImportPrivateSettings settings;
    if (cbSaveScheme->isChecked() && !edSaveScheme->text().isEmpty())
        settings.lastScheme = edSaveScheme->text().toStdString();
    else if (QListWidgetItem* item = cbScheme->currentItem())
        settings.lastScheme = item->text().toStdString();
    settings.lastSource = edSource->text().toStdString();
    try {
        SaveImportPrivateSettings(PlugInsFolder, settings);
    } catch (const std::exception&) {
        // The settings are a convenience; the import itself is not affected.
    }
}

// Opens the source and leads from the source page to the options page of its class. No source, a
// missing file, an unsupported format or a failed opening ends the whole wizard with mrCancel and
// the reason in the report, attended or not.
void TfrmUImpWiz::RowColDefinition() {
    const std::string path = edSource->text().toStdString();
    if (path.empty()) return End(mrCancel, LangConst("UIMP_ERR_NOSOURCE"));
    ReleaseSource();
    if (!std::filesystem::is_regular_file(path)) return End(mrCancel, LangConst("MC_FILENOTEXISTS"));
    if (ImportSourceClass(sourceKind_, Generation()) == TImportSourceClass::None)
        return End(mrCancel, LangConst("STR_FORMATNOTSUPPORTED"));
    ShowPage(tsProgress);
    lbStatus->setText(QString::fromStdString(LangConst("UIMP_PG_OPENINGSOURCE") + " ..."));
    lbStatus2->setText(QString::fromStdString(path));
    pbProgress->setRange(0, 100);
    pbProgress->setValue(10);
    // From here to the end of the opening, OptionChanged ignores the changes made below to the
    // code page and the path list.
    loading_ = true;
    try {
        source_.open(path, sourceKind_, Generation(), uimp_wizard::EntryNumber(cbTxtCP),
                     uimp_wizard::EntryNumber(cbDbfCP));
    } catch (const std::exception& error) {
        loading_ = false;
        return End(mrCancel, LangConst("UIMP_ERR_SOURCEREAD") + "\r\n" + error.what());
    }
    // The mark found in the file wins over the chosen code page. Changing the list is enough,
    // since UpdateSource builds its reading options from the controls. Unattended there is nobody
    // to close a message, so none is shown.
    if (source_.utf8MarkFound() && cbTxtCP->currentIndex() != uimp_wizard::kUtf8Entry) {
        cbTxtCP->setCurrentIndex(uimp_wizard::kUtf8Entry);
        if (!AutoMode) MsgDlg(mtInformation, LangConst("UIMP_BOM_UTF8", "Byl detekován BOM pro UTF-8"));
    }
    if (source_.sourceClass() == TImportSourceClass::Xml) {
        cbXmlPath->clear();
        for (const std::string& candidate : source_.candidatePaths()) cbXmlPath->addItem(QString::fromStdString(candidate));
        if (cbXmlPath->currentText().isEmpty() && !source_.candidatePaths().empty())
            cbXmlPath->setEditText(QString::fromStdString(source_.candidatePaths().front()));
    }
    pbProgress->setValue(50);
    // Has to come before both calls: ShowPage would leave Back and Next disabled, and UpdateSource
    // would return without reading.
    loading_ = false;
    ShowPage(OptionsPage());
    UpdateSource();
}

// Reads the table again from the source already open, with the options as they stand, and
// refreshes the preview. loading_ shuts out a second run and the change events of the boxes
// written below. sbNextClick also calls this directly when a change is still waiting for its
// timer.
void TfrmUImpWiz::UpdateSource() {
    if (loading_) return;
    loading_ = true;
    sbNext->setEnabled(false);
    sbBack->setEnabled(false);
    TImportScheme scheme = ControlsToScheme();
    TImportReadOptions read = ImportReadOptionsOf(scheme);
    read.fixedCols = uimp_wizard::SplitWidths(edTxtFixedCols->text().toStdString());
    try {
        table_ = source_.read(read);
    } catch (const std::exception&) {
        // A bad path expression or an unreadable sheet: the table stays as read.
    }
    // The box gets the widths as they were understood, so "8, x" turns into "8,10" and the user
    // sees what was used for the reading.
    if (read.fixed) {
        fixedCols_ = read.fixedCols;
        edTxtFixedCols->setText(QString::fromStdString(uimp_wizard::JoinWidths(fixedCols_)));
    }
    const TImportSourceClass sourceClass = source_.sourceClass();
    // For these classes the numbers are fixed at first record 1 and header row 0. Values left by a
    // scheme would otherwise reach ReadyToImport through ControlsToScheme and shift the first
    // record.
    if (sourceClass == TImportSourceClass::Dbf || sourceClass == TImportSourceClass::Xml) {
        edTxtFirst->setValue(1);
        edTxtHRow->setValue(0);
    } else {
        table_.applyHeaderRow(scheme.headerRow);
    }
    RefreshTable();
    loading_ = false;
    sbNext->setEnabled(true);
    sbBack->setEnabled(true);
}

// Only changes on the options page in use count. start() begins the wait anew each time, so a
// quick run of changes leads to one reread after the last of them.
void TfrmUImpWiz::OptionChanged() {
    if (loading_ || pcUImp->currentWidget() != OptionsPage()) return;
    TimerChange.start();
}

// The pointer stays the same, but the contents of table_ were replaced; setting it again is what
// makes the model reset.
void TfrmUImpWiz::RefreshTable() { preview_->setTable(&table_); }

// The present items_ go into the rebuild together with the header names in row 0, so a mapping
// that came with the scheme or was made before a step back is taken into account. A table without
// rows passes an empty header.
void TfrmUImpWiz::MappingDefinition() {
    items_ = RebuildImportMapping(items_, table_.rows.empty() ? TImportRow() : table_.rows[0]);
    RefreshMapping();
    ShowPage(tsMapping);
}

// Checks the mapping or the script against the table before the ready page is shown. The row total
// passed in includes the header row 0. A finding other than 0 selects its own message, finding 3
// for instance UIMP_WARN_3, and leaves the user on the mapping page.
void TfrmUImpWiz::ReadyToImport() {
    const bool script = pcMapping->currentWidget() == tsRecDBS;
    const TImportScheme scheme = ControlsToScheme();
    TImportReadiness ready = CheckImportReady(items_, scheme.rowKind, table_.columnCount(), script,
                                              int(table_.rows.size()), scheme.firstRec);
    if (ready.finding) {
        std::string text = LangFormat("UIMP_WARN_" + std::to_string(ready.finding), {ready.label});
        // Unattended, a mapping that cannot run ends the wizard instead of
        // asking again and again.
        if (AutoMode) return End(mrCancel, text);
        MsgBox(text, LangConst("MT_WARNING"), MB_ICONWARNING);
        return;
    }
    meReady->setPlainText(QString::fromStdString(LangFormat("UIMP_READY", {ready.rowCount})));
    ShowPage(tsReady);
}

// Does one step for the current page. A step that fails or needs the user returns early; one that
// goes through falls to the last line, which arms the timer for the next press in automatic mode.
// The ready and commit pages return before that line.
void TfrmUImpWiz::sbNextClick() {
    QWidget* page = pcUImp->currentWidget();
    if (page == tsSource) {
        if (edSource->text().isEmpty()) {
            if (AutoMode) End(mrCancel);
            return;
        }
        // Set before the scheme is loaded, because LoadScheme reads the scheme for this kind.
        sourceKind_ = ImportSourceKind(edSource->text().toStdString());
        if (QListWidgetItem* item = cbScheme->currentItem()) LoadScheme(item->text().toStdString(), false);
        RowColDefinition();
    } else if (page == tsRC_TXT || page == tsRC_XLS || page == tsRC_DBF || page == tsRC_XML) {
        // A change still waiting for its timer is applied now; otherwise the mapping would be
        // built from a table read with the old options.
        if (TimerChange.isActive()) {
            TimerChange.stop();
            UpdateSource();
        }
        if (!table_.hasData())
            return End(mrCancel, LangConst("UIMP_ERR_SOURCEREAD"));
        MappingDefinition();
    } else if (page == tsMapping) {
        // An empty script counts as no script. The tab is switched before saving, as
        // ControlsToScheme records by the open tab whether the scheme uses a script.
        if (pcMapping->currentWidget() == tsRecDBS && seDBS->text().trimmed().isEmpty())
            pcMapping->setCurrentWidget(tsRecMap);
        // Saved before the mapping is checked, so a mapping that ReadyToImport turns down is
        // already kept in the scheme.
        if (cbSaveScheme->isEnabled() && cbSaveScheme->isChecked()) {
            try {
                SaveScheme();
            } catch (const EImportSchemeError& error) {
                std::string text = LangConst("UIMP_ERR_SCHEMESAVE") + "\r\n" + error.what();
                if (AutoMode) return End(mrCancel, text);
                MsgBox(text, LangConst("MT_WARNING"), MB_ICONWARNING);
                return;
            }
        }
        ReadyToImport();
    } else if (page == tsReady) {
        return PerformImport();
    } else if (page == tsCommit) {
        return Finish();
    }
    // End may have been called inside the step; the modal result is then set and no further press
    // may follow.
    if (AutoMode && ModalResult() == mrNone) TimerAuto.start();
}

// On the source page Back cancels the wizard, and on the progress page it does nothing. From an
// options page it returns to the source, where ShowPage releases the opened file.
void TfrmUImpWiz::sbBackClick() {
    QWidget* page = pcUImp->currentWidget();
    if (page == tsSource) {
        End(mrCancel);
    } else if (page == tsMapping) {
        ShowPage(OptionsPage());
    } else if (page == tsReady) {
        ShowPage(tsMapping);
    } else if (page == tsCommit) {
        // Rolls back and returns to the mapping.
        ShowPage(tsMapping);
        run_.Finish(false);
    } else if (page != tsProgress) {
        ShowPage(tsSource);
    }
}

namespace uimp_wizard {

// Fills in all that the form reads when it is first shown, hence before ShowModal. mrOk gives 0
// and mrAbort 2; any other way of closing gives 1. The report is overwritten even when the form's
// is empty.
int RunWizard(TfrmUImpWiz& form, const std::string& schemeFileName, std::string& report, TConnectionRec* connection,
              const QRect& bounds, bool autoMode, const std::string& sourceFile) {
    form.AutoMode = autoMode;
    if (bounds.isEmpty()) {
        // Centres on the primary screen: a form of 720 by 520 on a screen of 1920 by 1080 goes to
        // 600, 280.
        if (QScreen* screen = QGuiApplication::primaryScreen())
            form.move(screen->geometry().width() / 2 - form.width() / 2,
                      screen->geometry().height() / 2 - form.height() / 2);
    } else {
        form.setGeometry(bounds);
    }
    form.SchemeFileName = schemeFileName;
    form.ReportText.clear();
    form.SetConnection(connection);
    form.CallerSource = sourceFile;
    const int result = form.ShowModal();
    report = form.ReportText;
    return result == mrOk ? 0 : result == mrAbort ? 2 : 1;
}

}  // namespace uimp_wizard

// Without a connection the answer is 1 and the report stays as the caller passed it.
int ShowUniversalImportWizard(const std::string& schemeFileName, std::string& report, TConnectionRec* connection,
                              const QRect& bounds, bool autoMode, const std::string& sourceFile) {
    if (!connection) return 1;
    TfrmUImpWiz form;
    return uimp_wizard::RunWizard(form, schemeFileName, report, connection, bounds, autoMode, sourceFile);
}

int ShowUniversalImportWizard4(const std::string& schemeFileName, std::string& report, TConnectionRec* connection,
                               const QRect& bounds, bool autoMode, const std::string& sourceFile) {
    if (!connection) return 1;
    TfrmUImpWiz4 form;
    return uimp_wizard::RunWizard(form, schemeFileName, report, connection, bounds, autoMode, sourceFile);
}

// Picks the form by the database version, the same rule SetConnection enforces. The report is set
// first, so the text about the connection stands when the call ends early, and RunWizard replaces
// it otherwise. The wizard takes over the rectangle of the calling form only if that is a window
// of its own; a child's geometry is relative to its parent, so an empty rectangle is passed and
// the wizard centres itself.
int RunUniversalImport(TConnectionRec* connection, QWidget* form, const std::string& schemeFileName,
                       std::string& report, bool autoMode, const std::string& sourceFile) {
    report = LangConst("MT_NOACTIVECONNECTION");
    if (!connection || connection->LoginState != lsLoggedIn) return 1;
    const QRect bounds = form && form->isWindow() ? form->geometry() : QRect();
    if (connection->DbVersion.a == 4)
        return ShowUniversalImportWizard4(schemeFileName, report, connection, bounds, autoMode, sourceFile);
    return ShowUniversalImportWizard(schemeFileName, report, connection, bounds, autoMode, sourceFile);
}

}  // namespace kx
