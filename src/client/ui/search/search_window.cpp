// The search window: its controls and actions, running the search, showing
// the rows, restoring from the recycle bin and the restriction pickers.
#include "client/ui/search/search_window.h"

#include <QAction>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QAbstractItemView>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>
#include <filesystem>

#include "client/core/connections/connection_data.h"
#include "client/core/connections/connection_rec.h"
#include "client/core/net/oms_request.h"
#include "client/core/options/ini_saver.h"
#include "client/core/records/record_readers.h"
#include "client/core/records/typed_values.h"
#include "client/core/session/open_databases.h"
#include "client/core/session/refresh_event.h"
#include "client/ui/pickers/class_popup.h"
#include "client/ui/pickers/picker_layout.h"
#include "client/ui/pickers/prop_popup.h"
#include "client/ui/pickers/rel_popup.h"
#include "common/text/rtf_html_text.h"
#include "common/files/folders.h"
#include "common/files/ini_file.h"
#include "common/language/language_manager.h"
#include "common/records/dataset_writer.h"
#include "common/text/str_utils.h"
#include "common/text/text_case.h"
#include "common/xml/xml_document.h"

namespace kx {
namespace {

// Builds the search window, sends its choices as a search, shows the answer as a list and acts on
// the rows. RunSearch copies the boxes into a TSearchSettings and starts Search, whose OnFinished
// leads to ShowResult; that fills the tree and rows_, the map from tree node to row data that
// nearly every action reads through RowData. The tree and the map must be filled and emptied
// together, since several loops use RowData's result without a null check. UpdateActions derives
// the enabled state from the connection, Search.State, the focused row and the selection, so it
// has to run after each change of these. Output and preview go through two hooks shared by all
// windows of the process.
TSearchOutputHook& OutputHook() {
    static TSearchOutputHook hook;
    return hook;
}

// The hook lives in a function static, so it is built on first use and can be set before any
// window exists. An unset hook is an empty std::function, which the detail timer tests before
// calling.
TSearchPreviewHook& SearchPreview() {
    static TSearchPreviewHook hook;
    return hook;
}

// Lines of one list: "Vlastnost: " and the line, or "Vlastnosti: ", CR LF and
// each line indented by three blanks.
void AppendDetailGroup(std::string& text, const std::vector<std::string>& lines, const char* one,
                       const char* several) {
    // An empty list adds nothing, not even its heading. The line count picks the form: the one
    // line "A 1" gives "Vlastnost: A 1", while "A 1" and "B 2" give "Vlastnosti: " and two
    // indented lines. Each form ends in CR LF, which lets the next group follow directly.
    if (lines.empty()) return;
    if (lines.size() == 1) {
        text += std::string(one) + lines.front() + "\r\n";
        return;
    }
    text += std::string(several) + "\r\n";
    for (const std::string& line : lines) text += "   " + line + "\r\n";
}

}  // namespace

// Replaces the hook for all windows at once. Windows already open enable or disable their report
// and export actions at their next UpdateActions, not here. An empty function turns the two
// actions off again.
void SetSearchOutputHook(TSearchOutputHook hook) { OutputHook() = std::move(hook); }
void SetSearchPreviewHook(TSearchPreviewHook hook) { SearchPreview() = std::move(hook); }

// Properties come before relations, and a group whose flag is off or whose list is empty leaves no
// trace. With one property "A 1" and the relations "R X" and "R Y" the text is "Vlastnost: A 1",
// "Vazby: ", "   R X" and "   R Y", parted by CR LF.
std::string SearchDetailText(const TSearchObjData& row, bool props, bool rels) {
    std::string text;
    if (props) {
        std::vector<std::string> lines;
        for (const TSearchProp& p : row.Props)
            lines.push_back(p.Name + " " + FormatValueRange(p.Data, {}, p.Extension, p.Kind, 0));
        AppendDetailGroup(text, lines, "Vlastnost: ", "Vlastnosti: ");
    }
    if (rels) {
        std::vector<std::string> lines;
        for (const TSearchRel& r : row.Rels) lines.push_back(r.RelationName + " " + r.TargetName);
        AppendDetailGroup(text, lines, "Vazba: ", "Vazby: ");
    }
    // Takes off the last CR LF, which is two characters. The size test covers a row without
    // details, where the subtraction would wrap around below zero.
    if (text.size() >= 2) text.resize(text.size() - 2);
    return text;
}

// The controls have to exist before the actions: CreateActions looks up the toolbar by its name
// "tbTools" and gives tbAdvanced its default action. UpdateActions comes last because it touches
// both the actions and the list.
TfrmSearch4::TfrmSearch4(QWidget* parent) : TQVC_Form(parent) {
    setObjectName("frmSearch4");
    ClassKey.Icon = 0;
    PropertyKey.Icon = -1;
    RelationKey.Icon = -1;
    CreateControls();
    CreateActions();
    Search.OnFinished = [this](TBaseDataCMM&) { ShowResult(); };
    SetCaption(LangConst("TXT_SEARCHWINDOW", "Hledat"));
    UpdateActions();
}

// The finish callback goes before the search is taken off its connection, so that nothing
// happening during the detach can call ShowResult on a window that is being destroyed.
TfrmSearch4::~TfrmSearch4() {
    BeginDestroy();
    Search.OnFinished = nullptr;
    Search.SetConnection(nullptr);
}

void TfrmSearch4::CreateControls() {
    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(2, 2, 2, 2);
    auto* line = new QHBoxLayout;
    line->addWidget(new QLabel(QString::fromStdString(LangConst("TXT_SEARCH_TEXT", "Text:"))));
    cbText = new QComboBox(this);
    cbText->setObjectName("cbText");
    cbText->setEditable(true);
    cbText->setInsertPolicy(QComboBox::NoInsert);
    line->addWidget(cbText, 1);
    cbMatch = new QComboBox(this);
    cbMatch->setObjectName("cbMatch");
    // The position of an item is its meaning: RunSearch sends the index as Match, and the desktop
    // keeps it through the Match property. Reordering the items would change both the searches and
    // the stored choice. The start value is 2, all words.
    cbMatch->addItem(QString::fromStdString(LangConst("TXT_SEARCH_MATCH0", "Přesná shoda")));
    cbMatch->addItem(QString::fromStdString(LangConst("TXT_SEARCH_MATCH1", "Kterékoli slovo")));
    cbMatch->addItem(QString::fromStdString(LangConst("TXT_SEARCH_MATCH2", "Všechna slova")));
    cbMatch->setCurrentIndex(2);
    line->addWidget(cbMatch);
    main->addLayout(line);

    pOptions = new QWidget(this);
    pOptions->setObjectName("pOptions");
    pOptions->setVisible(false);
    auto* grid = new QGridLayout(pOptions);
    auto box = [this](const char* name, const std::string& text, bool checked) {
        auto* b = new QCheckBox(QString::fromStdString(text), pOptions);
        b->setObjectName(name);
        b->setChecked(checked);
        return b;
    };
    // Name starts unchecked and label checked, which fits the rule in the toggle handler below
    // that the two are not on together. The signals are connected after these defaults are set, so
    // building the window saves no settings.
    cbName = box("cbName", LangConst("TXT_SEARCH_NAME", "Název"), false);
    cbLabel = box("cbLabel", LangConst("TXT_SEARCH_LABEL", "Popisek"), true);
    cbNote = box("cbNote", LangConst("TXT_SEARCH_NOTEBOX", "Poznámka"), true);
    cbRelations = box("cbRelations", LangConst("TXT_SEARCH_RELSBOX", "Vazby"), false);
    cbProperties = box("cbProperties", LangConst("TXT_SEARCH_PROPSBOX", "Vlastnosti"), true);
    cbRecycleBin = box("cbRecycleBin", LangConst("TXT_SEARCH_RECYCLE", "Koš"), false);
    cbDetailed = box("cbDetailed", LangConst("TXT_SEARCH_DETAIL", "Podrobně"), false);
    cbGUID = box("cbGUID", LangConst("TXT_SEARCH_GUID", "GUID"), false);
    cbCaseSensitive = box("cbCaseSensitive", LangConst("TXT_SEARCH_CASEBOX", "rozlišovat vel. písmen"), false);
    cbClassID = box("cbClassID", LangConst("TXT_SEARCH_CLASS", "Třída"), false);
    cbPropertyID = box("cbPropertyID", LangConst("TXT_SEARCH_PROPERTY", "Vlastnost"), false);
    cbRelationID = box("cbRelationID", LangConst("TXT_SEARCH_RELATION", "Vazba"), false);
    const QString choose = QString::fromStdString(LangConst("TXT_SEARCH_CHOOSE", "Vyberte ..."));
    btClassID = new QPushButton(choose, pOptions);
    btClassID->setObjectName("btClassID");
    btPropertyID = new QPushButton(choose, pOptions);
    btPropertyID->setObjectName("btPropertyID");
    btRelationID = new QPushButton(choose, pOptions);
    btRelationID->setObjectName("btRelationID");
    int row = 0;
    for (QCheckBox* b : {cbName, cbLabel, cbNote, cbRelations, cbProperties}) grid->addWidget(b, row++, 0);
    row = 0;
    for (QCheckBox* b : {cbRecycleBin, cbDetailed, cbGUID, cbCaseSensitive}) grid->addWidget(b, row++, 1);
    grid->addWidget(cbClassID, 0, 2);
    grid->addWidget(btClassID, 0, 3);
    grid->addWidget(cbPropertyID, 1, 2);
    grid->addWidget(btPropertyID, 1, 3);
    grid->addWidget(cbRelationID, 2, 2);
    grid->addWidget(btRelationID, 2, 3);
    main->addWidget(pOptions);

    auto* bar = new QToolBar(this);
    bar->setObjectName("tbTools");
    tbAdvanced = new QToolButton(this);
    tbAdvanced->setObjectName("tbAdvanced");
    tbAdvanced->setCheckable(true);
    main->addWidget(bar);
    auto* body = new QHBoxLayout;
    vstList = new TVirtualStringTree(this);
    vstList->setObjectName("vstList");
    vstList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The one column follows the list's width itself (FitNameColumn).
    vstList->Header()->setStretchLastSection(false);
    // The viewport is stored before the filter is installed, because eventFilter compares against
    // listViewport_ to recognise the resize events it has to act on.
    listViewport_ = vstList->viewport();
    listViewport_->installEventFilter(this);
    body->addWidget(vstList, 1);
    pPreview = new QWidget(this);
    pPreview->setObjectName("pPreview");
    pPreview->setMinimumWidth(250);
    body->addWidget(pPreview);
    main->addLayout(body, 1);
    lbStatus = new QLabel(this);
    lbStatus->setObjectName("lbStatus");
    lbStatus->setTextFormat(Qt::PlainText);
    lbStatus->setVisible(false);
    main->addWidget(lbStatus);

    for (QCheckBox* b : {cbName, cbLabel, cbNote, cbRelations, cbProperties, cbRecycleBin, cbDetailed, cbGUID,
                         cbCaseSensitive, cbClassID, cbPropertyID, cbRelationID})
        connect(b, &QCheckBox::toggled, this, [this, b](bool on) {
            // The server refuses name and label together.
            if (on && b == cbName) cbLabel->setChecked(false);
            // Unchecking the other box runs this handler again for that box, with on false, so the
            // chain stops there. Both boxes may be off; just the pair is excluded.
            if (on && b == cbLabel) cbName->setChecked(false);
            if (b == cbGUID || b == cbRelationID) {
                // A GUID search disables the five scope boxes but leaves their check marks alone,
                // so the earlier choice is back when GUID is unchecked. RunSearch still copies the
                // marks of disabled boxes into the settings.
                const bool free = !cbGUID->isChecked();
                for (QCheckBox* scope : {cbName, cbLabel, cbNote, cbProperties, cbRelations}) scope->setEnabled(free);
            }
            OptionChanged();
        });
    connect(cbMatch, &QComboBox::currentIndexChanged, this, [this] { OptionChanged(); });
    connect(btClassID, &QPushButton::clicked, this, [this] { PickClass(); });
    connect(btPropertyID, &QPushButton::clicked, this, [this] { PickProperty(); });
    connect(btRelationID, &QPushButton::clicked, this, [this] { PickRelation(); });
    // Return works like the search button but leaves the focus in the text box. The test of
    // acSearch makes it do nothing while a search runs or without a connection, as UpdateActions
    // disables the action then.
    connect(cbText->lineEdit(), &QLineEdit::returnPressed, this, [this] {
        if (acSearch->isEnabled()) RunSearch();
    });
    connect(vstList, &QAbstractItemView::doubleClicked, this, [this] {
        if (acEdit->isEnabled()) acEdit->trigger();
    });
    // A single-shot timer that each change of the current row starts anew. Moving through ten rows
    // with less than 150 ms between them asks for one preview, that of the last row, instead of
    // ten.
    TimerDetail = new QTimer(this);
    TimerDetail->setInterval(150);
    TimerDetail->setSingleShot(true);
    connect(TimerDetail, &QTimer::timeout, this, [this] {
        if (!SearchPreview()) return;
        TSearchRow* row = RowData(vstList->FocusedNode());
        // An empty key goes out when no row is focused or the connection is gone, which tells the
        // preview to clear itself.
        SearchPreview()(*this, row && Connection ? row->Data.Key : TRPL_KEY{});
    });
    connect(vstList->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
        TimerDetail->start();
        UpdateActions();
    });
    connect(vstList->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { UpdateActions(); });
}

void TfrmSearch4::CreateActions() {
    // Escape without shift keys closes the window, unless a combo box's list
    // is open (its own Escape closes that first).
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // The shortcut works wherever the focus is in the window. The handler therefore has to check
    // both drop-down lists itself, or Escape meant for an open list would close the whole window.
    escape->setContext(Qt::WindowShortcut);
    connect(escape, &QShortcut::activated, this, [this] {
        if (cbText->view()->isVisible() || cbMatch->view()->isVisible()) return;
        close();
    });
    auto make = [this](const char* name, const std::string& text, QKeySequence key = {}) {
        auto* a = new QAction(QString::fromStdString(text), this);
        a->setObjectName(name);
        a->setShortcut(key);
        // This context makes a key work while the focus is in the widget that owns the action or
        // in one of its children. Adding the action to the form is what makes the form such an
        // owner; through the toolbar alone, F5 would not work from the list or the text box.
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(a);
        return a;
    };
    acSearch = make("acSearch", LangConst("TXT_OBJECTPOPUP_SEARCH", "Hledat"), Qt::Key_F5);
    acRefresh = make("acRefresh", LangConst("TXT_OBJECTPOPUP_REFRESH", "Obnovit"));
    acAdvanced = make("acAdvanced", LangConst("MB_ADVANCED_0", "Rozšířené >>"));
    acGoto = make("acGoto", LangConst("TXT_SEARCH_GOTO", "Najít ve stromu"));
    acEdit = make("acEdit", LangConst("TXT_SEARCH_EDIT", "Otevřít"), QKeySequence(Qt::CTRL | Qt::Key_Return));
    acReminder = make("acReminder", LangConst("AC_REMINDER", "Připomínka"));
    acSecurity = make("acSecurity", LangConst("TXT_SEARCH_SECURITY", "Zabezpečení"));
    acRestore = make("acRestore", LangConst("TXT_SEARCH_RESTORE", "Obnovit z koše"));
    acSetBookmark = make("acSetBookmark", LangConst("TXT_SEARCH_SETBOOKMARK", "Přidat záložku"));
    acRemoveBookmark = make("acRemoveBookmark", LangConst("TXT_SEARCH_REMOVEBOOKMARK", "Odebrat záložku"));
    acDataToReport = make("acDataToReport", LangConst("TXT_SEARCH_DATATOREPORT", "Data do sestavy"));
    acPrint = make("acPrint", LangConst("TXT_SEARCH_PRINT", "Tisk"));
    acExport = make("acExport", LangConst("TXT_SEARCH_EXPORT", "Export"));
    acOutlookSync = make("acOutlookSync", LangConst("TXT_SEARCH_OUTLOOK", "Synchronizovat s Outlookem"));
    acOutlookSync->setVisible(false);
    // The button takes its text, check state and click from acAdvanced. A click flips the check
    // state before triggered is sent, so acAdvancedExecute already reads the new state.
    tbAdvanced->setDefaultAction(acAdvanced);
    acAdvanced->setCheckable(true);
    auto* bar = findChild<QToolBar*>("tbTools");
    bar->addAction(acSearch);
    bar->addWidget(tbAdvanced);
    bar->addActions({acGoto, acEdit, acSetBookmark, acReminder});
    connect(acSearch, &QAction::triggered, this, [this] {
        RunSearch();
        vstList->setFocus();
    });
    connect(acRefresh, &QAction::triggered, this, [this] { RunSearch(); });
    connect(acAdvanced, &QAction::triggered, this, [this] { acAdvancedExecute(); });
    auto focused = [this]() -> TSearchRow* { return RowData(vstList->FocusedNode()); };
    // Asks about the connection's socket at the moment of the click. UpdateActions does not look
    // at the socket, so an enabled action can still meet a busy connection, and its handler then
    // does nothing.
    auto idle = [this] { return Connection && !ConnectionBusy(Connection->Socket.get()); };
    connect(acGoto, &QAction::triggered, this, [this, focused, idle] {
        TSearchRow* row = focused();
        if (!row || !idle()) return;
        auto request = std::make_unique<TOMS_Request>("showObject");
        // The key is written as the solution number and the object's ID, parted by a comma:
        // solution 5 and object 1234 give "key=5,1234".
        request->Params.push_back("key=" + std::to_string(GetSolId()) + "," + std::to_string(row->Data.Key.ID));
        ExecuteRequest(request);
    });
    connect(acEdit, &QAction::triggered, this, [this, focused, idle] {
        TSearchRow* row = focused();
        if (row && idle() && OpenDatabase) OpenDatabase->OpenObject({}, {}, row->Data.Key);
    });
    connect(acReminder, &QAction::triggered, this, [this, focused] {
        if (TSearchRow* row = focused(); row && OnReminder)
            OnReminder(Connection, row->Data, QDate::currentDate(), TrimWhiteSpace(row->DisplayName));
    });
    connect(acSecurity, &QAction::triggered, this, [this, focused, idle] {
        TSearchRow* row = focused();
        if (!row || !idle()) return;
        auto request = std::make_unique<TOMS_Request>("securityObject");
        request->Params.push_back("key=" + std::to_string(row->Data.Key.DbID) + "," +
                                  std::to_string(row->Data.Key.ID));
        request->Params.push_back("title=" + HtmlToText(row->Data.ClassName + " " + row->Data.Name, false));
        ExecuteRequest(request);
    });
    connect(acRestore, &QAction::triggered, this, [this] { Restore(); });
    connect(acSetBookmark, &QAction::triggered, this, [this] {
        if (!OnAddBookmark) return;
        // Rows with StateFlag 1 are passed over one by one, because UpdateActions enables the
        // action for any selection of two or more rows without looking at their states.
        for (PVirtualNode n : SelectedRows())
            if (RowData(n)->Data.StateFlag != 1) OnAddBookmark(Connection, RowData(n)->Data);
    });
    connect(acRemoveBookmark, &QAction::triggered, this, [this] {
        if (!OnRemoveBookmark) return;
        for (PVirtualNode n : SelectedRows()) OnRemoveBookmark(Connection, RowData(n)->Data);
    });
    connect(acDataToReport, &QAction::triggered, this, [this] {
        if (OutputHook()) OutputHook()(*this, TSearchOutput::DataToReport);
    });
    connect(acPrint, &QAction::triggered, this, [this] { PrintList(); });
    connect(acExport, &QAction::triggered, this, [this] {
        if (OutputHook()) OutputHook()(*this, TSearchOutput::Export);
    });
}

// A topic that is empty or just white space falls back to the window's own page; any other is
// returned trimmed.
std::string TfrmSearch4::GetHelpTopic(const std::string& topic) const {
    const std::string given = TrimWhiteSpace(topic);
    return given.empty() ? "Search.htm" : given;
}

// These names repeat the Q_PROPERTY declarations of the class letter by letter, the mixed case of
// mPROP_ID and mProp_Name included. Renaming a property means changing both places. The relation
// has no icon entry, since SetmRel_Name sets its icon.
void TfrmSearch4::GetDesktopProperties(StringList& paths, bool& isVisible) {
    isVisible = true;
    for (const char* p : {"DetailVisible", "AdvancedVisible", "Match", "mClass_SOL", "mClass_ID", "mClass_Name",
                          "mClass_ICON", "mPROP_ID", "mProp_Name", "mProp_ICON", "mRel_ID", "mRel_Name"})
        paths.push_back(p);
}

// The name is stored even when it is empty, but the button then keeps its present caption instead
// of going blank. The setters for property and relation names follow the same rule.
void TfrmSearch4::SetmClass_Name(const QString& v) {
    ClassKey.Name = v.toStdString();
    if (!v.isEmpty()) btClassID->setText(v);
}

void TfrmSearch4::SetmProp_Name(const QString& v) {
    PropertyKey.Name = v.toStdString();
    if (!v.isEmpty()) btPropertyID->setText(v);
}

void TfrmSearch4::SetmRel_Name(const QString& v) {
    RelationKey.Name = v.toStdString();
    RelationKey.Icon = 49;
    if (!v.isEmpty()) btRelationID->setText(v);
}

// The caption of the advanced button depends on its state, so it is chosen again here once the
// base class has done its part.
void TfrmSearch4::AfterLanguageChange() {
    TQVC_Form::AfterLanguageChange();
    acAdvanced->setText(QString::fromStdString(
        AdvancedVisible() ? LangConst("MB_ADVANCED_1", "<< Rozšířené") : LangConst("MB_ADVANCED_0", "Rozšířené >>")));
}

void TfrmSearch4::AfterOptionsChange() {
    acAdvancedExecute();
    Loaded = true;
}

// Showing the pane starts the detail timer, so the preview follows for the row focused now without
// waiting for the next move in the list.
void TfrmSearch4::SetDetailVisible(bool value) {
    detailVisible_ = value;
    pPreview->setVisible(value);
    if (value) TimerDetail->start();
}

bool TfrmSearch4::AdvancedVisible() const { return acAdvanced->isChecked(); }

// setChecked sends no triggered signal, so the options panel and the caption have to be brought in
// line by the direct call. An unchanged value returns early.
void TfrmSearch4::SetAdvancedVisible(bool value) {
    if (value == AdvancedVisible()) return;
    acAdvanced->setChecked(value);
    acAdvancedExecute();
}

int TfrmSearch4::Match() const { return cbMatch->currentIndex(); }

// An index outside the three items, such as -1 or 3, is ignored and the present choice stays. A
// real change goes through currentIndexChanged and so reaches OptionChanged.
void TfrmSearch4::SetMatch(int value) {
    if (value >= 0 && value < cbMatch->count() && value != cbMatch->currentIndex()) cbMatch->setCurrentIndex(value);
}

void TfrmSearch4::acAdvancedExecute() {
    pOptions->setVisible(AdvancedVisible());
    acAdvanced->setText(QString::fromStdString(
        AdvancedVisible() ? LangConst("MB_ADVANCED_1", "<< Rozšířené") : LangConst("MB_ADVANCED_0", "Rozšířené >>")));
}

// Cuts the list at commas, trims each word and lowers its case, so " Name,GUID" checks the name
// and GUID boxes and unchecks the other six. An empty list gives one empty word, which matches no
// box, and so clears all eight. Unknown words are ignored.
void TfrmSearch4::CheckOptions(const std::string& list) {
    std::vector<std::string> words;
    size_t start = 0;
    while (start <= list.size()) {
        const size_t comma = list.find(',', start);
        words.push_back(AsciiLowerCase(TrimWhiteSpace(list.substr(start, comma == std::string::npos ? std::string::npos
                                                                                                    : comma - start))));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    const std::pair<const char*, QCheckBox*> boxes[] = {{"name", cbName},         {"label", cbLabel},
                                                        {"note", cbNote},         {"props", cbProperties},
                                                        {"rels", cbRelations},    {"recycle", cbRecycleBin},
                                                        {"detail", cbDetailed},   {"guid", cbGUID}};
    // Each box exactly as the list says: no rule between boxes changes them.
    for (const auto& [word, b] : boxes) {
        // With its signals blocked a box does not run the toggle handler, which would uncheck name
        // or label and save once per box. The handler's other work, enabling the scope boxes and
        // saving, is therefore done once after the loop.
        const QSignalBlocker block(b);
        b->setChecked(std::find(words.begin(), words.end(), word) != words.end());
    }
    const bool free = !cbGUID->isChecked();
    for (QCheckBox* scope : {cbName, cbLabel, cbNote, cbProperties, cbRelations}) scope->setEnabled(free);
    OptionChanged();
}

void TfrmSearch4::OptionChanged() {
    // While restoring_ is set, changes of the controls save nothing; otherwise each restored
    // control would write a state that is only partly restored.
    if (!restoring_) SaveSettings(false);
}

void TfrmSearch4::ShowStatus(const std::string& text) {
    StatusText = text;
    lbStatus->setText(QString::fromStdString(text));
    lbStatus->setVisible(!text.empty());
}

// The trimmed text goes back into the box even when no search follows. An empty text, no
// connection or a search still running ends it there, so a second call cannot change the settings
// of a running search.
void TfrmSearch4::RunSearch() {
    const std::string text = TrimWhiteSpace(cbText->currentText().toStdString());
    cbText->setEditText(QString::fromStdString(text));
    if (text.empty() || !Connection || Search.State != rsIdle) return;
    const QString q = QString::fromStdString(text);
    // MatchFixedString ignores case, so the found entry is compared once more exactly. With the
    // list "Dum", "auto", searching for "auto" finds index 1 and moves it to the top, while "dum"
    // finds "Dum", differs from it and becomes an entry of its own. An exact match at index 0
    // stays where it is.
    const int found = cbText->findText(q, Qt::MatchFixedString);
    if (found < 0 || cbText->itemText(found) != q) {
        cbText->insertItem(0, q);
    } else if (found > 0) {
        cbText->removeItem(found);
        cbText->insertItem(0, q);
    }
    cbText->setCurrentIndex(0);
    SaveSettings(false);
    TSearchSettings s;
    s.Text = text;
    s.Match = cbMatch->currentIndex();
    s.Guid = cbGUID->isChecked();
    s.Name = cbName->isChecked();
    s.Label = cbLabel->isChecked();
    s.Note = cbNote->isChecked();
    s.Properties = cbProperties->isChecked();
    s.Relations = cbRelations->isChecked();
    s.RecycleBin = cbRecycleBin->isChecked();
    s.Detailed = cbDetailed->isChecked();
    // Null means no restriction. An unchecked box passes null even if a class was picked before,
    // and the pick stays in ClassKey for the next time the box is checked. Property and relation
    // work alike.
    s.ClassKey = cbClassID->isChecked() ? &ClassKey : nullptr;
    s.PropertyKey = cbPropertyID->isChecked() ? &PropertyKey : nullptr;
    s.RelationKey = cbRelationID->isChecked() ? &RelationKey : nullptr;
    Search.SetSearch(s);
    Search.CaseSensitive = cbCaseSensitive->isChecked();
    Search.StartWith = false;
    // The old error is cleared before the search starts, so that a message set by ShowResult
    // cannot be wiped afterwards. UpdateActions has to follow Execute, because it reads the new
    // Search.State to disable searching and to choose the text of the empty list.
    ShowStatus({});
    Search.Execute();
    UpdateActions();
    vstList->viewport()->update();
}

// Returns null for a null or unknown node, so the focused node can be passed in unchecked. The
// pointer leads into the map and stays valid while other rows are added, but not after rows_ is
// cleared.
TSearchRow* TfrmSearch4::RowData(PVirtualNode node) {
    auto it = rows_.find(node);
    return it == rows_.end() ? nullptr : &it->second;
}

// The node's text is the display name and, if there are details, a line feed and the detail text.
// The row is copied into rows_ under the new node, which keeps the map in step with the tree.
PVirtualNode TfrmSearch4::AddRow(const TSearchRow& row) {
    const std::string text =
        row.DetailText.empty() ? row.DisplayName : row.DisplayName + "\n" + row.DetailText;
    PVirtualNode node = vstList->AddChild(vstList->RootNode(), text);
    rows_[node] = row;
    return node;
}

void TfrmSearch4::ShowResult() {
    vstList->BeginUpdate();
    // The tree is emptied before the map. If that sends a change of selection, the handlers still
    // find data for nodes that are in the tree.
    vstList->Clear();
    rows_.clear();
    // The boxes are read when the answer arrives, not when the search began, so they decide the
    // look of the rows as they stand now. The property and relation boxes likewise choose the
    // groups of the detail text.
    const bool detailed = cbDetailed->isChecked();
    std::vector<TSearchRow> rows;
    for (const TSearchObjData& r : Search.Rows) {
        TSearchRow row;
        row.Data.Key.ID = r.ID;
        row.Data.ParentKey.ID = r.ParentID;
        row.Data.IconKey.ID = r.IconID;
        row.Data.StateFlag = static_cast<int16_t>(r.StateFlag);
        row.Data.Name = r.Name;
        row.Data.ImageIndex = r.ImageIndex;
        row.DisplayName = TrimWhiteSpace(row.Data.ClassName + " " + row.Data.Name);
        if (detailed) {
            row.DetailText = SearchDetailText(r, cbProperties->isChecked(), cbRelations->isChecked());
            if (OpenDatabase) OpenDatabase->RequestIcon(RplConnKeyFromRec(TRPL_KEY{0, r.IconID}, *Connection));
        }
        rows.push_back(std::move(row));
    }
    // Class name and name are compared as one lower-case string. The sort is stable, so rows that
    // differ only in case keep the order in which the search delivered them.
    std::stable_sort(rows.begin(), rows.end(), [](const TSearchRow& a, const TSearchRow& b) {
        return LowerCaseUser(a.Data.ClassName + a.Data.Name) < LowerCaseUser(b.Data.ClassName + b.Data.Name);
    });
    for (const TSearchRow& row : rows) AddRow(row);
    vstList->EndUpdate();
    FitNameColumn();
    // A failed search says why instead of an empty list that looks like "nothing found".
    ShowStatus(Search.ErrorText);
    UpdateActions();
}

// Walks the whole list from the top, so the result is in list order, not in the order of
// selecting. The node's Index serves as the model row, which holds because the list is flat.
std::vector<PVirtualNode> TfrmSearch4::SelectedRows() const {
    std::vector<PVirtualNode> rows;
    for (PVirtualNode n = vstList->GetFirst(); n; n = vstList->GetNextSibling(n)) {
        const QModelIndex index = vstList->model()->index(static_cast<int>(n->Index), 0);
        if (vstList->selectionModel()->isSelected(index)) rows.push_back(n);
    }
    return rows;
}

void TfrmSearch4::UpdateActions() {
    const bool connected = Connection != nullptr;
    const bool idle = connected && Search.State == rsIdle;
    TSearchRow* row = RowData(vstList->FocusedNode());
    acSearch->setEnabled(idle);
    acRefresh->setEnabled(idle);
    // StateFlag 0 allows locating, opening and reminders, and StateFlag 1 allows restoring. A row
    // with another value gets neither group.
    acGoto->setEnabled(connected && row && row->Data.StateFlag == 0);
    acEdit->setEnabled(acGoto->isEnabled());
    acReminder->setEnabled(acGoto->isEnabled());
    acSecurity->setEnabled(connected && row);
    acRestore->setEnabled(connected && row && row->Data.StateFlag == 1);
    const std::vector<PVirtualNode> selected = SelectedRows();
    // A single selected row must not have StateFlag 1. For several rows the states are not
    // examined here; the handler that adds bookmarks sorts them out.
    const bool bookmarks = connected && OnAddBookmark && !selected.empty() &&
                           (selected.size() > 1 || RowData(selected.front())->Data.StateFlag != 1);
    acSetBookmark->setEnabled(bookmarks);
    acRemoveBookmark->setEnabled(bookmarks);
    // Report and export wait for the report exporters.
    const bool output = static_cast<bool>(OutputHook()) && vstList->GetFirst();
    acDataToReport->setEnabled(output);
    acPrint->setEnabled(connected && vstList->GetFirst());
    acExport->setEnabled(output);
    ShowEmptyListText(vstList, EmptyListText(false, connected, Search.State != rsIdle ? "PG_SEARCHING" : "LS_EMPTY"));
}

void TfrmSearch4::PrintList() {
    // Takes the keys of the whole list in its shown order; the selection plays no part.
    std::vector<TRPL_KEY> keys;
    for (PVirtualNode n = vstList->GetFirst(); n; n = vstList->GetNextSibling(n)) keys.push_back(RowData(n)->Data.Key);
    PrintRecordsWithTemplate(*this, Connection, keys, ReportTemplatePickerRect(nullptr), SelectTemplate);
}

// Restores the selected rows (the focused one when none is selected) from the recycle bin.
void TfrmSearch4::Restore() {
    // Only sends the request. The rows keep their StateFlag until the answer arrives in
    // ProcessStream, so a refused or lost request leaves the list as it was.
    if (!Connection || ConnectionBusy(Connection->Socket.get())) return;
    std::vector<PVirtualNode> rows = SelectedRows();
    if (rows.empty() && vstList->FocusedNode()) rows.push_back(vstList->FocusedNode());
    if (rows.empty()) return;
    std::string stream;
    {
        // The writer has a block of its own, so it is finished and destroyed before the stream it
        // fills is sent. Each object is one row with the kind "object" and the two halves of its
        // key.
        TDataSetWriter writer(stream, ClientDataSetOptions());
        writer.BeginDocument();
        for (PVirtualNode n : rows) {
            const TRPL_KEY key = RowData(n)->Data.Key;
            writer.BeginRow();
            writer.WriteStringField("KIND", "object");
            writer.WriteIntegerField("RPL_GUID_DB", key.DbID);
            writer.WriteIntegerField("RPL_GUID_ID", key.ID);
            writer.EndRow();
        }
        writer.EndDocument();
    }
    SendStream(stream, "restoreRecords", "");
}

void TfrmSearch4::ProcessStream(TPrcResponse& response) {
    // The stream name counts up to its first blank, so "restoredRecords 12" is accepted too.
    // Without a blank, find returns npos and substr takes the whole name. Other streams are left
    // alone.
    const std::string name = response.StreamName.substr(0, response.StreamName.find(' '));
    if (!SameTextAscii(name, "restoredRecords")) return;
    bool changed = false;
    try {
        const XmlDocument doc = XmlDocument::LoadMemory(response.Stream, "restoredRecords");
        if (doc.root())
            for (const XmlNode& r : doc.root().children("R")) {
                TRPL_KEY key;
                ReadRplKeyByColumns("RPL_GUID_DB", "RPL_GUID_ID", r, key);
                PVirtualNode found = nullptr;
                // The focused row is tried first, as the likeliest one, and the list is searched
                // only if it does not match. Keys that are not in the list are skipped without
                // effect.
                if (TSearchRow* f = RowData(vstList->FocusedNode()); f && SameKey(f->Data.Key, key))
                    found = vstList->FocusedNode();
                for (PVirtualNode n = vstList->GetFirst(); n && !found; n = vstList->GetNextSibling(n))
                    if (SameKey(RowData(n)->Data.Key, key)) found = n;
                if (found) {
                    RowData(found)->Data.StateFlag = 0;
                    changed = true;
                }
            }
    } catch (const EKxError&) {
        return;
    }
    // One refresh covers the whole answer, however many rows were restored, and none is sent when
    // no row of this list changed. UpdateActions then follows the new state: a focused row going
    // from 1 to 0 can be opened and no longer restored.
    if (changed) BroadcastRefresh(TRefreshEvent{this, 5, TDataKey::Whole(Connection, 1)});
    vstList->viewport()->update();
    UpdateActions();
}

void TfrmSearch4::ProcessCommand(TPrcResponse&) {}

void TfrmSearch4::SetConnection(TConnectionRec* connection) {
    if (connection == Connection) return;
    // The settings have to be saved before the base class switches the connection, while
    // Connection and the rows still belong together. The list is emptied next, and the settings of
    // the new connection are restored into it last.
    if (Connection) SaveSettings(true);
    TQVC_Form::SetConnection(connection);
    Search.SetConnection(connection);
    vstList->Clear();
    rows_.clear();
    if (Connection) RestoreSettings();
    acOutlookSync->setVisible(false);
    UpdateActions();
}

// The hidden header does not stretch its one column reliably: the names
// would be cut at the default column width while the list has room.
void TfrmSearch4::FitNameColumn() {
    // Keeps the width at 1 or more, as the viewport can still have no width before the first
    // layout. The default size is set as well as the present one, so a section created anew starts
    // at the right width.
    const int width = std::max(1, vstList->viewport()->width());
    vstList->Header()->setDefaultSectionSize(width);  // the width after the rows are replaced
    vstList->Header()->resizeSection(0, width);
}

bool TfrmSearch4::eventFilter(QObject* watched, QEvent* event) {
    // The filter sees events before the list exists and while the window's
    // children go: the list's viewport is known by a guarded pointer only.
    if (watched == listViewport_.data() && event->type() == QEvent::Resize) FitNameColumn();
    return TQVC_Form::eventFilter(watched, event);
}

void TfrmSearch4::DoClose(TCloseAction& action) {
    // Saved first, while the connection and the rows are still in place, before the owner's
    // callback and the base class take their turn in closing.
    if (Connection) SaveSettings(true);
    if (OnAfterClose) OnAfterClose(*this);
    TQVC_Form::DoClose(action);
}

// --- restriction pickers ---

void TfrmSearch4::PickClass() {
    // The popup starts from the class chosen before and opens at the lower left corner of the
    // button. If nothing is chosen, key, caption and check box stay unchanged.
    TClassData data;
    data.Key = ClassKey.Key;
    const QPoint at = btClassID->mapToGlobal(QPoint(0, btClassID->height()));
    if (!SelectClass(Connection, at, data, {})) return;
    ClassKey.Key = data.Key;
    ClassKey.Icon = static_cast<int32_t>(data.IconKey.ID);
    ClassKey.Name = data.Name;
    btClassID->setText(QString::fromStdString(data.Name));
    // Checked last on purpose: if the box was off, its toggle saves the settings at once, and by
    // then ClassKey holds the new class.
    cbClassID->setChecked(true);
}

void TfrmSearch4::PickProperty() {
    TPropertyData data;
    data.Key = PropertyKey.Key;
    const QPoint at = btPropertyID->mapToGlobal(QPoint(0, btPropertyID->height()));
    if (!SelectProperty(Connection, at, data, {}, nullptr, {})) return;
    PropertyKey.Key = data.Key;
    PropertyKey.Name = data.Name;
    // The kind of the property serves as its icon number, while a class brings an icon key of its
    // own.
    PropertyKey.Icon = data.Kind;
    btPropertyID->setText(QString::fromStdString(data.Name));
    cbPropertyID->setChecked(true);
}

void TfrmSearch4::PickRelation() {
    TRelationData data;
    const QPoint at = btRelationID->mapToGlobal(QPoint(0, btRelationID->height()));
    SelectRelation(Connection, TPickerRect{at.x(), at.y(), 0, 0}, &RelationKey.Key, true, data);
    // The picker's outcome is read from data: an empty key means that nothing was chosen, and the
    // earlier relation stays.
    if (IsEmptyKey(data.Key)) return;
    RelationKey.Key = data.Key;
    RelationKey.Name = data.Name;
    RelationKey.Icon = 49;
    btRelationID->setText(QString::fromStdString(data.Name));
    cbRelationID->setChecked(true);
}

}  // namespace kx
